// The state modules as the statements read them: SP, DF and GO over a month of documents and totals (rows,
// total rows, masks, the run contract), every component delivered after every run, the period of any caller,
// zero rows dropped on request, and the registry refusing a second declaration.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"
#include "host/modules/asm/internal/ModuleRun.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// The master data the tests share: states, municipalities, persons, the CFOPs of establishments 1,
// 4 and 5, and the operation items. Tests add their own states, operations and CFOPs after it, so
// a row added here must not repeat a key that a test inserts later. Establishment 9 is absent on
// purpose of the empty-run test, which needs one without movement.
const char* const kData = R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SP', 'São Paulo', '1'), ('DF', 'Distrito Federal', '1'),
  ('GO', 'Goiás', '1'), ('AM', 'Amazonas', '1'), ('RJ', 'Rio de Janeiro', '1'), ('MG', 'Minas Gerais', '1'),
  ('BA', 'Bahia', '1'), ('MS', 'Mato Grosso do Sul', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3550308, 'São Paulo'),
  ('SP', 3509502, 'Campinas'), ('AM', 1302603, 'Manaus');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values
  (1, 'FORNECEDOR SP', 2, '11111111000101', '0', '1', 'SP'), (2, 'FORNECEDOR MG', 2, '22222222000102', '0', '1', 'MG'),
  (3, 'CLIENTE RJ', 2, '33333333000103', '0', '1', 'RJ'), (4, 'CONSUMIDOR RJ', 1, '12345678909', '0', '0', 'RJ'),
  (5, 'DISTRIBUIDORA MANAUS', 2, '55555555000105', '0', '1', 'AM');
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values
  (1, 1, 1102, 'Compra para comercialização', 0), (1, 1, 2102, 'Compra de outro estado', 0),
  (1, 1, 5102, 'Venda de mercadoria', 0), (1, 1, 6102, 'Venda a outro estado', 0),
  (1, 1, 6108, 'Venda a não contribuinte', 0), (1, 1, 6109, 'Venda para a ZFM', 0),
  (1, 4, 1102, 'Compra para comercialização', 0), (1, 4, 5102, 'Venda de mercadoria', 0),
  (1, 5, 5102, 'Venda de mercadoria', 0);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (17000, 'DÉBITO DO IMPOSTO', null), (17005, 'Por saídas com débito do imposto', '051'),
  (17010, 'Outros débitos', '052'), (17600, 'SUBSTITUIÇÃO TRIBUTÁRIA', null), (17605, 'ICMS retido', '051'),
  (17700, 'Compras de produtores rurais', '1.1'), (17740, 'Serviços de transporte', '2.1'),
  (17780, 'Vendas fora do estabelecimento', '3.1'), (17800, 'Registro de exportação', null),
  (38400, 'Débitos por saídas', null), (38550, 'ICMS ST retido', null), (38600, 'Contábil', null),
  (38601, 'Base', null), (38602, 'Imposto', null), (38610, 'Contábil', null);
)";

// A line of a document: CFOP, tax kind, amounts (contábil, base, tax, exempt, other).
struct Linha {
  // The tax kind decides which column a line feeds. Kind 1 carries the ICMS amounts and the
  // document's total; in the expected rows kind 13 ends up in the ST columns and kind 10 among the
  // other taxes.
  int Cfop, Tipo;
  // The order matters, because the tests fill these by position. The rate has no member here:
  // Documento writes 12 for each line, and a test that needs another rate updates the table
  // afterwards.
  double Contabil, Base, Imposto, Isentas, Outras;
};

// Runs each test against the database backend named by the parameter. Every test starts from a
// fresh fixture, so documents and totals inserted by one test are not there for the next, and each
// test loads the rows it needs itself.
class StateModules : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    // A null result means that the backend cannot be reached. The skip in SetUp also keeps the
    // test body from running, so the bodies can use db without checking it.
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
  }

  // Writes one document header and its CFOP lines, as an entry or an exit. The key also serves as
  // the invoice number, which is why the free-zone rows show 4 and 5 as NumeroNF. Keys must be
  // unique within a side; entry 1 and exit 1 can exist together because they go to different
  // tables. For entries the contribuinte argument is ignored.
  void Documento(bool entrada, int estab, int chave, int pessoa, const char* uf, const char* data,
                 std::initializer_list<Linha> linhas, const char* contribuinte = "1", const char* cancelada = "0",
                 int munic = 0) {
    // The suffix picks both the table and the name of its key column, such as LCTOFISSAI with
    // CHAVELCTOFISSAI, so that one statement text serves both sides.
    const String lado = entrada ? "ENT" : "SAI";
    double total = 0;
    // Lines of other taxes repeat the accounting amount of the ICMS line, so adding them would
    // double the total: a document with 1000 under kind 1 and 1000 under kind 10 is worth 1000. A
    // document without a kind 1 line gets a header total of 0.
    for (const Linha& l : linhas)
      if (l.Tipo == 1) total += l.Contabil;
    // CONTRIBUINTE is written for exits only. Its column, its placeholder and its value are added
    // under the same condition and stand last in all three places; a new column must keep the
    // value list in the order of the placeholders. A munic of 0 is stored as null.
    db->Conn().ExecSQL("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
                           ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC, DATALCTOFIS, DATAEMISSAO, "
                           "NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA" +
                           (entrada ? String() : String(", CONTRIBUINTE")) +
                           ") values (1, :k, :e, :p, :uf, :m, :d, "
                           ":d2, :nf, 'NFE', :v, :c" +
                           (entrada ? String() : String(", :ct")) + ")",
                       entrada ? VarArrayOf({chave, estab, pessoa, uf, munic ? Variant(munic) : Variant(Null),
                                             StrToDate(data), StrToDate(data), chave, total, cancelada})
                               : VarArrayOf({chave, estab, pessoa, uf, munic ? Variant(munic) : Variant(Null),
                                             StrToDate(data), StrToDate(data), chave, total, cancelada, contribuinte}));
    // The lines repeat the establishment and the date of the header. A test that changes one of
    // these on a header by hand has to consider the line rows as well.
    for (const Linha& l : linhas)
      db->Conn().ExecSQL("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
                             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, "
                             "BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values "
                             "(1, :k, :c, :t, 12, :e, :d, :v, :b, :i, :is, :o, 0)",
                         VarArrayOf({chave, l.Cfop, l.Tipo, estab, StrToDate(data), l.Contabil, l.Base, l.Imposto,
                                     l.Isentas, l.Outras}));
  }

  // Owns the database of the running test. It is null when SetUp skipped.
  std::unique_ptr<fixture::TestDatabase> db;
};

using modulerun::Cursor;
using modulerun::Executar;
using modulerun::Module;
using modulerun::Rows;

// The statements' components of each module.
const std::pair<const char*, std::vector<const char*>> kComponentes[] = {
    {"TnFisDPGerarICMSSP",
     {"cdsEntrada", "cdsSaida", "cdsEntInter", "cdsSaiInter", "cdsZonaFranca", "cdsDIPAMB1", "cdsDIPAMB2", "cdsDIPAMB3",
      "cdsProp", "cdsSubstTribut", "cdsExportacao"}},
    {"TnFisDPGerarICMSDF",
     {"cdsEntrada", "cdsSaida", "cdsTotalUF", "cdsCredito", "cdsDebito", "cdsSubTribut", "cdsApuracao", "cdsObrigacao",
      "cdsDebitoEst"}},
    {"TnFisDPGerarICMSGO",
     {"cdsEntradas", "cdsSaidas", "cdsDebitos", "cdsCreditos", "cdsInformacoesAdicionais", "cdsAbatimentoDed",
      "cdsApuracao", "cdsSubTributaria", "cdsControleCred", "cdsICMSRecolher", "cdsContrib"}},
    {"TnFisDPGerarICMSBA",
     {"cdsQuadro08", "cdsQuadro09", "cdsQuadro12", "cdsQuadro13", "cdsQuadro14", "cdsDesenvolve", "cdsQuadro15a18",
      "cdsQuadro19e20", "cdsQuadro21", "cdsCSDMA", "cdsICMSRecolher"}},
    {"TnFisDPGerarICMSMG",
     {"cdsEntrada", "cdsSaida", "cdsOutroCredDeb", "cdsSubTribut", "cdsApuracao", "cdsObrigacoes", "cdsICMSRecolher",
      "cdsInfoCompl", "cdsInfoEconom", "cdsInfoSimplesNacional", "cdsEstoque", "cdsDRO", "cdsEntradaDAMEF",
      "cdsSaidaDAMEF", "cdsEntOutraOpe", "cdsExclVAF", "cdsTotalUFEnt", "cdsTotalUFSai"}},
    {"TnFisDPGerarICMSMS",
     {"cdsContrib", "cdsEntradas", "cdsSaidas", "cdsApuracao", "cdsImpostoRecolher", "cdsSubTributaria", "cdsDifAliq",
      "cdsEstoques", "cdsAtivo", "cdsPassivo", "cdsDRE"}},
};

