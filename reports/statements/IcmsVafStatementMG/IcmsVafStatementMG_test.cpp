// The MG value-added statement: the month found by its own query (and the month entered again for an
// establishment without figures), the five pages in order, the value-added table summed from the movement pages
// with its joined keys, an establishment without an operating result left out, and the demo's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsVafStatementMG : public statementtest::StatementTest {
 protected:
  IcmsVafStatementMG() : StatementTest("IcmsVafStatementMG") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MG', 3106200, 'Belo Horizonte');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (2, 10, 'FILIAL BELO HORIZONTE', 'Filial BHZ', 2, '83571246001000', '0623079040081', '2020-01-01', '2100-12-31',
   'MG', 3106200),
  (2, 12, 'FILIAL CONTAGEM', 'Filial CTG', 2, '83571246001200', '0623079040162', '2020-01-01', '2100-12-31',
   'MG', 3106200);
)");
    for (const auto& [codigo, descr, classif] : {std::tuple{25000, "Mercadorias", ""},
                                                 {25010, "Receita", "T"},
                                                 {25011, "Vendas", ""},
                                                 {23055, "Compras", ""},
                                                 {23070, "Energia elétrica", ""},
                                                 {23075, "Comunicação", ""},
                                                 {23080, "Fretes", ""},
                                                 {23095, "Vendas", ""},
                                                 {25050, "Transporte", ""},
                                                 {25060, "Imobilizado", ""},
                                                 {25100, "GI VC", ""},
                                                 {25110, "GI VC contribuinte", ""}})
      Operacao(codigo, descr, *classif ? classif : nullptr);
    auto total = [&](const char* data, int seq, int codigo, double valor, const char* texto = nullptr) {
      Exec(
          "insert into TOTALICMSMG (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, "
          "VALORTOTAL) values (2, 10, :d, :s, :c, :t, :v)",
          {StrToDate(data), seq, codigo, texto ? Variant(String(texto)) : Variant(Null), valor});
    };
    // March and April hold value-added figures; March is the first.
    for (const char* data : {"01/03/2026", "01/04/2026"}) {
      total(data, 0, 25010, 900);
      total(data, 0, 25011, 900);
    }
    total("01/03/2026", 1, 25000, 100);
    total("01/03/2026", 2, 25000, 150);
    // Entries: purchases and energy in the state, purchases from abroad; exits: sales, communication, freight.
    total("01/03/2026", 11, 23055, 500);
    total("01/03/2026", 14, 23055, 5);
    total("01/03/2026", 11, 23070, 30);
    total("01/03/2026", 31, 23055, 8);
    total("01/03/2026", 41, 23095, 700);
    total("01/03/2026", 41, 23075, 20);
    total("01/03/2026", 51, 23080, 60);
    total("01/03/2026", 0, 25050, 12);
    total("01/03/2026", 1, 25060, 40);
    total("01/03/2026", 1, 25100, 500, "SP");
    total("01/03/2026", 1, 25110, 700, "RJ");
  }
};

