// The RN interstate-operations statement: the same totals whether every state is listed or not, the others' line
// for states outside the list, the ST by the row's own state or the party's, a quote in a state code, the date
// check, the page ends, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Linha;
using statementtest::Lista;

class InterstateOperationsStatementRN : public statementtest::StatementTest {
 protected:
  InterstateOperationsStatementRN() : StatementTest("InterstateOperationsStatementRN") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RN', 'Rio Grande do Norte', '1'),
  ('PB', 'Paraíba', '1'), ('CE', 'Ceará', '1'), ('EX', 'Exterior', '0'), ('R''', 'Estado com aspa', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RN', 2408102, 'Natal');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 12, 'FILIAL NATAL', 'Filial NAT', 2, '61432198001200', '200123456', '2020-01-01', '2100-12-31', 'RN', 2408102);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values
  (6, 'IMPORTADORA', 2, '66666666000106', '0', '1', 'EX'), (7, 'CLIENTE ASPA', 2, '77777777000107', '0', '1', 'R''');
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values
  (1, 12, 2102, 'Compra', 0), (1, 12, 2556, 'Uso e consumo', 0), (1, 12, 6102, 'Venda', 0), (1, 12, 5102, 'Venda', 0);
)");
    // Entries: SP 1000 (+ 200 use and consumption), MG 500, a party abroad 300; an internal exit left out.
    Documento(true, 1, 12, 1, 1, "SP", "10/03/2026", {{2102, 1, 1000, 800, 96, 0, 200}, {2556, 1, 200, 0, 0, 0, 200}});
    Documento(true, 1, 12, 2, 2, "MG", "11/03/2026", {{2102, 1, 500, 500, 60, 0, 0}});
    Documento(true, 1, 12, 3, 6, "EX", "12/03/2026", {{2102, 1, 300, 300, 36, 0, 0}});
    // Exits: RJ to a taxpayer 700 and a consumer 100, to the party with a quote 50, to a party abroad 40.
    Documento(false, 1, 12, 4, 3, "RJ", "13/03/2026", {{6102, 1, 700, 700, 84, 0, 0}});
    Documento(false, 1, 12, 5, 4, "RJ", "13/03/2026", {{6102, 1, 100, 100, 12, 0, 0}}, "0");
    Documento(false, 1, 12, 6, 7, "R'", "14/03/2026", {{6102, 1, 50, 50, 6, 0, 0}});
    Documento(false, 1, 12, 7, 6, "EX", "14/03/2026", {{6102, 1, 40, 40, 0, 0, 40}});
    Documento(false, 1, 12, 8, 3, "RJ", "14/03/2026", {{5102, 1, 999, 999, 0, 0, 0}});
    // ST: on the SP entry 11401 (petroleum) and 11446 due to PB; on the RJ exit 11402 and 11444 due to CE, which has
    // no exits.
    ST(true, 1, 1, "", 11401, 2102, 30);
    ST(true, 1, 2, "PB", 11446, 2102, 20);
    ST(true, 2, 1, "", 11447, 2102, 5);
    ST(false, 4, 1, "", 11402, 6102, 15);
    ST(false, 4, 2, "CE", 11444, 6102, 9);
  }

  void ST(bool entrada, int chave, int seq, const char* uf, int operacao, int cfop, double valor) {
    const String lado = entrada ? "ENT" : "SAI";
    Exec("insert into LCTOFIS" + lado + "SUBTRIBUT (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", SEQ, SIGLAESTADO, CODIGOOPERACAOFIS, CODIGOCFOP, VALORSUBTRIBUT) values (1, :a, :b, :c, :d, :e, :f)",
         {chave, seq, *uf ? Variant(String(uf)) : Variant(Null), operacao, cfop, valor});
  }

  std::unique_ptr<statementtest::StatementRun> Rodar(const char* listar) {
    return Print({{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}, {"pListarEstado", listar}});
  }
};

