// The payroll modules on a fixture database: the rule evaluated per month over the payroll totals, summed over the
// establishments asked and appended to the caller's table through its handle (only the columns it has); an
// unknown handle or a rule that reads no payroll column raises.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Each test fills FOLHAFUNCIONARIO, builds a target table in memory, registers it to get a handle
// and runs a payroll module that knows the table only by that number. The rows are then read back
// from the table itself, which the test owns and must keep alive until the run is over. Every test
// body runs once per database backend.
class ApurarFolha : public testing::TestWithParam<String> {
 protected:
  // ValorTexto is absent in both forms and Seq only when comSeq is false, so the module's skipping
  // of missing target columns is exercised either way.
  static std::unique_ptr<TnClientDataSet> Tabela(bool comSeq) {
    auto t = std::make_unique<TnClientDataSet>();
    t->FieldDefs().Add("CodigoEmpresa", ftInteger);
    t->FieldDefs().Add("CodigoEstab", ftInteger);
    t->FieldDefs().Add("CodigoOperacaoFis", ftFloat);
    t->FieldDefs().Add("DataTotal", ftDate);
    if (comSeq) t->FieldDefs().Add("Seq", ftInteger);
    t->FieldDefs().Add("ValorTotal", ftFloat);
    t->CreateDataSet();
    return t;
  }
  // Only prepares the module; the caller runs Executar, so a test can wrap the run in its own
  // check.
  static std::unique_ptr<TnDMPowerParam> Modulo(const char* classe, const char* estab, const char* regra, int ref) {
    std::unique_ptr<TnDMPowerParam> m(TnDMPowerParam::Criar(classe));
    TnpqPowerParam* p = m->Params();
    p->Param("pCodigoEmpresa")->SetValue("1");
    p->Param("pCodigoEstab")->SetValue(estab);
    // The start is mid-month on purpose of the range check: the module moves it back to
    // 01/01/2026, so the January rows, dated the 1st, still count.
    p->Param("pDataInicial")->SetAsDate(EncodeDate(2026, 1, 15));
    p->Param("pDataFinal")->SetAsDate(EncodeDate(2026, 2, 28));
    p->Param("pRegra")->SetValue(regra);
    p->Param("pCodigoOperacaoFis")->SetAsFloat(1);
    p->Param("pCdsTotalRef")->SetAsInteger(ref);
    return m;
  }
};

TEST_P(ApurarFolha, RulePerMonthAppendedThroughTheHandle) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The null director count must be read as 0, and the March row and the row of company 2 must
  // stay out of every result.
  db->Exec(
      "insert into FOLHAFUNCIONARIO (CODIGOEMPRESA, CODIGOESTAB, COMPETENCIA, FPAQTDFUNATU, FPAQTDDIRATU, "
      "FPATOTALFOLHA) values (1, 1, '2026-01-01', 12, 2, 1234.56), (1, 2, '2026-01-01', 3, null, 100.5), "
      "(1, 1, '2026-02-01', 13, 2, 1300), (1, 1, '2026-03-01', 14, 2, 9), (2, 1, '2026-01-01', 99, 9, 9)");
  struct Caso {
    const char* classe;
    const char* estab;
    const char* regra;
    std::vector<std::pair<String, double>> linhas;  // month, value
  };
  // With no establishment given, January adds (12 + 2) + (3 + 0) = 17, and February has only
  // establishment 1, 13 + 2 = 15. The list "1,2" gives 1234.56 + 100.5 = 1335.06. The lower-case
  // variable checks that column names match regardless of case.
  const Caso casos[] = {
      {"TnFisDPApurarNumeroFuncionario", "1", "FpaQtdFunAtu", {{"01/01/2026", 12}, {"01/02/2026", 13}}},
      {"TnFisDPApurarNumeroFuncionario", "1", "fpaqtdfunatu+FpaQtdDirAtu", {{"01/01/2026", 14}, {"01/02/2026", 15}}},
      {"TnFisDPApurarNumeroFuncionario", "", "FpaQtdFunAtu+FpaQtdDirAtu", {{"01/01/2026", 17}, {"01/02/2026", 15}}},
      {"TnFisDPApurarSalarioFuncionario", "1,2", "FpaTotalFolha", {{"01/01/2026", 1335.06}, {"01/02/2026", 1300}}},
  };
  for (const Caso& c : casos) {
    // A fresh table per case keeps the rows of one case out of the next.
    auto t = Tabela(true);
    auto m = Modulo(c.classe, c.estab, c.regra, Handles::Register(t.get()));
    m->Executar();
    std::vector<std::pair<String, double>> lidas;
    int seq = 0;
    for (t->First(); !t->Eof(); t->Next()) {
      lidas.emplace_back(DateToStr(t->FieldByName("DataTotal")->AsDateTime()), t->FieldByName("ValorTotal")->AsFloat());
      EXPECT_EQ(t->FieldByName("CodigoEmpresa")->AsInteger(), 1);
      EXPECT_EQ(t->FieldByName("CodigoOperacaoFis")->AsFloat(), 1.0);
      EXPECT_EQ(t->FieldByName("Seq")->AsInteger(), ++seq);
    }
    // This must stop the test on a mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(lidas.size(), c.linhas.size()) << c.regra;
    for (size_t i = 0; i < lidas.size(); ++i) {
      EXPECT_EQ(lidas[i].first, c.linhas[i].first) << c.regra;
      EXPECT_NEAR(lidas[i].second, c.linhas[i].second, 1e-9) << c.regra;
    }
  }
  // A table without the optional columns takes the rows all the same.
  auto t = Tabela(false);
  Modulo("TnFisDPApurarSalarioFuncionario", "1", "FpaTotalFolha", Handles::Register(t.get()))->Executar();
  EXPECT_EQ(t->RecordCount(), 2);
}

TEST_P(ApurarFolha, UnknownHandleOrVariableRaises) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into FOLHAFUNCIONARIO (CODIGOEMPRESA, CODIGOESTAB, COMPETENCIA, FPAQTDFUNATU) values (1, 1, "
      "'2026-01-01', 12)");
  int freed = 0;
  {
    // The table is destroyed at the end of this block, which leaves freed as a number that was
    // once valid. It must be refused with the same message as 0 and a number not registered here.
    auto t = Tabela(true);
    freed = Handles::Register(t.get());
  }
  for (int ref : {0, 987654, freed}) {
    try {
      Modulo("TnFisDPApurarNumeroFuncionario", "1", "FpaQtdFunAtu", ref)->Executar();
      ADD_FAILURE() << "accepted " << ref;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Referência de conjunto de dados inválida: " + IntToStr(ref));
    }
  }
  auto t = Tabela(true);
  // Variables are looked up while a row is evaluated, so the January row inserted above is needed
  // for "Bonus" to raise.
  EXPECT_THROW(
      Modulo("TnFisDPApurarNumeroFuncionario", "1", "FpaQtdFunAtu + Bonus", Handles::Register(t.get()))->Executar(),
      Exception);
  EXPECT_THROW(Modulo("TnFisDPApurarNumeroFuncionario", "1", "FpaQtdFunAtu +", Handles::Register(t.get()))->Executar(),
               Exception);
}

INSTANTIATE_TEST_SUITE_P(Engines, ApurarFolha, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
