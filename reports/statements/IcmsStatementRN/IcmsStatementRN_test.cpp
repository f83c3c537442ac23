// The RN statement: the CFOP block of the family (title, bold total rows, closing line, omission over every printed
// amount), the four lists and the state debts, the provider's cursors released as the statement releases them,
// and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementRN : public statementtest::StatementTest {
 protected:
  IcmsStatementRN() : StatementTest("IcmsStatementRN") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RN', 'Rio Grande do Norte', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RN', 2408102, 'Natal');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 12, 'FILIAL NATAL', 'Filial NAT', 2, '61432198001200', '200123456', '2020-01-01', '2100-12-31', 'RN', 2408102);
)");
    for (const auto& [cfop, descr] : {std::pair{1102, "Compra para comercialização"},
                                      {1556, "Compra de material para uso ou consumo"},
                                      {2102, "Compra de outro estado"},
                                      {5102, "Venda de mercadoria"}})
      Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 12, :c, :d, 0)",
           {cfop, descr});
    for (const auto& [codigo, descr, classif] : {std::tuple{24000, "Por saídas", ""},
                                                 {24010, "Total dos débitos", "T"},
                                                 {24019, "", ""},
                                                 {24020, "Por entradas", ""},
                                                 {24030, "Total dos créditos", "T"},
                                                 {24039, "", ""},
                                                 {24040, "Saldo devedor", "T"},
                                                 {24060, "ICMS retido", "T"}})
      Operacao(codigo, descr, *classif ? classif : nullptr);
  }

  // Entries and exits with a total row per first digit, the four lists and one state debt.
  void Movimento() {
    Documento(true, 1, 12, 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 120, 0, 0}});
    Documento(false, 1, 12, 1, 3, "RN", "10/03/2026", {{5102, 1, 500, 500, 90, 0, 0}});
    for (const auto& [codigo, valor] : {std::pair{24000, 90},
                                        {24010, 90},
                                        {24019, 7},
                                        {24020, 120},
                                        {24030, 120},
                                        {24039, 8},
                                        {24040, 0},
                                        {24060, 15}})
      Total("RN", 1, 12, 0, codigo, valor);
    Debito("RN", 1, 12, 1, 1, "31/03/2026", 30);
  }

  std::unique_ptr<statementtest::StatementRun> PrintRN(statementtest::Values values = {}) {
    values.push_back({"pCodigoEstab", "12"});
    return Print(values);
  }
};

