// Accounting integration check: the postings of each origin matched to their fiscal entries by origin key (and
// document), per CFOP with account totals and differences; two postings alike in every column both counted; the
// origin and date checks.
#include <tuple>

#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// Runs the integration check against a small set of books and compares the printed sections with
// expected lines. SetUp creates accounts, fiscal entries and postings, some of which must not be
// printed. Run supplies January 2026, company 1, establishment 1 and origin 1 unless a test gives
// other values. The tests then read columns by section number, so the section numbers and
// parameter names of the report are part of what they check.
class AccountingIntegrationCheck : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    // A skip raised in the base SetUp returns only from that method, so without this test the
    // inserts below would still run.
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181");
    // The tuples hold the classification before the description, while the insert takes the
    // description first; hence the changed order in its value list.
    for (const auto& [conta, classif, descr] :
         std::vector<std::tuple<int, const char*, const char*>>{{20, "1.1.2.01", "Clientes"},
                                                                {30, "1.1.3.01", "ICMS a recuperar"},
                                                                {40, "1.1.4.02", "Estoque"},
                                                                {60, "2.1.1.01", "Fornecedores"},
                                                                {80, "3.1.1.01", "Vendas"}})
      Exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA, CLASSIFCONTA) values (1, :c, :d, :k)",
           {conta, descr, classif});
    // The # is where the posting's complement goes: postings 1 and 2 carry "10" and print "Compra
    // cfe. NF 10".
    Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Compra cfe. NF #')");
    Documento({.Lado = "ENT", .Chave = 1, .Estab = 1, .Pessoa = 20, .Data = "2026-01-05", .Numero = 10});
    Linha("ENT", 1, 1, "2026-01-05", 1102, 1, 18, 100, 100, 18);
    Linha("ENT", 1, 1, "2026-01-05", 1102, 10, 0, 100, 0, 0);  // a second tax line: the join's copy is dropped
    Documento({.Lado = "ENT", .Chave = 2, .Estab = 1, .Pessoa = 20, .Data = "2026-01-06", .Numero = 11});
    // A second CFOP among the entries, so that the listing has to close one group and open
    // another.
    Linha("ENT", 2, 1, "2026-01-06", 5102, 1, 18, 50, 50, 9);
    Documento({.Lado = "SAI", .Chave = 3, .Estab = 1, .Pessoa = 20, .Data = "2026-01-07", .Numero = 12});
    Linha("SAI", 3, 1, "2026-01-07", 5102, 1, 18, 300, 300, 54);
    // The table codes give the documents the postings must carry: T4 for entries and T2 for exits.
    // The updates touch whole tables, so they come after the lines are inserted.
    Exec("update LCTOFISENTCFOP set CODIGOTABCTBFIS = 4");
    Exec("update LCTOFISSAICFOP set CODIGOTABCTBFIS = 2");
    Exec(
        "insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, "
        "CODIGOCFOP, CODIGOPESSOA, VALORCONTABIL, CODIGOTABCTBFIS) values (1, 5, 1, '2026-01-08', 13, 1102, 20, 80, "
        "11)");
    // Entry 1: the purchase twice alike (both count), its ICMS, and one of another document (not its own).
    Lcto(1, "2026-01-05", 40, 60, 100, "ME0000000001", "T4", 1, "10");
    // Differs from posting 1 only in its key. Both must be printed, which brings the debit of
    // account 40 to 200.
    Lcto(2, "2026-01-05", 40, 60, 100, "ME0000000001", "T4", 1, "10");
    Lcto(3, "2026-01-05", 30, 40, 18, "ME0000000001", "T4", Variant(), "ICMS NF 10");
    Lcto(4, "2026-01-05", 30, 40, 99, "ME0000000001", "T9", Variant(), "outro documento");
    // A posting with no credit account: it leaves CFOP 5102 with 50,00 on the debit side, nothing
    // on the credit side and a difference of 50,00.
    Lcto(5, "2026-01-06", 40, 0, 50, "ME0000000002", "T4", Variant(), "sem contrapartida");
    // Has no document at all, yet must be found, since withheld entries are matched by origin key
    // only.
    Lcto(6, "2026-01-08", 0, 60, 80, "RE0000000005", Variant(), Variant(), "retido");
    // The amount is 310 where the fiscal line has 300, so the test can tell that the posting's own
    // value is printed.
    Lcto(7, "2026-01-07", 20, 80, 310, "MS0000000003", "T2", Variant(), "venda");
    // Same key and document as posting 7, but dated in February: it proves that the posting's date
    // is filtered as well as the fiscal entry's.
    Lcto(8, "2026-02-07", 20, 80, 310, "MS0000000003", "T2", Variant(), "fora do período");
  }
  // An account given as 0 is stored as null, which is how a one-sided posting is made.
  void Lcto(int chave, const char* data, int deb, int cred, double valor, const char* origem, const Variant& doc,
            const Variant& hist, const char* complemento) {
    Exec(
        "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, "
        "VALORLCTOCTB, CHAVEORIGEM, NUMERODCTO, CODIGOHISTCTB, COMPLHIST) values (1, :k, 1, :d, :db, :cr, :v, :o, "
        ":n, :h, :c)",
        {chave, String(data), deb == 0 ? Variant() : Variant(deb), cred == 0 ? Variant() : Variant(cred), valor, origem,
         doc, hist, complemento});
  }
  std::unique_ptr<ListingRun> Run(Values values) {
    // The defaults go in front, so a value the test gives for the same name comes later and takes
    // effect.
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pOrigem", "1"}});
    return Print("AccountingIntegrationCheck", values);
  }
};

