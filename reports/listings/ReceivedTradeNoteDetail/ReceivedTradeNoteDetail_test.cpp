// The received trade-note detail on the listings' fixture office: each payment with its share of the document's
// IPI, substitution ICMS, discount and PIS/COFINS base, a partial payment and a note whose instalments add up to
// nothing, the group headings outer first and their totals inner first, the page break of a group, and the
// companies of the main data set when none is given.
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class ReceivedTradeNoteDetail : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values "
        "(10, 'CLIENTE', 2, '0', '1', 'SP')");
    Exec("insert into DUPLICATAINDTITULO (INDTITULO, DESCRICAO) values ('00', 'Duplicata mercantil')");
    // NF 10 (1000): 5102 for 600 with 60 IPI and 10 off, CST 01; 5405 for 400 with 40 ST, CST 04; its note in two
    // instalments of 500, the first paid 250 on 20/01 and 250 on 10/02, the second 480 with 20 off on 05/02.
    // NF 11 (100, 5102, CST 49) with a note whose one instalment is 0, "paid" on 25/01.
    Documento(1, 10, 1000);
    Item(1, 1, 5102, 600, 60, 0, 10);
    Item(1, 2, 5405, 400, 0, 40, 0);
    PisCofins(1, 5102, "01", 600);
    PisCofins(1, 5405, "04", 400);
    Nota(1, 10, {500, 500});
    Pgto(1, 1, 1, "2026-01-20", 250, 0);
    Pgto(1, 1, 2, "2026-02-10", 250, 0);
    Pgto(1, 2, 1, "2026-02-05", 480, 20);
    Documento(2, 11, 100);
    Item(2, 1, 5102, 100, 10, 0, 0);
    PisCofins(2, 5102, "49", 100);
    Nota(2, 11, {0});
    Pgto(2, 1, 1, "2026-01-25", 0, 0);
  }
  void Documento(int chave, int numero, double valor) {
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, :k, 1, 10, 'SP', '2026-01-05', :n, "
        "'NF', '1', :v, '0')",
        {chave, numero, valor});
  }
  void Item(int chave, int seq, int cfop, double total, double ipi, double st, double desconto) {
    Exec(
        "insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, "
        "CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, "
        "ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, "
        "BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (1, :k, :s, 1, '2026-01-05', 1, :c, 1, :t, :t2, :d, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, :i, 0, 0, 0, :st)",
        {chave, seq, cfop, total, total, desconto, ipi, st});
  }
  void PisCofins(int chave, int cfop, const char* cst, double base) {
    Exec(
        "insert into LCTOFISSAIPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, "
        "CSTPIS, "
        "BASEPIS, ALIQPIS, VALORPIS, CSTCOFINS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values (1, :k, :s, :c, 1, "
        "'2026-01-05', :cst, :b, 0.65, 0, :cst2, :b2, 3, 0)",
        {chave, cfop, cfop, cst, base, cst, base});
  }
  void Nota(int chave, int numero, std::initializer_list<double> parcelas) {
    Exec(
        "insert into DUPLICATASAI (CODIGOEMPRESA, CHAVEDUPLICATASAI, CODIGOESTAB, NUMERODUPLICATASAI, CODIGOPESSOA, "
        "DATALCTOFIS, CHAVELCTOFISSAI, INDTITULO, VALORDUPLICATA) values (1, :k, 1, :n, 10, '2026-01-05', :k2, '00', "
        "0)",
        {chave, numero, chave});
    int i = 0;
    for (double v : parcelas)
      Exec(
          "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, CODIGOESTAB, "
          "NUMERODUPLICATASAI, DATAVENCIMENTO, VALORPARCELA) values (1, :k, :i, 1, :n, '2026-02-05', :v)",
          {chave, ++i, numero, v});
  }
  void Pgto(int chave, int parcela, int seq, const char* data, double pago, double desconto) {
    Exec(
        "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO, VALORDESCONTO) select 1, :k, :p, :s, 1, NUMERODUPLICATASAI, :d, :v, "
        ":x from DUPLICATASAI where CODIGOEMPRESA = 1 and CHAVEDUPLICATASAI = :k2",
        {chave, parcela, seq, data, pago, desconto, chave});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pGerarPorDataReceb", "1"},
                                   {"pAgrupar", "4;3"}});
    return Print("ReceivedTradeNoteDetail", values);
  }
  static Lista Linhas(const ListingRun& r) { return r.Linhas(9, {"R3", "R4", "R5", "R7", "R8", "R9", "R11", "R12"}); }
};

TEST_P(ReceivedTradeNoteDetail, EachPaymentCarriesItsShareOfTheDocument) {
  auto r = Run();
  // A quarter of NF 10 paid on 20/01; the note of nothing apportions nothing.
  EXPECT_EQ(Linhas(*r), (Lista{"10 \\ 1|20/01/2026|01|15,00|0,00|2,50|150,00|250,00",
                               "10 \\ 1|20/01/2026|04|0,00|10,00|0,00|100,00|250,00",
                               "11 \\ 1|25/01/2026|49|0,00|0,00|0,00|0,00|0,00"}));
  // Headings outer first, totals inner first, "Total Geral" closing the company.
  EXPECT_EQ(r->Values(8, "RTexto"),
            (Lista{" Recebimento: 20/01/2026", "  Situação Tributária: 01 - Operação Tributável com Alíquota Básica",
                   "  Situação Tributária: 04 - Operação Tributável Monofásica - Revenda a Alíquota Zero", "",
                   " Recebimento: 25/01/2026", "  Situação Tributária: 49 - Outras Operações de Saída", ""}));
  EXPECT_EQ(r->Linhas(10, {"T0", "T2", "T7"}),
            (Lista{"Total da Situação Tributária|15,00|250,00", "Total da Situação Tributária|0,00|250,00",
                   "Total do Recebimento|15,00|500,00", "Total da Situação Tributária|0,00|0,00",
                   "Total do Recebimento|0,00|0,00", "Total Geral|15,00|500,00"}));
}

TEST_P(ReceivedTradeNoteDetail, ByDueDateWithAPageAfterEachGroup) {
  // Due in February: both payments of the first instalment and the second instalment (480 + 20 off of 1000).
  auto r = Run({{"pDataInicial", "01/02/2026"},
                {"pDataFinal", "28/02/2026"},
                {"pGerarPorDataReceb", "0"},
                {"pAgrupar", "1"},
                {"pQuebrarPagina", "1"},
                {"pCodigoEmpresa", ""}});
  EXPECT_EQ(r->Linhas(9, {"R3", "R4", "R5", "R11", "R12"}),
            (Lista{"10 \\ 1|05/02/2026|01|150,00|250,00", "10 \\ 1|05/02/2026|04|100,00|250,00",
                   "10 \\ 1|05/02/2026|01|150,00|250,00", "10 \\ 1|05/02/2026|04|100,00|250,00",
                   "10 \\ 2|05/02/2026|01|300,00|480,00", "10 \\ 2|05/02/2026|04|200,00|480,00",
                   "11 \\ 1|05/02/2026|49|0,00|0,00"}));
  EXPECT_EQ(r->Values(1, "etiR4").front(), "Vencimento");
  // The due date's total ends its page; no company given: the main rows' companies.
  EXPECT_NE(r->Paginas().find("10 11 | P2"), String::npos) << r->Paginas();
  EXPECT_THROW(Run({{"pCst", "01'; drop table PESSOA; --"}}), Exception);
  EXPECT_THROW(Run({{"pDataInicial", "01/03/2026"}}), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReceivedTradeNoteDetail, ::testing::Values("sqlite", "pg"));

}  // namespace