TEST_P(IcmsStatementRN, EveryBlock) {
  Movimento();
  auto r = PrintRN();
  EXPECT_EQ(r->Linhas(16, {"pTexto"}),
            (Lista{"Registro de Apuração Do ICMS - Notas Fiscais Entradas/Prestação de Serviço Tomados",
                   "Registro de Apuração Do ICMS - Notas de Saida/Prestação de Serviço Prestado", "DÉBITO", "CRÉDITO",
                   "APURAÇAO", "ICMS", "Registro de Apuração Do ICMS - Débito Estaduais"}));
  EXPECT_EQ(
      r->Linhas(11, {"Etiqueta13", "Etiqueta2", "Etiqueta15", "Etiqueta16", "Etiqueta17", "Etiqueta18"}),
      (Lista{"1102|Compra para comercialização|1.000,00|1.000,00|120,00|0,00", "1000||1.000,00|1.000,00|120,00|0,00",
             "5102|Venda de mercadoria|500,00|500,00|90,00|0,00", "5000||500,00|500,00|90,00|0,00"}));
  // The total rows bold, the next row normal again.
  EXPECT_EQ(r->rec.Negrito(11, "Etiqueta2"), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(r->rec.Negrito(11, "Etiqueta20"), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(r->Linhas(14, {"Etiqueta32", "Etiqueta33"}),
            (Lista{"Por saídas|90,00", "Total dos débitos|90,00", "|", "Por entradas|120,00",
                   "Total dos créditos|120,00", "|", "Saldo devedor|0,00", "ICMS retido|15,00"}));
  EXPECT_EQ(r->Linhas(19, {"pDataVencDebEst_19", "pCodImpostoDebEst_19", "pValorDebitoEst_19"}),
            (Lista{"31/03/2026|1|30,00"}));
  // The heading of the lists once, a closing line after each CFOP block, list and the debts.
  EXPECT_EQ(r->Linhas(13, {"etiDescricao_13"}).size(), 1u);
  EXPECT_EQ(r->Linhas(17, {"etiLinhaFinal"}).size(), 2u + 4u + 1u);
}

// A list row without a description prints empty values (not the row before it's); the debit list leaves such a
// row in the font of the row before it, the credit list follows TipoReg, the assessment list is always normal.
TEST_P(IcmsStatementRN, ListFonts) {
  Movimento();
  auto r = PrintRN();
  EXPECT_EQ(r->rec.Negrito(14, "Etiqueta32"), (std::vector<bool>{false, true, true, false, true, false, false, true}));
}

// The CFOP block: an empty entries cursor prints nothing, an empty exits cursor its title alone; with omission a
// row goes only when every printed amount is 0, and a block whose last row went ends without a closing line.
TEST_P(IcmsStatementRN, CfopBlock) {
  Documento(true, 1, 12, 1, 1, "SP", "05/03/2026", {{1102, 1, 0, 250, 0, 0, 0}});
  Documento(true, 1, 12, 2, 1, "SP", "06/03/2026", {{1556, 1, 0, 0, 0, 0, 0}});
  Documento(true, 1, 12, 3, 2, "MG", "07/03/2026", {{2102, 1, 0, 0, 0, 0, 0}});
  const struct {
    const char* Omitir;
    Lista Entradas;
    size_t Fechos;
  } casos[] = {// 1102 stays for its base alone; the last rows (2102, its total) go, and the closing line with them.
               {"1", {"1102", "1000"}, 0},
               {"0", {"1102", "1556", "1000", "2102", "2000"}, 1},
               {"", {"1102", "1556", "1000", "2102", "2000"}, 1}};
  for (const auto& c : casos) {
    auto r = PrintRN({{"pOmitirValorZerado", c.Omitir}});
    EXPECT_EQ(r->Linhas(11, {"Etiqueta13"}), c.Entradas) << c.Omitir;
    EXPECT_EQ(r->Linhas(16, {"pTexto"}).size(), 2u) << c.Omitir;  // the exits title without rows
    EXPECT_EQ(r->Linhas(17, {"etiLinhaFinal"}).size(), c.Fechos) << c.Omitir;
  }
  Exec("delete from LCTOFISENTCFOP");
  Exec("delete from LCTOFISENT");
  auto r = PrintRN();
  EXPECT_EQ(r->Linhas(16, {"pTexto"}),
            (Lista{"Registro de Apuração Do ICMS - Notas de Saida/Prestação de Serviço Prestado"}));
  EXPECT_TRUE(r->Linhas(11, {"Etiqueta13"}).empty());
  EXPECT_TRUE(r->Linhas(17, {"etiLinhaFinal"}).empty());
}

class IcmsStatementRNDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementRNDemo() : DemoTest("IcmsStatementRN") {}
};

TEST_P(IcmsStatementRNDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Linhas(16, {"pTexto"})),
            (Lista{"Registro de Apuração Do ICMS - Notas Fiscais Entradas/Prestação de Serviço Tomados",
                   "Registro de Apuração Do ICMS - Notas de Saida/Prestação de Serviço Prestado", "DÉBITO", "CRÉDITO",
                   "APURAÇAO", "ICMS", "Registro de Apuração Do ICMS - Débito Estaduais"}));
  const std::vector<bool> negrito = r->rec.Negrito(11, "Etiqueta13");
  EXPECT_NE(std::count(negrito.begin(), negrito.end(), true), 0);
  EXPECT_FALSE(r->Linhas(19, {"pValorDebitoEst_19"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRNDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRN, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
