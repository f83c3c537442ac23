// The PB statement: the ST captions of each CFOP block, the register lists titled before their first printed line
// with "03." before the description, sub-headings for null amounts, the grouped lists whose group lines wait for a
// printed row, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

// Prints the report from a seeded database and compares the sections by number, each printed
// section giving one string with its values joined by "|". SetUp creates establishment 1/11 in PB
// with operations whose codes decide the list they land in, one entry, one exit and one state
// debt. The tests then print with or without omission of zeros, or after deleting the totals. A
// second fixture checks the demo data without seeding any of its own, and both run on each
// database backend.
class IcmsStatementPB : public statementtest::StatementTest {
 protected:
  IcmsStatementPB() : StatementTest("IcmsStatementPB") {}

  void SetUp() override {
    StatementTest::SetUp();
    // A skip raised in the base SetUp does not end this function, so it has to return before using
    // the database.
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PB', 'Paraíba', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('PB', 2507507, 'João Pessoa');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 11, 'FILIAL JOAO PESSOA', 'Filial JPA', 2, '61432198001100', '161234567', '2020-01-01', '2100-12-31', 'PB', 2507507);
)");
    for (const auto& [cfop, descr] : {std::pair{1102, "Compra para comercialização"}, {5102, "Venda de mercadoria"}})
      Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 11, :c, :d, 0)",
           {cfop, descr});
    // Classif stays null for an ordinary row; "T" marks one that prints as a heading without an
    // amount.
    struct Item {
      int Codigo;
      const char* Descr;
      double Valor;
      const char* Classif = nullptr;
    };
    // The code places each row: 22500 falls in the debits, 22606 in the credits, 22640 in the
    // period's ICMS, 22700 and 22701 in the presumed credits, 22720 and 22721 in housing, 22830 to
    // 22836 in the annual data and 22860 to 22862 in Simples Nacional. Nothing is seeded for
    // education, so its title is missing from the expected lines.
    for (const Item& i : std::initializer_list<Item>{{22500, "Por saídas", 90},
                                                     {22606, "Por entradas", 120},
                                                     {22640, "Saldo devedor", 0},
                                                     {22700, "Presumido atacadista", 0},
                                                     {22701, "Presumido indústria", 30},
                                                     {22720, "Programa habitacional", 0, "T"},
                                                     {22721, "Cheque moradia", 12},
                                                     {22760, "ST retido", 9},
                                                     {22800, "Informação A", 5},
                                                     {22830, "Estoques", 0, "T"},
                                                     {22831, "Estoque inicial", 100},
                                                     {22832, "Grupo sem linhas", 0, "T"},
                                                     {22833, "Receitas", 0, "T"},
                                                     {22834, "Receita zerada", 0},
                                                     {22835, "Receita de vendas", 50},
                                                     {22836, "Último grupo", 0, "T"},
                                                     {22860, "Antes de um grupo", 3},
                                                     {22861, "Simples", 0, "T"},
                                                     {22862, "Receita do Simples", 40}}) {
      Operacao(i.Codigo, i.Descr, i.Classif);
      // The "T" rows receive a total of 0 as well, yet print no amount, so the sub-heading comes
      // from the classification and not from a missing total.
      Total("PB", 1, 11, 0, i.Codigo, i.Valor);
    }
    // One entry of 1000 with 120 of tax and one exit of 500 with 90, enough for one CFOP row and
    // one total row in each block.
    Documento(true, 1, 11, 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 120, 0, 0}});
    Documento(false, 1, 11, 1, 3, "PB", "10/03/2026", {{5102, 1, 500, 500, 90, 0, 0}});
    // The closing 0 is the amount of the debt, which the last check of EveryBlock expects as
    // "0,00".
    Debito("PB", 1, 11, 1, 1, "31/03/2026", 0);
  }
};

