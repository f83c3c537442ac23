// The closing map as the host runs it, on a small office (SQLite, and PostgreSQL when FISREP_TEST_PG is set): the
// months of a range each on its own page, the 2014/2015 check, the company-wide statements of the head office,
// the totals by nature; and the runner ending a silent abort with exit code 0 and nothing written.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "db/Database.h"
#include "host/data/Nutil.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFixture.h"

namespace {

using closingtest::Desenhadas;
using closingtest::Lista;

class MonthlyClosingMapTest : public closingtest::OfficeTest {};

TEST_P(MonthlyClosingMapTest, EmptySelectionPrintsNothingAndPreparesNoMessages) {
  auto r = Imprimir(Meses("01/01/2026", "31/01/2026", {{"pCodigoEmpresa", "99"}}));
  EXPECT_TRUE(r->rec.Sections(0).empty());
  EXPECT_TRUE(r->rep.Run().MessageCaptions.empty());
}

// Each month of the range on a page of its own, in calendar order across the year end; one endless page in
// continuous mode.
TEST_P(MonthlyClosingMapTest, MonthsInCalendarOrderEachOnItsOwnPage) {
  const closingtest::Values meses = Meses("01/11/2025", "28/02/2026", {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  auto r = Imprimir(meses);
  const auto p = Desenhadas(r->rec);
  EXPECT_EQ(p.Valores(8, "RPeriodo"), (Lista{"11/2025", "12/2025", "01/2026", "02/2026"}));
  EXPECT_EQ(r->rec.Of(RecordedEvent::PageStart).size(), 4u);
  EXPECT_EQ(p.Valores(15, "R1"), Lista(4, "ICMS/SP"));
  EXPECT_EQ(r->rep.Run().MessageCaptions, std::vector<String>{"Mensagem"});

  auto c = Imprimir(meses, true);
  EXPECT_EQ(c->rec.Of(RecordedEvent::PageStart).size(), 1u);
  EXPECT_EQ(Desenhadas(c->rec).Valores(15, "R1"), Lista(4, "ICMS/SP"));
}

// A range over 2014 and 2015: a dialog and nothing printed when someone is there to read it, the same text as an
// error when nobody is; ranges within one side pass.
TEST_P(MonthlyClosingMapTest, RangeAcross2014And2015IsRefused) {
  const String inicio = "O período selecionado não pode compreender as competências do ano calendário 2014 e 2015";
  struct Case {
    const char *Inicial, *Final;
    bool Atendido;
    const char* Resultado;  // "abort", "erro" or "ok"
  } cases[] = {{"01/12/2014", "31/01/2015", true, "abort"},
               {"01/12/2014", "31/01/2015", false, "erro"},
               {"", "31/03/2015", true, "abort"},
               {"01/01/2013", "31/12/2014", false, "ok"},
               {"01/01/2015", "31/01/2015", false, "ok"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Inicial) + " a " + c.Final);
    DialogService::Instance().Reset();
    if (c.Atendido) {
      DialogService::Instance().SetMode(DialogMode::Scripted);
      DialogService::Instance().QueueAnswers({"OK"});
      Nutil::SetUnattended(false);
    }
    auto r = std::make_unique<booktest::PluginRun<>>("MonthlyClosingMap");
    const closingtest::Values v = Meses(c.Inicial, c.Final, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    const String resultado = c.Resultado;
    if (resultado == "abort") {
      EXPECT_THROW(booktest::Imprimir(*r, v), EAbort);
      ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
      EXPECT_EQ(DialogService::Instance().Asked()[0].Text.rfind(inicio, 0), 0u);
      EXPECT_TRUE(Desenhadas(r->rec).Secoes.empty());
    } else if (resultado == "erro") {
      try {
        booktest::Imprimir(*r, v);
        ADD_FAILURE() << "no error";
      } catch (const EAbort&) {
        ADD_FAILURE() << "silent abort";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message().rfind(inicio, 0), 0u) << e.Message();
      }
      EXPECT_TRUE(DialogService::Instance().Asked().empty());
    } else {
      EXPECT_NO_THROW(booktest::Imprimir(*r, v));
      EXPECT_TRUE(DialogService::Instance().Asked().empty());
    }
  }
  // A last competence that is no date ends before the first.
  DialogService::Instance().Reset();
  try {
    Imprimir(Meses("01/03/2026", "", {{"pCodigoEmpresa", "1"}}));
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "A data inicial deve ser inferior a data final.");
  }
}

// The head office (code 1) speaks for the company, decided at the company's first row and kept for the next:
// every establishment's lines and the grand totals, each amount under its column. A branch printed alone shows
// its own lines.
TEST_P(MonthlyClosingMapTest, HeadOfficeStatementsCoverTheCompany) {
  TotalCFOP(1, 1, "2026-01-01", 501, 1000);
  TotalCFOP(1, 1, "2026-01-01", 502, 800);
  TotalCFOP(1, 1, "2026-01-01", 503, 50);
  TotalCFOP(1, 2, "2026-01-31", 502, 200);  // dated on the month's last day: in the month
  TotalCFOP(1, 1, "2026-01-01", 504, 300);
  TotalCFOP(1, 2, "2026-01-01", 505, 100);
  TotalCFOP(1, 1, "2026-01-01", 512, 1000);
  TotalCFOP(1, 1, "2026-01-01", 511, 250);
  TotalCFOP(1, 2, "2026-01-01", 512, 0);
  TotalCFOP(1, 2, "2026-01-01", 511, 0);
  auto r = Imprimir(Meses("01/01/2026", "31/01/2026", {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1,2"}}));
  const auto p = Desenhadas(r->rec);
  const Lista esperado = {// billing: services, state, federal
                          "0001  MATRIZ SP|Mês|50,00|800,00|1.000,00", "0001  MATRIZ SP|Ano|50,00|800,00|1.000,00",
                          "0002  FILIAL POA|Mês|0,00|200,00|0,00", "0002  FILIAL POA|Ano|0,00|200,00|0,00",
                          "*** Total Geral|Mês|50,00|1.000,00|1.000,00", "*** Total Geral|Ano|50,00|1.000,00|1.000,00",
                          // purchases: goods, products, their sum
                          "0001  MATRIZ SP|Mês|300,00|0,00|300,00", "0001  MATRIZ SP|Ano|300,00|0,00|300,00",
                          "0002  FILIAL POA|Mês|0,00|100,00|100,00", "0002  FILIAL POA|Ano|0,00|100,00|100,00",
                          "*** Total Geral|Mês|300,00|100,00|400,00", "*** Total Geral|Ano|300,00|100,00|400,00",
                          // CIAP: billing, exempt, factor
                          "0001  MATRIZ SP|Mês|1.000,00|250,00|0,7500", "0001  MATRIZ SP|Ano|1.000,00|250,00|0,7500",
                          "0002  FILIAL POA|Mês|0,00|0,00|1,0000", "0002  FILIAL POA|Ano|0,00|0,00|1,0000",
                          "*** Total Geral|Mês|1.000,00|250,00|0,7500", "*** Total Geral|Ano|1.000,00|250,00|0,7500"};
  // Both rows print the company: the branch's months repeat the same statements.
  const Lista linhas = p.Linhas(17, 5);
  ASSERT_EQ(linhas.size(), 2 * esperado.size());
  EXPECT_EQ(Lista(linhas.begin(), linhas.begin() + static_cast<long>(esperado.size())), esperado);
  EXPECT_EQ(p.Valores(10, "RSubTitulo")[1], "DEMONSTRATIVO DO FATURAMENTO");
  // Each establishment shows the ICMS option of its own state, whatever the state of the run's first row.
  EXPECT_EQ(p.Valores(15, "R1"), (Lista{"ICMS/SP", "ICMS/RS"}));

  auto filial = Imprimir(Meses("01/01/2026", "31/01/2026", {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "2"}}));
  EXPECT_EQ(Desenhadas(filial->rec).Linhas(17, 5),
            (Lista{"0002  FILIAL POA|Mês|0,00|200,00|0,00", "0002  FILIAL POA|Ano|0,00|200,00|0,00",
                   "0002  FILIAL POA|Mês|0,00|100,00|100,00", "0002  FILIAL POA|Ano|0,00|100,00|100,00",
                   "0002  FILIAL POA|Mês|0,00|0,00|1,0000", "0002  FILIAL POA|Ano|0,00|0,00|1,0000"}));
  // The branch has no municipal registration.
  EXPECT_EQ(Desenhadas(filial->rec).Valores(8, "pInscrMunic"), Lista{""});
  EXPECT_EQ(Desenhadas(filial->rec).Valores(8, "pInscrEstad"), Lista{"Inscrição Estadual: 096/1234567"});
}

// One run over two companies: the first speaks through its head office, the second has no establishment 1 and
// prints each establishment alone; the statements follow each company's condition.
TEST_P(MonthlyClosingMapTest, EachCompanyDecidesForItself) {
  Exec(
      "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, DATAINICIOATIV, DATAENCERATIV) values (3, "
      "'SERVIÇOS UNIDOS LTDA', 2, '2020-01-01', '2100-12-31')");
  Estab(3, 2, "LOJA NORTE", "SP", "111222333444", "");
  Estab(3, 3, "LOJA SUL", "SP", "555666777888", "");
  for (const auto& [empresa, estab, valor] :
       {std::tuple{1, 1, 100}, std::tuple{1, 2, 200}, std::tuple{3, 2, 300}, std::tuple{3, 3, 400}})
    TotalCFOP(empresa, estab, "2026-01-01", 502, valor);
  auto r = Imprimir(Meses("01/01/2026", "31/01/2026", {{"pCodigoEmpresa", "1,3"}, {"pCodigoEstab", "1-3"}}));
  Lista estadual;
  for (const String& l : Desenhadas(r->rec).Linhas(17, 4))
    if (l.find("|Mês|") != String::npos) estadual.push_back(l);
  EXPECT_EQ(estadual, (Lista{"0001  MATRIZ SP|Mês|0,00|100,00", "0002  FILIAL POA|Mês|0,00|200,00",
                             "*** Total Geral|Mês|0,00|300,00", "0001  MATRIZ SP|Mês|0,00|100,00",
                             "0002  FILIAL POA|Mês|0,00|200,00", "*** Total Geral|Mês|0,00|300,00",
                             "0002  LOJA NORTE|Mês|0,00|300,00", "0003  LOJA SUL|Mês|0,00|400,00"}));
}

// Year-to-date amounts without a month row print a month line of zeros first.
TEST_P(MonthlyClosingMapTest, YearRowsWithoutMonthRowsPrintAZeroMonthLine) {
  TotalCFOP(1, 1, "2026-01-01", 501, 700);
  auto r = Imprimir(Meses("01/02/2026", "28/02/2026", {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}}));
  EXPECT_EQ(Desenhadas(r->rec).Linhas(17, 5),
            (Lista{"0001  MATRIZ SP|Mês|0,00|0,00|0,00", "0001  MATRIZ SP|Ano|0,00|0,00|700,00"}));
}

// The totals by nature: entries then exits with their totals, a four-digit CFOP completed and described by its
// four digits, an unknown code with no description, the ST pass limited to the codes 11396 to 11421.
TEST_P(MonthlyClosingMapTest, TotalsByNature) {
  Linha("ENT", 1, 1, "2026-01-05", 1102, 1, 1000, 1000, 170, 0, 0);
  Linha("SAI", 1, 2, "2026-01-10", 5102, 1, 2000, 2000, 340, 0, 0);
  Linha("SAI", 1, 3, "2026-01-11", 5102001, 1, 500, 500, 85, 0, 0);
  Linha("SAI", 1, 4, "2026-01-31", 5102002, 1, 300, 0, 0, 300, 0);
  for (const auto& [chave, operacao] :
       {std::pair{10, 11395}, std::pair{11, 11396}, std::pair{12, 11421}, std::pair{13, 11422}})
    Linha("SAI", 1, chave, "2026-01-20", 5405, 13, 100, 140, 23.8, 0, 0, operacao);
  auto r = Imprimir(Meses("01/01/2026", "31/01/2026",
                          {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pImprimirTotalNatureza", "1"}}));
  const auto p = Desenhadas(r->rec);
  const String totalEntradas = "Total das Entradas do Período de 01/01/2026 a 31/01/2026";
  const String totalSaidas = "Total das Saídas do Período de 01/01/2026 a 31/01/2026";
  EXPECT_EQ(p.Linhas(31, 6),
            (Lista{"1.102  Compra para comercialização|1.000,00|1.000,00|170,00|0,00|0,00",
                   totalEntradas + "|1.000,00|1.000,00|170,00|0,00|0,00",
                   "5.102  Venda de mercadoria|2.000,00|2.000,00|340,00|0,00|0,00",
                   "5.102.001  Venda a prazo|500,00|500,00|85,00|0,00|0,00", "5.102  |300,00|0,00|0,00|300,00|0,00",
                   totalSaidas + "|2.800,00|2.500,00|425,00|300,00|0,00", "5.405  Venda com ST|100,00|140,00|23,80||",
                   "5.405  Venda com ST|100,00|140,00|23,80||", totalSaidas + "|200,00|280,00|47,60||"}));
  EXPECT_EQ(p.Valores(30, "CTipo"), (Lista{"Entrada", "Saída", "Saída"}));
  const Lista titulos = p.Valores(10, "RSubTitulo");
  EXPECT_NE(std::find(titulos.begin(), titulos.end(), "TOTAIS ICMS POR NATUREZA"), titulos.end());
  EXPECT_NE(std::find(titulos.begin(), titulos.end(), "TOTAIS SUBSTITUIÇÃO TRIBUTÁRIA POR NATUREZA"), titulos.end());
  // Without the option of IPI or ISSQN, those passes print nothing; without the flag, none does.
  EXPECT_EQ(std::find(titulos.begin(), titulos.end(), "TOTAIS IPI POR NATUREZA"), titulos.end());
  auto sem = Imprimir(Meses("01/01/2026", "31/01/2026", {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}}));
  EXPECT_EQ(Desenhadas(sem->rec).Quantas(31), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, MonthlyClosingMapTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

TEST(MonthlyClosingMapPanel, VersionAndTheEfdCreditsSwitchedOff) {
  booktest::Painel painel("MonthlyClosingMap");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.118.0]");
  EXPECT_EQ(painel.rep.GetParams()->GetValues("pEFDCredApuPer"), "0");
}

// --- The runner ---

namespace fs = std::filesystem;

struct Saida {
  int Codigo = -1;
  String Err;
};

String Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A silent abort is no failure: exit code 0, no error text and no output. Unattended, the same range ends the
// run with the message and exit code 1.
TEST(MonthlyClosingMapRunner, SilentAbortEndsWithCodeZeroAndNoOutput) {
  const fs::path dir = fs::temp_directory_path() / ("fisrep-closing-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path db = dir / "office.db";
  {
    auto conn = TnDMConexao::Open(db.string(), true);
    fisdb::CreateSchema(*conn);
    conn->ExecSQL(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, DATAINICIOATIV, DATAENCERATIV) values (1, 'E', 2, "
        "'2010-01-01', '2100-12-31')",
        Variant());
    conn->ExecSQL(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, DATAINICIOATIV, DATAENCERATIV, "
        "SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'E', 2, '2010-01-01', '2100-12-31', 'SP', 1)",
        Variant());
  }
  auto fisrep = [&](const String& extra) {
    const fs::path out = dir / "mapa.txt", err = dir / "stderr";
    fs::remove(out);
    const String cmd = "FISREP_PLUGIN_PATH='" + String(FISREP_PLUGIN_DIR) + "' '" + FISREP_BIN +
                       "' run MonthlyClosingMap --db '" + db.string() +
                       "' -p pCompetInicial=01/12/2014 -p pCompetFinal=31/01/2015 -o '" + out.string() + "' " + extra +
                       " 2>'" + err.string() + "' </dev/null";
    const int status = std::system(cmd.c_str());
    Saida s{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Ler(err)};
    EXPECT_EQ(fs::exists(out), false) << extra;
    return s;
  };
  const Saida atendido = fisrep("--answer ok");
  EXPECT_EQ(atendido.Codigo, 0) << atendido.Err;
  EXPECT_EQ(atendido.Err.find("O período"), String::npos) << atendido.Err;
  const Saida sozinho = fisrep("--unattended");
  EXPECT_EQ(sozinho.Codigo, 1);
  EXPECT_NE(sozinho.Err.find("O período selecionado não pode compreender"), String::npos) << sozinho.Err;
  fs::remove_all(dir);
}

}  // namespace
