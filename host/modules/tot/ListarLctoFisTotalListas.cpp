// The totals module's lists: the documents of a run, their tax lines and PIS/COFINS lines, their parties, the
// establishments asked for and the municipalities of both; and the work file the three lists go to when large.
#include <cctype>
#include <cstdlib>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/modules/tot/internal/Consulta.h"
#include "host/modules/tot/internal/Sides.h"
#include "host/modules/tot/internal/WorkFile.h"

using lctofistotal_internal::FiltroCodigos;
using lctofistotal_internal::Side;
using lctofistotal_internal::Valores;

namespace {

// The lists are filled by Listar, which builds one select per side asked for, joins the sides with
// union all and loads the result into a memory table. DocumentosDoPeriodo gives the condition on
// the documents to the lists, the parties and the municipalities alike, and the Valores passed to
// it collects the bound values while the text grows. DeclararListas has to run first, since the
// rest reads the parameters and fills the results it declares. At the end of Listar the number of
// tax lines decides whether the three lists move to a work file; from then on FWorkFile makes the
// accessors return the file's tables instead of the memory results.
constexpr int kWorkFileThresholdDefault = 200000;
// Shared by the module's instances in the process. A negative value makes WorkFileThreshold read
// the environment at its next call.
int gWorkFileThreshold = -1;  // not read from the environment yet

// The lists of a work file, as the module's results name them.
const char* const kListas[] = {"cdsDocFiscal", "cdsImposto", "cdsPisCofins"};

// Names a table that hangs on the side's documents by adding a suffix to the document table's
// name, as "COMPL" or "PRODUTO" in Listar. The item and complementary tables must keep to that
// naming on both sides.
String Tabela(const Side& lado, const char* sufixo) { return String(lado.Documents) + sufixo; }

// The documents' lines of a side, for exists: " from <lines> X where X is a line of L".
String LinhasDoDocumento(const Side& lado, const String& tabela) {
  // The text ends inside an open condition: the caller puts "exists (select ..." before it, may
  // append further " and X...." tests, and closes the parenthesis. It counts on the enclosing
  // query calling the document L.
  return " from " + tabela + " X where X.CODIGOEMPRESA = L.CODIGOEMPRESA and X." + lado.Key + " = L." + lado.Key;
}

// The union is wrapped as a table T so that the order, expressions such as coalesce(SEQ, 0)
// included, can use the output column names of the whole. "partes" must hold at least one select,
// which the callers check first.
String Uniao(const String& partes, const String& ordem) { return "select * from (" + partes + ") T order by " + ordem; }

}  // namespace

