// The PR statement on its module: the items of TOTALICMSPR by month, the code as the printed number, nothing after
// the month columns; and the demo office's Curitiba establishment from January to June.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;

// The report is printed here, so the caller gets a finished run and reads its printed sections by
// number. Both ends of the range are dd/mm/yyyy text.
std::unique_ptr<StatementRun> Range(const String& statement, const char* ini, const char* fim) {
  auto r = std::make_unique<StatementRun>(statement);
  booktest::Imprimir(*r, {{"pCompetInicial", ini}, {"pCompetFinal", fim}});
  return r;
}

class IcmsStatementPR : public statementtest::StatementTest {
 protected:
  IcmsStatementPR() : StatementTest("IcmsStatementPR") {}
};

// Items outside the module's codes are not shown.
TEST_P(IcmsStatementPR, ItemsByMonthOfThePrModule) {
  Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PR', 'Paraná', '1')");
  Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('PR', 4106902, 'Curitiba')");
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 9, 'FILIAL CURITIBA', 'Filial CWB', 2, "
      "'61432198000900', '1234567890', '2020-01-01', '2100-12-31', 'PR', 4106902)");
  Operacao(1633, "Saídas com débito do imposto");
  Operacao(1700, "ICMS a recolher");
  Operacao(1702, "Fora da declaração");
  // Each month gets its own amount, so that a value in the wrong column shows: codes 1633 and 1702
  // store 10 times the month, code 1700 stores 1.5 times the month. January is stored although the
  // run below starts in February, so its 10,00 and 1,50 must not appear.
  for (int mes : {1, 2, 3})
    for (int codigo : {1633, 1700, 1702})
      Exec(
          "insert into TOTALICMSPR (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values "
          "(1, 9, :a, 0, :b, :c)",
          {EncodeDate(2026, mes, 1), codigo, mes * (codigo == 1700 ? 1.5 : 10.0)});
  auto r = Range(FStatement, "01/02/2026", "31/03/2026");
  // Two months fill two columns; the empty text after the last bar is CValor3, which has no month
  // to show.
  EXPECT_EQ(r->Linhas(9, {"CTexto", "CValor1", "CValor2", "CValor3"}), (Lista{"Discriminação|Fev/2026|Mar/2026|"}));
  EXPECT_EQ(r->Linhas(10, {"RTexto", "RValor1", "RValor2", "RValor3"}),
            (Lista{"1633.Saídas com débito do imposto|20,00|30,00|", "1700.ICMS a recolher|3,00|4,50|"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementPR, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

// The demo office: Curitiba (2/6) from January to June, six month columns.
class IcmsStatementPRDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementPRDemo() : DemoTest("IcmsStatementPR") {}
};

TEST_P(IcmsStatementPRDemo, CuritibaFromJanuaryToJune) {
  auto r = Range(FStatement, "01/01/2026", "01/06/2026");
  // Four months fit on a line, so six take two: the second heading line opens with the fifth month
  // and leaves the text column blank.
  EXPECT_EQ(r->Linhas(9, {"CTexto", "CValor1"}), (Lista{"Discriminação|Jan/2026", "|Mai/2026"}));
  const Lista itens = r->Linhas(10, {"RTexto"});
  // An assertion, not an expectation, so that front() and back() are not reached with an empty
  // list.
  ASSERT_EQ(itens.size(), 22u);
  EXPECT_EQ(itens.front(), "1633.Saídas com débito do imposto");
  // The last row has no item text, like the second heading line.
  EXPECT_EQ(itens.back(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementPRDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
