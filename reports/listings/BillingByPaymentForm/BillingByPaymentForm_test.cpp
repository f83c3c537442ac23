// The billing statement by payment form over January and February: sales and purchases paid cash, in instalments
// and otherwise, EFD receipts counted as other, the columns of the forms asked closing up, and the CFOP check run
// once however many rows the main data set has.
#include "reports/listings/common/testing/BillingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class BillingByPaymentForm : public listingtest::BillingTest {
 protected:
  void SetUp() override {
    BillingTest::SetUp();
    if (IsSkipped()) return;
    Operacao(501, "Faturamento federal");
    Operacao(504, "Compras");
    Documento("SAI", 1, 1, 20, "2026-01-05", 5102, 100, 0);
    Documento("SAI", 1, 2, 21, "2026-01-06", 5405, 200, 1);
    Documento("SAI", 1, 1, 22, "2026-01-07", 5102, 300);
    Documento("ENT", 1, 1, 25, "2026-01-08", 1102, 50, 0);
    Documento("ENT", 1, 1, 26, "2026-01-09", 1102, 70, 2);
    // The head office's sale of a CFOP that is no billing, and one of company 2.
    Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, FORMAFATURAMENTO) values (1, "
        "1, 5949, 'Outras saídas', 0, 1)");
    Documento("SAI", 1, 1, 20, "2026-01-10", 5949, 999, 0);
    Documento("SAI", 2, 1, 20, "2026-01-10", 5102, 5, 0);
    Exec(
        "insert into EFDF100DEMAISDOC (CODIGOEMPRESA, CODIGOESTAB, CHAVEEFDF100, DATALCTOFIS, VALOROPER, "
        "FORMAFATURAMENTO) values (1, 1, 1, '2026-01-15', 40, '501'), (1, 1, 2, '2026-01-16', 10, '504'), (1, 1, 3, "
        "'2026-02-16', -500, '504')");
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pCompetInicial", "01/01/2026"},
                                   {"pCompetFinal", "28/02/2026"},
                                   {"pFormaPGTO", "0;1;2"}});
    return Print("BillingByPaymentForm", values);
  }
  static Lista Linhas(const ListingRun& r, int colunas) {
    std::vector<const char*> nomes{"etiTextoMes", "etiTextoAno"};
    const char* const valores[] = {"etiTotalFaturado",       "etiTotalFaturadoAVista", "etiTotalFaturadoAPrazo",
                                   "etiTotalFaturadoOutros", "etiTotalCompras",        "etiTotalComprasAVista",
                                   "etiTotalComprasAPrazo",  "etiTotalComprasOutros"};
    Lista out;
    for (const RecordedEvent& s : r.Sections(11)) {
      String linha = s.Value("etiTextoMes") + "|" + s.Value("etiTextoAno");
      for (int i = 0; i < colunas; ++i) linha += "|" + s.Value(valores[i]);
      out.push_back(linha);
    }
    return out;
  }
};

TEST_P(BillingByPaymentForm, CashInstalmentsAndOther) {
  auto r = Run({});
  EXPECT_EQ(Linhas(*r, 4), (Lista{"JANEIRO|2026|640,00|100,00|200,00|340,00", "FEVEREIRO|2026|0,00|0,00|0,00|0,00",
                                  "TOTAL||640,00|100,00|200,00|340,00"}));
  EXPECT_EQ(r->Values(1, "etiTitulo"), Lista{"Demonstrativo Mensal do Faturamento"});
  r = Run({{"pModelo", "2"}});
  EXPECT_EQ(Linhas(*r, 8), (Lista{"JANEIRO|2026|640,00|100,00|200,00|340,00|130,00|50,00|0,00|80,00",
                                  "FEVEREIRO|2026|0,00|0,00|0,00|0,00|-500,00|0,00|0,00|-500,00",
                                  "TOTAL||640,00|100,00|200,00|340,00|-370,00|50,00|0,00|-420,00"}));
  // The state billing counts the same sales; the first establishment alone.
  EXPECT_EQ(Linhas(*Run({{"pTipoFaturamento", "502"}, {"pCodigoEstab", "1"}}), 4)[0],
            "JANEIRO|2026|400,00|100,00|0,00|300,00");
  // No form asked: the receipts alone, in the total (the columns of the forms are hidden).
  EXPECT_EQ(Linhas(*Run({{"pFormaPGTO", ""}}), 4)[0], "JANEIRO|2026|40,00|||");
}

