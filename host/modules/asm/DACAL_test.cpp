// The AL DAC module over one establishment's month: its 26 components, the text quadros of its items (the month's
// only), the CFOP quadros with their structured columns and total row, the state and municipality quadros, the
// obligations, authorisations and cancelled forms, the suppliers split by their AL registration with their returns,
// and the fuel station's pumps, nozzles, seals and movement.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/modules/asm/internal/ModuleRun.h"
#include "host/util/internal/TestDatabase.h"

namespace {

using modulerun::Cursor;
using modulerun::Executar;
using modulerun::Module;
using modulerun::Rows;

// Seed rows shared by the tests that use establishment 4 of company 2. Most groups pair March 2026
// rows with neighbours that must drop out: the February total of 999, the authorisation of 2
// April, pump Z retired on 28 February, seal L3. Several inserts are deliberately out of order
// (item 48601 before 48600, pump B before A, tank 2 before 1), so the ordered expectations below
// prove a sort and not insertion order. Changing a row here shifts expected values in several
// tests.
const char* const kData = R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AL', 'Alagoas', '1'), ('PE', 'Pernambuco', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('AL', 2704302, 'Maceió'),
  ('AL', 2700300, 'Arapiraca');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, CONTRIBUINTE,
  SIGLAESTADO, CODIGOMUNIC) values
  (1, 'ATACADO MACEIO', 2, '11111111000101', '240000011', '0', '1', 'AL', 2704302),
  (2, 'DISTRIBUIDORA RECIFE', 2, '22222222000102', '018000022', '0', '1', 'PE', null),
  (3, 'MERCADO ARAPIRACA', 2, '33333333000103', '240000033', '0', '1', 'AL', 2700300),
  (4, 'CONSUMIDOR RECIFE', 1, '12345678909', null, '0', '0', 'PE', null);
insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, UNIDADE) values (2, 10, 'Arroz 5 kg', 'FD'),
  (2, 11, 'Feijão 1 kg', 'PC');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (48600, 'Indicador de movimento', '01'), (48601, 'Regime', '02'), (48620, 'Débito pelas saídas', '01'),
  (48621, 'Outros débitos', '02'), (48680, 'Mercadorias tributadas', '01'), (48681, 'Mercadorias isentas', '02');
insert into TOTALICMSAL (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (2, 4, '2026-03-01', 0, 48601, 'Normal', 0), (2, 4, '2026-03-01', 0, 48600, '1', 0),
  (2, 4, '2026-03-01', 0, 48620, null, 1234.5), (2, 4, '2026-03-01', 0, 48621, null, 0),
  (2, 4, '2026-02-01', 0, 48620, null, 999),
  (2, 4, '2026-03-01', 0, 48680, null, 200), (2, 4, '2026-03-01', 1, 48680, null, 150),
  (2, 4, '2026-03-01', 0, 48681, null, 0);
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO,
  DATAVENCIMENTO) values (2, 4, '2026-03-31', 1, 1, 1, 1100, '2026-04-09'), (2, 4, '2026-02-28', 1, 1, 1, 50, null);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGORECEITA) values (1, 1, 'ICMS', '1007');
insert into PAGAMENTOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATAPAGAMENTO, SEQ, DATAREFERENCIA, CODIGORECEITA,
  AGENTEARRECAD, DESCRAGENTE, VALORPAGO) values (2, 4, '2026-03-09', 1, '2026-02-01', '1007', '001', 'Banco', 50),
  (2, 4, '2026-04-09', 1, '2026-03-01', '1007', '001', 'Banco', 1100);
insert into AIDF (CODIGOEMPRESA, CODIGOESTAB, NUMEROAIDF, DATAAIDF, CDMODELO, ESPECIENF, SERIENF, SUBSERIENF,
  NUMEROINICIAL, NUMEROFINAL, QTDECANCELADAS) values
  (2, 4, '2025000001', '2025-11-03', '01', 'NF', '1', null, 1, 1000, 2),
  (2, 4, '2026000002', '2026-04-02', '01', 'NF', '1', null, 1001, 2000, 0);
