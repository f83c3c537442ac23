// Fiscal entry check summary: the parameter checks in their order, the documents with their tax, PIS/COFINS,
// nature, person, observation, product and other-information lines, the totals per tax type and the summaries per
// CFOP and per day, with the provider's lists in memory and in a work file.
#include <unistd.h>

#include <filesystem>

#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// One exit with two ICMS rates, IPI, ST (its 11407 double dropped), a complementary amount, items with PIS and
// COFINS and two freight documents; one exit with a value-added exclusion, an observation and PIS/COFINS per CFOP;
// one entry with ICMS and IPI.
class FiscalEntryCheckSummary : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181", "110042490114");
    Pessoa(21, "ALFA CONSUMIDOR", "RS", 2, "12345678909");
    Operacao(11403, "ICMS ST retido");
    Operacao(11407, "ICMS ST retido em duplicidade");
    Operacao(900, "Diferencial de alíquota");
    Exec(
        "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (1, 10, 'Parafuso', "
        "'7318.15.00'), (1, 11, 'Porca', '0000.00.00')");
    Documento({.Lado = "SAI",
               .Chave = 1,
               .Estab = 1,
               .Pessoa = 21,
               .Data = "2026-01-10",
               .Numero = 700,
               .NumeroFinal = 702,
               .Valor = 2200.0,
               .Uf = "RS",
               .Munic = 2,
               .Hora = "09:30:00"});
    Linha("SAI", 1, 1, "2026-01-10", 5102, 1, 18, 1000, 1000, 180);
    Linha("SAI", 1, 1, "2026-01-10", 5102, 1, 12, 500, 500, 60);
    Linha("SAI", 1, 1, "2026-01-10", 5405, 1, 0, 200, 0, 0, 0, 200);
    Linha("SAI", 1, 1, "2026-01-10", 5102, 10, 10, 1500, 1000, 100);
    Linha("SAI", 1, 1, "2026-01-10", 5405, 13, 18, 200, 100, 18, 0, 0, 0, 11403);
    Linha("SAI", 1, 1, "2026-01-10", 5405, 13, 17, 200, 100, 18, 0, 0, 0, 11407);
    Exec(
        "insert into LCTOFISSAICOMPL (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, "
        "DATALCTOFIS, VALORCOMPL) values (1, 1, 900, 1, 1, '2026-01-10', 25)");
    for (const auto& [seq, produto, total, pis, cofins] :
         {std::tuple{1, 10, 600.0, 9.9, 45.6}, std::tuple{2, 11, 900.0, 14.85, 68.4}})
      Exec(
          "insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, "
          "CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, "
          "VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, "
          "ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, BASECALCULOPISCOFINS, ALIQPIS, VALORPIS, "
          "ALIQCOFINS, VALORCOFINS) values (1, 1, :s, 1, '2026-01-10', :p, 5102, :q, 300, :t, 0, 0, 0, 0, 0, 18, "
          ":t, 0, 0, 0, 0, 0, 0, 0, 0, :t, 1.65, :pis, 7.6, :cof)",
          {seq, produto, total / 300, total, pis, cofins});
    Frete(1, 1, 1, "2026-01-10", 501, 10);
    Frete(1, 2, 1, "2026-01-10", 502, 20);

    Documento({.Lado = "SAI",
               .Chave = 2,
               .Estab = 1,
               .Pessoa = 20,
               .Data = "2026-01-20",
               .Numero = 703,
               .Valor = 300.0,
               .Hora = "15:00:00",
               .Historico = "Pedido 4521"});
    Linha("SAI", 2, 1, "2026-01-20", 5102, 1, 18, 300, 300, 54, 0, 0, 50);
    Exec(
        "insert into LCTOFISSAIPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, "
        "BASEPIS, ALIQPIS, VALORPIS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values (1, 2, 5102, 1, '2026-01-20', 300, "
        "1.65, 4.95, 300, 7.6, 22.8)");

    Documento({.Lado = "ENT",
               .Chave = 1,
               .Estab = 1,
               .Pessoa = 20,
               .Data = "2026-01-05",
               .Numero = 100,
               .Valor = 1100.0,
               .Historico = "Nota de entrada"});
    Linha("ENT", 1, 1, "2026-01-05", 1102, 1, 17, 1000, 1000, 170);
    Linha("ENT", 1, 1, "2026-01-05", 1102, 10, 10, 1000, 1000, 100);
  }
  void TearDown() override {
    TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
    ConferenceTest::TearDown();
  }
  std::unique_ptr<ListingRun> Run(Values values, int linhas = 0) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pTipoMovimento", "2"},
                                   {"pTipoImposto", "1;2;10;11;12;13;15"}});
    if (linhas == 0) return Print("FiscalEntryCheckSummary", values);
    // A shorter landscape page.
    auto r = std::make_unique<ListingRun>("FiscalEntryCheckSummary");
    ReportLayout layout = booktest::CarregarLayout(*r->plugin);
    layout.Page.Landscape.Lines = linhas;
    booktest::ImprimirLayout(*r, layout, values);
    return r;
  }
  static Lista Linhas13(const ListingRun& r) {
    return r.Linhas(13, {"RChaveLctoFis", "RNumeroNF", "RPessoa", "RUF", "RTipo", "RCodigoCFOP", "RAliquota",
                         "RValorContabil", "RBaseCalculo", "RValor", "RIsentas", "ROutras"});
  }
  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
};

