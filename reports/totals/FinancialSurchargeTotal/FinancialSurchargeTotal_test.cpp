// The financial surcharges: a line per exit with a surcharge (six-digit numbers, series with its subseries), the
// establishment's total, the establishment's line only with several of them and only for one with surcharges, a
// cancelled exit left out and an exit whose party is missing from the register kept.
#include <algorithm>
#include <iterator>

#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class FinancialSurchargeTotal : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    Acrescimo(Documento("SAI", 1, 20, "2026-01-10", 123, {{5102, 1, 17, 1000, 1000, 170}}), 25.5);
    const int subserie = Documento("SAI", 1, 20, "2026-01-11", 124, {{5102, 1, 17, 200, 200, 34}});
    Acrescimo(subserie, 4);
    Exec("update LCTOFISSAI set SERIENF = 'B', SUBSERIENF = '1', NUMERONFFINAL = 126 where CHAVELCTOFISSAI = :k",
         {subserie});
    // No surcharge; cancelled; a party not in the register; another establishment; another month.
    Documento("SAI", 1, 20, "2026-01-12", 125, {{5102, 1, 17, 300, 300, 51}});
    const int cancelada = Documento("SAI", 1, 20, "2026-01-13", 126, {{5102, 1, 17, 400, 400, 68}});
    Acrescimo(cancelada, 9);
    Exec("update LCTOFISSAI set CANCELADA = '1' where CHAVELCTOFISSAI = :k", {cancelada});
    Acrescimo(Documento("SAI", 1, 99, "2026-01-14", 127, {{5102, 1, 17, 50, 50, 8.5}}), 1);
    Acrescimo(Documento("SAI", 2, 20, "2026-01-15", 7, {{5102, 1, 17, 80, 80, 13.6}}), 2);
    Acrescimo(Documento("SAI", 1, 20, "2026-02-01", 128, {{5102, 1, 17, 90, 90, 15.3}}), 3);
  }
  void Acrescimo(int chave, double valor) {
    Exec("update LCTOFISSAI set ACRESCIMOFINANCEIRO = :a where CHAVELCTOFISSAI = :k", {valor, chave});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
    return Imprimir("FinancialSurchargeTotal", values);
  }
  // Each printed line: texts, document lines and totals.
  static Lista Linhas(const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& s : r.Drawn()) {
      if (s.Number == 9)
        out.push_back(s.Value("RNrLcto") + "|" + s.Value("RNumeroNF") + "|" + s.Value("RNumeroNFFinal") + "|" +
                      s.Value("RSerie") + "|" + s.Value("RDataSaida") + "|" + s.Value("RCliente") + "|" +
                      s.Value("RValorContabil") + "|" + s.Value("RAcresFinanceiro"));
      else if (s.Number == 10)
        out.push_back("Total|" + s.Value("TValorContabil") + "|" + s.Value("TAcresFinanceiro"));
      else if (s.Number == 11)
        out.push_back("> " + s.Value("RTexto"));
    }
    return out;
  }
};

// The column titles stand a blank column apart, and each amount under its title's right edge
// (`fisrep run FinancialSurchargeTotal` on the demo printed "Valor ContábilAcrés. Financeiro").
TEST_P(FinancialSurchargeTotal, TheColumnTitlesStandApartOverTheirAmounts) {
  auto r = Run({});
  const int coluna = 6;  // layout units
  auto caracteres = [](const String& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  // The columns a title's caption takes: [first, last + 1).
  auto ocupa = [&](const char* nome) {
    const TnpqLabel* l = r->rep.LabelByName(nome);
    const int largura = caracteres(l->Caption()) * coluna;
    const int inicio = l->Alignment() == taRightJustify ? l->Left() + l->Width() - largura : l->Left();
    return std::pair{inicio, inicio + largura};
  };
  const char* const titulos[] = {"etiNrLcto",    "etiNumeroNF", "etiEspecie",       "etiSerie",
                                 "etiDataSaida", "etiCliente",  "etiValorContabil", "etiAcresFinanceiro"};
  for (size_t i = 1; i < std::size(titulos); ++i)
    EXPECT_GE(ocupa(titulos[i]).first - ocupa(titulos[i - 1]).second, coluna)
        << titulos[i - 1] << " runs into " << titulos[i];
  for (const auto& [titulo, valor] : {std::pair{"etiValorContabil", "RValorContabil"},
                                      {"etiAcresFinanceiro", "RAcresFinanceiro"},
                                      {"etiAcresFinanceiro", "TAcresFinanceiro"}}) {
    const TnpqLabel* t = r->rep.LabelByName(titulo);
    const TnpqLabel* v = r->rep.LabelByName(valor);
    EXPECT_EQ(t->Left() + t->Width(), v->Left() + v->Width()) << valor;
  }
}

TEST_P(FinancialSurchargeTotal, ExitsWithASurchargePerEstablishment) {
  const Lista primeira = {"1|000123|000123|1|10/01/2026|20  ALFA COMERCIO LTDA|1.000,00|25,50",
                          "2|000124|000126|B/1|11/01/2026|20  ALFA COMERCIO LTDA|200,00|4,00",
                          "5|000127|000127|1|14/01/2026|99  |50,00|1,00", "Total|1.250,00|30,50"};
  Lista varias = {"> Filial: L1", "> "};
  varias.insert(varias.end(), primeira.begin(), primeira.end());
  for (const char* l : {"> ", "> Filial: L2", "> ", "6|000007|000007|1|15/01/2026|20  ALFA COMERCIO LTDA|80,00|2,00",
                        "Total|80,00|2,00", "> "})
    varias.push_back(l);
  EXPECT_EQ(Linhas(*Run({})), varias);
  Lista uma = primeira;
  uma.push_back("> ");
  EXPECT_EQ(Linhas(*Run({{"pCodigoEstab", "1"}})), uma);
  // An establishment without surcharges prints nothing, not even its line.
  Exec("update LCTOFISSAI set ACRESCIMOFINANCEIRO = 0 where CODIGOESTAB = 2");
  EXPECT_EQ(Linhas(*Run({{"pCodigoEstab", "1,2"}})), (Lista{varias.begin(), varias.begin() + 7}));
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, FinancialSurchargeTotal, ::testing::Values("sqlite", "pg"));

}  // namespace
