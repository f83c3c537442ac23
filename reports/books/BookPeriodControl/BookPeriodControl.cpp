/*
 * Lists the recorded book periods of each establishment in the main data set, within a date range
 * and an optional selection of book types. A run reads its parameters once, then opens and prints
 * the periods of one establishment after another; the query is built for the first and only
 * refreshed with new values for the rest. The heading of a book type has two sources, the row loop
 * when the type changes and the page-header event when a page turns. The shared flag FQuebra keeps
 * them from both printing it, so the places where it is set and cleared matter.
 */
#include "reports/books/BookPeriodControl/BookPeriodControl.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/FieldMapper.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"

namespace {

constexpr int kCabecalho = 1, kTipoLivro = 8, kTitulosColunas = 9, kPeriodo = 10;

// The position is the type's code minus 1, so type 6 is entry 5, "Apuração do ICMS". A name
// inserted in the middle would shift every later type, and the size must agree with the bound in
// DescricaoTipoLivro.
const char* const kTiposLivro[22] = {
    "Registro de Entradas",
    "Registro de Saídas",
    "Registro de Serviços Prestados",
    "Registro de Produção e Estoque",
    "Apuração do IPI",
    "Apuração do ICMS",
    "Resumo de Cupons Fiscais",
    "Registro do ICMS Simplificado da EPP - RS",
    "Registro Serviços Simplificado",
    "Registro Entradas e Saídas",
    "Livro Inventário",
    "Razão",
    "Diário",
    "Apuração do Lalur",
    "Razão Duplicatas a Receber",
    "Razão Duplicatas a Pagar",
    "Registro Duplicatas a Receber",
    "Registro Duplictas a Pagar",
    "Lalur IRPJ",
    "Lalur CSLL",
    "Registro de Serviços ISS Florianopolis",
    "Registro de Serviços Tomados",
};

const char* const kLinha[] = {"pTipoAnexo", "pPeriodo",  "pLivroInic",     "pPagInicial",
                              "pLivroFin",  "pPagFinal", "pDataImpressao", "pUsuario"};

// A period recorded by a user missing from USUARIO (the command line records the login name) is listed too,
// under the recorded code. The periods of a book type print in date order.
const char* const kSqlPeriodos =
    "select C.CODIGOEMPRESA, C.CODIGOESTAB, C.TIPOLIVRO, C.DATAPERIODO, C.ANEXO, C.NUMLIVROINICIAL, "
    "C.NUMPAGINAINICIAL, C.NUMLIVROFINAL, C.NUMPAGINAFINAL, C.DATAHORAIMPRESSAO, "
    "coalesce(U.NOMEUSUARIO, C.CODIGOUSUARIO) as NOMEUSUARIO from CONTROLELIVROPERIODO C left join USUARIO U on "
    "C.CODIGOUSUARIO = U.CODIGOUSUARIO where C.CODIGOEMPRESA = :pCodigoEmpresa and C.CODIGOESTAB   = "
    ":pCodigoEstab and C.DATAPERIODO between :pDataIni and :pDataFin";

}  // namespace

// The names must match the columns selected by kSqlPeriodos; NOMEUSUARIO is the alias of its
// coalesce.
struct TBookPeriodControl::TMapControle : nFieldMap {
  NFIELD(TIPOLIVRO);
  NFIELD(DATAPERIODO);
  NFIELD(ANEXO);
  NFIELD(NUMLIVROINICIAL);
  NFIELD(NUMPAGINAINICIAL);
  NFIELD(NUMLIVROFINAL);
  NFIELD(NUMPAGINAFINAL);
  NFIELD(DATAHORAIMPRESSAO);
  NFIELD(NOMEUSUARIO);
};

TBookPeriodControl::~TBookPeriodControl() { Nutildb::DestruirSQL(cdsDados); }

String TBookPeriodControl::DescricaoTipoLivro(int tipoLivro) {
  return tipoLivro >= 1 && tipoLivro <= 22 ? kTiposLivro[tipoLivro - 1] : "";
}

void TBookPeriodControl::ImprimirInterno() {
  TnClientDataSet* estabs = DataSet();
  if (estabs->IsEmpty()) return;
  int feitos = 0;
  // Zero means that no row has been printed yet, so the first row of a run never ends a page.
  FOldCodigoEmpesa = 0;
  FOldCodigoEstab = 0;
  FQuebra = false;
  const int total = estabs->RecordCount();
  Rep()->OnAfterSection.Bind(this, &TBookPeriodControl::AfterSectionPeriodo);
  // Cleans up on every way out, including an exception from a bad date or a malformed type list.
  // The event is unbound too, so no later section calls back into a finished run.
  struct Fim {
    TBookPeriodControl& r;
    ~Fim() {
      Nutildb::DestruirSQL(r.cdsDados);
      r.FMap = nullptr;
      r.Rep()->OnAfterSection.Clear();
    }
  } fim{*this};
  LerParametros();
  for (estabs->First(); !estabs->Eof(); estabs->Next()) {
    FCodigoEmpesa = afld_CodigoEmpresa->AsInteger();
    FCodigoEstab = afld_CodigoEstab->AsInteger();
    AbrirPeriodos();
    ImprimirPeriodos();
    Rep()->CSLShowProgress(++feitos, total);
  }
}

