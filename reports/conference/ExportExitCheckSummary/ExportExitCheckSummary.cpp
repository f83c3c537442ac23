// The export exit check summary: three cursors per establishment (made once, re-run for the next), read through
// field maps, the lower levels ranged on the keys of the level above.
#include "reports/conference/ExportExitCheckSummary/ExportExitCheckSummary.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"

// Prints exit documents with their export records and, below each record, either linked entry
// documents or the exit's own products. ImprimirInterno checks the parameters, then ImprimirEstab
// opens three cursors per establishment, binds a field map to each and walks the documents.
// ImprimirDocumento ranges the export cursor on the document key, and ImprimirDetalhe ranges the
// detail cursor on that key plus the export sequence, so their indexes must start with those
// fields. The maps refer to fields of the cursors: they are rebuilt after every opening and
// released before the cursors.
struct TMapLctoFis : nFieldMap {
  NFIELD(ChaveLctoFisSai);
  NFIELD(NumeroNF);
  NFIELD(SerieNF);
  NFIELD(CdModelo);
  NFIELD(DataLctoFis);
  NFIELD(ChaveNFeSai);
};

// Members are bound to columns by name, so a renamed member needs a matching alias in the query.
// The two NFIELD_AS entries read captions that the SQL has already worked out from the codes.
struct TMapLctoExport : nFieldMap {
  NFIELD(ChaveLctoFisSai);
  NFIELD(NumeroDeclaExport);
  NFIELD(DataDeclaExport);
  NFIELD_AS(NaturezaExport, "DESCRNATUREZAEXPORT");
  NFIELD(NumeroMemorando);
  NFIELD(DataRegExport);
  NFIELD(SeqExport);
  NFIELD(NumeroConhecEmbarque);
  NFIELD(DataConhecEmbarque);
  NFIELD(DataAverbacaoExport);
  NFIELD_AS(TipoConhecEmbarque, "DESCRTIPOCONHECEMBARQUE");
  NFIELD(CodigoPais);
  NFIELD(NomePais);
};

// Serves both halves of the detail union, which therefore have to return the same columns.
// ChaveNFEEnt is null in product rows, and Seq is 0 in linked rows. UnidaDeMedida still matches
// UNIDADEMEDIDA, as only its capitals are unusual.
struct TMapLctoDetalhe : nFieldMap {
  NFIELD(ChaveLctoFisSai);
  NFIELD(Origem);
  NFIELD(SeqExport);
  NFIELD(Seq);
  NFIELD(NumeroNF);
  NFIELD(CdModelo);
  NFIELD(SerieNF);
  NFIELD(CodigoPessoa);
  NFIELD(DataLctoFis);
  NFIELD(ChaveNFEEnt);
  NFIELD(Quantidade);
  NFIELD(UnidaDeMedida);
  NFIELD(CodigoProduto);
  NFIELD(DescrProduto);
};

