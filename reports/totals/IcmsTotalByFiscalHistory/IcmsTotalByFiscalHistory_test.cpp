// The ICMS totals by fiscal history: a key's ICMS and ST on one line, the ST of a key without ICMS after a key
// without ST on a line of its own, the lines of special operations absent, documents without a history.
#include <memory>

#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

// Entry documents of January 2026 in two establishments, built so that the keys differ in what
// they carry: ICMS with ST, ICMS alone, ST alone, and no history at all. Each test runs the report
// through Run and compares the printed lines, or the values of one section, with literal lists.
// The expected figures therefore depend on the order and the amounts of the documents in SetUp.
class IcmsTotalByFiscalHistory : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // inserts below would still run.
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    Exec("insert into HISTORICOFIS (CODIGOEMPRESA, CODIGOHISTFIS, DESCRHISTFIS) values (1, 5, 'Compra para revenda')");
    Exec("insert into HISTORICOFIS (CODIGOEMPRESA, CODIGOHISTFIS, DESCRHISTFIS) values (1, 6, 'Uso e consumo')");
    // ICMS with its ST and a value excluded from the value added; a line of a special operation.
    const int a = Documento("ENT", 1, 20, "2026-01-05", 101,
                            {{1403, 1, 12, 1000, 1000, 120}, {1403, 13, 12, 0, 250, 30}, {1949, 1, 0, 40, 0, 0, 0, 40}});
    // Only the type 1 row of CFOP 1403 gets the 100, which comes back as the last column of
    // history 5.
    Exec("update LCTOFISENTCFOP set VALOREXVALORADICIONAL = 100 where CHAVELCTOFISENT = :k and CODIGOCFOP = 1403 and "
         "TIPOIMPOSTO = 1",
         {a});
    // Marks the CFOP 1949 line as the special operation: its 40 must stay out, so history 5 shows
    // 1.000,00 and not 1.040,00.
    Exec("update LCTOFISENTCFOP set CODIGOOPERACAOFIS = 1400 where CHAVELCTOFISENT = :k and CODIGOCFOP = 1949", {a});
    Historico(a, 5);
    Historico(Documento("ENT", 1, 20, "2026-01-06", 102, {{1556, 1, 17, 200, 200, 34}}), 6);  // ICMS only
    // History 7 has no row in HISTORICOFIS and so prints as unknown. Its 15 of ST follows history
    // 6, which has none, and must not be added to that line.
    Historico(Documento("ENT", 1, 20, "2026-01-07", 103, {{1403, 13, 17, 0, 90, 15}}), 7);     // ST only, unknown
    // Without a call to Historico the document keeps an empty code, and its line comes before
    // history 5.
    Documento("ENT", 1, 20, "2026-01-08", 104, {{1102, 1, 12, 50, 50, 6}});                    // no history
    // The one document of establishment 2; it shows only in runs without pCodigoEstab 1, taking
    // the period from 1.250,00 to 1.260,00.
    Historico(Documento("ENT", 2, 20, "2026-01-09", 105, {{1403, 1, 12, 10, 10, 1.2}}), 5);
  }
  void Historico(int chave, int codigo) {
    Exec("update LCTOFISENT set CODIGOHISTFIS = :h where CHAVELCTOFISENT = :k", {codigo, chave});
  }
  // Entries and exits have separate key sequences, so the same key can exist in both tables and
  // each needs its own update.
  void HistoricoSaida(int chave, int codigo) {
    Exec("update LCTOFISSAI set CODIGOHISTFIS = :h where CHAVELCTOFISSAI = :k", {codigo, chave});
  }
  // The defaults go in front of the caller's values, so that a test can give pTipoMovimento again
  // and have its own value count.
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("IcmsTotalByFiscalHistory", values);
  }
};

// Model 2 gives one line per history. The period adds them up: 50 + 1.000 + 200 + 0 = 1.250 of
// value, 6 + 120 + 34 = 160 of ICMS and 30 + 15 = 45 of ST.
TEST_P(IcmsTotalByFiscalHistory, TotalsOfOneEstablishment) {
  auto r = Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"Q30 - Entradas", "Q30 ", "T48   Histórico desconhecido|50,00|50,00|6,00|0,00|0,00|0,00|0,00",
                   "T48 5  Compra para revenda|1.000,00|1.000,00|120,00|0,00|0,00|30,00|100,00",
                   "T48 6  Uso e consumo|200,00|200,00|34,00|0,00|0,00|0,00|0,00",
                   "T48 7  Histórico desconhecido|0,00|0,00|0,00|0,00|0,00|15,00|0,00", "Q30 ",
                   "T30 Total de Entradas do Período|1.250,00|1.250,00|160,00|0,00|0,00|45,00|100,00", "--"}));
  EXPECT_EQ(r->Values(12, "etiNrLcto"), Lista{"Histórico"});
}