void TBookPeriodControl::LerParametros() {
  TnpqPowerParam* params = Rep()->GetParams();
  // Text that is not a date raises an exception here, before anything has printed.
  FDataInicial = StrToDateTime(Trim(RepParam("pDataInicial")));
  FDataFinal = StrToDateTime(Trim(RepParam("pDataFinal")));
  FTipoLivro = Trim(RepParam("pTipoControleLivro"));
  FQuebrarFilial = StrToIntDef(Trim(RepParam("pQuebraFilial")), 0) == 1;
  TnClientDataSet* estabs = DataSet();
  afld_CodigoEmpresa = estabs->FieldByName("CODIGOEMPRESA");
  afld_CodigoEstab = estabs->FieldByName("CODIGOESTAB");
  afld_InscFederal = estabs->FieldByName("INSCRFEDERAL");
  afld_InscEstadual = estabs->FieldByName("INSCRESTAD");
  params->SetValues("pDataPeriodoIni", DateToStr(FDataInicial));
  params->SetValues("pDataPeriodoFim", DateToStr(FDataFinal));
}

void TBookPeriodControl::AbrirPeriodos() {
  // The order is that of the parameters in the query: company, establishment, first date, last
  // date.
  const Variant valores = VarArrayOf({FCodigoEmpesa, FCodigoEstab, FDataInicial, FDataFinal});
  if (cdsDados) {
    // The data set stays the same object, so the field map made on the first call goes on serving.
    // The type filter is also the one built then.
    Nutildb::RefreshSQL(cdsDados, valores);
    return;
  }
  // The book-type list is parsed and validated into literals before any SQL runs.
  String sql = kSqlPeriodos;
  if (!FTipoLivro.empty()) sql += Nutilinclusao::FilterInterval("TIPOLIVRO", FTipoLivro, 1, true, 1);
  sql += " order by CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, DATAPERIODO, ANEXO ";
  cdsDados = Nutildb::ExecutarSQL(sql, valores);
  FMap = cdsDados->MapearClasse<TMapControle>();
}

void TBookPeriodControl::ImprimirPeriodos() {
  TnpqPowerParam* params = Rep()->GetParams();
  // Local to the call, so each establishment starts with a heading even when its first type equals
  // the last one of the establishment before.
  String tipoAnterior;
  FQuebra = true;
  for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
    // The old codes change only after a printed row. An establishment without periods therefore
    // causes no page end, and the condition holds only at the first row of a new company or
    // branch.
    if (FOldCodigoEmpesa != 0 && FOldCodigoEmpesa != FCodigoEmpesa) RepEndOfPage(true);
    if (FQuebrarFilial && FOldCodigoEstab != 0 && FOldCodigoEstab != FCodigoEstab) RepEndOfPage(true);
    const String tipo = FMap->TIPOLIVRO->AsString();
    if (tipo != tipoAnterior && FQuebra && !Rep()->CSLContinuo()) {
      // Cleared while the loop prints the heading: if that brings up a page header, the event must
      // not print the heading a second time.
      FQuebra = false;
      ImprimirTipoLivro();
    }
    LimparValoresLinha();
    params->SetValues("pPeriodo", FMap->DATAPERIODO->AsString());
    params->SetValues("pTipoAnexo", FMap->ANEXO->AsInteger() == 0 ? "Principal" : "Anexo I");
    params->SetValues("pLivroInic", FMap->NUMLIVROINICIAL->AsString());
    params->SetValues("pPagInicial", FMap->NUMPAGINAINICIAL->AsString());
    params->SetValues("pLivroFin", FMap->NUMLIVROFINAL->AsString());
    params->SetValues("pPagFinal", FMap->NUMPAGINAFINAL->AsString());
    params->SetValues("pDataImpressao", FMap->DATAHORAIMPRESSAO->AsString());
    params->SetValues("pUsuario", FMap->NOMEUSUARIO->AsString());
    RepPrintSection(kPeriodo);
    tipoAnterior = tipo;
    // From here on a page that turns between rows of the same type gets its heading from the
    // header event.
    FQuebra = true;
    FOldCodigoEmpesa = FCodigoEmpesa;
    FOldCodigoEstab = FCodigoEstab;
  }
}

void TBookPeriodControl::ImprimirTipoLivro() {
  RepParam("pTipoLivro", DescricaoTipoLivro(FMap->TIPOLIVRO->AsInteger()));
  // The room is checked before the heading prints, so that it moves to the next page as a whole.
  if (!Rep()->CanPrintSection({{kTipoLivro, 2}})) RepEndOfPage(true);
  RepPrintSection(kTipoLivro);
  RepPrintSection(kTitulosColunas);
}

void TBookPeriodControl::LimparValoresLinha() {
  for (const char* nome : kLinha) RepParam(nome, "");
}

void TBookPeriodControl::AfterSectionPeriodo(TObject*, int Section) {
  // FQuebra is false until the first establishment's rows are walked, so a header printed earlier
  // does not reach for a field map that does not exist yet.
  if (Section == kCabecalho && FQuebra) ImprimirTipoLivro();
}

FISREP_REPORT_CLASS(TBookPeriodControl)
