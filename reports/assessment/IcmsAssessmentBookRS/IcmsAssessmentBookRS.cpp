// The ICMS assessment book of RS: the run with its regime check, the movement paging modes, the summary
// ranges with their titles and the due-date annex; the shared blocks are the assessment family's.
#include "reports/assessment/IcmsAssessmentBookRS/IcmsAssessmentBookRS.h"

#include <cmath>
#include <map>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/LegalBookPanel.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilicmsrs_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nfisdmcontroleestab_u.h"
#include "host/util/Vencimento.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

using assessment::ListaUF;
using assessment::SetParam;

// Prints the RS book period by period: movement, three ranges of summary codes, the annex of due
// dates, observations, then a page per state for ST and DIFAL/FCP. ImprimirInterno reads the
// options and starts the pass; the overrides open the cursors of an establishment, reject periods
// of another regime and lay out the rest. FTipoCabecalho links the blocks to DoAfterSection, which
// repeats the right heading under a new page header. The annex cursor spans the whole run and is
// narrowed to the period in memory.
constexpr int kTipoLivro = 6;
// A header kind of this book alone, next to the family's tc values; DoAfterSection answers it with
// section 20.
constexpr int kCabecalhoAnexo = 3;

// Annex item codes.
enum { kTotalAnexo = 1570, kDataVcto = 1571, kICMSProprio = 1572, kICMSSubst = 1573, kCNPJ = 1574, kICMSMes = 1532 };

// The annex amounts, signed: a negative amount prints with its sign.
String FormatarAnexo(double valor) { return FormatFloat("#,##0.00", valor); }

// A due-date text of the annex ("dd/mm/yyyy"); false when it is not a date.
bool LerData(const String& texto, TDateTime& data) {
  const String t = Trim(texto);
  if (t.empty()) return false;
  // -1 marks a failed parse and is left in the output argument, so callers must test the result
  // before using the date.
  data = StrToDateDef(t, TDateTime(-1));
  if (double(data) == -1) return false;
  // The annex keys its lines by this number, so a time of day would split one due date into two
  // lines.
  data = DateOf(data);
  return true;
}

}  // namespace

TIcmsAssessmentBookRS::TIcmsAssessmentBookRS(TnrwReport* rep)
    : TAssessmentBookICMS(rep, [] {
        // The confirmation is not asked when nobody can answer it; the terms get the closing date of the year.
        LegalBookPolicy p = assessment::PoliticaApuracao(kTipoLivro, true);
        p.SendDataEncExercSocial = true;
        return p;
      }()) {
  // Any change of period may open a new book, not only the month's last.
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivro(false); };
  FQuebraAntesCabecalhoSaidas = true;
}

TIcmsAssessmentBookRS::~TIcmsAssessmentBookRS() = default;

void TIcmsAssessmentBookRS::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBookPanel::DoParamChange(Rep()->GetParams(), item);
}

// Reacts to the page header, section 1, alone. The sections printed here have other numbers, so
// they cannot set it off again.
void TIcmsAssessmentBookRS::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho == assessment::tcMovimento) {
    RepPrintSection(9);
  } else if (FTipoCabecalho == assessment::tcObservacao && Modelo1()) {
    if (Rep()->ObjectNameExists("Linha1D11")) Rep()->ShapeByName("Linha1D11")->SetVisible(false);
    RepPrintSection(19);
  } else if (FTipoCabecalho == kCabecalhoAnexo) {
    RepPrintSection(20);
  }
}

// --- Run ---

void TIcmsAssessmentBookRS::ImprimirInterno() {
  // The dates are checked before the numbering question.
  if (!IniciarLivroEstado("RS", true, true)) return;
  // Text that is not a number gives mode 0, which prints neither the page for an empty side (mode
  // 1) nor the reordered credits (mode 2). The added value, in contrast, counts unless the
  // parameter holds a number other than 1.
  FImpMovimento = StrToIntDef(Trim(RepParam("pImprimirMovimento")), 0);
  FExVlrAdicionado = StrToIntDef(Trim(RepParam("pConsiderarVlrAdicionado")), 1) == 1;
  ExecutarPassagem(true);
}