// The result columns carry the names that the SQL below gives with its aliases, so a column
// renamed here has to be renamed in the query that fills it, and the other way round.
void TnFisDPListarLctoFisTotal::DeclararListas() {
  for (const char* p : {"pListarFunRural", "pListarComplementar", "pListarPISCOFINS", "pListarHistorico",
                        "pListarDadosPessoa", "pSomenteTotais", "pListarAgropecuario", "pPorEstabelecimento"})
    DeclareParam(p, ParamKind::Flag, "0");
  // The documents of a list of municipalities ("3550308,3509502") and of a list of states ("SP;MG"), the
  // transport documents only (pSomenteFrete). pUsaEstadoOrigemSaida is accepted: the state the documents record
  // is the one both sides are narrowed by.
  DeclareParam("pCodigoMunic", ParamKind::Text);
  DeclareParam("pSiglaEstado", ParamKind::Text);
  for (const char* p : {"pSomenteFrete", "pUsaEstadoOrigemSaida"})
    DeclareParam(p, ParamKind::Flag, "0");
  // 1 compares the document's date; another number switches to date and hour (see PorHora).
  DeclareParam("pTipoPeriodo", ParamKind::Integer, "1");
  // Minutes of the day, with "pTipoPeriodo" other than 1.
  DeclareParam("pHoraInicial", ParamKind::Text);
  DeclareParam("pHoraFinal", ParamKind::Text);
  for (const char* p : {"pCodigoPessoa", "pCodigoCFOP", "pEspecie"}) DeclareParam(p, ParamKind::Text);
  // "1" asks for the document number of the tax lines, "2" also for the party's name.
  DeclareParam("pCampoAdicional", ParamKind::Text, "0");
  // Accepted for the reports that pass them; the documents record neither who entered them nor a purpose they
  // would be told apart by, so they select nothing here.
  DeclareParam("pCodigoUsuario", ParamKind::Text);
  DeclareParam("pNaoUsaFinalidadeNormal", ParamKind::Integer, "0");

  // A document is identified by ORIGEM and CHAVELCTOFIS together, as the key is read from the
  // table of its side. CODIGOTIPODCTOSINTEGRA and CDMODELO are both filled from the document's
  // CDMODELO, and COMPLHIST is selected with "pListarHistorico" alone.
  DeclareResult("cdsDocFiscal", {{"ORIGEM", ftString, 1},
                                 {"CODIGOESTAB", ftInteger},
                                 {"CHAVELCTOFIS", ftLargeint},
                                 {"DATALCTOFIS", ftDate},
                                 {"DATAHORALCTOFIS", ftDateTime},
                                 {"DATAEMISSAO", ftDate},
                                 {"NUMERONF", ftInteger},
                                 {"NUMERONFFINAL", ftInteger},
                                 {"SERIENF", ftString, 3},
                                 {"SUBSERIENF", ftString, 3},
                                 {"ESPECIENF", ftString, 5},
                                 {"CODIGOPESSOA", ftInteger},
                                 {"SIGLAESTADOORIGEM", ftString, 2},
                                 {"CODIGOMUNICORIGEM", ftInteger},
                                 {"CODIGOHISTFIS", ftInteger},
                                 {"COMPLHIST", ftString, 500},
                                 {"CODIGOTIPODCTOSINTEGRA", ftString, 2},
                                 {"CDMODELO", ftString, 2},
                                 {"CANCELADA", ftInteger},
                                 {"VALORCONTABIL", ftFloat}});
  // TIPOIMPOSTO holds the value of the kTipoEntregue expression, whereas the filters in Listar
  // test the type recorded on the line. CODIGOCFOP is null on the rows of type 12, and NOMEPESSOA
  // is selected just when "pCampoAdicional" is 2.
  DeclareResult("cdsImposto", {{"ORIGEM", ftString, 1},
                               {"CHAVELCTOFIS", ftLargeint},
                               {"CODIGOESTAB", ftInteger},
                               {"CODIGOPESSOA", ftInteger},
                               {"CODIGOCFOP", ftInteger},
                               {"TIPOIMPOSTO", ftInteger},
                               {"ALIQIMPOSTO", ftFloat},
                               {"VALORCONTABIL", ftFloat},
                               {"BASEIMPOSTO", ftFloat},
                               {"VALORIMPOSTO", ftFloat},
                               {"ISENTASIMPOSTO", ftFloat},
                               {"OUTRASIMPOSTO", ftFloat},
                               {"VALOREXVALORADICIONAL", ftFloat},
                               {"VALORSTDEDUZIDO", ftFloat},
                               {"VALORFCPST", ftFloat},
                               {"CODIGOOPERACAOFIS", ftInteger},
                               {"DATALCTOFIS", ftDate},
                               {"NUMERONF", ftInteger},
                               {"NOMEPESSOA", ftString, 100},
                               {"CODIGOMUNICORIGEM", ftInteger},
                               {"CODIGOHISTFIS", ftInteger}});
  // CODIGOPRODUTO and SEQ are null on the rows that come from the document's CFOP rather than from
  // an item, which is how a reader tells the two kinds apart.
  DeclareResult("cdsPisCofins", {{"ORIGEM", ftString, 1},
                                 {"CHAVELCTOFIS", ftLargeint},
                                 {"CODIGOPRODUTO", ftInteger},
                                 {"SEQ", ftInteger},
                                 {"CODIGOCFOP", ftInteger},
                                 {"VALORCONTABIL", ftFloat},
                                 {"BASEPISCOFINS", ftFloat},
                                 {"ALIQPIS", ftFloat},
                                 {"VALORPIS", ftFloat},
                                 {"ALIQCOFINS", ftFloat},
                                 {"VALORCOFINS", ftFloat}});
  DeclareResult("cdsPessoa",
                {{"CODIGOPESSOA", ftInteger},
                 {"NOMEPESSOA", ftString, 100},
                 {"TIPOINSCR", ftInteger},
                 {"INSCRFEDERAL", ftString, 20},
                 {"INSCRESTAD", ftString, 20},
                 {"INSCRPROD", ftString, 20},
                 {"PRODUTRURAL", ftString, 1},
                 {"SIGLAESTADO", ftString, 2},
                 {"CODIGOMUNIC", ftInteger}},
                "CODIGOPESSOA");
  // The establishment's address in the register's columns; the street kind is part of ENDERECO there.
  DeclareResult("cdsFilial",
                {{"CODIGOESTAB", ftInteger},
                 {"NOMEESTAB", ftString, 100},
                 {"APELIDOESTAB", ftString, 40},
                 {"TIPOINSCR", ftInteger},
                 {"INSCRFEDERAL", ftString, 20},
                 {"DDDFONE", ftString, 3},
                 {"NUMEROFONE", ftString, 15},
                 {"LOGRADESTAB", ftString, 20},
                 {"ENDERECOESTAB", ftString, 100},
                 {"NUMENDERESTAB", ftString, 10},
                 {"COMPLENDERESTAB", ftString, 40},
                 {"BAIRROENDERESTAB", ftString, 60},
                 {"SIGLAESTADO", ftString, 2},
                 {"CODIGOMUNIC", ftInteger},
                 {"CEPENDERESTAB", ftString, 9}},
                "CODIGOESTAB");
  // SIGLAESTADO and CODIGOMUNIC identify a municipality together; CarregarMunicipios matches on
  // the pair.
  DeclareResult("cdsMunicipio", {{"SIGLAESTADO", ftString, 2},
                                 {"CODIGOMUNIC", ftInteger},
                                 {"NOMEMUNIC", ftString, 60},
                                 {"CODIGOFEDERAL", ftString, 10},
                                 {"CODIGOESTAD", ftString, 10},
                                 {"CODIGORAIS", ftInteger},
                                 {"CODIGOSECUND", ftString, 10}});
  DeclareResult("cdsHistoricoFis", {{"CODIGOHISTFIS", ftInteger}, {"DESCRHISTFIS", ftString, 100}}, "CODIGOHISTFIS");
}

