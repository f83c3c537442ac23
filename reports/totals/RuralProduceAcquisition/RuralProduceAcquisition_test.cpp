// The rural produce acquisitions on the listings' office: two suppliers, entries of both establishments of company 1,
// one entry with two acquisition lines (its accounting value counted once), one under the payroll option whose
// supplier also ends the first option. The four groupings, the indicator lines and an option without rows.
#include <algorithm>

#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class RuralProduceAcquisition : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(30, "ANTONIO PRODUTOR");
    Pessoa(31, "BENTO AGRICULTOR");
    const int a = Documento("ENT", 1, 30, "2026-01-05", 101, {{1102, 1, 0, 1000, 0, 0}});
    Aquisicao(a, 1, 1, 1, 1, 600, 7.2, 0.6, 1.2);
    Aquisicao(a, 1, 2, 1, 1, 400, 4.8, 0.4, 0.8);
    Aquisicao(Documento("ENT", 1, 31, "2026-01-07", 102, {{1102, 1, 0, 500, 0, 0}}), 1, 1, 4, 1, 500, 6, 0.5, 1);
    Aquisicao(Documento("ENT", 2, 30, "2026-01-09", 103, {{1102, 1, 0, 300, 0, 0}}), 2, 1, 1, 1, 300, 3.6, 0.3, 0.6);
    Aquisicao(Documento("ENT", 1, 31, "2026-01-10", 104, {{1102, 1, 0, 200, 0, 0}}), 1, 1, 7, 2, 200, 0, 0, 0.4);
    // Another month.
    Aquisicao(Documento("ENT", 1, 31, "2026-02-10", 105, {{1102, 1, 0, 900, 0, 0}}), 1, 1, 1, 1, 900, 9, 1, 1);
  }
  void Aquisicao(int chave, int estab, int seq, int indicativo, int opcao, double bruto, double contrib, double rat,
                 double senar) {
    Exec(
        "insert into LCTOFISENTFUNRURAL (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENT, SEQ, INDAQUISICAO, "
        "OPCAOTRIBPRODUTORRURAL) values (1, :e, :k, :s, :i, :o)",
        {estab, chave, seq, indicativo, opcao});
    Exec(
        "insert into LCTOFISENTFUNRURALAQUISICAO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, VALORBRUTO, CONTRIBPREVID, RAT, "
        "SENAR) values (1, :k, :s, :b, :c, :r, :n)",
        {chave, seq, bruto, contrib, rat, senar});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(),
                  {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
    return Imprimir("RuralProduceAcquisition", values);
  }
};

const char* const kAntonio = "Fornecedor: 30  ANTONIO PRODUTOR";
const char* const kBento = "Fornecedor: 31  BENTO AGRICULTOR";
const String kOpcao1 = "T30 ***Totais Comercialização da Produção ";
const String kOpcao2 = "T30 ***Totais Folha de Pagamento ";
const String kPeriodo = "T30 Total do Período de 01/01/2026 a 31/01/2026";

// One establishment: model 1 groups by supplier (the two-line entry once, 1.000,00), model 2 by establishment with a
// line per supplier. The supplier that ends the first option opens its own group in the second.
TEST_P(RuralProduceAcquisition, OneEstablishment) {
  auto r = Run({{"pCodigoEstab", "1"}, {"pModelo", "1"}, {"pQuebra", "2"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"Q30 " + String(kAntonio), "D 1", "T30 Total " + String(kAntonio) + "|1.000,00|1.000,00|12,00|1,00|2,00",
                   "Q30 ", "Q30 " + String(kBento), "D 2",
                   "T30 Total " + String(kBento) + "|500,00|500,00|6,00|0,50|1,00", "Q30 ",
                   kOpcao1 + "|1.500,00|1.500,00|18,00|1,50|3,00", "Q30 ", "Q30 " + String(kBento), "D 4",
                   "T30 Total " + String(kBento) + "|200,00|200,00|0,00|0,00|0,40", "Q30 ",
                   kOpcao2 + "|200,00|200,00|0,00|0,00|0,40", "Q30 ", kPeriodo + "|1.700,00|1.700,00|18,00|1,50|3,40",
                   "--"}));
  r = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pQuebra", "1"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"T30 30  ANTONIO PRODUTOR|1.000,00|1.000,00|12,00|1,00|2,00",
                   "T30 31  BENTO AGRICULTOR|500,00|500,00|6,00|0,50|1,00", "Q30 ",
                   kOpcao1 + "|1.500,00|1.500,00|18,00|1,50|3,00", "Q30 ",
                   "T30 31  BENTO AGRICULTOR|200,00|200,00|0,00|0,00|0,40", "Q30 ",
                   kOpcao2 + "|200,00|200,00|0,00|0,00|0,40", "Q30 ", "Q30 ",
                   kPeriodo + "|1.700,00|1.700,00|18,00|1,50|3,40", "--"}));
  EXPECT_EQ(r->Values(12, "etiNrLcto"), Lista{"Fornecedor"});
  // The supplier on a line of its own, the amounts under it without caption.
  r = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}, {"pListarInfAdicional", "1"}});
  const Lista propria = r->rec.Linhas();
  EXPECT_EQ((Lista{propria.begin(), propria.begin() + 2}),
            (Lista{"Q30 30  ANTONIO PRODUTOR", "T30 |1.000,00|1.000,00|12,00|1,00|2,00"}));
}

