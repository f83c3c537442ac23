// The ICMS assessment book of DF: the family's run and blocks, the four quadros of "TnFisDPGerarICMSDF" with
// their adjustment lines and the state debits.
#include "reports/assessment/IcmsAssessmentBookDF/IcmsAssessmentBookDF.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nutilicmsdf_u.h"
#include "host/modules/DMPowerParam.h"

namespace {

using assessment::Cursor;
using assessment::FormatarValor;
using assessment::SetParam;

// Posting operation codes and the quadro item whose line their adjustments print under.
struct Totalizadora {
  // De and Ate are both inclusive, because they go into an SQL BETWEEN.
  int De, Ate, Item;
};
// The ranges do not overlap, so their order has no effect on the result; a new range must keep
// clear of the others, since CASE takes the first match. Several ranges may share an item: 38160
// and 38200 both land on 38430.
const Totalizadora kTotalizadoras[] = {{38320, 38330, 38485}, {38080, 38150, 38410}, {38300, 38315, 38435},
                                       {38185, 38295, 38430}, {38155, 38180, 38430}, {38333, 38340, 38430},
                                       {38005, 38075, 38405}};
// 38520 lies outside every range above and gets a WHEN of its own, joining 38005 to 38075 under
// item 38405.
constexpr int kDebitoExercicioAnterior = 38520, kItemOutrosDebitos = 38405;
constexpr int kTipoAjusteDF = 99;

String Inteiro(int v) { return Nutil::ValorParaSQL(Variant(v), ftInteger); }

// The ICMS option of DF in force at the end of the period being printed.
TnUtilICMSDF* OpcaoDF() { return Nutilicmsdf_u::ControleICMSDF(); }

}  // namespace

TIcmsAssessmentBookDF::TIcmsAssessmentBookDF(TnrwReport* rep) : TAssessmentBookLater(rep, assessment::Perfil("DF")) {}

// The release has to happen here: once this destructor ends, a virtual call from the base no
// longer reaches this override.
TIcmsAssessmentBookDF::~TIcmsAssessmentBookDF() { TIcmsAssessmentBookDF::LiberarObjetosLivro(); }

// The pointers belong to the data set passed in, so they must be bound again whenever curAjuste is
// replaced.
void TIcmsAssessmentBookDF::TMapAjuste::Bind(TnClientDataSet* ds) {
  OPETOTALIZADORA = ds->FieldByName("OPETOTALIZADORA");
  CODIGOOPERACAOFIS = ds->FieldByName("CODIGOOPERACAOFIS");
  DESCROPERACAOFIS = ds->FieldByName("DESCROPERACAOFIS");
  CLASSIFOPERACAOFIS = ds->FieldByName("CLASSIFOPERACAOFIS");
  CODIGOAJUSTE = ds->FieldByName("CODIGOAJUSTE");
  VALORPERACAOFIS = ds->FieldByName("VALORPERACAOFIS");
}

// --- Modules ---

void TIcmsAssessmentBookDF::CriarModulosLivro() { FDM = assessment::CriarModulo("TnFisDPGerarICMSDF"); }

// The cursors are borrowed from FDM and the map points into curAjuste, so both are cleared along
// with their owners and nothing is left dangling.
void TIcmsAssessmentBookDF::LiberarObjetosLivro() {
  cdsDebito = cdsCredito = cdsApuracao = cdsObrigacao = cdsDebitoEst = nullptr;
  curAjuste.reset();
  FMapAjuste = TMapAjuste();
  Nutilform::DestruirDMDefinitivo(FDM);
}

void TIcmsAssessmentBookDF::ConfigurarPeriodoLivro() {
  // The option must be positioned on the establishment and the period's last day first, because
  // CriarCurAjuste reads the regime from it to choose its query.
  TnUtilICMSDF* opcao = OpcaoDF();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataOpcao(FKit.FPeriodoFinal);
  CriarCurAjuste();
}

