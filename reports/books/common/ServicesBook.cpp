// The services books' shared steps: their kit settings, parameters, assessed periods and page header values.
#include "reports/books/common/ServicesBook.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/BaseDll.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace books {

namespace {

// Supplies the steps the services books run around their own printing: kit settings, terms,
// parameter reading, assessed periods and header values. TPeriodosApurados holds the stateful
// part: Abrir remembers the requested range and loads the periods, the book walks the cursor, and
// AvisarInicio and AvisarFim compare the periods with that range to warn about gaps at its ends.
// The header functions read the current row of the book's main data set, and the two registration
// functions also serve the ECF books.
constexpr int kISSQN = 2;
constexpr int kSimplesNacional = 33;

}  // namespace

// Only the book type varies between the books that use this; a setting changed here changes for
// all of them.
LegalBookPolicy PoliticaServicos(int tipoLivro) {
  LegalBookPolicy p;
  p.BookType = tipoLivro;
  p.NumbersInCountingPass = true;
  p.ReservedPage = false;
  p.BlankSection = 12;
  p.BlankLabel = "etiTexto";
  p.BlankValue = "pTexto";
  p.BlankClosingSection = 17;
  p.BlankClosingEveryModel = true;
  p.BlankShapes.clear();
  p.UnassessedTax = "do ISSQN";
  return p;
}

// The configuration table is made before the terms and outside the try, so its failure goes on to
// the caller; only a failure of CriarTermo is turned into a message.
void CriarTermos(LegalBook& kit, TnrwBaseDll& book) {
  if (!kit.FImprimirTermos) return;
  kit.CriarConfigLivro();
  try {
    kit.CriarTermo();
  } catch (const Exception& e) {
    book.Rep()->MsgMensagem(0, e.Message());
  }
}

// Blank text counts as empty, so "  " with default 7 gives 7, while "0" with default 9 gives 0.
// "1,5" raises EConvertError with the parameter's name.
int ParametroInteiro(const String& valor, const char* nome, int padrao) {
  const String texto = Trim(valor);
  if (texto.empty()) return padrao;
  int n = 0;
  if (!TryStrToInt(texto, n))
    throw EConvertError(String("Parâmetro ") + nome + ": '" + EchoText(texto) + "' não é um número inteiro válido");
  return n;
}

// Keeps a reference to the kit, which has to outlive this object.
TPeriodosApurados::TPeriodosApurados(LegalBook& kit) : FKit(kit) {}
// Defined here, where TnClientDataSet is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TPeriodosApurados::~TPeriodosApurados() = default;

// Runs the query on the first call, or after Liberar, and only rebinds the values on later ones.
// The values must stay in the order in which the statement names its parameters. Sorting and the
// activity filter are applied again each time, and First then goes to the earliest period still
// visible.
void TPeriodosApurados::Abrir(int empresa, int estab, TDateTime dataInicial, TDateTime dataFinal) {
  FInicioRelatorio = dataInicial;
  FFimRelatorio = dataFinal;
  const Variant valores = VarArrayOf({empresa, estab, kISSQN, kSimplesNacional, dataInicial, dataFinal});
  if (!FCursor) {
    FCursor.reset(Nutildb::ExecutarSQL(
        "select distinct DATAINICIAL, DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = :CodigoEmpresa and "
        "CODIGOESTAB = :CodigoEstab and (TIPOIMPOSTO = :ISS or TIPOIMPOSTO = :SSimples) and DATAINICIAL between "
        ":DataInicial and :DataFinal ",
        valores));
  } else {
    Nutildb::RefreshSQL(FCursor.get(), valores);
  }
  FDataInicial = FCursor->FieldByName("DATAINICIAL");
  FDataFinal = FCursor->FieldByName("DATAFINAL");
  FCursor->SetIndexFieldNames("DATAINICIAL");
  FKit.FiltrarPeriodosAtividade(FCursor.get(), "DATAINICIAL", "DATAFINAL");
  FCursor->First();
}