void TIcmsAssessmentBookRS::CriarModulos() {
  TAssessmentBookICMS::CriarModulos();
  // Must follow the base call, since FDMSubstTrib is dereferenced here.
  FDMSubstTrib->Params()->Param("pIgnorarIcmsDifa")->SetAsInteger(1);
}

void TIcmsAssessmentBookRS::LiberarPassagem() {
  // Dropping the annex cursor also makes the next pass build its SQL afresh, because
  // CriarCurAnexoX only refreshes a cursor that still exists.
  curAnexoX.reset();
  curEstado.reset();
  TAssessmentBookICMS::LiberarPassagem();
}

void TIcmsAssessmentBookRS::AbrirCursoresEstabelecimento() {
  CriarCurEstado();
  CriarCurOpcaoICMS();
  CriarCurAnexoX();
}

// Only regime 2 is printed. The warning depends on IsDrawNormal(), so a pass where that is false
// skips the period silently.
bool TIcmsAssessmentBookRS::PeriodoImprimivel() {
  if (BuscarRegimeApuracao() == 2) return true;
  if (IsDrawNormal())
    Rep()->MsgMensagem(
        1, Xorbfuncoes_u::CriarTextoItemEmpresa(DataSet(), true) + " : Regime de apuração diferente de normal.");
  return false;
}

void TIcmsAssessmentBookRS::ImprimirPeriodo() {
  PrepararPeriodo();
  FImpSemMov = true;
  ListarMovimento("A");
  // The credits follow the entries, except in mode 2 without entries, where they wait until the
  // exits are listed. Despite its name, FImpSemMov is true here when the entries had lines.
  if (FImpMovimento != 2 || FImpSemMov) ListarResumo(1501, 1507, false);
  ListarMovimento("B");
  // Exact opposite of the earlier condition, so the credit range is called once per period. Change
  // both together.
  if (FImpMovimento == 2 && !FImpSemMov) ListarResumo(1501, 1507, false);
  ListarResumo(1508, 1514, false);
  // The balances begin on a new page, unlike the two ranges before them.
  ListarResumo(1520, 1532, true);
  ImprimirAnexoX();
  ImprimirObservacao(FDMObs, 110);
  ImprimirSubTributEDifalFCP();
}

// --- Movement ---

void TIcmsAssessmentBookRS::ListarMovimento(const String& origem) {
  const bool entradas = origem == "A";
  const bool temLinhas = IniciarMovimento(origem);
  // Only the entries write this flag; the exits must leave it alone, because ImprimirPeriodo reads
  // it again after listing them.
  if (entradas) FImpSemMov = temLinhas;
  if (!temLinhas) {
    if (FImpMovimento == 1) FKit.ImprimirPeriodoSemMovimentacao(false);
    return;
  }
  ImprimirLinhasMovimento(entradas, entradas ? "Total Geral Entradas" : "Total Geral Saídas");
}

assessment::TRecTotal TIcmsAssessmentBookRS::LerLinhaMovimento(bool entradas) {
  // The base reads the line first and the extra amount is added on top: "Outras" of 50 with 5
  // excluded becomes 55. FindField lets a cursor without that column pass unchanged.
  assessment::TRecTotal linha = TAssessmentBookICMS::LerLinhaMovimento(entradas);
  // The excluded added value counts as "Outras" of the entries when asked.
  if (entradas && FExVlrAdicionado)
    if (TField* f = cdsDetalhe->FindField("VlrExAdicional")) linha.Outras += f->AsFloat();
  return linha;
}

String TIcmsAssessmentBookRS::ContaDaBanda(const String& cfop, const String&) {
  // The CFOP's own account, not the lines'; "0" is none.
  String conta;
  // A CFOP text that is not a whole number is searched as -1; when no row matches, the account
  // stays blank.
  if (cdsCFOP && cdsCFOP->FindKey({StrToIntDef(cfop, -1)}))
    if (TField* f = cdsCFOP->FindField("ContaCtbLivro")) conta = f->AsString();
  return conta == "0" ? String() : conta;
}

// --- Summary ---