// The index follows the order of kListas, here and in the two accessors below. The table belongs
// to the module, and which one is returned changes when the lists move to a file or Reiniciar
// drops it, so callers should ask again after a run instead of keeping the pointer.
TnClientDataSet* TnFisDPListarLctoFisTotal::cdsDocFiscal() {
  return FWorkFile ? FWorkFile->Tabelas[0].get() : Result(kListas[0]);
}
TnClientDataSet* TnFisDPListarLctoFisTotal::cdsImposto() {
  return FWorkFile ? FWorkFile->Tabelas[1].get() : Result(kListas[1]);
}
TnClientDataSet* TnFisDPListarLctoFisTotal::cdsPisCofins() {
  return FWorkFile ? FWorkFile->Tabelas[2].get() : Result(kListas[2]);
}

bool TnFisDPListarLctoFisTotal::UsaSQLite() const { return FWorkFile != nullptr; }

// The environment is read at the first call and the number kept. An unset, empty or non-numeric
// FISREP_WORKFILE_ROWS gives the default; a number set before through SetWorkFileThreshold, 0
// included, wins over the environment.
int TnFisDPListarLctoFisTotal::WorkFileThreshold() {
  if (gWorkFileThreshold < 0) {
    const char* env = std::getenv("FISREP_WORKFILE_ROWS");
    gWorkFileThreshold = env && *env ? StrToIntDef(env, kWorkFileThresholdDefault) : kWorkFileThresholdDefault;
  }
  return gWorkFileThreshold;
}

// A negative number discards the current limit, so that the next WorkFileThreshold reads the
// environment again.
void TnFisDPListarLctoFisTotal::SetWorkFileThreshold(int rows) { gWorkFileThreshold = rows; }

// Dropping the work file sends the accessors back to the memory results, which the base class then
// resets.
void TnFisDPListarLctoFisTotal::Reiniciar() {
  FWorkFile.reset();
  TnDMPowerParam::Reiniciar();
}

// The text goes straight into "in (...)", so it is made of the constants of kImpostos and no
// parameter value enters it. An empty text must be tested by the caller, because "in ()" is not
// valid SQL.
String TnFisDPListarLctoFisTotal::TiposPedidos() {
  String tipos;
  for (const auto& i : lctofistotal_internal::kImpostos)
    if (Flag(i.Switch)) tipos += (tipos.empty() ? "" : ", ") + String(i.Tipos);
  return tipos;
}

// The pointers are to constants, so nothing is to be freed. With both switches off the vector is
// empty, the loops over it add no select, and Listar runs no query for its lists.
std::vector<const Side*> TnFisDPListarLctoFisTotal::Lados() {
  std::vector<const Side*> lados;
  if (Flag("pEntrada")) lados.push_back(&lctofistotal_internal::kEntradas);
  if (Flag("pSaida")) lados.push_back(&lctofistotal_internal::kSaidas);
  return lados;
}

bool TnFisDPListarLctoFisTotal::PorHora() { return Integer("pTipoPeriodo", 1) != 1; }

// Has to name the same parameters as CondicoesDocumento: a condition added there needs its term
// here. It looks at the parameters and not at the resulting SQL, so a "pSiglaEstado" of ";"
// answers true although it adds no condition.
bool TnFisDPListarLctoFisTotal::FiltraDocumento() {
  return PorHora() || !Trim(Param("pCodigoPessoa")).empty() || !Trim(Param("pEspecie")).empty() ||
         Flag("pListarAgropecuario") || !Trim(Param("pCodigoMunic")).empty() || !Trim(Param("pSiglaEstado")).empty() ||
         Flag("pSomenteFrete");
}

