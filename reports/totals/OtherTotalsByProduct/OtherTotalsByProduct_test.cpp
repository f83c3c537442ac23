// The other amounts by product, on a small office: entries and exits of company 1 with products whose lines carry
// discounts, expenses, freight, insurance and non-taxed amounts (one line with none), and an exit of company 2.
// Checks the order of headings, lines, totals and totalizations, the models, the zero-line option, the quantity
// format, a subseries that is empty but not null, the page ends after a movement and between companies.
#include <algorithm>

#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

// Fixture shared by the tests below. SetUp loads the office, Run prints the report for January
// with a test's own parameters, and Linhas turns the recorded drawing into a list of short texts
// that the test compares with its expected list.
class OtherTotalsByProduct : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so this check keeps the inserts
    // from running for a skipped test.
    if (IsSkipped()) return;
    Produto(1, 1, "PARAFUSO", "73181500");
    Produto(1, 2, "PORCA", "73181600");
    Produto(1, 3, "ARRUELA", "73182200");
    Produto(2, 1, "TINTA", "32081000");
    Pessoa(20, "ALFA COMERCIO LTDA");
    // Documento gives back the key that ties the item lines to their document. The three January
    // documents of company 1 get the keys 1, 2 and 3 that the first test expects in its detail
    // lines.
    const int ent = Documento("ENT", 1, 20, "2026-01-10", 501, {{1102, 1, 18, 110, 110, 19.8}});
    Item("ENT", ent, 1, 1, "2026-01-10", 1, 1102, 10, 100, {5, 0, 0, 0, 0});
    // All five other amounts are zero, so product 3 shows up only in a run with pImpItemZerado.
    Item("ENT", ent, 2, 1, "2026-01-10", 3, 1102, 1, 10, {0, 0, 0, 0, 0});
    const int s1 = Documento("SAI", 1, 20, "2026-01-12", 601, {{5102, 1, 18, 90, 90, 16.2}});
    Item("SAI", s1, 1, 1, "2026-01-12", 1, 5102, 2.5, 50, {0, 0, 3, 0, 0});
    Item("SAI", s1, 2, 1, "2026-01-12", 2, 5102, 4, 40, {0, 2, 0, 1, 0});
    const int s2 = Documento("SAI", 1, 20, "2026-01-15", 602, {{5405, 1, 18, 20, 20, 3.6}});
    Item("SAI", s2, 1, 1, "2026-01-15", 1, 5405, 1, 20, {0, 0, 0, 0, 0.5});
    // An empty text must still print the separator: the first test expects the series "1/" for
    // this document and "1" for the others.
    Exec("update LCTOFISSAI set SUBSERIENF = '' where CHAVELCTOFISSAI = :k", {s2});
    // Outside the period.
    const int fev = Documento("SAI", 1, 20, "2026-02-01", 603, {{5102, 1, 18, 10, 10, 1.8}});
    // The discount of 1 makes this a line the report would otherwise list, so only its February
    // date keeps it out.
    Item("SAI", fev, 1, 1, "2026-02-01", 1, 5102, 1, 10, {1, 0, 0, 0, 0});
    // Company 2 has exits only and reuses product code 1, which is TINTA there and PARAFUSO in
    // company 1, so a product matched without its company would show in the expected lines.
    const int e2 = Documento("SAI", 1, 20, "2026-01-20", 9, {{5102, 1, 18, 30, 30, 5.4}}, 2);
    Item("SAI", e2, 1, 1, "2026-01-20", 1, 5102, 3, 30, {0, 0, 0, 2, 0}, 2);
  }
  void Produto(int empresa, int codigo, const String& descr, const String& ncm) {
    Exec("insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (:e, :c, :d, :n)",
         {empresa, codigo, descr, ncm});
  }
  // Filled by position, so {0, 0, 3, 0, 0} is a freight of 3.
  struct Outros {
    double Desconto, Despesa, Frete, Seguro, NaoTrib;
  };
  // The side, ENT or SAI, is joined into the table name and the key column. The unit value is
  // derived as total / qtde, such as 50 / 2.5 = 20, so qtde must not be zero.
  void Item(const String& lado, int chave, int seq, int estab, const String& data, int produto, int cfop, double qtde,
            double total, Outros o, int empresa = 1) {
    Exec("insert into LCTOFIS" + lado + "PRODUTO (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
             "VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, "
             "ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values "
             "(:e, :k, :s, :es, :d, :p, :c, :q, :u, :t, :de, :dp, :f, :sg, :n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         {empresa, chave, seq, estab, data, produto, cfop, qtde, total / qtde, total, o.Desconto, o.Despesa, o.Frete,
          o.Seguro, o.NaoTrib});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    // The period goes in front of the test's own parameters, so a test names only what it varies.
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
    return Imprimir("OtherTotalsByProduct", values);
  }
  // The body as text: "Q" headings and spacer lines, "D" detail lines, "T" totals, "H" titles printed in the body
  // (the totalizations'), "--" page ends. Page headers are left out.
  static Lista Linhas(const totalstest::TotalsRun& r, bool documentos = false) {
    Lista out;
    // Set at a page start and cleared by the first later section that is not skipped. It tells the
    // title of a page header from the same section 9 printed in the body by a totalization.
    bool cabecalho = false;
    for (const RecordedEvent& e : r.rec.Events()) {
      if (!e.Drawing) continue;
      if (e.What == RecordedEvent::PageEnd) out.push_back("--");
      if (e.What == RecordedEvent::PageStart) cabecalho = true;
      // Searching with rfind at position 0 is a starts-with test, so sections of other owners are
      // dropped.
      if (e.What != RecordedEvent::Section || e.Owner.rfind("OtherTotalsByProduct", 0) != 0) continue;
      // Sections 1 and 8 leave before the flag is cleared, so a title that follows them at the top
      // of a page is still taken as the header's.
      if (e.Number == 1 || e.Number == 8) continue;
      if (e.Number == 9) {
        if (!cabecalho) out.push_back("H " + e.Value("lblDescrTipo") + "|" + e.Value("etiProduto"));
        cabecalho = false;
        continue;
      }
      cabecalho = false;
      String somas;
      // The totals section 13 names its labels with "tot" and the others use "lbl", followed by
      // the same seven endings.
      for (const char* n :
           {"Quantidade", "VlrTotal", "VlrDesconto", "VlrDespesa", "VlrFrete", "VlrSeguro", "VlrNaoTrib"})
        somas += "|" + e.Value(String(e.Number == 13 ? "tot" : "lbl") + n);
      if (e.Number == 10) {
        const String q = e.Value("lblQuebra");
        // A rule of underscores is cut to three, so the expected lists do not depend on its
        // length.
        out.push_back(q.rfind("___", 0) == 0 ? "Q ___" : "Q " + q);
      } else if (e.Number == 12) {
        out.push_back("D " + e.Value("lblDescricao") +
                      (documentos ? "|" + e.Value("lblNrLcto") + "|" + e.Value("lblDataLcto") + "|" +
                                        e.Value("lblEspecie") + "|" + e.Value("lblSerie") + "|" + e.Value("lblNumero") +
                                        "|" + e.Value("lblPessoa") + "|" + e.Value("lblCfop")
                                  : String()) +
                      somas);
      } else if (e.Number == 13) {
        out.push_back("T " + e.Value("lblTotalizacaoDesc") + somas);
      }
    }
    return out;
  }
};

