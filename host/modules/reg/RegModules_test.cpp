// Tests of the register modules on a fixture database: the fiscal-lines provider as each book family sets it,
// the delivery rules of the module base, and the book observations.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/BaseDll.h"
#include "host/report/Report.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Establishment 1 of company 1 is the one mostly asked for. Entries 103 (establishment 2), 100 of
// company 2 and 99 (31/12/2025) exist to show that the filters leave them out. Exit 201 is
// cancelled, operation 11500 has no row in OPERACAOFIS, and CFOPs such as 2102 and 5405 have none
// in CFOP. Many expected rows below count on these gaps, so a new row here can change several
// tests.
const char* const kData = R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RS', 'Rio Grande do Sul', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SP', 'São Paulo', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SC', 'Santa Catarina', '1');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, CONTRIBUINTE,
  SIGLAESTADO, CODIGOMUNIC) values (10, 'FORNECEDOR GAÚCHO LTDA', 2, '11222333000181', '0963376770', '0', '1', 'RS', 4314902);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (11, 'INDÚSTRIA PAULISTA SA', 2, '0', '1', 'SP');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (20, 'CLIENTE CATARINENSE', 2, '0', '1', 'SC');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (21, 'CONSUMIDOR', 1, '0', '0', 'RS');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (11404, 'Entradas com ST', 0);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (11405, 'Transferências com ST', 24);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (11407, 'Não escrituradas', 0);
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, 1, 1102, 'Compra para comercialização', 1, '1.1.3');
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, 1, 1403, 'Compra com ST', 0, null);
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, 1, 5102001, 'Venda de mercadoria - balcão', 0, '3.1.1');
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 2, 1102, 'Compra (filial)', 1);

insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, DATAEMISSAO,
  NUMERONF, ESPECIENF, SERIENF, CDMODELO, EMITENTENF, VALORCONTABIL, CANCELADA, COMPLHIST) values
  (1, 100, 1, 10, 'RS', '2026-01-05', '2026-01-03', 123, 'NF', '1', '55', 'T', 1100, '0', 'Compra de estoque');
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values (1, 101, 1, 11, 'SP', '2026-01-20', 7, 'NF', 500, '0');
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values (1, 102, 1, 10, 'RS', '2026-02-03', 124, 'NF', 200, '0');
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values (1, 103, 2, 10, 'RS', '2026-01-10', 55, 'NF', 900, '0');
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values (2, 100, 1, 10, 'RS', '2026-01-10', 56, 'NF', 900, '0');
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values (1, 99, 1, 10, 'RS', '2025-12-31', 57, 'NF', 900, '0');

insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS,
  VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CODIGOOPERACAOFIS, CONTACTBLIVRO) values
  (1, 100, 1102, 1, 17, 1, '2026-01-05', 1000, 1000, 170, 0, 0, 5, null, null),
  (1, 100, 1102, 10, 10, 1, '2026-01-05', 1000, 1000, 100, 0, 0, 0, null, null),
  (1, 100, 1403, 1, 0, 1, '2026-01-05', 100, 0, 0, 0, 100, 0, 11404, 'CONTA-LINHA'),
  (1, 101, 2102, 1, 12, 1, '2026-01-20', 500, 500, 60, 0, 0, 0, null, null),
  (1, 102, 1102, 1, 17, 1, '2026-02-03', 200, 200, 34, 0, 0, 0, 11500, null),
  (1, 103, 1102, 1, 17, 2, '2026-01-10', 900, 900, 153, 0, 0, 0, null, null),
  (2, 100, 1102, 1, 17, 1, '2026-01-10', 900, 900, 153, 0, 0, 0, null, null),
  (1, 99, 1102, 1, 17, 1, '2025-12-31', 900, 900, 153, 0, 0, 0, null, null);
insert into LCTOFISENTPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, BASEPIS, ALIQPIS,
  VALORPIS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values (1, 100, 1102, 1, '2026-01-05', 1000, 1.65, 16.5, 1000, 7.6, 76);

insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, SERIENF, CDMODELO, EMITENTENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values
  (1, 200, 1, 20, 'SC', '2026-01-15', 900, 'NFE', '1', '55', 'P', '1', 350, '0'),
  (1, 201, 1, 21, 'RS', '2026-01-15', 901, 'NFE', '1', '55', 'P', '0', 0, '1'),
  (1, 202, 1, 20, 'SC', '2026-01-16', 902, 'NFE', '1', '55', 'P', '1', 80, '0'),
  (1, 203, 1, 20, 'SC', '2026-01-17', 903, 'NFE', '1', '55', 'P', '1', 70, '0');
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS,
  VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CODIGOOPERACAOFIS) values
  (1, 200, 5102001, 1, 17, 1, '2026-01-15', 300, 300, 51, 0, 0, 0, null),
  (1, 200, 5405, 13, 0, 1, '2026-01-15', 50, 50, 9, 0, 0, 0, 11396),
  (1, 201, 5102001, 1, 17, 1, '2026-01-15', 0, 0, 0, 0, 0, 0, null),
  (1, 202, 5409, 1, 0, 1, '2026-01-16', 80, 0, 0, 0, 80, 0, 11405),
  (1, 203, 5949, 1, 0, 1, '2026-01-17', 70, 0, 0, 0, 70, 0, 11407);

insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) values
  (1, 1, 1, 1, '2026-01-01', '2026-12-31', 'Escrituração por processamento eletrônico.'),
  (1, 1, 1, 2, '2026-04-01', '2026-04-30', 'Observação de abril'),
  (1, 1, 2, 3, '2026-01-01', '2026-12-31', 'Observação das saídas'),
  (1, 2, 1, 4, '2026-01-01', '2026-12-31', 'Observação da filial'),
  (2, 1, 1, 5, '2025-06-01', '2026-01-15', 'Observação da empresa 2');
)";

// The module is created through the registry with no owner, so the returned pointer is what frees
// it, along with the cursors it owns.
std::unique_ptr<TnDMPowerParam> Module(const char* name) {
  return std::unique_ptr<TnDMPowerParam>(As<TnDMPowerParam>(Nutilform::CriarDMNovo(name, nullptr)));
}

// The cursor still belongs to the module. It is looked up by name at each call, so a result freed
// and created again by a later run is found under its new address.
TnClientDataSet* Cursor(TnDMPowerParam& m, const char* name) { return As<TnClientDataSet>(m.FindComponent(name)); }

// Values go in as text, the way a report passes them: "1" or "0" for flags and day/month/year for
// dates. An unknown name raises, as UnknownNamesRaise checks.
void SetAll(TnDMPowerParam& m, std::initializer_list<std::pair<const char*, const char*>> values) {
  for (const auto& [name, value] : values) m.Params()->Param(name)->SetValue(value);
}

// Rows as text, the named columns joined by "|".
std::vector<String> Rows(TnClientDataSet* ds, std::initializer_list<const char*> columns) {
  std::vector<String> out;
  // Rows come in the dataset's current order, so an index set beforehand changes the result. The
  // walk ends past the last row; a caller that wants a field of a given row calls First again. A
  // null in the last column shows as an empty end, as in "1403|".
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String line;
    for (const char* c : columns) line += (line.empty() ? "" : "|") + ds->FieldByName(c)->AsString();
    out.push_back(line);
  }
  return out;
}

// The parameter is the database backend, so each test below runs once for each backend listed at
// the end.
class RegModules : public testing::TestWithParam<String> {};

// A print with a page count, so two passes; body(pass) is its whole work.
class TwoPassPrint : public TnrwBaseDll {
 public:
  explicit TwoPassPrint(TnrwReport* rep) : TnrwBaseDll(rep) {}
  std::function<void(int)> Body;
  // Counts the calls of ImprimirInterno. It is raised before Body is called, so the body sees 1
  // for the counting pass and 2 for the drawing pass.
  int Pass = 0;
  void ImprimirInterno() override {
    Body(++Pass);
    RepPrintSection(1);
  }
};

// Runs body inside a real print of two passes. The layout's only label shows @PageCount, whose
// value is known only after the whole report has been gone through once. Without that label there
// might be a single pass, which the final check guards against. That check, being an ASSERT,
// leaves this helper only, not the calling test.
void PrintTwice(const std::function<void(int)>& body) {
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Parse(R"({"name": "T", "page": {"portrait": {"lines": 20, "columns": 40}},
    "sections": [{"number": 1, "height": 1}],
    "labels": [{"name": "etiTotal", "section": 1, "col": 0, "width": 10, "caption": "@PageCount"}]})",
                                    "t.json"));
  TwoPassPrint print(&rep);
  print.Body = body;
  rep.PrintReport(print);
  ASSERT_EQ(print.Pass, 2);
}

}  // namespace