// With no establishment chosen, history 5 gets a subtotal for each of its two establishments
// before its own total: 1.000 + 10 = 1.010 of value and 120 + 1,20 = 121,20 of ICMS.
TEST_P(IcmsTotalByFiscalHistory, DocumentsUnderHistoriesAndEstablishments) {
  auto r = Run({{"pModelo", "1"}, {"pQuebra", "1"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"Q30 - Entradas",
                   "Q30 ",
                   "Q48 Histórico:   Histórico desconhecido",
                   "Q66 0001  L1",
                   "D 4",
                   "T66 Total 0001  L1|50,00|50,00|6,00|0,00|0,00|0,00|0,00",
                   "T48 Total Histórico:   Histórico desconhecido|50,00|50,00|6,00|0,00|0,00|0,00|0,00",
                   "Q30 ",
                   "Q48 Histórico: 5  Compra para revenda",
                   "Q66 0001  L1",
                   "D 1",
                   "T66 Total 0001  L1|1.000,00|1.000,00|120,00|0,00|0,00|30,00|100,00",
                   "Q30 ",
                   "Q66 0002  L2",
                   "D 5",
                   "T66 Total 0002  L2|10,00|10,00|1,20|0,00|0,00|0,00|0,00",
                   "T48 Total Histórico: 5  Compra para revenda|1.010,00|1.010,00|121,20|0,00|0,00|30,00|100,00",
                   "Q30 ",
                   "Q48 Histórico: 6  Uso e consumo",
                   "Q66 0001  L1",
                   "D 2",
                   "T66 Total 0001  L1|200,00|200,00|34,00|0,00|0,00|0,00|0,00",
                   "T48 Total Histórico: 6  Uso e consumo|200,00|200,00|34,00|0,00|0,00|0,00|0,00",
                   "Q30 ",
                   "Q48 Histórico: 7  Histórico desconhecido",
                   "Q66 0001  L1",
                   "D 3",
                   "T66 Total 0001  L1|0,00|0,00|0,00|0,00|0,00|15,00|0,00",
                   "T48 Total Histórico: 7  Histórico desconhecido|0,00|0,00|0,00|0,00|0,00|15,00|0,00",
                   "Q30 ",
                   "T30 Total de Entradas do Período|1.260,00|1.260,00|161,20|0,00|0,00|45,00|100,00",
                   "--"}));
  // The special operation's line is in no document line.
  EXPECT_EQ(r->Values(9, "RValorContabil"), (Lista{"50,00", "1.000,00", "10,00", "200,00", "0,00"}));
}

// An exit numbered as an entry prints its own date; a cancelled one prints nothing, though an entry shares its key.
TEST_P(IcmsTotalByFiscalHistory, ExitsNumberedAsEntries) {
  // Keys 1 and 2 are given explicitly because the entries of SetUp already hold them.
  HistoricoSaida(Documento(1, "SAI", 1, 20, "2026-01-15", 201, {{5102, 1, 12, 300, 300, 36}}), 5);
  HistoricoSaida(Documento(2, "SAI", 1, 20, "2026-01-16", 202, {{5102, 1, 12, 900, 900, 108}}), 5);
  Exec("update LCTOFISSAI set CANCELADA = '1' where CHAVELCTOFISSAI = 2");
  auto r = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}});
  EXPECT_EQ(r->rec.Linhas(),
            (Lista{"Q30 - Saídas", "Q30 ", "Q48 Histórico: 5  Compra para revenda", "D 1",
                   "T48 Total Histórico: 5  Compra para revenda|300,00|300,00|36,00|0,00|0,00|0,00|0,00", "Q30 ",
                   "T30 Total de Saídas do Período|300,00|300,00|36,00|0,00|0,00|0,00|0,00", "--"}));
  // With both movements the exit with key 1 must show 15/01/2026, not the 05/01/2026 of the entry
  // with key 1. The entry of 09/01 is absent because it belongs to establishment 2.
  auto ambos = Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(ambos->Values(9, "RDataLctoFis"),
            (Lista{"08/01/2026", "05/01/2026", "06/01/2026", "07/01/2026", "15/01/2026"}));
}

// Every test runs once per backend against the same expected lists, so a difference in SQL or
// ordering between the two shows up as a failure.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsTotalByFiscalHistory, ::testing::Values("sqlite", "pg"));

}  // namespace
