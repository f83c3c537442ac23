// The CIAP credit module on a fixture database: per asset, its instalment, what was credited up to the period's
// end, what was not, what is still to credit and the credit of the period; assets entered later or gone before
// the period stay out, and one that left in the period has nothing more to credit.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/CiapRule.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

class CiapModule : public testing::TestWithParam<String> {};

TEST_P(CiapModule, CreditsOfTheAssetsAtThePeriodEnd) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // Asset 1: 4800 over 48 months (rule 2), two instalments before March at factor 0.8 and 1, March at 0.5.
  // Asset 2: rule 6 (24 months), sold in March after one instalment. Asset 3 entered in April, asset 4 sold
  // in 2025, asset 5 of another establishment.
  db->Exec(
      "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, DATAVENDA, "
      "VALORCREDITOICMS, REGRACALCULO) values "
      "(1, 1, 1, 'Torno CNC', '2026-01-10', null, 4800, 2), (1, 2, 1, 'Empilhadeira', '2026-02-05', '2026-03-20', "
      "2400, 6), (1, 3, 1, 'Prensa', '2026-04-01', null, 1000, 2), (1, 4, 1, 'Balança', '2024-01-01', '2025-06-30', "
      "480, 2), (1, 5, 2, 'Compressor', '2026-01-10', null, 960, 2);"
      "insert into LCTOBEMCREDITO (CODIGOEMPRESA, CHAVELCTOBEM, SEQ, CODIGOESTAB, DATAAPURACAO, FATORCALCULO, "
      "VALORCREDITO) values (1, 1, 1, 1, '2026-01-01', 0.8, 80), (1, 1, 2, 1, '2026-02-01', 1, 100), "
      "(1, 1, 3, 1, '2026-03-01', 0.5, 50), (1, 1, 4, 1, '2026-04-01', 1, 100), (1, 2, 1, 1, '2026-02-01', 1, 100);");
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPGerarLctoBemCretidoTotal"));
  auto* m = As<TnDMPowerParam>(c.get());
  m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
  m->Params()->Param("pCodigoEstab")->SetAsInteger(1);
  m->Params()->Param("pDataInicialPer")->SetAsDate(StrToDate("01/03/2026"));
  m->Params()->Param("pDataFinalPer")->SetAsDate(StrToDate("31/03/2026"));
  m->Executar();
  TnClientDataSet* ds = Nutildb::CDS(m->FindComponent("nClientdataset"));
  std::vector<String> rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String row;
    for (const char* f : {"CHAVELCTOBEM", "NRPARCELALIMITE", "VALORCREDITO", "NRPARCELACRED", "VALORCREDITOCRED",
                          "VALORCREDITONCRED", "VALORCREDITOACRED", "VALORCREDITOPERIODO"})
      row += (row.empty() ? "" : "|") + ds->FieldByName(f)->AsString();
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<String>{"1|48|100|3|230|70|4500|50", "2|24|100|1|100|0|0|0"}));
  EXPECT_EQ(CiapRule::Instalments(1), 60);
  EXPECT_EQ(CiapRule::Instalments(7), 30);
  EXPECT_EQ(CiapRule::Instalments(0), 48);
}