namespace {

constexpr int kTitulosDoc = 9, kTitulosExport = 10, kTitulosEntrada = 11, kTitulosProduto = 12, kDocumento = 13,
              kExport = 14, kEntrada = 15, kProduto = 16, kFimDocumento = 17, kBranco = 18;
// The same number is written as a literal in the first half of the detail query, so the two must
// change together. The second half marks its rows with 1105.
constexpr int kVinculada = 1110;

// Titles and data rows are striped; the document end and the blank line are left out.
const std::vector<int> kSecoesZebradas = {9, 10, 11, 12, 13, 14, 15, 16};

struct Legenda {
  int Codigo;
  const char* Texto;
};
// These texts are also placed between single quotes in SQL, so a caption containing an apostrophe
// would break the query.
const Legenda kNaturezas[] = {{1, "Exportação Direta"},
                              {2, "Exportação Indireta"},
                              {3, "Exportação Direta Regime Simplificado"},
                              {4, "Exportação Indireta Regime Simplificado"}};
// The codes have gaps, such as 5 and 15. A code not listed gives an empty text in Descricao and
// null in the SQL case.
const Legenda kConhecimentos[] = {{1, "AWB"},           {2, "MAWB"},         {3, "HAWB"},
                                  {4, "COMAT"},         {6, "R. EXPRESSAS"}, {7, "ETIQ. EXPRESSAS"},
                                  {8, "HR. EXPRESSAS"}, {9, "AV7"},          {10, "BL"},
                                  {11, "MBL"},          {12, "HBL"},         {13, "CRT"},
                                  {14, "DSIC"},         {16, "COMAT BL"},    {17, "RWB"},
                                  {18, "HRWB"},         {19, "TIF/DTA"},     {20, "CP2"},
                                  {91, "NÂO IATA"},     {92, "MNAO IATA"},   {93, "HNAO IATA"},
                                  {99, "Outros"}};

// Taking the table by reference lets the compiler deduce its length, so a new caption needs no
// count to be updated.
template <size_t N>
String Descricao(const Legenda (&legendas)[N], int codigo) {
  for (const Legenda& l : legendas)
    if (l.Codigo == codigo) return l.Texto;
  return "";
}

// The SQL case of a caption table over a column: its captions, null for any other code.
template <size_t N>
String Caso(const Legenda (&legendas)[N], const String& coluna, const String& nome) {
  // For kNaturezas the result starts with case LE.NATUREZAEXPORT when 1 then 'Exportação Direta'
  // and closes with end and the column alias.
  String out = "case " + coluna;
  for (const Legenda& l : legendas) out += " when " + IntToStr(l.Codigo) + " then '" + l.Texto + "'";
  return out + " end " + nome;
}

// A null date becomes empty text; without the test it would be formatted as if it were a real
// date.
String Data(const TField* f) { return f->IsNull() ? String() : DateToStr(f->AsDateTime()); }

// The data set must be open already, because the map is filled from its fields, and it must
// outlive the returned map.
template <class Map>
std::unique_ptr<Map> Mapear(TnClientDataSet* ds) {
  auto map = std::make_unique<Map>();
  Nfieldmapper_u::FieldMapper()->MapearFields(ds, map.get());
  return map;
}

}  // namespace

TExportExitCheckSummary::TExportExitCheckSummary(TnrwReport* rep) : TListing(rep) {}

TExportExitCheckSummary::~TExportExitCheckSummary() = default;

String TExportExitCheckSummary::DescricaoNatureza(int codigo) { return Descricao(kNaturezas, codigo); }

String TExportExitCheckSummary::DescricaoConhecimento(int codigo) { return Descricao(kConhecimentos, codigo); }

std::vector<int> TExportExitCheckSummary::CriarListaSectionsParaZebrar() {
  // Only the value 1 turns the stripes on; blank or non-numeric text counts as 0 and gives an
  // empty list.
  return StrToIntDef(Trim(RepParam("ReportFor")), 0) == 1 ? kSecoesZebradas : std::vector<int>{};
}

// The stripes alternate line by line: no section changes the colour on its own.
std::vector<int> TExportExitCheckSummary::CriarListaSectionsTrocaCor() { return {}; }

void TExportExitCheckSummary::ReleaseRun() {
  // Maps go first, so none is left referring to fields of a destroyed cursor.
  FMaplctoFis.reset();
  FMapLctoExport.reset();
  FMapLctoDetalhe.reset();
  cdsLctoFis.reset();
  cdsLctoExport.reset();
  cdsLctoDetalhe.reset();
}

void TExportExitCheckSummary::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  FNaturezaExportacao = Trim(RepParam("pNaturezaExportacao"));
  FLancInicial = conference::ChaveLancamento(RepParam("pLancInicial"), "pLancInicial");
  FLancFinal = conference::ChaveLancamento(RepParam("pLancFinal"), "pLancFinal");
  FOrdenacao = StrToIntDef(Trim(RepParam("pOrdenacao")), 1);
  // Equal dates pass, giving a single day.
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  // Equal keys pass and select one entry. A start of 5 with a final of 0 stops here, so a lower
  // bound cannot be used alone.
  if (FLancFinal < FLancInicial)
    throw Exception("O número do lançamento inicial deve ser inferior ao número do lançamento final.");
  // A blank choice means the four codes of kNaturezas, so the nature filter is built from a filled
  // list in every run.
  if (FNaturezaExportacao.empty()) FNaturezaExportacao = "1;2;3;4";
  // A malformed list stops the run before anything prints.
  Filtros("LE.CHAVELCTOFISSAI", true);
  CreateHeader({8, 8});
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