// Checks how tax kinds, contributor flag and state spread over the columns of the SP statement.
// The run is given a day in the middle of March and must still take the documents from the 5th to
// the 14th.
TEST_P(StateModules, SPMovementByCfopStateAndFreeZone) {
  db->Exec(kData);
  // One purchase with two tax lines gives one row: 180 goes to ValorImposto and the 100 of kind 10
  // to ValorOutrosImpostos, while the accounting amount stays 1000.
  Documento(true, 1, 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 180, 0, 0}, {1102, 10, 1000, 1000, 100, 0, 0}});
  // Base 400 plus 100 of others make up the accounting 500. The kind 13 line brings the 35
  // expected in ValorSubstituicao.
  Documento(true, 1, 2, 2, "MG", "06/03/2026", {{2102, 1, 500, 400, 48, 0, 100}, {2102, 13, 500, 500, 35, 0, 0}});
  Documento(false, 1, 1, 1, "SP", "10/03/2026", {{5102, 1, 300, 300, 54, 0, 0}});
  Documento(false, 1, 2, 3, "RJ", "11/03/2026", {{6102, 1, 200, 200, 24, 0, 0}});
  // The "0" marks a sale to a non-contributor, so its 150 must appear in ValorContabilNContrib and
  // leave ValorContabilContrib at 0.
  Documento(false, 1, 3, 4, "RJ", "12/03/2026", {{6108, 1, 150, 150, 18, 0, 0}}, "0");
  // Two exempt sales to the same person and municipality: the free-zone cursor must list them one
  // by one, while the interstate cursor adds them up to 1500.
  Documento(false, 1, 4, 5, "AM", "13/03/2026", {{6109, 1, 800, 0, 0, 800, 0}}, "1", "0", 1302603);
  Documento(false, 1, 5, 5, "AM", "14/03/2026", {{6109, 1, 700, 0, 0, 700, 0}}, "1", "0", 1302603);
  Documento(false, 1, 6, 3, "RJ", "15/03/2026", {{6102, 1, 999, 999, 99, 0, 0}}, "1", "1");  // cancelled
  Documento(false, 1, 7, 3, "RJ", "02/04/2026", {{6102, 1, 77, 77, 7, 0, 0}});               // next month
  auto m = Module("TnFisDPGerarICMSSP");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "15/03/2026"}});

  // Type 3 rows are the CFOPs and type 4 is their sum: 1000 + 500 = 1500, base 1000 + 400 = 1400,
  // tax 180 + 48 = 228. The CFOP comes as dotted text.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntrada"), {"TipoRegistro", "CodigoCFOP", "ValorContabil", "BaseCalculo",
                                            "ValorImposto", "ValorOutros", "ValorSubstituicao", "ValorOutrosImpostos"}),
            (std::vector<String>{"3|1.102|1000|1000|180|0|0|100", "3|2.102|500|400|48|100|35|0",
                                 "4|Total|1500|1400|228|100|35|100"}));
  // The purchase inside the state, CFOP 1102, must not show here, so the total equals the only
  // interstate row.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntInter"), {"TipoRegistro", "CodigoCFOP", "SiglaEstado", "Imposto", "OutrosProdutos"}),
            (std::vector<String>{"3|2.102|MG|48|35", "4|Total||48|35"}));
  // The two Manaus sales become one row of 1500. The totals are 200 + 1500 = 1700 for
  // contributors, 150 for the rest, and tax 24 + 18 + 0 = 42. The 999 of the cancelled document
  // and the 77 of April would show up in the RJ row if they were counted.
  EXPECT_EQ(Rows(Cursor(*m, "cdsSaiInter"), {"TipoRegistro", "CodigoCFOP", "SiglaEstado", "ValorContabilContrib",
                                             "ValorContabilNContrib", "Imposto"}),
            (std::vector<String>{"3|6.102|RJ|200|0|24", "3|6.108|RJ|0|150|18", "3|6.109|AM|1500|0|0",
                                 "4|Total||1700|150|42"}));
  // The free-trade zone: the CFOP, its documents, its total.
  EXPECT_EQ(Rows(Cursor(*m, "cdsZonaFranca"),
                 {"TipoRegistro", "CodigoCFOP", "DataEmissao", "NumeroNF", "NomeMunic", "InscricaoFederal", "Valor"}),
            (std::vector<String>{"1|6.109|||||1500", "3|6.109|13/03/2026|4|Manaus|55555555000105|800",
                                 "3|6.109|14/03/2026|5|Manaus|55555555000105|700", "4|6.109|||||1500"}));
  // Without totals the blocks of items are delivered empty, with their columns.
  for (const char* c : {"cdsProp", "cdsDIPAMB1", "cdsExportacao"}) EXPECT_TRUE(Cursor(*m, c)->IsEmpty()) << c;
  // Pins both the position, counted from 0, and the spelling of the column name, even though the
  // cursor holds no rows.
  EXPECT_EQ(Cursor(*m, "cdsDIPAMB2")->Fields(6)->FieldName(), "CODIGOESTAD");
}

