// The SP ST-DAS statement at an SP establishment (1/5) of a Simples Nacional company: grid A by supplier state and
// its total, grid B adding the entries' ST and the GNRE to SP of a month, grid C with the credit the previous month
// left and the floor at zero, the page end after a row when two no longer fit, a competence that is not a date;
// the "Preencher Planilha" action on the panel; and `fisrep action` writing the worksheet of the demo.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/fiscal/StDasSP.h"
#include "host/modules/DMPowerParamTab.h"
#include "host/report/FrmVisual.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace fs = std::filesystem;

namespace {

using declaracaotest::Lista;

String Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class StDasStatementSP : public declaracaotest::DeclarationTest {
 protected:
  StDasStatementSP() : DeclarationTest("StDasStatementSP") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3550308, 'São Paulo');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 5, 'LOJA SP', 'Loja SP', 2, '61432198000500',
  '110042490114', '2020-01-01', '2100-12-31', 'SP', 3550308);
insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL) values (1, '2020-01-01', '1');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values
  (7, 'FORNECEDOR MINEIRO', 2, '77777777000177', '0', '1', 'MG'), (8, 'FORNECEDOR BAIANO', 2, '88888888000188', '0',
  '1', 'BA');
insert into GNRESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, SEQ, SIGLAESTADOFAVORECIDO, VALORGNRE) values
  (1, 5, '2026-03-10', 1, 'SP', 60), (1, 5, '2026-03-11', 2, 'MG', 500), (1, 5, '2026-04-10', 1, 'SP', 10);
insert into TOTALSUBTRIBUT (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SIGLAESTADO, CODIGOOPERACAOFIS, VALORTOTAL)
  values (1, 5, '2025-12-01', 'SP', 1014, 120), (1, 5, '2026-02-01', 'SP', 1014, 400),
  (1, 5, '2026-12-01', 'SP', 1014, 999);
)");
    // Grid A: MG in January and March (two codes on one entry), BA in March; another code and another year out.
    Entrada(1, 7, "2026-01-10", {{17105, 100}});
    Entrada(2, 7, "2026-03-15", {{17130, 50}, {17105, 25}});
    Entrada(3, 8, "2026-03-20", {{17105, 30}, {99999, 999}}, {{11471, 40}});
    Entrada(4, 7, "2025-12-10", {{17105, 777}});
    Entrada(5, 7, "2026-01-20", {}, {{11404, 50}});
    Entrada(6, 7, "2026-03-20", {}, {{11407, 80}});
    Saida(1, "2026-01-05", 200);
    Saida(2, "2026-02-05", 100);
    Saida(3, "2026-03-05", 300);
  }
  // "yyyy-mm-dd" as "dd/mm/yyyy".
  static String Data(const char* iso) {
    const String s = iso;
    return s.substr(8, 2) + "/" + s.substr(5, 2) + "/" + s.substr(0, 4);
  }
  struct Valor {
    int Codigo;
    double Valor;
  };
  void Entrada(int chave, int pessoa, const char* data, std::initializer_list<Valor> compl_,
               std::initializer_list<Valor> st = {}) {
    Exec(
        "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA) values (1, :a, 5, :b, 'MG', :c, :d, 'NF', 1000, '0')",
        {chave, pessoa, StrToDate(Data(data)), chave});
    int seq = 0;
    for (const Valor& v : compl_)
      Exec(
          "insert into LCTOFISENTCOMPL (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, "
          "DATALCTOFIS, VALORCOMPL) values (1, :a, :b, :c, 5, :d, :e)",
          {chave, v.Codigo, ++seq, StrToDate(Data(data)), v.Valor});
    for (const Valor& v : st)
      Exec(
          "insert into LCTOFISENTSUBTRIBUT (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, SIGLAESTADO, CODIGOOPERACAOFIS, "
          "CODIGOCFOP, VALORSUBTRIBUT) values (1, :a, :b, 'SP', :c, 2403, :d)",
          {chave, ++seq, v.Codigo, v.Valor});
  }
  void Saida(int chave, const char* data, double st) {
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, :a, 5, 1, 'SP', :b, :c, 'NF', '1', "
        "1000, '0')",
        {chave, StrToDate(Data(data)), chave});
    Exec(
        "insert into LCTOFISSAISUBTRIBUT (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, SIGLAESTADO, CODIGOOPERACAOFIS, "
        "CODIGOCFOP, VALORSUBTRIBUT) values (1, :a, 1, 'SP', 11402, 5405, :b)",
        {chave, st});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* competencia = "01/03/2026", int linhas = 0) {
    return Print({{"pCompetencia", competencia}, {"pCodigoEstab", "5"}}, linhas);
  }
};

TEST_P(StDasStatementSP, ThreeGrids) {
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(9, {"R0", "R1", "R2", "R3", "R4"}), (Lista{"BA|0,00|0,00|30,00|0,00", "MG|100,00|0,00|75,00|0,00"}));
  EXPECT_EQ(r->Linhas(10, {"R1_10", "R2_10", "R3_10", "R12_10"}), (Lista{"100,00|0,00|105,00|0,00"}));
  // Grid B: 40 of ST and 60 of GNRE in March added, the MG GNRE left out; grid C: January less the December
  // credit, February whole, March below zero shown as zero.
  EXPECT_EQ(r->Linhas(12, {"R1_12", "R2_12", "R3_12", "R4_12"}),
            (Lista{"0,00|0,00|100,00|10,00", "30,00|100,00|0,00|0,00"}));
  const Lista titulos = r->Values(11, "RTexto1");
  ASSERT_EQ(titulos.size(), 2u);
  EXPECT_EQ(titulos[0].rfind("Imposto recolhido para SP", 0), 0u);
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "9", "10", "14", "11", "12", "13", "14", "11", "12", "13"}));
}

