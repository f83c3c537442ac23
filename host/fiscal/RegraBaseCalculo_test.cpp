// The formula language: precedence, signs, conditions, division by zero, variables and the accounting mode.
#include "host/fiscal/RegraBaseCalculo.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "host/data/ClientDataSet.h"

namespace {

// Evaluates one text against three fixed variables. The map is case-sensitive and holds upper-case
// names, so the mixed-case formulas below succeed only because the formula hands its names over in
// upper case. No source other than Variavel is set.
double Valor(const String& texto) {
  const std::map<String, double> vars{{"FPAQTDFUNATU", 12}, {"FPAQTDDIRATU", 3}, {"ZERO", 0}};
  regra::Formula::Fontes f;
  f.Variavel = [&](const String& nome) {
    auto it = vars.find(nome);
    if (it == vars.end()) throw Exception("Variável desconhecida na fórmula: " + nome);
    return it->second;
  };
  return regra::Formula(texto).Avaliar(f);
}

TEST(RegraBaseCalculo, FormulasAndTheirValues) {
  // 10-4-3 is 3 and 12/4/3 is 1 only when operators of equal rank group from the left; from the
  // right both would give 9. Comma and dot both mark decimals, which is why SE separates its
  // arguments with semicolons. A division by zero yields 0 and the evaluation goes on: 10/(3-3)+1
  // is 0+1. A comparison is itself a number, 1 or 0.
  const std::pair<const char*, double> casos[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"10-4-3", 3},
      {"12/4/3", 1},
      {"-2*3", -6},
      {"--2", 2},
      {"2*-3", -6},
      {"-(1+1)", -2},
      {"1,5+0.25", 1.75},
      {"FpaQtdFunAtu+FpaQtdDirAtu", 15},
      {"fpaqtdfunatu * 2", 24},
      {"10/ZERO", 0},
      {"10/(3-3)+1", 1},
      {"SE(FpaQtdFunAtu > 10; 1; 2)", 1},
      {"se(FpaQtdDirAtu >= 4; 1; 2)", 2},
      {"SE(1=1;5;6) + SE(1<>1;5;6)", 11},
      {"SE(2<=2;1;0)+SE(2<2;1;0)", 1},
      {"3 > 2", 1},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_DOUBLE_EQ(Valor(texto), esperado) << texto;
}

TEST(RegraBaseCalculo, MalformedTextAndUnknownNamesAreRefused) {
  // The empty text is refused here, at the level of the formula, while ExecutarFormulaCTB and
  // ExecutarFormulaFIS below give 0 for a blank one. CTB(1) fails as well: its argument is a
  // number, not a quoted account, and Valor sets no source for balances.
  for (const char* texto : {"1+", "(1+2", "1 2", "SE(1;2)", "FOO(1)", "CTB(1)", "2*", "", "'a'", "1)", ".", "#"}) {
    try {
      Valor(texto);
      ADD_FAILURE() << "accepted: " << texto;
    } catch (const Exception& e) {
      // rfind from position 0 can only match at the start, so this is a prefix test: the rest of
      // the message is left free.
      EXPECT_EQ(e.Message().rfind("Fórmula inválida: ", 0), 0u) << texto << ": " << e.Message();
    }
  }
  EXPECT_THROW(
      {
        try {
          Valor("FpaQtdFunAtu + Salario");
        } catch (const Exception& e) {
          // The message is checked inside, then the exception is thrown again so that the outer
          // EXPECT_THROW still sees it. Without the rethrow the test would fail even with the
          // right message.
          EXPECT_EQ(e.Message(), "Variável desconhecida na fórmula: SALARIO");
          throw;
        }
      },
      Exception);
  // A branch not taken never reads its variables.
  EXPECT_EQ(Valor("SE(1; 4; Inexistente)"), 4);
  // Variaveis gives each name once and in upper case, b and B being the same one, and includes
  // both branches of SE although an evaluation reads just one of them.
  EXPECT_EQ(regra::Formula("a + b*A + SE(c;d;b)").Variaveis(), (std::vector<String>{"A", "B", "C", "D"}));
}

// Three accounts' balances: CTB reads the current balance, an account without a row is 0, and the cursor's
// rows are read whatever its position.
TEST(RegraBaseCalculo, AccountingModeReadsTheBalances) {
  TnClientDataSet saldos;
  saldos.FieldDefs().Add("ContaCtb", ftString, 20);
  saldos.FieldDefs().Add("SaldoAtual", ftFloat);
  saldos.CreateDataSet();
  // After the last Post the cursor stands on the row just added, so finding 3.1.1 below cannot
  // depend on the current row.
  for (const auto& [conta, saldo] : {std::pair{"3.1.1", 1000.5}, {"3.1.2", 250.0}, {"3.2", -40.0}}) {
    saldos.Append();
    saldos.FieldByName("ContaCtb")->SetAsString(conta);
    saldos.FieldByName("SaldoAtual")->SetAsFloat(saldo);
    saldos.Post();
  }
  TnDMRegraBaseCalculo r;
  EXPECT_THROW(r.ExecutarFormulaCTB("CTB('3.1.1')"), Exception);  // the mode is registered first
  r.RegistrarCTB();
  r.SetcdsPlano(&saldos);
  // The sign applies to the balance read, so -CTB('3.2') is -(-40) = 40.
  const std::pair<const char*, double> casos[] = {{"CTB('3.1.1')", 1000.5},  {"CTB('3.1.1') + CTB('3.1.2')", 1250.5},
                                                  {"-CTB('3.2')", 40},       {"CTB('9.9.9')", 0},
                                                  {"CTB('3.1.2') / 2", 125}, {"", 0}};
  for (const auto& [texto, esperado] : casos) EXPECT_DOUBLE_EQ(r.ExecutarFormulaCTB(texto), esperado) << texto;
  // A bare variable name has no meaning in this mode, whose values come from CTB alone.
  EXPECT_THROW(r.ExecutarFormulaCTB("Salario"), Exception);
  EXPECT_THROW(r.ExecutarFormulaCTB("CTB('3.1.1'"), Exception);
}

// The fiscal mode over an item's amounts: every variable starts at 0, the record is written as a report writes it
// (Edit, SetAsFloat, Post), names are case-insensitive, an unknown name or a bad text is refused.
TEST(RegraBaseCalculo, FiscalModeReadsTheItemVariables) {
  TnDMRegraBaseCalculo r;
  EXPECT_THROW(r.ExecutarFormulaFIS("VALORTOTAL"), Exception);  // the mode is registered first
  r.RegistrarFIS();
  TnClientDataSet* v = r.cdsVariaveisFIS();
  // Pins the number of variables: adding or removing one in the module means changing this figure
  // too.
  EXPECT_EQ(v->FieldCount(), 27);
  EXPECT_DOUBLE_EQ(r.ExecutarFormulaFIS("VALORTOTAL + VALORICMS + VALORCONTABIL"), 0);
  v->Edit();
  // VALORICMS is left out on purpose of the cases below: it stays 0, and VALORIPI / VALORICMS
  // needs that zero divisor.
  for (const auto& [nome, valor] : {std::pair{"VALORTOTAL", 1000.0}, {"VALORPRODUTO", 1000.0}, {"BASECALCULOICMS", 800.0},
                                    {"VALORIPI", 50.0}, {"VALORSUBTRIBUT", 30.0}, {"VALORDESCONTO", 20.0},
                                    {"VLRFRETE", 15.0}, {"VLRSEGURO", 5.0}, {"VALORDESPESA", 2.5}, {"VLRPEDAGIO", 1.5}})
    v->FieldByName(nome)->SetAsFloat(valor);
  v->Post();
  // The long sum is 1000 + 50 + 30 + 15 + 5 + 2.5 + 1.5 - 20 = 1084, and the last product is (1000
  // - 20) * 12 / 100 = 117.6. Lower-case names reach the same fields, and a text of blanks alone
  // counts as no formula and gives 0.
  const std::pair<const char*, double> casos[] = {
      {"BASECALCULOICMS", 800},
      {"valortotal - valordesconto + vlrfrete", 995},
      {"VALORTOTAL + VALORIPI + VALORSUBTRIBUT + VLRFRETE + VLRSEGURO + VALORDESPESA + VLRPEDAGIO - VALORDESCONTO", 1084},
      {"VALORPRODUTO * 0,1", 100},
      {"SE(BASECALCULOICMS < VALORTOTAL; BASECALCULOICMS; VALORTOTAL)", 800},
      {"VALORIPI / VALORICMS", 0},
      {"(VALORTOTAL - VALORDESCONTO) * 12 / 100", 117.6},
      {"  ", 0},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_DOUBLE_EQ(r.ExecutarFormulaFIS(texto), esperado) << texto;
  // The same text again after the amounts changed: evaluated on the new ones.
  v->Edit();
  v->FieldByName("BASECALCULOICMS")->SetAsFloat(100);
  v->Post();
  EXPECT_DOUBLE_EQ(r.ExecutarFormulaFIS("BASECALCULOICMS"), 100);
  try {
    r.ExecutarFormulaFIS("VALORTOTAL * ALIQUOTA");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Variável desconhecida na fórmula: ALIQUOTA");
  }
  try {
    r.ExecutarFormulaFIS("VALORTOTAL *");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("Fórmula inválida: ", 0), 0u) << e.Message();
  }
  r.UnRegistrarFIS();
  EXPECT_EQ(r.cdsVariaveisFIS(), nullptr);
}

}  // namespace