TEST_P(StateModules, SPAssessmentDipamAndExportsFromTheTotals) {
  db->Exec(kData);
  // SEQ 0 holds the amount of an item and higher numbers its detail rows. What VALORTEXTO means
  // depends on the item: a description for 17010, a municipality code for 17700 and 17740, a
  // register number for 17800. The April row must stay out of the March run.
  db->Exec(R"(
insert into TOTALICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 1, '2026-03-01', 0, 17000, null, 0), (1, 1, '2026-03-01', 0, 17005, null, 540),
  (1, 1, '2026-03-01', 0, 17010, null, 30), (1, 1, '2026-03-01', 1, 17010, 'Diferença apurada em revisão', 30),
  (1, 1, '2026-03-01', 0, 17605, null, 35),
  (1, 1, '2026-03-01', 1, 17700, '3550308', 1200), (1, 1, '2026-03-01', 2, 17700, '3509502', 800),
  (1, 1, '2026-03-01', 1, 17740, '3509502', 50), (1, 1, '2026-03-01', 0, 17780, null, 90),
  (1, 1, '2026-03-01', 1, 17800, '2603456789-001', 0), (1, 1, '2026-03-01', 2, 17800, '2603456790-001', 0),
  (1, 1, '2026-04-01', 0, 17005, null, 1);
)");
  auto m = Module("TnFisDPGerarICMSSP");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}});
  // An item without classification is a type 1 heading, the SEQ 0 rows with one are type 2, and
  // the SEQ 1 row of 17010 is type 3 and shows its own text in place of the item's description.
  EXPECT_EQ(Rows(Cursor(*m, "cdsProp"), {"TipoRegistro", "CodigoOperacao", "Classif", "Descricao", "Valor"}),
            (std::vector<String>{"1|17000||DÉBITO DO IMPOSTO|0", "2|17005|051|Por saídas com débito do imposto|540",
                                 "2|17010|052|Outros débitos|30", "3|17010|052|Diferença apurada em revisão|30"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsSubstTribut"), {"TipoRegistro", "Descricao", "Valor"}),
            (std::vector<String>{"2|ICMS retido|35"}));
  // The code in VALORTEXTO is resolved to the name of the municipality: '3509502' becomes
  // Campinas. Campinas comes first although its SEQ is 2, so the rows do not follow SEQ. The
  // closing type 4 row adds 800 + 1200 = 2000.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDIPAMB1"),
                 {"TipoRegistro", "CODIGOESTAD", "CodigoMunic", "NomeMunic", "Classificacao", "Valor"}),
            (std::vector<String>{"3|SP|3509502|Campinas|1.1 - Compras de produtores rurais|800",
                                 "3|SP|3550308|São Paulo|1.1 - Compras de produtores rurais|1200", "4|||||2000"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsDIPAMB2"), {"TipoRegistro", "NomeMunic", "Valor"}),
            (std::vector<String>{"3|Campinas|50", "4||50"}));
  // This item comes from a SEQ 0 row without a municipality, and the list has no total row.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDIPAMB3"), {"Classificacao", "Valor"}),
            (std::vector<String>{"3.1 - Vendas fora do estabelecimento|90"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsExportacao"), {"NumeroRegistro"}),
            (std::vector<String>{"2603456789-001", "2603456790-001"}));

  // Zero rows dropped on request: the heading of 0 goes, a heading without amounts would stay.
  Executar(*m, {{"pOcultarZerados", "1"}});
  // The second run gave only pOcultarZerados; company, establishment and date still stand from the
  // first run. The detail of 17010 stays next to its item because its 30 is not zero.
  EXPECT_EQ(Rows(Cursor(*m, "cdsProp"), {"CodigoOperacao", "Valor"}),
            (std::vector<String>{"17005|540", "17010|30", "17010|30"}));
}

// Mixes the two sources of the DF statement: the lists by state and by item come from TOTALICMSDF,
// the movement from a real document.
TEST_P(StateModules, DFTotalsByStateAndMovement) {
  db->Exec(kData);
  // The state is in VALORTEXTO. Items 38600 and 38602 are the accounting amount and the tax of
  // entries, 38610 the accounting amount of exits; items of one SEQ form one row. GO gets an
  // accounting amount but no tax, to see the missing amount stay null.
  db->Exec(R"(
insert into TOTALICMSDF (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 5, '2026-03-01', 1, 38600, 'SP', 1000), (1, 5, '2026-03-01', 1, 38602, 'SP', 120),
  (1, 5, '2026-03-01', 2, 38610, 'SP', 300), (1, 5, '2026-03-01', 3, 38600, 'GO', 50),
  (1, 5, '2026-03-01', 0, 38550, null, 44), (1, 5, '2026-03-01', 0, 38400, null, 100);
)");
  Documento(false, 5, 1, 1, "DF", "10/03/2026", {{5102, 1, 300, 300, 54, 0, 0}});
  auto m = Module("TnFisDPGerarICMSDF");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "5"}, {"pDataInicial", "15/03/2026"}});
  // Each state opens with a type 2 row that sums its origins: SP has 1000 + 300 = 1300. Its tax is
  // 120 although the exits have none, so a null does not wipe out the sum. For GO all tax amounts
  // are null and the sum is null too.
  EXPECT_EQ(Rows(Cursor(*m, "cdsTotalUF"), {"TipoReg", "Origem", "UF", "ValorContabil", "ValorImposto"}),
            (std::vector<String>{"2||GO|50|", "1|Entradas|GO|50|", "2||SP|1300|120", "1|Entradas|SP|1000|120",
                                 "1|Saídas|SP|300|"}));
  // CFOP and description are joined into one text here, unlike the SP cursors, and the total row
  // is type 2.
  EXPECT_EQ(Rows(Cursor(*m, "cdsSaida"), {"TipoReg", "Movimento", "ValorContabil", "ValorImposto"}),
            (std::vector<String>{"1|5.102 - Venda de mercadoria|300|54", "2|Total|300|54"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsSubTribut"), {"Descricao", "Valor"}), (std::vector<String>{"ICMS ST retido|44"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsDebito"), {"CodigoOperacaoFis", "Valor"}), (std::vector<String>{"38400|100"}));
  // Only an exit was recorded. The entry amounts in TOTALICMSDF must not leak into the movement by
  // CFOP.
  EXPECT_TRUE(Cursor(*m, "cdsEntrada")->IsEmpty());
}

TEST_P(StateModules, GOCreditControlAndIcmsToPay) {
  db->Exec(kData);
  // Sets up a credit-control line from three items of SEQ 1, linked through TOTALICMSDETALHE to
  // operation 39010. Tax 1 has a due date for March and tax 2 has none, so tax 2 must fall back to
  // its entry date, 20/03. The third debit has the origin 'DF' and must not be listed.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (36005, 'Por saídas'), (36110, 'Por entradas'),
  (36600, 'Anterior'), (36601, 'Apropriado'), (36604, 'Saldo'), (39010, 'Crédito outorgado');
insert into TOTALICMSGO (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 4, '2026-03-01', 0, 36005, null, 900), (1, 4, '2026-03-01', 0, 36110, null, 0),
  (1, 4, '2026-03-01', 1, 36600, 'Crédito outorgado', 10), (1, 4, '2026-03-01', 1, 36601, 'Crédito outorgado', 5),
  (1, 4, '2026-03-01', 1, 36604, 'Crédito outorgado', 15);
insert into TOTALICMSDETALHE (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CLASSIF) values
  (1, 4, '2026-03-01', 1, 36600, 39010);
insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL,
  DATAVENCIMENTO) values (1, 1, '2026-03-01', '2026-03-31', '2026-04-10');
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, ORIGEMDADO,
  CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 4, '2026-03-31', 1, 1, 1, 1, 'GO', 1, 900),
  (1, 4, '2026-03-20', 2, 2, 1, 1, 'GO', 1, 12), (1, 4, '2026-03-31', 3, 1, 1, 1, 'DF', 1, 5);
)");
  // The document comes from SP, so for the GO module the ST amount of 30 belongs to the other
  // states and the column of its own state stays 0.
  Documento(true, 4, 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 120, 0, 0}, {1102, 13, 1000, 1000, 30, 0, 0}});
  auto m = Module("TnFisDPGerarICMSGO");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/03/2026"}});
  // The total row is type 2, has no CFOP and carries the word Total in Natureza.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntradas"),
                 {"TipoReg", "CFOP", "Natureza", "ICMSCreditado", "ICMSSubs", "ICMSSubsEstado", "ICMSSubsOutrasUF"}),
            (std::vector<String>{"0|1.102|Compra para comercialização|120|30|0|30", "2||Total|120|30|0|30"}));
  // Three items become the columns of one row: 36600 gives 10, 36601 gives 5 and 36604 gives 15.
  // The code shown is 39010 from the detail table, not the item's own. No item feeds the transfers
  // received, so that column is null.
  EXPECT_EQ(Rows(Cursor(*m, "cdsControleCred"), {"CodigoOperacao", "Descricao", "CredPerAnt", "TotalCredAproPeriodo",
                                                 "TotalCredRecebTransf", "SaldoCreditoFiscalTransp"}),
            (std::vector<String>{"39010|Crédito outorgado|10|5||15"}));
  // Item 36110 is in the table too, but it is no debit and must not appear in this list.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDebitos"), {"CodigoOperacao", "Descricao", "Valor"}),
            (std::vector<String>{"36005|Por saídas|900"}));
  // The debits of GO; a tax without a due date for the period has no period dates.
  EXPECT_EQ(Rows(Cursor(*m, "cdsICMSRecolher"),
                 {"DataInicial", "DataFinal", "DataVencimento", "CodigoImposto", "ValorDebito"}),
            (std::vector<String>{"||20/03/2026|2|12", "01/03/2026|31/03/2026|10/04/2026|1|900"}));
}

