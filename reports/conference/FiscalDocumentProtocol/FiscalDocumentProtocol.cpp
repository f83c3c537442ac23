// The fiscal document protocol: the provider's documents of each establishment listed per month and side.
#include "reports/conference/FiscalDocumentProtocol/FiscalDocumentProtocol.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nrwutilapp.h"

namespace {

// kTexto carries every free line of text, from the recipient to the totals. kLista is never
// printed below: it is only measured, to decide whether a month's list may start on the current
// page.
constexpr int kDocumentos = 10, kTexto = 11, kEspaco = 12, kLista = 14;

}  // namespace

TFiscalDocumentProtocol::TFiscalDocumentProtocol(TnrwReport* rep) : TListing(rep) {}

// Defined here because the header only declares the provider's type, and the unique_ptr that owns
// it needs the complete type to delete it.
TFiscalDocumentProtocol::~TFiscalDocumentProtocol() = default;

// The four plain pointers refer to datasets obtained from the provider, so they are cleared
// together with it and must not be used after ADM is gone.
void TFiscalDocumentProtocol::ReleaseRun() {
  ADM.reset();
  cdsPeriodo.reset();
  cdsDados = cdsPessoa = cdsFilial = cdsMunicipio = nullptr;
}

// Months count from 1, so 1 gives JANEIRO and 12 DEZEMBRO; 0 or 13 gives an empty text instead of
// reading outside the table.
String TFiscalDocumentProtocol::DescricaoMes(int mes) {
  static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                      "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  return mes >= 1 && mes <= 12 ? meses[mes - 1] : "";
}

// Checks the dates, builds the months and prepares one provider for the whole run. Only the
// company and establishment change afterwards, in ImprimirEstab. Equal dates are accepted, which
// gives a period of one day.
void TFiscalDocumentProtocol::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  // A zero or unreadable date would list every document since 1899 or none at all: both are refused.
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  CreateHeader({8, 8}, false, 9);
  GerarPeriodos();
  ADM = conference::CriarProvedor();
  auto* p = ADM->Params();
  // The exact period is applied by the provider alone, since the month rows later used as filters
  // cover whole months. With a start on 15/01/2026, a document of 14/01 is kept out here and not
  // by the January filter.
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pTipoTotal")->SetAsString("0");
  for (const char* n : {"pListarICMS", "pListarISS", "pListarIPI", "pSaida", "pEntrada", "pListarDadosPessoa"})
    p->Param(n)->SetAsString("1");
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

// Builds one row for each calendar month the period touches. From 15/01/2026 to 10/03/2026 the
// rows are months 1, 2 and 3 of 2026; from November 2025 to February 2026 they are 11 and 12 of
// 2025, then 1 and 2 of 2026.
void TFiscalDocumentProtocol::GerarPeriodos() {
  cdsPeriodo = std::make_unique<TnClientDataSetMem>();
  cdsPeriodo->FieldDefs().Add("ANO", ftInteger);
  cdsPeriodo->FieldDefs().Add("MES", ftInteger);
  cdsPeriodo->FieldDefs().Add("DATAINICIAL", ftDate);
  cdsPeriodo->FieldDefs().Add("DATAFINAL", ftDate);
  cdsPeriodo->CreateDataSet();
  cdsPeriodo->SetIndexFieldNames("ANO;MES");
  const int anoInicial = YearOf(FDataInicial), anoFinal = YearOf(FDataFinal);
  for (int ano = anoInicial; ano <= anoFinal; ++ano) {
    const int primeiro = ano == anoInicial ? MonthOf(FDataInicial) : 1;
    const int ultimo = ano == anoFinal ? MonthOf(FDataFinal) : 12;
    for (int mes = primeiro; mes <= ultimo; ++mes) {
      const TDateTime inicio = EncodeDate(ano, mes, 1);
      cdsPeriodo->AppendRecord({ano, mes, inicio, EndOfTheMonth(inicio)});
    }
  }
}

