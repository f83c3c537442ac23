// The totals by municipality: the municipality's code in the caption, the documents without a municipality, the
// freight-only mode with one establishment (its state) and with several (refused), and with the panel's state.
#include <memory>

#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

// Runs the municipality totals against a small set of fiscal documents and compares the printed
// captions and amounts. SetUp books six documents over two establishments, then Municipio stamps
// state, municipality and model on five of them. Run adds the common parameters to those of a case
// and prints the report. The expected lists therefore depend on which documents the establishment,
// movement and freight options let through.
class TaxTotalByMunicipality : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this return the
    // inserts below would still run.
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    // The four codes differ from one another, so a caption taken from the wrong column shows up in
    // CodeInTheCaption.
    Exec(
        "update MUNICIPIO set CODIGOFEDERAL = '7107', CODIGOESTAD = '100', CODIGORAIS = 4105, CODIGOSECUND = 'S1' "
        "where SIGLAESTADO = 'SP' and CODIGOMUNIC = 1");
    Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3, 'Campinas')");
    Municipio(Documento("ENT", 1, 20, "2026-01-05", 101, {{1102, 1, 12, 1000, 1000, 120}}), "ENT", "SP", 1);
    Municipio(Documento("ENT", 2, 20, "2026-01-06", 102, {{1102, 1, 12, 500, 500, 60}}), "ENT", "SP", 3);
    Municipio(Documento("SAI", 1, 20, "2026-01-10", 201, {{5102, 1, 17, 300, 300, 51}}), "SAI", "SP", 1);
    // Left without Municipio on purpose: it is the document behind "Município Não Identificado".
    Documento("SAI", 1, 20, "2026-01-11", 202, {{5102, 1, 17, 100, 100, 17}});  // no municipality
    // Transport documents: one in the first establishment's state, one in another.
    Municipio(Documento("SAI", 1, 20, "2026-01-12", 203, {{5352, 1, 12, 80, 80, 9.6}}), "SAI", "SP", 3, "57");
    // The second freight document differs in both establishment and state, so FreightOnly can tell
    // the two selections apart.
    Municipio(Documento("SAI", 2, 20, "2026-01-13", 204, {{5352, 1, 12, 40, 40, 4.8}}), "SAI", "RS", 2, "57");
  }
  // The side completes both the table and the key column: "ENT" gives LCTOFISENT and
  // CHAVELCTOFISENT. The values themselves are bound.
  void Municipio(int chave, const String& lado, const String& uf, int municipio, const String& modelo = "55") {
    Exec("update LCTOFIS" + lado + " set SIGLAESTADO = :uf, CODIGOMUNIC = :m, CDMODELO = :c where CHAVELCTOFIS" + lado +
             " = :k",
         {uf, municipio, modelo, chave});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    // The common values go in front, so a case's own pTipoMovimento comes after the default "1;2".
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoImposto", "1"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("TaxTotalByMunicipality", values);
  }
};

TEST_P(TaxTotalByMunicipality, CodeInTheCaption) {
  const struct {
    const char* Opcao;
    const char* Legenda;
  } casos[] = {{"0", "São Paulo"},        {"1", "São Paulo (7107)"}, {"2", "São Paulo (100)"},
               {"3", "São Paulo"},        {"4", "São Paulo (4105)"}, {"5", "São Paulo (S1)"}};
  for (const auto& c : casos) {
    // Establishment 1 with entries only leaves document 101, hence 1.000,00 and 120,00; document
    // 102 belongs to establishment 2.
    auto r = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}, {"pIncluirCodigoMunicipio", c.Opcao}});
    EXPECT_EQ(r->rec.Linhas(),
              (Lista{"Q30 - Entradas", "Q30 ", String("Q30 ") + c.Legenda, "D 1",
                     String("T30 Total ") + c.Legenda + "|1.000,00|1.000,00|120,00|0,00|0,00", "Q30 ",
                     "T30 Total de Entradas do Período de 01/01/2026 a 31/01/2026|1.000,00|1.000,00|120,00|0,00|0,00",
                     "--"}))
        << c.Opcao;
  }
}

// Several establishments, totals: every municipality with its establishments; one without a municipality.
TEST_P(TaxTotalByMunicipality, MunicipalitiesAndTheUnidentified) {
  // No pCodigoEstab is given, so both establishments enter and Porto Alegre appears through
  // establishment 2.
  auto r = Run({{"pModelo", "2"}, {"pQuebra", "1"}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(r->Values(8, "etiQuebra"),
            (Lista{"- Saídas", "", "Município Não Identificado", "", "São Paulo", "", "Porto Alegre", "", "Campinas",
                   ""}));
  EXPECT_EQ(r->Values(10, "etiTotal"),
            (Lista{"0001  L1", "Total Município Não Identificado", "0001  L1", "Total São Paulo", "0002  L2",
                   "Total Porto Alegre", "0001  L1", "Total Campinas",
                   "Total de Saídas do Período de 01/01/2026 a 31/01/2026"}));
  // With one establishment the municipalities print as plain total lines, without establishment
  // lines, and Porto Alegre drops out.
  auto um = Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(um->Values(12, "etiNrLcto"), Lista{"Município"});
  EXPECT_EQ(um->Values(10, "etiTotal"),
            (Lista{"Município Não Identificado", "São Paulo", "Campinas",
                   "Total de Saídas do Período de 01/01/2026 a 31/01/2026"}));
}

// Freight only: the exits of the establishment's state whatever the movement asked; a list of establishments is
// refused before anything prints; with the panel's state, movement and state as chosen.
TEST_P(TaxTotalByMunicipality, FreightOnly) {
  // Asks for entries and for RS, yet expects the exits of the establishment's own state: only
  // document 203 with its 80,00 remains.
  auto um = Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}, {"pSomenteFrete", "1"},
                 {"pSiglaEstado", "RS"}});
  EXPECT_EQ(um->Values(10, "etiTotal"),
            (Lista{"Campinas", "Total de Saídas do Período de 01/01/2026 a 31/01/2026"}));
  EXPECT_EQ(um->Values(10, "TValorContabil"), (Lista{"80,00", "80,00"}));
  // A list, no establishment and a range: none of them names a single establishment.
  for (const char* estab : {"1,2", "", "1-2"}) {
    totalstest::TotalsRun r("TaxTotalByMunicipality");
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
             {"pTipoImposto", "1"},   {"pTipoMovimento", "2"},        {"pSomenteFrete", "1"},
             {"pCodigoEstab", estab}};
    EXPECT_THROW(booktest::Imprimir(r, v), Exception) << estab;
    // The refusal has to come before any section is drawn.
    EXPECT_TRUE(r.Drawn().empty()) << estab;
  }
  // With pFreteOutroEstado the state of the panel counts, so RS selects document 204 of
  // establishment 2.
  auto outro = Run({{"pModelo", "2"}, {"pQuebra", "1"}, {"pSomenteFrete", "1"}, {"pFreteOutroEstado", "1"},
                    {"pSiglaEstado", "RS"}});
  EXPECT_EQ(outro->Values(10, "etiTotal"),
            (Lista{"0002  L2", "Total Porto Alegre", "Total de Saídas do Período de 01/01/2026 a 31/01/2026"}));
}

// Each test runs once per database backend named here.
INSTANTIATE_TEST_SUITE_P(Backends, TaxTotalByMunicipality, ::testing::Values("sqlite", "pg"));

}  // namespace