// Everything the exits print, asked for in full; the same in memory and with the provider's lists in a work file.
TEST_P(FiscalEntryCheckSummary, ExitsInFullInBothProviderModes) {
  const Values tudo = {{"pListarTotalImposto", "1"},  {"pListarOutrasInfo", "1"},   {"pExibirDadosPessoa", "1"},
                       {"pExibirDadosNatureza", "1"}, {"pExibirDadosProduto", "1"}, {"pLinhaHorizontal", "1"}};
  for (int modo : {0, 1}) {
    SCOPED_TRACE(modo ? "work file" : "memory");
    TnFisDPListarLctoFisTotal::SetWorkFileThreshold(modo ? 0 : limite);
    auto r = Run(tudo);
    EXPECT_EQ(Linhas13(*r), (Lista{"1|700-702|21|RS|ICMS|5.102|12|500,00|500,00|60,00|0,00|0,00",
                                   "|||RS|ICMS|5.102|18|1.000,00|1.000,00|180,00|0,00|0,00",
                                   "|||RS|ICMS|5.405|0|200,00|0,00|0,00|0,00|200,00",
                                   "|||||Total ||1.700,00|1.500,00|240,00|0,00|200,00",
                                   "||||IPI|5.102||1.500,00|1.000,00|100,00|0,00|0,00",
                                   "||||PIS|5.102|1,65|1.500,00|1.500,00|24,75|0,00|0,00",
                                   "||||COFINS|5.102|7,60|1.500,00|1.500,00|114,00|0,00|0,00",
                                   "2|703-703|20|SP|ICMS|5.102|18|300,00|300,00|54,00|0,00|0,00",
                                   "|||SP|PIS|5.102|1,65|300,00|300,00|4,95|0,00|0,00",
                                   "|||SP|COFINS|5.102|7,60|300,00|300,00|22,80|0,00|0,00"}));
    EXPECT_EQ(r->Values(18, "RNatureza"), (Lista{"Natureza: 5.102 - Venda de mercadoria adquirida de terceiros",
                                                 "Natureza: 5.405 - Venda de mercadoria com ST (substituído)",
                                                 "Natureza: 5.102 - Venda de mercadoria adquirida de terceiros"}));
    EXPECT_EQ(r->Values(12, "lblTexto"),
              (Lista{"Cliente: ALFA CONSUMIDOR  |  12345678909  |  RS  |  Porto Alegre  |  ",
                     "Cliente: BETA COMERCIO LTDA  |  11222333000181  |  SP  |  São Paulo  |  110042490114",
                     "Observação: Pedido 4521"}));
    EXPECT_EQ(r->Linhas(17, {"pSeq", "pProduto", "pClassificacao", "pQtde", "pValTotal", "pVlrPis", "pVlrCofins"}),
              (Lista{"Seq|Produto|Classificação Fiscal|Qtde|Valor Total|Valor PIS|Valor COFINS",
                     "1|Parafuso|7318.15.00|2,00|600,00|9,90|45,60", "2|Porca||3,00|900,00|14,85|68,40",
                     "Seq|Produto|Classificação Fiscal|Qtde|Valor Total|Valor PIS|Valor COFINS"}));
    // Products, freight and fiscal operations in that order, two per line; the doubled ST line is gone.
    EXPECT_EQ(
        r->Linhas(16, {"RTexto", "lblInfoValor", "RTexto2", "RValor2"}),
        (Lista{"Valor Total Produtos/Serviços (Qdte 5)|1.500,00|Valor Total Conhecimento Frete (Qdte NFs 2)|"
               "30,00",
               "Diferencial de alíquota|25,00|ICMS ST retido (18%)|18,00", "Exclusão do Valor Adicional|50,00||"}));
    EXPECT_EQ(r->Linhas(14, {"lblTotalTexto", "lblTotalTipo", "lblTotalRValorContabil", "lblTotalRBaseCalculo",
                             "lblTotalRValor", "lblTotalROutras"}),
              (Lista{"|ICMS|2.000,00|1.800,00|294,00|200,00", "|IPI|1.500,00|1.000,00|100,00|0,00",
                     "900  Diferencial de alíquota|Complementar|||25,00|", "|Subst. Trib.|||18,00|",
                     "|PIS/Outro|1.800,00|1.800,00|29,70|0,00", "|COFINS/Outro|1.800,00|1.800,00|136,80|0,00",
                     "|Vr Adicional|300,00|300,00|54,00|0,00"}));
    EXPECT_EQ(r->Values(10, "CTexto"), (Lista{"Total Tipo"}));
    // The copies of the provider's work file went with the run, and the provider's file with the provider.
    int arquivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(WorkFiles::Dir()))
      arquivos += e.path().filename().string().find("fis-temp-" + std::to_string(::getpid()) + "-") == 0;
    EXPECT_EQ(arquivos, 0);
  }
}

