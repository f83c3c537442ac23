// The DF DAR at 1/1 in March 2026: two ICMS debits in three copies each (a page end after every second copy of a
// document), the ISS module by "pTipoImposto", the values of a document, a tax outside the group and a period that
// is not a date refused; the "Exportar DAR" action disabled until a print finds debts, exporting that print's
// values; and `fisrep action` on the demo, refused for a month without debts.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/modules/DMPowerParamTab.h"
#include "host/report/FrmVisual.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace fs = std::filesystem;

namespace {

using declaracaotest::Lista;

// Reads the file byte for byte, so line ends compare as they were written. A file that cannot be
// opened gives an empty string, which makes the comparison fail instead of throwing here.
String Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DarStatementDF : public declaracaotest::DeclarationTest {
 protected:
  DarStatementDF() : DeclarationTest("DarStatementDF") {}
  // A skip raised in the base SetUp returns from that function alone, so the check below must come
  // before db is used.
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    // State debits 1317 and 1325 belong to group 2.18 and are the two that a March ICMS print must
    // give. Tax 1800 of group 9.99 and the April row of 777 are there to be left out: one tests
    // the group, the other the month. The municipal debit of tax 1783 serves the ISS case.
    db->Exec(R"(
insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (2, 'Avenida');
update ESTAB set INSCRESTAD = '07.123.456/001-78', ENDERECO = 'W3 Sul', NUMEROENDERECO = '100', COMPLEMENTO = 'Loja 2',
  BAIRRO = 'Asa Sul', CODIGOTIPOLOGRAD = 2 where CODIGOEMPRESA = 1 and CODIGOESTAB = 1;
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values
  (1317, 1, 'ICMS NORMAL', '2.18'), (1325, 1, 'ICMS DIFAL', '2.18'), (1783, 1, 'ISS SERVICOS', '3.01'),
  (1800, 1, 'OUTRO', '9.99');
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO,
  DATAVENCIMENTO, PREVVALORJUROS, PREVVALORMULTA) values (1, 1, '2026-03-31', 1, 1317, 1, 1000, '2026-04-10', 0, 0),
  (1, 1, '2026-03-31', 2, 1325, 1, 200, '2026-04-10', 5.5, 10), (1, 1, '2026-03-31', 3, 1800, 1, 999, null, 0, 0),
  (1, 1, '2026-04-30', 1, 1317, 1, 777, null, 0, 0);
insert into DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATAFINAL,
  DATAVENCIMENTO, VALORDEBITO, PREVVALORJUROS, PREVVALORMULTA) values (1, 1, '2026-03-31', 1, 1783, 1,
  '2026-03-31', '2026-04-15', 300, 0, 0);
)");
  }
  // The default period is the 15th while the debits are dated the 31st, so a match proves that the
  // whole month is taken and not the day given. An empty pCodigoImposto asks for the group without
  // narrowing it to one tax.
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* tipo, const char* vias = "3",
                                                           const char* codigo = "", const char* periodo = "15/03/2026") {
    return Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pPeriodo", periodo}, {"pTipoImposto", tipo},
                  {"pQtdVias", vias}, {"pCodigoImposto", codigo}});
  }
};

TEST_P(DarStatementDF, CopiesTwoToAPage) {
  auto r = Imprimir("1");
  // Sections 8 and 9 together make one copy, and "P" opens a page. Page 1 holds copies 1 and 2 of
  // tax 1317. Page 2 holds its copy 3 and then copies 1 and 2 of tax 1325, since the count of two
  // starts again with each document. Page 3 holds the last copy.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "8", "9", "P", "1", "8", "9", "8", "9", "8", "9", "P", "1", "8",
                                "9"}));
  EXPECT_EQ(r->Values(8, "pCodReceita"), (Lista{"1317", "1317", "1317", "1325", "1325", "1325"}));
  // The last section 8 is the third copy of tax 1325. Its address joins street type, street,
  // number, complement and district, and the state registration loses its punctuation:
  // 07.123.456/001-78 becomes 0712345600178.
  const auto s = r->Sections(8).back();
  EXPECT_EQ(s.Value("pEndereco"), "Avenida W3 Sul 100 Loja 2 Asa Sul");
  EXPECT_EQ(s.Value("pCFDF"), "0712345600178");
  EXPECT_EQ(s.Value("pCotaRef"), "03/2026");
  EXPECT_EQ(s.Value("pExercicio"), "2026");
  EXPECT_EQ(s.Value("pVencimento"), "10/04/2026");
  EXPECT_EQ(s.Value("pInfoInstrucao"), "1325 - ICMS DIFAL");
  // The total adds fine and interest to the principal: 200,00 + 10,00 + 5,50 = 215,50.
  EXPECT_EQ(r->Linhas(9, {"pPrincipal", "pMulta", "pJuros", "pOutros", "pValorTotal"}).back(),
            "200,00|10,00|5,50|0,00|215,50");
  // Zero copies is accepted and prints no document.
  EXPECT_TRUE(Imprimir("1", "0")->Sections(8).empty());
}

