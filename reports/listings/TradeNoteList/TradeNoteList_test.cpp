// The trade-note list on the listings' fixture office: the open instalments grouped by party with establishment
// and period totals, grouped by due day, only those due before a base date, the detail mode's city, telephone and
// observation line, and the panel's rules.
#include "host/data/DMClientDataSet.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// Runs the list end to end against a small set of notes and compares the printed sections as text.
// SetUp loads two customers and three notes, Run prints with default parameters that a test can
// override, and Parcelas and Totais read back the instalment and total sections as joined strings.
// One test drives the parameter panel instead of a print.
class TradeNoteList : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so without this check the
    // inserts would still run.
    if (IsSkipped()) return;
    // Customer 10 lives in São Paulo with a telephone; customer 11 in a municipality of RS the register lacks.
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO, CODIGOMUNIC, "
        "DDDFONE, NUMEROFONE) values (10, 'BETA COMERCIO', 2, '0', '1', 'SP', 1, '11', '912345678'), "
        "(11, 'ALFA LTDA', 2, '0', '1', 'RS', 99, null, null)");
    // 501/A at 1.1: 100 due 10/02 with 40 paid on it, 100 due 10/03; 601 at 1.2: 50 due 10/02; 602 at 1.1: 30 due
    // 20/02, paid.
    Nota(1, 1, 501, "A", 10, {{"2026-02-10", 100}, {"2026-03-10", 100}});
    // Customer 11 sorts before customer 10 by name but after it by code, and this note is in the
    // second establishment.
    Nota(2, 2, 601, "", 11, {{"2026-02-10", 50}});
    Nota(3, 1, 602, "", 11, {{"2026-02-20", 30}});
    Exec(
        "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO) values (1, 1, 1, 1, 1, 501, '2026-02-15', 40), "
        "(1, 3, 1, 1, 1, 602, '2026-02-20', 30)");
  }
  // Writes a note and its instalments. The note's own value is 0, so the amounts expected below
  // can only come from the instalments; an empty series is stored as null.
  void Nota(int chave, int estab, int numero, const String& serie, int pessoa,
            std::initializer_list<std::pair<const char*, double>> parcelas) {
    Exec(
        "insert into DUPLICATASAI (CODIGOEMPRESA, CHAVEDUPLICATASAI, CODIGOESTAB, NUMERODUPLICATASAI, SERIEDUPLICATA, "
        "CODIGOPESSOA, DATALCTOFIS, INDTITULO, VALORDUPLICATA) values (1, :k, :s, :n, :r, :p, '2026-01-05', '00', 0)",
        {chave, estab, numero, serie.empty() ? Null : Variant(serie), pessoa});
    // Instalments are numbered from 1 in the order given, which yields the "-1" and "-2" of the
    // printed documents.
    int i = 0;
    for (const auto& [vencimento, valor] : parcelas)
      Exec(
          "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, CODIGOESTAB, "
          "NUMERODUPLICATASAI, DATAVENCIMENTO, VALORPARCELA) values (1, :k, :i, :s, :n, :d, :v)",
          {chave, ++i, estab, numero, vencimento, valor});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    // Defaults go in front of the test's own values. The tests that pass pQuebra "2" or another
    // start date count on the later entry winning.
    values.insert(values.begin(), {{"pDataInicial", "01/02/2026"},
                                   {"pDataFinal", "31/03/2026"},
                                   {"pTipoMovimento", "2"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pQuebra", "1"}});
    return Print("TradeNoteList", values);
  }
  static Lista Parcelas(const ListingRun& r) {
    return r.Linhas(11,
                    {"RPessoa", "RDataVcto", "RTituloCredito", "RDocumento", "RValorParcela", "RValorPgto", "RSaldo"});
  }
  // Reads the printed labels of the total section, whose names end in T, not the parameters that
  // fill them.
  static Lista Totais(const ListingRun& r) { return r.Linhas(12, {"etiTotal", "RValorParcelaT", "RSaldoT"}); }
};

TEST_P(TradeNoteList, OpenInstalmentsByPartyWithEstablishmentAndPeriodTotals) {
  auto r = Run();
  // Establishment outranks name in the order, so BETA of 1.1 comes before ALFA of 1.2. Note 602 is
  // absent: 30 due less 30 paid leaves no balance. The second BETA line has an empty name because
  // its group is already open.
  EXPECT_EQ(Parcelas(*r),
            (Lista{"10  BETA COMERCIO|10/02/2026|00|501/A-1|100,00|40,00|60,00",
                   "|10/03/2026|00|501/A-2|100,00|0,00|100,00", "11  ALFA LTDA|10/02/2026|00|601-1|50,00|0,00|50,00"}));
  // Customer 10 owes 60 + 100 = 160 of 200 and customer 11 all of 50, so the period closes on 250
  // and 210.
  EXPECT_EQ(Totais(*r),
            (Lista{"*** Total do Cliente|200,00|160,00", "*** Total da Filial: 0001  LOJA 1.1 - L1|200,00|160,00",
                   "*** Total do Cliente|50,00|50,00", "*** Total da Filial: 0002  LOJA 1.2 - L2|50,00|50,00",
                   "Total do Período de 01/02/2026 a 31/03/2026|250,00|210,00"}));
  EXPECT_EQ(r->Values(8, "etiQuebra").front(), "Filial: 0001  LOJA 1.1 - L1");
  // Suppliers have no notes here: nothing prints.
  EXPECT_TRUE(Run({{"pTipoMovimento", "1"}})->Sections(11).empty());
}

TEST_P(TradeNoteList, ByDueDayEveryLineNamesItsParty) {
  // Selecting establishment 1 leaves out note 601, though it falls due on the same day as the
  // first instalment of 501.
  auto r = Run({{"pQuebra", "2"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(Parcelas(*r), (Lista{"10  BETA COMERCIO|10/02/2026|00|501/A-1|100,00|40,00|60,00",
                                 "10  BETA COMERCIO|10/03/2026|00|501/A-2|100,00|0,00|100,00"}));
  // One establishment: no establishment lines or totals.
  EXPECT_EQ(Totais(*r), (Lista{"*** Total do Dia 10/02/2026|100,00|60,00", "*** Total do Dia 10/03/2026|100,00|100,00",
                               "Total do Período de 01/02/2026 a 31/03/2026|200,00|160,00"}));
}

TEST_P(TradeNoteList, OnlyThoseDueBeforeTheBaseDate) {
  auto r = Run({{"pTipoPendencia", "2"}, {"pDataBaseNow", "01/03/2026"}, {"pOrdem", "1"}});
  // The instalment due 10/03 falls after the base date and drops out. 501/A-1 shows 60, what is
  // left of 100 after the 40 paid.
  EXPECT_EQ(r->Linhas(11, {"RDocumento", "RSaldo"}), (Lista{"501/A-1|60,00", "601-1|50,00"}));
  // Pendency 2 without a base date is refused.
  EXPECT_THROW(Run({{"pTipoPendencia", "2"}}), Exception);
  // The start falls after the default end of 31/03/2026.
  EXPECT_THROW(Run({{"pDataInicial", "01/04/2026"}}), Exception);
}

TEST_P(TradeNoteList, DetailModeShowsCityTelephoneAndAnObservationLine) {
  // The municipalities are the host's for a run: gone with it, as the runner frees them.
  struct FimDoRun {
    // Declared before the run's result, so it is destroyed after it, and also when the ASSERT
    // below returns early.
    ~FimDoRun() { Nutildb::DestruirDataModules(); }
  } fim;
  // Asks for grouping by day on purpose: the detail mode must still group by party, giving
  // customer 10 one block for two instalments.
  auto r = Run({{"pDetalharParcela", "1"}, {"pQuebra", "2"}});
  // Customer 11 has a state but no matching municipality, hence "Desconhecido - RS", and no
  // telephone, hence the empty last column.
  EXPECT_EQ(r->Linhas(13, {"RPessoaBloco", "RCidade", "RTelefone"}),
            (Lista{"Cliente: 10  BETA COMERCIO|Cidade: São Paulo - SP|Telefone: (11) 91234-5678",
                   "Cliente: 11  ALFA LTDA|Desconhecido - RS|"}));
  // One line for each open instalment, the first of each party included: the name stays in the
  // block and the line carries only the rule.
  const Lista observacoes = r->Values(11, "RPessoa");
  ASSERT_EQ(observacoes.size(), 3u);
  for (const String& o : observacoes) EXPECT_EQ(o, String(80, '_'));
}

TEST_P(TradeNoteList, PanelEnablesTheBaseDateAndTheDetailMode) {
  booktest::Painel painel("TradeNoteList");
  painel.Mudar("pTipoPendencia", "2");
  EXPECT_TRUE(painel.Habilitado("pDataBaseNow"));
  painel.Mudar("pTipoPendencia", "1");
  EXPECT_FALSE(painel.Habilitado("pDataBaseNow"));
  painel.Mudar("pQuebra", "2");
  EXPECT_FALSE(painel.Habilitado("pDetalharParcela"));
  // Disabling the field is not enough; its value must go back to "0" as well.
  EXPECT_EQ(painel.rep.GetParams()->GetValues("pDetalharParcela"), "0");
}

// Each test runs once per backend, so the expected texts must hold on both.
INSTANTIATE_TEST_SUITE_P(Backends, TradeNoteList, ::testing::Values("sqlite", "pg"));

}  // namespace
