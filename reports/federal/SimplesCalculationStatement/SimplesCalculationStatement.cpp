// The Simples Federal calculation statement of the year. The module's calculation sheet numbers its lines with two
// digits ("09", "01.2"); the line list reads the last column (the range's total), the monthly table the month
// columns from the first one whose label carries the year.
#include "reports/federal/SimplesCalculationStatement/SimplesCalculationStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Runs the calculation module once per company of the main data set, from January to the month
// asked for, and prints its sheet in two parts: a list of lines with the range's total, then a
// table with a row per month. Both parts read the cursor cdsDados, first in classification order
// for the walk in ImprimirDetalhe, then by SEQ for the lookups by line number. FListaImpressa and
// FTipoCabecalho carry over from the list to the table which heading is due, and DoAfterSection
// reads the latter.
constexpr int kCabecalhoEmpresa = 8, kCabecalhoLista = 9, kLinha = 10, kDetalhe = 11, kCabecalhoQuadro = 12,
              kMes = 13;
// A line number whose first two characters are no number ends the walk of the groups.
constexpr int kFimDosGrupos = 99;

String Valor2(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TSimplesCalculationStatement::TSimplesCalculationStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TSimplesCalculationStatement::~TSimplesCalculationStatement() = default;

// Runs after every section but acts on section 1 only, printing the company heading and then the
// column heading that FTipoCabecalho asks for at that moment.
void TSimplesCalculationStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != 1) return;
  FCabecalho->ImpressaoCabecalho();
  RepPrintSection(FTipoCabecalho == kCabecalhoQuadro ? kCabecalhoQuadro : kCabecalhoLista);
}

void TSimplesCalculationStatement::LinhaEmBranco() {
  // The blank is simply dropped when the section can't print here.
  if (!Rep()->CanPrintSection(kLinha)) return;
  RepParam("RTexto", "");
  RepParam("RValor1", "");
  RepPrintSection(kLinha);
}

// Reads the current record through ixValor, so that index must have been set for the cursor in
// use.
double TSimplesCalculationStatement::Valor() const { return cdsDados->Fields(ixValor)->AsFloat(); }

// The first company opens the query and later ones only refresh it with their own code. The index
// has the same two columns as the Locate in ImprimirDetalhe.
void TSimplesCalculationStatement::BuscarRegras() {
  const Variant empresa(DataSet()->Fields(ixCodigoEmpresa)->AsInteger());
  if (!curRegra) {
    curRegra.reset(Nutildb::ExecutarSQL(
        "SELECT CI.CODIGOESTAB, CI.CODIGOCFOP, CI.REGRABASECALCULO FROM CFOPIMPOSTO CI INNER JOIN IMPOSTO I ON "
        "I.CODIGOIMPOSTO = CI.CODIGOIMPOSTO AND I.VARIACAOIMPOSTO = CI.VARIACAOIMPOSTO WHERE "
        "I.CODIGOGRUPOIMPOSTO = '1.91' AND CI.CODIGOEMPRESA = :CodigoEmpresa",
        empresa));
    curRegra->SetIndexFieldNames("CODIGOESTAB;CODIGOCFOP");
  } else {
    Nutildb::RefreshSQL(curRegra.get(), empresa);
  }
  ixCodigoCFOP = curRegra->FieldByName("CodigoCFOP")->Index();
  ixRegraBaseCalculo = curRegra->FieldByName("RegraBaseCalculo")->Index();
}