// A masked column delivers its number as formatted text (a null stays null) and is left out of the totals; a
// heading whose amounts are all null stays when zero rows are dropped.
TEST_P(StateModules, MaskedColumnsAndHeadingsWithoutAmounts) {
  db->Exec(kData);
  // Covers a heading of 0, an amount with a thousands separator and a negative amount, the cases
  // where number and formatted text differ most.
  db->Exec(R"(
insert into TOTALICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 1, '2026-03-01', 0, 17000, null, 0), (1, 1, '2026-03-01', 0, 17005, null, 1234.5),
  (1, 1, '2026-03-01', 0, 17010, null, -7);
)");
  // Texto and Valor compute the same expression and differ only in type and mask, so any
  // difference between them comes from the mask. The case expression gives null for 17000 and
  // thereby makes a heading without amounts. The total row is to carry 2 in Tipo. The declaration
  // is static so that it outlives the module built from it.
  static const quadro::Modulo decl{
      .Classe = "TnTesteMascara",
      .Estado = "SP",
      .Datas = quadro::Periodo::Qualquer,
      .Cursores = {{.Nome = "cdsLista",
                    .Origem = quadro::Fonte::TotalICMS,
                    .Codigos = {{17000, 17099}},
                    .Colunas = {{"Tipo", ftInteger, 0, "1"},
                                {"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"Texto", ftString, 20, "case when T.CODIGOOPERACAOFIS > 17000 then T.VALORTOTAL end",
                                 nullptr, "#,##0.00"},
                                {"Valor", ftFloat, 0, "case when T.CODIGOOPERACAOFIS > 17000 then T.VALORTOTAL end"}},
                    .Ordem = "T.CODIGOOPERACAOFIS",
                    .Totais = {{.Tipo = "Tipo", .Codigo = 2}}}}};
  // Built straight from the declaration, without the registry, so the test class name is not
  // registered for the rest of the program.
  TnFisDPQuadro m(nullptr, decl);
  Executar(m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}});
  // The mask "#,##0.00" comes out with the Brazilian separators: 1234.5 becomes 1.234,50. The
  // total adds 1234.5 - 7 = 1227.5 in Valor and leaves Texto null.
  EXPECT_EQ(Rows(Cursor(m, "cdsLista"), {"Tipo", "Codigo", "Texto", "Valor"}),
            (std::vector<String>{"1|17000||", "1|17005|1.234,50|1234,5", "1|17010|-7,00|-7", "2|||1227,5"}));
  Executar(m, {{"pOcultarZerados", "1"}});
  // All four rows stay. 17000 has null amounts, not 0, and that is what sets it apart from the
  // heading of 0 that the SP list drops.
  EXPECT_EQ(Rows(Cursor(m, "cdsLista"), {"Codigo", "Texto"}),
            (std::vector<String>{"17000|", "17005|1.234,50", "17010|-7,00", "|"}));
}

// Every component, after every run: empty ones, freed ones, a range run that loads none of them.
TEST_P(StateModules, EveryComponentAfterEveryRun) {
  db->Exec(kData);
  // The expected names are kept by hand in the table above. A component added to a module is
  // checked here only once it is entered there.
  for (const auto& [classe, componentes] : kComponentes) {
    SCOPED_TRACE(classe);
    auto m = Module(classe);
    // No data exists for establishment 9, so the components must come from the declaration and not
    // from loaded rows.
    Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/03/2026"}});
    for (const char* c : componentes) {
      // An assertion, because the next line works on the cursor and could not go on without the
      // component.
      ASSERT_NE(m->FindComponent(c), nullptr) << c;
      EXPECT_TRUE(Cursor(*m, c)->IsEmpty()) << c;
    }
    // The report frees some; the next run gives them back.
    delete m->FindComponent(componentes.front());
    // Deleting a component removes it from its owner, so FindComponent would give null from here
    // until the next run creates it again. Pointers taken before the deletion are no longer valid.
    delete m->FindComponent(componentes.back());
    // Runs with the parameters already set, as a caller does who prints the same report twice.
    m->Executar();
    for (const char* c : componentes) EXPECT_NE(m->FindComponent(c), nullptr) << c;
  }
  // A range run delivers the monthly cursors empty.
  Documento(false, 1, 1, 1, "SP", "10/03/2026", {{5102, 1, 300, 300, 54, 0, 0}});
  // First a month run that has rows, then a range run on the same module. The range includes
  // March, so the cursor being empty afterwards shows that the monthly cursors are cleared and not
  // loaded, rather than that no document matched.
  auto m = Module("TnFisDPGerarICMSSP");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}});
  EXPECT_FALSE(Cursor(*m, "cdsSaida")->IsEmpty());
  Executar(*m, {{"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "31/03/2026"}});
  EXPECT_TRUE(Cursor(*m, "cdsSaida")->IsEmpty());
}

// The SP book and the SP statement read cursors of the same names from one module: the book's run (its own dates
// given) loads the book's shapes, any other run the statement's; cursors of one name must declare the same columns.
TEST_P(StateModules, OneModuleForTwoCallers) {
  db->Exec(kData);
  Documento(false, 1, 1, 1, "SP", "10/03/2026", {{5102, 1, 300, 300, 54, 0, 0}});
  auto m = Module("TnFisDPGerarICMSSP");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}});
  // The shape of the statement: a type 3 row per CFOP and a type 4 total.
  EXPECT_EQ(Rows(Cursor(*m, "cdsSaida"), {"TipoRegistro", "ValorContabil"}), (std::vector<String>{"3|300", "4|300"}));
  // pDataInicial is still set from the run before. The pair of Espec dates must win over it and
  // switch the same cursor to the other shape.
  Executar(*m, {{"pDataInicialEspec", "01/03/2026"}, {"pDataFinalEspec", "31/03/2026"}});
  // The shape of the book: type 0 rows with a plain CFOP, then a type 1 subtotal under the first
  // digit, so 5102 is summed in 5000.
  EXPECT_EQ(Rows(Cursor(*m, "cdsSaida"), {"TipoRegistro", "CodigoCFOP", "ValorContabil"}),
            (std::vector<String>{"0|5102|300", "1|5000|300"}));

  // The two cursors share a name but declare different columns, A and B. One dataset could not
  // serve both, so the declaration has to be refused.
  static const quadro::Modulo decl{
      .Classe = "TnTesteDoisFormatos",
      .Estado = "SP",
      .Datas = quadro::Periodo::Qualquer,
      .Cursores = {{.Nome = "cdsLista", .Origem = quadro::Fonte::TotalICMS, .Colunas = {{"A", ftInteger, 0, "1"}}},
                   {.Nome = "cdsLista", .Origem = quadro::Fonte::TotalICMS, .Colunas = {{"B", ftInteger, 0, "1"}}}}};
  // The constructor itself must raise. Reaching the line after it means the conflict was accepted,
  // and the test fails there.
  try {
    TnFisDPQuadro outro(nullptr, decl);
    ADD_FAILURE() << "two shapes of one cursor accepted";
  } catch (const Exception& e) {
    // Only the cursor's name is looked for, so the wording of the message can change as long as it
    // still says which cursor is in conflict.
    EXPECT_NE(e.Message().find("cdsLista"), String::npos) << e.Message();
  }
}

// The period: the range when given, else the dates when the last one is given, else the assessed period that
// starts on the day, else the day's month; any setter.
TEST_P(StateModules, PeriodOfAnyCaller) {
  db->Exec(kData);
  // An assessed period shorter than a month, from the 11th to the 20th. It contains two of the
  // five document dates, so its total differs from that of the month.
  db->Exec(
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
      "(1, 1, 1, '2026-03-11', '2026-03-20');");
  // Each document is worth 10, so the total tells how many fell within the period. The key is day
  // plus 100 times month: "11/03/2026" gives 11 + 300 = 311 and "02/04/2026" gives 402. Copy
  // counts from 1, so position 4 is where the month begins.
  for (const char* d : {"01/03/2026", "11/03/2026", "15/03/2026", "25/03/2026", "02/04/2026"})
    Documento(false, 1, StrToInt(Copy(d, 1, 2)) + 100 * StrToInt(Copy(d, 4, 2)), 1, "SP", d,
              {{5102, 1, 10, 10, 1, 0, 0}});
  struct Caso {
    std::vector<std::pair<const char*, const char*>> Valores;
    // The accounting amount on the cursor's total row; an empty text means that the cursor must
    // have no rows.
    const char* Contabil;  // the month's exits
  };
  // March has four documents, hence 40. The period 11-20 holds those of the 11th and 15th, hence
  // 20. From 15/03 to 02/04 there are the 15th, the 25th and the 2nd, hence 30. The third case
  // shows that a day inside an assessed period does not select it; only its first day does.
  const Caso casos[] = {
      {{{"pDataInicial", "01/03/2026"}}, "40"},                                      // no period starts: the month
      {{{"pDataInicial", "11/03/2026"}}, "20"},                                      // the period 11-20
      {{{"pDataInicial", "15/03/2026"}}, "40"},                                      // inside it: the month
      {{{"pDataInicial", "15/03/2026"}, {"pDataFinal", "02/04/2026"}}, "30"},        // the dates
      {{{"pCompetenciaIni", "01/03/2026"}, {"pCompetenciaFim", "30/04/2026"}}, ""},  // a range: not loaded
  };
  for (const Caso& c : casos) {
    // A new module per case, since parameters stay set from one run to the next and an earlier
    // pDataFinal or range would decide the later cases.
    auto m = Module("TnFisDPGerarICMSSP");
    // The parameters are set here directly and with different types: the company as an integer,
    // the establishment as text, the dates as dates. The run has to read them all the same.
    m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
    m->Params()->Param("pCodigoEstab")->SetValue("1");
    for (const auto& [n, v] : c.Valores) m->Params()->Param(n)->SetAsDate(StrToDate(v));
    m->Executar();
    TnClientDataSet* ds = Cursor(*m, "cdsSaida");
    // The comma moves to the last row, which is the total, before the field is read. An empty
    // cursor is answered first because there is no row to read.
    EXPECT_EQ(ds->IsEmpty() ? String() : (ds->Last(), ds->FieldByName("ValorContabil")->AsString()), c.Contabil)
        << c.Valores.front().second << " " << c.Valores.size();
  }
  // Every parameter any caller sets is there.
  auto m = Module("TnFisDPGerarICMSSP");
  // Callers set parameters by name without asking whether they exist, so each module must offer
  // them even where it makes no use of one.
  for (const char* p : {"pDataInicial", "pDataFinal", "pCompetenciaIni", "pCompetenciaFim", "pDetalhar",
                        "pOcultarZerados", "pDataInicialEspec", "pDataFinalEspec", "pDeduzSTeIPI"})
    EXPECT_NO_THROW(m->Params()->Param(p)) << p;
  EXPECT_NO_THROW(Module("TnFisDPGerarICMSGO")->Params()->Param("pRelatorio"));
}