// Builds the conditions that are appended to a finished where clause. The key column is passed in
// because the alias differs between queries. The nature can only be tested where LE stands for
// LCTOFISSAIEXPORT; in the detail query LE is another table, so it is called with false there.
String TExportExitCheckSummary::Filtros(const String& chave, bool natureza) const {
  String out;
  if (natureza)
    out += Nutilinclusao::FilterInterval("LE.NATUREZAEXPORT", FNaturezaExportacao, Nutilinclusao::tiExato, true,
                                         ftInteger);
  // A final key below 1 means no restriction by entry. Keys 10 to 20 give: and LE.CHAVELCTOFISSAI
  // between 10 and 20. Both bounds are integers turned into text, so no quoting is needed.
  if (FLancFinal >= 1) out += " and " + chave + " between " + IntToStr(FLancInicial) + " and " + IntToStr(FLancFinal);
  return out;
}

bool TExportExitCheckSummary::ImprimirEstab() {
  // The values follow the order in which the named parameters first appear in all three
  // statements: company, establishment, first and last date. The detail query names each one twice
  // but still takes these four values.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // Relies on the aliases LE and L of the join below, and is shared by the document and export
  // queries so that both cover the same period.
  const String periodo =
      " where LE.CODIGOEMPRESA = :pCodigoEmpresa and LE.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between "
      ":pDataInicial and :pDataFinal";
  const String exportacao =
      " from LCTOFISSAIEXPORT LE join LCTOFISSAI L on L.CODIGOEMPRESA = LE.CODIGOEMPRESA and L.CHAVELCTOFISSAI = "
      "LE.CHAVELCTOFISSAI";
  // The join yields one row per export record; distinct reduces them to one row per document,
  // which would otherwise be printed repeatedly.
  listings::OpenOrRefresh(cdsLctoFis,
                          "select distinct L.CHAVELCTOFISSAI, L.NUMERONF, L.SERIENF, L.CDMODELO, L.DATALCTOFIS, "
                          "L.CHAVENFE CHAVENFESAI" +
                              exportacao + periodo + Filtros("LE.CHAVELCTOFISSAI", true),
                          valores, "CHAVELCTOFISSAI");
  // The left join to PAIS keeps an export whose state has no country; its country then prints as a
  // lone hyphen. The index groups records by document and puts them in sequence order inside it.
  listings::OpenOrRefresh(
      cdsLctoExport,
      "select distinct LE.CHAVELCTOFISSAI, LE.NUMERODECLAEXPORT, LE.DATADECLAEXPORT, " +
          Caso(kNaturezas, "LE.NATUREZAEXPORT", "DESCRNATUREZAEXPORT") +
          ", LE.NUMEROMEMORANDO, LE.DATAREGEXPORT, LE.SEQEXPORT, LE.NUMEROCONHECEMBARQUE, LE.DATACONHECEMBARQUE, "
          "LE.DATAAVERBACAOEXPORT, " +
          Caso(kConhecimentos, "LE.TIPOCONHECEMBARQUE", "DESCRTIPOCONHECEMBARQUE") + ", PS.CODIGOPAIS, PS.NOMEPAIS" +
          exportacao +
          " join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA join ESTADO E on E.SIGLAESTADO = P.SIGLAESTADO left "
          "join PAIS PS on E.CODIGOPAIS = PS.CODIGOPAIS" +
          periodo + Filtros("LE.CHAVELCTOFISSAI", true),
      valores, "CHAVELCTOFISSAI;SEQEXPORT");
  // The first half returns linked entry documents, the second the products of exits that have no
  // link at all, so a document gets rows of one origin only. The second half joins exports by
  // document, which repeats each product for every export: 2 exports and 3 products give 6 rows,
  // three under each export. Exports of unwanted natures may have details here too, but they are
  // never printed because details are reached only through an export row.
  listings::OpenOrRefresh(
      cdsLctoDetalhe,
      "select distinct LE.CHAVELCTOFISSAI, cast(1110 as integer) ORIGEM, LE.SEQEXPORT, 0 SEQ, E.NUMERONF, E.CDMODELO, "
      "E.SERIENF, L.CODIGOPESSOA, E.DATALCTOFIS, E.CHAVENFE CHAVENFEENT, LE.QUANTIDADE, P.UNIDADE UNIDADEMEDIDA, "
      "LP.CODIGOPRODUTO, P.DESCRPRODUTO from LCTOFISSAIEXPENT LE join LCTOFISSAIEXPORT EX on LE.CHAVELCTOFISSAI = "
      "EX.CHAVELCTOFISSAI and LE.CODIGOEMPRESA = EX.CODIGOEMPRESA join LCTOFISSAI L on L.CODIGOEMPRESA = "
      "LE.CODIGOEMPRESA and L.CHAVELCTOFISSAI = LE.CHAVELCTOFISSAI join LCTOFISENT E on E.CODIGOEMPRESA = "
      "LE.CODIGOEMPRESA and E.CHAVELCTOFISENT = LE.CHAVELCTOFISENT join LCTOFISSAIPRODUTO LP on LP.CODIGOEMPRESA = "
      "LE.CODIGOEMPRESA and LP.CHAVELCTOFISSAI = LE.CHAVELCTOFISSAI and LP.SEQ = LE.SEQSAI join PRODUTO P on "
      "P.CODIGOEMPRESA = LP.CODIGOEMPRESA and P.CODIGOPRODUTO = LP.CODIGOPRODUTO where EX.CODIGOEMPRESA = "
      ":pCodigoEmpresa and EX.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between :pDataInicial and :pDataFinal "
      "and L.CDMODELO in ('1', '1B', '4', '55')" +
          Filtros("EX.CHAVELCTOFISSAI", false) +
          " union all select distinct LE.CHAVELCTOFISSAI, cast(1105 as integer) ORIGEM, LSE.SEQEXPORT, LE.SEQ, "
          "L.NUMERONF, L.CDMODELO, L.SERIENF, L.CODIGOPESSOA, L.DATALCTOFIS, cast(Null as varchar(60)) CHAVENFEENT, "
          "LE.QUANTIDADE, P.UNIDADE UNIDADEMEDIDA, P.CODIGOPRODUTO, P.DESCRPRODUTO from LCTOFISSAIPRODUTO LE join "
          "LCTOFISSAI L on L.CODIGOEMPRESA = LE.CODIGOEMPRESA and L.CHAVELCTOFISSAI = LE.CHAVELCTOFISSAI join "
          "LCTOFISSAIEXPORT LSE on LSE.CODIGOEMPRESA = LE.CODIGOEMPRESA and LSE.CHAVELCTOFISSAI = LE.CHAVELCTOFISSAI "
          "join PRODUTO P on P.CODIGOEMPRESA = LE.CODIGOEMPRESA and P.CODIGOPRODUTO = LE.CODIGOPRODUTO where "
          "L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between "
          ":pDataInicial and :pDataFinal and L.CDMODELO in ('1', '1B', '4', '55')" +
          Filtros("L.CHAVELCTOFISSAI", false) +
          " and not exists (select 1 from LCTOFISSAIEXPENT ILE join LCTOFISSAI IL on IL.CODIGOEMPRESA = "
          "ILE.CODIGOEMPRESA and IL.CHAVELCTOFISSAI = ILE.CHAVELCTOFISSAI where ILE.CHAVELCTOFISSAI = "
          "LE.CHAVELCTOFISSAI and ILE.CODIGOEMPRESA = LE.CODIGOEMPRESA and IL.CDMODELO = L.CDMODELO and "
          "IL.DATALCTOFIS = L.DATALCTOFIS) order by 1, 3, 4",
      valores, "CHAVELCTOFISSAI;SEQEXPORT");
  // Bound again for every establishment, because the cursors have just been opened or refreshed.
  FMaplctoFis = Mapear<TMapLctoFis>(cdsLctoFis.get());
  FMapLctoExport = Mapear<TMapLctoExport>(cdsLctoExport.get());
  FMapLctoDetalhe = Mapear<TMapLctoDetalhe>(cdsLctoDetalhe.get());
  // The document cursor alone decides: without documents nothing is printed for this
  // establishment.
  if (cdsLctoFis->IsEmpty()) return false;
  for (cdsLctoFis->First(); !cdsLctoFis->Eof(); cdsLctoFis->Next()) ImprimirDocumento();
  return true;
}