TEST_P(RegModules, EntriesRegisterSettings) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  auto m = Module("TnFisDPListarLctoFisFisco");
  SetAll(*m, {{"pEntrada", "1"},
              {"pListarICMS", "1"},
              {"pListarIPI", "1"},
              {"pListarSubTribut", "1"},
              {"pListarPISCOFINS", "1"},
              {"pListarCompl", "1"},
              {"pTotalEstado", "1"},
              {"pTotalCFOP", "1"},
              {"pListarDadosPessoa", "1"},
              {"pDetalharIPI", ""}});
  // The range takes in entries 100, 101 and 102. Entry 102, in February, is there to be listed as
  // a line and yet left out of the totals.
  SetAll(
      *m,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}});
  m->Executar();
  // Entry 100 has a line of tax type 10. The exits test also sets pListarIPI, has no such line and
  // expects "0", so the flag reports what was found and not what was asked.
  EXPECT_EQ(m->Param("pResultTemIPI"), "1");

  TnClientDataSet* lines = Cursor(*m, "nClientDataSet");
  // ValorContabil is the amount of the line and not of the document: entry 100 has 1100 in
  // LCTOFISENT, but its lines show 1000 and 100. SEQ numbers the rows from 1 in the order
  // delivered.
  EXPECT_EQ(Rows(lines, {"SEQ", "Origem", "DataLctoFis", "NumeroNF", "CodigoCFOP", "TipoImposto", "AliqImposto",
                         "ValorContabil", "ValorContabilCFOP", "CodigoOperacaoFis"}),
            (std::vector<String>{"1|A|05/01/2026|123|1102|1|17|1000|1000|", "2|A|05/01/2026|123|1102|10|10|1000|1000|",
                                 "3|A|05/01/2026|123|1403|1|0|100|100|11404", "4|A|20/01/2026|7|2102|1|12|500|500|",
                                 "5|A|03/02/2026|124|1102|1|17|200|200|11500"}));
  lines->First();
  EXPECT_EQ(lines->FieldByName("NomePessoa")->AsString(), "FORNECEDOR GAÚCHO LTDA");
  EXPECT_EQ(lines->FieldByName("InscrFederal")->AsString(), "11222333000181");
  EXPECT_EQ(lines->FieldByName("TipoInscr")->AsInteger(), 2);
  EXPECT_EQ(lines->FieldByName("SiglaEstadoPessoa")->AsString(), "RS");
  EXPECT_EQ(lines->FieldByName("CodigoMunicPessoa")->AsInteger(), 4314902);
  EXPECT_EQ(lines->FieldByName("ComplHist")->AsString(), "Compra de estoque");
  // Field names are found whatever their case: this and the next check read the same field under
  // two spellings. The key is held as a float.
  EXPECT_EQ(lines->FieldByName("CHAVELCTO")->AsFloat(), 100.0);
  EXPECT_EQ(lines->FieldByName("ChaveLcto")->DataType(), ftFloat);
  EXPECT_EQ(lines->FieldByName("ContaCtbLivro")->AsString(), "1.1.3");  // the CFOP's account
  EXPECT_EQ(lines->FieldByName("VALOREXVALORADICIONAL")->AsFloat(), 5.0);
  EXPECT_EQ(lines->FieldByName("DataEmissao")->AsString(), "03/01/2026");
  EXPECT_EQ(lines->FieldByName("DataLctoFis")->DataType(), ftDate);
  // Two steps from the first row reach the third, the line with CFOP 1403. That CFOP has no
  // account in its table, so the text can only come from the line.
  lines->Next();
  lines->Next();
  EXPECT_EQ(lines->FieldByName("ContaCtbLivro")->AsString(), "CONTA-LINHA");  // the line's own account
  lines->Next();
  // Fourth row, entry 101, which was inserted without an issue date: the field has to stay null
  // and not turn into a zero date.
  EXPECT_TRUE(lines->FieldByName("DataEmissao")->IsNull());

  // Totals per day: the line of an operation the register does not print (11500) is left out.
  EXPECT_EQ(Rows(Cursor(*m, "cdsTotalCFOP"), {"DataLctoFis", "ORIGEM", "CodigoCFOP", "TipoImposto", "ValorContabil",
                                              "BaseImposto", "ValorImposto", "OutrasImposto", "VlrExAdicional"}),
            (std::vector<String>{"05/01/2026|A|1102|1|1000|1000|170|0|5", "05/01/2026|A|1102|10|1000|1000|100|0|0",
                                 "05/01/2026|A|1403|1|100|0|0|100|0", "20/01/2026|A|2102|1|500|500|60|0|0"}));
  // The state totals add up the CFOPs of a day: for RS and tax type 1 on 05/01, 1000 + 100 = 1100
  // in value and 170 + 0 = 170 in tax. Tax types are kept apart, as the same 1000 appears again
  // under type 10 and would otherwise be counted twice.
  EXPECT_EQ(
      Rows(Cursor(*m, "cdsTotalEstado"),
           {"DataLctoFis", "SiglaEstado", "TipoImposto", "ValorContabil", "ValorImposto", "ExVlrAdicional"}),
      (std::vector<String>{"05/01/2026|RS|1|1100|170|5", "05/01/2026|RS|10|1000|100|0", "20/01/2026|SP|1|500|60|0"}));
  // Amounts as text use the decimal comma, so 16.5 in the database is expected as "16,5".
  EXPECT_EQ(Rows(Cursor(*m, "cdsPISCOFINS"), {"NumeroNF", "CodigoCFOP", "ValorContabil", "ValorPIS", "ValorCOFINS"}),
            (std::vector<String>{"123|1102|1000|16,5|76"}));
  // The table of CFOPs does not depend on the lines listed: it brings the exit code 5102001 in a
  // run of entries only. It is limited to the establishment, so the 1102 of establishment 2 does
  // not appear.
  EXPECT_EQ(Rows(Cursor(*m, "cdsCFOP"), {"CodigoCFOP", "ContaCtbLivro"}),
            (std::vector<String>{"1102|1.1.3", "1403|", "5102001|3.1.1"}));
  TnClientDataSet* estados = Cursor(*m, "cdsEstado");
  // FindKey searches by the fields of the current index, so the index is set first. The ASSERT
  // keeps the next check from reading some other row when the key is not found.
  estados->SetIndexFieldNames("SiglaEstado");
  ASSERT_TRUE(estados->FindKey({Variant("SP")}));
  EXPECT_EQ(estados->FieldByName("NomeEstado")->AsString(), "São Paulo");
  TnClientDataSet* ops = Cursor(*m, "cdsOperacaoFis");
  ops->SetIndexFieldNames("CodigoOperacaoFis");
  ASSERT_TRUE(ops->FindKey({Variant(11405)}));
  EXPECT_EQ(ops->FieldByName("CodigoGruOperacaoFis")->AsInteger(), 24);
}

