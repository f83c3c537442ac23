// The automatic-code statement: each establishment computed by its own state's module under its state's title,
// and a state without a module refused.
#include <array>
#include <map>

#include "host/modules/asm/QuadroEngine.h"
#include "host/rtl/DateUtils.h"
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

// A state without a module, after one with: refused by the state's name, never the first state's module nor an
// internal class name; a code that is no state never reaches a class name.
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
      {"1,8",
       "Não há demonstrativo do ICMS para o estado AM: o sistema não guarda apuração do ICMS própria desse estado."},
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

class IcmsAutoCodeStatementDemo : public statementtest::DemoTest {
 protected:
  IcmsAutoCodeStatementDemo() : DemoTest("IcmsAutoCodeStatement") {}

  std::unique_ptr<StatementRun> Trimestre(int empresa, int estab) {
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, {{"pCompetInicial", "01/01/2026"},
                            {"pCompetFinal", "01/03/2026"},
                            {"pCodigoEmpresa", IntToStr(empresa)},
                            {"pCodigoEstab", IntToStr(estab)}});
    return r;
  }

  // The items the office stored for the establishment in its state's table (SEQ 0), January to March 2026, as the
  // statement prints them: "<code>.<text>|<January>|<February>|<March>", a month without the item 0,00.
  Lista Guardados(const String& uf, int empresa, int estab) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS, T.DATATOTAL, T.VALORTOTAL from TOTALICMS" + uf +
            " T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS where T.CODIGOEMPRESA = :e and "
            "T.CODIGOESTAB = :s and T.SEQ = 0 and T.DATATOTAL between :a and :b",
        VarArrayOf({empresa, estab, EncodeDate(2026, 1, 1), EncodeDate(2026, 3, 31)})));
    std::map<int, std::pair<String, std::array<double, 3>>> itens;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      auto& item = itens[ds->Fields(0)->AsInteger()];
      item.first = ds->Fields(1)->AsString();
      item.second[static_cast<size_t>(MonthOf(ds->Fields(2)->AsDateTime()) - 1)] += ds->Fields(3)->AsFloat();
    }
    Lista out;
    for (const auto& [codigo, item] : itens) {
      String linha = IntToStr(codigo) + "." + item.first;
      for (double v : item.second) linha += "|" + FormatFloat("#,##0.00", v);
      out.push_back(linha);
    }
    return out;
  }
};

// One establishment of every state of the demo office, January to March: the items its state's table holds for
// it, month by month, under the state's title; a state that keeps no table of its own is refused by its name.
TEST_P(IcmsAutoCodeStatementDemo, EveryStateItsStoredItemsByMonth) {
  std::unique_ptr<TnClientDataSet> estados(Nutildb::ExecutarSQL(
      "select SIGLAESTADO, min(CODIGOEMPRESA * 100 + CODIGOESTAB) from ESTAB group by SIGLAESTADO order by 1",
      Variant()));
  int impressos = 0;
  for (estados->First(); !estados->Eof(); estados->Next()) {
    const String uf = estados->Fields(0)->AsString();
    const int empresa = estados->Fields(1)->AsInteger() / 100, estab = estados->Fields(1)->AsInteger() % 100;
    if (!quadro::ExisteTabela("TOTALICMS" + uf)) {
      try {
        Trimestre(empresa, estab);
        ADD_FAILURE() << uf << ": no refusal";
      } catch (const Exception& e) {
        EXPECT_NE(Pos("estado " + uf, e.Message()), 0) << e.Message();
        EXPECT_EQ(Pos("TnFis", e.Message()), 0) << e.Message();
      }
      continue;
    }
    auto r = Trimestre(empresa, estab);
    const Lista esperado = Guardados(uf, empresa, estab);
    EXPECT_FALSE(esperado.empty()) << uf;
    EXPECT_EQ(r->Linhas(10, {"RTexto", "RValor1", "RValor2", "RValor3"}), esperado) << uf;
    EXPECT_EQ(r->Linhas(8, {"pTitulo"}), (Lista{"Demonstrativo ICMS/" + uf})) << uf;
    ++impressos;
  }
  EXPECT_EQ(impressos, 22);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAutoCodeStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsAutoCodeStatementDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