// Needs no database and is therefore a plain test that runs once, not once per backend.
TEST(StateModuleRegistry, ASecondDeclarationOfARegisteredNameRaises) {
  for (const char* classe : {"TnFisDPGerarICMSSP", "TnFisDPGerarICMSDF", "TnFisDPGerarICMSGO"}) {
    // Confirms that the first declaration is in place. Without it the registration below would be
    // a first one and prove nothing.
    EXPECT_TRUE(Nutilform::ModuleRegistered(classe));
    try {
      // The factory is only a dummy. What counts is that the name is refused instead of the
      // earlier factory being replaced.
      Nutilform::RegisterModule(classe, [](TComponent*) -> TComponent* { return nullptr; });
      ADD_FAILURE() << classe;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Módulo registrado duas vezes: ") + classe);
    }
  }
}

// A range run of each state module: its items by month, each month column named and labelled with its year; a
// month run leaves the range group empty; no module answers to the bare prefix.
TEST_P(StateModules, RangeGroupOfEveryStateModule) {
  db->Exec(kData);
  // The 99 in SEQ 1 is a detail row and must not be added to the 20 of February. The heading 17000
  // has a row of 0 in February only, which shows whether 0 and no row are kept apart.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (36005, 'Débitos GO');
insert into TOTALICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 1, '2026-01-01', 0, 17005, 10), (1, 1, '2026-02-01', 0, 17005, 20), (1, 1, '2026-02-01', 1, 17005, 99),
  (1, 1, '2026-02-01', 0, 17000, 0);