// Runs the provider for the current establishment and prints its block. Without documents it
// returns false before anything is printed, so not even the recipient appears.
bool TFiscalDocumentProtocol::ImprimirEstab() {
  ADM->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  ADM->Params()->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  ADM->Executar();
  cdsDados = ADM->cdsDocFiscal();
  // This index sets the print order: within one side the documents go by date, then by number,
  // species and series.
  ADM->AtualizarIndice(cdsDados, "CODIGOESTAB;ORIGEM;DATALCTOFIS;NUMERONF;ESPECIENF;SERIENF");
  if (cdsDados->IsEmpty()) return false;
  cdsFilial = Nutildb::CDSM(ADM->FindComponent("cdsFilial"));
  cdsPessoa = Nutildb::CDSM(ADM->FindComponent("cdsPessoa"));
  cdsMunicipio = Nutildb::CDSM(ADM->FindComponent("cdsMunicipio"));
  // FindKey matches its values against the index fields in order, so these indexes must be set
  // before any lookup; a municipality needs the state first and then its code.
  cdsFilial->SetIndexFieldNames("CODIGOESTAB");
  cdsPessoa->SetIndexFieldNames("CODIGOPESSOA");
  cdsMunicipio->SetIndexFieldNames("SIGLAESTADO;CODIGOMUNIC");
  ImprimirDestinatario();
  for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
    ListarProtocoloFiscal("A");
    ListarProtocoloFiscal("B");
  }
  // The last list leaves its month filter on a dataset that belongs to the provider, so it is
  // lifted before the next establishment.
  cdsDados->SetFiltered(false);
  return true;
}

void TFiscalDocumentProtocol::Texto(const String& texto) {
  RepParam("RTexto", texto);
  RepPrintSection(kTexto);
}

// An establishment not found in the list loses only this block; its documents are still printed.
void TFiscalDocumentProtocol::ImprimirDestinatario() {
  // The establishment of the row, not whichever row the list was left on.
  if (!cdsFilial->FindKey({FCodigoEstab})) return;
  auto f = [this](const char* campo) { return cdsFilial->FieldByName(campo); };
  Texto("DESTINATÁRIO: " + AnsiUpperCase(f("NOMEESTAB")->AsString()) + "  -  " +
        Nrwutilapp::FormatarInscrFed(f("TIPOINSCR")->AsInteger() - 1, f("INSCRFEDERAL")->AsString(), true));
  // The lookup also positions the dataset from which the name is read below. If it fails, the name
  // stays empty and the address goes on with the slash and the state.
  const bool municipio = cdsMunicipio->FindKey({f("SIGLAESTADO")->AsVariant(), f("CODIGOMUNIC")->AsVariant()});
  String endereco = "Endereço: " + f("LOGRADESTAB")->AsString() + " " + f("ENDERECOESTAB")->AsString() + ", ";
  // A null part is left out together with its comma: with no district, the address goes from "sala
  // 3, " straight to the municipality.
  for (const char* parte : {"NUMENDERESTAB", "COMPLENDERESTAB", "BAIRROENDERESTAB"})
    if (!f(parte)->IsNull()) endereco += f(parte)->AsString() + ", ";
  endereco += (municipio ? cdsMunicipio->FieldByName("NOMEMUNIC")->AsString() : String()) + " / " +
              f("SIGLAESTADO")->AsString() + " - " + f("CEPENDERESTAB")->AsString();
  if (!Trim(f("NUMEROFONE")->AsString()).empty())
    endereco +=
        "   -   Telefone: " + Nrwutilapp::FormatarDddFone(f("DDDFONE")->AsString(), f("NUMEROFONE")->AsString(), true);
  Texto(endereco);
  if (Rep()->CanPrintSection(kEspaco)) RepPrintSection(kEspaco);
}