void TIcmsAssessmentBookRS::ListarResumo(int primeiro, int ultimo, bool novaPagina) {
  // Both ends of the range are included. A range that cannot be opened returns before the page
  // break below, so it costs no blank page.
  if (!AbrirResumo(FDMTotalICMS, "CODIGOOPERACAOFIS >= " + Nutil::ValorParaFiltro(Variant(primeiro), ftInteger) +
                                     " and CODIGOOPERACAOFIS <= " + Nutil::ValorParaFiltro(Variant(ultimo), ftInteger)))
    return;
  TField* fCodigo = cdsResumo->FieldByName("CODIGOOPERACAOFIS");
  TField* fDescr = cdsResumo->FieldByName("DESCROPERACAOFIS");
  TField* fValor = cdsResumo->FieldByName("VALORTOTAL");
  TField* fClassif = cdsResumo->FieldByName("CLASSIF");
  RepParam("pTipoMovimento", "");
  if (novaPagina) FimPagina();
  // The range's title, lines and closing line go to the next page together when they do not fit here.
  if (!Continuo())
    Rep()->SetCSLIsPageEnd(!Rep()->CanPrintSection({{13, 1}, {15, 1}, {14, cdsResumo->RecordCount() + 1}}));
  bool primeiraLinha = true;
  // Closes the preceding block with section 15 before a new title, except at the start of the
  // range. The flag changes only after a whole row, so the two titles of code 1520 follow each
  // other with no closing line between them.
  auto titulo = [&](const char* texto, bool linhaVertical) {
    if (!primeiraLinha) RepPrintSection(15);
    RepParam("pTipoResumo", texto);
    const bool esconder = Modelo1() && !linhaVertical && Rep()->ObjectNameExists("etiLinhaVerticalResumo");
    if (esconder) Rep()->ShapeByName("etiLinhaVerticalResumo")->SetVisible(false);
    RepPrintSection(13);
    // Shown again at once, because the next title uses the same shape and may need the line.
    if (esconder) Rep()->ShapeByName("etiLinhaVerticalResumo")->SetVisible(true);
  };
  for (; !cdsResumo->Eof(); cdsResumo->Next()) {
    // Classified rows are details: a dash before the text and the amount in the auxiliary column.
    // Both branches set all three parameters, otherwise the amount of the previous row would print
    // in the other column.
    if (fClassif->AsInteger() != 0) {
      RepParam("pTexto", "- " + assessment::RetirarSinais(fDescr->AsString()));
      RepParam("pValor", "");
      RepParam("pAuxiliar", assessment::FormatarValor(fValor->AsFloat()));
    } else {
      // A title hangs on the unclassified row of its opening code. If row 1523 is absent, the rows
      // after it stay under the title printed before.
      switch (fCodigo->AsInteger()) {
        case 1501:
          titulo("C R É D I T O   D O   I M P O S T O", true);
          break;
        case 1508:
          titulo("D É B I T O   D O  I M P O S T O", true);
          break;
        case 1520:
          titulo("A P U R A Ç Ã O   D O S   S A L D O S", false);
          titulo("TRANSPORTE DE VALORES DE PERÍODOS  ANTERIORES", true);
          break;
        case 1523:
          titulo("APURAÇÃO DO ICMS NO MÊS DE REFERÊCIA", true);
          break;
        case 1528:
          titulo("VALORES A TRANSPORTAR", true);
          break;
        default:
          break;
      }
      RepParam("pTexto", assessment::RetirarSinais(fDescr->AsString()));
      RepParam("pValor", assessment::FormatarValor(fValor->AsFloat()));
      RepParam("pAuxiliar", "");
    }
    primeiraLinha = false;
    VerificarQuebraResumo();
    RepPrintSection(14);
  }
  RepPrintSection(15);
}

// --- Due-date annex ---