// Several establishments: by establishment with the suppliers at level 1, or by supplier with each establishment's
// documents and a sub-total captioned "Total ".
TEST_P(RuralProduceAcquisition, SeveralEstablishments) {
  auto r = Run({{"pModelo", "2"}, {"pQuebra", "2"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"Q30 Filial: 0001  LOJA 1.1 - L1", "T48 30  ANTONIO PRODUTOR|1.000,00|1.000,00|12,00|1,00|2,00",
                   "T48 31  BENTO AGRICULTOR|500,00|500,00|6,00|0,50|1,00",
                   "T30 Total Filial: 0001  L1|1.500,00|1.500,00|18,00|1,50|3,00", "Q30 ",
                   "Q30 Filial: 0002  LOJA 1.2 - L2", "T48 30  ANTONIO PRODUTOR|300,00|300,00|3,60|0,30|0,60",
                   "T30 Total Filial: 0002  L2|300,00|300,00|3,60|0,30|0,60", "Q30 ", "Q30 ",
                   kOpcao1 + "|1.800,00|1.800,00|21,60|1,80|3,60", "Q30 ", "Q30 Filial: 0001  LOJA 1.1 - L1",
                   "T48 31  BENTO AGRICULTOR|200,00|200,00|0,00|0,00|0,40",
                   "T30 Total Filial: 0001  L1|200,00|200,00|0,00|0,00|0,40", "Q30 ", "Q30 ",
                   kOpcao2 + "|200,00|200,00|0,00|0,00|0,40", "Q30 ", kPeriodo + "|2.000,00|2.000,00|21,60|1,80|4,00",
                   "--"}));
  r = Run({{"pModelo", "1"}, {"pQuebra", "1"}});
  const Lista linhas = r->rec.Linhas();
  EXPECT_EQ((Lista{linhas.begin(), linhas.begin() + 10}),
            (Lista{"Q30 " + String(kAntonio), "Q48 0001  L1", "D 1", "T48 Total |1.000,00|1.000,00|12,00|1,00|2,00",
                   "Q30 ", "Q48 0002  L2", "D 3", "T48 Total |300,00|300,00|3,60|0,30|0,60",
                   "T30 Total " + String(kAntonio) + "|1.300,00|1.300,00|15,60|1,30|2,60", "Q30 "}));
  // A supplier's selection.
  r = Run({{"pModelo", "2"}, {"pQuebra", "2"}, {"pCodigoPessoa", "30"}});
  EXPECT_EQ(r->Values(10, "etiTotal").back(), "Total do Período de 01/01/2026 a 31/01/2026");
  EXPECT_EQ(r->Values(10, "TValorContabil").back(), "1.300,00");
}

// Indicator lines at level 3 with their documents and total; an option without rows prints its zero total; a model
// other than 1 and 2 prints nothing.
TEST_P(RuralProduceAcquisition, IndicatorsAndEmptyOption) {
  auto r = Run({{"pCodigoEstab", "1"}, {"pModelo", "1"}, {"pDetalharValoresIndicativo", "1"}});
  const Lista linhas = r->rec.Linhas();
  EXPECT_EQ((Lista{linhas.begin(), linhas.begin() + 6}),
            (Lista{"Q30 " + String(kAntonio),
                   "Q66 1 Aquisição de produtor rural pessoa física ou segurado especial em geral", "D 1",
                   "T66 Total|1.000,00|1.000,00|12,00|1,00|2,00", "Q30 ",
                   "T30 Total " + String(kAntonio) + "|1.000,00|1.000,00|12,00|1,00|2,00"}));
  r = Run({{"pModelo", "2"}, {"pQuebra", "2"}, {"pDetalharValoresIndicativo", "1"}});
  EXPECT_EQ(r->Values(10, "etiTotal")[3],
            "4 Aquisição de produtor rural pessoa física ou segurado especial em geral - Produção isenta (Lei "
            "13.606/2018)");
  Exec("delete from LCTOFISENTFUNRURAL where OPCAOTRIBPRODUTORRURAL = 2");
  r = Run({{"pCodigoEstab", "1"}, {"pModelo", "2"}});
  const Lista semFolha = r->rec.Linhas();
  EXPECT_NE(std::find(semFolha.begin(), semFolha.end(), kOpcao2 + "|0,00|0,00|0,00|0,00|0,00"), semFolha.end());
  EXPECT_TRUE(Run({{"pModelo", "3"}})->rec.Linhas().empty());
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
  booktest::Painel p("RuralProduceAcquisition");
  p.Mudar("pModelo", "2");
  EXPECT_TRUE(p.Habilitado("pListarInfAdicional"));
  p.Mudar("pModelo", "1");
  EXPECT_FALSE(p.Habilitado("pListarInfAdicional"));
}

INSTANTIATE_TEST_SUITE_P(Backends, RuralProduceAcquisition, ::testing::Values("sqlite", "pg"));

}  // namespace