insert into COMBUSTIVEL (TIPOCOMBUST, DESCRCOMBUST) values ('320102001', 'Gasolina C'), ('820101034', 'Diesel S10');
insert into TANQUECOMBUST (CODIGOEMPRESA, CODIGOESTAB, NUMTANQUE, TIPOCOMBUST) values (2, 4, '1', '320102001'),
  (2, 4, '2', '820101034');
insert into BOMBACOMBUST (CODIGOEMPRESA, CODIGOESTAB, SERIE, FABRICANTE, MODELO, SEQBOMBA, DATAINSTALACAO,
  DATADESATIVACAO) values (2, 4, 'B', 'Fab B', 'M2', '2', '2022-01-01', null),
  (2, 4, 'A', 'Fab A', 'M1', '1', '2021-01-01', null), (2, 4, 'Z', 'Fab Z', 'M0', '3', '2020-01-01', '2026-02-28');
insert into BICOBOMBA (CODIGOEMPRESA, CODIGOESTAB, NUMBICO, SERIE, FABRICANTE, MODELO, NUMTANQUE) values
  (2, 4, '01', 'A', 'Fab A', 'M1', '1'), (2, 4, '02', 'A', 'Fab A', 'M1', '2'), (2, 4, '03', 'B', 'Fab B', 'M2', '1'),
  (2, 4, '09', 'Z', 'Fab Z', 'M0', '1');
insert into LACREBOMBA (CODIGOEMPRESA, CODIGOESTAB, NUMLACRE, SERIE, FABRICANTE, MODELO, DATALACRE) values
  (2, 4, 'L1', 'A', 'Fab A', 'M1', '2025-01-01'), (2, 4, 'L2', 'B', 'Fab B', 'M2', '2026-03-20'),
  (2, 4, 'L3', 'B', 'Fab B', 'M2', '2026-04-02');
insert into MOVIMENTOBICO (CODIGOEMPRESA, CODIGOESTAB, DATAMOVIMENTO, NUMBICO, ESTABERTURA, ESTFECHAMENTO,
  SEMINTERVENCAO, COMINTERVENCAO, AFERICAO, PERDAGANHO, NOVOLACRE) values
  (2, 4, '2026-03-01', '03', 100, 180, 70, 10, 20, -1.5, 'L2'), (2, 4, '2026-03-01', '01', 500, 900, 400, 0, 20, 0, null),
  (2, 4, '2026-02-01', '01', 100, 500, 400, 0, 20, 0, null);
insert into MOVIMENTOTANQUE (CODIGOEMPRESA, CODIGOESTAB, DATAMOVIMENTO, NUMTANQUE, ESTOQABERTURA, ESTOQFECHAMENTO,
  VOLUMERECEB) values (2, 4, '2026-03-01', '2', 1000, 800, 5000), (2, 4, '2026-03-01', '1', 3000, 2500, 10000);
)";

