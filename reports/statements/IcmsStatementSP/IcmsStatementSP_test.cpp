// The SP statement, and through it the monthly run every statement shares: what an empty main data set, a date
// and the omission flag do, pages inside and between blocks, progress, the clean-up when the provider fails;
// then the SP blocks on the real provider (row kinds, orders, the free-trade zone, DIPAM-B, assessments).
#include <map>

#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Linha;
using statementtest::Lista;
using statementtest::StatementRun;

// A stand-in for the SP provider: the eleven components with the columns the statement reads, the rows a test
// gives, the "pDataInicial" it was given, and a failure on request.
struct Cenario {
  std::map<String, std::vector<std::vector<Variant>>> Linhas;
  bool Falhar = false;
  std::vector<String> Datas;
  int Vivos = 0;
};
Cenario& Atual() {
  static Cenario c;
  return c;
}

const std::pair<const char*, std::vector<const char*>> kCursores[] = {
    {"cdsEntrada",
     {"TipoRegistro", "CodigoCFOP", "ValorContabil", "BaseCalculo", "ValorImposto", "ValorIsentas", "ValorOutros",
      "ValorSubstituicao", "ValorOutrosImpostos"}},
    {"cdsSaida",
     {"TipoRegistro", "CodigoCFOP", "ValorContabil", "BaseCalculo", "ValorImposto", "ValorIsentas", "ValorOutros",
      "ValorSubstituicao", "ValorOutrosImpostos"}},
    {"cdsEntInter",
     {"TipoRegistro", "CodigoCFOP", "SiglaEstado", "ValorContabil", "BaseCalculo", "Imposto", "Outras",
      "PetroleoEnergia", "OutrosProdutos"}},
    {"cdsSaiInter",
     {"TipoRegistro", "CodigoCFOP", "SiglaEstado", "ValorContabilContrib", "BaseCalculoContrib",
      "ValorContabilNContrib", "BaseCalculoNContrib", "Imposto", "Outras", "Substituicao"}},
    {"cdsZonaFranca", {"TipoRegistro", "CodigoCFOP", "Valor"}},
    {"cdsDIPAMB1", {"TipoRegistro", "NomeMunic", "Classificacao", "Valor"}},
    {"cdsDIPAMB2", {"TipoRegistro", "NomeMunic", "Classificacao", "Valor"}},
    {"cdsDIPAMB3", {"Classificacao", "Valor"}},
    {"cdsProp", {"TipoRegistro", "Classif", "Descricao", "Valor"}},
    {"cdsSubstTribut", {"TipoRegistro", "Classif", "Descricao", "Valor"}},
    {"cdsExportacao", {"NumeroRegistro"}},
};

TFieldType TipoDe(const String& coluna) {
  if (coluna == "TipoRegistro") return ftInteger;
  for (const char* texto :
       {"CodigoCFOP", "SiglaEstado", "NomeMunic", "Classificacao", "Classif", "Descricao", "NumeroRegistro"})
    if (coluna == texto) return ftString;
  return ftFloat;
}

class TFakeSP : public TnDMPowerParam {
 public:
  explicit TFakeSP(TComponent* owner) : TnDMPowerParam(owner) {
    ++Atual().Vivos;
    for (const char* p : {"pDataInicial", "pCodigoEmpresa", "pCodigoEstab"}) DeclareParam(p);
    for (const auto& [nome, colunas] : kCursores) {
      std::vector<ResultColumn> cols;
      for (const char* c : colunas) cols.push_back({c, TipoDe(c), TipoDe(c) == ftString ? 100 : 0});
      DeclareResult(nome, cols);
    }
  }
  ~TFakeSP() override { --Atual().Vivos; }

 protected:
  void Calcular() override {
    Atual().Datas.push_back(Param("pDataInicial"));
    if (Atual().Falhar) throw Exception("Falha do módulo de teste");
    for (auto& [nome, linhas] : Atual().Linhas) {
      TnClientDataSet* ds = Result(nome);
      ds->LoadBegin(true);
      for (std::vector<Variant> l : linhas) ds->LoadRow(std::move(l));
      ds->LoadEnd();
    }
  }
};

// The real SP provider is set aside while a test runs on the stand-in.
struct ComModuloDeTeste {
  ComModuloDeTeste() {
    Atual() = Cenario{};
    FAntes = Nutilform::SubstituirModulo("TnFisDPGerarICMSSP",
                                         [](TComponent* owner) -> TComponent* { return new TFakeSP(owner); });
  }
  ~ComModuloDeTeste() { Nutilform::SubstituirModulo("TnFisDPGerarICMSSP", FAntes); }
  Nutilform::ModuleFactory FAntes;
};