// Fills the five parameters of one half of a line; the slot number, 1 or 2, ends their names. The
// amount is added to soma in the same pass, so each document must come through here exactly once.
void TFiscalDocumentProtocol::Documento(int slot, bool vazio, double& soma) {
  const String n = IntToStr(slot);
  if (vazio) {
    // The parameters keep their values between sections, so an unused half has to be blanked or it
    // would repeat the document of the line before.
    for (const char* r : {"RDia", "RSerie", "RNrLcto", "RInscrFederal", "RValor"}) RepParam(r + n, "");
    return;
  }
  auto d = [this](const char* campo) { return cdsDados->FieldByName(campo); };
  RepParam("RDia" + n, DateToStr(d("DATALCTOFIS")->AsDateTime()));
  const String sub = d("SUBSERIENF")->AsString();
  RepParam("RSerie" + n, d("SERIENF")->AsString() + (sub.empty() ? "" : "/" + sub));
  RepParam("RNrLcto" + n, d("CHAVELCTOFIS")->AsString());
  // Only entries look up the party's registration. It stays empty for exits and for an entry whose
  // party is not in the list.
  String inscr;
  if (d("ORIGEM")->AsString() == "A" && cdsPessoa->FindKey({d("CODIGOPESSOA")->AsVariant()}))
    inscr = cdsPessoa->FieldByName("INSCRFEDERAL")->AsString();
  RepParam("RInscrFederal" + n, inscr);
  const TField* valor = d("VALORCONTABIL");
  // A null amount prints as blank and adds nothing to the sum, unlike a zero, which is printed as
  // an amount.
  RepParam("RValor" + n, valor->IsNull() ? String() : FormatFloat("#,##0.00", valor->AsFloat()));
  soma += valor->IsNull() ? 0 : valor->AsFloat();
}

// Narrows the documents to one side and one month and prints heading, lines and totals. A month
// without documents on that side prints nothing.
void TFiscalDocumentProtocol::ListarProtocoloFiscal(const String& origem) {
  cdsDados->SetFiltered(false);
  cdsDados->SetFilter(
      "ORIGEM = " + Nutil::ValorParaFiltro(Variant(origem), ftString) +
      " and DATALCTOFIS >= " + Nutil::ValorParaFiltro(cdsPeriodo->FieldByName("DATAINICIAL")->AsVariant(), ftDate) +
      " and DATALCTOFIS <= " + Nutil::ValorParaFiltro(cdsPeriodo->FieldByName("DATAFINAL")->AsVariant(), ftDate));
  cdsDados->SetFiltered(true);
  if (cdsDados->IsEmpty()) return;
  const String tipo = origem == "A" ? "Entrada" : "Saída";
  // Counted while the filter is on, so it covers this side and month only.
  const int quantidade = cdsDados->RecordCount();
  cdsDados->First();
  // If the space measured by kLista is not there, the page is marked as ended before the heading
  // is printed, so that the heading is not parted from its list.
  if (!Rep()->CanPrintSection(kLista)) Rep()->SetCSLIsPageEnd(true);
  Texto(AnsiUpperCase(tipo) + "S de " + DescricaoMes(cdsPeriodo->FieldByName("MES")->AsInteger()));
  double soma = 0;
  while (!cdsDados->Eof()) {
    // Eof is tested again for each half because Next may have passed the last document. Five
    // documents give three lines, the last with its second half blank.
    for (int slot : {1, 2}) {
      const bool vazio = cdsDados->Eof();
      Documento(slot, vazio, soma);
      if (!vazio) cdsDados->Next();
    }
    RepPrintSection(kDocumentos);
  }
  // RTexto still holds the heading, so it is emptied before the section is printed as a blank
  // line.
  RepParam("RTexto", "");
  if (Rep()->CanPrintSection(kTexto)) RepPrintSection(kTexto);
  Texto("*** Quantidade de Notas de " + tipo + ": " + FormatFloat("#,##0", quantidade) + "    " +
        "*** Valor Contábil Total " + FormatFloat("#,##0.00", soma));
  if (Rep()->CanPrintSection(kEspaco)) RepPrintSection(kEspaco);
}

FISREP_REPORT_CLASS(TFiscalDocumentProtocol)
