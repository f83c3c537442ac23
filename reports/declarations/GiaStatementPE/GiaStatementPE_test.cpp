// The PE GIA statement by state: entries with their ST split into petroleum and energy (11401) and the other
// operations, the ST row due to another state than its party's counted there; exits by contributors and
// non-contributors; every Brazilian state of ESTADO but 'ZF' with "pListarEstado" = 1; and the demo's Recife branch.
#include <gtest/gtest.h>

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Checks the statement by seeding documents and ST rows for establishment 3 of company 1 and
// comparing the text of the printed sections: 10 for the entry rows and 12 for the exit rows. Doc
// writes a document with its line, ST adds substitution rows to it, and Movimento combines them
// into the movement shared by two tests. A document has to exist under a key before ST rows refer
// to it. The demo test at the end seeds nothing and checks that amounts are present, not their
// exact values.
class GiaStatementPE : public declaracaotest::DeclarationTest {
 protected:
  GiaStatementPE() : DeclarationTest("GiaStatementPE") {}

  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    EstabelecimentoPE();
    // 'ZF' is marked as Brazilian on purpose: only the test on its code can keep it out of the
    // list. Person 13 is the non-contributor that the exits need beside person 11.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('ZF', 'Zona Franca', '1');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (13, 'CONSUMIDOR PAULISTA', 1, '12345678909', '0', '0', 'SP');
)");
  }

  // A document of 1/3 in March 2026 with one ICMS line (CFOP, accounting value, base, other amounts).
  void Doc(const char* lado, int chave, int pessoa, int cfop, double contabil, double base, double outras,
           const char* contribuinte = "1") {
    // The side, "ENT" or "SAI", becomes part of table and column names, as in LCTOFISENT and
    // CHAVELCTOFISENT, so it cannot be a bound value.
    const String l = lado;
    // Only the exits name CONTRIBUINTE, so the column and its value are added under the same
    // condition; adding one without the other would shift the values that follow.
    Exec("insert into LCTOFIS" + l + " (CODIGOEMPRESA, CHAVELCTOFIS" + l +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, " +
             (l == "SAI" ? "CONTRIBUINTE, " : "") + "VALORCONTABIL, CANCELADA) values (1, :a, 3, :b, 'SP', :c, :n, 'NF', " +
             (l == "SAI" ? "'" + String(contribuinte) + "', " : "") + ":d, '0')",
         {chave, pessoa, EncodeDate(2026, 3, 10), chave, contabil});
    // The tax is derived from the base at the fixed rate of 12: a base of 800 gives 96.
    Exec("insert into LCTOFIS" + l + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + l +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (1, :a, :b, 1, 12, 3, :c, "
             ":d, :e, :f, 0, :g, 0)",
         {chave, cfop, EncodeDate(2026, 3, 10), contabil, base, base * 0.12, outras});
  }
  // A null uf is stored as NULL, which makes the row count for the state of the document's party.
  void ST(const char* lado, int chave, int seq, const char* uf, int operacao, double valor) {
    const String l = lado;
    Exec("insert into LCTOFIS" + l + "SUBTRIBUT (CODIGOEMPRESA, CHAVELCTOFIS" + l +
             ", SEQ, SIGLAESTADO, CODIGOOPERACAOFIS, CODIGOCFOP, VALORSUBTRIBUT) values (1, :a, :b, :c, :d, 2102, :e)",
         {chave, seq, uf ? Variant(String(uf)) : Variant(Null), operacao, valor});
  }
  void Movimento() {
    // The base of 800 and the other amounts of 200 make up the accounting value of 1000.
    Doc("ENT", 1, 11, 2102, 1000, 800, 200);
    ST("ENT", 1, 1, nullptr, 11401, 50);
    ST("ENT", 1, 2, nullptr, 11446, 20);
    ST("ENT", 1, 3, "PR", 11401, 7);  // due to PR though the party is in SP
    Doc("SAI", 2, 11, 6102, 1000, 1000, 0, "1");
    // The same state as the exit before, but a non-contributor: both must end up in one printed
    // row, in separate columns.
    Doc("SAI", 3, 13, 6108, 300, 250, 50, "0");
    ST("SAI", 2, 1, nullptr, 11402, 30);
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* listar) {
    return Print({{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}, {"pListarEstado", listar},
                  {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "3"}});
  }
};