insert into TOTALICMSDF (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 5, '2026-02-01', 0, 38400, 7);
insert into TOTALICMSGO (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 4, '2026-01-01', 0, 36005, 3);
)");
  const struct {
    const char* Classe;
    const char* Estab;
    // Expected rows as item, description, January and February. "17000|DÉBITO DO IMPOSTO||0" has
    // null for January, where no row exists, and 0 for February, where the stored amount is 0.
    std::vector<String> Linhas;
  } casos[] = {
      {"TnFisDPGerarICMSSP", "1", {"17000|DÉBITO DO IMPOSTO||0", "17005|Por saídas com débito do imposto|10|20"}},
      {"TnFisDPGerarICMSDF", "5", {"38400|Débitos por saídas||7"}},
      {"TnFisDPGerarICMSGO", "4", {"36005|Débitos GO|3|"}},
  };
  for (const auto& c : casos) {
    auto m = Module(c.Classe);
    Executar(*m, {{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", c.Estab},
                  {"pCompetenciaIni", "01/01/2026"},
                  {"pCompetenciaFim", "28/02/2026"},
                  {"pDetalhar", "0"}});
    // The columns of this cursor depend on the range: one for each month, named by month and year,
    // such as Jan2026. A different range gives different fields, so code that reads them cannot
    // rely on fixed names.
    TnClientDataSet* ds = Cursor(*m, "cdsDados");
    EXPECT_EQ(Rows(ds, {"Seq", "Descricao", "Jan2026", "Fev2026"}), c.Linhas) << c.Classe;
    // Three fixed columns, CODIGO, Seq and Descricao, and the two months make 5. It is an
    // assertion because the next lines read fields 3 and 4 by position.
    ASSERT_EQ(ds->FieldCount(), 5) << c.Classe;
    EXPECT_EQ(ds->Fields(3)->DisplayLabel() + " " + ds->Fields(4)->DisplayLabel(), "Jan/2026 Fev/2026");
    EXPECT_TRUE(ds->Fields(3)->Visible() && ds->Fields(4)->Visible());
    // A second module, so that no range parameters are left over and the run really is one by
    // month.
    auto mes = Module(c.Classe);
    Executar(*mes, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", c.Estab}, {"pDataInicial", "01/01/2026"}});
    EXPECT_TRUE(Cursor(*mes, "cdsDados")->IsEmpty()) << c.Classe;
  }
  // The range statements add the state to this prefix. The prefix alone must name nothing, so that
  // a missing state raises an error and does not get some module.
  EXPECT_FALSE(Nutilform::ModuleRegistered("TnFisDPGerarICMS"));
  EXPECT_THROW(Nutilform::CriarDMNovo("TnFisDPGerarICMS", nullptr), Exception);
}

// Every state that keeps its assessment in a table of its own has a module under the name the range statements
// build, answering their contract with its items of the range by month (a detail row, SEQ 1, is no item; the item
// is one of those the PR statement lists); a state without a table has none.
TEST_P(StateModules, EveryStateWithATableAnswersTheRange) {
  // kData is not loaded in this test: it already holds SP, DF and others, and the loop below would
  // insert them a second time.
  const char* const ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                             "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  for (const char* uf : ufs)
    db->Conn().ExecSQL("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values (:a, :b, '1')",
                       VarArrayOf({uf, uf}));
  db->Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (1700, 'Item do estado')");
  int comTabela = 0;
  for (const char* uf : ufs) {
    const String classe = String("TnFisDPGerarICMS") + uf;
    // The table's existence decides what is expected, and it is checked in both directions: a
    // table needs a module, and without a table there must be none.
    if (!quadro::ExisteTabela(String("TOTALICMS") + uf)) {
      EXPECT_FALSE(Nutilform::ModuleRegistered(classe)) << uf;
      continue;
    }
    ++comTabela;
    // Of the three rows only the first may count. The 99 is a detail row and the 7 belongs to
    // establishment 8; adding either would change the expected 12.5.
    db->Exec(String("insert into TOTALICMS") + uf +
             " (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values "
             "(1, 9, '2026-02-01', 0, 1700, 12.5), (1, 9, '2026-02-01', 1, 1700, 99), "
             "(1, 8, '2026-02-01', 0, 1700, 7)");
    // Stops the test here, since the module could not be created without a registration.
    ASSERT_TRUE(Nutilform::ModuleRegistered(classe)) << uf;
    auto m = Module(classe.c_str());
    Executar(*m, {{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "9"},
                  {"pCompetenciaIni", "01/01/2026"},
                  {"pCompetenciaFim", "31/03/2026"},
                  {"pDetalhar", "0"}});
    // One item over three months: February has 12,5, while January and March have no row and stay
    // null. The amount is stored under DATATOTAL 2026-02-01, the first day of its month.
    EXPECT_EQ(Rows(Cursor(*m, "cdsDados"), {"CODIGO", "Seq", "Descricao", "Jan2026", "Fev2026", "Mar2026"}),
              (std::vector<String>{"1700|1700|Item do estado||12,5|"}))
        << uf;
  }
  // Guards against a loop that passes without testing anything, as it would if the table lookup
  // answered no for each state. Adding a state's table and module means raising this number.
  EXPECT_EQ(comTabela, 23);
}

// The ST columns of the RN, PB and PE movement: per CFOP the ST lines of the period's documents that are not
// cancelled, those of the module's state apart from the others' (a document of no state among them), a CFOP
// without ST 0, each first digit's subtotal their sum; the ICMS columns stay those of the ICMS lines.
TEST_P(StateModules, STColumnsOfTheMovementByState) {
  db->Exec(kData);
  // Establishment 12 gets CFOPs of its own, with and without ST and on both sides of the state
  // border. 5102 is there to be a CFOP without any ST line.
  db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RN', 'Rio Grande do Norte', '1'),
  ('PB', 'Paraíba', '1'), ('PE', 'Pernambuco', '1');
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values
  (1, 12, 1403, 'Compra com ST', 0), (1, 12, 2403, 'Compra com ST de outro estado', 0),
  (1, 12, 5403, 'Venda com ST', 0), (1, 12, 6403, 'Venda com ST a outro estado', 0), (1, 12, 5102, 'Venda', 0);
)");
  Documento(true, 12, 1, 1, "RN", "05/03/2026", {{1403, 1, 1000, 0, 0, 0, 1000}, {1403, 13, 1000, 1000, 60, 0, 0}});
  Documento(true, 12, 2, 2, "MG", "06/03/2026", {{2403, 1, 500, 0, 0, 0, 500}, {2403, 13, 500, 500, 35, 0, 0}});
  // ST base 400 differs from ICMS base 300, and the ST tax of 18 from the 54, so each amount can
  // be told apart in the result.
  Documento(false, 12, 3, 1, "RN", "10/03/2026", {{5403, 1, 300, 300, 54, 0, 0}, {5403, 13, 300, 400, 18, 0, 0}});
  Documento(false, 12, 4, 3, "RJ", "11/03/2026", {{6403, 1, 200, 200, 24, 0, 0}, {6403, 13, 200, 250, 11, 0, 0}});
  // An empty state is not equal to RN, PB or PE, and its 4 must be counted among the other states
  // and not be lost.
  Documento(false, 12, 5, 3, "", "12/03/2026", {{6403, 1, 100, 100, 12, 0, 0}, {6403, 13, 100, 120, 4, 0, 0}});
  // Cancelled, and with an ST line only. Its 70 would turn the expected 15 into 85.
  Documento(false, 12, 6, 3, "RJ", "13/03/2026", {{6403, 13, 900, 900, 70, 0, 0}}, "1", "1");  // cancelled
  Documento(false, 12, 7, 3, "RJ", "02/04/2026", {{6403, 13, 77, 77, 7, 0, 0}});               // next month
  Documento(false, 12, 8, 1, "RN", "14/03/2026", {{5102, 1, 80, 80, 14, 0, 0}});
  // Shared by the RN, PB and PE runs, so the modules differ in nothing but their class.
  const std::initializer_list<std::pair<const char*, const char*>> marco = {
      {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "12"}, {"pDataInicial", "01/03/2026"}};

  auto rn = Module("TnFisDPGerarICMSRN");
  Executar(*rn, marco);
  // Each first digit's subtotal follows its own CFOPs. The ST amount is delivered under two names,
  // plain and with the prefix ICMSSubs, and both must hold the same value: 60 for the supplier
  // from RN, 35 for the one from MG.
  EXPECT_EQ(
      Rows(Cursor(*rn, "cdsEntradas"),
           {"TipoReg", "CFOP", "ICMSCreditado", "Fonte", "Entradas", "ICMSSubs.Fonte", "ICMSSubs.Entradas"}),
      (std::vector<String>{"0|1403|0|60|0|60|0", "1|1000|0|60|0|60|0", "0|2403|0|0|35|0|35", "1|2000|0|0|35|0|35"}));
  // The outgoing ST from other states is 11 + 4 = 15. The ICMS columns add up separately: 24 + 12
  // = 36 for 6403, and 14 + 54 = 68 in the subtotal 5000. 5102 shows 0 for ST, not null.
  EXPECT_EQ(Rows(Cursor(*rn, "cdsSaidas"),
                 {"TipoReg", "CFOP", "ICMSDebitado", "Estado", "OutrasUF", "ICMSSubs.Estado", "ICMSSubs.OutrasUF"}),
            (std::vector<String>{"0|5102|14|0|0|0|0", "0|5403|54|18|0|18|0", "1|5000|68|18|0|18|0",
                                 "0|6403|36|0|15|0|15", "1|6000|36|0|15|0|15"}));

  // PB and PE (both models) read the state by their own code: here every document is of another state.
  db->Exec("update LCTOFISSAI set SIGLAESTADO = 'PB' where CHAVELCTOFISSAI = 3");
  // Document 3 now belongs to PB, and the other ST exits to RJ or to no state. The same data must
  // therefore give a different split in PB than in PE.
  for (const char* classe : {"TnFisDPGerarICMSPB", "TnFisDPGerarICMSPE", "TnFisDPGerarICMSPESEFII"}) {
    auto m = Module(classe);
    Executar(*m, marco);
    const bool pb = String(classe) == "TnFisDPGerarICMSPB";
    TnClientDataSet* ds = Cursor(*m, "cdsSaidas");
    std::vector<String> st;
    // Matching on "403" keeps 5403 and 6403, with or without a dot after the first digit, and
    // skips 5102 and the subtotal rows.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (Pos("403", ds->FieldByName("CFOP")->AsString()) > 0)
        st.push_back(ds->FieldByName("ICMSSubs.Estado")->AsString() + "|" +
                     ds->FieldByName("ICMSSubs.OutrasUF")->AsString());
    // The 18 of document 3 counts as the module's own state in PB and as another state in both PE
    // models. The 15 of 6403 is from other states in all three.
    EXPECT_EQ(st, (std::vector<String>{pb ? "18|0" : "0|18", "0|15"})) << classe;
  }
}

// The declaration modules of AP and PA: the movement by CFOP and rate (one code at two rates is two rows one after
// the other, a cancelled document none), the account as a number, PA's dotted columns and subtotal rows, the quadros by
// item range; a period assessed without the declaration's items is not assessed for them; filters and appended rows do
// not outlive a run.
TEST_P(StateModules, DeclarationModulesOfAPAndPA) {
  db->Exec(kData);
  // March and April are both assessed, but items exist for March only, which separates the
  // assessment of the period from the items of the declaration. The account '3.1.1' is given to
  // 5102 alone, so 6102 stands for a CFOP without an account.
  db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AP', 'Amapá', '1'), ('PA', 'Pará', '1');
update CFOP set CONTACTBLIVRO = '3.1.1' where CODIGOCFOP = 5102;
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values (16000, 'Controle', null),
  (16010, 'Débito', null), (16040, 'Crédito', null), (16080, 'A recolher', null), (16100, 'Normal', null),
  (16104, 'ST', null), (4300, 'Débito', null), (4340, 'Estorno', '2'), (4371, 'Crédito', null),
  (4500, 'ICMS normal', null);
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 1, 1, '2026-03-01', '2026-03-31'), (1, 1, 1, '2026-04-01', '2026-04-30');
insert into TOTALICMSAP (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 1, '2026-03-01', 0, 16040, null, 20), (1, 1, '2026-03-01', 0, 16000, null, 1),
  (1, 1, '2026-03-01', 0, 16010, null, 30), (1, 1, '2026-03-01', 0, 16080, null, 10),
  (1, 1, '2026-03-01', 1, 16100, 'Vencimento 10/04', 10), (1, 1, '2026-03-01', 1, 16104, 'Vencimento 10/04', 4),
  (1, 1, '2026-03-01', 2, 16104, 'Vencimento 09/04', 6);