// Each piece starts with " and " and reads the document as L, so the text can follow a first
// condition in a query that has that alias. Listar calls this several times with one Valores, once
// for each select of a union, and the same parameter names come back each time.
String TnFisDPListarLctoFisTotal::CondicoesDocumento(Valores& v) {
  String out;
  if (PorHora()) {
    // A TDateTime counts days, so minutes are divided by the 1440 of a day: "480" gives 0.3333,
    // which added to the date is 08:00. A blank or non-numeric text counts as 0, midnight.
    const auto hora = [this](const char* nome) { return StrToFloatDef(Trim(Param(nome)), 0) / 1440.0; };
    out += " and L.DATAHORALCTOFIS between " +
           v("pDataHoraInicial", TDateTime(Date("pDataInicial").Value + hora("pHoraInicial"))) + " and " +
           v("pDataHoraFinal", TDateTime(Date("pDataFinal").Value + hora("pHoraFinal")));
  }
  out += FiltroCodigos("L.CODIGOPESSOA", Param("pCodigoPessoa"));
  // An exists and not a join, so the condition also fits queries that do not join PESSOA and
  // cannot multiply their rows. The P inside hides the P that the tax lines' query may have joined
  // for the name.
  if (Flag("pListarAgropecuario"))
    out +=
        " and exists (select P.CODIGOPESSOA from PESSOA P where P.CODIGOPESSOA = L.CODIGOPESSOA and P.PRODUTRURAL = "
        "'1')";
  // Both sides of the comparison are in upper case, so "nf" finds documents recorded as "NF" or
  // "Nf".
  const String especie = AnsiUpperCase(Trim(Param("pEspecie")));
  if (!especie.empty()) out += " and upper(L.ESPECIENF) = " + v("pEspecie", especie);
  out += FiltroCodigos("L.CODIGOMUNIC", Param("pCodigoMunic"));
  // States are bound one by one; a text that is no state is refused.
  const std::vector<String> estados = Nutil::StrToStrArray(AnsiUpperCase(Param("pSiglaEstado")), ";");
  String lista;
  // Numbers the parameters, as each state needs a name of its own: "sp; ;mg" skips the blank item
  // and gives pSiglaEstado1 = SP and pSiglaEstado2 = MG.
  int n = 0;
  for (const String& e : estados) {
    const String sigla = Trim(e);
    if (sigla.empty()) continue;
    // The test is of form alone, two letters. The cast to unsigned char is needed because isalpha
    // is undefined for a negative char, which an accented letter can be.
    if (sigla.size() != 2 || !std::isalpha(static_cast<unsigned char>(sigla[0])) ||
        !std::isalpha(static_cast<unsigned char>(sigla[1])))
      throw Exception("pSiglaEstado: estado inválido: \"" + EchoText(sigla) + "\"");
    lista += (lista.empty() ? "" : ", ") + v("pSiglaEstado" + IntToStr(++n), sigla);
  }
  // Without a state left there is no condition, since an empty "in ()" would not parse.
  if (!lista.empty()) out += " and L.SIGLAESTADO in (" + lista + ")";
  if (Flag("pSomenteFrete")) out += String(" and L.CDMODELO in (") + lctofistotal_internal::kModelosTransporte + ")";
  return out;
}

// Reads the line as LC, so it belongs in queries over the tax lines. Listar applies it to
// cdsImposto but not to cdsDocFiscal or cdsPisCofins: with a rate set, a document may be listed
// without any tax line of its own.
String TnFisDPListarLctoFisTotal::FiltroAliquota(Valores& v) {
  const String texto = Trim(Param("pAliquota"));
  if (texto.empty()) return "";
  double aliquota = 0;
  if (!TryStrToFloat(texto, aliquota)) throw Exception("pAliquota: alíquota inválida: \"" + EchoText(texto) + "\"");
  return " and LC.ALIQIMPOSTO = " + v("pAliquota", aliquota);
}

// The first half of the "or" lets the other taxes through untouched. With the list "5", an ST line
// of operation 5 stays, an ST line of operation 6 goes, and an ICMS line of operation 6 stays.
String TnFisDPListarLctoFisTotal::FiltroOperacaoST() {
  const String lista = Trim(Param("pOperacaoFisST"));
  if (lista.empty()) return "";
  return " and (LC.TIPOIMPOSTO <> 13 or (" +
         Nutilinclusao::FilterInterval("LC.CODIGOOPERACAOFIS", lista, Nutilinclusao::tiExato, false,
                                       static_cast<int>(ftInteger)) +
         "))";
}

