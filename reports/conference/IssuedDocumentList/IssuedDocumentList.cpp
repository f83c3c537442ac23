// The issued document list: one cursor of the numbers issued, refreshed per establishment and read in group order;
// a group keeps its gaps as runs, never as a text per number, and writes them out only when it prints.
#include "reports/conference/IssuedDocumentList/IssuedDocumentList.h"

#include <algorithm>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace {

constexpr int kQuebra = 9, kTitulos = 10, kLinha = 11, kBranco = 12;
// The missing numbers of a group print in pieces of this many characters.
constexpr size_t kPedaco = 126;
// A longer run of missing numbers (an outlier number far beyond the rest) prints as its first and last number.
constexpr int64_t kFaixaMaxima = 1000;

String Numero(int64_t n) {
  String s = std::to_string(n);
  return s.size() >= 6 ? s : String(6 - s.size(), '0') + s;
}

// The species, series and subseries of a row, trimmed: texts that differ only by blanks are one group.
struct Grupo {
  String Especie, Serie, Subserie;
  bool operator==(const Grupo&) const = default;
};

}  // namespace

TIssuedDocumentList::TIssuedDocumentList(TnrwReport* rep) : TListing(rep) {}

TIssuedDocumentList::~TIssuedDocumentList() = default;

void TIssuedDocumentList::ReleaseRun() { curNotas.reset(); }

void TIssuedDocumentList::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  ValidarParametros();
  CreateHeader({8, 8}, false, kQuebra);
  ForEachEstablishment([this] { return ImprimirNotas(); });
}

void TIssuedDocumentList::ValidarParametros() {
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FNumeroDocIni = conference::NumeroDocumento(RepParam("pNumeroDocIni"), "pNumeroDocIni");
  FNumeroDocFim = conference::NumeroDocumento(RepParam("pNumeroDocFim"), "pNumeroDocFim");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FEspecie = Trim(RepParam("pEspecie"));
  FSerie = Trim(RepParam("pSerie"));
  FSubserie = Trim(RepParam("pSubserie"));
}

void TIssuedDocumentList::DoAfterSection(TObject* Sender, int Section) {
  TListing::DoAfterSection(Sender, Section);
  if (Section == 1) RepPrintSection(kTitulos);
}

String TIssuedDocumentList::GetSqlNotas() const {
  // The same conditions close every branch; the texts are bound, the numbers are validated integers.
  String filtro;
  if (!FEspecie.empty()) filtro += " and L.ESPECIENF = :Especie\r\n";
  if (!FSerie.empty()) filtro += " and L.SERIENF = :Serie\r\n";
  if (!FSubserie.empty()) filtro += " and L.SUBSERIENF = :Subserie\r\n";
  if (FNumeroDocIni > 0) filtro += " and L.NUMERONF >= " + IntToStr(FNumeroDocIni) + "\r\n";
  if (FNumeroDocFim > 0) filtro += " and L.NUMERONF <= " + IntToStr(FNumeroDocFim) + "\r\n";
  const String periodo =
      " where L.CODIGOEMPRESA = :CodigoEmpresa and L.CODIGOESTAB = :CodigoEstab and L.DATALCTOFIS between "
      ":DataInicial and :DataFinal ";
  const String colunas = "select L.ESPECIENF, L.SERIENF, L.SUBSERIENF, L.NUMERONF, ";
  return "select N.ESPECIENF, N.SERIENF, N.SUBSERIENF, N.NUMERONF, N.NUMERONFFINAL from (" + colunas +
         "L.NUMERONFFINAL from LCTOFISSAI L" + periodo + filtro + " union all " + colunas +
         "L.NUMERONFFINAL from (select LS.CODIGOEMPRESA, LS.CODIGOESTAB, LS.DATALCTOFIS, LS.ESPECIENF, LS.SERIENF, "
         "LS.SUBSERIENF, LC.NUMERONF, LC.NUMERONFFINAL from LCTOFISSAI LS join LCTOFISSAICFECANC LC on "
         "LC.CODIGOEMPRESA = LS.CODIGOEMPRESA and LC.CHAVELCTOFISSAI = LS.CHAVELCTOFISSAI) L" +
         periodo + filtro + " union all " + colunas + "L.NUMERONF NUMERONFFINAL from LCTOFISENT L" + periodo +
         "and L.EMITENTENF = 'P' " + filtro +
         ") N order by coalesce(trim(N.ESPECIENF), ''), coalesce(trim(N.SERIENF), ''), "
         "coalesce(trim(N.SUBSERIENF), ''), N.NUMERONF";
}