void TIcmsAssessmentBookRS::CriarCurAnexoX() {
  // The order matches the parameters in the SQL text. Note the names there: CodFinal receives the
  // low end, 1570, and CodInicial the high end, 1574; 1532 is matched separately.
  const Variant valores =
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal, kTotalAnexo, kCNPJ, kICMSMes});
  if (!curAnexoX) {
    curAnexoX.reset(Nutildb::ExecutarSQL(
        "select T.DATATOTAL ,T.SEQ ,T.CODIGOOPERACAOFIS ,T.VALORTEXTO ,T.VALORTOTAL from TOTALICMS" + FEstado +
            " T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS where T.CODIGOEMPRESA = "
            ":CodigoEmpresa and T.CODIGOESTAB = :CodigoEstab and T.DATATOTAL between :DataInicial and :DataFinal "
            "and (T.CODIGOOPERACAOFIS between :CodFinal and :CodInicial or T.CODIGOOPERACAOFIS = :CodICMSp)",
        valores));
  } else {
    Nutildb::RefreshSQL(curAnexoX.get(), valores);
  }
  // ImprimirAnexoX depends on this order: it closes a payment group when the next row has another
  // SEQ, so rows of one group must be adjacent.
  curAnexoX->SetIndexFieldNames("DATATOTAL;SEQ;CODIGOOPERACAOFIS");
}

// Copies the period's rows, both end dates included, out of a cursor that covers the whole run.
// The copy lets ImprimirAnexoX look one row ahead and walk the rows twice.
std::vector<TIcmsAssessmentBookRS::LinhaAnexo> TIcmsAssessmentBookRS::LinhasAnexoDoPeriodo() {
  std::vector<LinhaAnexo> linhas;
  const TDateTime ini = PeriodoDataInicial(), fim = PeriodoDataFinal();
  TField* fData = curAnexoX->FieldByName("DATATOTAL");
  TField* fSeq = curAnexoX->FieldByName("SEQ");
  TField* fCodigo = curAnexoX->FieldByName("CODIGOOPERACAOFIS");
  TField* fTexto = curAnexoX->FieldByName("VALORTEXTO");
  TField* fValor = curAnexoX->FieldByName("VALORTOTAL");
  for (curAnexoX->First(); !curAnexoX->Eof(); curAnexoX->Next()) {
    const TDateTime d = DateOf(fData->AsDateTime());
    if (d < ini || d > fim) continue;
    linhas.push_back({fSeq->AsInteger(), fCodigo->AsInteger(), fTexto->AsString(), fValor->AsFloat()});
  }
  return linhas;
}

// Takes the tax and variation in force at the start of the period, then computes the due date from
// its end with the establishment's holiday table. A zero date means none is registered and raises
// an exception, so callers never get an empty date. The control object stays alive on return.
TDateTime TIcmsAssessmentBookRS::CalcularVencimentoICMS() {
  TnUtilICMSRS* opcao = Nutilicmsrs_u::ControleICMSRS();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataOpcao(PeriodoDataInicial());
  const int imposto = opcao->GetCodigoImposto(), variacao = opcao->GetVariacaoImposto();
  const int feriados =
      Nfisdmcontroleestab_u::ControleEstab()->AsInteger(FCodigoEmpresa, FCodigoEstab, "CodigoTabFeriado");
  const TDateTime venc =
      Xorbfuncoes_u::CalcularDataVencimento(feriados, imposto, variacao, PeriodoDataFinal(), false, 1);
  if (double(venc) == 0)
    throw Exception(Xorbfuncoes_u::CriarTextoItemEmpresa(DataSet(), true) +
                    " : Não há vencimento cadastrado para o imposto " + IntToStr(imposto) + "/" + IntToStr(variacao) +
                    " no período de " + DateToStr(PeriodoDataInicial()) + " a " + DateToStr(PeriodoDataFinal()) + ".");
  return venc;
}