void TIcmsAssessmentBookDF::ExecutarDMsLivro() {
  FDM->Params()->Param("pDataInicial")->SetAsDate(PeriodoDataInicial());
  SetParam(FDM, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  SetParam(FDM, "pCodigoEstab", IntToStr(FCodigoEstab));
  FDM->Executar();
}

void TIcmsAssessmentBookDF::GetDMsLivro() {
  cdsDebito = Cursor(FDM, "cdsDebito");
  cdsCredito = Cursor(FDM, "cdsCredito");
  cdsApuracao = Cursor(FDM, "cdsApuracao");
  cdsObrigacao = Cursor(FDM, "cdsObrigacao");
  cdsDebitoEst = Cursor(FDM, "cdsDebitoEst");
}

// --- Adjustments ---

String TIcmsAssessmentBookDF::MontarCaseOperacaoTotalizadora() {
  // The text is empty only on the first pass, which therefore opens the CASE. There is no ELSE: a
  // code outside the table, such as 38600, yields NULL and matches no quadro item. The space after
  // END separates it from the alias that MontarSQLAjuste appends.
  String s;
  for (const Totalizadora& t : kTotalizadoras)
    s += String(s.empty() ? " CASE" : "") + " WHEN L.CODIGOOPERACAOFIS BETWEEN " + Inteiro(t.De) + " and " +
         Inteiro(t.Ate) + " THEN " + Inteiro(t.Item);
  return s + " WHEN L.CODIGOOPERACAOFIS = " + Inteiro(kDebitoExercicioAnterior) + " THEN " +
         Inteiro(kItemOutrosDebitos) + " END ";
}

String TIcmsAssessmentBookDF::MontarSQLAjuste(bool comTotais) {
  // The same expression goes into both SELECT and GROUP BY, which must agree for the grouped query
  // to be valid.
  const String caso = MontarCaseOperacaoTotalizadora();
  // %0 the table, %1 its amount, %2 the description, %3 its date, %4 a further condition.
  const String modelo =
      "SELECT " + caso +
      "OPETOTALIZADORA, O.CODIGOOPERACAOFIS, %2:s DESCROPERACAOFIS, O.CLASSIFOPERACAOFIS,  "
      "A.CODIGOAJUSTE, SUM(L.%1:s) VALORPERACAOFIS FROM %0:s L JOIN OPERACAOFIS O ON O.CODIGOOPERACAOFIS = "
      "L.CODIGOOPERACAOFIS JOIN OPERACAOFISAJUSTE A ON A.CODIGOOPERACAOFIS = L.CODIGOOPERACAOFIS AND "
      "A.DATAINICIAL <= L.%3:s and A.DATAFINAL >= L.%3:s AND A.TIPOAJUSTE = " +
      Inteiro(kTipoAjusteDF) +
      " WHERE L.CODIGOEMPRESA = :pCodigoEmpresa AND L.CODIGOESTAB = :pCodigoEstab AND L.%3:s BETWEEN :pDataInicial "
      "AND :pDataFinal %4:s GROUP BY " +
      caso + ", O.CODIGOOPERACAOFIS, %2:s, O.CLASSIFOPERACAOFIS,  A.CODIGOAJUSTE ";
  // A null observation becomes 'vazio' and falls back to the operation's description. As this text
  // is also a grouping key, postings of one operation with different observations stay on separate
  // lines.
  const String observacao =
      "CASE WHEN COALESCE(L.OBSERVOUTRAOPERACAOFIS, 'vazio') <> 'vazio' THEN L.OBSERVOUTRAOPERACAOFIS ELSE "
      "O.DESCROPERACAOFIS END";
  // UNION ALL keeps equal rows coming from different tables; a plain UNION would merge them and
  // lose an amount.
  String sql =
      Format(modelo, {"OUTRAOPERACAOICMSDF", "VALOROUTRAOPERACAOFIS", observacao, "DATALCTOFIS", ""}) + " UNION ALL " +
      Format(modelo, {"OUTRAAPURACAOICMSDF", "VALOROUTRA", "O.DESCROPERACAOFIS", "DATALCTOFIS", ""}) + " UNION ALL " +
      Format(modelo, {"LCTOFISENTCOMPL", "VALORCOMPL", "O.DESCROPERACAOFIS", "DATALCTOFIS", ""});
  if (comTotais)
    sql += " UNION ALL " +
           Format(modelo, {"TOTALICMSDF", "VALORTOTAL", "O.DESCROPERACAOFIS", "DATATOTAL", "AND L.SEQ = 1"});
  return sql;
}

void TIcmsAssessmentBookDF::CriarCurAjuste() {
  // The values carry no names, so they follow the order in which the query's parameters first
  // appear: company, establishment, start, end.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FKit.FPeriodoInicial, FKit.FPeriodoFinal});
  // The ICMS totals are adjustments under the regime of each period, not of the first one printed.
  const int regime = OpcaoDF()->GetRegimeApuracao();
  const bool comTotais = regime == 2 || regime == 3;
  // A refresh only changes the parameter values, so it serves while the branches stay the same.
  // With regimes 1, 2 and 3 in successive periods, the second rebuilds the cursor and the third
  // can refresh it.
  if (curAjuste && comTotais == FAjusteComTotais) {
    Nutildb::RefreshSQL(curAjuste.get(), valores);
  } else {
    curAjuste.reset(Nutildb::ExecutarSQL(MontarSQLAjuste(comTotais), valores));
    FAjusteComTotais = comTotais;
  }
  // ImprimirAjustes needs OPETOTALIZADORA as the leading index field for its range; the second
  // field orders the lines within an item.
  curAjuste->SetIndexFieldNames("OPETOTALIZADORA;CODIGOOPERACAOFIS");
  FMapAjuste.Bind(curAjuste.get());
}

String TIcmsAssessmentBookDF::GetDescricaoAjuste() {
  // Under regime 3 a norm takes precedence even over the posting's own observation. The lookup
  // uses the current row of curAjuste.
  if (OpcaoDF()->GetRegimeApuracao() == 3) {
    const String norma = OpcaoDF()->GetDescricaoNormaOpeFis(FMapAjuste.CODIGOOPERACAOFIS->AsInteger());
    if (!norma.empty()) return norma;
  }
  return FMapAjuste.DESCROPERACAOFIS->AsString();
}

void TIcmsAssessmentBookDF::ImprimirAjustes(int codigoOperacao) {
  // Both bounds hold just the leading key, so the range takes all adjustments of one item: 38405
  // brings postings 38010 and 38520 together. An item without adjustments gives an empty range and
  // prints nothing.
  curAjuste->CancelRange();
  curAjuste->SetRange({codigoOperacao}, {codigoOperacao});
  for (curAjuste->First(); !curAjuste->Eof(); curAjuste->Next()) {
    // The adjustment's amount stands in the auxiliary column, under the item it makes up.
    RepParam("pTexto", "    " + FMapAjuste.CODIGOAJUSTE->AsString() + "  " + FMapAjuste.CLASSIFOPERACAOFIS->AsString() +
                           " - " + GetDescricaoAjuste());
    RepParam("pValor", "");
    RepParam("pAuxiliar", FormatarValor(FMapAjuste.VALORPERACAOFIS->AsFloat()));
    RepPrintSection(FPerfil.SecQuadroLinha);
  }
}

// --- Quadros ---

void TIcmsAssessmentBookDF::ImprimirQuadro(TnClientDataSet* ds, const String& titulo) {
  // The base name is qualified because this two-argument overload hides the inherited one.
  TAssessmentBookLater::ImprimirQuadro(ds, titulo, ds->FieldByName("Descricao"), ds->FieldByName("VALOR"));
}

void TIcmsAssessmentBookDF::DepoisDaLinhaQuadro(TnClientDataSet* ds) {
  // The quadro's current row supplies the item code, so each quadro cursor needs this field. Only
  // curAjuste moves here; moving ds would disturb the quadro's own loop.
  ImprimirAjustes(ds->FieldByName("CodigoOperacaoFis")->AsInteger());
}

void TIcmsAssessmentBookDF::ImprimirApuracao() {
  ImprimirQuadro(cdsDebito, "Débitos do Imposto");
  // The book's own title, as the office's forms have always printed it.
  ImprimirQuadro(cdsCredito, "Créditos dos Imposto");
  ImprimirQuadro(cdsApuracao, "Apuração dos Saldos");
  ImprimirQuadro(cdsObrigacao, "Obrigações a Recolher");
  // The fields are looked up once and read at whichever debit is current when the callback runs.
  // It captures these locals by reference, so it is valid only during the call below.
  TField* data = cdsDebitoEst->FieldByName("DataVencimento");
  TField* imposto = cdsDebitoEst->FieldByName("CodigoImposto");
  TField* valor = cdsDebitoEst->FieldByName("ValorDebito");
  ImprimirDebitosEstaduais(cdsDebitoEst, [&] {
    RepParam("pNumero", imposto->AsString());
    RepParam("pData", data->AsString());
    RepParam("pValorInf", FormatarValor(valor->AsFloat()));
  });
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookDF)