TEST_P(RegModules, ExitsRegisterSettings) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  auto m = Module("TnFisDPListarLctoFisFisco");
  // Restarting a module that has never run must leave it ready for use.
  m->Reiniciar();
  // The exits register spells one name differently; names are case-insensitive.
  SetAll(*m, {{"pSaida", "1"},
              {"pListarICMS", "1"},
              {"pListarIPI", "1"},
              {"pListarSUBTRIBUT", "1"},
              {"pListarCompl", "1"},
              {"pTotalEstado", "1"},
              {"pTotalCFOP", "1"},
              {"pListarDadosPessoa", "0"}});
  // The RS book sets the codes as integers; dates may come as dates.
  m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
  m->Params()->Param("pCodigoEstab")->SetAsInteger(1);
  m->Params()->Param("pDataInicial")->SetAsDate(StrToDate("01/01/2026"));
  m->Params()->Param("pDataFinal")->SetValue("31/01/2026");
  SetAll(*m, {{"pDetalharIPI", "1"}, {"pAgruparCF", "0"}});
  m->Executar();
  EXPECT_EQ(m->Param("pResultTemIPI"), "0");
  TnClientDataSet* lines = Cursor(*m, "nClientDataSet");
  // Within a document the lines follow the CFOP as a number: 5405 comes before 5102001, whereas
  // text order would put it after. The cancelled document 901 is listed, with Cancelada 1.
  EXPECT_EQ(Rows(lines, {"Origem", "NumeroNF", "CodigoCFOP", "TipoImposto", "Contribuinte", "Cancelada", "EmitenteNF",
                         "CDMODELO"}),
            (std::vector<String>{"B|900|5405|13|1|0|P|55", "B|900|5102001|1|1|0|P|55", "B|901|5102001|1|0|1|P|55",
                                 "B|902|5409|1|1|0|P|55", "B|903|5949|1|1|0|P|55"}));
  EXPECT_EQ(lines->FieldByName("Contribuinte")->DataType(), ftInteger);
  EXPECT_TRUE(lines->FieldByName("NomePessoa")->IsNull());  // no party data asked for
  // Group 24 (11405) and the unrecorded operation 11407 stay out of the totals.
  EXPECT_EQ(
      Rows(Cursor(*m, "cdsTotalCFOP"), {"CodigoCFOP", "TipoImposto", "Contribuinte", "ValorContabil", "ContaCtbLivro"}),
      (std::vector<String>{"5405|13|1|50|", "5102001|1|0|0|3.1.1", "5102001|1|1|300|3.1.1"}));
  // SC adds up to 300 for tax type 1 because the 80 of document 902 and the 70 of document 903 are
  // left out here as well.
  EXPECT_EQ(Rows(Cursor(*m, "cdsTotalEstado"), {"SiglaEstado", "TipoImposto", "Contribuinte", "ValorContabil"}),
            (std::vector<String>{"RS|1|0|0", "SC|1|1|300", "SC|13|1|50"}));
  EXPECT_TRUE(Cursor(*m, "cdsPISCOFINS")->IsEmpty());
}

