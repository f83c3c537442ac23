// The exits with taxes withheld by customers and their receipts. The report builds its SQL itself: the tax's
// columns come from a fixed table, so a tax code outside 20 to 26 is refused naming "pTipoImposto" before any SQL;
// the party list goes through the list filter, which refuses a malformed text.
// The amounts' columns move between the two views as the label table below says; its positions are scaled by 1.5
// and anchored at the layout's accounting-value column, so that the party's name keeps its 50 characters.
// An entry whose receipts are all outside the period (or zero) prints its line alone, so that the lines add up to
// the totals. The break to another establishment or company comes once per row, before its first tax heading.
#include "reports/federal/ExitWithheldPaidEntries/ExitWithheldPaidEntries.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/report/CabecalhoRelatorio.h"

namespace {

// Section numbers of the layout. Entry lines, receipt lines and totals all print through 8, and
// establishment and tax headings both through 9. Section 10 goes before a total, and 11 opens the
// gap before another establishment of the same company.
constexpr int kLinha = 8, kCabecalho = 9, kFechoTotal = 10, kQuebraEstab = 11;
constexpr int kEsquerdaR8 = 380;  // the accounting value's Left in the received view, in the table's units

// Valor and Previsao are column names of LCTOFISSAIRETIDO that are concatenated into the SQL, so
// they must stay literals from this table and not come from a parameter. Several taxes share one
// expected-date column.
struct Imposto {
  int Codigo;
  const char* Nome;
  const char* Valor;
  const char* Previsao;
};
const Imposto kImpostos[] = {
    {20, "IRRF", "VALORIRRF", "DATAPREVIRRFIRPJ"},     {21, "IRPJ", "VALORIRPJ", "DATAPREVIRRFIRPJ"},
    {22, "INSS", "VALORINSS", "DATAPREVISSQN"},        {23, "ISSQN", "VALORISSQN", "DATAPREVISSQN"},
    {24, "PIS", "VALORPIS", "DATAPREVPISCOFINSCSLL"},  {25, "COFINS", "VALORCOFINS", "DATAPREVPISCOFINSCSLL"},
    {26, "CSLL", "VALORCSLL", "DATAPREVPISCOFINSCSLL"}};

// Returns nullptr for a code outside the table; ImprimirInterno turns that into the pTipoImposto
// refusal.
const Imposto* ImpostoDe(int codigo) {
  for (const Imposto& i : kImpostos)
    if (i.Codigo == codigo) return &i;
  return nullptr;
}

// The members carry the column names of the entry query. VALORIMPOSTO and PREVISAOIMPOSTO are
// aliases there, which lets one mapper serve every tax although the real columns differ. VALOR and
// BASECALCULO are the sums of the receipts joined to the entry.
struct TLctoMapper : nFieldMap {
  NFIELD(CODIGOEMPRESA);
  NFIELD(CHAVELCTOFISSAI);
  NFIELD(CODIGOPESSOA);
  NFIELD(DATALCTOFIS);
  NFIELD(NUMERONF);
  NFIELD(ESPECIENF);
  NFIELD(SERIENF);
  NFIELD(SUBSERIENF);
  NFIELD(VALORCONTABIL);
  NFIELD(VALORIMPOSTO);
  NFIELD(PREVISAOIMPOSTO);
  NFIELD(NOMEPESSOA);
  NFIELD(BASECALCULO);
  NFIELD(VALOR);
};

// One receipt of one entry, as the second query returns it. Here VALOR and BASECALCULO are the
// receipt's own figures, not sums.
struct TPgtoMapper : nFieldMap {
  NFIELD(CODIGOEMPRESA);
  NFIELD(CHAVELCTOFISSAI);
  NFIELD(TIPOIMPOSTO);
  NFIELD(SEQ);
  NFIELD(DATAPAGAMENTO);
  NFIELD(BASECALCULO);
  NFIELD(VALOR);
};

// The running sums of one tax or of the whole run. Saldo is summed on its own, because it also
// takes in receipts from before the period and so need not equal Imposto minus Recebido.
struct Totais {
  double Imposto = 0, Recebido = 0, Saldo = 0;
};

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TExitWithheldPaidEntries::~TExitWithheldPaidEntries() = default;

// Moves and sizes one label. A negative left or width leaves that property alone, and a width of 0
// hides the label. The arithmetic is in integers, so halves are cut: left 455 gives FBase + 75 * 3
// / 2 = FBase + 112.
void TExitWithheldPaidEntries::Geometria(const char* rotulo, int left, int width) {
  TnpqLabel* l = Rep()->LabelByName(rotulo);
  if (left >= 0) l->SetLeft(FBase + (left - kEsquerdaR8) * 3 / 2);
  if (width >= 0) {
    l->SetWidth(width * 3 / 2);
    l->SetVisible(width > 0);
  }
}

// Prints the heading of the establishment on the current row, overwriting R13 and R14. It does
// nothing when the run is for a single establishment. Callers that still need the old texts must
// save them, as DoAfterSection does.
void TExitWithheldPaidEntries::CabecalhoEstab() {
  if (!FImpCabecalhoEstab) return;
  TnClientDataSet* main = DataSet();
  String texto = "Filial: " + FormatFloat("0000", main->FieldByName("CodigoEstab")->AsInteger()) + "  " +
                 main->FieldByName("NomeEstab")->AsString();
  const String apelido = Trim(main->FieldByName("ApelidoEstab")->AsString());
  if (!apelido.empty()) texto += " - " + main->FieldByName("ApelidoEstab")->AsString();
  RepParam("R13", texto);
  RepParam("R14", "");
  RepPrintSection(kCabecalho);
}

// Runs after section 1, which comes with a new page, and puts the establishment's heading on that
// page. It can fire in the middle of another RepPrintSection call, so it must leave the parameters
// as it found them.
void TExitWithheldPaidEntries::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  // The heading the report was printing when the page broke keeps its texts.
  TnpqPowerParam* p = Rep()->GetParams();
  // Puts R13 and R14 back when the handler returns. ImprimirInterno sets the tax's name and then
  // prints section 9; if that print starts a page, CabecalhoEstab replaces R13 first, and without
  // this guard the tax heading would show the establishment's text.
  struct Guarda {
    TnpqPowerParam* P;
    String R13, R14;
    ~Guarda() {
      P->SetValues("R13", R13);
      P->SetValues("R14", R14);
    }
  } guarda{p, p->GetValues("R13"), p->GetValues("R14")};
  TnClientDataSet* main = DataSet();
  // The old codes move on when a row's taxes are finished. While a row that differs from the
  // previous one is printing, a new page therefore gets the full heading; a page that breaks at
  // the period total, after the codes were updated, gets the continuation text.
  if (main->FieldByName("CodigoEmpresa")->AsString() != FOldCodEmpresa ||
      main->FieldByName("CodigoEstab")->AsString() != FOldCodEstab) {
    CabecalhoEstab();
  } else if (FImpCabecalhoEstab) {
    RepParam("R14", "Continuação...");
    RepPrintSection(kCabecalho);
  }
}

