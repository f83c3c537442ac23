// The CE statement: its CFOP blocks (total rows bold without a code, omission over every printed amount), the two
// lists with heading and indented rows, the closing line only where two lines fit, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementCE : public statementtest::StatementTest {
 protected:
  IcmsStatementCE() : StatementTest("IcmsStatementCE") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('CE', 'Ceará', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('CE', 2304400, 'Fortaleza');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 13, 'FILIAL FORTALEZA', 'Filial FOR', 2, '61432198001300', '061234567', '2020-01-01', '2100-12-31', 'CE', 2304400);
)");
    for (const auto& [cfop, descr] : {std::pair{1102, "Compra para comercialização"},
                                      {1556, "Compra de material para uso ou consumo"},
                                      {5102, "Venda de mercadoria"}})
      Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 13, :c, :d, 0)",
           {cfop, descr});
    Operacao(26001, "Por saídas");
    Operacao(26002, "");
    Operacao(26005, "Por entradas");
    Operacao(26100, "ICMS substituição tributária", "T");
    Operacao(26101, "ICMS ST retido");
  }

  void Movimento() {
    Documento(true, 1, 13, 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 120, 0, 0}});
    Documento(false, 1, 13, 1, 3, "CE", "10/03/2026", {{5102, 1, 500, 500, 90, 0, 0}});
    Total("CE", 1, 13, 0, 26001, 90);
    Total("CE", 1, 13, 0, 26002, 7);
    Total("CE", 1, 13, 0, 26005, 120);
    Total("CE", 1, 13, 1, 26005, 5, "Crédito detalhado");
    Total("CE", 1, 13, 0, 26100, 0);
    Total("CE", 1, 13, 0, 26101, 12);
    Total("CE", 1, 13, 1, 26101, 12, "Retido em Fortaleza");
    Debito("CE", 1, 13, 1, 1, "31/03/2026", 30);
  }

  std::unique_ptr<statementtest::StatementRun> PrintCE(statementtest::Values values = {}, int linhas = 0) {
    values.push_back({"pCodigoEstab", "13"});
    return Print(values, linhas);
  }
};

TEST_P(IcmsStatementCE, EveryBlock) {
  Movimento();
  auto r = PrintCE();
  EXPECT_EQ(
      r->Linhas(16, {"pTexto"}),
      (Lista{"Registro de Apuração do ICMS - Resumo de Entradas", "Registro de Apuração Do ICMS - Resumo de Saídas",
             "Cálculo do Imposto", "Registro de Apuração Do ICMS - Débito Estaduais", "Substituição Tributária"}));
  // A total row shows no code, its six labels bold.
  EXPECT_EQ(r->Linhas(11, {"Etiqueta13", "Etiqueta2", "Etiqueta15", "Etiqueta16", "Etiqueta17", "Etiqueta20"}),
            (Lista{"1102|Compra para comercialização|1.000,00|1.000,00|120,00|0,00", "||1.000,00|1.000,00|120,00|0,00",
                   "5102|Venda de mercadoria|500,00|500,00|90,00|0,00", "||500,00|500,00|90,00|0,00"}));
  EXPECT_EQ(r->rec.Negrito(11, "Etiqueta20"), (std::vector<bool>{false, true, false, true}));
  // Headings bold without an amount, items indented, a row without a description empty.
  EXPECT_EQ(r->Linhas(14, {"Etiqueta32", "Etiqueta33"}),
            (Lista{"DÉBITO DO IMPOSTO|", "Por saídas|90,00", "|", "CRÉDITO DO IMPOSTO|", "Por entradas|120,00",
                   "    Crédito detalhado|5,00", "APURAÇÃO DOS SALDOS|", "ICMS substituição tributária|",
                   "ICMS ST retido|12,00", "    Retido em Fortaleza|12,00"}));
  EXPECT_EQ(r->rec.Negrito(14, "Etiqueta32"),
            (std::vector<bool>{true, false, false, true, false, false, true, true, false, false}));
  EXPECT_EQ(r->Linhas(12, {"etiDescricao_12"}).size(), 2u);
  EXPECT_EQ(r->Linhas(19, {"pDataVencDebEst_19", "pValorDebitoEst_19"}), (Lista{"31/03/2026|30,00"}));
  EXPECT_EQ(r->Linhas(17, {"etiLinhaFinal"}).size(), 5u);
}

// Omission goes by every printed amount: an entry with only a base stays; an empty exits cursor keeps its title.
TEST_P(IcmsStatementCE, ZeroOmission) {
  Documento(true, 1, 13, 1, 1, "SP", "05/03/2026", {{1102, 1, 0, 250, 0, 0, 0}, {1556, 1, 0, 0, 0, 0, 0}});
  for (const auto& [omitir, linhas] : {std::pair{"1", Lista{"1102", ""}}, {"0", Lista{"1102", "1556", ""}}}) {
    auto r = PrintCE({{"pOmitirValorZerado", omitir}});
    EXPECT_EQ(r->Linhas(11, {"Etiqueta13"}), linhas) << omitir;
    EXPECT_EQ(r->Linhas(16, {"pTexto"}).back(), "Registro de Apuração Do ICMS - Resumo de Saídas") << omitir;
  }
}

// The closing line prints only while it and one more line fit; no page end is forced for it.
TEST_P(IcmsStatementCE, ClosingLineOnlyWhereTwoLinesFit) {
  Movimento();
  // Header 5 lines, heading 2, title and two rows: on 11 printable lines the closing line would be the last.
  for (const auto& [linhas, inicio] : {std::pair{12, Lista{"P", "1", "8", "9", "10", "16", "11", "11", "P"}},
                                       {13, Lista{"P", "1", "8", "9", "10", "16", "11", "11", "16"}},
                                       {14, Lista{"P", "1", "8", "9", "10", "16", "11", "11", "17", "16"}}}) {
    statementtest::StatementRun r("IcmsStatementCE");
    ReportLayout layout = booktest::CarregarLayout(*r.plugin, "");
    layout.Page.Landscape.Lines = linhas;
    booktest::ImprimirLayout(r, layout, {{"pDataInicial", "01/03/2026"}, {"pCodigoEstab", "13"}});
    const Lista trilha = r.Trilha();
    EXPECT_EQ(Lista(trilha.begin(), trilha.begin() + static_cast<long>(inicio.size())), inicio) << linhas;
  }
}

class IcmsStatementCEDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementCEDemo() : DemoTest("IcmsStatementCE") {}
};

TEST_P(IcmsStatementCEDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(
      statementtest::Distintos(r->Linhas(16, {"pTexto"})),
      (Lista{"Registro de Apuração do ICMS - Resumo de Entradas", "Registro de Apuração Do ICMS - Resumo de Saídas",
             "Cálculo do Imposto", "Registro de Apuração Do ICMS - Débito Estaduais", "Substituição Tributária"}));
  const Lista linhas = r->Linhas(14, {"Etiqueta32"});
  EXPECT_NE(std::count_if(linhas.begin(), linhas.end(), [](const String& s) { return s.rfind("    ", 0) == 0; }), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementCEDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementCE, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