// The summaries per CFOP and per day add up the fixture's lines; rows of one label and type (the two ST
// operations of 5405) print as one line with their sum.
TEST_P(FiscalEntryCheckSummary, SummariesPerCfopAndPerDay) {
  auto r = Run({{"pTotalizar", "4"}});
  const auto totais = [](const ListingRun& run) {
    return run.Linhas(14, {"lblTotalTexto", "lblTotalTipo", "lblTotalRValorContabil", "lblTotalRValor"});
  };
  Lista cfop = totais(*r);
  cfop.erase(cfop.begin(), cfop.begin() + 7);
  EXPECT_EQ(cfop, (Lista{"5.102  Venda de mercadoria adquirida de terceiros|ICMS|1.800,00|294,00",
                         "5.102  Venda de mercadoria adquirida de terceiros|IPI|1.500,00|100,00",
                         "5.405  Venda de mercadoria com ST (substituído)|ICMS|200,00|0,00",
                         "5.405  Venda de mercadoria com ST (substituído)|Subst. Trib.|400,00|36,00"}));
  EXPECT_EQ(r->Values(10, "CTexto"), (Lista{"Total Tipo", "Total Natureza"}));
  Lista dia = totais(*Run({{"pTotalizar", "7"}}));
  dia.erase(dia.begin(), dia.begin() + 7);
  EXPECT_EQ(dia, (Lista{"10/01/2026|ICMS|1.700,00|240,00", "10/01/2026|IPI|1.500,00|100,00",
                        "10/01/2026|Subst. Trib.|400,00|36,00", "20/01/2026|ICMS|300,00|54,00"}));
}