insert into TOTALICMSPA (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 1, '2026-03-01', 0, 4300, null, 30), (1, 1, '2026-03-01', 0, 4340, null, 0),
  (1, 1, '2026-03-01', 0, 4371, null, 20), (1, 1, '2026-03-01', 0, 4500, '1113', 10);
)");
  Documento(false, 1, 1, 3, "RJ", "05/03/2026", {{5102, 1, 100, 100, 12, 0, 0}});
  Documento(false, 1, 2, 3, "RJ", "06/03/2026", {{6102, 1, 50, 50, 6, 0, 0}});
  // Documento writes 12 for each line, so the rate is changed afterwards. Together with document 3
  // this gives 5102 once at 12 and once at 18.
  db->Exec("update LCTOFISSAICFOP set ALIQIMPOSTO = 18 where CHAVELCTOFISSAI = 2");
  Documento(false, 1, 3, 3, "RJ", "07/03/2026", {{5102, 1, 200, 200, 36, 0, 0}});
  db->Exec("update LCTOFISSAICFOP set ALIQIMPOSTO = 18 where CHAVELCTOFISSAI = 3");
  // It is the only document with CFOP 6108, so a row for that code would mean that cancelled
  // documents are read.
  Documento(false, 1, 4, 3, "RJ", "08/03/2026", {{6108, 1, 0, 0, 0, 0, 0}}, "1", "1");  // cancelled

  auto ap = Module("TnFisDPGerarDIAP");
  Executar(*ap, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}});
  // This parameter is an answer, set by the run for the caller to read.
  EXPECT_EQ(ap->Params()->Param("pExisteApuracao")->GetAsString(), "1");
  // The two rates of 5102 stay two rows with equal code and text, 100 and 200. The account 3.1.1
  // is delivered as 311, and a CFOP without one as 0.
  EXPECT_EQ(Rows(Cursor(*ap, "cdsSaidas"),
                 {"CODIGOCFOP", "DESCRCFOP", "CODCONTABIL", "VALORCONTABILIMPOSTO", "VALORIMPOSTO"}),
            (std::vector<String>{"5102|Venda de mercadoria|311|100|12", "5102|Venda de mercadoria|311|200|36",
                                 "6102|Venda a outro estado|0|50|6"}));
  EXPECT_TRUE(Cursor(*ap, "cdsEntradas")->IsEmpty());
  // The pointer is kept over the next two runs, so the test also relies on a run refilling this
  // dataset and not replacing it.
  TnClientDataSet* apuracao = Cursor(*ap, "cdsApuracao");
  EXPECT_EQ(Rows(apuracao, {"Descr", "Tipo", "Valor"}),
            (std::vector<String>{"Controle|1|1", "Débito|2|30", "Crédito|3|20", "A recolher|4|10"}));
  // Rows of the same SEQ share one line: SEQ 1 has 10 from 16100 and 4 from 16104, SEQ 2 only the
  // 6 from 16104. Amounts with no row stay null.
  EXPECT_EQ(Rows(Cursor(*ap, "cdsRecolhimento"), {"Descr", "ValNormal", "ValImportacao", "ValSubsTrib"}),
            (std::vector<String>{"Vencimento 10/04|10||4", "Vencimento 09/04|||6"}));
  // The filter hides the row of type 1 and is left on, as a caller might leave it.
  apuracao->SetFilter("Tipo <> 1");
  apuracao->SetFiltered(true);
  // April is assessed, but the declaration has no items for it.
  Executar(*ap, {{"pDataInicial", "01/04/2026"}});
  // April has a row in PERIODOAPURADOFIS and still gets "0", because TOTALICMSAP holds nothing for
  // it.
  EXPECT_EQ(ap->Params()->Param("pExisteApuracao")->GetAsString(), "0");
  Executar(*ap, {{"pDataInicial", "01/03/2026"}});
  // All four rows are back, so the run has removed the filter. With it still active there would be
  // 3.
  EXPECT_EQ(Rows(apuracao, {"Tipo"}).size(), 4u);

  auto pa = Module("TnFisDPGerarDIEF");
  Executar(*pa, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}});
  EXPECT_EQ(pa->Params()->Param("pExisteApuracao")->GetAsString(), "1");
  // The subtotal 5000 joins both rates: 100 + 200 = 300 and 12 + 36 = 48. Subtotal rows leave
  // description and account null.
  EXPECT_EQ(
      Rows(Cursor(*pa, "cdsQ11Sai"), {"TIPO", "CodigoCFOP", "DesrCFOP", "CodContabil", "VlrContabil",
                                      "OperacaoImposto.BaseCalculo", "OperacaoImposto.ValorImposto"}),
      (std::vector<String>{"0|5102|Venda de mercadoria|311|100|100|12", "0|5102|Venda de mercadoria|311|200|200|36",
                           "1|5000|||300|300|48", "0|6102|Venda a outro estado|0|50|50|6", "1|6000|||50|50|6"}));
  TnClientDataSet* q18 = Cursor(*pa, "cdsQ18");
  // TIPO is 2 where the item's classification is '2' and 1 where it has none. The item of 0 is
  // kept, since dropping zero rows was not asked for.
  EXPECT_EQ(Rows(q18, {"Codigo", "Descr", "TIPO", "Valor", "SEQ"}),
            (std::vector<String>{"4300|Débito|1|30|0", "4340|Estorno|2|0|0"}));
  // 4371 falls in the range of this quadro and 4300 and 4340 in that of cdsQ18. A code must land
  // in one of them only.
  EXPECT_EQ(Rows(Cursor(*pa, "cdsQ19"), {"Codigo", "Valor"}), (std::vector<String>{"4371|20"}));
  EXPECT_TRUE(Cursor(*pa, "cdsQ20")->IsEmpty());
  // For item 4500 VALORTEXTO holds the tax code, which becomes CodigoImposto; the description is
  // that of the item.
  EXPECT_EQ(Rows(Cursor(*pa, "cdsAnexoIII"), {"CodigoImposto", "DescrImposto", "ValorICMS"}),
            (std::vector<String>{"1113|ICMS normal|10"}));
  // Adds a row the way a caller can do on the delivered dataset, so it must accept edits. The row
  // exists in memory only and not in TOTALICMSPA.
  q18->Append();
  q18->FieldByName("Codigo")->SetAsInteger(4330);
  q18->FieldByName("TIPO")->SetAsString("10");
  q18->FieldByName("Valor")->SetAsFloat(5);
  q18->Post();
  // With the index the new row moves from the end to its place by code, between 4300 and 4340.
  q18->SetIndexFieldNames("Codigo;TIPO;SEQ");
  EXPECT_EQ(Rows(q18, {"Codigo", "TIPO"}), (std::vector<String>{"4300|1", "4330|10", "4340|2"}));
  Executar(*pa, {{"pDataInicial", "01/03/2026"}});
  // The appended 4330 is gone, since the rerun loads the dataset anew from the table.
  EXPECT_EQ(Rows(q18, {"Codigo"}), (std::vector<String>{"4300", "4340"}));
}