TEST_P(OtherTotalsByProduct, Model1ProductGroupsMovementTotalsAndBothTotalizations) {
  const auto r = Run({{"pCodigoEmpresa", "1"}, {"pModelo", "1"}, {"pGerarTotalizacao", "1;2"}});
  // Product 1 leaves in two exits, 2,5 + 1 = 3,5, and product 2 adds 4 for the movement's 7,5. The
  // same lines regroup by CFOP as 2,5 + 4 = 6,5 under 5.102 and 1 under 5.405. ARRUELA does not
  // appear because its amounts are zero and pImpItemZerado is not given.
  const Lista esperado = {
      "Q Empresa 1",
      "Q Tipo Movimento - Entradas",
      "Q Produto 1 - PARAFUSO",
      "D 1 - PARAFUSO|1|10/01/2026|NF|1|501|20|1.102|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "T Total Produto|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "Q ",
      "Q ",
      "T Total de Entradas do período de 01/01/2026 a 31/01/2026|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "Q ",
      "Q ___",
      "H Totalização por Classificação Fiscal|Classificação Fiscal",
      "T 73181500|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "Q ___",
      "Q ",
      "Q ___",
      "H Totalização por Natureza da Operação (CFOP)|Natureza da Operação (CFOP)",
      "T 1.102 - Compra para comercialização|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "Q ___",
      "Q ",
      "Q Tipo Movimento - Saídas",
      "Q Produto 1 - PARAFUSO",
      "D 1 - PARAFUSO|2|12/01/2026|NF|1|601|20|5.102|2,500000|50,00|0,00|0,00|3,00|0,00|0,00",
      "D 1 - PARAFUSO|3|15/01/2026|NF|1/|602|20|5.405|1,000000|20,00|0,00|0,00|0,00|0,00|0,50",
      "T Total Produto|3,500000|70,00|0,00|0,00|3,00|0,00|0,50",
      "Q ",
      "Q Produto 2 - PORCA",
      "D 2 - PORCA|2|12/01/2026|NF|1|601|20|5.102|4,000000|40,00|0,00|2,00|0,00|1,00|0,00",
      "T Total Produto|4,000000|40,00|0,00|2,00|0,00|1,00|0,00",
      "Q ",
      "Q ",
      "T Total de Saídas do período de 01/01/2026 a 31/01/2026|7,500000|110,00|0,00|2,00|3,00|1,00|0,50",
      "Q ",
      "Q ___",
      "H Totalização por Classificação Fiscal|Classificação Fiscal",
      "T 73181500|3,500000|70,00|0,00|0,00|3,00|0,00|0,50",
      "T 73181600|4,000000|40,00|0,00|2,00|0,00|1,00|0,00",
      "Q ___",
      "Q ",
      "Q ___",
      "H Totalização por Natureza da Operação (CFOP)|Natureza da Operação (CFOP)",
      "T 5.102 - Venda de mercadoria adquirida de terceiros|6,500000|90,00|0,00|2,00|3,00|1,00|0,00",
      "T 5.405 - Venda de mercadoria com ST (substituído)|1,000000|20,00|0,00|0,00|0,00|0,00|0,50",
      "Q ___",
      "Q "};
  // The lines run over a page: its end is left out here.
  Lista linhas = Linhas(*r, true);
  linhas.erase(std::remove(linhas.begin(), linhas.end(), "--"), linhas.end());
  EXPECT_EQ(linhas, esperado);
}

