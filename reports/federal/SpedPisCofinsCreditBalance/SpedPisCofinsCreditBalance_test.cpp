// The PIS/COFINS credit balances: two months of PIS and COFINS, own and inherited credits, the totals per tax and
// the page end per month; the tax and origin filters, either source table, a competence that is no date refused.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class SpedPisCofinsCreditBalance : public declaracaotest::DeclarationTest {
 protected:
  SpedPisCofinsCreditBalance() : DeclarationTest("SpedPisCofinsCreditBalance") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    int seq = 0;
    for (const char* tabela : {"EFDSALDOCOMPCRED", "TOTALLUCROREALCREDSPED"}) {
      const String data = String(tabela) == "EFDSALDOCOMPCRED" ? "DATATOTAL" : "DATALCTOFIS";
      // January: PIS own (101) and inherited (201, successor's CNPJ), COFINS own; February: COFINS only, a
      // successor CNPJ of zeros.
      struct L {
        int Mes, Imposto, Cred, Orig;
        const char* Cnpj;
        double Valor;
      };
      for (const L& l : {L{1, 15, 101, 1, nullptr, 100}, L{1, 15, 201, 2, "12345678000195", 50},
                         L{1, 16, 101, 1, "", 400}, L{2, 16, 101, 1, "00000000000000", 300}})
        Exec("insert into " + String(tabela) + " (CODIGOEMPRESA, " + data +
                 ", SEQ, IMPOSTO, CODCRED, PERAPUCRED, ORIGCRED, CNPJSUC, VLCREDAPU, VLTOTCREDAPU, SLDCREDFIM) values "
                 "(1, :a, :b, :c, :d, '2025-11-01', :e, :f, :g, :g, :h)",
             {EncodeDate(2026, l.Mes, 1), ++seq, l.Imposto, l.Cred, l.Orig,
              l.Cnpj ? Variant(String(l.Cnpj)) : Variant(Null), l.Valor,
              String(tabela) == "EFDSALDOCOMPCRED" ? l.Valor / 2 : l.Valor});
    }
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* imposto, const char* origem,
                                                           const char* fonte = "1") {
    return Print({{"pCodigoEmpresa", "1"},
                  {"pCompetInicial", "01/01/2026"},
                  {"pCompetFinal", "31/03/2026"},
                  {"pImposto", imposto},
                  {"pOrigem", origem},
                  {"pOrigemDados", fonte}});
  }
};

TEST_P(SpedPisCofinsCreditBalance, MonthsTaxesAndTotals) {
  auto r = Imprimir("3", "3");
  EXPECT_EQ(r->Values(12, "pTIPOIMPOSTO"), (Lista{"PIS", "COFINS", "COFINS"}));
  EXPECT_EQ(r->Values(13, "pDescMes"), (Lista{"Janeiro/2026", "Janeiro/2026", "Fevereiro/2026"}));
  EXPECT_EQ(r->Linhas(15, {"pPeriodo", "pTipoCredito", "pOrigemRel", "pCNPJ", "pCrOriginal", "pSaldoCr"}),
            (Lista{"Nov/2025|101|Própria||100,00|50,00", "Nov/2025|201|Sucedida|12.345.678/0001-95|50,00|25,00",
                   "*** Total||||150,00|75,00", "Nov/2025|101|Própria||400,00|200,00", "*** Total||||400,00|200,00",
                   "Nov/2025|101|Própria||300,00|150,00", "*** Total||||300,00|150,00"}));
  EXPECT_EQ(r->Values(1, "pDataInicial"), (Lista{"01/2026", "02/2026"}));
  // A page per month: the tax change inside January starts no page.
  const Lista trilha = r->Trilha();
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "P"), 2);
}

TEST_P(SpedPisCofinsCreditBalance, FiltersAndSource) {
  EXPECT_EQ(Imprimir("15", "3")->Values(15, "pCrOriginal"), (Lista{"100,00", "50,00", "150,00"}));
  EXPECT_EQ(Imprimir("3", "2")->Values(15, "pCrOriginal"), (Lista{"50,00", "50,00"}));
  // The Lucro Real credits: the same rows, their own balances.
  EXPECT_EQ(Imprimir("15", "1", "0")->Values(15, "pSaldoCr"), (Lista{"100,00", "100,00"}));
}

TEST_P(SpedPisCofinsCreditBalance, CompetenceRefused) {
  EXPECT_EQ(Recusa({{"pCompetInicial", "13/2026"}, {"pCompetFinal", "31/03/2026"}}),
            "Competência Inválida! (pCompetInicial)");
}

INSTANTIATE_TEST_SUITE_P(Backends, SpedPisCofinsCreditBalance, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