// The BA statement's lists: each item under the title of its range, the value as the text "1.234,56" that the
// book reads back as a number; the stock and the CSDMA opened per side by a heading with its name and sums.
TEST_P(StateModules, BAListsStockAndMunicipalities) {
  db->Exec(kData);
  // The items are chosen to fall in different ranges: 30300 and 30311 belong to one quadro but to
  // two titles. SEQ ties the amounts of one stock line together, so Revenda under SEQ 1 has 100
  // taxed and 5 exempt.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (30050, 'Débitos por saídas'),
  (30300, 'Créditos por entradas'), (30311, 'Devoluções'), (30220, 'Inicial tributadas'), (30221, 'Inicial isentas'),
  (30225, 'Final tributadas'), (30500, 'Entradas base'), (30510, 'Saídas base'), (30512, 'Saídas outras');
insert into TOTALICMSBA (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 6, '2026-03-01', 0, 30050, null, 1234.5), (1, 6, '2026-03-01', 0, 30300, null, -2000),
  (1, 6, '2026-03-01', 0, 30311, null, 0),
  (1, 6, '2026-03-01', 1, 30220, 'Revenda', 100), (1, 6, '2026-03-01', 1, 30221, 'Revenda', 5),
  (1, 6, '2026-03-01', 2, 30220, 'Embalagens', 10), (1, 6, '2026-03-01', 1, 30225, 'Revenda', 70),
  (1, 6, '2026-03-01', 1, 30500, 'Salvador', 300), (1, 6, '2026-03-01', 1, 30510, 'Camaçari', 400),
  (1, 6, '2026-03-01', 1, 30512, 'Camaçari', 9);
)");
  auto m = Module("TnFisDPGerarICMSBA");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "6"}, {"pDataInicial", "01/03/2026"}});
  // Ordem counts titles and items in one sequence. A title has a null value, while an item of 0
  // shows as 0,00, so the two can be told apart.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro13"), {"Ordem", "TipoReg", "Descricao", "Valor"}),
            (std::vector<String>{"1|1|Créditos fiscais|", "2|2|Créditos por entradas|-2.000,00",
                                 "3|1|Outros valores dedutíveis|", "4|2|Devoluções|0,00"}));
  TnClientDataSet* quadro14 = Cursor(*m, "cdsQuadro14");
  // This list has no title rows, and its operacao column carries the item's code.
  EXPECT_EQ(Rows(quadro14, {"Ordem", "operacao", "TipoReg", "Valor"}), (std::vector<String>{"1|30050|2|1.234,50"}));
  // Building the expected rows has moved through the cursor, so it is set back to the first row
  // before a single field is read.
  quadro14->First();
  // The field is text, "1.234,50", and must still convert to 1234.5. A conversion that took the
  // point for the decimal sign would fail on it.
  EXPECT_DOUBLE_EQ(quadro14->FieldByName("VALOR")->AsFloat(), 1234.5);
  // The heading sums its side: 100 + 10 = 110 taxed, 5 exempt, 115 in total. Embalagens has no
  // exempt amount; the column stays null and the total is still 10.
  EXPECT_EQ(
      Rows(Cursor(*m, "cdsQuadro12"), {"TipoReg", "TipoEstoque", "DescrNatureza", "Tributadas", "Isentas", "Total"}),
      (std::vector<String>{"1|Estoque Inicial|Estoque Inicial|110|5|115", "2|Estoque Inicial|Revenda|100|5|105",
                           "2|Estoque Inicial|Embalagens|10||10", "1|Estoque Final|Estoque Final|70||70",
                           "2|Estoque Final|Revenda|70||70"}));
  // Same pattern for the municipalities: a type 1 heading per side with its sums, then the type 2
  // rows. The entries have no other amounts, so Outras is null in both of their rows.
  EXPECT_EQ(Rows(Cursor(*m, "cdsCSDMA"), {"TipoReg", "NomeMunic", "BaseCalculo", "Outras"}),
            (std::vector<String>{"1|Entradas|300|", "2|Salvador|300|", "1|Saídas|400|9", "2|Camaçari|400|9"}));
  EXPECT_TRUE(Cursor(*m, "cdsDesenvolve")->IsEmpty());
}

// The MG movement: a line per operation and group with its eleven amounts from SEQ group * 100 + amount, each
// group closed by its total (CodigoOperacaoFis the group's code, CodigoOperacaoFisTotal 0); the value-added pages
// with their subtotals and page total, the operating result's group lines by classification.
TEST_P(StateModules, MGMovementGroupsAndValueAddedPages) {
  db->Exec(kData);
  // SEQ carries two numbers. For 25200, 104 is group 1, amount 4, and 201 is group 2, amount 1.
  // For the value-added items the step is 10: 14 is again amount 4 of the first group, and 31 is
  // amount 1 of a later group.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values (25200, 'Compras', null),
  (25210, 'Outras entradas', null), (23055, 'Compras', null), (23070, 'Energia', null), (25010, 'Receita', 'T'),
  (25011, 'Vendas', null);
insert into TOTALICMSMG (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (2, 10, '2026-03-01', 101, 25200, null, 100), (2, 10, '2026-03-01', 104, 25200, null, 4),
  (2, 10, '2026-03-01', 111, 25200, null, 11), (2, 10, '2026-03-01', 101, 25210, null, 50),
  (2, 10, '2026-03-01', 201, 25200, null, 70),
  (2, 10, '2026-03-01', 11, 23055, null, 500), (2, 10, '2026-03-01', 14, 23055, null, 5),
  (2, 10, '2026-03-01', 11, 23070, null, 30), (2, 10, '2026-03-01', 31, 23055, null, 8),
  (2, 10, '2026-03-01', 0, 25010, null, 900), (2, 10, '2026-03-01', 0, 25011, null, 900);
)");
  auto m = Module("TnFisDPGerarICMSMG");
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "10"}, {"pDataInicial", "01/03/2026"}});
  // Group 1 closes under 23015 with 100 + 50 = 150, group 2 under 23020 with 70. A detail row
  // names its group in CodigoOperacaoFisTotal; the closing row has 0 there.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntrada"), {"CodigoOperacaoFis", "CodigoOperacaoFisTotal", "DescrOperacaoFis",
                                            "ValorContabil", "ValorImpostoSemAprov", "ValorOutras"}),
            (std::vector<String>{"25200|23015|Compras|100|4|11", "25210|23015|Outras entradas|50||",
                                 "23015|0||150|4|11", "25200|23020|Compras|70||", "23020|0||70||"}));
  // FindField gives null for a missing column instead of raising, so this checks that the exits do
  // not have the column at all.
  EXPECT_EQ(Cursor(*m, "cdsSaida")->FindField("ValorImpostoSemAprov"), nullptr);
  // The subtotals are 500 + 30 = 530 and 8, the page total 538. The page total has null in
  // CodigoOperacaoFisTotal where the subtotals have 0, and that is how a reader of the rows can
  // tell them apart.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntradaDAMEF"),
                 {"CodigoOperacaoFis", "CodigoOperacaoFisTotal", "ValorContabil", "OperSemCred"}),
            (std::vector<String>{"23055|23016|500|5", "23070|23016|30|", "23016|0|530|5", "23055|23026|8|",
                                 "23026|0|8|", "23031||538|5"}));
  EXPECT_TRUE(Cursor(*m, "cdsSaidaDAMEF")->IsEmpty());
  // The classification 'T' makes 25010 a type 1 group line; 25011 has none and is type 2.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDRO"), {"TipoReg", "Descricao", "ValorTotal"}),
            (std::vector<String>{"1|Receita|900", "2|Vendas|900"}));
}

// The MS lines by state carry every column of their own (the ST tax included); "pOcultarZerados" drops a state
// whose amounts are all 0.
TEST_P(StateModules, MSLinesByStateAndZeroRows) {
  db->Exec(kData);
  // The amounts for SP run from 1 to 8, one per item, so two swapped columns would be noticed. RJ
  // has a single amount, and it is 0.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (27100, 'VC'), (27101, 'BC'), (27102, 'Aliq'),
  (27103, 'Imp'), (27104, 'Isen'), (27105, 'Outr'), (27106, 'BCST'), (27107, 'ST');
insert into TOTALICMSMS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (2, 11, '2026-03-01', 1, 27100, 'SP', 1), (2, 11, '2026-03-01', 1, 27101, 'SP', 2),
  (2, 11, '2026-03-01', 1, 27102, 'SP', 3), (2, 11, '2026-03-01', 1, 27103, 'SP', 4),
  (2, 11, '2026-03-01', 1, 27104, 'SP', 5), (2, 11, '2026-03-01', 1, 27105, 'SP', 6),
  (2, 11, '2026-03-01', 1, 27106, 'SP', 7), (2, 11, '2026-03-01', 1, 27107, 'SP', 8),
  (2, 11, '2026-03-01', 2, 27100, 'RJ', 0);
)");
  auto m = Module("TnFisDPGerarICMSMS");
  const std::initializer_list<const char*> colunas = {"SIGLAESTADO",   "ValorContabil", "BASECALCULO",
                                                      "ALIQIMPOSTO",   "VALORIMPOSTO",  "ISENTASIMPOSTO",
                                                      "OUTRASIMPOSTO", "BASECALCULOST", "VALORST"};
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "11"}, {"pDataInicial", "01/03/2026"}});
  // RJ comes before SP although its SEQ is higher. Its seven missing amounts are null, not 0.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntradas"), colunas), (std::vector<String>{"RJ|0|||||||", "SP|1|2|3|4|5|6|7|8"}));
  Executar(*m, {{"pOcultarZerados", "1"}});
  // RJ is dropped with one amount of 0 and the others null. A row goes when it has an amount and
  // none differs from 0; one with nothing but nulls stays, as the masked list shows.
  EXPECT_EQ(Rows(Cursor(*m, "cdsEntradas"), colunas), (std::vector<String>{"SP|1|2|3|4|5|6|7|8"}));
}

// Each parameterised test runs once for SQLite and once for PostgreSQL, so expected rows must not
// depend on how one backend orders or formats values. Without a PostgreSQL server the second half
// is reported as skipped, not as passed.
INSTANTIATE_TEST_SUITE_P(Backends, StateModules, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