// A row of a CFOP summary: kind, CFOP, contábil value, base, tax (the other four amounts 0).
std::vector<Variant> Resumo(int tipo, const char* cfop, double contabil, double base, double imposto) {
  return {tipo, cfop, contabil, base, imposto, 0.0, 0.0, 0.0, 0.0};
}

class IcmsStatementSP : public statementtest::StatementTest {
 protected:
  IcmsStatementSP() : StatementTest("IcmsStatementSP") {}
};

// --- The monthly run, on the stand-in provider ---

TEST_P(IcmsStatementSP, EmptyMainDataSetPrintsAndWritesNothing) {
  ComModuloDeTeste modulo;
  auto r = Print({{"pCodigoEmpresa", "9"}});
  EXPECT_TRUE(r->Drawn().empty());
  EXPECT_EQ(r->rep.RepParam("pDataFinal"), "");
  EXPECT_TRUE(Atual().Datas.empty());
  EXPECT_EQ(Atual().Vivos, 0);
}

TEST_P(IcmsStatementSP, DateAsEnteredGoesToTheProviderAndTheMonthsEndIsWritten) {
  ComModuloDeTeste modulo;
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pDataInicial", "15/03/2026"}});
  EXPECT_EQ(r->rep.RepParam("pDataFinal"), "31/03/2026");
  EXPECT_EQ(Atual().Datas, (std::vector<String>{"15/03/2026"}));
  EXPECT_EQ(Atual().Vivos, 0);
}

TEST_P(IcmsStatementSP, AnUnreadableDateRaisesBeforeAnythingPrints) {
  ComModuloDeTeste modulo;
  for (const char* data : {"31/02/2026", "março", "15-03"}) {
    try {
      Print({{"pDataInicial", data}});
      ADD_FAILURE() << data;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Data inicial inválida.") << data;
    }
  }
  EXPECT_TRUE(Atual().Datas.empty());
}

TEST_P(IcmsStatementSP, ProgressOncePerEstablishment) {
  ComModuloDeTeste modulo;
  auto r = Print();
  EXPECT_EQ(r->Progresso(), (Lista{"1/2", "2/2"}));
  EXPECT_EQ(Atual().Datas.size(), 2u);
}

TEST_P(IcmsStatementSP, CleanUpRunsWhenTheProviderFails) {
  ComModuloDeTeste modulo;
  Atual().Falhar = true;
  auto r = std::make_unique<StatementRun>(FStatement);
  try {
    booktest::Imprimir(*r, {{"pDataInicial", "01/03/2026"}});
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Falha do módulo de teste");
  }
  EXPECT_EQ(Atual().Vivos, 0);
  EXPECT_FALSE(r->rep.OnAfterSection.Assigned());
  r->panel.reset();  // the panel's own instance; the print's is gone already
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), 0);
}

// Zero omission only with "1": a row whose printed amounts are all 0 goes, a row with only a base stays.
TEST_P(IcmsStatementSP, ZeroOmissionByFlag) {
  ComModuloDeTeste modulo;
  Atual().Linhas["cdsEntrada"] = {Resumo(3, "1.102", 0, 0, 0), Resumo(3, "1.401", 0, 250, 0),
                                  Resumo(3, "1.556", 80, 0, 0), Resumo(4, "Total", 80, 250, 0)};
  const std::pair<const char*, Lista> casos[] = {
      {"1", {"1.401|0,00|250,00", "1.556|80,00|0,00"}},
      {"0", {"1.102|0,00|0,00", "1.401|0,00|250,00", "1.556|80,00|0,00"}},
      {"", {"1.102|0,00|0,00", "1.401|0,00|250,00", "1.556|80,00|0,00"}},
      {"2", {"1.102|0,00|0,00", "1.401|0,00|250,00", "1.556|80,00|0,00"}},
      {"sim", {"1.102|0,00|0,00", "1.401|0,00|250,00", "1.556|80,00|0,00"}},
  };
  for (const auto& [flag, linhas] : casos) {
    auto r = Print({{"pCodigoEmpresa", "1"}, {"pOmitirValorZerado", flag}});
    EXPECT_EQ(r->Linhas(12, {"pCFOP_12", "pValorContabil_12", "pBaseCalculo_12"}), linhas) << flag;
    EXPECT_EQ(r->Linhas(13, {"pCFOP_13", "pValorContabil_13"}), (Lista{"Total|80,00"})) << flag;
  }
}