// Pads one-digit numbers, so 1 sets R01 and 10 sets R10. All sections share these parameters, so a
// section must be printed before the next one's values are set.
void TExportExitCheckSummary::R(int n, const String& valor) { RepParam((n < 10 ? "R0" : "R") + IntToStr(n), valor); }

void TExportExitCheckSummary::linhaBranco() {
  // Skipped when the line no longer fits.
  if (Rep()->CanPrintSection(kBranco)) RepPrintSection(kBranco);
}

void TExportExitCheckSummary::ImprimirDocumento() {
  const TMapLctoFis& d = *FMaplctoFis;
  // A document starts only where its title and the titles of the two levels below fit together;
  // otherwise a page end is requested first, so a title isn't stranded at the bottom.
  if (!Rep()->CanPrintSectionList({kTitulosDoc, kTitulosExport, kTitulosEntrada})) Rep()->SetCSLIsPageEnd(true);
  RepPrintSection(kTitulosDoc);
  R(1, IntToStr(d.ChaveLctoFisSai->AsLargeInt()));
  R(2, IntToStr(d.NumeroNF->AsLargeInt()));
  R(3, d.SerieNF->AsString());
  R(4, d.CdModelo->AsString());
  R(5, Data(d.DataLctoFis));
  R(6, d.ChaveNFeSai->AsString());
  RepPrintSection(kDocumento);

  const Variant chave = d.ChaveLctoFisSai->AsVariant();
  TnClientDataSet* ex = cdsLctoExport.get();
  const TMapLctoExport& e = *FMapLctoExport;
  // Narrows the cursor to the exports of this document, which works because its index starts with
  // the document key.
  ex->SetRange({chave}, {chave});
  try {
    if (!ex->IsEmpty()) {
      linhaBranco();
      RepPrintSection(kTitulosExport);
    }
    // The loop has no step in its header: the advance happens inside the body, where the code must
    // know whether another export follows.
    for (ex->First(); !ex->Eof();) {
      R(1, e.SeqExport->AsString());
      R(2, e.NumeroDeclaExport->AsString());
      R(3, Data(e.DataDeclaExport));
      R(4, e.NaturezaExport->AsString());
      R(5, e.NumeroMemorando->AsString());
      R(6, Data(e.DataRegExport));
      R(7, e.NumeroConhecEmbarque->AsString());
      R(8, Data(e.DataConhecEmbarque));
      R(9, e.TipoConhecEmbarque->AsString());
      R(10, Data(e.DataAverbacaoExport));
      R(11, e.CodigoPais->AsString() + "-" + e.NomePais->AsString());
      // Has to come before the details, which overwrite R01 to R08 with their own values.
      RepPrintSection(kExport);
      ImprimirDetalhe(chave, e.SeqExport->AsVariant());
      ex->Next();
      // The details stand between two exports, so the title is printed again for the next one but
      // not after the last. Two exports print as 10, 14, details, blank, 10, 14, details.
      if (!ex->Eof()) {
        linhaBranco();
        RepPrintSection(kTitulosExport);
      }
    }
  } catch (...) {
    // The range is lifted on failure too, so the cursor isn't left showing one document only; the
    // error then goes on to the caller.
    ex->CancelRange();
    throw;
  }
  ex->CancelRange();
  RepPrintSection(kFimDocumento);
  linhaBranco();
}