// Entries and exits are asked for in a single run, with ICMS as the only tax, and the totals are
// then sorted by the caller.
TEST_P(RegModules, AssessmentBookSettings) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  auto m = Module("TnFisDPListarLctoFisFisco");
  SetAll(*m, {{"pListarICMS", "1"},
              {"pListarIPI", "0"},
              {"pListarSubTribut", "0"},
              {"pListarPISCOFINS", "0"},
              {"pListarCompl", "0"},
              {"pTotalEstado", "0"},
              {"pTotalCFOP", "1"},
              {"pListarDadosPessoa", "0"},
              {"pEntrada", "1"},
              {"pSaida", "1"},
              {"pEntradaRet", "0"},
              {"pSaidaRet", "0"},
              {"pListarISS", "0"},
              {"pCodigoEmpresa", "1"},
              {"pCodigoEstab", "1"},
              {"pDataInicial", "01/01/2026"},
              {"pDataFinal", "31/01/2026"}});
  m->Executar();
  TnClientDataSet* t = Cursor(*m, "cdsTotalCFOP");
  // The index does not cover the contributor flag, so the two rows of 5102001 tie and are expected
  // in the order they were loaded, the one with zeros first.
  t->SetIndexFieldNames("ORIGEM;CODIGOCFOP");
  EXPECT_EQ(Rows(t, {"ORIGEM", "CODIGOCFOP", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "OUTRASIMPOSTO"}),
            (std::vector<String>{"A|1102|1000|1000|170|0", "A|1403|100|0|0|100", "A|2102|500|500|60|0",
                                 "B|5102001|0|0|0|0", "B|5102001|300|300|51|0"}));
  // The CFOP is text in the totals, so the index above compares it as text.
  EXPECT_EQ(t->FieldByName("CodigoCFOP")->DataType(), ftString);
  EXPECT_TRUE(Cursor(*m, "cdsTotalEstado")->IsEmpty());
  // Seven lines: 1102 and 1403 of entry 100, 2102 of entry 101, and one each from exits 200 to
  // 203. Documents 902 and 903 are missing from the totals but are still listed here.
  EXPECT_EQ(Rows(Cursor(*m, "nClientDataSet"), {"TipoImposto"}),
            std::vector<String>(7, "1"));  // ICMS lines only, of both origins
  EXPECT_TRUE(Cursor(*m, "nClientDataSet")->FieldByName("ComplHist")->IsNull());
}

TEST_P(RegModules, ResultsAreDeliveredTheSameWayAfterEveryRun) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  auto m = Module("TnFisDPListarLctoFisFisco");
  SetAll(*m, {{"pEntrada", "1"},
              {"pListarICMS", "1"},
              {"pTotalCFOP", "1"},
              {"pCodigoEmpresa", "1"},
              {"pCodigoEstab", "1"},
              {"pDataInicial", "01/01/2026"},
              {"pDataFinal", "31/01/2026"}});
  m->Executar();
  TnClientDataSet* lines = Cursor(*m, "nClientDataSet");
  // Kept across the runs, as a report that binds its fields once would do; compared again after
  // the second run.
  TField* numero = lines->FieldByName("NumeroNF");
  // 1102, 1403 and 2102, each with tax type 1; the type 10 line of entry 100 was not asked for.
  EXPECT_EQ(lines->RecordCount(), 3);
  // What a report does to the cursors between runs.
  lines->SetIndexFieldNames("NumeroNF");
  lines->SetFilter("TipoImposto = 10");
  lines->SetFiltered(true);
  lines->Last();
  // The appended row and the filter both have to be gone after the next run, which must deliver
  // its own rows only.
  lines->Append();
  numero->SetAsInteger(999);
  lines->Post();
  // Freeing a result also takes it out of the module, so a lookup finds nothing until the next run
  // creates it again.
  delete Cursor(*m, "cdsTotalCFOP");
  EXPECT_EQ(m->FindComponent("cdsTotalCFOP"), nullptr);

  // Only entry 103, note 55, belongs to establishment 2 in this range, so a row left over from the
  // first run would show at once.
  m->Params()->Param("pCodigoEstab")->SetValue("2");
  m->Executar();
  EXPECT_EQ(Cursor(*m, "nClientDataSet"), lines);  // the same object, the same fields
  EXPECT_EQ(lines->FieldByName("NumeroNF"), numero);
  EXPECT_FALSE(lines->Filtered());
  EXPECT_EQ(lines->GetIndexFieldNames(), "");
  // Each run delivers its cursor on the first row, although it was left elsewhere before.
  EXPECT_EQ(lines->RecNo(), 1);
  EXPECT_EQ(Rows(lines, {"NumeroNF", "CodigoEstab"}), (std::vector<String>{"55|2"}));
  ASSERT_NE(Cursor(*m, "cdsTotalCFOP"), nullptr);
  EXPECT_EQ(Cursor(*m, "cdsTotalCFOP")->RecordCount(), 1);

  // Reiniciar: inputs back to their defaults and results emptied; nothing listed without an origin.
  m->Reiniciar();
  EXPECT_EQ(m->Param("pEntrada"), "0");
  EXPECT_TRUE(lines->IsEmpty());
  m->Executar();
  EXPECT_TRUE(lines->IsEmpty());
  EXPECT_EQ(m->Param("pResultTemIPI"), "0");
  // The table of states is loaded in every run of this test, even when no origin is chosen and no
  // line is listed.
  EXPECT_FALSE(Cursor(*m, "cdsEstado")->IsEmpty());
}

