// The balances module on a fixture plan of three accounts with postings before and within 2026 in two
// establishments and of several origins: the balance before, debits, credits and the balance after, per account
// of the plan; narrowed by establishment and by origin, from its own parameter or from the host's global filter.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/DBXDataModel.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

using Linhas = std::vector<String>;

class SaldoCtb : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set";
    db->Exec(R"(
insert into PLANOCONTA (CODIGOEMPRESA, CONTACTB, DESCRCONTA, NATUREZA) values (1, '1.1.01', 'Caixa', 'D'),
  (1, '3.1.01', 'Aluguéis', 'D'), (1, '3.1.02', 'Energia elétrica', 'D'), (2, '3.1.01', 'Aluguéis', 'D');
insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEBITO, CONTACTBCREDITO,
  VALORLCTOCTB, HISTORICO, CHAVEORIGEM) values
  (1, 1, 1, '2025-12-10', '3.1.01', '1.1.01', 100, 'Aluguel dez', null),
  (1, 2, 1, '2026-01-10', '3.1.01', '1.1.01', 110, 'Aluguel jan', 'ME0000000001'),
  (1, 3, 2, '2026-01-15', '3.1.02', '1.1.01', 40.5, 'Energia jan', 'MS0000000002'),
  (1, 4, 1, '2026-02-10', '1.1.01', '3.1.01', 10, 'Estorno', 'ME0000000003'),
  (1, 5, 1, '2026-04-01', '3.1.01', '1.1.01', 999, 'Depois', null),
  (2, 1, 1, '2026-01-10', '3.1.01', '9.9.99', 777, 'Outra empresa', null);
)");
  }
  void TearDown() override {
    if (nDMDBXDataModel) nDMDBXDataModel->LimparFiltrosGlobais();
  }

  // The rows as "account|before|debit|credit|after".
  static Linhas Saldos(std::initializer_list<std::pair<const char*, const char*>> params) {
    std::unique_ptr<TnDMPowerParam> m(TnDMPowerParam::Criar("TnCtbDPGerarSaldoCtbIndividual"));
    TnpqPowerParam* p = m->Params();
    p->Param("pCodigoEmpresa")->SetValue("1");
    p->Param("pDataInicial")->SetValue("01/01/2026");
    p->Param("pDataFinal")->SetValue("31/03/2026");
    for (const auto& [n, v] : params) p->Param(n)->SetValue(v);
    m->Executar();
    TnClientDataSet* ds = m->ResultCursor("nClientDataSet");
    Linhas out;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      String linha = ds->FieldByName("ContaCtb")->AsString();
      for (const char* f : {"SaldoAnterior", "Debito", "Credito", "SaldoAtual"})
        linha += "|" + FormatFloat("0.00", ds->FieldByName(f)->AsFloat());
      out.push_back(linha);
    }
    return out;
  }

  std::unique_ptr<fixture::TestDatabase> db;
};

TEST_P(SaldoCtb, BalancesPerAccountNarrowedByEstablishmentAndOrigin) {
  const struct {
    std::initializer_list<std::pair<const char*, const char*>> Params;
    Linhas Saldos;
  } casos[] = {
      {{}, {"1.1.01|-100,00|10,00|150,50|-240,50", "3.1.01|100,00|110,00|10,00|200,00", "3.1.02|0,00|40,50|0,00|40,50"}},
      {{{"pCodigoEstab", "2"}}, {"1.1.01|0,00|0,00|40,50|-40,50", "3.1.01|0,00|0,00|0,00|0,00",
                                 "3.1.02|0,00|40,50|0,00|40,50"}},
      // Only the entries' postings: the December rent has no origin and leaves too.
      {{{"pFiltroOrigemLcto", "me"}}, {"1.1.01|0,00|10,00|110,00|-100,00", "3.1.01|0,00|110,00|10,00|100,00",
                                       "3.1.02|0,00|0,00|0,00|0,00"}},
      {{{"pFiltroOrigemLcto", "ME;ZZ"}}, {"1.1.01|-100,00|10,00|150,50|-240,50", "3.1.01|100,00|110,00|10,00|200,00",
                                          "3.1.02|0,00|40,50|0,00|40,50"}},
  };
  for (const auto& c : casos) EXPECT_EQ(Saldos(c.Params), c.Saldos);
  EXPECT_THROW(Saldos({{"pFiltroOrigemLcto", "ME' or '1'='1"}}), Exception);
  EXPECT_THROW(Saldos({{"pCodigoEstab", "1) or (1=1"}}), Exception);
}

// The host's global filter counts only when the module is asked to consider it, and only within its window.
TEST_P(SaldoCtb, GlobalFilterWithinItsWindow) {
  TnFiltroGlobalScope filtro({{"gFiltroLctoCtbDataInicial", "01/01/2026"},
                              {"gFiltroLctoCtbDataFinal", "31/01/2026"},
                              {"gFiltroLctoCtb", "MS"}});
  // January's entry rent leaves; December's rent (outside the window) and February's reversal stay.
  EXPECT_EQ(Saldos({{"pConsiderarFiltroLctoCtb", "1"}}),
            (Linhas{"1.1.01|-100,00|10,00|40,50|-130,50", "3.1.01|100,00|0,00|10,00|90,00",
                    "3.1.02|0,00|40,50|0,00|40,50"}));
  EXPECT_EQ(Saldos({{"pConsiderarFiltroLctoCtb", "0"}}).front(), "1.1.01|-100,00|10,00|150,50|-240,50");
}

INSTANTIATE_TEST_SUITE_P(Backends, SaldoCtb, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