TEST_P(GiaStatementPE, StatesWithMovement) {
  Movimento();
  auto r = Imprimir("0");
  // 50,00 is the 11401 row without a state and 20,00 the 11446 row. The 7 due to PR is left out of
  // São Paulo and gets no row here, since PR has no entries to be walked.
  EXPECT_EQ(r->Saidas(10, {"pEstado", "pValorContabil", "pBaseCalculo", "pOutras", "pPetroleoEnergia",
                           "pOutrosProdutos"}),
            (Lista{"São Paulo|1.000,00|800,00|200,00|50,00|20,00"}));
  // 1.000,00 twice is the contributor's document, 300,00 and 250,00 the non-contributor's. The
  // 50,00 under pPetroleoEnergia is that document's other amounts, and 30,00 is the ST of the
  // exits.
  EXPECT_EQ(r->Saidas(12, {"pEstado", "pVlrContabilCont", "pBaseCalcCont", "pVlrContabilNCont", "pBaseCalcNCont",
                           "pPetroleoEnergia", "pOutrosProdutos"}),
            (Lista{"São Paulo|1.000,00|1.000,00|300,00|250,00|50,00|30,00"}));
  // The exits start a page of their own.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "9", "10", "13", "P", "1", "11", "12", "13"}));
}

TEST_P(GiaStatementPE, EveryBrazilianStateWithZeros) {
  Movimento();
  auto r = Imprimir("1");
  // The order is by state code (PE, PR, RS, SP), which is why Pernambuco precedes Paraná. Here the
  // 7 due to PR appears, beside an accounting value of 0, because the states are walked instead of
  // the movement.
  EXPECT_EQ(r->Saidas(10, {"pEstado", "pValorContabil", "pPetroleoEnergia", "pOutrosProdutos"}),
            (Lista{"Pernambuco|0,00|0,00|0,00", "Paraná|0,00|7,00|0,00", "Rio Grande do Sul|0,00|0,00|0,00",
                   "São Paulo|1.000,00|50,00|20,00"}));
  EXPECT_EQ(r->Saidas(12, {"pEstado", "pVlrContabilCont", "pOutrosProdutos"}),
            (Lista{"Pernambuco|0,00|0,00", "Paraná|0,00|0,00", "Rio Grande do Sul|0,00|0,00",
                   "São Paulo|1.000,00|30,00"}));
}

// Holds for "pListarEstado" = 0, where the empty movement is what is walked; with 1 the states
// would still be listed.
TEST_P(GiaStatementPE, NoMovementPrintsNoBlock) {
  auto r = Imprimir("0");
  EXPECT_TRUE(r->Saidas(10, {"pEstado"}).empty());
  EXPECT_TRUE(r->Saidas(12, {"pEstado"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, GiaStatementPE, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class GiaStatementPEDemo : public declaracaotest::DemoTest {
 protected:
  GiaStatementPEDemo() : DemoTest("GiaStatementPE") {}
};

// The demo's Recife branch of company 3 in March: interstate entries with ST of both kinds, exits to other states.
TEST_P(GiaStatementPEDemo, RecifeMarch) {
  auto r = Print({{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}, {"pListarEstado", "0"},
                  {"pCodigoEmpresa", "3"}, {"pCodigoEstab", "6"}});
  const Lista entradas = r->Saidas(10, {"pEstado", "pPetroleoEnergia", "pOutrosProdutos"});
  // Stops here on an empty list, as the loop below would have nothing to examine.
  ASSERT_FALSE(entradas.empty());
  bool petroleo = false, outros = false;
  for (const String& l : entradas) {
    // A line reads state|petroleum|others, so "|0,00|" with both bars can match only the middle
    // amount; "|10,00|" does not contain it.
    petroleo = petroleo || l.find("|0,00|") == String::npos;
    // Takes the last amount from its bar to the end of the line, so "|10,00" is not mistaken for
    // "|0,00".
    outros = outros || l.substr(l.rfind('|')) != "|0,00";
  }
  EXPECT_TRUE(petroleo);
  EXPECT_TRUE(outros);
  EXPECT_FALSE(r->Saidas(12, {"pEstado"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, GiaStatementPEDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
