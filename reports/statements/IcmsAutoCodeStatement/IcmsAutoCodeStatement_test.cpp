// The automatic-code statement: each establishment computed by its own state's module under its state's title,
// and a state without a module refused.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;
using statementtest::StatementRun;
using statementtest::Values;

class IcmsAutoCodeStatement : public statementtest::StatementTest {
 protected:
  IcmsAutoCodeStatement() : StatementTest("IcmsAutoCodeStatement") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    Operacao(17005, "Por saídas com débito do imposto");
    Operacao(36005, "Débitos GO");
    // The same figures in both states' tables for both establishments: each must read its own state's only.
    for (const char* uf : {"SP", "GO"})
      for (int estab : {1, 4}) {
        Mes(uf, estab, 1, String(uf) == "SP" ? 17005 : 36005, String(uf) == "SP" ? 100 : 5);
        Mes(uf, estab, 2, String(uf) == "SP" ? 17005 : 36005, String(uf) == "SP" ? 200 : 6);
      }
  }

  void Mes(const char* uf, int estab, int mes, int codigo, double valor) {
    Exec(String("insert into TOTALICMS") + uf +
             " (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values (1, :a, :b, 0, :c, "
             ":d)",
         {estab, EncodeDate(2026, mes, 1), codigo, valor});
  }

  std::unique_ptr<StatementRun> Range(const char* estabs) {
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, {{"pCompetInicial", "01/01/2026"},
                            {"pCompetFinal", "01/02/2026"},
                            {"pCodigoEmpresa", "1"},
                            {"pCodigoEstab", estabs}});
    return r;
  }
};

TEST_P(IcmsAutoCodeStatement, EachStateItsOwnModuleAndTitle) {
  auto sp = Range("1");
  EXPECT_EQ(sp->Linhas(8, {"pTitulo"}), (Lista{"Demonstrativo ICMS/SP"}));
  EXPECT_EQ(sp->Linhas(10, {"RTexto", "RValor1", "RValor2"}),
            (Lista{"17005.Por saídas com débito do imposto|100,00|200,00"}));

  auto dois = Range("1,4");
  EXPECT_EQ(dois->Linhas(8, {"pTitulo"}), (Lista{"Demonstrativo ICMS/SP", "Demonstrativo ICMS/GO"}));
  EXPECT_EQ(dois->Linhas(10, {"RTexto", "RValor1", "RValor2"}),
            (Lista{"17005.Por saídas com débito do imposto|100,00|200,00", "36005.Débitos GO|5,00|6,00"}));
}

// A state without a module, after one with: the registry's error, never the first state's module; a code that is
// no state never reaches a class name.
TEST_P(IcmsAutoCodeStatement, AStateWithoutModuleRaises) {
  Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 8, 'FILIAL MANAUS', 'Filial MAO', 2, "
      "'61432198000800', "
      "'0620012345', '2020-01-01', '2100-12-31', 'AM', 1302603), (1, 9, 'FILIAL X', 'Filial X', 2, "
      "'61432198000900', "
      "'1', '2020-01-01', '2100-12-31', 'X''', 3550308)");
  const struct {
    const char *Estabs, *Mensagem;
  } casos[] = {
      {"1,8", "Módulo não registrado: TnFisDPGerarICMSAM"},
      {"9", "Estado inválido: 'X''. Informe a sigla de um estado brasileiro."},
  };
  for (const auto& c : casos) {
    try {
      Range(c.Estabs);
      ADD_FAILURE() << c.Estabs << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem) << c.Estabs;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAutoCodeStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
