// The FETHAB statement: the assessment check, quantities in thousands or as stored, total, paid and to pay in one
// basis, the UPF's decimals from the FETHAB currency, the page closed before a detail line that no longer fits,
// every establishment asked for, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;

class IcmsFethabStatementMT : public statementtest::StatementTest {
 protected:
  IcmsFethabStatementMT() : StatementTest("IcmsFethabStatementMT") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('MT', 'Mato Grosso', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MT', 5103403, 'Cuiabá');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 8, 'FILIAL CUIABA', 'Filial CGB', 2, '61432198000800', '131234567', '2020-01-01', '2100-12-31', 'MT', 5103403),
  (1, 9, 'FILIAL RONDONOPOLIS', 'Filial ROO', 2, '61432198000900', '131234568', '2020-01-01', '2100-12-31', 'MT',
   5103403);
insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO) values (1, 1, 'Soja em grão'), (1, 2, 'Óleo diesel');
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 8, 1, '2026-03-01', '2026-03-31'), (1, 9, 1, '2026-03-01', '2026-03-31');
insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL) values (30, 'UPF-MT', 4);
insert into OPCAOICMSMT (CODIGOEMPRESA, CODIGOESTAB, DATAICMSMT, APURAICMSMT, PERIODOAPURACAO, APURAFETHAB,
  CODIGOMOEDAFETHAB) values (1, 8, '2026-01-01', '1', 3, '1', 30), (1, 9, '2026-01-01', '1', 3, '1', 31);
)");
    // 1/8: an entry, two exits (one paid at the act); 1/9: one exit.
    Linha(8, 10, 1, 1, 12500, 1.5, 200, 37.5, "0");
    Linha(8, 11, 1, 6, 20000, 1.5, 200, 60, "1");
    Linha(8, 12, 2, 5, 3000, 10, 200, 60, "0");
    Linha(9, 20, 1, 5, 1000, 2, 100, 2, "0");
  }

  void Linha(int estab, int nf, int produto, int destino, double quantidade, double percentual, double upf,
             double valor, const char* pago) {
    Exec(
        "insert into TOTALICMSFETHAB (CODIGOEMPRESA, CODIGOESTAB, DATA, NUMERONF, CODIGOPRODUTO, DESTINACAO, "
        "QUANTIDADE, PERCENTUAL, VALORUPF, VALOR, PAGOATO) values (1, :a, '2026-03-10', :b, :c, :d, :e, :f, :g, :h, "
        ":i)",
        {estab, nf, produto, destino, quantidade, percentual, upf, valor, pago});
  }
};

TEST_P(IcmsFethabStatementMT, NoAssessmentRaises) {
  try {
    Print({{"pDataInicial", "15/04/2026"}});
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "Não há apuração para o período informado! Execute a apuração no período antes de gerar o relatório.");
  }
}

// In thousands (the default) the quantity is divided and the amount worked out; "0" shows what is stored. The UPF
// takes the currency's four decimals (1/8), or two when MOEDA does not know the currency (1/9).
TEST_P(IcmsFethabStatementMT, ConversionAndDecimals) {
  const struct {
    const char* Conv;
    Lista Linhas;
  } casos[] = {
      {"",
       {"10|Soja em grão|Estadual|12,500|1,50000|200,0000|37,50|0,00",
        "11|Soja em grão|Interestadual|20,000|1,50000|200,0000|60,00|60,00",
        "12|Óleo diesel|Estadual|3,000|10,00000|200,0000|60,00|0,00",
        "20|Soja em grão|Estadual|1,000|2,00000|100,00|2,00|0,00"}},
      {"1",
       {"10|Soja em grão|Estadual|12,500|1,50000|200,0000|37,50|0,00",
        "11|Soja em grão|Interestadual|20,000|1,50000|200,0000|60,00|60,00",
        "12|Óleo diesel|Estadual|3,000|10,00000|200,0000|60,00|0,00",
        "20|Soja em grão|Estadual|1,000|2,00000|100,00|2,00|0,00"}},
      {"0",
       {"10|Soja em grão|Estadual|12.500,000|1,50000|200,0000|37,50|0,00",
        "11|Soja em grão|Interestadual|20.000,000|1,50000|200,0000|60,00|60,00",
        "12|Óleo diesel|Estadual|3.000,000|10,00000|200,0000|60,00|0,00",
        "20|Soja em grão|Estadual|1.000,000|2,00000|100,00|2,00|0,00"}},
  };
  for (const auto& c : casos) {
    auto r = Print({{"pConvUnidadeMedida", c.Conv}});
    EXPECT_EQ(r->Saidas(11, {"pNumeroNF", "pEspecie", "pDestinacao", "pQuantidade", "pPercentual", "pValorUPF",
                             "pValorFETHAB", "pPgNoAto"}),
              c.Linhas)
        << c.Conv;
  }
}