// Expects the cursor in CLASSIF order and walks it from the top, printing the amounts above zero,
// until a line number beyond 06 ends the walk.
void TSimplesCalculationStatement::ImprimirDetalhe() {
  if (cdsDados->IsEmpty()) return;
  ixSeq = cdsDados->FieldByName("SEQ")->Index();
  ixDescricao = cdsDados->FieldByName("DESCRICAO")->Index();
  ixCodigoEstab = cdsDados->FieldByName("CODIGOESTAB")->Index();
  ixValor = cdsDados->FieldCount() - 1;
  if (FImprimirRegras) BuscarRegras();
  // The amount's column heading is the label of the same last column.
  RepParam("CValor", cdsDados->Fields(ixValor)->DisplayLabel());

  TField* seq = cdsDados->Fields(ixSeq);
  cdsDados->First();
  for (bool primeira = true; !cdsDados->Eof(); primeira = false) {
    // Only the first two characters count: "01.2" gives 1 and goes on, "07" gives 7 and stops. A
    // null number doesn't stop the walk, and the first record is never tested.
    if (!primeira && !seq->IsNull() && StrToIntDef(seq->AsString().substr(0, 2), kFimDosGrupos) > 6) break;
    // A line of zero or less is passed over without ending the walk.
    if (Valor() > 0) {
      const String numero = seq->AsString();
      const String descricao = cdsDados->Fields(ixDescricao)->AsString();
      // A number without a point is a group's own line, set off by a blank; one with a point is a
      // detail by establishment and CFOP.
      if (Pos(".", numero) == 0) {
        LinhaEmBranco();
        RepParam("RTexto", descricao);
        RepParam("RValor1", Valor2(Valor()));
        RepPrintSection(kLinha);
      } else {
        // "estab - CFOP description": the establishment up to the blank before " -", then the CFOP and its text.
        const size_t traco = descricao.find(" -");
        // With "1 - 5.102 Venda" the establishment is "1 ", the rest after the hyphen "5.102
        // Venda", the CFOP "5.102" and the text "Venda". Without a hyphen the establishment is
        // empty and the whole description is split at its first blank; the min keeps the start
        // inside a text that ends in the hyphen.
        RepParam("RFilial", traco == String::npos ? String() : descricao.substr(0, traco + 1));
        const size_t hifen = descricao.find('-');
        const String resto = hifen == String::npos ? descricao : descricao.substr(std::min(hifen + 2, descricao.size()));
        const size_t branco = resto.find(' ');
        const String cfop = branco == String::npos ? resto : resto.substr(0, branco);
        RepParam("RCFOP", cfop);
        RepParam("RTexto", branco == String::npos ? String() : resto.substr(branco + 1));
        RepParam("RValor1", Valor2(Valor()));
        RepPrintSection(kDetalhe);
        if (FImprimirRegras) {
          // The rule prints in the same section as the group lines, so the detail's amount must be
          // cleared or it would show again beside the rule.
          RepParam("RValor1", "");
          // The points come off to match the numeric column, "5.102" becoming 5102; text that is
          // no number becomes -1.
          const int codigoCfop = StrToIntDef(StringReplace(cfop, ".", "", rfReplaceAll), -1);
          if (curRegra->Locate("CODIGOESTAB;CODIGOCFOP",
                               {Variant(cdsDados->Fields(ixCodigoEstab)->AsInteger()), Variant(codigoCfop)}))
            RepParam("RTexto", "Regra: " + curRegra->Fields(ixRegraBaseCalculo)->AsString());
          else
            RepParam("RTexto", "");
          RepPrintSection(kLinha);
          LinhaEmBranco();
        }
      }
      // Tells ImprimirQuadroMensal that the list has printed something for this company.
      FListaImpressa = true;
    }
    cdsDados->Next();
  }
}

// Needs the SEQ index, on which FindKey searches. A missing line or one not above zero prints
// nothing, not even its blank.
void TSimplesCalculationStatement::ImprimirLinhaSeq(const String& codigo, bool linhaEmBranco) {
  if (cdsDados->IsEmpty() || !cdsDados->FindKey({Variant(codigo)}) || !(Valor() > 0)) return;
  if (linhaEmBranco) LinhaEmBranco();
  RepParam("RTexto", Nutil::Capitalize(cdsDados->Fields(ixDescricao)->AsString()));
  RepParam("RValor1", Valor2(Valor()));
  RepPrintSection(kLinha);
  FListaImpressa = true;
}

