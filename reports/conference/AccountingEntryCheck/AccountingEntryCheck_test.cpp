// Accounting entry conference: the generated postings of the options asked for with their existence in the
// accounting, a repeated posting listed once, the company totals; conference mode; nothing recorded; a generator
// that fails for one establishment told, nothing printed for it, the next one printed.
#include "host/data/ClientDataSet.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "reports/conference/common/testing/PostingFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class AccountingEntryCheck : public conferencetest::PostingTest {
 protected:
  std::unique_ptr<ListingRun> Run(Values values) { return PostingTest::Run("AccountingEntryCheck", values); }
};

TEST_P(AccountingEntryCheck, GeneratedPostingsAgainstTheAccounting) {
  const String antes = Contagens();
  auto r = Run({});
  EXPECT_EQ(r->Linhas(8, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10"}),
            (Lista{"ME|1|05/01/2026|40|60|100,00|Compra cfe. NF 10|Sim|Estoque|Fornecedores",
                   "ME|1|05/01/2026|30|40|18,00|10|Sim|ICMS a recuperar|Estoque",
                   "*MS|3|07/01/2026|20|80|300,00|12|Não|Clientes|Vendas"}));
  ASSERT_EQ(r->Values(10, "REmpresa").size(), 1u);
  EXPECT_EQ(r->Values(10, "REmpresa").at(0).rfind("Total da Empresa: 0001 ", 0), 0u);
  EXPECT_EQ(r->Linhas(12, {"RT1", "RT2", "RT3", "RT4", "RT5", "RT6", "RT7"}), (Lista{"3|3|3|1|418,00|418,00|0,00"}));
  EXPECT_EQ(Contagens(), antes);
  // Conference mode: the mark is the number the generator left in the key (the table), the key is not read.
  EXPECT_EQ(Run({{"pConferencia", "1"}})->Linhas(8, {"R1", "R2", "R8"}), (Lista{"ME|1|4", "ME|1|4", "*MS|3|2"}));
  // Containment: "3" alone lists the exits; the entries only with "1".
  EXPECT_EQ(Run({{"pContabilizar", "3"}})->Values(8, "R1"), (Lista{"*MS"}));
  EXPECT_EQ(Run({{"pContabilizar", "4"}})->Paginas(), "");
  EXPECT_EQ(Contagens(), antes);
}

TEST_P(AccountingEntryCheck, DatesChecked) {
  EXPECT_EQ(conferencetest::Recusa([&] { Run({{"pDataInicial", ""}}); }), String("Data inicial inválida."));
  EXPECT_EQ(conferencetest::Recusa([&] { Run({{"pDataFinal", "x"}}); }), String("Data final inválida."));
  EXPECT_EQ(conferencetest::Recusa([&] {
              Run({{"pDataFinal", "31/12/2025"}});
            }),
            String("Data inicial deve ser anteior a data final."));
}

// A generator that leaves a posting in the store and then fails for establishment 1, and posts one for 2.
class Falha : public TnDMPowerParam {
 public:
  explicit Falha(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* n : {"pDataInicial", "pDataFinal", "pIndividual", "pGravarLctoCtb", "pConferencia", "pEntrada",
                          "pEntradaRet", "pSaida", "pDuplicataEnt", "pDuplicataSai", "pCodigoEmpresa", "pCodigoEstab"})
      DeclareParam(n);
  }

 protected:
  void Calcular() override {
    TnClientDataSet* s = Nutildb::PrepararDM("TnFisDMLctoFisCtb")->DataSet();
    s->EmptyDataSet();
    s->AppendRecord({1, Integer("pCodigoEstab"), "MS0000000009", 1, EncodeDate(2026, 1, 9), 20, 80, 5.0, Variant(),
                     IntToStr(Integer("pCodigoEstab")), 1});
    if (Integer("pCodigoEstab") == 1) throw Exception("tabela sem regra");
  }
};

TEST_P(AccountingEntryCheck, FailingGeneratorToldAndNothingPrintedForIt) {
  auto anterior =
      Nutilform::SubstituirModulo("TnFisDPContabilizacao", [](TComponent* o) -> TComponent* { return new Falha(o); });
  std::unique_ptr<ListingRun> r;
  try {
    r = Run({{"pCodigoEstab", "1-2"}});
  } catch (...) {
    Nutilform::SubstituirModulo("TnFisDPContabilizacao", anterior);
    throw;
  }
  Nutilform::SubstituirModulo("TnFisDPContabilizacao", anterior);
  EXPECT_EQ(r->Linhas(8, {"R1", "R7"}), (Lista{"*MS|2"}));
  ASSERT_FALSE(r->Mensagens().empty());
  EXPECT_NE(r->Mensagens().at(0).find("0001/0001"), String::npos) << r->Mensagens().at(0);
  EXPECT_NE(r->Mensagens().at(0).find("tabela sem regra"), String::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountingEntryCheck, ::testing::Values("sqlite", "pg"));

}  // namespace