// The interstate blocks under omission: a row with only a base stays, as in the CFOP blocks.
TEST_P(IcmsStatementSP, InterstateRowsWithOnlyABaseStay) {
  ComModuloDeTeste modulo;
  Atual().Linhas["cdsEntInter"] = {{3, "2.102", "MG", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                   {3, "2.102", "RJ", 0.0, 40.0, 0.0, 0.0, 0.0, 0.0}};
  Atual().Linhas["cdsSaiInter"] = {{3, "6.102", "MG", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                   {3, "6.102", "RJ", 0.0, 25.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                                   {3, "6.108", "RJ", 0.0, 0.0, 0.0, 15.0, 0.0, 0.0, 0.0}};
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pOmitirValorZerado", "1"}});
  EXPECT_EQ(r->Linhas(15, {"pUF_15", "pBaseCalculo_15"}), (Lista{"RJ|40,00"}));
  EXPECT_EQ(r->Linhas(18, {"pCFOP_18", "pBaseCalculo_18", "pBaseCalculoNC_18"}),
            (Lista{"6.102|25,00|0,00", "6.108|0,00|15,00"}));
}

// The exits and both interstate blocks in the order of kind then CFOP; the entries as the provider gives them.
TEST_P(IcmsStatementSP, OrdersOfTheBlocks) {
  ComModuloDeTeste modulo;
  const std::vector<std::vector<Variant>> linhas = {Resumo(4, "Total", 30, 30, 3), Resumo(3, "6.102", 10, 10, 1),
                                                    Resumo(3, "5.102", 20, 20, 2)};
  Atual().Linhas["cdsEntrada"] = linhas;
  Atual().Linhas["cdsSaida"] = linhas;
  Atual().Linhas["cdsEntInter"] = {{4, "Total", "", 5.0, 5.0, 1.0, 0.0, 0.0, 0.0},
                                   {3, "2.102", "MG", 5.0, 5.0, 1.0, 0.0, 0.0, 0.0}};
  auto r = Print({{"pCodigoEmpresa", "1"}});
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "10", "11", "13", "12", "12", "10", "11", "12", "12", "13", "10",
                                "14", "15", "16"}));
  EXPECT_EQ(r->Linhas(12, {"pCFOP_12"}), (Lista{"6.102", "5.102", "5.102", "6.102"}));
  EXPECT_EQ(r->Linhas(10, {"pDescricaoCabecalho"}),
            (Lista{"RESUMO POR CFOPs - ENTRADAS", "RESUMO POR CFOPs - SAÍDAS", "ENTRADAS INTERESTADUAIS"}));
}

// A page end inside a block repeats the header, the block's title and its heading; between blocks the header
// alone, the next block printing its own title once.
TEST_P(IcmsStatementSP, PagesInsideAndBetweenBlocks) {
  ComModuloDeTeste modulo;
  std::vector<std::vector<Variant>> muitas;
  for (int i = 0; i < 12; ++i) muitas.push_back(Resumo(3, "1.102", 1, 1, 0));
  Atual().Linhas["cdsEntrada"] = muitas;
  Atual().Linhas["cdsSaida"] = {Resumo(3, "5.102", 1, 1, 0), Resumo(3, "5.102", 1, 1, 0), Resumo(3, "5.102", 1, 1, 0),
                                Resumo(3, "5.102", 1, 1, 0)};
  auto r = Print({{"pCodigoEmpresa", "1"}}, 16);
  const Lista t = r->Trilha();
  // 16 lines less two margins and the five of the header: 9 lines of body per page.
  EXPECT_EQ(
      t, (Lista{"P",  "1",  "8",  "9",  "10", "11", "12", "12", "12", "12", "12", "12", "12", "P",  "1",  "8",  "9",
                "10", "11", "12", "12", "12", "12", "12", "P",  "1",  "8",  "9",  "10", "11", "12", "12", "12", "12"}));
  EXPECT_EQ(r->Linhas(10, {"pDescricaoCabecalho"}),
            (Lista{"RESUMO POR CFOPs - ENTRADAS", "RESUMO POR CFOPs - ENTRADAS", "RESUMO POR CFOPs - SAÍDAS"}));
}

// --- The SP blocks on the real provider ---

