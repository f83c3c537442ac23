// The totals by nature of operation: model 1 document lines summed over their tax lines, the option refusal, model
// 2 with complements regrouped or totalized and the classification totals, the state detail, the ST duplicates and
// the totals per operation, the IPI of SP month by month, and the module's lists in a work file.
#include <filesystem>
#include <memory>

#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/report/PluginLoader.h"
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class TaxTotalByNature : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    Cfop(1, 1, 2102, "Compra - outros estados");
    Cfop(1, 1, 5102001, "Venda - varejo");
    Cfop(1, 1, 5102002, "Venda - atacado");
    Operacao(11403, "ST retida");
    Operacao(11407, "ST não escriturada");
    Operacao(11396, "Saídas com ST");
    // Entries: one document with three ICMS rates of one CFOP, one from another state.
    Documento("ENT", 1, 20, "2026-01-05", 101,
              {{1102, 1, 12, 100, 100, 12}, {1102, 1, 17, 200, 200, 34}, {1102, 1, 18, 300, 300, 54}});
    Documento("ENT", 1, 20, "2026-02-06", 102, {{2102, 1, 12, 500, 500, 60}});
    // Exits: the complements 001 and 002 of 5102.
    Documento("SAI", 1, 20, "2026-01-10", 201, {{5102001, 1, 18, 1000, 1000, 180}});
    Documento("SAI", 1, 20, "2026-03-11", 202, {{5102002, 1, 17.5, 400, 400, 70}});
  }
  // An ST exit: its own ICMS and the ST lines given as (operation, rate, base, tax).
  int DocumentoST(int numero, const String& data, std::initializer_list<std::array<double, 4>> st) {
    const int chave = Documento("SAI", 1, 20, data, numero, {{5405, 1, 18, 1000, 1000, 180}});
    for (const auto& l : st)
      Exec(
          "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
          "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
          "VALOREXVALORADICIONAL, CODIGOOPERACAOFIS, VALORSTDEDUZIDO, VALORFCPST) values (1, :k, 5405, 13, :a, 1, :d, "
          "1000, :b, :i, 0, 0, 0, :o, 1, 2)",
          {chave, l[1], data, l[2], l[3], static_cast<int>(l[0])});
    return chave;
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/03/2026"},
                                   {"pTipoImposto", "1"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("TaxTotalByNature", values);
  }
};

const String kEnt = "Total de Entradas do Período de 01/01/2026 a 31/03/2026";
const String kSai = "Total de Saídas do Período de 01/01/2026 a 31/03/2026";

// One establishment, documents: "Natureza: " groups at 30, one line per document with its three rates summed.
TEST_P(TaxTotalByNature, Model1OneLinePerDocument) {
  auto r = Run({{"pCodigoEstab", "1"}, {"pModelo", "1"}, {"pOrdenar", "2"}, {"pTipoMovimento", "1"}});
  EXPECT_EQ(
      r->rec.Linhas(),
      (Lista{"Q30 - Entradas", "Q30 ", "Q30 Natureza: 1.102  Compra para comercialização", "D 1",
             "T30 Total Natureza: 1.102  Compra para comercialização|600,00|600,00|100,00|0,00|0,00|0,00|0,00|0,00|"
             "0,00|0,00|",
             "Q30 ", "Q30 Natureza: 2.102  Compra - outros estados", "D 2",
             "T30 Total Natureza: 2.102  Compra - outros estados|500,00|500,00|60,00|0,00|0,00|0,00|0,00|0,00|0,00|"
             "0,00|",
             "Q30 ", "T30 " + kEnt + "|1.100,00|1.100,00|160,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|", "--"}));
  EXPECT_EQ(r->Values(9, "RValorContabil"), (Lista{"600,00", "500,00"}));
  EXPECT_EQ(r->Values(9, "RNomePessoa"), (Lista{"ALFA COMERCIO LTDA", "ALFA COMERCIO LTDA"}));
}

// Refused before anything prints: the two groupings by operation at once, and the excluded value added computed
// (the lines store it; nothing here computes it), with or without the excluded value added listed.
TEST_P(TaxTotalByNature, OptionRefusal) {
  const std::pair<Values, String> casos[] = {
      {{{"pQuebraInicialPorOperacao", "1"}, {"pDetalharOperacao", "1"}},
       "Opções de inválidas. Não é possível Quebra Inicial Por Operação e Detalhar Operação, simultaneamente."},
      {{{"pExValorAdicionado", "1"}, {"pCalcularVlrAdicional", "1"}},
       "Parâmetro pCalcularVlrAdicional: o valor excluído do valor adicionado é o que cada lançamento guarda; este "
       "sistema não o calcula."},
      {{{"pCalcularVlrAdicional", "1"}},
       "Parâmetro pCalcularVlrAdicional: o valor excluído do valor adicionado é o que cada lançamento guarda; este "
       "sistema não o calcula."},
  };
  for (const auto& [opcoes, mensagem] : casos) {
    totalstest::TotalsRun r("TaxTotalByNature");
    Values v{
        {"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pTipoImposto", "1"}};
    v.insert(v.end(), opcoes.begin(), opcoes.end());
    try {
      booktest::Imprimir(r, v);
      ADD_FAILURE() << mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), mensagem);
    }
    EXPECT_TRUE(r.Drawn().empty());
  }
}

