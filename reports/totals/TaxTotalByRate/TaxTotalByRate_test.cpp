// The totals by rate, and through it the frame of the totals by key: the lines of one and of several
// establishments in both models and both groupings, entries and exits on shared or separate pages, the refusals,
// a tax whose exempt and other amounts the lines do not show, and the totals module's rate key in memory and in a
// work file.
#include <memory>

#include "host/data/Nutilform.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class TaxTotalByRate : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    // Entries: 12% in both establishments, 17% in the first; exits at 17% with an ST line in the first.
    Documento("ENT", 1, 20, "2026-01-05", 101, {{1102, 1, 12, 1000, 1000, 120}});
    Documento("ENT", 2, 20, "2026-01-06", 102, {{1102, 1, 12, 500, 500, 60, 10}});
    Documento("ENT", 1, 20, "2026-01-07", 103, {{1102, 1, 17, 200, 200, 34}});
    Documento("SAI", 1, 20, "2026-01-10", 201, {{5102, 1, 17, 300, 300, 51, 0, 5}, {5405, 13, 17, 300, 400, 17, 3, 4}});
    Documento("SAI", 2, 20, "2026-01-11", 202, {{5102, 1, 17, 100, 100, 17}});
    // Outside the period.
    Documento("SAI", 1, 20, "2026-02-01", 203, {{5102, 1, 17, 999, 999, 99}});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoImposto", "1"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("TaxTotalByRate", values);
  }
};