TEST_P(IcmsStatementPB, EveryBlock) {
  auto r = Print();
  EXPECT_EQ(r->Linhas(16, {"pTexto"}), (Lista{"Registro de Apuração - Entradas", "Registro de Apuração - Saídas",
                                              "Registro de Apuração - Débitos Estaduais"}));
  // Each block's ST captions.
  EXPECT_EQ(r->Linhas(10, {"pLabelST1_10", "pLabelST2_10"}), (Lista{"ST/Fonte|ST/Entradas", "ST/Estado|ST/Out. UF"}));
  // Each CFOP is followed by its group's total, 1000 after 1102 and 5000 after 5102; the check
  // below finds just those total rows bold.
  EXPECT_EQ(r->Linhas(11, {"Etiqueta13"}), (Lista{"1102", "1000", "5102", "5000"}));
  EXPECT_EQ(r->rec.Negrito(11, "Etiqueta20"), (std::vector<bool>{false, true, false, true}));
  // Headings use up a number without showing it: "Programa habitacional" is row 1, so "Cheque
  // moradia" prints as 02. In the annual data the groups "Grupo sem linhas" and "Receitas" take 3
  // and 4, so the numbers go from 02 to 05.
  EXPECT_EQ(
      r->Linhas(14, {"EtiqpTexto", "pValor1_14"}),
      (Lista{"Registro de Apuração - Créditos do Imposto|", "01.Por entradas|120,00", "CRÉDITOS PRESUMIDOS|",
             "01.Presumido atacadista|0,00", "02.Presumido indústria|30,00", "CRÉDITOS PROG. DE GOVERNO - HABITAÇÃO|",
             "Programa habitacional|", "02.Cheque moradia|12,00", "Registro de Apuração - Débitos do Imposto|",
             "01.Por saídas|90,00", "Registro de Apuração - ICMS do Período|", "01.Saldo devedor|0,00",
             "Registro de Apuração - Outras Informações|", "01.Informação A|5,00",
             // grouped: the group lines before their rows, the one without rows and the last left out
             "Estoques|", "02.Estoque inicial|100,00", "Receitas|", "05.Receita zerada|0,00",
             "06.Receita de vendas|50,00", "Registro de Apuração - Substituição Tributária|", "01.ST retido|9,00",
             "01.Antes de um grupo|3,00", "Simples|", "03.Receita do Simples|40,00"}));
  // The main blocks' titles bold, the sub-blocks' normal.
  const std::vector<bool> negrito = r->rec.Negrito(14, "EtiqpTexto");
  // The first six lines are the credits' title and row, the presumed credits' title and two rows,
  // and the housing title; only the first is bold.
  EXPECT_EQ(std::vector<bool>(negrito.begin(), negrito.begin() + 6),
            (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(r->Linhas(15, {"pCabecalho_15"}),
            (Lista{"Registro de Apuração - Dados Anuais", "Registro de Apuração - Simples Nacional"}));
  EXPECT_EQ(r->Linhas(19, {"pValorDebitoEst_19"}), (Lista{"0,00"}));  // a debt of 0 prints too
}

// With omission a register list whose rows are all 0 prints no title; a sub-heading (null amount) always prints.
TEST_P(IcmsStatementPB, ZeroOmission) {
  auto r = Print({{"pOmitirValorZerado", "1"}});
  const Lista linhas = r->Linhas(14, {"EtiqpTexto"});
  // The period's ICMS has "Saldo devedor" with 0 as its only row, so its title goes too.
  for (const char* ausente :
       {"Registro de Apuração - ICMS do Período", "01.Presumido atacadista", "05.Receita zerada", "01.Saldo devedor"})
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), ausente), 0) << ausente;
  // The presumed credits keep their title for the row of 30, and "Receitas" waits past its omitted
  // 0 row to print before "06.Receita de vendas", whose number does not close up.
  for (const char* presente : {"CRÉDITOS PRESUMIDOS", "Programa habitacional", "Receitas", "06.Receita de vendas"})
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), presente), 1) << presente;
}

// The register heading prints for every establishment, even without any register row.
TEST_P(IcmsStatementPB, RegisterHeadingAlways) {
  // Removing the totals empties the register lists but leaves the establishment, so section 13
  // must still print once and section 14 not at all.
  Exec("delete from TOTALICMSPB");
  auto r = Print();
  EXPECT_EQ(r->Linhas(13, {"etiDescricao_13"}).size(), 1u);
  EXPECT_TRUE(r->Linhas(14, {"EtiqpTexto"}).empty());
}

class IcmsStatementPBDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementPBDemo() : DemoTest("IcmsStatementPB") {}
};

TEST_P(IcmsStatementPBDemo, EveryBlockOfMarch) {
  auto r = Print();
  // Titles are compared without repeats here, whereas the group headings and list titles below
  // must each appear exactly once.
  EXPECT_EQ(statementtest::Distintos(r->Linhas(16, {"pTexto"})),
            (Lista{"Registro de Apuração - Entradas", "Registro de Apuração - Saídas",
                   "Registro de Apuração - Débitos Estaduais"}));
  EXPECT_EQ(r->Linhas(15, {"pCabecalho_15"}),
            (Lista{"Registro de Apuração - Dados Anuais", "Registro de Apuração - Simples Nacional"}));
  const Lista linhas = r->Linhas(14, {"EtiqpTexto"});
  // Covers all eight flat lists, including the education credits that the seeded fixture lacks.
  for (const char* titulo :
       {"Registro de Apuração - Créditos do Imposto", "CRÉDITOS PRESUMIDOS", "CRÉDITOS PROG. DE GOVERNO - HABITAÇÃO",
        "CRÉDITOS PROG. DE GOVERNO - EDUCAÇÃO", "Registro de Apuração - Débitos do Imposto",
        "Registro de Apuração - ICMS do Período", "Registro de Apuração - Outras Informações",
        "Registro de Apuração - Substituição Tributária"})
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), titulo), 1) << titulo;
}

// Every test of the suite runs once per backend, so both databases must give the same printed
// lines.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementPBDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementPB, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