TEST_P(DarStatementDF, TaxKindPicksTheModuleAndTheGroup) {
  // Kind 2 must read the municipal debit, with one copy of the single ISS row.
  auto iss = Imprimir("2", "1");
  EXPECT_EQ(iss->Values(8, "pCodReceita"), (Lista{"1783"}));
  EXPECT_EQ(iss->Values(9, "pValorTotal"), (Lista{"300,00"}));
  // Naming tax 1317 drops 1325, though both are in the group.
  EXPECT_EQ(Imprimir("1", "1", "1317")->Values(8, "pCodReceita"), (Lista{"1317"}));
  // Tax 1783 exists but belongs to group 3.01, so kind 1 refuses it with a message instead of
  // printing nothing.
  EXPECT_EQ(Recusa({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pPeriodo", "01/03/2026"}, {"pTipoImposto", "1"},
                    {"pCodigoImposto", "1783"}}),
            "Parâmetro pCodigoImposto: o imposto 1783 não pertence ao grupo 2.18");
  EXPECT_EQ(Recusa({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pPeriodo", "abc"}, {"pTipoImposto", "1"}}),
            "Período inválido (pPeriodo): 'abc'");
}

// The action stays disabled on the panel until a print finds debts; it then exports that print's month, whatever
// the panel says afterwards.
TEST_P(DarStatementDF, ExportActionFollowsTheLastPrint) {
  // The run is put together by hand because one panel must live through several prints and keep
  // the state that the action depends on.
  declaracaotest::DeclarationRun r("DarStatementDF");
  r.rep.SetLayout(booktest::CarregarLayout(*r.plugin));
  TnFrmVisual form;
  r.panel.reset(r.plugin->ClassDll()->Create(&r.rep));
  // The panel is given the form before the action is looked up in the form's list. No print has
  // run yet, so the action must be there but disabled.
  r.panel->DepoisConfigurar(&form);
  TAction* a = form.ActionList()->FindAction("actExportacaoDAR");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Enabled);
  TnpqPowerParam* p = r.rep.GetParams();
  // Prints again on the same panel with another period, so what one print leaves behind is visible
  // to the next step.
  auto imprimir = [&](const char* periodo) {
    for (const auto& [n, v] : declaracaotest::Values{
             {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pPeriodo", periodo}, {"pTipoImposto", "1"}})
      p->SetValues(n, v);
    r.rep.SetSink(&r.rec);
    r.rep.PrintReport(*r.panel);
  };
  // May has no debits, so the action stays disabled; March has two and enables it.
  imprimir("01/05/2026");
  EXPECT_FALSE(a->Enabled);
  imprimir("01/03/2026");
  EXPECT_TRUE(a->Enabled);
  // The parameter changes without a new print. If the export read the panel it would find no
  // debits for May, so the March rows expected below prove that the values of the last print are
  // used.
  p->SetValues("pPeriodo", "01/05/2026");
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  const fs::path arquivo = fs::temp_directory_path() / ("dar-" + std::to_string(getpid()) + ".txt");
  Exportacao::DefinirDestino(arquivo.string());
  ASSERT_TRUE(a->Execute());
  Exportacao::Limpar();
  // One line per debit, with the fields in the order of TMapDebito. Amounts have a decimal comma
  // and no thousands separator (1000,00), the fine stands before the interest (10,00 then 5,50),
  // and the registration keeps its punctuation, unlike on the printed document.
  EXPECT_EQ(Ler(arquivo),
            "MATRIZ;Avenida;W3 Sul;100;Loja 2;Asa Sul;07.123.456/001-78;1317;1;ICMS NORMAL;31/03/2026;10/04/2026;"
            "1000,00;0,00;0,00\n"
            "MATRIZ;Avenida;W3 Sul;100;Loja 2;Asa Sul;07.123.456/001-78;1325;1;ICMS DIFAL;31/03/2026;10/04/2026;"
            "200,00;10,00;5,50\n");
  fs::remove(arquivo);
}

INSTANTIATE_TEST_SUITE_P(Backends, DarStatementDF, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

TEST(DarStatementDFRunner, ActionPrintsFirstAndIsRefusedWithoutDebts) {
  const fs::path dir = fs::temp_directory_path() / ("dar-runner-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Runs the program through the shell with standard input closed off, so it cannot wait for an
  // answer, and keeps standard error for the message checks. The result is the exit status, or -1
  // when the process did not end by exiting.
  auto fisrep = [&](const String& args, String* err = nullptr) {
    const String cmd = "FISREP_PLUGIN_PATH='" + String(FISREP_PLUGIN_DIR) + "' '" + String(FISREP_BINARY_DIR) +
                       "/bin/fisrep' " + args + " >/dev/null 2>'" + (dir / "err").string() + "' </dev/null";
    const int status = std::system(cmd.c_str());
    if (err) *err = Ler(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const String db = (dir / "demo.db").string();
  ASSERT_EQ(fisrep("init-demo '" + db + "'"), 0);
  const String base = "action DarStatementDF ExportacaoDAR --db '" + db +
                      "' -p pCodigoEmpresa=3 -p pCodigoEstab=8 -p pTipoImposto=1 --unattended ";
  String err;
  const fs::path txt = dir / "dar.txt", impresso = dir / "dar-print.txt";
  // One call must both print the report and run the action, because the action depends on a print
  // that found debts. The two outputs go to separate files so that each can be checked.
  EXPECT_EQ(fisrep(base + "-p pPeriodo=01/03/2026 -o '" + txt.string() + "' --print-output '" + impresso.string() + "'",
                   &err),
            0)
      << err;
  const String texto = Ler(txt);
  // Each exported debit ends with a line feed, so two line feeds mean two debits, the same number
  // as reported on standard error.
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 2) << texto;
  EXPECT_NE(err.find("2 registro(s)"), String::npos) << err;
  EXPECT_NE(Ler(impresso).find("DAR - DOCUMENTO"), String::npos);
  const fs::path vazio = dir / "vazio.txt";
  // February has no debits, so the action stays disabled: the program exits with 2, names the
  // action and creates no output file.
  EXPECT_EQ(fisrep(base + "-p pPeriodo=01/02/2026 -o '" + vazio.string() + "'", &err), 2);
  EXPECT_NE(err.find("action ExportacaoDAR of report DarStatementDF is disabled"), String::npos) << err;
  EXPECT_FALSE(fs::exists(vazio));
  fs::remove_all(dir);
}

}  // namespace