// The test parameter is the name of the database backend, so each test body runs once per backend
// against a database created anew in SetUp. No test sees rows that another one inserted.
class DacAL : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    // A null database means that the backend is not available. GTEST_SKIP returns from SetUp, so
    // the seed insert below never dereferences the null pointer, and gtest then leaves out the
    // test body.
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
    db->Exec(kData);
  }

  // A document of 2/4 with its lines (CFOP, tax kind, accounting value, base, tax, exempt, other).
  struct Linha {
    // Tipo goes into TIPOIMPOSTO. The data uses 1 for ICMS and 13 for tax substitution, and one
    // CFOP may have a line of each kind, as 2102 does.
    int Cfop, Tipo;
    double Contabil, Base, Imposto, Isentas, Outras;
  };
  // Keys are separate for entries and exits, so entry 1 and exit 1 coexist. The key also serves as
  // the document number, which is why cancelled exit 5 is later expected as form 5. `contribuinte`
  // has no effect on an entry, and dates are given as day/month/year.
  void Documento(bool entrada, int chave, int pessoa, const char* uf, const char* data, std::vector<Linha> linhas,
                 const char* contribuinte = "1", const char* cancelada = "0") {
    const String lado = entrada ? "ENT" : "SAI";
    // The contributor column is added for exits only, and its placeholder and value are both put
    // last so that the names and the array stay in step. The header's accounting value is fixed at
    // 0, so an expected amount such as 1000 for CFOP 1102 can come only from the CFOP lines.
    db->Conn().ExecSQL("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
                           ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, SERIENF, "
                           "CDMODELO, VALORCONTABIL, CANCELADA" +
                           (entrada ? String() : String(", CONTRIBUINTE")) +
                           ") values (2, :k, 4, :p, :uf, :d, :nf, "
                           "'NF', '1', '01', 0, :c" +
                           (entrada ? String() : String(", :ct")) + ")",
                       entrada ? VarArrayOf({chave, pessoa, uf, StrToDate(data), chave, cancelada})
                               : VarArrayOf({chave, pessoa, uf, StrToDate(data), chave, cancelada, contribuinte}));
    // Each line repeats the document's key, date and establishment. The rate is a constant 17
    // whatever the amounts say (2102 has 48 on a base of 400), so the expected tax is the stored
    // value and not a base multiplied by a rate.
    for (const Linha& l : linhas)
      db->Conn().ExecSQL(
          "insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
              ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, "
              "BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values "
              "(2, :k, :c, :t, 17, 4, :d, :v, :b, :i, :is, :o, 0)",
          VarArrayOf({chave, l.Cfop, l.Tipo, StrToDate(data), l.Contabil, l.Base, l.Imposto, l.Isentas, l.Outras}));
  }
  // Adds an item to an exit; entries get none. The caller must repeat the document's date, since
  // it is stored on the item too. Unit price and taxes are 0, leaving quantity and total value as
  // the figures to check.
  void Item(int chave, int seq, const char* data, int produto, int cfop, double quantidade, double valor) {
    db->Conn().ExecSQL(
        "insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, "
        "CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, "
        "ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, "
        "BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (2, :k, :s, 4, :d, :p, :c, :q, 0, :v, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0)",
        VarArrayOf({chave, seq, StrToDate(data), produto, cfop, quantidade, valor}));
  }
  // Has to run before Executar, because the expected cursors are built from these rows. The tests
  // that do not call it rely on kData alone.
  void Movimento() {
    // CFOP 1603 is the restitution line: its 30 is expected in VlrRessarcimentos and also inside
    // the supplier's totals, base 1000 + 30 = 1030 and ICMS 170 + 30 = 200.
    Documento(true, 1, 1, "AL", "05/03/2026", {{1102, 1, 1000, 1000, 170, 0, 0}, {1603, 1, 30, 30, 30, 0, 0}});
    // 2102 has both tax kinds on the same 500, which must count once. 2652 has a substitution line
    // alone, so it yields 20 of ST and an accounting value of 0.
    Documento(true, 2, 2, "PE", "06/03/2026",
              {{2102, 1, 500, 400, 48, 0, 100}, {2102, 13, 500, 500, 35, 0, 0}, {2652, 13, 300, 300, 20, 0, 0}});
    Documento(false, 1, 3, "AL", "10/03/2026", {{5102, 1, 300, 300, 51, 0, 0}});
    Documento(false, 2, 1, "AL", "11/03/2026", {{5202, 1, 100, 100, 17, 0, 0}});  // a return to supplier 1
    // The "0" marks a customer who is not a contributor, which sends this 200 to the
    // VCNaoContribuinte and BCNaoContribuinte columns.
    Documento(false, 3, 4, "PE", "12/03/2026", {{6102, 1, 200, 200, 24, 0, 0}}, "0");
    // Customer 3 is registered in AL while the document says PE. The 400 is expected under PE, so
    // the document's state decides and not the customer's.
    Documento(false, 4, 3, "PE", "13/03/2026", {{6102, 1, 400, 400, 48, 0, 0}, {6102, 13, 0, 0, 9, 0, 0}});
    Documento(false, 5, 3, "AL", "14/03/2026", {{5102, 1, 999, 999, 99, 0, 0}}, "1", "1");  // cancelled
    Documento(false, 6, 3, "AL", "02/04/2026", {{5102, 1, 77, 77, 7, 0, 0}});               // next month
    Item(1, 1, "10/03/2026", 10, 5102, 10, 200);
    Item(1, 2, "10/03/2026", 11, 5102, 4.5, 100);
    Item(2, 1, "11/03/2026", 10, 5202, 5, 100);
    Item(3, 1, "12/03/2026", 10, 6102, 8, 200);  // interstate: not in quadro III
  }

  std::unique_ptr<fixture::TestDatabase> db;
};