// Returns a condition without "where" or a leading " and ", so it comes right after "where" and
// further conditions are appended to it. By hour the date test is left out here, because
// CondicoesDocumento brings the DATAHORALCTOFIS range in its place.
String TnFisDPListarLctoFisTotal::DocumentosDoPeriodo(Valores& v) {
  String out = "L.CODIGOEMPRESA = " + v("pCodigoEmpresa", Integer("pCodigoEmpresa"));
  if (!PorHora())
    out += " and L.DATALCTOFIS between " + v("pDataInicial", Date("pDataInicial")) + " and " +
           v("pDataFinal", Date("pDataFinal"));
  return out + FiltroCodigos("L.CODIGOESTAB", Param("pCodigoEstab")) + CondicoesDocumento(v);
}

// The lists are loaded first, then the parties and municipalities, and the move to a work file
// comes last because it counts and empties the memory tables. Each query has its own Valores, and
// Array receives the very text that LoadQuery runs.
void TnFisDPListarLctoFisTotal::Listar() {
  const std::vector<const Side*> lados = Lados();
  const String tipos = TiposPedidos();
  const String cfops = Param("pCodigoCFOP");
  const bool complementar = Flag("pListarComplementar");

  // The documents with a line of the taxes asked for, or with no line at all (issued, nothing booked).
  Valores vDoc;
  // Stays empty when no side is asked for, and the query is then skipped.
  String documentos;
  for (const Side* lado : lados) {
    const String linhas = LinhasDoDocumento(*lado, lado->Lines);
    // With types "1, 10" a document with an ICMS line is kept, one with just a line of type 13 is
    // left out, and one without lines is kept. With no type asked for, the documents without lines
    // are what remains. A CFOP list requires a line of such a CFOP, so it removes the documents
    // without lines; that line may be of another tax, as the two conditions are tested apart.
    documentos +=
        String(documentos.empty() ? "" : " union all ") + "select '" + lado->Origem + "' as ORIGEM, L.CODIGOESTAB, L." +
        lado->Key +
        " as CHAVELCTOFIS, L.DATALCTOFIS, L.DATAHORALCTOFIS, L.DATAEMISSAO, L.NUMERONF, "
        "coalesce(L.NUMERONFFINAL, L.NUMERONF) as NUMERONFFINAL, L.SERIENF, L.SUBSERIENF, L.ESPECIENF, "
        "L.CODIGOPESSOA, L.SIGLAESTADO as SIGLAESTADOORIGEM, " + lctofistotal_internal::kMunicipioDocumento +
        " as CODIGOMUNICORIGEM, " + lctofistotal_internal::kHistoricoDocumento + " as CODIGOHISTFIS, " +
        (Flag("pListarHistorico") ? "L.COMPLHIST, " : "") +
        "L.CDMODELO as CODIGOTIPODCTOSINTEGRA, L.CDMODELO, case when L.CANCELADA = '1' then 1 else 0 end "
        "as CANCELADA, L.VALORCONTABIL from " +
        lado->Documents + " L where " + DocumentosDoPeriodo(vDoc) +
        (cfops.empty() ? ""
                       : " and exists (select X.CODIGOEMPRESA" + linhas + FiltroCodigos("X.CODIGOCFOP", cfops) + ")") +
        " and (" +
        (tipos.empty() ? ""
                       : "exists (select X.CODIGOEMPRESA" + linhas + " and X.TIPOIMPOSTO in (" + tipos + ")) or ") +
        "not exists (select X.CODIGOEMPRESA" + linhas + "))";
  }
  if (!documentos.empty()) {
    const String sql = Uniao(documentos, "ORIGEM, DATALCTOFIS, NUMERONF, CHAVELCTOFIS");
    LoadQuery("cdsDocFiscal", sql, vDoc.Array(sql));
  }

  // Their tax lines; the complementary amounts by fiscal operation.
  const bool nome = Trim(Param("pCampoAdicional")) == "2";
  // PESSOA is joined just for the name, the one column this query reads from it.
  const String pessoa = nome ? " join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA" : "";
  Valores vImp;
  String impostos;
  for (const Side* lado : lados) {
    // Serves both the tax lines and the complementary amounts, since both tables are read as LC
    // and carry the company and the document's key. It ends in "where" so that DocumentosDoPeriodo
    // can follow.
    const String documento = " join " + String(lado->Documents) + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." +
                             lado->Key + " = LC." + lado->Key + pessoa + " where ";
    const String origem = String("select '") + lado->Origem + "' as ORIGEM, LC." + lado->Key +
                          " as CHAVELCTOFIS, L.CODIGOESTAB, L.CODIGOPESSOA, ";
    // "origem" and "fim" are the columns common to the two selects of the union, which must agree
    // in number and order. A column of L or P added here also has to enter the "group by" of the
    // complementary amounts.
    const String fim = String(", LC.DATALCTOFIS, L.NUMERONF") + (nome ? ", P.NOMEPESSOA" : "") + ", " +
                       lctofistotal_internal::kMunicipioDocumento + " as CODIGOMUNICORIGEM, " +
                       lctofistotal_internal::kHistoricoDocumento + " as CODIGOHISTFIS";
    // Here the CFOP list narrows the lines themselves, unlike in cdsDocFiscal, where it selects
    // documents: with the list "5102", a document with lines of 5102 and 5405 is listed, and its
    // line of 5102 alone appears here.
    if (!tipos.empty())
      impostos += String(impostos.empty() ? "" : " union all ") + origem + "LC.CODIGOCFOP, " +
                  lctofistotal_internal::kTipoEntregue +
                  " as TIPOIMPOSTO, LC.ALIQIMPOSTO, LC.VALORCONTABIL, LC.BASEIMPOSTO, LC.VALORIMPOSTO, "
                  "LC.ISENTASIMPOSTO, LC.OUTRASIMPOSTO, LC.VALOREXVALORADICIONAL, coalesce(LC.VALORSTDEDUZIDO, 0) as "
                  "VALORSTDEDUZIDO, coalesce(LC.VALORFCPST, 0) as VALORFCPST, LC.CODIGOOPERACAOFIS" +
                  fim + " from " + lado->Lines + " LC" + documento + DocumentosDoPeriodo(vImp) +
                  FiltroCodigos("LC.CODIGOCFOP", cfops) + " and LC.TIPOIMPOSTO in (" + tipos + ")" +
                  FiltroAliquota(vImp) + FiltroOperacaoST();
    // One row per document and operation: complementary amounts of 10 and 15 for the same
    // operation give VALORIMPOSTO 25. These rows are delivered without a CFOP, so a CFOP list is
    // tested on the document's tax lines instead. The rate and ST operation filters are not
    // applied to them. L.CODIGOMUNIC and L.CODIGOHISTFIS are grouped by because the columns in
    // "fim" are derived from the document.
    if (complementar)
      impostos += String(impostos.empty() ? "" : " union all ") + origem +
                  "null as CODIGOCFOP, 12 as TIPOIMPOSTO, 0 as ALIQIMPOSTO, 0 as VALORCONTABIL, 0 as BASEIMPOSTO, "
                  "sum(LC.VALORCOMPL) as "
                  "VALORIMPOSTO, 0 as ISENTASIMPOSTO, 0 as OUTRASIMPOSTO, 0 as VALOREXVALORADICIONAL, "
                  "0 as VALORSTDEDUZIDO, 0 as VALORFCPST, LC.CODIGOOPERACAOFIS" +
                  fim + " from " + Tabela(*lado, "COMPL") + " LC" + documento + DocumentosDoPeriodo(vImp) +
                  (cfops.empty() ? ""
                                 : " and exists (select X.CODIGOEMPRESA" + LinhasDoDocumento(*lado, lado->Lines) +
                                       FiltroCodigos("X.CODIGOCFOP", cfops) + ")") +
                  " group by LC." + lado->Key +
                  ", L.CODIGOESTAB, L.CODIGOPESSOA, LC.CODIGOOPERACAOFIS, LC.DATALCTOFIS, L.NUMERONF" +
                  (nome ? ", P.NOMEPESSOA" : "") + ", L.CODIGOMUNIC, L.CODIGOHISTFIS";
  }
  if (!impostos.empty()) {
    // Databases differ in where they sort nulls; coalesce gives the rows without CFOP or operation
    // a fixed place, as 0.
    const String sql = Uniao(impostos,
                             "ORIGEM, CHAVELCTOFIS, TIPOIMPOSTO, coalesce(CODIGOCFOP, 0), ALIQIMPOSTO, "
                             "coalesce(CODIGOOPERACAOFIS, 0)");
    LoadQuery("cdsImposto", sql, vImp.Array(sql));
  }

  // PIS and COFINS: of the items that record their own, else of the document's CFOP.
  if (Flag("pListarPISCOFINS")) {
    Valores vPc;
    String pisCofins;
    for (const Side* lado : lados) {
      const String produto = Tabela(*lado, "PRODUTO");
      const String documento = " join " + String(lado->Documents) + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." +
                               lado->Key + " = LC." + lado->Key + " where ";
      const String origem = String("select '") + lado->Origem + "' as ORIGEM, LC." + lado->Key + " as CHAVELCTOFIS, ";
      // An item counts as recording its own PIS and COFINS when its base is not null; a base of 0
      // counts too. "semItens" below makes the same test, and the two must stay alike or a CFOP
      // would come from both sources or from neither.
      pisCofins +=
          String(pisCofins.empty() ? "" : " union all ") + origem +
          "LC.CODIGOPRODUTO, LC.SEQ, LC.CODIGOCFOP, LC.VALORTOTAL as VALORCONTABIL, LC.BASECALCULOPISCOFINS as "
          "BASEPISCOFINS, LC.ALIQPIS, LC.VALORPIS, LC.ALIQCOFINS, LC.VALORCOFINS from " +
          produto + " LC" + documento + DocumentosDoPeriodo(vPc) + FiltroCodigos("LC.CODIGOCFOP", cfops) +
          " and LC.BASECALCULOPISCOFINS is not null";
      // Left open on purpose: the loop below closes it with the tax's base as fallback,
      // "LC.BASEPIS)". ICMS lines of 100 and 50 for the CFOP give 150; without such lines the sum
      // is null and the base is used.
      const String contabil = "coalesce((select sum(X.VALORCONTABIL) from " + String(lado->Lines) +
                              " X where X.CODIGOEMPRESA = LC.CODIGOEMPRESA and X." + lado->Key + " = LC." + lado->Key +
                              " and X.CODIGOCFOP = LC.CODIGOCFOP and X.TIPOIMPOSTO = 1), ";
      // Decided per document and CFOP, so one document can give item rows for one CFOP and
      // document rows for another.
      const String semItens = " and not exists (select Y.CODIGOEMPRESA from " + produto +
                              " Y where Y.CODIGOEMPRESA = LC.CODIGOEMPRESA and Y." + lado->Key + " = LC." + lado->Key +
                              " and Y.CODIGOCFOP = LC.CODIGOCFOP and Y.BASECALCULOPISCOFINS is not null)";
      // One row per tax, since each has its own base. The other tax's rate and value are 0, so the
      // tax values can be summed over the rows, but the contábil value stands on both rows and a
      // plain sum counts it twice.
      for (const char* tributo : {"PIS", "COFINS"}) {
        const bool pis = String(tributo) == "PIS";
        // The " union all " needs no test for a first select, because the item select of the same
        // side was added just before. The "<> 0" leaves out null bases as well as zero ones.
        pisCofins += " union all " + origem + "null as CODIGOPRODUTO, null as SEQ, LC.CODIGOCFOP, " + contabil +
                     "LC.BASE" + tributo + ") as VALORCONTABIL, LC.BASE" + tributo + " as BASEPISCOFINS, " +
                     (pis ? "LC.ALIQPIS, LC.VALORPIS, 0 as ALIQCOFINS, 0 as VALORCOFINS"
                          : "0 as ALIQPIS, 0 as VALORPIS, LC.ALIQCOFINS, LC.VALORCOFINS") +
                     " from V" + Tabela(*lado, "PISCOFINSCFOP") + " LC" + documento + DocumentosDoPeriodo(vPc) +
                     FiltroCodigos("LC.CODIGOCFOP", cfops) + " and LC.BASE" + tributo + " <> 0" + semItens;
      }
    }
    if (!pisCofins.empty()) {
      // The two rows of a CFOP without items share SEQ 0 here; VALORCOFINS puts the PIS row, where
      // it is 0, before a COFINS row with a positive value.
      const String sql = Uniao(pisCofins, "ORIGEM, CHAVELCTOFIS, CODIGOCFOP, coalesce(SEQ, 0), VALORCOFINS");
      LoadQuery("cdsPisCofins", sql, vPc.Array(sql));
    }
  }

  CarregarPessoas();
  CarregarMunicipios();

  // Counts the memory table, as this run's lists are still there. The tax lines alone decide, but
  // all three lists move; the limit itself is enough (200000 rows with the default), and a limit
  // of 0 moves even an empty run.
  if (Result("cdsImposto")->RecordCount() >= WorkFileThreshold()) MoveToWorkFile();
}

