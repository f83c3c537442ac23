// The Simples Nacional billing by annex: each company's row then its states' rows with their flags, a separator
// between companies only; the selection and the base date as the panel gave them, refused by the module naming
// the parameter.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Runs the billing report against seeded databases, SQLite and PostgreSQL, and compares the
// printed lines, the order of sections and the refusal messages. SetUp stores options, limits and
// annex amounts for two companies, mostly through Anexo, and the tests work out their expected
// sums from those rows. A change to a seeded amount therefore changes the expected texts too.
class SuperSimplesCompanyBilling : public declaracaotest::DeclarationTest {
 protected:
  SuperSimplesCompanyBilling() : DeclarationTest("SuperSimplesCompanyBilling") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    // Company 1 has three options so that the test sees which one counts for 2026: the expected
    // EPP comes from type 2 of 2026-01-01, not from type 1 of 2020 or 2027.
    db->Exec(R"(
insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL, TIPOEMPRESA) values
  (1, '2020-01-01', '1', 1), (1, '2026-01-01', '1', 2), (1, '2027-01-01', '1', 1), (2, '2020-01-01', '1', 1);
insert into LIMITESIMPLESNACIONAL (ANO, LIMITEINTERNO, LIMITEEXTERNO, SUBLIMITEESTADUAL) values
  (2026, 4800000, 4800000, 3600000);
)");
    // Company 1: PR (1/1) annexes I and III, RS (1/2) annex II; company 2: PR in both establishments.
    Anexo(1, 1, 2, 1, 3000000);
    Anexo(1, 1, 7, 3, 1000000);
    Anexo(1, 2, 5, 2, 2000000);
    // Both establishments are in the same state, so they share one state row: 60000 + 40000 gives
    // 100.000,00 in annex I, and the 500 of annex V brings the total to 100.500,00.
    Anexo(2, 1, 1, 1, 60000);
    Anexo(2, 2, 12, 1, 40000);
    Anexo(2, 2, 12, 5, 500);
    // A December 2025 amount that must stay out of the 2026 sums.
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1) values (2, 1, 33, 'ANEXOS', '2025-12-01', 1, 1, 'Anexo I', 999)",
        {});
  }
  // Stores one amount on the first day of a month of 2026. The annex number fills both SEQ and
  // CODIGOOPERACAOFIS, and the description is the same for each call, so only the number tells the
  // annexes apart.
  void Anexo(int empresa, int estab, int mes, int anexo, double valor) {
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1) values (:a, :b, 33, 'ANEXOS', :c, :d, :d, 'Anexo', :e)",
        {empresa, estab, EncodeDate(2026, mes, 1), anexo, valor});
  }
};

TEST_P(SuperSimplesCompanyBilling, CompanyThenStateRowsWithASeparatorBetweenCompanies) {
  auto r = Print({{"pAnoBase", "15/03/2026"}, {"pCodigoEmpresa", ""}});
  EXPECT_EQ(r->Values(1, "pAnoBase").front(), "2026");
  // Company 1 sums 3, 2 and 1 million to 6 million, over the 4.8 million limit, hence "Sim".
  // Paraná's 4 million passes the state limit of 3.6 million; the 2 million of Rio Grande do Sul
  // do not.
  EXPECT_EQ(r->Linhas(8, {"pEmpresa", "pMEPP", "pUF", "pAnexoI", "pAnexoII", "pAnexoIII", "pAnexoV", "pTotalFat",
                          "pLimInt", "pLimExt", "pLimFed", "pLimEst"}),
            (Lista{"0001 ESCRITORIO TECNICO LTDA|EPP|PR|3.000.000,00|2.000.000,00|1.000.000,00|0,00|6.000.000,00|"
                   "4.800.000,00|4.800.000,00|Sim|",
                   "     Paraná||PR|3.000.000,00|0,00|1.000.000,00|0,00|4.000.000,00|3.600.000,00|3.600.000,00||Sim",
                   "     Rio Grande do Sul||RS|0,00|2.000.000,00|0,00|0,00|2.000.000,00|3.600.000,00|3.600.000,00||Não",
                   "0002 PRESTADORA SUL LTDA|ME|PR|100.000,00|0,00|0,00|500,00|100.500,00|4.800.000,00|4.800.000,00|"
                   "Não|",
                   "     Paraná||PR|100.000,00|0,00|0,00|500,00|100.500,00|3.600.000,00|3.600.000,00||Não"}));
  Lista trilha;
  // Section 1 is left out so that the trail shows only the page start, lines and separators.
  for (const String& t : r->Trilha())
    if (t != "1") trilha.push_back(t);
  EXPECT_EQ(trilha, (Lista{"P", "8", "8", "8", "9", "8", "8"}));

  r = Print({{"pAnoBase", "01/01/2026"}, {"pCodigoEmpresa", "2"}});
  EXPECT_EQ(r->Linhas(8, {"pEmpresa", "pTotalFat"}),
            (Lista{"0002 PRESTADORA SUL LTDA|100.500,00", "     Paraná|100.500,00"}));
  EXPECT_TRUE(r->Sections(9).empty());

  // A year without limits exceeds nothing; a year without sheets prints nothing.
  Exec("delete from LIMITESIMPLESNACIONAL", {});
  r = Print({{"pAnoBase", "01/01/2026"}, {"pCodigoEmpresa", "1"}});
  EXPECT_EQ(r->Linhas(8, {"pLimFed", "pLimEst"}), (Lista{"Não|", "|Não", "|Não"}));
  r = Print({{"pAnoBase", "01/01/2024"}, {"pCodigoEmpresa", ""}});
  EXPECT_TRUE(r->Sections(8).empty());
}

// The first refusal is compared whole; the second only has to name the parameter, which leaves the
// rest of the module's wording free.
TEST_P(SuperSimplesCompanyBilling, PanelTextsRefusedByTheModule) {
  EXPECT_EQ(Recusa({{"pAnoBase", "2026"}, {"pCodigoEmpresa", ""}}), "Parâmetro pAnoBase: '2026' não é uma data válida");
  const String msg = Recusa({{"pAnoBase", "01/01/2026"}, {"pCodigoEmpresa", "1; drop table EMPRESA"}});
  EXPECT_NE(msg.find("pCodigoEmpresa"), String::npos) << msg;
}

INSTANTIATE_TEST_SUITE_P(Backends, SuperSimplesCompanyBilling, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