// Establishment 9 has no rows at all. Every cursor must still exist, and be empty: the total row
// cdsQIIPIReg25 too, so a sum over nothing must not leave a row of zeros. ASSERT_NE stops at the
// first missing cursor, before it would be dereferenced.
TEST_P(DacAL, DeliversEveryQuadroCursorEvenEmpty) {
  auto m = Module("TnFisDPGerarDACAL");
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/03/2026"}});
  for (const char* nome :
       {"cdsQI",           "cdsQIIPI",       "cdsQIIPIReg25",   "cdsQIIPII",  "cdsQIII",    "cdsQIV",     "cdsQVPI",
        "cdsQVPII",        "cdsQVIPI",       "cdsQVIPII",       "cdsQVIPIII", "cdsQIXPI",   "cdsQIXPII",  "cdsQXPI",
        "cdsQXPII",        "cdsQXPIII",      "cdsQXI",          "cdsQXIIPI",  "cdsQXIIPII", "cdsQXIIIPI", "cdsQXIIIPII",
        "cdsQXIVPIBombas", "cdsQXIVPIBicos", "cdsQXIVPILacres", "cdsQXIVPII", "cdsQXIVPIII"}) {
    TnClientDataSet* ds = Cursor(*m, nome);
    ASSERT_NE(ds, nullptr) << nome;
    EXPECT_TRUE(ds->IsEmpty()) << nome;
  }
}

TEST_P(DacAL, TextQuadrosAreTheMonthsItems) {
  auto m = Module("TnFisDPGerarDACAL");
  // A date in mid-month must still select the whole month: the items are dated 1 March, before the
  // 15th given here.
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "4"}, {"pDataInicial", "15/03/2026"}});
  EXPECT_EQ(Rows(Cursor(*m, "cdsQI"), {"Seq", "Descr", "Valor"}),
            (std::vector<String>{"01|Indicador de movimento|1", "02|Regime|Normal"}));
  // Amounts arrive as text with a point for thousands and a comma for decimals. An item of zero
  // keeps its row as 0,00, and the 999 of February is not added to the 1.234,50.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQVIPI"), {"Seq", "Descr", "Valor", "INDICE"}),
            (std::vector<String>{"01|Débito pelas saídas|1.234,50|48620", "02|Outros débitos|0,00|48621"}));
  // One row per item, taken from two detail lines: SEQ 1 gives the initial value (150) and SEQ 0
  // the final one (200). Item 48681 has no SEQ 1 line, and its initial value is expected as 0.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXPI"), {"Seq", "ValorInicial", "ValorFinal"}),
            (std::vector<String>{"01|150|200", "02|0|0"}));
}