// Complements 001 and 002: as booked, grouped to 5102 ("000"), or with a "999" totalization row counted once.
TEST_P(TaxTotalByNature, Model2CfopGroupings) {
  const Values base{{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "2"}};
  auto comoLancado = Run(base);
  EXPECT_EQ(comoLancado->Values(10, "etiTotal"),
            (Lista{"5.102.001  Venda - varejo", "5.102.002  Venda - atacado", "*** Totais no Estado", kSai}));
  Values v = base;
  v.push_back({"pTipoTotal", "1"});
  auto agrupado = Run(v);
  EXPECT_EQ(agrupado->Values(10, "etiTotal"),
            (Lista{"5.102  Venda de mercadoria adquirida de terceiros", "*** Totais no Estado", kSai}));
  EXPECT_EQ(agrupado->Values(10, "TValorContabil"), (Lista{"1.400,00", "1.400,00", "1.400,00"}));
  v.back() = {"pTipoTotal", "2"};
  auto totalizado = Run(v);
  EXPECT_EQ(totalizado->Values(10, "etiTotal"), (Lista{"5.102.001  Venda - varejo", "5.102.002  Venda - atacado",
                                                       "5.102  *** Totalização", "*** Totais no Estado", kSai}));
  EXPECT_EQ(totalizado->Values(10, "TValorContabil"),
            (Lista{"1.000,00", "400,00", "1.400,00", "1.400,00", "1.400,00"}));
}

// Classification totals after the 1xxx and the 2xxx entries; the state detail with its "*** Total".
TEST_P(TaxTotalByNature, Model2ClassificationsAndStateDetail) {
  auto r = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "1"}});
  EXPECT_EQ(r->Values(10, "etiTotal"), (Lista{"1.102  Compra para comercialização", "*** Totais no Estado",
                                              "2.102  Compra - outros estados", "*** Totais Outros Estados", kEnt}));
  auto e = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "1"}, {"pDetalharNoEstado", "1"}});
  EXPECT_EQ(e->Values(10, "etiTotal"),
            (Lista{"1.102  Compra para comercialização", "SP (12,00%)", "SP (17,00%)", "SP (18,00%)", "*** Total",
                   "2.102  Compra - outros estados", "SP (12,00%)", "*** Total", kEnt}));
  EXPECT_EQ(e->Values(10, "TValorContabil"),
            (Lista{"", "100,00", "200,00", "300,00", "600,00", "", "500,00", "500,00", "1.100,00"}));
}

// IPI of SP in totals only: the module runs per month and the report's table holds the sums per key; a rate of
// 17,5 stays one row.
TEST_P(TaxTotalByNature, IpiSpMonthByMonth) {
  Documento("SAI", 1, 20, "2026-01-20", 203, {{5102002, 1, 17.5, 100, 100, 17.5}});
  auto r = Run({{"pCodigoEstab", "1"},
                {"pModelo", "2"},
                {"pTipoMovimento", "2"},
                {"pEhIpiSP", "1"},
                {"pDetalharNoEstado", "1"}});
  EXPECT_EQ(r->Values(10, "etiTotal"), (Lista{"5.102.001  Venda - varejo", "SP (18,00%)", "*** Total",
                                              "5.102.002  Venda - atacado", "SP (17,50%)", "*** Total", kSai}));
  EXPECT_EQ(r->Values(10, "TValorContabil"), (Lista{"", "1.000,00", "1.000,00", "", "500,00", "500,00", "1.500,00"}));
}

