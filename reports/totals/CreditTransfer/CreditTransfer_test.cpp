// The credit transfer: the exits only, per client (and establishment), the credit at the entered rate on every total
// line, the client captions with their registrations, the option marks, and a rate that is no number refused before
// anything prints.
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class CreditTransfer : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ZETA COMERCIO LTDA");
    Pessoa(21, "ALFA COMERCIO LTDA");
    Exec("update PESSOA set INSCRESTAD = '123456789' where CODIGOPESSOA = 21");
    Documento("SAI", 1, 20, "2026-01-10", 201, {{5102, 1, 17, 1000, 1000, 170}});
    Documento("SAI", 1, 21, "2026-01-11", 202, {{5102, 1, 12, 300, 300, 36}});
    Documento("SAI", 2, 21, "2026-01-12", 203, {{5102, 1, 12, 200, 200, 24}});
    Documento("ENT", 1, 20, "2026-01-05", 101, {{1102, 1, 12, 5000, 5000, 600}});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoImposto", "1"},
                                   {"pAliquota", "12"}});
    return Imprimir("CreditTransfer", values);
  }
  // Each total line: caption, accounting value, rate, credit.
  static Lista Totais(const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& s : r.Sections(10))
      out.push_back(s.Value("etiTotal") + "|" + s.Value("TValorContabil") + "|" + s.Value("RAliquota") + "|" +
                    s.Value("RTotalCalculado"));
    return out;
  }
};

TEST_P(CreditTransfer, CreditOfEachClientAtTheRate) {
  const String periodo = "Total de Saídas do Período de 01/01/2026 a 31/01/2026";
  // One establishment, totals only: a line per client by code, no entries.
  EXPECT_EQ(Totais(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}})),
            (Lista{"20  ZETA COMERCIO LTDA|1.000,00|12,00|120,00", "21  ALFA COMERCIO LTDA|300,00|12,00|36,00",
                   periodo + "|1.300,00|12,00|156,00"}));
  EXPECT_EQ(Totais(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pAliquota", "0"}})),
            (Lista{"20  ZETA COMERCIO LTDA|1.000,00|0,00|0,00", "21  ALFA COMERCIO LTDA|300,00|0,00|0,00",
                   periodo + "|1.300,00|0,00|0,00"}));
  // Several establishments, documents, by client: the group line with the registrations, establishment
  // sub-totals captioned "Total ", the client's total with its name.
  auto r = Run({{"pModelo", "1"}, {"pQuebra", "1"}, {"pAliquota", "2,5"}});
  EXPECT_EQ(r->rec.Linhas()[6],
            "Q30 Cliente: 21  ALFA COMERCIO LTDA - Inscr. Federal: 11.222.333/0001-81 - Inscr. Estadual: " +
                Xorbfuncoes_u::FormatarInscricaoEstadual("123456789"));
  EXPECT_EQ(Totais(*r),
            (Lista{"Total |1.000,00|2,50|25,00", "Total Cliente: 20  ZETA COMERCIO LTDA|1.000,00|2,50|25,00",
                   "Total |300,00|2,50|7,50", "Total |200,00|2,50|5,00",
                   "Total Cliente: 21  ALFA COMERCIO LTDA|500,00|2,50|12,50", periodo + "|1.500,00|2,50|37,50"}));
  EXPECT_EQ(r->Values(8, "etiQuebra")[1], "0001  L1");
  EXPECT_EQ(r->Values(9, "RNumeroNF"), (Lista{"201", "202", "203"}));
}

TEST_P(CreditTransfer, OptionMarksAndTheRateChecked) {
  for (const auto& [opcao, marcas] : {std::pair{"1", "X| "}, std::pair{"2", " |X"}, std::pair{"", " |X"}}) {
    auto r = Run({{"pModelo", "2"}, {"pOpcao", opcao}});
    EXPECT_EQ(r->Values(12, "lblDiferimento1")[0] + "|" + r->Values(12, "lblDiferimento2")[0], marcas) << opcao;
  }
  for (const char* aliquota : {"abc", ""}) {
    totalstest::TotalsRun r("CreditTransfer");
    try {
      booktest::Imprimir(r, {{"pCodigoEmpresa", "1"},
                             {"pDataInicial", "01/01/2026"},
                             {"pDataFinal", "31/01/2026"},
                             {"pTipoImposto", "1"},
                             {"pAliquota", aliquota}});
      ADD_FAILURE() << aliquota;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("pAliquota"), String::npos) << e.Message();
    }
    EXPECT_TRUE(r.Drawn().empty()) << aliquota;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CreditTransfer, ::testing::Values("sqlite", "pg"));

}  // namespace