// Asset 10 kept in a currency (quoted monthly) with exits recorded by its instalments, 11 a component sold in
// February, 12 with instalments of another period type, 13 of another rule; the key filters and a new run.
class CiapModuleRun : public CiapModule {
 protected:
  void Fill(fixture::TestDatabase& db) {
    db.CreateSchema();
    db.Exec(
        "insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, TIPOCOTACAO) values (2, 'UFIR', 2);"
        "insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (2, '2026-02-01', 3.0), "
        "(2, '2026-03-01', 3.5);"
        "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, DATAVENDA, "
        "VALORCREDITOICMS, VALORCREDITOICMSIND, CODIGOMOEDA, REGRACALCULO, IDENTIFICACAOMERCADORIA, NUMERONF, "
        "ESPECIENF) values (1, 10, 1, 'Forno', '2026-01-05', null, 4800, 1600, 2, 2, 1, 321, 'NFE'), "
        "(1, 11, 1, 'Motor', '2026-01-05', '2026-02-10', 1200, null, null, 6, 2, 322, 'NF'), "
        "(1, 12, 1, 'Esteira', '2026-01-05', null, 600, null, null, 3, 1, null, null), "
        "(1, 13, 1, 'Galpão', '2026-01-05', null, 6000, null, null, 1, 1, null, null);"
        "insert into LCTOBEMCREDITO (CODIGOEMPRESA, CHAVELCTOBEM, SEQ, CODIGOESTAB, PERIODOAPURACAO, DATAAPURACAO, "
        "VALORTOTALVENDAS, VALORTOTALISENTAS, FATORCALCULO, VALORCREDITO) values "
        "(1, 10, 1, 1, 3, '2026-01-01', 1000, 200, 0.8, 80), (1, 10, 2, 1, 3, '2026-02-01', 2000, 0, 1, 100), "
        "(1, 11, 1, 1, 3, '2026-01-01', 1000, 200, 0.8, 40), (1, 12, 1, 1, 1, '2026-01-01', 1000, 200, 0.8, 40), "
        "(1, 13, 1, 1, 3, '2026-01-01', 1000, 200, 0.8, 80), (1, 13, 2, 1, 3, '2026-02-01', 2000, 0, 1, 100);");
  }
  static TnClientDataSet* Run(TnDMPowerParam* m, const char* ini, const char* fim, const Variant& chave = Variant(),
                              int periodo = 0, const char* atualiza = "1") {
    m->Reiniciar();
    m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
    m->Params()->Param("pCodigoEstab")->SetAsInteger(1);
    m->Params()->Param("pDataInicialPer")->SetAsDate(StrToDate(ini));
    m->Params()->Param("pDataFinalPer")->SetAsDate(StrToDate(fim));
    m->Params()->Param("pAtualizaValorMoeda")->SetAsString(atualiza);
    if (!chave.IsEmpty()) m->Params()->Param("pChaveLctoBem")->SetAsVariant(chave);
    if (periodo) m->Params()->Param("pPeriodoCalculo")->SetAsInteger(periodo);
    m->Executar();
    return Nutildb::CDS(m->FindComponent("nClientDataSet"));
  }
  static std::vector<String> Rows(TnClientDataSet* ds, std::initializer_list<const char*> fields) {
    std::vector<String> rows;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      String row;
      for (const char* f : fields) row += (row.empty() ? "" : "|") + ds->FieldByName(f)->AsString();
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_P(CiapModuleRun, EveryColumnOfAnAsset) {
  FIXTURE_DB_OR_SKIP(db);
  Fill(*db);
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPGerarLctoBemCretidoTotal"));
  auto* m = As<TnDMPowerParam>(c.get());
  // February: 1600 UFIR at 3,00 = 4800 over 48 months; the credit taken stays what the instalments recorded.
  TnClientDataSet* ds = Run(m, "01/02/2026", "28/02/2026");
  EXPECT_EQ(Rows(ds, {"ChaveLctoBem", "DescrLctoBem", "NumeroNF", "EspecieNF", "DataEntrada", "DataVenda",
                      "IdentificacaoMercadoria", "RegraCalculo", "CodigoMoeda", "TotalCreditoInd", "ValorCreditoInd"}),
            (std::vector<String>{"10|Forno|321|NFE|05/01/2026||1|2|2|1600|33,333333333333336",
                                 "11|Motor|322|NF|05/01/2026|10/02/2026|2|6||0|0", "12|Esteira|||05/01/2026||1|3||0|0",
                                 "13|Galpão|||05/01/2026||1|1||0|0"}));
  EXPECT_EQ(Rows(ds, {"TotalCredito", "ValorCredito", "NrParcelaLimite", "NrParcela", "NrParcelaCred", "NrParcelaACred",
                      "ValorCreditoCred", "ValorCreditoNCred", "ValorCreditoACred", "ValorCreditoPeriodo",
                      "ValorTotalVendas", "ValorTotalIsentas"}),
            (std::vector<String>{"4800|100|48|48|2|46|180|20|4600|100|2000|0", "1200|50|24|24|1|0|40|10|0|0|0|0",
                                 "600|50|12|12|0|12|0|0|600|0|0|0", "6000|100|60|60|2|58|180|20|5800|100|2000|0"}));
  // March: the quotation of March makes 5600; nothing taken in March.
  ds = Run(m, "01/03/2026", "31/03/2026");
  EXPECT_EQ(Rows(ds, {"ChaveLctoBem", "TotalCredito", "ValorCreditoACred", "ValorCreditoPeriodo"}),
            (std::vector<String>{"10|5600|5366,666666666667|0", "12|600|600|0", "13|6000|5800|0"}));
  // Without the update the credit in reais stays; with the period type 1 only asset 12's instalment counts.
  ds = Run(m, "01/01/2026", "31/01/2026", Variant(), 1, "0");
  EXPECT_EQ(Rows(ds, {"ChaveLctoBem", "TotalCredito", "NrParcelaCred", "ValorCreditoPeriodo"}),
            (std::vector<String>{"10|4800|0|0", "11|1200|0|0", "12|600|1|40", "13|6000|0|0"}));
  // The float key of a report finds its asset.
  ASSERT_TRUE(ds->FindKey({Variant(12.0)}));
  EXPECT_EQ(ds->FieldByName("DescrLctoBem")->AsString(), "Esteira");
}

TEST_P(CiapModuleRun, AssetKeysAsAListOrAnInteger) {
  FIXTURE_DB_OR_SKIP(db);
  Fill(*db);
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPGerarLctoBemCretidoTotal"));
  auto* m = As<TnDMPowerParam>(c.get());
  const struct {
    Variant Chave;
    std::vector<String> Chaves;
  } casos[] = {{Variant("10;12-13"), {"10", "12", "13"}},
               {Variant(" 11 "), {"11"}},
               {Variant(12), {"12"}},
               {Variant(""), {"10", "11", "12", "13"}},
               {Variant(99), {}}};
  for (const auto& k : casos)
    EXPECT_EQ(Rows(Run(m, "01/01/2026", "31/01/2026", k.Chave), {"ChaveLctoBem"}), k.Chaves) << k.Chave.AsString();
  for (const char* ruim : {"10 or 1=1", "1;x", "10'--"}) {
    try {
      Run(m, "01/01/2026", "31/01/2026", Variant(ruim));
      ADD_FAILURE() << ruim;
    } catch (const Exception& e) {
      EXPECT_EQ(String(e.Message()).rfind("Parâmetro pChaveLctoBem: lista inválida", 0), 0u) << e.Message();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CiapModuleRun, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, CiapModule, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