// ST: the 11407 line equal to the 11403 one leaves the listing and the totals; own ICMS once per key; the totals
// per operation; the module's lists in a work file print the same text, and its rows stay the module's.
TEST_P(TaxTotalByNature, StDuplicatesOwnIcmsAndOperations) {
  DocumentoST(301, "2026-02-05", {{11403, 18, 1300, 54}, {11407, 0, 1300, 54}});
  DocumentoST(302, "2026-02-07", {{11396, 18, 650, 27}});
  const Values v{{"pCodigoEstab", "1"},   {"pModelo", "1"},           {"pTipoImposto", "13"},
                 {"pTipoMovimento", "2"}, {"pDetalharOperacao", "1"}, {"pOrdenar", "2"}};
  auto memoria = Run(v);
  EXPECT_EQ(memoria->Values(9, "RBaseCalculoSubTribut"), (Lista{"1.300,00", "650,00"}));
  EXPECT_EQ(memoria->Values(9, "RBaseImposto"), (Lista{"1.000,00", "1.000,00"}));
  EXPECT_EQ(
      memoria->Values(8, "etiQuebra"),
      (Lista{"- Saídas", "", "Natureza: 5.405  Venda de mercadoria com ST (substituído)", "Operação 11403 - ST retida",
             "Operação 11396 - Saídas com ST", "", "", "", "Total de Saídas por Operação", "", ""}));
  const Lista totais = memoria->Values(10, "etiTotal");
  ASSERT_GE(totais.size(), 3u);
  EXPECT_EQ(totais.back(), "Total das Operações");
  EXPECT_EQ(memoria->Values(10, "TValorSubTribut").back(), "81,00");

  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(0);
  auto arquivo = Run(v);
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
  EXPECT_EQ(arquivo->rec.Linhas(), memoria->rec.Linhas());
  ASSERT_EQ(arquivo->Drawn().size(), memoria->Drawn().size());
  for (size_t i = 0; i < memoria->Drawn().size(); ++i)
    EXPECT_EQ(arquivo->Drawn()[i].Values, memoria->Drawn()[i].Values) << i;
  // The copies go with the report: none left in the work directory.
  for (const auto& f : std::filesystem::directory_iterator(WorkFiles::Dir()))
    EXPECT_EQ(f.path().filename().string().find("temp_"), std::string::npos) << f.path();
}

// ST in totals only: the rows of operation 11407 and of no operation are hidden; the state detail's total follows the
// ST rule (the ST in the ST columns only) and closes on a change of establishment inside the CFOP.
TEST_P(TaxTotalByNature, Model2StAndStateDetailPerEstablishment) {
  DocumentoST(301, "2026-02-05", {{11403, 18, 1300, 54}, {11407, 0, 1300, 99}});
  auto st = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pTipoImposto", "13"}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(st->Values(10, "TValorSubTribut"), (Lista{"54,00", "54,00", "54,00"}));
  Documento("ENT", 2, 20, "2026-01-07", 103, {{1102, 1, 12, 50, 50, 6}});
  auto e = Run({{"pModelo", "2"}, {"pTipoMovimento", "1"}, {"pDetalharNoEstado", "1"}, {"pQuebra", "1"}});
  EXPECT_EQ(e->Values(10, "etiTotal"),
            (Lista{"0001  L1", "SP (12,00%)", "SP (17,00%)", "SP (18,00%)", "*** Total", "0002  L2", "SP (12,00%)",
                   "*** Total", "Total Natureza: 1.102  Compra para comercialização", "0001  L1", "SP (12,00%)",
                   "*** Total", "Total Natureza: 2.102  Compra - outros estados", kEnt}));
  EXPECT_EQ(e->Values(10, "TValorContabil"), (Lista{"", "100,00", "200,00", "300,00", "600,00", "", "50,00", "50,00",
                                                    "650,00", "", "500,00", "500,00", "500,00", "1.150,00"}));
}

// Excluded value added: only the lines that carry it.
TEST_P(TaxTotalByNature, ExcludedValueAddedOnly) {
  Documento("SAI", 1, 20, "2026-03-20", 204, {{5102001, 1, 0, 250, 0, 0, 250}});
  Exec("update LCTOFISSAICFOP set VALOREXVALORADICIONAL = 250 where VALORCONTABIL = 250");
  auto r = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "2"}, {"pExValorAdicionado", "1"}});
  EXPECT_EQ(r->Values(10, "TValorAdicional"), (Lista{"250,00", "250,00", "250,00"}));
  EXPECT_EQ(r->Values(10, "TValorContabil"), (Lista{"1.250,00", "1.250,00", "1.250,00"}));
}

// The panel: with pDetalhar, the model enables and requires the operation detail (model 1) or not (model 2).
TEST(TaxTotalByNaturePanel, ModelDrivesTheOperationDetail) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto plugin = PluginLoader::Load("TaxTotalByNature");
  ASSERT_EQ(plugin->ClassDll()->Versao(), "[versao: 1.1.22.0]");
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
  panel->DepoisConfigurar(nullptr);
  TnpqPowerParam* p = rep.GetParams();
  TnpqParamItem* detalhe = p->Param("pDetalharOperacao");
  const struct {
    const char *Detalhar, *Modelo;
    bool Ativo;
  } casos[] = {{"1", "1", true}, {"1", "2", false}, {"1", "1", true}, {"0", "2", true}};
  for (const auto& c : casos) {
    p->SetValues("pDetalhar", c.Detalhar);
    p->SetValues("pModelo", c.Modelo);
    panel->DoParamChange(nullptr, p->Param("pModelo"));
    EXPECT_EQ(detalhe->Enabled(), c.Ativo) << c.Detalhar << c.Modelo;
    EXPECT_EQ(detalhe->Required(), c.Ativo) << c.Detalhar << c.Modelo;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, TaxTotalByNature, ::testing::Values("sqlite", "pg"));

}  // namespace