TEST_P(AccountingIntegrationCheck, EntriesPerCfopWithAccountTotals) {
  auto r = Run({});
  EXPECT_EQ(r->Linhas(8, {"R1", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10"}),
            (Lista{"1|05/01/2026|30|40|18,00|ICMS NF 10|4|ICMS a recuperar|Estoque",
                   "1|05/01/2026|40|60|100,00|Compra cfe. NF 10|4|Estoque|Fornecedores",
                   "1|05/01/2026|40|60|100,00|Compra cfe. NF 10|4|Estoque|Fornecedores",
                   "2|06/01/2026|40||50,00|sem contrapartida|4|Estoque|"}));
  EXPECT_EQ(r->Values(10, "RTexto"), (Lista{"Natureza: 1.102 - Compra para comercialização", String(240, '_'),
                                            "Natureza: 5.102 - Venda de mercadoria adquirida de terceiros",
                                            String(240, '_'), "", String(240, '_'), ""}));
  // Per CFOP, then the establishment over all CFOPs: an account moved on one side has no difference.
  EXPECT_EQ(r->Linhas(12, {"RConta", "RClassif", "RValorDeb", "RValorCred", "RDif"}),
            (Lista{"30|1.1.3.01|18,00||", "40|1.1.4.02|200,00|18,00|182,00", "60|2.1.1.01||200,00|",
                   "*** Total||218,00|218,00|0,00", "40|1.1.4.02|50,00||", "*** Total||50,00|0,00|50,00",
                   "30|1.1.3.01|18,00||", "40|1.1.4.02|250,00|18,00|232,00", "60|2.1.1.01||200,00|",
                   "*** Total||268,00|218,00|50,00"}));
  // The whole page as section numbers: 14 is the header, 10 a text line, 8 a posting, 13 the end
  // of a group, 11 the total titles and 12 a total line. The last 13 11 run is the establishment's
  // total.
  EXPECT_EQ(r->Paginas(), "P1 14 10 8 8 8 13 11 12 12 12 12 10 10 8 13 11 12 12 10 10 13 11 12 12 12 12 10 10");
}

TEST_P(AccountingIntegrationCheck, WithheldEntriesAndExits) {
  // Withheld entries match on the origin key alone.
  auto r = Run({{"pOrigem", "2"}});
  EXPECT_EQ(r->Linhas(8, {"R1", "R4", "R5", "R6", "R10"}), (Lista{"5||60|80,00|Fornecedores"}));
  // The same account appears twice, once for its CFOP and once for the establishment, each time
  // followed by a total line.
  EXPECT_EQ(r->Values(12, "RConta"), (Lista{"60", "*** Total", "60", "*** Total"}));
  auto s = Run({{"pOrigem", "3"}});
  EXPECT_EQ(s->Linhas(8, {"R1", "R3", "R6", "R8"}), (Lista{"3|07/01/2026|310,00|2"}));
  EXPECT_EQ(s->Values(1, "lblTitulo").at(0), String("Saídas"));
  // Filters on CFOP and table code.
  EXPECT_EQ(Run({{"pCodigoCFOP", "5102"}})->Values(8, "R1"), (Lista{"2"}));
  // The range 2-3 leaves out table code 4, which every entry line carries, so no posting is left.
  EXPECT_EQ(Run({{"pCodigoTabCtbFis", "2-3"}})->Values(8, "R1"), (Lista{}));
  // An establishment without postings prints no totals.
  EXPECT_EQ(Run({{"pCodigoEstab", "2"}})->Values(12, "RConta"), (Lista{}));
}

TEST_P(AccountingIntegrationCheck, OriginAndDatesChecked) {
  // An empty message means that the run must not be refused; the last case shows that a period of
  // one day is valid.
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pOrigem", "4"}}, "Origem inválida: 4. Informe 1 (Entradas), 2 (Entradas Retidas) ou 3 (Saídas)."},
      {{{"pOrigem", "0"}}, "Origem inválida: 0. Informe 1 (Entradas), 2 (Entradas Retidas) ou 3 (Saídas)."},
      {{{"pDataFinal", "31/12/2025"}}, "A data inicial deve ser inferior a data final."},
      {{{"pDataFinal", "01/01/2026"}}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
}

// Each test runs on both engines with the same expected lines, which also holds the row order
// equal where an account is null.
INSTANTIATE_TEST_SUITE_P(Backends, AccountingIntegrationCheck, ::testing::Values("sqlite", "pg"));

}  // namespace
