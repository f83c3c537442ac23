// The IPI statement on the real module: closed IPI periods of two companies (each with its own period text and
// page numbering, the module's first competence the start of the range), a company without IPI periods skipped
// without progress; the ranges, the integer parameters and the detail the totals do not keep refused.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class IpiStatement : public declaracaotest::DeclarationTest {
 protected:
  IpiStatement() : DeclarationTest("IpiStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) values
  (3, 'METALURGICA TERCEIRA LTDA', 2, '44555666000100', '2020-01-01', '2100-12-31');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (3, 1, 'MATRIZ', 'Matriz Metal', 2, '44555666000100', '3001', '2020-01-01', '2100-12-31', 'PR', 4105409);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (420, 'Por saídas com débito do imposto'),
  (432, 'Saldo devedor do IPI no período');
)");
    // 1/1, 2/1 and 3/1 assess IPI by month; 2/2 has an option that does not assess it.
    for (const auto& [e, s, apura] : {std::tuple{1, 1, 1}, {2, 1, 1}, {2, 2, 0}, {3, 1, 1}})
      Exec(
          "insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI, PERIODOAPURACAO) "
          "values (:a, :b, '2025-01-01', 2, :c, 3)",
          {e, s, apura});
  }
  void TotalIPI(int empresa, int estab, int mes, int codigo, double valor) {
    Exec(
        "insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values "
        "(:a, :b, :c, :d, :e)",
        {empresa, estab, EncodeDate(2026, mes, 1), codigo, valor});
  }
  declaracaotest::Values Parametros(const char* ini, const char* fim, const char* ficha = "0") {
    return {{"pDataInicial", ini},
            {"pDataFinal", fim},
            {"pImpFichaIndiv", ficha},
            {"pDetalhar", "0"},
            {"pImpressaoIndividual", "0"}};
  }
};

// Company 1 closed January to March; company 2 only an ISSQN period (skipped, no progress); company 3 closed
// February only, with January's totals in its sheet too since the module starts at the range's start.
TEST_P(IpiStatement, ClosedPeriodsOfTwoCompanies) {
  for (int m : {1, 2, 3}) {
    Periodo(1, 1, m, 10);
    TotalIPI(1, 1, m, 420, 1000.0 * m);
    TotalIPI(1, 1, m, 432, 150.0 * m);
  }
  Periodo(2, 1, 1, 2);
  TotalIPI(2, 1, 1, 420, 999);
  Periodo(3, 1, 2, 10);
  TotalIPI(3, 1, 1, 420, 300);
  TotalIPI(3, 1, 2, 420, 800);
  TotalIPI(3, 1, 3, 420, 5000);  // after its last closed period: not in its sheet

  auto r = Print(Parametros("01/01/2026", "15/12/2026"));
  EXPECT_EQ(statementtest::Distintos(r->Values(1, "pPeriodo")),
            (Lista{"Período de Jan/2026 a Mar/2026", "Período de Jan/2026 a Fev/2026"}));
  EXPECT_EQ(r->Linhas(8, {"C1_8", "C2", "C3", "C4"}),
            (Lista{"Discriminação|Jan/2026|Fev/2026|Mar/2026", "Discriminação|Jan/2026|Fev/2026|"}));
  EXPECT_EQ(r->Linhas(9, {"R1", "R2", "R3", "R4"}),
            (Lista{"1.Por saídas com débito do imposto|1.000,00|2.000,00|3.000,00",
                   "2.Saldo devedor do IPI no período|150,00|300,00|450,00",
                   "1.Por saídas com débito do imposto|300,00|800,00|"}));
  EXPECT_EQ(r->Values(1, "etiPagina"), (Lista{"1", "1"}));
  EXPECT_EQ(r->Progresso(), (Lista{"1/3", "2/3"}));

  // One sheet per period: the company's periods each headed by its month.
  r = Print(Parametros("01/01/2026", "31/03/2026", "1"));
  EXPECT_EQ(r->Values(10, "C1"), (Lista{"Jan/2026", "Fev/2026", "Mar/2026", "Jan/2026", "Fev/2026"}));
}

TEST_P(IpiStatement, InvalidRangesAndIntegersAreRefused) {
  for (const auto& [ini, fim] :
       {std::pair{"", "31/03/2026"}, {"01/04/2026", "31/03/2026"}, {"01/12/2025", "31/01/2026"}})
    EXPECT_EQ(Recusa(Parametros(ini, fim)), "Competência Inválida!") << ini << " " << fim;
  for (const char* campo : {"pImpFichaIndiv", "pDetalhar", "pImpressaoIndividual"}) {
    declaracaotest::Values v = Parametros("01/01/2026", "31/03/2026");
    for (auto& [nome, valor] : v)
      if (nome == campo) valor = "sim";
    const String msg = Recusa(v);
    EXPECT_NE(msg, "") << campo;
    EXPECT_NE(msg, "Competência Inválida!") << campo;
  }
  // TOTALIPI keeps one amount per item and period: no detail to print.
  Periodo(1, 1, 1, 10);
  TotalIPI(1, 1, 1, 420, 1000);
  declaracaotest::Values v = Parametros("01/01/2026", "31/03/2026");
  EXPECT_EQ(Recusa(v), "");
  v[3].second = "1";
  EXPECT_EQ(Recusa(v),
            "Parâmetro pDetalhar: os totais apurados guardam um valor por item e período, sem linhas de "
            "detalhe.");
}

INSTANTIATE_TEST_SUITE_P(Backends, IpiStatement, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