// The municipalities of the establishments asked for and of the documents' parties and the documents themselves.
void TnFisDPListarLctoFisTotal::CarregarMunicipios() {
  const std::vector<const Side*> lados = Lados();
  Valores vMun;
  // Exists conditions keep one row per municipality however many establishments, parties or
  // documents share it. Without any side the query still runs and gives those of the
  // establishments.
  String municipios =
      "select M.SIGLAESTADO, M.CODIGOMUNIC, M.NOMEMUNIC, M.CODIGOFEDERAL, M.CODIGOESTAD, M.CODIGORAIS, "
      "M.CODIGOSECUND from MUNICIPIO M where exists (select E.CODIGOEMPRESA from ESTAB E where E.CODIGOEMPRESA = " +
      vMun("pCodigoEmpresa", Integer("pCodigoEmpresa")) + FiltroCodigos("E.CODIGOESTAB", Param("pCodigoEstab")) +
      " and E.SIGLAESTADO = M.SIGLAESTADO and E.CODIGOMUNIC = M.CODIGOMUNIC)";
  for (const Side* lado : lados) {
    const String documentos = String(" from ") + lado->Documents + " L where " + DocumentosDoPeriodo(vMun);
    // The party's registered municipality and the one recorded on the document can differ, so both
    // are looked for. The whole "where" is a chain of "or"; a condition meant for all of it would
    // need parentheses around the chain.
    municipios +=
        " or exists (select P.CODIGOPESSOA from PESSOA P where P.SIGLAESTADO = M.SIGLAESTADO and "
        "P.CODIGOMUNIC = M.CODIGOMUNIC and P.CODIGOPESSOA in (select L.CODIGOPESSOA" +
        documentos + ")) or exists (select L.CODIGOEMPRESA" + documentos +
        " and L.SIGLAESTADO = M.SIGLAESTADO and L.CODIGOMUNIC = M.CODIGOMUNIC)";
  }
  municipios += " order by M.SIGLAESTADO, M.CODIGOMUNIC";
  LoadQuery("cdsMunicipio", municipios, vMun.Array(municipios));
}