// The columns take the layout's positions, a column apart, so that amounts as wide as their columns print apart
// (`BillingByPaymentForm -p pModelo=2` on the demo printed the total line's "9.647.509,2512.129.385,38").
TEST_P(BillingByPaymentForm, TheColumnsOfTheFormsAskedCloseUp) {
  const struct {
    const char* Formas;
    int Vista, Prazo, Outros;     // Left of the billing columns, 0 when hidden
    int CVista, CPrazo, COutros;  // and of the purchases columns
  } casos[] = {{"0;1;2", 210, 294, 378, 546, 630, 714},
               {"0;2", 210, 0, 294, 546, 0, 630},
               {"2", 0, 0, 210, 0, 0, 546},
               {"1-2", 0, 210, 294, 0, 546, 630}};
  for (const auto& c : casos) {
    auto r = Run({{"pFormaPGTO", c.Formas}, {"pModelo", "2"}});
    auto left = [&r](const char* nome) {
      const TnpqLabel* l = r->rep.LabelByName(nome);
      return l->Visible() ? l->Left() : 0;
    };
    EXPECT_EQ((std::vector<int>{left("etiTotalFaturadoAVista"), left("etiTotalFaturadoAPrazo"),
                                left("etiTotalFaturadoOutros"), left("etiTotalComprasAVista"),
                                left("etiTotalComprasAPrazo"), left("etiTituloComprasOutros")}),
              (std::vector<int>{c.Vista, c.Prazo, c.Outros, c.CVista, c.CPrazo, c.COutros}))
        << c.Formas;
  }
  EXPECT_FALSE(Run({})->rep.LabelByName("etiTotalComprasAVista")->Visible());
  // Every amount of a line, the totals' included, ends a column before the next begins.
  auto r = Run({{"pModelo", "2"}});
  std::vector<const TnpqLabel*> linha;
  for (const char* nome :
       {"etiTotalFaturado", "etiTotalFaturadoAVista", "etiTotalFaturadoAPrazo", "etiTotalFaturadoOutros",
        "etiTotalCompras", "etiTotalComprasAVista", "etiTotalComprasAPrazo", "etiTotalComprasOutros"})
    linha.push_back(r->rep.LabelByName(nome));
  for (size_t i = 1; i < linha.size(); ++i)
    EXPECT_GE(linha[i]->Left() - (linha[i - 1]->Left() + linha[i - 1]->Width()), 6)
        << linha[i - 1]->Name() << " runs into " << linha[i]->Name();
}

TEST_P(BillingByPaymentForm, TheCfopCheckRunsOnceAfterTheLastRow) {
  // Company 1 has two establishment rows and company 2 one.
  auto r = Run({{"pCodigoEmpresa", "1-2"}, {"pAssinCont", "1"}, {"pCodigoCont", "9"}});
  EXPECT_EQ(r->Mensagens(),
            (Lista{"Empresa: 0001 EMPRESA 1 LTDA - Contador não cadastrado.",
                   "Empresa: 0002 EMPRESA 2 LTDA - Contador não cadastrado.",
                   "Empresa: 0001 - Estab.: 0001 - CFOP 5.949 é de faturamento e não tem código de totalizador (501 "
                   "a 505)."}));
  EXPECT_EQ(r->Progressos(), 3);
  EXPECT_EQ(r->Sections(11).size(), 6u);
  EXPECT_THROW(Run({{"pTipoFaturamento", ""}}), Exception);
  EXPECT_THROW(Run({{"pCompetFinal", ""}}), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, BillingByPaymentForm, ::testing::Values("sqlite", "pg"));

}  // namespace
