// The asset entry check over the module's cursor for the month, filtered by sale state and by the identifications
// asked, which are read as whole numbers before they go into the filter.
#include "reports/assetcredit/AssetEntryCheck/AssetEntryCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"

using namespace assetcredit;

namespace {
// Section numbers of the layout. A page runs 11, 12 for the header, 13 for the establishment, 8
// per asset, then 10, 14 and 9 to close.
constexpr int kBem = 8, kFecho = 9, kLinha = 10, kCabecalho = 11, kTitulo = 12, kFilial = 13, kTotais = 14;

// "1;2" -> "1, 2"; anything but whole numbers separated by ";" is refused.
String ListaIdentificacoes(const String& texto) {
  String out;
  size_t inicio = 0;
  // Each pass takes the piece up to the next ";" and the last piece ends the loop. An empty piece
  // is no number, so "1;;2", a trailing ";" and an empty text are all refused, while blanks around
  // a number are trimmed away.
  for (;;) {
    const size_t fim = texto.find(';', inicio);
    int codigo = 0;
    if (!TryStrToInt(Trim(texto.substr(inicio, fim == String::npos ? String::npos : fim - inicio)), codigo))
      throw Exception("Parâmetro pIdentifMercadoria: lista inválida \"" + EchoText(texto) + "\"");
    // The output is rebuilt from the parsed integers, so the filter receives numbers and
    // separators and none of the parameter's own text.
    out += (out.empty() ? "" : ", ") + IntToStr(codigo);
    if (fim == String::npos) return out;
    inicio = fim + 1;
  }
}
}  // namespace

TAssetEntryCheck::TAssetEntryCheck(TnrwReport* rep) : TAssetCreditReport(rep) {}

TAssetEntryCheck::~TAssetEntryCheck() = default;

void TAssetEntryCheck::ImprimirInterno() {
  FTipoOrdem = StrToIntDef(Trim(RepParam("pOrdem")), 1);
  FTipoSituacao = StrToIntDef(Trim(RepParam("pTipoSituacao")), 0);
  FChaveBem = Trim(RepParam("pChaveLctoBem"));
  const String identificacoes = Trim(RepParam("pIdentifMercadoria"));
  // An empty parameter means no selection by identification. It has to be caught here because
  // ListaIdentificacoes would throw on it.
  FIdentMercadoria = identificacoes.empty() ? String() : ListaIdentificacoes(identificacoes);
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  // An unreadable date would list the month of December 1899.
  if (FDataFinal.Value == 0) throw Exception("Data final inválida.");
  // Any day stands for its whole month: 10/03/2026 becomes 01/03/2026 to 31/03/2026. Both dates
  // are written back before CreateHeader because the title section shows them.
  RepParam("pDataInicial", DateToStr(StartOfTheMonth(FDataFinal)));
  RepParam("pDataFinal", DateToStr(DateOf(EndOfTheMonth(FDataFinal))));
  CreateHeader({kCabecalho, kCabecalho}, false, kTitulo);
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

void TAssetEntryCheck::CriarLctoBemCredito() {
  curDados = CarregarCreditos(StartOfTheMonth(FDataFinal), DateOf(EndOfTheMonth(FDataFinal)),
                              FChaveBem.empty() ? Variant() : Variant(FChaveBem));
  // Filtering is switched off first, so that a run without conditions does not leave the cursor
  // under an earlier filter.
  curDados->SetFiltered(false);
  String filtro;
  // 1 keeps the unsold assets, 0 keeps both kinds, and any other number keeps the sold ones. This
  // is the client data set's filter language, where "= null" matches empty fields; in SQL the same
  // comparison would match nothing.
  if (FTipoSituacao == 1)
    filtro = "DATAVENDA = null";
  else if (FTipoSituacao != 0)
    filtro = "DATAVENDA <> null";
  // With state 1 and identification "2" the filter reads "DATAVENDA = null AND
  // IdentificacaoMercadoria in (2)".
  if (!FIdentMercadoria.empty()) {
    if (!filtro.empty()) filtro += " AND ";
    filtro += "IdentificacaoMercadoria in (" + FIdentMercadoria + ")";
  }
  if (!filtro.empty()) {
    curDados->SetFilter(filtro);
    curDados->SetFiltered(true);
  }
  // Any order other than 1 or 2 leaves the rows as the module delivered them.
  if (FTipoOrdem == 1) curDados->SetIndexFieldNames("CHAVELCTOBEM");
  if (FTipoOrdem == 2) curDados->SetIndexFieldNames("DESCRLCTOBEM");
}

bool TAssetEntryCheck::ImprimirEstab() {
  // The cursor must be loaded before CamposCreditos is built, since c takes its fields from
  // curDados and then follows the current row.
  CriarLctoBemCredito();
  const CamposCreditos c(curDados);
  double totalCredito = 0, totalACreditar = 0;
  bool impresso = false;
  for (curDados->First(); !curDados->Eof(); curDados->Next()) {
    // The establishment's line waits for the first asset, so an establishment with nothing left
    // after the filter prints neither line nor totals and the method returns false.
    if (!impresso) {
      const String apelido = DataSet()->FieldByName("ApelidoEstab")->AsString();
      RepParam("pDescrQuebra", LinhaFilial(FCodigoEstab, DataSet()->FieldByName("NomeEstab")->AsString(), apelido));
      RepParam("pTotalDescr", "Total Filial: " + FormatFloat("0000", FCodigoEstab) + "  " + apelido);
      RepPrintSection(kFilial);
      impresso = true;
    }
    totalCredito += c.TotalCredito->AsFloat();
    totalACreditar += c.ValorCreditoACred->AsFloat();
    RepParam("RChaveLctoFis", c.ChaveLctoBem->AsString());
    RepParam("RDescrBem", c.DescrLctoBem->AsString());
    RepParam("RDataLctoFis", c.DataEntrada->AsString());
    RepParam("RDataVenda", c.DataVenda->AsString());
    RepParam("RValorCreditoICMS", Valor(c.TotalCredito->AsFloat()));
    RepParam("pTotalCredito", Valor(c.ValorCreditoACred->AsFloat()));
    RepPrintSection(kBem);
  }
  if (!impresso) return false;
  // The names cross over: pTotalValor takes the credit still to appropriate and pTotalValorCredito
  // the full credit. In the rows, likewise, pTotalCredito holds the part still to appropriate.
  RepParam("pTotalValor", Valor(totalACreditar));
  RepParam("pTotalValorCredito", Valor(totalCredito));
  RepPrintSection(kLinha);
  RepPrintSection(kTotais);
  RepPrintSection(kFecho);
  return true;
}

FISREP_REPORT_CLASS(TAssetEntryCheck)
