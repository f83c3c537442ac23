// The conference reports' key range and species filters, and the copies of a provider list in memory and in a work
// file: the copy is the report's own, never the provider's file, and goes with the copy.
#include "reports/conference/common/Conference.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/data/ClientDataSet.h"
#include "host/data/SqliteWorkTable.h"

namespace {

TEST(ConferenceKeys, SixtyFourBitKeysAndRefusedText) {
  const struct {
    const char* Texto;
    int64_t Chave;
  } bons[] = {{"", 0},
              {"  ", 0},
              {"0", 0},
              {"17", 17},
              {" 4294967297 ", 4294967297LL},
              {"900000000000000000", 900000000000000000LL}};
  for (const auto& c : bons) EXPECT_EQ(conference::ChaveLancamento(c.Texto, "pChaveInicial"), c.Chave) << c.Texto;
  for (const char* mau : {"12a", "-5", "1e9", "1,5", "9999999999999999999"}) {
    SCOPED_TRACE(mau);
    try {
      conference::ChaveLancamento(mau, "pChaveFinal");
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Número de lançamento inválido em pChaveFinal: '") + mau + "'.");
    }
  }
}

TEST(ConferenceKeys, FiltersOfTheRangeAndTheSpecies) {
  EXPECT_EQ(conference::FiltroChaves(0, 0), "");
  EXPECT_EQ(conference::FiltroChaves(5, 0), "CHAVELCTOFIS >=  5 ");
  EXPECT_EQ(conference::FiltroChaves(0, 4294967297LL), " CHAVELCTOFIS <=  4294967297 ");
  EXPECT_EQ(conference::FiltroChaves(5, 9), "CHAVELCTOFIS >=  5  and CHAVELCTOFIS <=  9 ");
  EXPECT_EQ(conference::Especie("  nfe "), "NFE");
  EXPECT_EQ(conference::FiltroEspecie("N'F"), "Upper(ESPECIENF) =  'N''F' ");
  EXPECT_EQ(conference::DescricaoImposto(13), "Subst. Trib.");
  EXPECT_EQ(conference::DescricaoImposto(-1), "Vr Adicional");
  EXPECT_EQ(conference::DescricaoImposto(3), "");

  TnClientDataSetMem ds;
  ds.FieldDefs().Add("CHAVELCTOFIS", ftLargeint);
  ds.FieldDefs().Add("ESPECIENF", ftString, 5);
  ds.CreateDataSet();
  for (int64_t k : {1LL, 5LL, 4294967297LL}) ds.AppendRecord({k, k == 5 ? "nfe" : "NF"});
  ds.SetFilter(conference::FiltroChaves(2, 4294967297LL));
  ds.SetFiltered(true);
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.SetFilter(conference::FiltroEspecie("NFE"));
  EXPECT_EQ(ds.RecordCount(), 1);
}

// A list with two rows, in memory or as a table of a work file the way the provider leaves it.
class CopiaLista : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    memoria.FieldDefs().Add("CHAVELCTOFIS", ftLargeint);
    memoria.FieldDefs().Add("VALORPIS", ftFloat);
    memoria.CreateDataSet();
    memoria.AppendRecord({2LL, 1.5});
    memoria.AppendRecord({1LL, 2.5});
    memoria.SetIndexFieldNames("CHAVELCTOFIS");
    origem = &memoria;
    if (!GetParam()) return;
    arquivo = WorkFiles::NewFile();
    TnFDTableSQLite::WriteTable(&memoria, arquivo, "cdsPisCofins");
    tabela.Connection().Params().SetDatabase(arquivo);
    tabela.SetTableName("cdsPisCofins");
    tabela.SetIndexFieldNames("CHAVELCTOFIS");
    tabela.Open();
    origem = &tabela;
  }
  void TearDown() override {
    if (!arquivo.empty()) std::filesystem::remove(arquivo);
  }
  TnClientDataSetMem memoria;
  TnFDTableSQLite tabela;
  TnClientDataSet* origem = nullptr;
  String arquivo;
};

TEST_P(CopiaLista, TheCopyIsTheReportsOwn) {
  String copiaArquivo;
  {
    conference::CopiaLista copia(origem);
    copiaArquivo = copia.Arquivo();
    EXPECT_EQ(copiaArquivo.empty(), !GetParam());
    if (GetParam()) {
      EXPECT_NE(copiaArquivo, arquivo);
      EXPECT_TRUE(std::filesystem::exists(copiaArquivo));
      EXPECT_NE(Nutildb::FDTSQLite(copia.get()), nullptr);
    }
    EXPECT_EQ(copia->GetIndexFieldNames(), "CHAVELCTOFIS");
    copia->First();
    EXPECT_EQ(copia->FieldByName("CHAVELCTOFIS")->AsInteger(), 1);
    EXPECT_EQ(copia->RecordCount(), 2);
    copia->EmptyDataSet();
    copia->AppendRecord({7LL, 0.0});
    EXPECT_EQ(copia->RecordCount(), 1);
  }
  // The provider's rows stay, in its cursor and in its file.
  EXPECT_EQ(origem->RecordCount(), 2);
  if (GetParam()) {
    EXPECT_FALSE(std::filesystem::exists(copiaArquivo));
    TnFDTableSQLite relida;
    relida.Connection().Params().SetDatabase(arquivo);
    relida.SetTableName("cdsPisCofins");
    relida.Open();
    EXPECT_EQ(relida.RecordCount(), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CopiaLista, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "WorkFile" : "Memory"; });

}  // namespace
