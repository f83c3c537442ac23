// The Simples Federal revenue limits: a company per case (its option rows and revenue totals) in a print per base
// year, the limits by year and months of option, the final lists by type and their order, the companies no longer
// under the regime in the message list; the base year refused.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class SimplesRevenueStatement : public declaracaotest::DeclarationTest {
 protected:
  SimplesRevenueStatement() : DeclarationTest("SimplesRevenueStatement") {}
  void Empresa(int codigo, const char* nome) {
    Exec(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (:a, :b, 2, '11111111000191', '2000-01-01', '2100-12-31')",
        {codigo, String(nome)});
  }
  void Opcao(int empresa, const char* data, const char* apura, int tipo) {
    Exec(
        "insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA) values "
        "(:a, :b, :c, :d)",
        {empresa, StrToDate(data), String(apura), tipo});
  }
  void Receita(int empresa, int codigo, const char* data, double valor) {
    Exec(
        "insert into TOTALSIMPLESFEDERAL (CODIGOEMPRESA, CODIGOOPERACAOFIS, DATATOTAL, VALORTOTAL) values (:a, :b, :c, "
        ":d)",
        {empresa, codigo, StrToDate(data), valor});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* ano, const char* ordem = "0") {
    return Print({{"pAnoBase", ano}, {"oStep_1", ordem}});
  }
  static Lista Mensagens(const declaracaotest::DeclarationRun& r) {
    Lista out;
    for (const RecordedEvent& m : r.rec.Of(RecordedEvent::Message)) out.push_back(m.Text);
    return out;
  }
};

// The limits by year and months of option: each company a case, listed under its type when it reached its limit.
TEST_P(SimplesRevenueStatement, LimitsByYearAndMonthsOfOption) {
  struct Caso {
    int Codigo;
    const char* Nome;
    std::vector<std::tuple<const char*, const char*, int>> Opcoes;  // date, opted in, type
    std::vector<std::pair<int, double>> Receitas;                   // operation, amount (in July)
  };
  const Caso casos[] = {
      // 2011: ME all year at exactly 240 000 (reached), one cent less (not); ME in 2009 then EPP in 2011, a
      // period from 2009 (12 months) judged by the EPP limit of the option in force.
      {10, "ME NO LIMITE", {{"01/01/2009", "1", 1}}, {{1, 200000}, {2, 40000}}},
      {11, "ME ABAIXO", {{"01/01/2009", "1", 1}}, {{1, 239999.99}}},
      {12, "ME DEPOIS EPP", {{"01/01/2009", "1", 1}, {"01/01/2011", "1", 2}}, {{1, 2000000}, {3, 400000}}},
      // 2012: EPP at 3 600 000; ME from 10 April (May to December, 8 × 20 000); ME from March (10 months) below
      // 200 000; ME all year at 360 000; deductions, down to a negative total.
      {13, "EPP NO LIMITE", {{"01/01/2010", "1", 2}}, {{1, 3600000}}},
      {14, "ZETA ME DE ABRIL", {{"10/04/2012", "1", 1}}, {{1, 160000}}},
      {15, "ME DE MARCO", {{"01/03/2012", "1", 1}}, {{1, 199999.99}}},
      {16, "ALFA ME DO ANO", {{"01/01/2010", "1", 1}}, {{1, 300000}, {2, 60000}}},
      {17, "COM DEDUCOES", {{"01/01/2010", "1", 1}}, {{1, 100000}, {4, 20000}, {5, 5000}, {6, 5000}}},
      {18, "SO DEDUCOES", {{"01/01/2010", "1", 1}}, {{4, 5000}}},
      // 2005: EPP at 1 200 000.
      {19, "EPP DE 2005", {{"01/01/2004", "1", 2}}, {{1, 1200000}}},
  };
  for (const Caso& c : casos) {
    Empresa(c.Codigo, c.Nome);
    for (const auto& [data, apura, tipo] : c.Opcoes) Opcao(c.Codigo, data, apura, tipo);
    const String ano = c.Codigo <= 12 ? "2011" : c.Codigo <= 18 ? "2012" : "2005";
    for (const auto& [codigo, valor] : c.Receitas) Receita(c.Codigo, codigo, ("15/07/" + ano).c_str(), valor);
  }

  auto r = Imprimir("01/06/2011");
  EXPECT_EQ(r->Values(1, "pAnoBase").front(), "2011");
  EXPECT_EQ(r->Linhas(8, {"CODIGOEMPRESA", "R2", "R3", "R4", "R5", "R6", "R7"}),
            (Lista{"10|ME|200.000,00|40.000,00|0,00|0,00|240.000,00", "11|ME|239.999,99|0,00|0,00|0,00|239.999,99",
                   "12|EPP|2.000.000,00|0,00|400.000,00|0,00|2.400.000,00", "13|EPP|0,00|0,00|0,00|0,00|0,00",
                   "16|ME|0,00|0,00|0,00|0,00|0,00", "17|ME|0,00|0,00|0,00|0,00|0,00", "18|ME|0,00|0,00|0,00|0,00|0,00",
                   "19|EPP|0,00|0,00|0,00|0,00|0,00"}));
  EXPECT_EQ(r->Values(9, "R1_9"),
            (Lista{"Empresas que Ultrapassaram o Limite de ME", "Empresas que Ultrapassaram o Limite de EPP"}));
  EXPECT_EQ(r->Values(10, "R1_10"), (Lista{"0010  ME NO LIMITE", "0012  ME DEPOIS EPP"}));
  // 14 and 15 opted only in 2012: no option in force at the end of 2011.
  EXPECT_EQ(Mensagens(*r), (Lista{"Empresa: 0014 ZETA ME DE ABRIL - Não foi possível obter a data de opção da empresa.",
                                  "Empresa: 0015 ME DE MARCO - Não foi possível obter a data de opção da empresa."}));

  r = Imprimir("31/12/2012");
  const Lista linhas = r->Linhas(8, {"CODIGOEMPRESA", "R2", "R7"});
  for (const char* l : {"13|EPP|3.600.000,00", "14|ME|160.000,00", "15|ME|199.999,99", "16|ME|360.000,00",
                        "17|ME|70.000,00", "18|ME|-5.000,00"})
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), l), linhas.end()) << l;
  EXPECT_EQ(r->Values(10, "R1_10"), (Lista{"0014  ZETA ME DE ABRIL", "0016  ALFA ME DO ANO", "0013  EPP NO LIMITE"}));
  // By name within each type; an order that is no number reads as by code.
  r = Imprimir("31/12/2012", "1");
  EXPECT_EQ(r->Values(10, "R1_10"), (Lista{"0016  ALFA ME DO ANO", "0014  ZETA ME DE ABRIL", "0013  EPP NO LIMITE"}));
  r = Imprimir("31/12/2012", "");
  EXPECT_EQ(r->Values(10, "R1_10"), (Lista{"0014  ZETA ME DE ABRIL", "0016  ALFA ME DO ANO", "0013  EPP NO LIMITE"}));

  r = Imprimir("01/01/2005");
  EXPECT_EQ(r->Values(10, "R1_10"), (Lista{"0019  EPP DE 2005"}));
}