class IcmsStatementSPData : public IcmsStatementSP {
 protected:
  void SetUp() override {
    IcmsStatementSP::SetUp();
    if (IsSkipped()) return;
    Documento(true, 1, 1, 1, 1, "SP", "05/03/2026", {{1102, 1, 1000, 1000, 180, 0, 0}});
    Documento(true, 1, 1, 2, 2, "MG", "06/03/2026", {{2102, 1, 500, 400, 48, 0, 100}, {2102, 13, 500, 500, 35, 0, 0}});
    Documento(false, 1, 1, 1, 1, "SP", "10/03/2026", {{5102, 1, 300, 300, 54, 0, 0}});
    Documento(false, 1, 1, 2, 3, "RJ", "11/03/2026", {{6102, 1, 200, 200, 24, 0, 0}});
    Documento(false, 1, 1, 3, 4, "RJ", "12/03/2026", {{6108, 1, 150, 150, 18, 0, 0}}, "0");
    Documento(false, 1, 1, 4, 5, "AM", "13/03/2026", {{6109, 1, 800, 0, 0, 800, 0}}, "1", 1302603);
    Documento(false, 1, 1, 5, 5, "AM", "14/03/2026", {{6109, 1, 0, 0, 0, 0, 0}}, "1", 1302603);
    for (const auto& [codigo, descr, classif] : {std::tuple{17000, "DÉBITO DO IMPOSTO", (const char*)nullptr},
                                                 {17005, "Por saídas com débito", "051"},
                                                 {17010, "Outros débitos", "052"},
                                                 {17605, "ICMS retido", "051"},
                                                 {17700, "Compras de produtores rurais", "1.1"},
                                                 {17780, "Vendas fora do estabelecimento", "3.1"},
                                                 {17781, "Vendas por revendedores", "3.2"},
                                                 {17800, "Registro de exportação", nullptr}})
      Operacao(codigo, descr, classif);
    Total("SP", 1, 1, 0, 17000, 0);
    Total("SP", 1, 1, 0, 17005, 54);
    Total("SP", 1, 1, 0, 17010, 30);
    Total("SP", 1, 1, 1, 17010, 30, "Diferença apurada em revisão");
    Total("SP", 1, 1, 1, 17700, 1200, "3550308");
    Total("SP", 1, 1, 0, 17780, 90);
    Total("SP", 1, 1, 0, 17781, 0);
    Total("SP", 1, 1, 1, 17800, 0, "2603456789-001");
  }
};

TEST_P(IcmsStatementSPData, EveryBlockOfTheMonth) {
  auto r = Print({{"pCodigoEmpresa", "1"}});
  EXPECT_EQ(r->Linhas(10, {"pDescricaoCabecalho"}),
            (Lista{"RESUMO POR CFOPs - ENTRADAS", "RESUMO POR CFOPs - SAÍDAS", "ENTRADAS INTERESTADUAIS",
                   "SAÍDAS INTERESTADUAIS", "SAÍDAS PARA ZFM/ALC", "DIPAM-B - CÓDIGO 1", "DIPAM-B - CÓDIGO 3",
                   "OPERAÇÕES PRÓPRIAS", "REGISTRO DE EXPORTAÇÃO"}));
  EXPECT_EQ(r->Linhas(12, {"pCFOP_12", "pValorImposto_12"}),
            (Lista{"1.102|180,00", "2.102|48,00", "5.102|54,00", "6.102|24,00", "6.108|18,00", "6.109|0,00"}));
  EXPECT_EQ(r->Linhas(13, {"pCFOP_13", "pValorContabil_13", "pSubstituicao_13"}),
            (Lista{"Total|1.500,00|35,00", "Total|1.450,00|0,00"}));
  EXPECT_EQ(r->Linhas(15, {"pCFOP_15", "pUF_15", "pOutrosImpostos_15"}), (Lista{"2.102|MG|35,00"}));
  EXPECT_EQ(r->Linhas(18, {"pCFOP_18", "pValorContabil_18", "pValorContabilNC_18"}),
            (Lista{"6.102|200,00|0,00", "6.108|0,00|150,00", "6.109|800,00|0,00"}));
  // The free-trade zone: its CFOP, its documents, its total.
  EXPECT_EQ(r->Linhas(21, {"pCFOP_21"}), (Lista{"6.109"}));
  EXPECT_EQ(r->Linhas(22, {"pDataEmissao", "pNumeroNF", "pNomeMunicipio_22", "pIncricaoFederal", "pValorContabil_22"}),
            (Lista{"13/03/2026|4|Manaus|55555555000105|800,00", "14/03/2026|5|Manaus|55555555000105|0,00"}));
  EXPECT_EQ(r->Linhas(23, {"pValorContabil_23"}), (Lista{"800,00"}));
  EXPECT_EQ(r->Linhas(28, {"pNomeMunicipio_28", "pClassificacao_28", "pValorContabil_28"}),
            (Lista{"São Paulo|1.1 - Compras de produtores rurais|1.200,00"}));
  EXPECT_EQ(r->Linhas(29, {"pValorContabil_29"}), (Lista{"1.200,00"}));
  // DIPAM-B code 3: every row, in one section.
  EXPECT_EQ(r->Linhas(31, {"pClassificacao_31", "pValorContabil_31"}),
            (Lista{"3.1 - Vendas fora do estabelecimento|90,00", "3.2 - Vendas por revendedores|0,00"}));
  EXPECT_EQ(r->Linhas(25, {"pDescricaoOperacao_25"}), (Lista{"DÉBITO DO IMPOSTO"}));
  EXPECT_EQ(
      r->Linhas(26, {"pClassificacao_26", "pDescricaoOperacao_26", "pValorContabil_26"}),
      (Lista{"051|Por saídas com débito|54,00", "052|Outros débitos|30,00", "052|Diferença apurada em revisão|30,00"}));
  EXPECT_EQ(r->Linhas(33, {"pNumeroRegistro"}), (Lista{"2603456789-001"}));
  // No DIPAM-B 2 and no ST: neither title nor heading.
  EXPECT_TRUE(r->Linhas(24, {}).size() == 1u);
  EXPECT_TRUE(r->Linhas(27, {}).size() == 1u);
}