// The summary of 1/8 in thousands: entries, then exits with their paid line; paid and to pay add up to the total.
TEST_P(IcmsFethabStatementMT, SummaryInOneBasis) {
  auto r = Print({{"pCodigoEstab", "8"}});
  EXPECT_EQ(r->Saidas(18, {"pDescricao", "pPercentual", "pQuantidade", "pValorFETHAB"}),
            (Lista{"Entrada Total|1,50|12,500|37,50", "Entrada/FACS à Recolher|1,50|12,500|37,50",
                   "Saída Total|1,50|20,000|60,00", "Saída/FETHAB Pago no Ato|1,50|20,000|60,00",
                   "Saída/FETHAB à Recolher|1,50|0,000|0,00", "Saída Total|10,00|3,000|60,00",
                   "Saída/FETHAB Pago no Ato|10,00|0,000|0,00", "Saída/FETHAB à Recolher|10,00|3,000|60,00"}));
  const Lista t = r->Trilha();
  EXPECT_LT(std::find(t.begin(), t.end(), "19"), std::find(t.begin(), t.end(), "17"));
  EXPECT_EQ(t.back(), "13");
}

// Both establishments print, each from its own page, each page closed.
TEST_P(IcmsFethabStatementMT, EveryEstablishment) {
  auto r = Print();
  EXPECT_EQ(r->Saidas(9, {"pNomeEstab"}).size(), 2u);
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "P"), 2);
  EXPECT_EQ(std::count(t.begin(), t.end(), "11"), 4);
}

// On short pages a detail line that leaves no room for another closes the page first (13); the new page repeats
// the band and the detail headings.
TEST_P(IcmsFethabStatementMT, PageClosedBeforeDetail) {
  for (int i = 0; i < 30; ++i) Linha(8, 100 + i, 1, 5, 1000, 1.5, 200, 3, "0");
  auto r = std::make_unique<StatementRun>(FStatement);
  booktest::Imprimir(*r, {{"pDataInicial", "15/03/2026"}, {"pCodigoEstab", "8"}}, "", 24);
  const Lista t = r->Trilha();
  auto p = std::find(t.begin() + 1, t.end(), "P");
  ASSERT_NE(p, t.end());
  EXPECT_EQ(*(p - 1), "13");
  EXPECT_EQ((Lista{p, p + 7}), (Lista{"P", "1", "8", "9", "12", "10", "12"}));
}

class IcmsFethabStatementMTDemo : public statementtest::DemoTest {
 protected:
  IcmsFethabStatementMTDemo() : DemoTest("IcmsFethabStatementMT") {}
};

TEST_P(IcmsFethabStatementMTDemo, MarchOfCuiaba) {
  auto r = Print();
  EXPECT_EQ(r->Saidas(11, {"pData"}).size(), 9u);
  const Lista resumo = r->Saidas(18, {"pDescricao"});
  EXPECT_NE(std::find(resumo.begin(), resumo.end(), "Saída/FETHAB Pago no Ato"), resumo.end());
  EXPECT_NE(std::find(resumo.begin(), resumo.end(), "Entrada/FACS à Recolher"), resumo.end());
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsFethabStatementMT, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsFethabStatementMTDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