TEST_P(DacAL, MovementByCfopStateAndMunicipality) {
  Movimento();
  auto m = Module("TnFisDPGerarDACAL");
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/03/2026"}});
  // Dotted names reach a child column through its structured parent.
  const auto cfop = {"CodigoCFOP",
                     "VlrContabil",
                     "VlrSubstTrib",
                     "OperacaoImposto.BaseCalculo",
                     "OperacaoImposto.ValorImposto",
                     "OperacaoSemImposto.Isentas",
                     "OperacaoSemImposto.Outras"};
  // For 2102 the accounting value is 500 and not 1000, because the substitution line adds just its
  // tax, 35, to VlrSubstTrib.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQIIPI"), cfop), (std::vector<String>{"1102|1000|0|1000|170|0|0", "1603|30|0|30|30|0|0",
                                                                     "2102|500|35|400|48|0|100", "2652|0|20|0|0|0|0"}));
  // The total row adds up the four CFOP rows: 1000 + 30 + 500 + 0 = 1530 accounting value, 1000 +
  // 30 + 400 = 1430 base, 170 + 30 + 48 = 248 tax and 35 + 20 = 55 substitution.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQIIPIReg25"),
                 {"ValorContabil", "BaseCalculo", "CreditoImposto", "Isentas", "Outras", "SubsTribut"}),
            (std::vector<String>{"1530|1430|248|0|100|55"}));
  // The structured parent holds its children.
  auto* parent = As<TADTField>(Cursor(*m, "cdsQIIPII")->FieldByName("OperacaoImposto"));
  EXPECT_EQ(parent->FieldCount(), 2);
  // 5102 stays at 300 because the cancelled 999 and the April 77 are left out. 6102 joins exits 3
  // and 4: 200 + 400 = 600 and 24 + 48 = 72.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQIIPII"), {"CodigoCFOP", "VlrContabil", "OperacaoImposto.ValorImposto"}),
            (std::vector<String>{"5102|300|51", "5202|100|17", "6102|600|72"}));
  // Documento stores no municipality on the document, so the one expected here is the customer's.
  // The return to supplier 1 counts as well, under Maceió.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQIII"),
                 {"CodigoMunicipio", "Municipio", "CodigoProduto", "Unidade", "Quantidade", "ValorTotal"}),
            (std::vector<String>{"2700300|Arapiraca|10|FD|10|200", "2700300|Arapiraca|11|PC|4,5|100",
                                 "2704302|Maceió|10|FD|5|100"}));
  // AL is the home state and gets no row. The substitution tax is split by CFOP: 20 from 2652 as
  // petroleum or energy, 35 from 2102 as other products.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQVPI"),
                 {"SiglaEstado", "VlrContabil", "BaseCalculo", "VlrOutras", "VlrPetroleoEnergia", "VlrOutrosProdutos"}),
            (std::vector<String>{"PE|500|400|100|20|35"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsQVPII"),
                 {"SiglaEstado", "VlrSubstTributaria", "ValorContabil.VCNaoContribuinte",
                  "ValorContabil.VCContribuinte", "VlrBaseCalculo.BCNaoContribuinte", "VlrBaseCalculo.BCContribuinte"}),
            (std::vector<String>{"PE|9|200|400|200|400"}));
}