void TExportExitCheckSummary::ImprimirDetalhe(const Variant& chave, const Variant& seqExport) {
  TnClientDataSet* det = cdsLctoDetalhe.get();
  const TMapLctoDetalhe& m = *FMapLctoDetalhe;
  // Both keys are used as lower and upper bound, so exactly the rows of this export remain. If
  // there are none, neither a title nor a row is printed.
  det->SetRange({chave, seqExport}, {chave, seqExport});
  try {
    if (!det->IsEmpty()) {
      // The map reads the current row, so the cursor must stand on the first one before Origem is
      // tested for the title.
      det->First();
      linhaBranco();
      // One title is enough for all rows, since the union never mixes the two origins within a
      // document.
      RepPrintSection(m.Origem->AsInteger() == kVinculada ? kTitulosEntrada : kTitulosProduto);
    }
    for (det->First(); !det->Eof(); det->Next()) {
      if (m.Origem->AsInteger() == kVinculada) {
        R(1, m.NumeroNF->AsString());
        R(2, m.SerieNF->AsString());
        R(3, Data(m.DataLctoFis));
        R(4, m.CodigoPessoa->AsString());
        R(5, m.ChaveNFEEnt->AsString());
        R(6, FormatFloat(".00", m.Quantidade->AsFloat()));
        R(7, m.UnidaDeMedida->AsString());
        R(8, m.CodigoProduto->AsString());
        RepPrintSection(kEntrada);
      } else {
        R(1, m.Seq->AsString());
        R(2, m.CodigoProduto->AsString());
        R(3, m.DescrProduto->AsString());
        RepPrintSection(kProduto);
      }
    }
  } catch (...) {
    det->CancelRange();
    throw;
  }
  // Lifts the range so that the call for the next export starts from the full cursor.
  det->CancelRange();
}

FISREP_REPORT_CLASS(TExportExitCheckSummary)
