// The ES DOT statement: operations under the titles of quadros A, B and C, zero rows with and without
// "pValorZerado", the municipal detail with its titles and totals only with "pDetalhamento" (a group summing to 0
// without total), and the demo's Vitória branch.
#include <gtest/gtest.h>

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Each test prints the statement through Imprimir and compares printed sections by number: 9 holds
// the quadro titles, 10 the operations, 11 the detail titles, 12 the municipalities and 14 the
// detail totals. SetUp seeds one ES establishment with operation rows (Seq 0, no municipality) and
// detail rows (Seq 1 or 2, with a municipality), so the two lists can be told apart by their
// amounts. The tests run on both backends; the demo class at the end seeds nothing itself and
// checks only how many titles and totals appear.
class DotAssessmentStatement : public declaracaotest::DeclarationTest {
 protected:
  DotAssessmentStatement() : DeclarationTest("DotAssessmentStatement") {}

  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised inside the base SetUp ends only that function, so this one has to stop by
    // itself before it touches db.
    if (IsSkipped()) return;
    // The activity dates from 2020 to 2100 enclose the 2026 rows below. The seven operations cover
    // the cases needed: zero, summed over months, cancelling out, and present in the detail alone.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('ES', 'Espírito Santo', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('ES', 3205309, 'Vitória'), ('ES', 3205200, 'Vila Velha');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 10, 'FILIAL VITORIA', 'Vitória', 2, '61432198001000', '082145678', '2020-01-01', '2100-12-31', 'ES', 3205309);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (47600, 'Entradas do estado'),
  (47605, 'Produção rural própria'), (47610, 'Pessoas físicas'), (47640, 'Energia elétrica'), (47655, 'Petróleo'),
  (47660, 'Comunicação'), (47670, 'Outros valores');
)");
    // Item, seq, municipality (0: none), value; the year 2026 in two months.
    struct Linha {
      int Item, Seq, Munic;
      double Valor;
      // The default lets a row leave the month out: {47605, 0, 0, 50, 2} falls in February,
      // {47605, 0, 0, 100} in January.
      int Mes = 1;
    };
    // Operation 47605 has 100 + 50 both as its own rows and as municipal rows, and 47610 has +20
    // and -20. 47660 has a municipal row and no Seq 0 row. 47640 has a municipal row of 0, which
    // is what the zero option can drop from the detail.
    for (const Linha& l : std::initializer_list<Linha>{{47600, 0, 0, 0},
                                                       {47605, 0, 0, 100},
                                                       {47605, 0, 0, 50, 2},
                                                       {47605, 1, 3205309, 100},
                                                       {47605, 1, 3205200, 50, 2},
                                                       {47610, 0, 0, 0},
                                                       {47610, 1, 3205309, 20},
                                                       {47610, 2, 3205200, -20},
                                                       {47640, 0, 0, 30},
                                                       {47640, 1, 3205200, 30},
                                                       {47640, 2, 3205309, 0},
                                                       {47655, 0, 0, 0},
                                                       {47660, 1, 3205309, 5},
                                                       {47670, 0, 0, 10}})
      Exec(
          "insert into TOTALICMSES (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL, "
          "CODIGOMUNIC) values (1, 10, :a, :b, :c, :d, :e)",
          {EncodeDate(2026, l.Mes, 1), l.Seq, l.Item, l.Valor, l.Munic ? Variant(l.Munic) : Variant(Null)});
  }
  // The competence is March, after both seeded months, so a correct yearly amount has to gather
  // January and February. Both flags are passed as "0" or "1".
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* zerado, const char* detalhe) {
    return Print({{"pCompetencia", "01/03/2026"}, {"pValorZerado", zerado}, {"pDetalhamento", detalhe}});
  }
};

TEST_P(DotAssessmentStatement, QuadroTitlesAndZeroRows) {
  auto todos = Imprimir("0", "0");
  EXPECT_EQ(todos->Linhas(9, {"pTitulo"}),
            (Lista{"A). Entradas e Saídas de Mercadorias", "B). Valores a serem detalhados não inclusos no Quadro A",
                   "C). Outros"}));
  // 150,00 is January's 100 plus February's 50. Comunicação is missing because 47660 has no Seq 0
  // row.
  EXPECT_EQ(todos->Linhas(10, {"pDescricao", "pValor_10"}),
            (Lista{"Entradas do estado|0,00", "Produção rural própria|150,00", "Pessoas físicas|0,00",
                   "Energia elétrica|30,00", "Petróleo|0,00", "Outros valores|10,00"}));
  EXPECT_TRUE(todos->Linhas(11, {"pDescricaoDetalhe"}).empty());
  EXPECT_TRUE(todos->Linhas(12, {"pMunicipio"}).empty());

  // Quadro A's title comes before its first row printed.
  auto omitidos = Imprimir("1", "0");
  // 47600, 47610 and 47655 total 0 and drop out, which leaves three operations.
  EXPECT_EQ(omitidos->Linhas(10, {"pDescricao"}), (Lista{"Produção rural própria", "Energia elétrica", "Outros valores"}));
  // Each of the three remaining rows brings its own title, hence 9, 13, 10 three times.
  EXPECT_EQ(omitidos->Trilha(), (Lista{"P", "1", "8", "9", "13", "10", "9", "13", "10", "9", "13", "10"}));
}

TEST_P(DotAssessmentStatement, MunicipalDetail) {
  auto r = Imprimir("0", "1");
  // Comunicação has a detail title although it is absent from the operations, so the detail does
  // not depend on a Seq 0 row.
  EXPECT_EQ(r->Linhas(11, {"pDescricaoDetalhe"}),
            (Lista{"Detalhamento Produção Rural Própria", "Detalhamento Pessoa Física", "Detalhamento Energia Elétrica",
                   "Detalhamento Comunicação"}));
  // Within each operation Vila Velha comes before Vitória, although 47605 and 47610 were inserted
  // with Vitória first.
  EXPECT_EQ(r->Linhas(12, {"pMunicipio", "pValor_12"}),
            (Lista{"Vila Velha|50,00", "Vitória|100,00", "Vila Velha|-20,00", "Vitória|20,00", "Vila Velha|30,00",
                   "Vitória|0,00", "Vitória|5,00"}));
  // Pessoas físicas sums to 0: no total and no page end.
  EXPECT_EQ(r->Linhas(14, {"pDescrTotal", "pValorTotal"}),
            (Lista{" Total Detalhamento Produção Rural Própria|150,00", " Total Detalhamento Energia Elétrica|30,00",
                   " Total Detalhamento Comunicação|5,00"}));
  auto omitidos = Imprimir("1", "1");
  // Of the seven municipal rows only Vitória's 0 under 47640 goes. The +20 and -20 of 47610 stay,
  // since each row is tested by itself and not by the sum of its group.
  EXPECT_EQ(omitidos->Linhas(12, {"pMunicipio"}).size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DotAssessmentStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class DotAssessmentStatementDemo : public declaracaotest::DemoTest {
 protected:
  DotAssessmentStatementDemo() : DemoTest("DotAssessmentStatement") {}
};

TEST_P(DotAssessmentStatementDemo, VitoriaYear) {
  auto r = Print({{"pCompetencia", "01/03/2026"}, {"pDetalhamento", "1"}, {"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "10"}});
  EXPECT_EQ(r->Linhas(9, {"pTitulo"}).size(), 3u);
  // A group that sums to 0 prints no total, so four totals mean four detail groups with a sum
  // other than 0.
  EXPECT_EQ(r->Linhas(14, {"pDescrTotal"}).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DotAssessmentStatementDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