// On a short page a row whose pair no longer fits still prints, and the page ends right after it.
TEST_P(StDasStatementSP, PageEndsAfterTheRowWhenTwoNoLongerFit) {
  declaracaotest::DeclarationRun r("StDasStatementSP");
  ReportLayout layout = booktest::CarregarLayout(*r.plugin);
  layout.Page.Landscape.Lines = 18;
  booktest::ImprimirLayout(r, layout, {{"pCompetencia", "01/03/2026"}, {"pCodigoEstab", "5"}});
  // Grid B's title fills the first page; its row, asked with its pair on that full page, starts the next and
  // ends it at once; grid B's closing line opens the third.
  EXPECT_EQ(r.Trilha(), (Lista{"P", "1", "8", "9", "9", "10", "14", "11", "P", "1", "8", "12", "P", "1", "8", "13",
                               "14", "11", "12", "13"}));
}

TEST_P(StDasStatementSP, CompetenceNotADateIsRefused) {
  for (const char* c : {"", "abc", "32/01/2026"})
    EXPECT_EQ(Recusa({{"pCompetencia", c}}), "Competência Inválida! (pCompetencia)") << c;
}

// The button on the panel's form, enabled at once; it sends the panel's values, printed or not, and the worksheet
// holds the printed figures.
TEST_P(StDasStatementSP, PreencherPlanilhaWritesTheGridsFigures) {
  auto plugin = booktest::Painel::Carregar("StDasStatementSP");
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  TnFrmVisual form;
  std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
  panel->DepoisConfigurar(&form);
  TAction* a = form.ActionList()->FindAction("actConfiguracao");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Enabled);
  EXPECT_EQ(a->Caption, "Preencher Planilha");
  EXPECT_EQ(ShortCutToText(a->ShortCut), "F6");
  rep.GetParams()->Param("pCodigoEmpresa")->SetValue(" 1 ");
  rep.GetParams()->Param("pCodigoEstab")->SetValue("5");
  rep.GetParams()->Param("pCompetencia")->SetValue("15/06/2026");
  const fs::path arquivo = fs::temp_directory_path() / ("stdas-" + std::to_string(getpid()) + ".csv");
  Exportacao::DefinirDestino(arquivo.string());
  ASSERT_TRUE(a->Execute());
  Exportacao::Limpar();
  const String texto = Ler(arquivo);
  fs::remove(arquivo);
  EXPECT_EQ(texto,
            "1;5;A;BA;0,00;0,00;30,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00\n"
            "1;5;A;MG;100,00;0,00;75,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00\n"
            "1;5;A;Total;100,00;0,00;105,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00\n"
            "1;5;B;" + String(stdassp::kTituloB) + ";0,00;0,00;100,00;10,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00\n"
            "1;5;C;" + String(stdassp::kTituloC) + ";30,00;100,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00\n");
  // Without a competence on the panel the export refuses it.
  rep.GetParams()->Param("pCompetencia")->SetValue("");
  Exportacao::DefinirDestino(arquivo.string());
  try {
    a->Execute();
    ADD_FAILURE() << "exported without a competence";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Competência inválida (pCompet)");
  }
  Exportacao::Limpar();
  EXPECT_FALSE(fs::exists(arquivo));
}

INSTANTIATE_TEST_SUITE_P(Backends, StDasStatementSP, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

// `fisrep action` on the demo: the worksheet of the delicatessen, the unknown action, nothing written elsewhere.
TEST(StDasStatementSPRunner, ActionWritesTheWorksheet) {
  const fs::path dir = fs::temp_directory_path() / ("stdas-runner-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto fisrep = [&](const String& args, String* err = nullptr) {
    const String cmd = "FISREP_PLUGIN_PATH='" + String(FISREP_PLUGIN_DIR) + "' '" + String(FISREP_BINARY_DIR) +
                       "/bin/fisrep' " + args + " >/dev/null 2>'" + (dir / "err").string() + "' </dev/null";
    const int status = std::system(cmd.c_str());
    if (err) *err = Ler(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const String db = (dir / "demo.db").string();
  ASSERT_EQ(fisrep("init-demo '" + db + "'"), 0);
  String err;
  const fs::path csv = dir / "plan.csv";
  EXPECT_EQ(fisrep("action StDasStatementSP Configuracao --db '" + db + "' -p pCompetencia=01/03/2026 -o '" +
                       csv.string() + "' --unattended",
                   &err),
            0)
      << err;
  const String texto = Ler(csv);
  EXPECT_EQ(texto.rfind("4;1;A;", 0), 0u) << texto;
  EXPECT_NE(texto.find("\n4;1;B;"), String::npos);
  EXPECT_NE(texto.find("\n4;1;C;"), String::npos);
  EXPECT_NE(err.find("registro(s)"), String::npos) << err;
  EXPECT_EQ(fisrep("action StDasStatementSP Exportar --db '" + db + "' -o '" + (dir / "x.csv").string() + "'", &err),
            2);
  EXPECT_NE(err.find("has no action \"Exportar\" (its actions: Configuracao)"), String::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "x.csv"));
  fs::remove_all(dir);
}

}  // namespace