// Turns one sheet line into one field of every month: the line number picks the field, the column
// the month. The number is padded to match SEQ, 9 becoming "09", and a line not in the sheet
// leaves its field at zero.
void TSimplesCalculationStatement::CarregarTotalMes(int codigo) {
  if (!cdsDados->FindKey({Variant(FormatFloat("00", codigo))})) return;
  for (size_t i = 0; i < FTotalMes.size(); ++i) {
    TField* f = cdsDados->Fields(FPrimeiroMes + static_cast<int>(i));
    const double v = f->AsFloat();
    TRecTotalMes& t = FTotalMes[i];
    switch (codigo) {
      case 9:
        t.Mes = f->DisplayLabel();
        t.BaseCalculoMes = v;
        break;
      case 15: t.Aliquota15 = v; break;
      case 18: t.Aliquota18 = v; break;
      case 23: t.Aliquota23 = v; break;
      case 26: t.Aliquota26 = v; break;
      case 31: t.Aliquota31 = v; break;
      case 34: t.Aliquota34 = v; break;
      case 39: t.Aliquota39 = v; break;
      case 42: t.Aliquota42 = v; break;
      case 50: t.ValorImposto50 = v; break;
      case 51: t.ValorImposto51 = v; break;
      case 10: t.BaseCalculoAno = v; break;
      case 11: t.BaseServicoAno = v; break;
      case 12: t.PercFatServico = v; break;
      case 52: t.CreditoProximoMes = v; break;
      default: break;
    }
  }
}

void TSimplesCalculationStatement::ImprimirQuadroMensal() {
  if (cdsDados->IsEmpty()) return;
  const String ano = IntToStr(YearOf(FDataFinal));
  FPrimeiroMes = -1;
  // Stops at the first column whose name contains the year; without one there is no table.
  for (int i = 0; i < cdsDados->FieldCount() && FPrimeiroMes < 0; ++i)
    if (Pos(ano, cdsDados->Fields(i)->DisplayName()) > 0) FPrimeiroMes = i;
  if (FPrimeiroMes < 0) return;
  // One column per month up to the final one, so March takes three, capped so that the index never
  // passes the cursor's last column.
  const int n = std::min(MonthOf(FDataFinal), cdsDados->FieldCount() - FPrimeiroMes);
  FTotalMes.assign(static_cast<size_t>(std::max(n, 0)), TRecTotalMes{});
  for (int codigo : {9, 15, 18, 23, 26, 31, 34, 39, 42, 50, 51, 10, 11, 12, 52}) CarregarTotalMes(codigo);

  // After a list the table needs its own heading at once. Otherwise the choice is left in
  // FTipoCabecalho, for DoAfterSection to print.
  if (FListaImpressa)
    RepPrintSection(kCabecalhoQuadro);
  else
    FTipoCabecalho = kCabecalhoQuadro;
  for (const TRecTotalMes& t : FTotalMes) {
    RepParam("RTexto", t.Mes);
    RepParam("RValor1", Valor2(t.BaseCalculoMes));
    // The month's rates above zero are joined with a slash, with one or two decimals each: 5.4 and
    // 8.1 come out as two figures in one cell.
    String aliquotas = t.Aliquota15 > 0 ? FormatFloat("#0.0#", t.Aliquota15) : String();
    for (double a : {t.Aliquota18, t.Aliquota23, t.Aliquota26, t.Aliquota31, t.Aliquota34, t.Aliquota39, t.Aliquota42})
      if (a > 0) aliquotas += "/" + FormatFloat("#0.0#", a);
    RepParam("RValor2", aliquotas);
    RepParam("RValor3", Valor2(t.ValorImposto50 + t.ValorImposto51));
    RepParam("RValor4", Valor2(t.BaseCalculoAno));
    RepParam("RValor5", Valor2(t.BaseServicoAno));
    RepParam("RValor6", Valor2(t.PercFatServico));
    RepParam("RValor7", Valor2(t.CreditoProximoMes));
    RepPrintSection(kMes);
  }
}

void TSimplesCalculationStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  const TDateTime competencia = declaracao::LerData(this, "pCompetFinal");
  FImprimirRegras = declaracao::LerInteiro(this, "pImprimirRegra") == 1;
  // Refused before the heading, the handler and the module exist, so there is nothing to undo.
  if (competencia == TDateTime()) throw Exception("Competência inicial Inválida!");
  // A date in May 2026 gives 01/01/2026 to 31/05/2026; DateOf drops the time of day that
  // EndOfTheMonth carries.
  FDataIniAno = StartOfTheYear(competencia);
  FDataFinal = DateOf(EndOfTheMonth(competencia));
  RepParam("pCompetFinal", FormatDateTime("mm/yyyy", FDataFinal));
  FTipoCabecalho = kCabecalhoLista;

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false,
                                                      VarArrayOf({kCabecalhoEmpresa, kCabecalhoEmpresa}), -1, 1, 1,
                                                      "", "", false);
  Rep()->OnAfterSection.Bind(this, &TSimplesCalculationStatement::DoAfterSection);
  std::unique_ptr<TnDMPowerParam> modulo;
  // Runs on the normal end, on a cancelled run and on an exception. It is declared after the
  // module, so it is destroyed first and can still reset it; the cursor pointer is cleared before
  // the module it came from. The handler is removed only if it is still this object's.
  struct Limpeza {
    TSimplesCalculationStatement* Self;
    std::unique_ptr<TnDMPowerParam>& Modulo;
    ~Limpeza() {
      Self->cdsDados = nullptr;
      Modulo.reset();
      Self->FCabecalho.reset();
      Self->curRegra.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this, modulo};

  modulo.reset(TnDMPowerParam::Criar("TnFisDPGerarSimplesFederal"));
  TnpqPowerParam* p = modulo->Params();
  // These parameters hold for the whole run; only the company changes inside the loop.
  p->Param("pCompetenciaIni")->SetAsDate(FDataIniAno);
  p->Param("pCompetenciaFim")->SetAsDate(FDataFinal);
  p->Param("pDetalhar")->SetAsInteger(1);
  p->Param("pOcultar")->SetAsInteger(1);
  p->Param("pQuadro")->SetValue("CALCULO");
  ixCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->Index();

  for (int feitas = 1; !main->Eof(); main->Next(), ++feitas) {
    // A true result ends the run early, keeping what has been printed.
    if (Rep()->CSLShowProgress(feitas, total)) break;
    const int empresa = main->Fields(ixCodigoEmpresa)->AsInteger();
    FCabecalho->Executar(empresa);
    // Reset per company, or a company without lines would take over the previous one's answer.
    FListaImpressa = false;
    // A company's own heading: the table's heading a company without lines set must not reach the next one.
    FTipoCabecalho = kCabecalhoLista;
    p->Param("pCodigoEmpresa")->SetAsInteger(empresa);
    modulo->Executar();
    cdsDados = modulo->ResultCursor("cdsDados");
    cdsDados->SetIndexFieldNames("CLASSIF;CODIGO;DESCRICAO");
    ImprimirDetalhe();
    // From here on the lines are found by number through FindKey, which needs SEQ as the index.
    cdsDados->SetIndexFieldNames("SEQ");
    ixDescricao = cdsDados->FieldByName("DESCRICAO")->Index();
    ixValor = cdsDados->FieldCount() - 1;
    ImprimirLinhaSeq("09", true);
    ImprimirLinhaSeq("46", true);
    ImprimirLinhaSeq("47", false);
    ImprimirLinhaSeq("48", false);
    ImprimirLinhaSeq("49", false);
    ImprimirQuadroMensal();
  }
}

FISREP_REPORT_CLASS(TSimplesCalculationStatement)