void TExitWithheldPaidEntries::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  TnpqPowerParam* p = Rep()->GetParams();
  // A blank or unreadable date becomes zero. A zero start means the period is open at its
  // beginning, while a zero end is refused below.
  const TDateTime inicio = StrToDateDef(Trim(p->GetValues("pDataInicial")), TDateTime());
  const TDateTime fim = StrToDateDef(Trim(p->GetValues("pDataFinal")), TDateTime());
  const String pessoa = Trim(p->GetValues("pCodigoPessoa"));
  FTipoImposto = Nutil::StrToStrArray(Trim(p->GetValues("pTipoImposto")), ";");
  const int situacao = StrToInt(Trim(p->GetValues("pTipoSituacao")));
  const int ordenar = StrToInt(Trim(p->GetValues("pOrdenar")));
  const bool individual = StrToIntDef(Trim(p->GetValues("pImpressaoIndividual")), 1) == 1;
  FQuebrarPagPorImposto = StrToIntDef(Trim(p->GetValues("pQuebraImposto")), 0) == 1;
  const String estab = Trim(p->GetValues("pCodigoEstab"));
  if (fim.Value == 0 || inicio > fim) throw Exception("Data Inválida!");
  // All the codes are resolved before the loop over the rows, so "20;27" is refused as a whole and
  // nothing of tax 20 is printed first.
  std::vector<const Imposto*> impostos;
  for (const String& e : FTipoImposto) {
    const Imposto* i = ImpostoDe(StrToInt(Trim(e)));
    if (!i) throw Exception("Parâmetro pTipoImposto: '" + EchoText(Trim(e)) + "' não é um imposto retido (20 a 26)");
    impostos.push_back(i);
  }
  const String filtroPessoa =
      Nutilinclusao::FilterInterval("L.CODIGOPESSOA", pessoa, Nutilinclusao::tiExato, true, ftInteger);
  // Situation 1 is the received view; any other number gives the to-be-received view.
  const bool recebidos = situacao == 1;

  p->SetValues("C1", "Vlr.Imposto");
  p->SetValues("C2", "Vlr Recebido");
  p->SetValues("C3", "Vlr Saldo");
  p->SetValues("C4", recebidos ? "Data Recebido" : "Data Previsão");
  p->SetValues("RNao", recebidos ? "" : " Não");

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, individual, false, true, Variant(Null), -1,
                                                      -1, -1, estab, "", false);
  // A blank establishment, or a text with "." or ";", is taken as possibly more than one, and then
  // the establishment headings are printed.
  FImpCabecalhoEstab = estab.empty() || Pos(".", estab) > 0 || Pos(";", estab) > 0;
  Rep()->OnAfterSection.Bind(this, &TExitWithheldPaidEntries::DoAfterSection);
  // Undoes the binding and drops the page header object on every way out, exceptions included. The
  // handler is cleared only while it is still this object's, so a later binding by someone else
  // survives.
  struct Limpeza {
    TExitWithheldPaidEntries* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  // Must be read before the Geometria calls below, since R8 itself is moved: in the to-be-received
  // view it lands at FBase + 28 * 3 / 2 = FBase + 42, and reading it afterwards would shift every
  // column.
  FBase = Rep()->LabelByName("R8")->Left();
  Geometria("C1", recebidos ? 455 : 491);
  Geometria("R9", recebidos ? 455 : 491);
  Geometria("C2", recebidos ? 590 : 564);
  Geometria("R10", recebidos ? 590 : 564);
  Geometria("C3", recebidos ? 645 : 636);
  Geometria("R11", recebidos ? 645 : 636);
  Geometria("C12", recebidos ? 380 : 408);
  Geometria("R8", recebidos ? 380 : 408);
  // The receipt's calculation base has a column in the received view alone; the other view passes
  // width 0, which hides it and its caption.
  Geometria("C20", recebidos ? 530 : -1, recebidos ? 62 : 0);
  Geometria("R20", recebidos ? 530 : -1, recebidos ? 62 : 0);
  TnpqLabel* r1 = Rep()->LabelByName("R1");
  const int larguraR1 = r1->Width();
  const TAlignment alinhamentoR1 = r1->Alignment();

  FOldCodEmpresa.clear();
  FOldCodEstab.clear();
  Totais periodo;
  bool impresso = false;
  // Blanks R1 to R12. R20 is not in the range and is set separately, and the heading texts R13 and
  // R14 stay untouched.
  auto limpar = [&] {
    for (int i = 1; i <= 12; ++i) p->SetValues("R" + IntToStr(i), "");
  };
  // Prints a total through the same section as the entries. R1 is widened up to the accounting
  // value's base position to hold the long text, then gets its width and alignment back, because
  // the next entry prints its key in the same label.
  auto linhaTotal = [&](const String& texto, const Totais& t) {
    RepPrintSection(kFechoTotal);
    limpar();
    r1->SetWidth(FBase - r1->Left());
    r1->SetAlignment(taLeftJustify);
    p->SetValues("R1", texto);
    p->SetValues("R9", Valor(t.Imposto));
    p->SetValues("R10", Valor(t.Recebido));
    p->SetValues("R11", Valor(t.Saldo));
    p->SetValues("R20", "");
    RepPrintSection(kLinha);
    r1->SetWidth(larguraR1);
    r1->SetAlignment(alinhamentoR1);
  };
  const String fimSQL = Nutil::ValorParaSQL(Variant(fim), ftDate);
  // With no start date the condition is just an upper bound; otherwise both ends are included. It
  // serves the receipt date as well as the expected date.
  auto periodoSQL = [&](const String& coluna) {
    return inicio.Value == 0 ? coluna + " <= " + fimSQL
                             : coluna + " between " + Nutil::ValorParaSQL(Variant(inicio), ftDate) + " and " + fimSQL;
  };

  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    Rep()->CSLShowProgress(++feitos, total);
    const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
    const int codEstab = main->FieldByName("CodigoEstab")->AsInteger();
    const String textoEmpresa = main->FieldByName("CodigoEmpresa")->AsString();
    const String textoEstab = main->FieldByName("CodigoEstab")->AsString();
    // Tells whether this row has already opened a tax block. It stays false over taxes that are
    // skipped, so the break waits for the first tax that has entries.
    bool quebrou = false;
    for (const Imposto* imp : impostos) {
      FCabecalho->Executar(empresa);
      FImposto = imp->Codigo;
      Totais totalImposto;
      const String codigo = Nutil::ValorParaSQL(Variant(FImposto), ftInteger);
      const String previsao = String("LR.") + imp->Previsao;
      // The place of the period condition makes the two views. For the received view it is in the
      // where clause, which drops entries without a receipt in the period. For the other it is in
      // the left join, which keeps such entries with VALOR 0, while the where clause tests the
      // expected date. In both, VALOR sums the period's receipts only.
      String sql =
          "select L.CODIGOEMPRESA ,L.CHAVELCTOFISSAI ,L.CODIGOPESSOA ,L.DATALCTOFIS ,L.NUMERONF ,L.ESPECIENF "
          ",L.SERIENF ,L.SUBSERIENF ,L.VALORCONTABIL ,LR." +
          String(imp->Valor) + " VALORIMPOSTO ," + previsao +
          " PREVISAOIMPOSTO ,PES.NOMEPESSOA ,cast(coalesce(sum(LP.BASECALCULO), 0) as numeric(14,2)) BASECALCULO "
          ",cast(coalesce(sum(LP.VALOR), 0) as numeric(14,2)) VALOR from LCTOFISSAI L join LCTOFISSAIRETIDO LR on "
          "LR.CODIGOEMPRESA = L.CODIGOEMPRESA and LR.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI left join PESSOA PES on "
          "L.CODIGOPESSOA = PES.CODIGOPESSOA left join LCTOFISSAIRETIDOPAGAMENTO LP on LP.CODIGOEMPRESA = "
          "LR.CODIGOEMPRESA and LP.CHAVELCTOFISSAI = LR.CHAVELCTOFISSAI and LP.TIPOIMPOSTO = " +
          codigo + (recebidos ? String() : " and " + periodoSQL("LP.DATAPAGAMENTO")) +
          " where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab" + filtroPessoa + " and " +
          periodoSQL(recebidos ? String("LP.DATAPAGAMENTO") : previsao) +
          " group by L.CODIGOEMPRESA ,L.CHAVELCTOFISSAI ,L.CODIGOPESSOA ,L.DATALCTOFIS ,L.NUMERONF ,L.ESPECIENF "
          ",L.SERIENF ,L.SUBSERIENF ,L.VALORCONTABIL ,LR." +
          imp->Valor + " ," + previsao + " ,PES.NOMEPESSOA order by " +
          (ordenar == 1 ? "L.DATALCTOFIS" : "L.CHAVELCTOFISSAI") + " ," + previsao;
      std::unique_ptr<TnClientDataSet> lctos(Nutildb::ExecutarSQL(sql, VarArrayOf({empresa, codEstab})));
      std::unique_ptr<TnClientDataSet> pgtos;
      // Takes the option row with the latest date not after the end of the period. With '1' from
      // 2025-01-01 and '0' from 2026-01-01, an end of 31/03/2026 reads '0'. No row at all counts
      // as not controlling.
      const Variant controla = nDMSQLDataSet->PegarValorCampo(
          "OPCAOISSQN", "CONTROLARECEBIMENTO",
          "CODIGOEMPRESA = " + IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(codEstab) +
              " and DATAISSQN = (select max(O.DATAISSQN) from OPCAOISSQN O where O.CODIGOEMPRESA = " +
              IntToStr(empresa) + " and O.CODIGOESTAB = " + IntToStr(codEstab) + " and O.DATAISSQN <= " + fimSQL + ")");
      FControla = !controla.IsNull() && !controla.IsEmpty() && controla.AsInteger() == 1;
      if (FImposto == 23 && !FControla && !recebidos) {
        Rep()->MsgConfigurar({"Mensagem"});
        Rep()->MsgMensagem(1,
                           "Estabelecimento não controla recebimento de ISSQN! Não possui informações de Retenções a "
                           "Receber.");
        continue;
      }
      // A tax without entries gets neither heading nor total.
      if (lctos->IsEmpty()) continue;

      // The break to the row's establishment or company opens its first tax block only, before the tax's heading:
      // a new company's page end would otherwise leave the heading on the page before, and repeat for every tax.
      if (!quebrou && !FOldCodEmpresa.empty() && !FOldCodEstab.empty()) {
        if (textoEmpresa == FOldCodEmpresa && textoEstab != FOldCodEstab) {
          RepPrintSection(kQuebraEstab);
          RepPrintSection(kFechoTotal);
          CabecalhoEstab();
        } else if (textoEmpresa != FOldCodEmpresa) {
          // Nothing is printed here. The page ends at the next section printed, the tax heading,
          // and DoAfterSection puts the new company's establishment heading above it.
          Rep()->SetCSLIsPageEnd(true);
          Rep()->SetPageNo(0);
        }
      }
      quebrou = true;
      p->SetValues("R13", imp->Nome);
      p->SetValues("R14", "");
      RepPrintSection(kCabecalho);

      TLctoMapper* l = lctos->MapearClasse<TLctoMapper>();
      for (lctos->First(); !lctos->Eof(); lctos->Next()) {
        // Takes off the receipts of the period only: 150 of tax with 60 received in the period
        // gives 90 here, even if the running balance further down, which also knows earlier
        // receipts, ends at 40.
        const double saldoLcto = l->VALORIMPOSTO->AsFloat() - l->VALOR->AsFloat();
        if (!recebidos && saldoLcto == 0) continue;
        auto linhaLcto = [&] {
          limpar();
          p->SetValues("R1", l->CHAVELCTOFISSAI->AsString());
          p->SetValues("R2", l->CODIGOPESSOA->AsString() + " " + l->NOMEPESSOA->AsString());
          p->SetValues("R3", FormatDateTime("dd/mm/yyyy", l->DATALCTOFIS->AsDateTime()));
          p->SetValues("R4", l->NUMERONF->AsString());
          p->SetValues("R5", l->ESPECIENF->AsString());
          p->SetValues("R6", Trim(l->SUBSERIENF->AsString()).empty()
                                 ? l->SERIENF->AsString()
                                 : l->SERIENF->AsString() + "/" + l->SUBSERIENF->AsString());
          p->SetValues("R8", Valor(l->VALORCONTABIL->AsFloat()));
          p->SetValues("R9", Valor(l->VALORIMPOSTO->AsFloat()));
          p->SetValues("R10", Valor(l->VALOR->AsFloat()));
          p->SetValues("R11", Valor(saldoLcto));
          p->SetValues("R20", "");
        };
        linhaLcto();
        impresso = true;
        // The values follow the order in which the parameters appear in the receipts' SQL:
        // company, establishment, tax, entry key. Keep the two in step.
        const Variant chaves = VarArrayOf({empresa, codEstab, FImposto, Variant(l->CHAVELCTOFISSAI->AsLargeInt())});
        // The receipts' dataset is opened at the first entry of a tax and then refreshed with the
        // next entry's keys. The query has no lower date bound, since the balance needs the
        // receipts from before the period.
        if (!pgtos) {
          pgtos.reset(Nutildb::ExecutarSQL(
              "select LP.CODIGOEMPRESA ,LP.CHAVELCTOFISSAI ,LP.TIPOIMPOSTO ,LP.SEQ ,LP.DATAPAGAMENTO ,LP.BASECALCULO "
              ",LP.VALOR from LCTOFISSAI L join LCTOFISSAIRETIDO LR on LR.CODIGOEMPRESA = L.CODIGOEMPRESA and "
              "LR.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI join LCTOFISSAIRETIDOPAGAMENTO LP on LP.CODIGOEMPRESA = "
              "LR.CODIGOEMPRESA and LP.CHAVELCTOFISSAI = LR.CHAVELCTOFISSAI where L.CODIGOEMPRESA = :pCodigoEmpresa "
              "and L.CODIGOESTAB = :pCodigoEstab and LP.TIPOIMPOSTO = :pTipoImposto and LR.CHAVELCTOFISSAI = "
              ":pChaveLcto and LP.DATAPAGAMENTO <= " +
                  fimSQL + filtroPessoa + " order by LP.CODIGOEMPRESA ,LP.CHAVELCTOFISSAI ,LP.TIPOIMPOSTO ,LP.SEQ",
              chaves));
        } else {
          Nutildb::RefreshSQL(pgtos.get(), chaves);
        }
        totalImposto.Imposto += l->VALORIMPOSTO->AsFloat();
        periodo.Imposto += l->VALORIMPOSTO->AsFloat();
        totalImposto.Recebido += l->VALOR->AsFloat();
        periodo.Recebido += l->VALOR->AsFloat();
        double saldo = l->VALORIMPOSTO->AsFloat();
        bool linhaImpressa = false;
        TPgtoMapper* g = pgtos->MapearClasse<TPgtoMapper>();
        for (pgtos->First(); !pgtos->Eof(); pgtos->Next()) {
          // Subtract before the tests below, so that receipts which are not printed still lower
          // the balance. With 150 of tax, 50 received in January and 60 in February, a period from
          // 01/02 prints one line with balance 40.
          saldo -= g->VALOR->AsFloat();
          const TDateTime data = g->DATAPAGAMENTO->AsDateTime();
          if (data > fim || (inicio.Value != 0 && data < inicio)) continue;
          if (g->BASECALCULO->AsFloat() == 0 && g->VALOR->AsFloat() == 0) continue;
          p->SetValues("R10", Valor(g->VALOR->AsFloat()));
          p->SetValues("R11", Valor(saldo));
          p->SetValues("R12", DateToStr(data));
          if (recebidos) p->SetValues("R20", Valor(g->BASECALCULO->AsFloat()));
          RepPrintSection(kLinha);
          linhaImpressa = true;
          // Blanks the entry's columns after its first receipt, so that further receipts of the
          // same entry show just their own value, balance and date.
          limpar();
        }
        // Adds what is left after the last receipt, whether or not any receipt was printed.
        totalImposto.Saldo += saldo;
        periodo.Saldo += saldo;
        if (!linhaImpressa) {
          linhaLcto();
          RepPrintSection(kLinha);
        }
      }
      linhaTotal(String("Total do Imposto ") + imp->Nome, totalImposto);
      if (FQuebrarPagPorImposto) Rep()->SetCSLIsPageEnd(true);
    }
    // Updated even when the row printed nothing, and before the period total, which DoAfterSection
    // relies on if that total starts a page.
    FOldCodEmpresa = textoEmpresa;
    FOldCodEstab = textoEstab;
    // The period's sums are never reset between rows, so this total is cumulative: 215 after the
    // first establishment and 275 after a second one with 60. Once something was printed, a later
    // row without entries repeats the total unchanged.
    if (impresso)
      linhaTotal("Total do Período " + p->GetValues("pDataInicial") + " a " + p->GetValues("pDataFinal"), periodo);
  }
}

FISREP_REPORT_CLASS(TExitWithheldPaidEntries)
