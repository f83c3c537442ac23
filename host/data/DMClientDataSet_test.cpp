// Host data modules taken by class name (one per run, shared by producer and reader) and the global filter
// values of nDMDBXDataModel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "host/data/DBXDataModel.h"
#include "host/data/DMClientDataSet.h"

namespace {

// Checks that a data module requested by class name is made once, shared by later requests and
// made anew after it is destroyed, and that global filter values last no longer than their scope.
// Modules hang from a root that lives as long as the process, so the fixture destroys them after
// each test; otherwise rows appended in one test would show up in the next. Registered factories
// are not undone by this. The filter test uses no module and stands outside the fixture.
class DataModules : public ::testing::Test {
 protected:
  void TearDown() override { Nutildb::DestruirDataModules(); }
};

TEST_F(DataModules, OneModulePerClassSharedByProducerAndReader) {
  TnDMClientDataSet* producer = Nutildb::PrepararDM("TnFisDMLctoFisCtb", "", false, true, "");
  TnClientDataSet* ds = producer->DataSet();
  // Values go by position, in the order in which the module's factory adds its fields; Null leaves
  // the credit account and the history complement without a value.
  ds->AppendRecord({1, 1, "LF0001", 1, EncodeDate(2024, 1, 31), 1101.0, 2101.0, 150.25, 12, "NF 10", 1});
  ds->AppendRecord({1, 1, "LF0002", 1, EncodeDate(2024, 1, 5), 1101.0, Null, 10.0, 12, Null, 0});

  // The reader spells the name differently and finds the same rows.
  TnDMClientDataSet* reader = Nutildb::PrepararDM("TNFISDMLCTOFISCTB");
  EXPECT_EQ(reader, producer);
  EXPECT_EQ(reader->DataSet()->RecordCount(), 2);
  // Sorting by date puts LF0002 (5 January) before LF0001 (31 January), the reverse of the order
  // of appending.
  reader->DataSet()->SetIndexFieldNames("DATALCTOCTB;CHAVEORIGEM");
  reader->DataSet()->First();
  EXPECT_EQ(reader->DataSet()->FieldByName("ChaveOrigem")->AsString(), "LF0002");
  EXPECT_EQ(reader->DataSet()->FieldByName("INFORMAR")->AsInteger(), 0);

  TnDMClientDataSet* ger = Nutildb::PrepararDM("TnFisDMLctoFisGer");
  EXPECT_NE(ger, producer);
  for (const char* f : {"CODIGOEMPRESA", "CHAVEORIGEM", "SEQ", "CODIGOCENTROCUSTO", "NATURLCTOCTB", "VALORLCTOGER"})
    EXPECT_NE(ger->DataSet()->FindField(f), nullptr) << f;

  // A new run starts with new, empty modules.
  Nutildb::DestruirDataModules();
  // Asked before PrepararDM, which would make a new module; the pointers taken above are dangling
  // from here on.
  EXPECT_EQ(Nutildb::DataModuleInstance("TnFisDMLctoFisCtb"), nullptr);
  EXPECT_TRUE(Nutildb::PrepararDM("TnFisDMLctoFisCtb")->DataSet()->IsEmpty());
}

TEST_F(DataModules, UnknownClassIsRefused) {
  try {
    // One letter more than a registered name: the whole name has to match, and the message gives
    // it as the caller wrote it.
    Nutildb::PrepararDM("TnFisDMLctoFisCtbX");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Módulo não registrado: TnFisDMLctoFisCtbX");
  }
}

TEST_F(DataModules, ModuleFreedByAReportIsMadeAgain) {
  TnDMClientDataSet* m = Nutildb::PrepararDM("TnFisDMLctoFisGer");
  m->DataSet()->AppendRecord({1, "K", 1, "CC1", 1, 5.0});
  FreeAndNil(m);  // not the report's to free, but it must not leave a dangling module behind
  // The destroyed module has left the root's component list, so the lookup finds nothing and the
  // next request runs the factory again.
  EXPECT_EQ(Nutildb::DataModuleInstance("TnFisDMLctoFisGer"), nullptr);
  EXPECT_TRUE(Nutildb::PrepararDM("TnFisDMLctoFisGer")->DataSet()->IsEmpty());
}

TEST_F(DataModules, RegisteredClassReplacesItsFactory) {
  // The lambda must capture nothing, because a factory is a plain function pointer. PrepararDM
  // passes it a null owner and adopts the module afterwards.
  Nutildb::RegisterDataModule("TnTesteDM", [](TComponent* owner) {
    auto* m = new TnDMClientDataSet(owner);
    m->DataSet()->FieldDefs().Add("X", ftInteger);
    m->DataSet()->CreateDataSet();
    return m;
  });
  // Registration and lookup both fold the case of the name.
  EXPECT_TRUE(Nutildb::DataModuleRegistered("tntestedm"));
  EXPECT_EQ(Nutildb::PrepararDM("TnTesteDM")->DataSet()->FieldCount(), 1);
}

TEST_F(DataModules, MunicipalitiesComeFromTheSharedConnection) {
  // The process id in the name keeps test processes running at the same time off each other's
  // file.
  auto path = std::filesystem::temp_directory_path() / ("dm-munic-" + std::to_string(::getpid()) + ".db");
  // A file left by an earlier run would make CREATE TABLE fail.
  std::filesystem::remove(path);
  auto conn = TnDMConexao::Open(path.string(), true);
  conn->ExecScript(
      "CREATE TABLE MUNICIPIO (SIGLAESTADO VARCHAR(2) NOT NULL, CODIGOMUNIC INTEGER NOT NULL, NOMEMUNIC "
      "VARCHAR(60) NOT NULL, PRIMARY KEY (SIGLAESTADO, CODIGOMUNIC));"
      "insert into MUNICIPIO values ('SP', 3550308, 'São Paulo');"
      "insert into MUNICIPIO values ('PR', 4106902, 'Curitiba');"
      "insert into MUNICIPIO values ('SP', 3509502, 'Campinas');");
  TnDMConexao* saved = nDMConexao;

  // Without a connection the load fails and nothing is kept, so a later request loads.
  nDMConexao = nullptr;
  // The query fails inside the factory, before the module is adopted by the root, so the half-made
  // module is freed on the way out.
  EXPECT_THROW(Nutildb::PrepararDM("TnGemDCMunicipio"), Exception);
  EXPECT_EQ(Nutildb::DataModuleInstance("TnGemDCMunicipio"), nullptr);

  nDMConexao = conn.get();
  TnClientDataSet* ds = Nutildb::PrepararDM("TnGemDCMunicipio", "", false, true, "")->DataSet();
  // Put back before the assertions: a failing ASSERT returns at once and would leave the global
  // pointing to a connection that is destroyed with this test.
  nDMConexao = saved;
  ASSERT_EQ(ds->RecordCount(), 3);
  // The query orders by state, so PR comes first although its row was inserted second.
  EXPECT_EQ(ds->FieldByName("NOMEMUNIC")->AsString(), "Curitiba");
  ds->SetIndexFieldNames("SiglaEstado;CodigoMunic");
  // Both key fields are needed here: SP alone also matches Campinas, whose code 3509502 sorts
  // earlier.
  ASSERT_TRUE(ds->FindKey({"SP", 3550308}));
  EXPECT_EQ(ds->FieldByName("NomeMunic")->AsString(), "São Paulo");
  // Taken again, it is not re-read (the connection is gone by now).
  EXPECT_EQ(Nutildb::PrepararDM("TnGemDCMunicipio")->DataSet(), ds);
  // The connection is closed before its file is removed.
  conn.reset();
  std::filesystem::remove(path);
}

TEST(DBXDataModel, GlobalFilterValuesAreSetForAScopeAndResetWhateverHappens) {
  ASSERT_NE(nDMDBXDataModel, nullptr);
  try {
    TnFiltroGlobalScope scope({{"gFiltroLctoCtbDataInicial", "01/01/2023"},
                               {"gFiltroLctoCtbDataFinal", "31/12/2023"},
                               {"gFiltroLctoCtb", "ZZ"}});
    EXPECT_EQ(nDMDBXDataModel->FiltroGlobal("GFILTROLCTOCTB"), "ZZ");
    EXPECT_EQ(nDMDBXDataModel->FiltrosGlobais()->Values("gFiltroLctoCtbDataFinal"), "31/12/2023");
    // Leaving the block by exception runs the scope's destructor before the handler, so the values
    // are already reset when the loop below reads them.
    throw std::runtime_error("module failed");
  } catch (const std::runtime_error&) {
  }
  for (const char* n : {"gFiltroLctoCtbDataInicial", "gFiltroLctoCtbDataFinal", "gFiltroLctoCtb"})
    EXPECT_EQ(nDMDBXDataModel->FiltroGlobal(n), "") << n;
  nDMDBXDataModel->SetFiltroGlobal("gOutro", "1");
  nDMDBXDataModel->LimparFiltrosGlobais();
  // The count shows that the entries themselves are gone, not merely set to empty values.
  EXPECT_EQ(nDMDBXDataModel->FiltrosGlobais()->Count(), 0);
}

}  // namespace