// An entries run: the supplier, the observation, no freight entry; hours narrow the period in minutes.
TEST_P(FiscalEntryCheckSummary, EntriesAndHours) {
  auto r = Run({{"pTipoMovimento", "1"}, {"pExibirDadosPessoa", "1"}, {"pListarOutrasInfo", "1"}});
  EXPECT_EQ(Linhas13(*r), (Lista{"1|100|20|SP|ICMS|1.102|17|1.000,00|1.000,00|170,00|0,00|0,00",
                                 "||||IPI|1.102||1.000,00|1.000,00|100,00|0,00|0,00"}));
  EXPECT_EQ(r->Values(12, "lblTexto"),
            (Lista{"Fornecedor: BETA COMERCIO LTDA  |  11222333000181  |  SP  |  São Paulo  |  110042490114",
                   "Observação: Nota de entrada"}));
  // The entry has no products, and freight is not looked up for entries.
  EXPECT_TRUE(r->Sections(16).empty());
  // Exit 1 is booked on 10/01 at 09:30, exit 2 on 20/01 at 15:00; the hours are minutes of the day.
  const struct {
    const char *Inicial, *Final, *HoraInicial, *HoraFinal;
    Lista Chaves;
  } casos[] = {{"10/01/2026", "20/01/2026", "540", "900", {"1", "2"}},
               {"10/01/2026", "20/01/2026", "600", "899", {}},
               {"10/01/2026", "10/01/2026", "480", "570", {"1"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(String(c.HoraInicial) + "-" + c.HoraFinal);
    auto h = Run({{"pTipoPeriodo", "2"},
                  {"pDataInicial", c.Inicial},
                  {"pDataFinal", c.Final},
                  {"pHoraInicial", c.HoraInicial},
                  {"pHoraFinal", c.HoraFinal}});
    Lista chaves;
    for (const String& k : h->Values(13, "RChaveLctoFis"))
      if (!k.empty()) chaves.push_back(k);
    EXPECT_EQ(chaves, c.Chaves);
  }
}

// Key range, species and the other-information entries continued on a new page.
TEST_P(FiscalEntryCheckSummary, KeyRangeSpeciesAndContinuation) {
  EXPECT_EQ(Run({{"pChaveInicial", "2"}})->Values(13, "RChaveLctoFis"), (Lista{"2", "", ""}));
  EXPECT_EQ(Run({{"pChaveFinal", "1"}, {"pTipoImposto", "1"}})->Values(13, "RChaveLctoFis"), (Lista{"1", "", ""}));
  EXPECT_TRUE(Run({{"pChaveInicial", "4294967297"}})->Sections(13).empty());
  EXPECT_TRUE(Run({{"pEspecie", "nf"}})->Sections(13).empty());
  EXPECT_EQ(Run({{"pEspecie", " nfe "}})->Sections(13).size(), 9u);
  // A page that has room for the first line of entries only: the second starts the next page in its right
  // column, after the document's key and "Continuação...".
  auto r = Run({{"pListarOutrasInfo", "1"}, {"pExibirDadosPessoa", "1"}, {"pExibirDadosNatureza", "1"}}, 20);
  EXPECT_EQ(
      r->Linhas(16, {"RTexto", "RTexto2"}),
      (Lista{"Valor Total Produtos/Serviços (Qdte 5)|Valor Total Conhecimento Frete (Qdte NFs 2)",
             "1  Continuação...|Diferencial de alíquota", "ICMS ST retido (18%)|", "Exclusão do Valor Adicional|"}));
  EXPECT_EQ(r->Paginas(),
            "P1 8 9 11 13 13 13 13 13 13 18 18 12 16 | P2 8 9 11 16 16 19 13 13 13 18 12 12 16 | "
            "P3 8 10 11 14 14 14 14 14 14 14");
}

// Each line's value-added exclusion stays in its document's other information, and a substitution line whose
// operation has no description is in the substitution total all the same.
TEST_P(FiscalEntryCheckSummary, EveryExclusionOfADocumentAndEverySubstitutionLine) {
  Documento({.Lado = "SAI", .Chave = 3, .Estab = 1, .Pessoa = 20, .Data = "2026-01-25", .Numero = 704});
  Linha("SAI", 3, 1, "2026-01-25", 5102, 1, 7, 100, 100, 7, 0, 0, 10);
  Linha("SAI", 3, 1, "2026-01-25", 5102, 1, 12, 200, 200, 24, 0, 0, 20);
  Linha("SAI", 3, 1, "2026-01-25", 5405, 13, 18, 50, 50, 5);
  auto r = Run({{"pChaveInicial", "3"}});
  EXPECT_EQ(r->Linhas(16, {"RTexto", "lblInfoValor", "RTexto2", "RValor2"}),
            (Lista{"Exclusão do Valor Adicional|10,00|Exclusão do Valor Adicional|20,00"}));
  EXPECT_EQ(r->Linhas(14, {"lblTotalTipo", "lblTotalRValor"}),
            (Lista{"ICMS|31,00", "Subst. Trib.|5,00", "Vr Adicional|31,00"}));
}

TEST_P(FiscalEntryCheckSummary, ParameterChecksInTheirOrder) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataFinal", "31/12/2025"}, {"pTipoMovimento", ""}}, "Data inicial deve ser inferior a data final."},
      {{{"pTipoPeriodo", "2"}, {"pDataFinal", "01/01/2026"}, {"pHoraInicial", "600"}, {"pHoraFinal", "480"}},
       "Hora inicial deve ser menor que hora final."},
      {{{"pChaveInicial", "9"}, {"pChaveFinal", "3"}, {"pTipoMovimento", ""}},
       "Número de lançamento inicial deve ser inferior ao número de lançamento final."},
      {{{"pChaveInicial", "abc"}}, "Número de lançamento inválido em pChaveInicial: 'abc'."},
      {{{"pTipoMovimento", "1;2"}}, "Tipo do movimento não definido para este relatório."},
      {{{"pTipoImposto", "10"}}, "Selecione ICMS, ISS ou FunRural para listar os demais tipos de impostos."},
      {{{"pTipoImposto", "2;10"}}, "Tipo de imposto ICMS deve ser selecionado junto com o tipo de imposto IPI"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
  // Dates and hours checked only for a period of dates and hours; the end key 0 leaves the range open.
  EXPECT_NO_THROW(Run({{"pDataFinal", "01/01/2026"}, {"pHoraInicial", "600"}, {"pHoraFinal", "480"}}));
  EXPECT_NO_THROW(Run({{"pChaveInicial", "9"}, {"pChaveFinal", "0"}}));
  // The tax list is written back between separators.
  auto r = Run({{"pTipoImposto", "1;10"}});
  EXPECT_EQ(r->rep.RepParam("pTipoImposto"), ";1;10;");
}

// Both models' panels offer the parameters the run reads (`fisrep run FiscalEntryCheckSummary -p
// pCodigoUsuario=1 -p pArquivoMagOrdemProd=1` refused both as unknown).
TEST_P(FiscalEntryCheckSummary, ThePanelOffersEveryParameterTheRunReads) {
  for (const char* layout : {"FiscalEntryCheckSummary.json", "FiscalEntryCheckSummaryGrafico.json"}) {
    const ReportLayout l = ReportLayout::Load(String(FISREP_PLUGIN_DIR) + "/" + layout);
    for (const char* nome : {"pCodigoUsuario", "pArquivoMagOrdemProd"})
      EXPECT_NE(l.FindParam(nome), nullptr) << layout << " " << nome;
  }
  EXPECT_NO_THROW(Run({{"pCodigoUsuario", "1"}, {"pArquivoMagOrdemProd", "1"}}));
}

// The graphic model names the party beside its code when the person line is off.
TEST_P(FiscalEntryCheckSummary, GraphicModelNamesTheParty) {
  Values valores = {
      {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"},
      {"pTipoMovimento", "2"},        {"pTipoImposto", "1;10"},     {"ReportFor", "1"}};
  auto r = Print("FiscalEntryCheckSummary", valores, "FiscalEntryCheckSummaryGrafico.json");
  EXPECT_EQ(r->Values(13, "RPessoa"), (Lista{"21 ALFA CONSUMIDOR", "", "", "", "20 BETA COMERCIO LTDA"}));
  valores.push_back({"pExibirDadosPessoa", "1"});
  EXPECT_EQ(Print("FiscalEntryCheckSummary", valores, "FiscalEntryCheckSummaryGrafico.json")->Values(13, "RPessoa"),
            (Lista{"21", "", "", "", "20"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, FiscalEntryCheckSummary, ::testing::Values("sqlite", "pg"));

}  // namespace