// The fiscal histories of the company.
void TnFisDPListarLctoFisTotal::CarregarHistoricos() {
  // Narrowed by company alone, not by establishment or by the documents of the run. The array
  // holds one value for the query's one parameter.
  LoadQuery("cdsHistoricoFis",
            "select H.CODIGOHISTFIS, H.DESCRHISTFIS from HISTORICOFIS H where H.CODIGOEMPRESA = :pCodigoEmpresa "
            "order by H.CODIGOHISTFIS",
            VarArrayOf({Integer("pCodigoEmpresa")}));
}

// The parties of the documents.
void TnFisDPListarLctoFisTotal::CarregarPessoas() {
  // Runs its own query over the documents of the period instead of reading cdsDocFiscal, so it can
  // run without the lists. The CFOP and tax conditions are not part of it, so it may hold parties
  // whose documents the list leaves out.
  const std::vector<const Side*> lados = Lados();
  Valores vPes;
  String pessoas;
  for (const Side* lado : lados)
    pessoas += String(pessoas.empty() ? "" : " union ") + "select L.CODIGOPESSOA from " + lado->Documents +
               " L where " + DocumentosDoPeriodo(vPes);
  if (!pessoas.empty()) {
    const String sql =
        "select P.CODIGOPESSOA, P.NOMEPESSOA, P.TIPOINSCR, P.INSCRFEDERAL, P.INSCRESTAD, P.INSCRPROD, P.PRODUTRURAL, "
        "P.SIGLAESTADO, P.CODIGOMUNIC from PESSOA P where P.CODIGOPESSOA in (" +
        pessoas + ") order by P.CODIGOPESSOA";
    LoadQuery("cdsPessoa", sql, vPes.Array(sql));
  }
}