// Works in two stages: amounts are first gathered by due date, then printed in date order. Own
// ICMS of 100 and a month amount of 50 due on the same day therefore share one line of 150.
void TIcmsAssessmentBookRS::ImprimirAnexoX() {
  struct Vencimento {
    double ICMSsubst = 0, ICMSproprio = 0;
    String CNPJ;
  };
  std::map<double, Vencimento> tabela;  // by due date
  FTipoCabecalho = kCabecalhoAnexo;
  const std::vector<LinhaAnexo> linhas = LinhasAnexoDoPeriodo();
  if (linhas.empty()) return;

  double totalAnexo = 0;
  // Start day, then the full end date: 01/01/2026 to 31/01/2026 gives "01-31/01/2026".
  const String periodo = FMapPeriodo.DataInicial->AsString().substr(0, 2) + "-" + FMapPeriodo.DataFinal->AsString();
  if (!Continuo() && !Rep()->CanPrintSection(18)) RepEndOfPage(true);
  // With a page end pending, the heading is left to DoAfterSection, which prints section 20 under
  // the new page header; printing it here as well would repeat it.
  if (!Rep()->CSLIsPageEnd()) Rep()->PrintSectionDirect(20);
  RepParam("pPeriodo", periodo);
  // Clearing matters beyond looks: pDataVcto is read back below as the due date, and a value from
  // an earlier period would be taken for this one's.
  for (const char* p : {"pDataVcto", "pICMSProprio", "pICMSSubTribut", "pCNPJ"}) RepParam(p, "");

  // The ST rule does not change within the run's range: evaluated once, and only when a 1573 row exists.
  int regraST = -1;
  auto contaST = [&] {
    if (regraST < 0) regraST = ValidarSubTribut() ? 1 : 0;
    return regraST == 1;
  };
  String cnpjAnexo;
  double proprio = 0, subst = 0;
  for (size_t i = 0; i < linhas.size(); ++i) {
    const LinhaAnexo& l = linhas[i];
    if (l.Codigo == kICMSSubst && !contaST()) continue;
    switch (l.Codigo) {
      case kDataVcto:
        RepParam("pDataVcto", l.Texto);
        break;
      case kICMSProprio:
        proprio += l.Valor;
        break;
      case kICMSSubst:
        subst += l.Valor;
        break;
      case kCNPJ:
        RepParam("pCNPJ", l.Texto);
        // Kept apart from the parameter, because the month's lines use the last CNPJ found once
        // all groups are done.
        cnpjAnexo = l.Texto;
        break;
      default:
        break;
    }
    // Counts any row that was not skipped, the 1532 amounts included, so the month loop further
    // down must not add them again.
    totalAnexo += l.Valor;
    // Continues until the last row of a SEQ: with rows 1571, 1572 and 1573 under one SEQ, only
    // 1573 goes on to place the sums.
    if (i + 1 < linhas.size() && linhas[i + 1].Seq == l.Seq) continue;
    // End of a payment group.
    if (subst > 0) {
      TDateTime data;
      // Has to run before the own ICMS is handled, as that step overwrites pDataVcto with its
      // calculated date.
      const String texto = RepParam("pDataVcto");
      if (LerData(texto, data)) {
        tabela[double(data)].ICMSsubst += subst;
      } else {
        // The amount cannot be placed on a due date: it is left out of the lines and of the total.
        totalAnexo -= subst;
        if (IsDrawNormal())
          Rep()->MsgMensagem(1, Xorbfuncoes_u::CriarTextoItemEmpresa(DataSet(), true) +
                                    " : Data de vencimento inválida no anexo de vencimentos do período " + periodo +
                                    " ('" + texto + "'): o ICMS substituição tributária de " + FormatarAnexo(subst) +
                                    " não foi listado.");
      }
    }
    if (proprio > 0) {
      // Own ICMS goes on the calculated date, not on the one written in the 1571 row.
      const TDateTime venc = CalcularVencimentoICMS();
      RepParam("pDataVcto", FormatDateTime("dd/mm/yyyy", venc));
      tabela[double(venc)].ICMSproprio += proprio;
    }
    proprio = subst = 0;
  }

  struct Liberar {
    bool ativo = false;
    // Releases the control object if the due date calculation throws. On the normal path the loop
    // releases it and clears the flag, so it is not destroyed twice.
    ~Liberar() {
      if (ativo) Nutilicmsrs_u::ControleICMSRSDestroy();
    }
  } liberar;
  for (const LinhaAnexo& l : linhas) {
    if (l.Codigo != kICMSMes) continue;
    liberar.ativo = true;
    const TDateTime venc = CalcularVencimentoICMS();
    Nutilicmsrs_u::ControleICMSRSDestroy();
    liberar.ativo = false;
    Vencimento& v = tabela[double(venc)];
    v.ICMSproprio += l.Valor;
    v.CNPJ = cnpjAnexo;
  }

  for (const auto& [data, v] : tabela) {
    if (Modelo1() && !Continuo() && !Rep()->CanPrintSection(18)) {
      // Model 1 closes the table with section 17 before leaving the page; the heading then returns
      // through DoAfterSection.
      RepPrintSection(17);
      RepEndOfPage(true);
    }
    RepParam("pDataVcto", DateToStr(TDateTime(data)));
    RepParam("pICMSProprio", FormatarAnexo(v.ICMSproprio));
    RepParam("pICMSSubTribut", FormatarAnexo(v.ICMSsubst));
    RepParam("pCNPJ", v.CNPJ);
    RepPrintSection(21);
  }
  // Totals below half a cent print blank, so a rounding remainder such as -0.004 does not show as
  // a zero amount.
  RepParam("pValor", std::fabs(totalAnexo) < 0.005 ? String() : FormatarAnexo(totalAnexo));
  RepPrintSection(22);
  if (Modelo1()) RepPrintSection(17);
}