namespace {

// A cursor of two rows whose columns the fields mode reads.
std::unique_ptr<TnClientDataSet> Linhas() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("vlrProduto", ftFloat);
  ds->FieldDefs().Add("VrDescontoProduto", ftFloat);
  ds->FieldDefs().Add("VlrSubTribut", ftFloat);
  ds->CreateDataSet();
  // The empty Variant leaves VlrSubTribut Null in the first row, for the case that adds a Null to
  // 1000.
  ds->AppendRecord({Variant(1000.0), Variant(100.0), Variant()});
  ds->AppendRecord({Variant(50.0), Variant(0.0), Variant(5.0)});
  ds->First();
  return ds;
}

}  // namespace

TEST(RegraBaseCalculo, FieldsModeReadsTheCurrentRow) {
  auto ds = Linhas();
  TnDMRegraBaseCalculo r(nullptr);
  r.RegistrarFields(ds.get());
  // Each text comes with its value on the first row and on the second. The subtraction gives 1000
  // - 100 = 900, then 50 - 0 = 50; the division gives 1000 / 100 = 10, then 0 because the second
  // row's discount is 0.
  const std::tuple<const char*, double, double> casos[] = {
      {"VLRPRODUTO - vrdescontoproduto", 900, 50},
      {"vlrProduto + VlrSubTribut", 1000, 55},  // Null reads 0
      {"-(vlrProduto) * 2 + 1", -1999, -99},
      {"SE(VrDescontoProduto > 0; vlrProduto; 0)", 1000, 0},
      {"vlrProduto / VrDescontoProduto", 10, 0},
      {"vlrProduto >= 1000", 1, 0},
  };
  for (const auto& [texto, primeira, segunda] : casos) {
    ds->First();
    // The two entry points share the registered cursor: one is asked on the first row, the other
    // after Next, so both must read the row current at the time of the call.
    EXPECT_DOUBLE_EQ(r.ExecutarFormulaFISProd(texto), primeira) << texto;
    ds->Next();
    EXPECT_DOUBLE_EQ(r.ExecutarFormulaFIS(texto), segunda) << texto;
  }
  for (const char* texto : {"VLRPRODUTO +", "VALORCONTABIL * 2", "vlrProduto + (1"}) {
    try {
      r.ExecutarFormulaFISProd(texto);
      ADD_FAILURE() << texto;
    } catch (const Exception& e) {
      // Here the message carries the whole formula text, and an unknown name such as VALORCONTABIL
      // gets it too, unlike the fiscal mode, which names the variable.
      EXPECT_EQ(e.Message(), String("Fórmula inválida: ") + texto);
    }
  }
  r.UnRegistrarFields(ds.get());
  EXPECT_THROW(r.ExecutarFormulaFISProd("vlrProduto"), Exception);
}