TEST_P(IcmsVafStatementMG, FivePagesOfTheMonthFound) {
  auto r = Print({{"pDataInicial", "10/05/2026"}});
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "P"), 5);
  EXPECT_EQ(r->Linhas(9, {"pTitulo"}),
            (Lista{"DAMEF COMPLETA", "DAMEF - ENTRADA", "DAMEF - SAÍDA", "VALOR ADICIONAL FISCAL - VAF", "GI"}));
  EXPECT_EQ(statementtest::Distintos(r->Linhas(8, {"pDataInicial_8", "pDataFinal_8"})),
            (Lista{"01/03/2026|31/03/2026"}));
  EXPECT_EQ(r->Linhas(10, {"pTexto_10"}),
            (Lista{"Estoque de Mercadorias e Produtos", "Demonstração do Resultado Operacional - DRO",
                   "Entradas do Estado", "Entradas de Outros Estados", "Entradas do Exterior", "Saídas Para o Estado",
                   "Saídas Para Outros Estados", "Saídas Para o Exterior", "Exclusões", "VAF", "Entradas", "Saídas"}));
  // The movement pages: lines, subtotals where the group has a row, the page totals.
  EXPECT_EQ(r->Linhas(15, {"pTexto_15", "pValor1_15", "pValor4_15"}),
            (Lista{"Compras|500,00|5,00", "Energia elétrica|30,00|0,00", "Compras|8,00|0,00", "Comunicação|20,00|0,00",
                   "Vendas|700,00|0,00", "Fretes|60,00|0,00"}));
  EXPECT_EQ(r->Linhas(14, {"pTexto_14", "pValor1_14"}),
            (Lista{"|Valor Contábil", "Subtotal:|530,00", "|Valor Contábil", "|Valor Contábil", "Subtotal:|8,00",
                   "Total:|538,00", "|Valor Contábil", "Subtotal:|720,00", "|Valor Contábil", "Subtotal:|60,00",
                   "|Valor Contábil", "Total:|780,00"}));
  EXPECT_EQ(r->Linhas(14, {"pValor4_14"})[0], "Op.Prest.S/Crédito");
  // The two-value lines: stock, the result, other entries, exclusions and the value added by key.
  EXPECT_EQ(r->Linhas(12, {"pTexto_12", "pValor1_12", "pValor2_12"}),
            (Lista{"Mercadorias|100,00|150,00", "Vendas||900,00", "Transporte||12,00", "Imobilizado|40,00|0,00",
                   "Compras/Vendas|508,00|700,00", "Energia Elétrica + Comunicação|30,00|20,00", "Fretes|0,00|60,00"}));
  EXPECT_EQ(r->Linhas(11, {"pTexto_11", "pValor1_11", "pValor2_11"}),
            (Lista{"|INICIAL(R$)|FINAL(R$)", "Total:|100,00|150,00", "Receita||900,00", "|Entradas|Saídas",
                   "Total:|40,00|0,00", "Total Operações|Entradas|Saídas", "Total:|538,00|780,00"}));
  EXPECT_EQ(r->Linhas(17, {"pTexto_17", "pValor1_17"}), (Lista{"SP|500,00"}));
  EXPECT_EQ(r->Linhas(19, {"pTexto_19", "pValor1_19"}), (Lista{"RJ|700,00"}));
}

// Each establishment starts its search from the month entered: the one without figures does not take the month
// found for the one before it, and prints nothing without an operating result.
TEST_P(IcmsVafStatementMG, MonthEnteredAgainForAnEstablishmentWithoutFigures) {
  auto r = Print({{"pDataInicial", "10/05/2026"}, {"pCodigoEstab", "10,12"}});
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "P"), 5);
  EXPECT_EQ(r->rep.RepParam("pDataInicial"), "10/05/2026");
  EXPECT_EQ(r->rep.RepParam("pDataFinal"), "31/05/2026");
  auto sozinho = Print({{"pDataInicial", "10/05/2026"}, {"pCodigoEstab", "12"}});
  EXPECT_TRUE(sozinho->Drawn().empty());
}

// The value-added table holds one establishment at a time; with "pQuebra" off the next establishment's stock
// follows the GI of the one before on the same page.
TEST_P(IcmsVafStatementMG, SecondEstablishmentHasItsOwnSums) {
  Exec(
      "insert into TOTALICMSMG (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) "
      "values (2, 12, '2026-03-01', 0, 25010, null, 50), (2, 12, '2026-03-01', 11, 23055, null, 3)");
  for (const auto& [quebra, paginas] : {std::pair{"0", 9}, {"1", 10}}) {
    auto r = Print({{"pCodigoEstab", "10,12"}, {"pQuebra", quebra}});
    const Lista t = r->Trilha();
    EXPECT_EQ(std::count(t.begin(), t.end(), "P"), paginas) << quebra;
    const Lista vaf = r->Linhas(12, {"pTexto_12", "pValor1_12"});
    EXPECT_EQ(std::count(vaf.begin(), vaf.end(), "Compras/Vendas|508,00"), 1);
    EXPECT_EQ(std::count(vaf.begin(), vaf.end(), "Compras/Vendas|3,00"), 1);
  }
}

class IcmsVafStatementMGDemo : public statementtest::DemoTest {
 protected:
  IcmsVafStatementMGDemo() : DemoTest("IcmsVafStatementMG") {}
};

TEST_P(IcmsVafStatementMGDemo, FivePagesOfMarch) {
  auto r = Print();
  EXPECT_EQ(r->Linhas(9, {"pTitulo"}),
            (Lista{"DAMEF COMPLETA", "DAMEF - ENTRADA", "DAMEF - SAÍDA", "VALOR ADICIONAL FISCAL - VAF", "GI"}));
  const Lista vaf = r->Linhas(12, {"pTexto_12"});
  for (const char* chave : {"Compras/Vendas", "Energia Elétrica + Comunicação"})
    EXPECT_EQ(std::count(vaf.begin(), vaf.end(), chave), 1) << chave;
  EXPECT_FALSE(r->Linhas(17, {"pTexto_17"}).empty());
  EXPECT_FALSE(r->Linhas(19, {"pTexto_19"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsVafStatementMGDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsVafStatementMG, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