TEST_P(InterstateOperationsStatementRN, BothModesSameTotals) {
  auto so = Rodar("0"), todos = Rodar("1");
  const std::initializer_list<const char*> ent = {"pEstado",     "pValorContabil",   "pBaseCalculo",   "pOutras",
                                                  "pUsoConsumo", "pPetroleoEnergia", "pOutrosProdutos"};
  const std::initializer_list<const char*> sai = {"pEstado",           "pVlrContabilCont", "pBaseCalcCont",
                                                  "pVlrContabilNCont", "pBaseCalcNCont",   "pPetroleoEnergia",
                                                  "pOutrosProdutos"};
  EXPECT_EQ(
      so->Saidas(10, ent),
      (Lista{"Minas Gerais|500,00|500,00|0,00|0,00|0,00|5,00", "Paraíba|0,00|0,00|0,00|0,00|0,00|20,00",
             "São Paulo|1.200,00|800,00|400,00|200,00|30,00|0,00", "Outros / sem UF|300,00|300,00|0,00|0,00|0,00|0,00",
             "TOTAIS|2.000,00|1.600,00|400,00|200,00|30,00|25,00"}));
  EXPECT_EQ(
      so->Saidas(12, sai),
      (Lista{"Ceará|0,00|0,00|0,00|0,00|0,00|9,00", "Estado com aspa|50,00|50,00|0,00|0,00|0,00|0,00",
             "Rio de Janeiro|700,00|700,00|100,00|100,00|0,00|15,00",
             "Outros / sem UF|40,00|40,00|0,00|0,00|40,00|0,00", "TOTAIS|790,00|790,00|100,00|100,00|40,00|24,00"}));
  EXPECT_EQ(todos->Saidas(10, ent).back(), so->Saidas(10, ent).back());
  EXPECT_EQ(todos->Saidas(12, sai).back(), so->Saidas(12, sai).back());
  // Every state of the list (eleven, the party abroad's left to the others' line), then the others and the totals.
  EXPECT_EQ(todos->Saidas(10, {"pEstado"}).size(), 10u + 2u);
  EXPECT_EQ(todos->Saidas(12, {"pEstado"}).size(), 10u + 2u);
}

// Use and consumption and fixed assets by the first four digits of the CFOP, with or without a complement.
TEST_P(InterstateOperationsStatementRN, CfopsWithAComplement) {
  Documento(true, 1, 12, 9, 1, "SP", "15/03/2026",
            {{2556001, 1, 50, 0, 0, 0, 50}, {2551001, 1, 70, 0, 0, 0, 70}, {2406, 1, 30, 0, 0, 0, 30}});
  EXPECT_EQ(Rodar("0")->Saidas(10, {"pEstado", "pValorContabil", "pUsoConsumo", "pAtivoImobilizado"})[2],
            "São Paulo|1.350,00|250,00|100,00");
}

// Each establishment: the entries, the exits on a new page, a page end after it.
TEST_P(InterstateOperationsStatementRN, Pages) {
  EXPECT_EQ(Rodar("0")->Trilha(), (Lista{"P", "1", "9", "10", "10", "10", "10", "10", "13", "P", "1", "11", "12", "12",
                                         "12", "12", "12", "13"}));
}

TEST_P(InterstateOperationsStatementRN, UnreadableDates) {
  const struct {
    const char *Ini, *Fim, *Mensagem;
  } casos[] = {{"", "31/03/2026", "Data inicial inválida."},
               {"31/02/2026", "31/03/2026", "Data inicial inválida."},
               {"01/03/2026", "março", "Data final inválida."}};
  for (const auto& c : casos) {
    try {
      Print({{"pDataInicial", c.Ini}, {"pDataFinal", c.Fim}});
      ADD_FAILURE() << c.Ini << " " << c.Fim;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
  }
}

class InterstateOperationsStatementRNDemo : public statementtest::DemoTest {
 protected:
  InterstateOperationsStatementRNDemo() : DemoTest("InterstateOperationsStatementRN") {}
};

TEST_P(InterstateOperationsStatementRNDemo, MarchOfNatal) {
  auto r = std::make_unique<statementtest::StatementRun>(FStatement);
  booktest::Imprimir(*r, {{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}});
  const Lista ent = r->Saidas(10, {"pEstado"}), sai = r->Saidas(12, {"pEstado"});
  EXPECT_GT(ent.size(), 3u);
  EXPECT_GT(sai.size(), 3u);
  EXPECT_NE(std::find(ent.begin(), ent.end(), "Outros / sem UF"), ent.end());
  EXPECT_NE(std::find(sai.begin(), sai.end(), "Ceará"), sai.end());
  const Lista st = r->Saidas(10, {"pPetroleoEnergia"});
  EXPECT_NE(std::count(st.begin(), st.end(), "0,00"), static_cast<long>(st.size()));
}

INSTANTIATE_TEST_SUITE_P(Backends, InterstateOperationsStatementRN, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, InterstateOperationsStatementRNDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