// A company that left the regime gets a warning and no line; no company over its limit prints no list.
TEST_P(SimplesRevenueStatement, CompanyThatLeftTheRegime) {
  Empresa(20, "SAIU DO SIMPLES");
  Opcao(20, "01/01/2010", "1", 1);
  Opcao(20, "01/06/2026", "0", 0);
  Receita(20, 1, "15/02/2026", 500000);
  Empresa(40000, "FICOU NO SIMPLES");
  Opcao(40000, "01/01/2010", "1", 2);
  Receita(40000, 1, "15/02/2026", 500000);
  auto r = Imprimir("01/01/2026");
  EXPECT_EQ(r->Linhas(8, {"CODIGOEMPRESA", "R2", "R7"}), (Lista{"40000|EPP|500.000,00"}));
  EXPECT_EQ(Mensagens(*r),
            (Lista{"Empresa: 0020 SAIU DO SIMPLES - Não foi possível obter a data de opção da empresa."}));
  EXPECT_TRUE(r->Sections(9).empty());
  EXPECT_TRUE(r->Sections(10).empty());

  // Over its limit, a company code above what a small integer holds keeps its code in the list.
  Receita(40000, 2, "15/03/2026", 3100000);
  r = Imprimir("01/01/2026");
  EXPECT_EQ(r->Values(10, "R1_10"), (Lista{"40000  FICOU NO SIMPLES"}));
}

TEST_P(SimplesRevenueStatement, BaseYearRefused) {
  for (const char* ano : {"", "2026", "xx"}) EXPECT_EQ(Recusa({{"pAnoBase", ano}}), "Data Inicial Inválida!") << ano;
}

INSTANTIATE_TEST_SUITE_P(Backends, SimplesRevenueStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
