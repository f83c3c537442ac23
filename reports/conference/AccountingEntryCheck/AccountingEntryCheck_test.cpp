// Accounting entry conference: the generated postings of the options asked for with their existence in the
// accounting, a repeated posting listed once, the company totals; conference mode; nothing recorded; a generator
// that fails for one establishment told, nothing printed for it, the next one printed.
#include "reports/conference/common/testing/ConferenceFixture.h"

#include "host/data/ClientDataSet.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class AccountingEntryCheck : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181");
    for (const auto& [conta, descr] : std::vector<std::pair<int, const char*>>{
             {20, "Clientes"}, {30, "ICMS a recuperar"}, {40, "Estoque"}, {60, "Fornecedores"}, {80, "Vendas"}})
      Exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA) values (1, :c, :d)", {conta, descr});
    Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Compra cfe. NF #')");
    for (const auto& r : std::vector<std::vector<Variant>>{
             {4, 1, 1, 40, 60, 1}, {4, 2, 2, 30, 40, Variant()}, {2, 1, 1, 20, 80, Variant()}})
      Exec(
          "insert into TABELACTBFISREGRA (CODIGOEMPRESA, CODIGOTABCTBFIS, SEQ, TIPOVALOR, CONTACTBDEB, CONTACTBCRED, "
          "CODIGOHISTCTB) values (1, :t, :s, :k, :d, :c, :h)",
          {r[0], r[1], r[2], r[3], r[4], r[5]});
    Documento({.Lado = "ENT", .Chave = 1, .Estab = 1, .Pessoa = 20, .Data = "2026-01-05", .Numero = 10});
    Linha("ENT", 1, 1, "2026-01-05", 1102, 1, 18, 100, 100, 18);
    Documento({.Lado = "SAI", .Chave = 3, .Estab = 1, .Pessoa = 20, .Data = "2026-01-07", .Numero = 12});
    // Two lines of one CFOP at two rates give the same posting twice: it is listed once.
    Linha("SAI", 3, 1, "2026-01-07", 5102, 1, 18, 300, 300, 54);
    Linha("SAI", 3, 1, "2026-01-07", 5102, 1, 12, 300, 300, 36);
    Exec("update LCTOFISENTCFOP set CODIGOTABCTBFIS = 4");
    Exec("update LCTOFISSAICFOP set CODIGOTABCTBFIS = 2");
    Exec(
        "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, VALORLCTOCTB, CHAVEORIGEM) "
        "values (1, 1, 1, '2026-01-05', 100, 'ME0000000001')");
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pContabilizar", "1;3"}});
    return Print("AccountingEntryCheck", values);
  }
  double Contar(const char* tabela) { return Scalar(String("select count(*) from ") + tabela); }
};

TEST_P(AccountingEntryCheck, GeneratedPostingsAgainstTheAccounting) {
  const double antes = Contar("LCTOCTB");
  auto r = Run({});
  EXPECT_EQ(r->Linhas(8, {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10"}),
            (Lista{"ME|1|05/01/2026|40|60|100,00|Compra cfe. NF 10|Sim|Estoque|Fornecedores",
                   "ME|1|05/01/2026|30|40|18,00|10|Sim|ICMS a recuperar|Estoque",
                   "*MS|3|07/01/2026|20|80|300,00|12|Não|Clientes|Vendas"}));
  ASSERT_EQ(r->Values(10, "REmpresa").size(), 1u);
  EXPECT_EQ(r->Values(10, "REmpresa").at(0).rfind("Total da Empresa: 0001 ", 0), 0u);
  EXPECT_EQ(r->Linhas(12, {"RT1", "RT2", "RT3", "RT4", "RT5", "RT6", "RT7"}),
            (Lista{"3|3|3|1|418,00|418,00|0,00"}));
  EXPECT_EQ(Contar("LCTOCTB"), antes);
  // Conference mode: the mark is the number the generator left in the key (the table), the key is not read.
  EXPECT_EQ(Run({{"pConferencia", "1"}})->Linhas(8, {"R1", "R2", "R8"}), (Lista{"ME|1|4", "ME|1|4", "*MS|3|2"}));
  // Containment: "3" alone lists the exits; the entries only with "1".
  EXPECT_EQ(Run({{"pContabilizar", "3"}})->Values(8, "R1"), (Lista{"*MS"}));
  EXPECT_EQ(Run({{"pContabilizar", "4"}})->Paginas(), "");
  EXPECT_EQ(Contar("LCTOCTB"), antes);
}

TEST_P(AccountingEntryCheck, DatesChecked) {
  EXPECT_EQ(conferencetest::Recusa([&] { Run({{"pDataInicial", ""}}); }), String("Data inicial inválida."));
  EXPECT_EQ(conferencetest::Recusa([&] { Run({{"pDataFinal", "x"}}); }), String("Data final inválida."));
  EXPECT_EQ(conferencetest::Recusa([&] { Run({{"pDataFinal", "31/12/2025"}}); }),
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
  auto anterior = Nutilform::SubstituirModulo("TnFisDPContabilizacao", [](TComponent* o) -> TComponent* {
    return new Falha(o);
  });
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