// The establishments asked for, also for a run of totals only: the reports caption their totals with them.
void TnFisDPListarLctoFisTotal::CarregarFiliais() {
  Valores vEst;
  const String estabs = "ESTAB E where E.CODIGOEMPRESA = " + vEst("pCodigoEmpresa", Integer("pCodigoEmpresa")) +
                        FiltroCodigos("E.CODIGOESTAB", Param("pCodigoEstab"));
  // The aliases turn the register's column names into those declared for cdsFilial.
  const String filiais =
      "select E.CODIGOESTAB, E.NOMEESTAB, E.APELIDOESTAB, E.TIPOINSCR, E.INSCRFEDERAL, E.DDDFONE, E.NUMEROFONE, "
      "E.ENDERECO as ENDERECOESTAB, E.NUMEROENDERECO as NUMENDERESTAB, E.COMPLEMENTO as COMPLENDERESTAB, E.BAIRRO "
      "as BAIRROENDERESTAB, E.SIGLAESTADO, E.CODIGOMUNIC, E.CEP as CEPENDERESTAB from " +
      estabs + " order by E.CODIGOESTAB";
  LoadQuery("cdsFilial", filiais, vEst.Array(filiais));
}

// Copies each list to a table of one new file, opens that table and then empties the memory one,
// so the rows are not held twice once the move is done. It needs the lists loaded, and reads them
// through Result because the accessors may return file tables.
void TnFisDPListarLctoFisTotal::MoveToWorkFile() {
  auto file = std::make_unique<WorkFile>();
  file->Path = WorkFiles::NewFile();
  for (int i = 0; i < 3; ++i) {
    TnClientDataSet* memoria = Result(kListas[i]);
    TnFDTableSQLite::WriteTable(memoria, file->Path, kListas[i]);
    auto t = std::make_unique<TnFDTableSQLite>();
    t->Connection().Params().SetDatabase(file->Path);
    t->SetTableName(kListas[i]);
    t->Open();
    t->SetLogChanges(false);
    // The rows live in the file's table now.
    memoria->LoadBegin(true);
    memoria->LoadEnd();
    // The position must be that of kListas, which the accessors rely on.
    file->Tabelas[i] = std::move(t);
  }
  // Set last, so the accessors switch to the file when all three tables are open. A work file kept
  // from before is released here.
  FWorkFile = std::move(file);
}