// The drawing pass asks for what the counting pass had: the provider gives those rows again without its
// queries, unless the parameters changed or the report changed the rows. A line written after the first run
// shows which runs queried.
TEST_P(RegModules, LinesProviderKeepsItsRowsForTheNextPassOfAPrint) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  // The rate 7 marks this line: no line of the fixture has it, so one delete by that rate restores
  // the data. It hangs on entry 101, note 7, and therefore reads "7|7" in the rows compared below.
  const char* const kNewLine =
      "insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
      "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
      "VALOREXVALORADICIONAL) values (1, 101, 2102, 1, 7, 1, '2026-01-20', 1, 1, 0, 0, 0, 0)";
  struct Case {
    const char* Name;
    // Called at the end of the first pass, after its rows were read and the new line was written.
    // It stands for what a report may do before the second pass.
    std::function<void(TnDMPowerParam&)> BetweenPasses;
    // True when the second pass has to query again and so show the new line; false when it has to
    // give back the rows of the first.
    bool Queried;
  };
  // The cases draw the border: an index alone, or a parameter set again to the value it had, keeps
  // the rows. A different parameter, a changed row or a freed result does not. The date 30/01
  // excludes no fixture document, so there the new line is the only difference.
  const std::vector<Case> cases = {
      {"untouched", [](TnDMPowerParam& m) { Cursor(m, "nClientDataSet")->SetIndexFieldNames("NumeroNF"); }, false},
      {"other parameters", [](TnDMPowerParam& m) { m.Params()->Param("pDataFinal")->SetValue("30/01/2026"); }, true},
      {"same parameters set again", [](TnDMPowerParam& m) { m.Params()->Param("pCodigoEstab")->SetValue("1"); }, false},
      {"row appended",
       [](TnDMPowerParam& m) {
         TnClientDataSet* ds = Cursor(m, "nClientDataSet");
         ds->Append();
         ds->FieldByName("NumeroNF")->SetAsInteger(999);
         ds->Post();
       },
       true},
      {"row edited",
       [](TnDMPowerParam& m) {
         TnClientDataSet* ds = Cursor(m, "nClientDataSet");
         ds->Edit();
         ds->FieldByName("NumeroNF")->SetAsInteger(999);
         ds->Post();
       },
       true},
      {"row deleted", [](TnDMPowerParam& m) { Cursor(m, "nClientDataSet")->Delete(); }, true},
      {"result freed", [](TnDMPowerParam& m) { delete Cursor(m, "cdsCFOP"); }, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.Name);
    // Removes the line the previous case wrote, so each case starts with three rows.
    db->Exec("delete from LCTOFISENTCFOP where ALIQIMPOSTO = 7");
    // A new module for each case, so no rows kept from the case before can answer.
    auto m = Module("TnFisDPListarLctoFisFisco");
    std::vector<String> first, second;
    PrintTwice([&](int pass) {
      if (pass == 1) {
        SetAll(*m, {{"pEntrada", "1"},
                    {"pListarICMS", "1"},
                    {"pCodigoEmpresa", "1"},
                    {"pCodigoEstab", "1"},
                    {"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "31/01/2026"}});
        m->Executar();
        // Copied as text before anything is changed, since the dataset itself is altered next.
        first = Rows(Cursor(*m, "nClientDataSet"), {"NumeroNF", "AliqImposto"});
        // The line enters the database between the two runs. A second run that shows it has
        // queried; one that does not has used the kept rows.
        db->Exec(kNewLine);
        c.BetweenPasses(*m);
      } else {
        m->Executar();
        // Delivered as after a query: load order, no index, on the first row.
        EXPECT_EQ(Cursor(*m, "nClientDataSet")->GetIndexFieldNames(), "");
        EXPECT_EQ(Cursor(*m, "nClientDataSet")->RecNo(), 1);
        second = Rows(Cursor(*m, "nClientDataSet"), {"NumeroNF", "AliqImposto"});
      }
    });
    // Notes 123 twice and 7 once. This also stops the test if the first pass never filled the
    // list, when two empty lists would compare as equal.
    ASSERT_EQ(first.size(), 3u);
    if (c.Queried) {
      EXPECT_NE(second, first);
      // Exactly one new line: the query's rows have replaced the earlier ones and were not added
      // to them.
      EXPECT_EQ(std::count(second.begin(), second.end(), "7|7"), 1);
      EXPECT_EQ(std::count(second.begin(), second.end(), "999|17"), 0);
    } else {
      EXPECT_EQ(second, first);
    }
  }

  // Outside a print, and in the next print, every run queries.
  db->Exec("delete from LCTOFISENTCFOP where ALIQIMPOSTO = 7");
  auto m = Module("TnFisDPListarLctoFisFisco");
  SetAll(*m, {{"pEntrada", "1"},
              {"pListarICMS", "1"},
              {"pCodigoEmpresa", "1"},
              {"pCodigoEstab", "1"},
              {"pDataInicial", "01/01/2026"},
              {"pDataFinal", "31/01/2026"}});
  // The provider runs only in the last pass of this print, so its rows are as recent as they can
  // be when the next print begins.
  PrintTwice([&](int pass) {
    if (pass == 2) m->Executar();
  });
  db->Exec(kNewLine);
  // The parameters and rows are unchanged since the first print, so only the start of another
  // print can be the reason to query. The expected four rows are the three of the fixture plus the
  // new line.
  PrintTwice([&](int pass) {
    if (pass == 1) m->Executar();
  });
  EXPECT_EQ(Cursor(*m, "nClientDataSet")->RecordCount(), 4);
  db->Exec("delete from LCTOFISENTCFOP where ALIQIMPOSTO = 7");
  // Run outside a print, with the line deleted just before: three rows again show that nothing was
  // kept.
  m->Executar();
  EXPECT_EQ(Cursor(*m, "nClientDataSet")->RecordCount(), 3);
}

TEST_P(RegModules, UnknownNamesRaise) {
  FIXTURE_DB_OR_SKIP(db);
  auto m = Module("TnFisDPListarLctoFisFisco");
  // A misspelled parameter must raise and not be ignored, or a report would run with a setting
  // missing.
  EXPECT_THROW(m->Params()->Param("pNaoExiste"), Exception);
  // Reading a property by name is more lenient: here it gives an empty variant instead of raising.
  EXPECT_EQ(m->GetPropertyValue("ListaUF").VarType(), TVarType::varEmpty);
  EXPECT_THROW(Nutilform::CriarDMNovo("TnFisDPNaoExiste", nullptr), Exception);
  // The registry finds a module whatever the case of its name.
  EXPECT_TRUE(Nutilform::ModuleRegistered("tnfisdplistarlctofisfisco"));
}

TEST_P(RegModules, BookObservations) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  auto m = Module("TnGemDPListarControleLivroObs");
  // Book type 1 for all the cases; the observation stored for type 2 must therefore never appear.
  m->Params()->Param("pTipoLivro")->SetValue("1");
  struct Case {
    const char* empresa;
    const char* estab;
    const char* ini;
    const char* fim;
    std::vector<String> want;
  };
  // An observation applies when its validity overlaps the range, without having to cover it: the
  // one of company 2 ends on 15/01/2026 and is still given for the whole of January. A blank
  // company and establishment remove those filters and bring the observations of all of them.
  const Case cases[] = {
      {"1", "1", "01/01/2026", "31/01/2026", {"Escrituração por processamento eletrônico."}},
      {"1", "1", "01/04/2026", "30/04/2026", {"Escrituração por processamento eletrônico.", "Observação de abril"}},
      {"1", "1", "01/12/2025", "31/12/2025", {}},
      {"1", "2", "01/04/2026", "30/04/2026", {"Observação da filial"}},
      // The combined register passes only the dates.
      {"",
       "",
       "01/01/2026",
       "31/01/2026",
       {"Escrituração por processamento eletrônico.", "Observação da filial", "Observação da empresa 2"}},
  };
  // One module serves every case, so the blank codes of the last one also have to clear the values
  // set before.
  for (const Case& c : cases) {
    SetAll(*m,
           {{"pCodigoEmpresa", c.empresa}, {"pCodigoEstab", c.estab}, {"pDataInicial", c.ini}, {"pDataFinal", c.fim}});
    m->Executar();
    EXPECT_EQ(Rows(Cursor(*m, "nClientDataSet"), {"Texto"}), c.want) << c.empresa << "/" << c.estab << " " << c.ini;
  }
}

// The ISS book's sources: the services taken with ISSQN withheld as lines of origin "C" (none for a withholding
// whose entry document is listed itself), and the CST of each document from its ISSQN lines.
TEST_P(RegModules, ServicesBookIssSources) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(kData);
  // Withholding 1 repeats note 40 of entry 110, same party and series; withholding 2 has tax but
  // no CST; withholding 3 has a CST but zero base and tax. Exit 202 has two ISSQN lines, with CST
  // 1 and 6, and exit 203 has one without CST. Together they separate the rules of the two modules
  // tested below.
  db->Exec(R"(
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, 1, 1933, 'Serviço tomado', 0, '4102');
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, SERIENF, VALORCONTABIL, CANCELADA) values (1, 110, 1, 10, 'RS', '2026-01-21', 40, 'NFS', 'A', 300, '0');
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS,
  VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CSTISS) values
  (1, 110, 1933, 3, 5, 1, '2026-01-21', 300, 300, 15, 0, 0, 0, 7);
insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, ESPECIENF, SERIENF,
  CODIGOCFOP, CODIGOPESSOA, VALORCONTABIL, BASECALCULOISSQN, ALIQISSQN, VALORISSQN, CSTISS) values
  (1, 1, 1, '2026-01-21', 40, 'NFS', 'A', 1933, 10, 300, 300, 5, 15, 2),
  (1, 2, 1, '2026-01-22', 41, 'NFS', 'A', 1933, 11, 200, 200, 2, 4, null),
  (1, 3, 1, '2026-01-23', 42, 'NFS', 'A', 1933, 11, 100, 0, 0, 0, 4);
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS,
  VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CSTISS) values
  (1, 202, 5933, 3, 2, 1, '2026-01-16', 40, 40, 0.8, 0, 0, 0, 1),
  (1, 202, 5933, 3, 5, 1, '2026-01-16', 40, 40, 2, 0, 0, 0, 6),
  (1, 203, 5933, 3, 5, 1, '2026-01-17', 70, 70, 3.5, 0, 0, 0, null);
)");
  auto m = Module("TnFisDPListarLctoFisFisco");
  SetAll(*m, {{"pCodigoEmpresa", "1"},
              {"pCodigoEstab", "1"},
              {"pDataInicial", "01/01/2026"},
              {"pDataFinal", "31/01/2026"},
              {"pListarISS", "1"},
              {"pEntrada", "1"},
              {"pEntradaRet", "1"},
              {"pListarDadosPessoa", "1"}});
  m->Executar();
  std::vector<String> c;
  for (const String& r :
       Rows(Cursor(*m, "nClientDataSet"), {"Origem", "NumeroNF", "BaseImposto", "ValorImposto", "TipoImposto",
                                           "ContaCtbLivro", "ChaveLcto", "NomePessoa"}))
    if (r.rfind("C|", 0) == 0 || r.rfind("A|", 0) == 0) c.push_back(r);
  // Withholding 1 is dropped in favour of entry 110, and withholding 3, with no tax, is not listed
  // either. The line "C" carries its own key, 2, in ChaveLcto and takes the account 4102 from CFOP
  // 1933, as the entry does.
  EXPECT_EQ(c, (std::vector<String>{"A|40|300|15|3|4102|110|FORNECEDOR GAÚCHO LTDA",
                                    "C|41|200|4|3|4102|2|INDÚSTRIA PAULISTA SA"}));
  // Without pEntradaRet nothing of the withholdings.
  m->Params()->Param("pEntradaRet")->SetValue("0");
  m->Executar();
  for (const String& r : Rows(Cursor(*m, "nClientDataSet"), {"Origem"})) EXPECT_NE(r, "C");

  auto iss = Module("TnFisDPListarLctoFisISS");
  struct Case {
    const char* saida;
    const char* ret;
    const char* entrada;
    // Here withholding 1 does appear, as "C|1|2", since this module reads the withholdings without
    // comparing them with the entries. Number 2 has no CST and gives no row. Exit 202 gives the
    // higher of 1 and 6, and exit 203 gives nothing. Rows are sorted by origin, so "A" precedes
    // "B" although the exits are queried first.
    std::vector<String> want;
  } cases[] = {
      {"1", "1", "0", {"B|202|6", "C|1|2", "C|3|4"}},
      {"0", "0", "1", {"A|110|7"}},
      {"1", "0", "1", {"A|110|7", "B|202|6"}},
      {"0", "0", "0", {}},
  };
  for (const Case& k : cases) {
    // Puts the flags back to their defaults and empties the result, so the last case, with no flag
    // set, cannot pass or fail on rows left by the one before.
    iss->Reiniciar();
    SetAll(*iss, {{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "1"},
                  {"pDataInicial", "01/01/2026"},
                  {"pDataFinal", "31/01/2026"},
                  {"pListarSaida", k.saida},
                  {"pListarEntradaRet", k.ret},
                  {"pListarEntrada", k.entrada}});
    iss->Executar();
    EXPECT_EQ(Rows(Cursor(*iss, "nClientDataSet"), {"ORIGEM", "CHAVELCTOFIS", "CST"}), k.want)
        << k.saida << k.ret << k.entrada;
  }
}

// Runs the whole suite against both databases, so the modules' SQL has to give the same rows in
// the same order on each.
INSTANTIATE_TEST_SUITE_P(Backends, RegModules, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);