// The field pointers belong to the cursor, so they are cleared with it.
void TPeriodosApurados::Liberar() {
  FCursor.reset();
  FDataInicial = FDataFinal = nullptr;
}

bool TPeriodosApurados::Vazio() const { return !FCursor || FCursor->IsEmpty(); }

// Both date readers need an open cursor standing on a period; check Vazio first.
TDateTime TPeriodosApurados::DataInicial() const { return DateOf(FDataInicial->AsDateTime()); }
TDateTime TPeriodosApurados::DataFinal() const { return DateOf(FDataFinal->AsDateTime()); }

// Warns only in the drawing pass, so the counting pass does not repeat the message. It moves the
// cursor to the first period, so call it before the walk. For a range from 1 January whose first
// period starts on 1 March, the warning covers 1 January to the last day of February.
void TPeriodosApurados::AvisarInicio(TnrwBaseDll& book) {
  if (!book.IsDrawNormal()) return;
  if (Vazio()) {
    FKit.AvisoPeriodoNaoApurado(FInicioRelatorio, FFimRelatorio);
    return;
  }
  FCursor->First();
  if (DataInicial() > FInicioRelatorio) FKit.AvisoPeriodoNaoApurado(FInicioRelatorio, IncDay(DataInicial(), -1));
}

// An empty cursor is skipped because AvisarInicio has already warned about the whole range. With
// the last period ending on 31 October and the range on 31 December, the warning runs from 1
// November to 31 December.
void TPeriodosApurados::AvisarFim(TnrwBaseDll& book, TDateTime fimUltimo) {
  if (book.IsDrawNormal() && !Vazio() && fimUltimo < FFimRelatorio)
    FKit.AvisoPeriodoNaoApurado(IncDay(fimUltimo, 1), FFimRelatorio);
}

void EscreverEstabelecimento(TnrwBaseDll& book) {
  TnClientDataSet* main = book.DataSet();
  book.RepParam("pNomeEstab", main->FieldByName("NomeEstab")->AsString());
  book.RepParam("pInscrFed", InscricaoFederal(book));
  book.RepParam("pInscrMunic", "Inscrição Municipal: " + Trim(main->FieldByName("InscrMunic")->AsString()));
  const String ativ = Trim(main->FieldByName("CodigoAtivMunic")->AsString());
  book.RepParam("pAtivMuncipal", ativ.empty() ? String() : "Atividade Municipal: " + ativ);
}

// The formatter counts kinds from 0 while the table counts from 1: 2 is passed as 1, and a value
// outside 1 to 3 as -1.
String InscricaoFederal(TnrwBaseDll& book) {
  TnClientDataSet* main = book.DataSet();
  const int tipo = main->FieldByName("TipoInscr")->AsInteger();
  return Xorbfuncoes_u::FormatarInscrFederal(tipo >= 1 && tipo <= 3 ? tipo - 1 : -1,
                                             main->FieldByName("InscrFederal")->AsString(),
                                             main->FieldByName("CodigoEmpresa")->AsInteger(), true);
}

String InscricaoEstadual(TnrwBaseDll& book) {
  return "Inscrição Estadual: " +
         Xorbfuncoes_u::FormatarInscricaoEstadual(book.DataSet()->FieldByName("InscrEstad")->AsString());
}

// The module comes back with its book type set but not yet executed.
TnDMPowerParam* CriarObservacoes(int tipoLivro) {
  TnDMPowerParam* m = TnDMPowerParam::Criar("TnGemDPListarControleLivroObs");
  m->Params()->Param("pTipoLivro")->SetValue(IntToStr(tipoLivro));
  return m;
}

void EscreverPeriodo(TnrwBaseDll& book, TDateTime inicio, TDateTime fim) {
  book.RepParam("pDataPeriodoIni", DateToStr(inicio));
  book.RepParam("pDataPeriodoFim", DateToStr(fim));
}

}  // namespace books