bool TIssuedDocumentList::ImprimirNotas() {
  std::vector<Variant> valores = {FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal};
  for (const String* t : {&FEspecie, &FSerie, &FSubserie})
    if (!t->empty()) valores.emplace_back(*t);
  listings::OpenOrRefresh(curNotas, GetSqlNotas(), VarArrayOf(valores));
  TnClientDataSet* c = curNotas.get();
  if (c->IsEmpty()) return false;
  const TField* especie = c->FieldByName("ESPECIENF");
  const TField* serie = c->FieldByName("SERIENF");
  const TField* subserie = c->FieldByName("SUBSERIENF");
  const TField* numero = c->FieldByName("NUMERONF");
  const TField* numeroFinal = c->FieldByName("NUMERONFFINAL");
  auto grupo = [&] { return Grupo{Trim(especie->AsString()), Trim(serie->AsString()), Trim(subserie->AsString())}; };
  // A row without a last number, or with one below its first, covers its first number only.
  auto fim = [&] { return std::max<int64_t>(numero->AsLargeInt(), numeroFinal->AsLargeInt()); };

  FPrimeiroGrupo = true;
  std::vector<Faixa> faltas;
  c->First();
  while (!c->Eof()) {
    const Grupo atual = grupo();
    const int64_t primeiro = numero->AsLargeInt();
    // The highest number covered so far: a row inside an earlier one leaves it where it was.
    int64_t ultimo = fim();
    faltas.clear();
    for (c->Next(); !c->Eof() && grupo() == atual; c->Next()) {
      const int64_t n = numero->AsLargeInt();
      if (n > ultimo + 1) faltas.push_back({ultimo + 1, n - 1});
      ultimo = std::max(ultimo, fim());
    }
    RepParam("REspecie", atual.Especie);
    RepParam("RSerie", atual.Serie);
    RepParam("RSubSerie", atual.Subserie);
    ImprimirGrupo(faltas, primeiro, ultimo);
  }
  return !FPrimeiroGrupo;
}

void TIssuedDocumentList::ImprimirGrupo(std::vector<Faixa>& faltas, int64_t primeiro, int64_t ultimo) {
  // The bounds asked for widen every group: the numbers between a bound and the group's own ends are missing too.
  const int64_t de = FNumeroDocIni > 0 && FNumeroDocIni < primeiro ? FNumeroDocIni : primeiro;
  const int64_t ate = FNumeroDocFim > 0 && FNumeroDocFim > ultimo ? FNumeroDocFim : ultimo;
  if (de < primeiro) faltas.insert(faltas.begin(), {de, primeiro - 1});
  if (ate > ultimo) faltas.push_back({ultimo + 1, ate});
  if (faltas.empty()) return;

  RepParam("R1", "");
  RepParam("RNotaIniFin", de == ate ? Numero(de) : Numero(de) + " até " + Numero(ate));
  if (!FPrimeiroGrupo) {
    if (Rep()->CanPrintSection(kQuebra) || Continuous())
      RepPrintSection(kTitulos);
    else
      RepEndOfPage(true);
  }
  String pedaco;
  auto escrever = [&](const String& item) {
    pedaco += item;
    pedaco += ' ';
    while (pedaco.size() >= kPedaco) {
      ImprimirPedaco(pedaco.substr(0, kPedaco));
      pedaco.erase(0, kPedaco);
    }
  };
  for (const Faixa& f : faltas) {
    if (f.Ate - f.De + 1 > kFaixaMaxima)
      escrever(Numero(f.De) + " até " + Numero(f.Ate));
    else
      for (int64_t n = f.De; n <= f.Ate; ++n) escrever(Numero(n));
  }
  if (!pedaco.empty()) ImprimirPedaco(pedaco);
  linhaBranco();
  FPrimeiroGrupo = false;
}

void TIssuedDocumentList::ImprimirPedaco(const String& pedaco) {
  if (!Rep()->CanPrintSection(kLinha) && !Continuous()) RepParam("R1", "Continuação...");
  RepParam("RNotas", pedaco);
  RepPrintSection(kLinha);
}

void TIssuedDocumentList::linhaBranco() {
  if (!Rep()->CanPrintSection(kBranco)) return;
  RepParam("RTexto", "");
  RepPrintSection(kBranco);
}

FISREP_REPORT_CLASS(TIssuedDocumentList)