bool TIcmsAssessmentBookRS::ValidarSubTribut() {
  const bool a = BuscarValorSubTribut(1013) != 0, b = BuscarValorSubTribut(1014) != 0;
  // True when exactly one of the two totals is nonzero: 120 and 0 let the 1573 rows count, while
  // 120 and 80, or two zeros, leave them out.
  return a != b;
}

// Searches the range of the whole run, not the current period, which is why one answer serves all
// rows of the annex. A result that is not a number counts as 0.
double TIcmsAssessmentBookRS::BuscarValorSubTribut(int codigo) {
  const String where = " CODIGOEMPRESA = " + Nutil::ValorParaSQL(Variant(FCodigoEmpresa), ftInteger) +
                       " and CODIGOESTAB = " + Nutil::ValorParaSQL(Variant(FCodigoEstab), ftInteger) +
                       " and DATAINICIAL between " + Nutil::ValorParaSQL(Variant(FDataInicial), ftDate) + " and " +
                       Nutil::ValorParaSQL(Variant(FDataFinal), ftDate) +
                       " and SIGLAESTADO = " + Nutil::ValorParaSQL(Variant(String("RS")), ftString) +
                       " and CODIGOOPERACAOFIS = " + Nutil::ValorParaSQL(Variant(codigo), ftInteger);
  return Xorbfuncoes_u::VarToFloatDef(nDMSQLDataSet->PegarValorCampo("TOTALSUBTRIBUT", "VALORTOTAL", where), 0);
}

// --- ST and DIFAL/FCP ---

void TIcmsAssessmentBookRS::ImprimirSubTributEDifalFCP() {
  CarregarDMSubTributEDifal(FDMSubstTrib, FDMDifalFCP);
  std::unique_ptr<TStringList> ufs(
      Nfissfuncoes_u::AgruparListasString(ListaUF(FDMSubstTrib), ListaUF(FDMDifalFCP), "RS"));
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    // The closing line is optional and is dropped when it does not fit, rather than being carried
    // to a page of its own.
    if (Rep()->CanPrintSection(15)) RepPrintSection(15);
    FimPagina();
    ImprimirSubstituicaoTributaria(FDMSubstTrib, uf);
    ImprimirApuracaoDIFALFCP(FDMDifalFCP, uf);
  }
}

void TIcmsAssessmentBookRS::ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf) {
  TnClientDataSet* ds = Nutildb::CDSM(st->FindComponent("cdsDados"));
  if (ds) {
    // Narrowed to the state first, otherwise rows of another state would make the test below
    // succeed.
    ds->SetRange({uf}, {uf});
    // Stops DoAfterSection from repeating the heading of an earlier block on the pages of this
    // one. Without rows for the state the header kind is left as it was.
    if (!ds->IsEmpty()) FTipoCabecalho = assessment::tcNenhum;
  }
  TAssessmentBook::ImprimirSubstituicaoTributaria(st, uf);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookRS)
