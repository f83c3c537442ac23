// The run of the CFOP complement and rule lists.
#include "reports/listings/common/CfopOperationList.h"

#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"

namespace listings {

namespace {
// Prints, for each establishment, the CFOPs with their fiscal operations, taken from the table
// that the constructor was given. ImprimirInterno builds the filter text once, and ImprimirEstab
// then loads and prints one establishment at a time. The derived class supplies the third column
// through TerceiraColuna, and both classes write layout values that the next printed section
// shows.
constexpr int kCabecalhoCFOP = 9, kLinha = 10, kSeparador = 11;
}  // namespace

TCfopOperationList::TCfopOperationList(TnrwReport* rep, CfopOperationTable table) : TListing(rep), FTable(table) {}

TCfopOperationList::~TCfopOperationList() = default;

void TCfopOperationList::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  CreateHeader({8, 8});
  FDescricao = DescriptionFilter(RepParam("pDescricao"));
  const String a = FTable.Alias;
  // Needs FDescricao from the line above. The text is kept in a field because Carregar appends it
  // to the query of every establishment.
  FFiltros = CfopFilters(*this, a + ".CODIGOOPERACAOFIS", a + ".CODIGOCFOP", FDescricao, "C.DESCRCFOP");
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

void TCfopOperationList::ReleaseRun() { curOperacoes.reset(); }

void TCfopOperationList::Carregar() {
  const String a = String(FTable.Alias) + ".";
  // The inner joins leave out a row whose operation is not registered or whose CFOP is missing in
  // the same company and establishment.
  const String sql =
      "select cast(" + a + "CODIGOCFOP as varchar(7)) CODIGOCFOP, " + a + "CODIGOOPERACAOFIS, " + a + FTable.Column +
      ", O.DESCROPERACAOFIS, C.DESCRCFOP from " + FTable.Table + " " + FTable.Alias +
      " join OPERACAOFIS O on O.CODIGOOPERACAOFIS = " + a + "CODIGOOPERACAOFIS join CFOP C on C.CODIGOEMPRESA = " + a +
      "CODIGOEMPRESA and C.CODIGOESTAB = " + a + "CODIGOESTAB and C.CODIGOCFOP = " + a + "CODIGOCFOP where " + a +
      "CODIGOEMPRESA = :CodigoEmpresa and " + a + "CODIGOESTAB = :CodigoEstab " + FFiltros;
  // The column positions are looked up only when the call returns true; otherwise those found
  // before stay in use.
  if (!OpenOrRefresh(curOperacoes, sql, EstablishmentValues(FCodigoEmpresa, FCodigoEstab, FDescricao),
                     "CODIGOCFOP;CODIGOOPERACAOFIS"))
    return;
  auto position = [this](const char* name) { return curOperacoes->FieldByName(name)->Index(); };
  ixDescrCFOP = position("DESCRCFOP");
  ixCodigoCFOP = position("CODIGOCFOP");
  ixCodigoOperacaoFis = position("CODIGOOPERACAOFIS");
  ixDescrOperacaoFis = position("DESCROPERACAOFIS");
  ixTerceira = position(FTable.Column);
}

bool TCfopOperationList::ImprimirEstab() {
  Carregar();
  TnClientDataSet* c = curOperacoes.get();
  if (c->IsEmpty()) return false;
  AntesDasLinhas();
  int cfopAnterior = -1;
  for (c->First(); !c->Eof(); c->Next()) {
    const int cfop = c->Fields(ixCodigoCFOP)->AsInteger();
    // Relies on the index beginning with CODIGOCFOP: equal codes stand together, so each gets one
    // heading. The start value -1 makes the first row print one.
    if (cfop != cfopAnterior) {
      PrintSeparator(kSeparador, c->RecNo() == 1);
      RepParam("RTexto", CodeAndDescription(Nfissfuncoes_u::FormatarCFOP(c->Fields(ixCodigoCFOP)->AsString()),
                                            c->Fields(ixDescrCFOP)->AsString()));
      RepPrintSection(kCabecalhoCFOP);
      cfopAnterior = cfop;
    }
    RepParam("RCodigoOperacao", c->Fields(ixCodigoOperacaoFis)->AsString());
    RepParam("RDescrOperacao", c->Fields(ixDescrOperacaoFis)->AsString());
    // Must run before the line is printed, since it sets the value that the line shows.
    TerceiraColuna(c->Fields(ixTerceira)->AsString());
    RepPrintSection(kLinha);
  }
  return true;
}

}  // namespace listings
