// The GARE-SP document: copies two to a page with the separator between them, the receipt code, interest and fine
// from the calculator or as stored (one notice when the calculator fails, unattended in the message list), the
// copies check, the panel's payment date, and the demo office's debts.
#include "host/fiscal/CalculadoraGareSP.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;

class GareStatementSP : public statementtest::StatementTest {
 protected:
  GareStatementSP() : StatementTest("GareStatementSP") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 1, 'ICMS'), (46, 2, 'ICMS 46'),
  (1234, 1, 'ICMS 1234'), (46200, 1, 'ICMS 46200');
insert into TAXAJUROSGARE (MESREFERENCIA, PERCENTUAL) values ('2026-02-01', 1.0), ('2026-03-01', 1.2),
  ('2026-04-01', 1.1);
)");
  }

  void Debito(int estab, int seq, int imposto, int variacao, double valor, const Variant& juros = Null,
              const Variant& multa = Null) {
    const int empresa = estab == 2 ? 2 : 1;
    Exec(
        "insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "CHAVEORIGEM, VALORDEBITO, DATAVENCIMENTO, PREVVALORJUROS, PREVVALORMULTA) values (:a, :b, '2026-01-31', :c, "
        ":d, :e, 'SP', :f, '2026-02-20', :g, :h)",
        {empresa, estab, seq, imposto, variacao, valor, juros, multa});
  }

  std::unique_ptr<StatementRun> Gare(statementtest::Values extra = {}) {
    statementtest::Values v{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pQtdeVia", "1"}};
    for (const auto& e : extra) {
      auto it = std::find_if(v.begin(), v.end(), [&](const auto& x) { return x.first == e.first; });
      if (it != v.end())
        it->second = e.second;
      else
        v.push_back(e);
    }
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, v);
    return r;
  }
};

// Every debt starts a page; its copies go two to a page, a separator between the two.
TEST_P(GareStatementSP, CopiesTwoToAPage) {
  Debito(1, 1, 1, 1, 100);
  Debito(2, 1, 1, 1, 200);
  for (int vias = 1; vias <= 5; ++vias) {
    Lista esperado;
    for (int debito = 0; debito < 2; ++debito)
      for (int via = 1; via <= vias; ++via) {
        if (via % 2 == 1) esperado.insert(esperado.end(), {"P", "1"});
        esperado.push_back("8");
        if (via % 2 == 1 && via < vias) esperado.push_back("9");
      }
    EXPECT_EQ(Gare({{"pQtdeVia", IntToStr(vias)}})->Trilha(), esperado) << vias;
  }
}

TEST_P(GareStatementSP, CopiesMustBePositive) {
  Debito(1, 1, 1, 1, 100);
  for (const char* vias : {"0", "-1", "", "duas"}) {
    try {
      Gare({{"pQtdeVia", vias}});
      ADD_FAILURE() << vias;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "A quantidade de Vias Informada deverá ser maior que zero") << vias;
    }
  }
}

// The receipt code: up to three characters padded, a longer one without its last three.
TEST_P(GareStatementSP, ReceiptCode) {
  Debito(1, 1, 46, 2, 10);
  Debito(1, 2, 1234, 1, 10);
  Debito(1, 3, 46200, 1, 10);
  Debito(1, 4, 1, 1, 10);
  EXPECT_EQ(Gare()->Linhas(8, {"pImpostoCompleto"}), (Lista{"046 - 2", "001 - 1", "046 - 1", "001 - 1"}));
}

// Computed: the calculator's figures for the payment date, "0.00" (no thousands separator); not asked: the stored
// ones (null as 0,00).
TEST_P(GareStatementSP, InterestAndFine) {
  Debito(1, 1, 1, 1, 12345.67, 11.1, 22.2);
  Debito(1, 2, 1, 1, 500);
  const TGareSPAcrescimos a = TCalculadoraGareSP::Calcular(12345.67, EncodeDate(2026, 2, 20), EncodeDate(2026, 4, 15));
  const TGareSPAcrescimos b = TCalculadoraGareSP::Calcular(500, EncodeDate(2026, 2, 20), EncodeDate(2026, 4, 15));
  EXPECT_EQ(Gare({{"pCalcularMultaJuros", "1"}, {"pDataPagamento", "15/04/2026"}})
                ->Linhas(8, {"pValorJuros", "pValorMulta", "pValorPrincipal"}),
            (Lista{FormatFloat("0.00", a.Juros) + "|" + FormatFloat("0.00", a.Multa) + "|12345,67",
                   FormatFloat("0.00", b.Juros) + "|" + FormatFloat("0.00", b.Multa) + "|500,00"}));
  EXPECT_EQ(Gare()->Linhas(8, {"pValorJuros", "pValorMulta", "pValorTotal"}),
            (Lista{"11,10|22,20|12378,97", "0,00|0,00|500,00"}));
}

// A failing computation (no payment date): one notice in the message list, no dialog, the stored values for this
// debt and the next.
TEST_P(GareStatementSP, FailingCalculatorFallsBackToStoredValues) {
  Debito(1, 1, 1, 1, 100, 1.5, 2.5);
  Debito(1, 2, 1, 1, 200, 3, 4);
  auto r = Gare({{"pCalcularMultaJuros", "1"}});
  EXPECT_EQ(r->Linhas(8, {"pValorJuros", "pValorMulta"}), (Lista{"1,50|2,50", "3,00|4,00"}));
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Kind, 1);
  const String texto = r->rep.Messages()[0].Text;
  EXPECT_NE(texto.find("\r\nJuros e Multas serão carregados do lançamento de débito."), String::npos) << texto;
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
}

// The payment date is asked for, and required, only when the interest is computed.
TEST(GareStatementSPPanel, PaymentDateFollowsTheComputation) {
  booktest::Painel p("GareStatementSP");
  for (const auto& [valor, habilitado] : {std::pair{"1", true}, {"0", false}, {"1", true}, {"", false}}) {
    p.Mudar("pCalcularMultaJuros", valor);
    EXPECT_EQ(p.Habilitado("pDataPagamento"), habilitado) << valor;
    EXPECT_EQ(p.rep.GetParams()->Param("pDataPagamento")->Required(), habilitado) << valor;
  }
}

// The demo office from January to March: a document per SP debt, due on the tax's date of its period, with the
// interest and fine of a payment on 15/04/2026.
class GareStatementSPDemo : public statementtest::DemoTest {
 protected:
  GareStatementSPDemo() : DemoTest("GareStatementSP") {}
};

TEST_P(GareStatementSPDemo, DebtsOfTheQuarter) {
  auto r = std::make_unique<StatementRun>(FStatement);
  booktest::Imprimir(*r, {{"pDataInicial", "01/01/2026"},
                          {"pDataFinal", "31/03/2026"},
                          {"pQtdeVia", "2"},
                          {"pCalcularMultaJuros", "1"},
                          {"pDataPagamento", "15/04/2026"}});
  const Lista juros = r->Linhas(8, {"pValorJuros"});
  EXPECT_GT(juros.size(), 4u);
  // January and February are late by then; March's own ICMS is not yet due.
  const auto semJuros = std::count(juros.begin(), juros.end(), "0,00");
  EXPECT_GT(semJuros, 0);
  EXPECT_LT(static_cast<size_t>(semJuros), juros.size());
  EXPECT_TRUE(r->rep.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, GareStatementSP, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, GareStatementSPDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