// The frame's lines: captions and left positions of the group and total lines, the document lines by key, page ends.
TEST_P(TaxTotalByRate, LinesOfOneAndOfSeveralEstablishments) {
  const String ent = "Total de Entradas do Período de 01/01/2026 a 31/01/2026";
  const String sai = "Total de Saídas do Período de 01/01/2026 a 31/01/2026";
  const struct {
    Values Valores;
    Lista Linhas;
  } casos[] = {
      // One establishment, totals only: grouping by establishment forced, one level-1 line per rate at 30.
      {{{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pQuebra", "1"}},
       {"Q30 - Entradas", "Q30 ", "T30 Alíquota 12%|1.000,00|1.000,00|120,00|0,00|0,00",
        "T30 Alíquota 17%|200,00|200,00|34,00|0,00|0,00", "Q30 ", "T30 " + ent + "|1.200,00|1.200,00|154,00|0,00|0,00",
        "Q30 ", "Q30 - Saídas", "Q30 ", "T30 Alíquota 17%|300,00|300,00|51,00|0,00|5,00", "Q30 ",
        "T30 " + sai + "|300,00|300,00|51,00|0,00|5,00", "--"}},
      // One establishment, documents: grouping by rate forced, no establishment lines nor sub-totals.
      {{{"pCodigoEstab", "1"}, {"pModelo", "1"}, {"pQuebra", "2"}},
       {"Q30 - Entradas",
        "Q30 ",
        "Q30 Alíquota 12%",
        "D 1",
        "T30 Total Alíquota 12%|1.000,00|1.000,00|120,00|0,00|0,00",
        "Q30 ",
        "Q30 Alíquota 17%",
        "D 3",
        "T30 Total Alíquota 17%|200,00|200,00|34,00|0,00|0,00",
        "Q30 ",
        "T30 " + ent + "|1.200,00|1.200,00|154,00|0,00|0,00",
        "Q30 ",
        "Q30 - Saídas",
        "Q30 ",
        "Q30 Alíquota 17%",
        "D 4",
        "T30 Total Alíquota 17%|300,00|300,00|51,00|0,00|5,00",
        "Q30 ",
        "T30 " + sai + "|300,00|300,00|51,00|0,00|5,00",
        "--"}},
      // Several, by rate, totals only: a line per establishment under each rate.
      {{{"pModelo", "2"}, {"pQuebra", "1"}},
       {"Q30 - Entradas",
        "Q30 ",
        "Q30 Alíquota 12%",
        "T48 0001  L1|1.000,00|1.000,00|120,00|0,00|0,00",
        "T48 0002  L2|500,00|500,00|60,00|10,00|0,00",
        "T30 Total Alíquota 12%|1.500,00|1.500,00|180,00|10,00|0,00",
        "Q30 ",
        "Q30 Alíquota 17%",
        "T48 0001  L1|200,00|200,00|34,00|0,00|0,00",
        "T30 Total Alíquota 17%|200,00|200,00|34,00|0,00|0,00",
        "Q30 ",
        "T30 " + ent + "|1.700,00|1.700,00|214,00|10,00|0,00",
        "Q30 ",
        "Q30 - Saídas",
        "Q30 ",
        "Q30 Alíquota 17%",
        "T48 0001  L1|300,00|300,00|51,00|0,00|5,00",
        "T48 0002  L2|100,00|100,00|17,00|0,00|0,00",
        "T30 Total Alíquota 17%|400,00|400,00|68,00|0,00|5,00",
        "Q30 ",
        "T30 " + sai + "|400,00|400,00|68,00|0,00|5,00",
        "--"}},
      // Several, by establishment, totals only.
      {{{"pModelo", "2"}, {"pQuebra", "2"}, {"pTipoMovimento", "2"}},
       {"Q30 - Saídas", "Q30 ", "Q30 Filial: 0001  LOJA 1.1 - L1", "T48 Alíquota 17%|300,00|300,00|51,00|0,00|5,00",
        "T30 Total Filial: 0001  L1|300,00|300,00|51,00|0,00|5,00", "Q30 ", "Q30 Filial: 0002  LOJA 1.2 - L2",
        "T48 Alíquota 17%|100,00|100,00|17,00|0,00|0,00", "T30 Total Filial: 0002  L2|100,00|100,00|17,00|0,00|0,00",
        "Q30 ", "T30 " + sai + "|400,00|400,00|68,00|0,00|5,00", "--"}},
      // Several, by rate, documents: the establishment's sub-total has no caption but its own amounts.
      {{{"pModelo", "1"}, {"pQuebra", "1"}, {"pTipoMovimento", "1"}},
       {"Q30 - Entradas",
        "Q30 ",
        "Q30 Alíquota 12%",
        "Q48 0001  L1",
        "D 1",
        "T48 |1.000,00|1.000,00|120,00|0,00|0,00",
        "Q30 ",
        "Q48 0002  L2",
        "D 2",
        "T48 |500,00|500,00|60,00|10,00|0,00",
        "T30 Total Alíquota 12%|1.500,00|1.500,00|180,00|10,00|0,00",
        "Q30 ",
        "Q30 Alíquota 17%",
        "Q48 0001  L1",
        "D 3",
        "T48 |200,00|200,00|34,00|0,00|0,00",
        "T30 Total Alíquota 17%|200,00|200,00|34,00|0,00|0,00",
        "Q30 ",
        "T30 " + ent + "|1.700,00|1.700,00|214,00|10,00|0,00",
        "--"}},
      // Several, by establishment, documents, each movement on pages of its own: no movement lines.
      {{{"pModelo", "1"}, {"pQuebra", "2"}, {"pQuebraPorMovimento", "1"}, {"pCodigoEstab", "1,2"}},
       {"Q30 Filial: 0001  LOJA 1.1 - L1",
        "Q48 Alíquota 12%",
        "D 1",
        "T48 Total Alíquota 12%|1.000,00|1.000,00|120,00|0,00|0,00",
        "Q30 ",
        "Q48 Alíquota 17%",
        "D 3",
        "T48 Total Alíquota 17%|200,00|200,00|34,00|0,00|0,00",
        "T30 Total Filial: 0001  L1|1.200,00|1.200,00|154,00|0,00|0,00",
        "Q30 ",
        "Q30 Filial: 0002  LOJA 1.2 - L2",
        "Q48 Alíquota 12%",
        "D 2",
        "T48 Total Alíquota 12%|500,00|500,00|60,00|10,00|0,00",
        "T30 Total Filial: 0002  L2|500,00|500,00|60,00|10,00|0,00",
        "Q30 ",
        "T30 Total do Período de 01/01/2026 a 31/01/2026|1.700,00|1.700,00|214,00|10,00|0,00",
        "--",
        "Q30 Filial: 0001  LOJA 1.1 - L1",
        "Q48 Alíquota 17%",
        "D 4",
        "T48 Total Alíquota 17%|300,00|300,00|51,00|0,00|5,00",
        "T30 Total Filial: 0001  L1|300,00|300,00|51,00|0,00|5,00",
        "Q30 ",
        "Q30 Filial: 0002  LOJA 1.2 - L2",
        "Q48 Alíquota 17%",
        "D 5",
        "T48 Total Alíquota 17%|100,00|100,00|17,00|0,00|0,00",
        "T30 Total Filial: 0002  L2|100,00|100,00|17,00|0,00|0,00",
        "Q30 ",
        "T30 Total do Período de 01/01/2026 a 31/01/2026|400,00|400,00|68,00|0,00|5,00",
        "--"}},
  };
  for (const auto& c : casos) {
    String descr;
    for (const auto& [n, v] : c.Valores) descr += n + "=" + v + " ";
    EXPECT_EQ(Run(c.Valores)->rec.Linhas(), c.Linhas) << descr;
  }
}

TEST_P(TaxTotalByRate, DocumentLinesAndTheMovementTitles) {
  auto r = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pOrdenar", "1"}, {"pQuebraPorMovimento", "1"}});
  EXPECT_EQ(r->Values(9, "RNumeroNF"), (Lista{"101", "103", "201"}));
  EXPECT_EQ(r->Values(9, "RDataLctoFis"), (Lista{"05/01/2026", "07/01/2026", "10/01/2026"}));
  EXPECT_EQ(r->Values(9, "RAliqImposto"), (Lista{"12,00", "17,00", "17,00"}));
  EXPECT_EQ(r->Values(9, "RCodigoCFOP"), (Lista{"1.102", "1.102", "5.102"}));
  EXPECT_EQ(r->Values(9, "RCodigoPessoa"), (Lista{"20", "20", "20"}));
  EXPECT_EQ(r->Values(9, "ROutrasImposto"), (Lista{"0,00", "0,00", "5,00"}));
  // On pages of their own each movement is named in the title, and the party column with it.
  EXPECT_EQ(r->Values(12, "lblTipo"), (Lista{" - Entrada", " - Saída"}));
  EXPECT_EQ(r->Values(12, "etiPessoa"), (Lista{"Fornec", "Cliente"}));
  auto m = Run({{"pModelo", "2"}});
  EXPECT_EQ(m->Values(12, "lblTipo"), Lista{""});
  EXPECT_EQ(m->Values(12, "etiDataLctoFis"), Lista{""});
}

// Dates out of order and no tax are refused before anything prints; equal dates pass.
TEST_P(TaxTotalByRate, RefusalsBeforeAnythingPrints) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {{{{"pDataInicial", "01/02/2026"}}, "Data inicial deve ser inferior a data final."},
               {{{"pTipoImposto", ""}}, "O tipo de imposto não foi definido."},
               {{{"pTipoImposto", "0"}}, "O tipo de imposto não foi definido."}};
  for (const auto& c : casos) {
    Values v{{"pCodigoEmpresa", "1"},
             {"pDataInicial", "01/01/2026"},
             {"pDataFinal", "31/01/2026"},
             {"pTipoImposto", "1"},
             {"pTipoMovimento", "1;2"}};
    for (const auto& [n, valor] : c.Valores)
      for (auto& [nome, atual] : v)
        if (nome == n) atual = valor;
    totalstest::TotalsRun r("TaxTotalByRate");
    try {
      booktest::Imprimir(r, v);
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
    EXPECT_TRUE(r.Drawn().empty()) << c.Mensagem;
  }
  auto r = Run({{"pDataInicial", "10/01/2026"}, {"pDataFinal", "10/01/2026"}, {"pModelo", "2"}});
  EXPECT_EQ(r->Values(10, "etiTotal").back(), "Total de Saídas do Período de 10/01/2026 a 10/01/2026");
}

// ST: its exempt and other amounts show on no line, so no total shows them either; the rate the panel names.
TEST_P(TaxTotalByRate, OtherTaxesPrintNoExemptAmountsAndOneRate) {
  auto st = Run({{"pTipoImposto", "13"}, {"pModelo", "1"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(
      st->rec.Linhas(),
      (Lista{"Q30 - Saídas", "Q30 ", "Q30 Alíquota 17%", "D 4", "T30 Total Alíquota 17%|300,00|400,00|17,00|0,00|0,00",
             "Q30 ", "T30 Total de Saídas do Período de 01/01/2026 a 31/01/2026|300,00|400,00|17,00|0,00|0,00", "--"}));
  EXPECT_EQ(st->Values(9, "RIsentasImposto"), Lista{"0,00"});
  EXPECT_EQ(st->Values(9, "ROutrasImposto"), Lista{"0,00"});
  auto doze = Run({{"pModelo", "2"}, {"pAliquota", "12"}});
  EXPECT_EQ(doze->Values(10, "etiTotal"), (Lista{"0001  L1", "0002  L2", "Total Alíquota 12%",
                                                 "Total de Entradas do Período de 01/01/2026 a 31/01/2026"}));
  EXPECT_THROW(Run({{"pAliquota", "doze"}}), Exception);
}

// A cancelled document is in no line and no total.
TEST_P(TaxTotalByRate, CancelledDocumentsLeftOut) {
  const int chave = Documento("SAI", 1, 20, "2026-01-12", 204, {{5102, 1, 17, 700, 700, 119}});
  Exec("update LCTOFISSAI set CANCELADA = '1' where CHAVELCTOFISSAI = :k", {chave});
  auto r = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(r->Values(9, "RNumeroNF"), Lista{"201"});
  EXPECT_EQ(r->Values(10, "TValorContabil").back(), "300,00");
}

// An entry and an exit numbered alike: each line prints its own document, and a cancelled exit's line neither
// prints nor adds, although an entry of its number is listed; in memory and in a work file alike.
TEST_P(TaxTotalByRate, EachLineFindsItsOwnSidesDocument) {
  Documento(901, "ENT", 1, 20, "2026-01-08", 301, {{1102, 1, 17, 50, 50, 8.5}});
  Documento(901, "SAI", 1, 20, "2026-01-12", 401, {{5102, 1, 17, 80, 80, 13.6}});
  Documento(902, "ENT", 1, 20, "2026-01-09", 302, {{1102, 1, 17, 60, 60, 10.2}});
  Documento(902, "SAI", 1, 20, "2026-01-13", 402, {{5102, 1, 17, 700, 700, 119}});
  Exec("update LCTOFISSAI set CANCELADA = '1' where CHAVELCTOFISSAI = 902");
  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
  for (const int threshold : {limite, 0}) {
    TnFisDPListarLctoFisTotal::SetWorkFileThreshold(threshold);
    auto r = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}});
    TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
    EXPECT_EQ(r->Values(9, "RNumeroNF"), (Lista{"101", "103", "301", "302", "201", "401"})) << threshold;
    EXPECT_EQ(r->Values(9, "RDataLctoFis"),
              (Lista{"05/01/2026", "07/01/2026", "08/01/2026", "09/01/2026", "10/01/2026", "12/01/2026"}))
        << threshold;
    EXPECT_EQ(r->rec.Linhas().end()[-2],
              "T30 Total de Saídas do Período de 01/01/2026 a 31/01/2026|380,00|380,00|64,60|0,00|5,00")
        << threshold;
  }
}

// The module's lists in a work file print what they print in memory.
TEST_P(TaxTotalByRate, WorkFilePrintsAsMemory) {
  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
  const Values v{{"pModelo", "1"}, {"pQuebra", "1"}, {"pOrdenar", "2"}};
  auto memoria = Run(v);
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(0);
  auto arquivo = Run(v);
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
  EXPECT_EQ(arquivo->rec.Linhas(), memoria->rec.Linhas());
  ASSERT_EQ(arquivo->Drawn().size(), memoria->Drawn().size());
  for (size_t i = 0; i < memoria->Drawn().size(); ++i)
    EXPECT_EQ(arquivo->Drawn()[i].Values, memoria->Drawn()[i].Values) << i;
  EXPECT_EQ(memoria->Sections(9).size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Backends, TaxTotalByRate, ::testing::Values("sqlite", "pg"));

}  // namespace