TEST_P(OtherTotalsByProduct, ModelsMovementsZeroLinesAndTotalizationChoice) {
  // Model 2: one line per product, no product group; exits only; no totalization.
  EXPECT_EQ(Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "2"}})),
            (Lista{"Q Empresa 1", "Q Tipo Movimento - Saídas", "D 1 - PARAFUSO|3,500000|70,00|0,00|0,00|3,00|0,00|0,50",
                   "D 2 - PORCA|4,000000|40,00|0,00|2,00|0,00|1,00|0,00", "Q ",
                   "T Total de Saídas do período de 01/01/2026 a 31/01/2026|7,500000|110,00|0,00|2,00|3,00|1,00|0,50",
                   "Q ", "--"}));
  // Model 3 describes by NCM; the line without other amounts comes with pImpItemZerado; "2" alone is the
  // classification totalization only.
  EXPECT_EQ(
      Linhas(*Run({{"pCodigoEmpresa", "1"},
                   {"pModelo", "3"},
                   {"pTipoMovimento", "1"},
                   {"pImpItemZerado", "1"},
                   {"pGerarTotalizacao", "2"}})),
      (Lista{"Q Empresa 1", "Q Tipo Movimento - Entradas",
             "D 73181500 - PARAFUSO|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
             "D 73182200 - ARRUELA|1,000000|10,00|0,00|0,00|0,00|0,00|0,00", "Q ",
             "T Total de Entradas do período de 01/01/2026 a 31/01/2026|11,000000|110,00|5,00|0,00|0,00|0,00|0,00",
             "Q ", "Q ___", "H Totalização por Classificação Fiscal|Classificação Fiscal",
             "T 73181500|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
             "T 73182200|1,000000|10,00|0,00|0,00|0,00|0,00|0,00", "Q ___", "Q ", "--"}));
  // A company without lines prints nothing.
  EXPECT_TRUE(Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pCodigoCFOP", "1102"}, {"pClassifFiscal", "9999"}})).empty());
  // The selections narrow the lines: a product list, an NCM prefix.
  EXPECT_EQ(
      Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "2"}, {"pCodigoProduto", "2"}})).at(2),
      "D 2 - PORCA|4,000000|40,00|0,00|2,00|0,00|1,00|0,00");
  // The prefix 7318160 fits 73181600 but not 73181500, so PORCA becomes the first detail line, at
  // index 2 after the company and movement headings.
  EXPECT_EQ(
      Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "2"}, {"pClassifFiscal", "7318160"}}))
          .at(2),
      "D 2 - PORCA|4,000000|40,00|0,00|2,00|0,00|1,00|0,00");
  // A list entry that is no number must end in an Exception instead of a printed report.
  EXPECT_THROW(Run({{"pCodigoEmpresa", "1"}, {"pCodigoProduto", "1;drop table X"}}), Exception);
}