TEST_P(DacAL, ObligationsAuthorisationsAndSuppliers) {
  Movimento();
  auto m = Module("TnFisDPGerarDACAL");
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/03/2026"}});
  // The February debit of 50 is left out. The revenue code 1007 is not on the debit row but on the
  // IMPOSTO row with the same tax code and variation.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQIXPI"), {"SEQ", "Data", "Receita", "Vencimento", "Valor"}),
            (std::vector<String>{"1|31/03/2026|1007|09/04/2026|1100"}));
  // The payment date selects the row, not the reference month: the 50 paid on 9 March for February
  // is in, the 1100 paid in April for March is out.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQIXPII"), {"Data", "Receita", "Pagamento", "Agente", "Valor"}),
            (std::vector<String>{"01/02/2026|1007|09/03/2026|001|50"}));
  // The authorisation granted after the month is left out.
  EXPECT_EQ(
      Rows(Cursor(*m, "cdsQXIIPI"), {"Seq", "NroADIF", "Serie", "NotaInicial", "NotaFinal", "QuantidadeCanceladas"}),
      (std::vector<String>{"1|2025000001|1|1|1000|2"}));
  // Cancelled exit 5 gives a range of one form, 5 to 5. Its number lies within forms 1 to 1000 of
  // authorisation 2025000001, which has the same model, kind and series.
  EXPECT_EQ(
      Rows(Cursor(*m, "cdsQXIIPII"), {"Seq", "NroADIF", "Modelo", "Especie", "Serie", "NotaInicial", "NotaFinal"}),
      (std::vector<String>{"1|2025000001|01|NF|1|5|5"}));
  // Returns come from the exits: exit 2, CFOP 5202 to this supplier, gives 100 with 17 of ICMS.
  // They stand in their own columns and are not deducted from the 1030 and 200 of the entries.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIIIPI"), {"InscrEstadual", "VlrBaseCalculo", "VlrICMS", "VlrDevolucoes",
                                            "VlrICMSDevolucoes", "VlrRessarcimentos"}),
            (std::vector<String>{"240000011|1030|200|100|17|30"}));
  // The supplier from PE has a state registration, but not one of AL, so it is listed by its
  // federal number. Its substitution lines stay out of the 400 and 48, and having no returns reads
  // as 0.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIIIPII"), {"IncrFederal", "VlrBaseCalculo", "VlrICMS", "VlrDevolucoes"}),
            (std::vector<String>{"22222222000102|400|48|0"}));
}

TEST_P(DacAL, FuelStationInService) {
  auto m = Module("TnFisDPGerarDACAL");
  Executar(*m, {{"pCodigoEmpresa", "2"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/03/2026"}});
  // The pump taken out of service in February and its nozzle are gone; the seal applied in April too.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIVPIBombas"), {"SERIE", "FABRICANTE", "MODELO"}),
            (std::vector<String>{"A|Fab A|M1", "B|Fab B|M2"}));
  // The fuel is found through the nozzle's tank: nozzle 02 of pump A draws from tank 2, hence
  // diesel, while 01 and 03 share tank 1.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIVPIBicos"), {"SERIE", "NUMBICO", "TIPOCOMBUST", "DESCRCOMBUST", "NUMTANQUE"}),
            (std::vector<String>{"A|01|320102001|Gasolina C|1", "A|02|820101034|Diesel S10|2",
                                 "B|03|320102001|Gasolina C|1"}));
  // A seal has no lower date limit: L1, applied in 2025, is still listed for March 2026.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIVPILacres"), {"SERIE", "NUMLACRE"}), (std::vector<String>{"A|L1", "B|L2"}));
  // Rows follow the pump's sequence, so nozzle 01 comes before 03. A null new seal reads as empty
  // text, and February's reading of nozzle 01 is not mixed in.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIVPII"), {"SEQBOMBA", "SERIE", "NUMBICO", "DESCRCOMBUST", "NOVOLACRE", "ESTABERTURA",
                                            "ESTFECHAMENTO", "COMINTERVENCAO", "PERDAGANHO"}),
            (std::vector<String>{"1|A|01|Gasolina C||500|900|0|0", "2|B|03|Gasolina C|L2|100|180|10|-1,5"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsQXIVPIII"),
                 {"TANQUE", "TIPOCOMBUST", "DESCRCOMBUST", "ESTOQABERTURA", "ESTOQFECHAMENTO", "VOLUMERECEB"}),
            (std::vector<String>{"1|320102001|Gasolina C|3000|2500|10000", "2|820101034|Diesel S10|1000|800|5000"}));
}

// Supplies the strings that GetParam passes to CreateWithSchema. A backend added here runs the
// whole suite, and BackendName forms the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, DacAL, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