TEST_P(IcmsStatementSPData, ZeroOmissionOnEveryRowKind) {
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pOmitirValorZerado", "1"}});
  // The free-trade document of 0 goes; the heading of 0 goes; DIPAM-B 3.2 of 0 goes.
  EXPECT_EQ(r->Linhas(22, {"pNumeroNF"}), (Lista{"4"}));
  EXPECT_TRUE(r->Linhas(25, {}).empty());
  EXPECT_EQ(r->Linhas(31, {"pClassificacao_31"}), (Lista{"3.1 - Vendas fora do estabelecimento"}));
  EXPECT_EQ(r->Linhas(12, {"pCFOP_12"}), (Lista{"1.102", "2.102", "5.102", "6.102", "6.108", "6.109"}));
}

// "pQuebra" is read but ends no page: the second establishment follows on the same page.
TEST_P(IcmsStatementSPData, NoPageEndBetweenEstablishments) {
  Documento(false, 2, 2, 1, 1, "SP", "10/03/2026", {{5102, 1, 70, 70, 12.6, 0, 0}});
  auto r = Print({{"pQuebra", "1"}});
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "P"), 1);
  EXPECT_EQ(r->Progresso(), (Lista{"1/2", "2/2"}));
}

// The demo office in March: every block of the statement, the two free-trade zone sales of the head office and
// exits to non-taxpayers of other states.
class IcmsStatementSPDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementSPDemo() : DemoTest("IcmsStatementSP") {}
};

TEST_P(IcmsStatementSPDemo, EveryBlockOfMarch) {
  auto r = Print();
  EXPECT_EQ(statementtest::Distintos(r->Linhas(10, {"pDescricaoCabecalho"})),
            (Lista{"RESUMO POR CFOPs - ENTRADAS", "RESUMO POR CFOPs - SAÍDAS", "ENTRADAS INTERESTADUAIS",
                   "SAÍDAS INTERESTADUAIS", "SAÍDAS PARA ZFM/ALC", "DIPAM-B - CÓDIGO 1", "DIPAM-B - CÓDIGO 2",
                   "DIPAM-B - CÓDIGO 3", "OPERAÇÕES PRÓPRIAS", "SUBSTITUIÇÃO TRIBUTÁRIA", "REGISTRO DE EXPORTAÇÃO"}));
  EXPECT_EQ(r->Linhas(21, {"pCFOP_21"}), (Lista{"6.109", "6.110"}));
  EXPECT_EQ(r->Linhas(22, {"pDataEmissao", "pNumeroNF", "pNomeMunicipio_22", "pValorContabil_22"}),
            (Lista{"12/03/2026|1|Manaus|24.370,63", "24/03/2026|2|Manaus|14.853,30"}));
  const Lista naoContribuintes = r->Linhas(18, {"pValorContabilNC_18"});
  EXPECT_TRUE(
      std::any_of(naoContribuintes.begin(), naoContribuintes.end(), [](const String& v) { return v != "0,00"; }));
  EXPECT_FALSE(r->Linhas(33, {"pNumeroRegistro"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementSP, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementSPDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementSPData, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