TEST_P(OtherTotalsByProduct, QuantityFormatFollowsTheCompanysDecimals) {
  // -1: no configuration row.
  const struct {
    // With 2, 4 and 6 the quantity takes that many decimals; 0, 1, 7 and a company with no row all
    // give six.
    int Casas;
    const char* Quantidade;
  } casos[] = {{-1, "3,500000"}, {0, "3,500000"}, {1, "3,500000"}, {2, "3,50"},
               {4, "3,5000"},    {6, "3,500000"}, {7, "3,500000"}};
  for (const auto& c : casos) {
    // The table is emptied on each pass so that only the row of the current case can decide the
    // format.
    Exec("delete from CFGEMPRESAFIS");
    if (c.Casas >= 0) Exec("insert into CFGEMPRESAFIS (CODIGOEMPRESA, QTDECASADECIMAL) values (1, :q)", {c.Casas});
    const Lista l = Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pModelo", "2"}, {"pTipoMovimento", "2"}}));
    // The check below reads l[2], so a shorter list has to stop the test here.
    ASSERT_GT(l.size(), 2u);
    // The first bar stands at index 14, so a search from 15 finds the second one and the
    // comparison covers just the product and its quantity.
    EXPECT_EQ(l[2].substr(0, l[2].find('|', 15)), "D 1 - PARAFUSO|" + String(c.Quantidade)) << c.Casas;
  }
}

TEST_P(OtherTotalsByProduct, PageEndsAfterAMovementAndBetweenCompanies) {
  // With no pCodigoEmpresa both companies print. Company 2 has no entries, so its exits come right
  // after the page end of company 1, with no empty page between them.
  const Lista l = Linhas(*Run({{"pModelo", "2"}, {"pQuebraPorMovimento", "1"}}));
  const Lista esperado = {
      "Q Empresa 1",
      "Q Tipo Movimento - Entradas",
      "D 1 - PARAFUSO|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "Q ",
      "T Total de Entradas do período de 01/01/2026 a 31/01/2026|10,000000|100,00|5,00|0,00|0,00|0,00|0,00",
      "Q ",
      "--",
      "Q Tipo Movimento - Saídas",
      "D 1 - PARAFUSO|3,500000|70,00|0,00|0,00|3,00|0,00|0,50",
      "D 2 - PORCA|4,000000|40,00|0,00|2,00|0,00|1,00|0,00",
      "Q ",
      "T Total de Saídas do período de 01/01/2026 a 31/01/2026|7,500000|110,00|0,00|2,00|3,00|1,00|0,50",
      "Q ",
      "--",
      "Q Empresa 2",
      "Q Tipo Movimento - Saídas",
      "D 1 - TINTA|3,000000|30,00|0,00|0,00|0,00|2,00|0,00",
      "Q ",
      "T Total de Saídas do período de 01/01/2026 a 31/01/2026|3,000000|30,00|0,00|0,00|0,00|2,00|0,00",
      "Q ",
      "--"};
  EXPECT_EQ(l, esperado);
  // Without the movement page end, the next company still starts its own page.
  const Lista s = Linhas(*Run({{"pModelo", "2"}}));
  // One page end lies between the companies and one closes the report. The ASSERT stops the test
  // on another count, because the next line steps past the first page end and must not start from
  // end().
  ASSERT_EQ(std::count(s.begin(), s.end(), "--"), 2);
  EXPECT_EQ(*(std::find(s.begin(), s.end(), "--") + 1), "Q Empresa 2");
}

// Each test runs once per value, so the expected texts and their order have to be the same on both
// engines.
INSTANTIATE_TEST_SUITE_P(Backends, OtherTotalsByProduct, ::testing::Values("sqlite", "pg"));

}  // namespace
