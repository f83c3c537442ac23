// The tax totals by product on a small office: products with entry lines (a return among them, a zero line, a
// series with and without subseries), the analytic and the synthetic listings, establishments, movement totals and
// page ends, the quantity mask and the product reference per company, the panel, and the parameter checks.
#include "reports/totals/common/testing/TotalsFixture.h"

#include "host/report/PanelControls.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class TaxTotalByProduct : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    Exec("insert into CFGEMPRESAFIS (CODIGOEMPRESA, QTDECASADECIMAL) values (1, 2)");
    Produto(101, "Bobina de aço", "7209.16.00", "BOB-01");
    Produto(102, "Arame galvanizado", "7217.20.90", "");
    Produto(103, "Tinta epóxi", "7209.16.00", "BOB-01");  // same NCM and reference as 101
    const int e1 = Documento("ENT", 1, 20, "2026-01-05", 500, {{1102, 1, 18, 1000, 1000, 180}});
    Item("ENT", e1, 1, 1, "2026-01-05", 101, 1102, 10, 1000, 1000, 180);
    Item("ENT", e1, 2, 1, "2026-01-05", 102, 1102, 5, 0, 0, 0);  // a zero line: skipped
    const int e2 = Documento("ENT", 2, 20, "2026-01-06", 501, {{1102, 1, 18, 400, 400, 72}});
    Item("ENT", e2, 1, 2, "2026-01-06", 101, 1102, 4, 400, 400, 72);
    Exec("update LCTOFISENT set SUBSERIENF = 'A' where CHAVELCTOFISENT = :k", {e2});
    const int s1 = Documento("SAI", 1, 20, "2026-01-10", 900, {{5102, 1, 18, 2000, 2000, 360}});
    Item("SAI", s1, 1, 1, "2026-01-10", 102, 5102, 20, 2000, 2000, 360);
    // A return booked as a negative exit line: the product prints, its lines and totals hold it.
    const int s2 = Documento("SAI", 1, 20, "2026-01-12", 901, {{5102, 1, 18, -300, -300, -54}});
    Item("SAI", s2, 1, 1, "2026-01-12", 103, 5102, -3, -300, -300, -54);
  }
  void Produto(int codigo, const String& descr, const String& ncm, const String& ref) {
    Exec("insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM, REFERENPRODUTO) values (1, :c, "
         ":d, :n, :r)",
         {codigo, descr, ncm, ref.empty() ? Variant(Null) : Variant(ref)});
  }
  void Item(const String& lado, int chave, int seq, int estab, const String& data, int produto, int cfop, double qtd,
            double total, double base, double icms) {
    Exec("insert into LCTOFIS" + lado + "PRODUTO (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
             "VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, "
             "ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, CSTICMS) "
             "values (1, :k, :q, :s, :d, :p, :c, :qt, 0, :t, 0, 0, 0, 0, 0, 18, :b, :i, 0, 0, 0, 0, 0, 0, 0, '0')",
         {chave, seq, estab, data, produto, cfop, qtd, total, base, icms});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values, int linhasPagina = 0, const String& layout = "") {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pListarICMS", "1"}});
    return Imprimir("TaxTotalByProduct", values, linhasPagina, layout);
  }
  // Each drawn line: "Q text" group lines, "L key|series|quantity|total|base|icms" entry lines, "T caption|..."
  // total lines, "--" page ends.
  static Lista Linhas(const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& s : r.Drawn()) {
      if (s.Number == 10)
        out.push_back("Q " + s.Value("etiQuebra"));
      else if (s.Number == 12)
        out.push_back("L " + Trim(s.Value("lblNrLcto")) + "|" + s.Value("lblSerie") + "|" + s.Value("linQuantidade") +
                      "|" + s.Value("linValorContabil") + "|" + s.Value("linBaseCalculo") + "|" +
                      s.Value("linValorImposto"));
      else if (s.Number == 11 || s.Number == 15) {
        const String p = s.Number == 11 ? "tot" : "pai";
        out.push_back("T " + s.Value(s.Number == 11 ? "etiDescricao" : "etiDescricaoPaisagem") + "|" +
                      s.Value(p + "Quantidade") + "|" + s.Value(p + "ValorContabil") + "|" + s.Value(p + "BaseCalculo") +
                      "|" + s.Value(p + "ValorImposto"));
      }
    }
    return out;
  }
};

TEST_P(TaxTotalByProduct, AnalyticListingOneEstablishment) {
  const Lista esperado = {"Q - Entradas",
                          "Q ",
                          "Q 101  7209.16.00  Bobina de aço",
                          "L 1|1|10,00|1.000,00|1.000,00|180,00",
                          "T *** Total Produto|10,00|1.000,00|1.000,00|180,00",
                          "Q ",
                          // A product whose lines are all zero: its total only.
                          "T *** Total Produto|5,00|0,00|0,00|0,00",
                          "Q ",
                          "T Total de Entradas do Período de 01/01/2026 a 31/01/2026|10,00|1.000,00|1.000,00|180,00",
                          "Q ",
                          "Q - Saídas",
                          "Q ",
                          "Q 102  7217.20.90  Arame galvanizado",
                          "L 3|1|20,00|2.000,00|2.000,00|360,00",
                          "T *** Total Produto|20,00|2.000,00|2.000,00|360,00",
                          "Q ",
                          "Q 103  7209.16.00  Tinta epóxi",
                          "L 4|1|-3,00|-300,00|-300,00|-54,00",
                          "T *** Total Produto|-3,00|-300,00|-300,00|-54,00",
                          "Q ",
                          "T Total de Saídas do Período de 01/01/2026 a 31/01/2026|17,00|1.700,00|1.700,00|306,00"};
  EXPECT_EQ(Linhas(*Run({{"pCodigoEstab", "1"}, {"pModelo", "1"}})), esperado);
}

TEST_P(TaxTotalByProduct, SeveralEstablishmentsAndMovementPageEnd) {
  auto r = Run({{"pModelo", "1"}, {"pTipoMovimento", "1"}});
  const Lista l = Linhas(*r);
  // The analytic listing shows the establishment as a blank group line; the second one's series has its subseries.
  EXPECT_NE(std::find(l.begin(), l.end(), "L 2|1/A|4,00|400,00|400,00|72,00"), l.end());
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const String& s) { return s.find("Filial") != String::npos; }), 0);
  // Models 2 and 3 name the establishment.
  const Lista s = Linhas(*Run({{"pModelo", "2"}, {"pTipoMovimento", "1"}}));
  EXPECT_NE(std::find(s.begin(), s.end(), "Q Filial: 0002  LOJA 1.2 - L2"), s.end());
  // One page end between entries and exits with pQuebraPorMovimento, and the totals lose " de Entradas".
  auto q = Run({{"pModelo", "2"}, {"pQuebraPorMovimento", "1"}, {"pCodigoEstab", "1"}});
  const Lista ql = Linhas(*q);
  EXPECT_NE(std::find(ql.begin(), ql.end(), "T Total do Período de 01/01/2026 a 31/01/2026|15,00|1.000,00|1.000,00|180,00"),
            ql.end());
  const Lista paginas = q->rec.Linhas();
  EXPECT_EQ(std::count(paginas.begin(), paginas.end(), "--"), 2);
}

TEST_P(TaxTotalByProduct, SyntheticByProductAndByNcm) {
  // Without references the line is the NCM; the product totals come from the module (the return included).
  EXPECT_EQ(Linhas(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}})),
            (Lista{"Q - Saídas", "Q ", "T 7217.20.90|20,00|2.000,00|2.000,00|360,00",
                   "T 7209.16.00|-3,00|-300,00|-300,00|-54,00", "Q ",
                   "T Total de Saídas do Período de 01/01/2026 a 31/01/2026|17,00|1.700,00|1.700,00|306,00"}));
  // Per NCM, two products share one line.
  Exec("update LCTOFISSAIPRODUTO set CODIGOPRODUTO = 101 where CODIGOPRODUTO = 102");
  const Lista ncm = Linhas(*Run({{"pModelo", "3"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}}));
  EXPECT_EQ(ncm.at(2), "T 7209.16.00|17,00|1.700,00|1.700,00|306,00");
  // A company that uses references: reference, NCM and description; the quantity with its mask.
  Exec("insert into CFGEMPRESAGEM (CODIGOEMPRESA, USAREFERENCIAPROD) values (1, '1')");
  Exec("update CFGEMPRESAFIS set QTDECASADECIMAL = 3 where CODIGOEMPRESA = 1");
  const Lista ref = Linhas(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}}));
  EXPECT_NE(std::find(ref.begin(), ref.end(), "T BOB-01  7209.16.00  Bobina de aço|10,000|1.000,00|1.000,00|180,00"),
            ref.end());
}

TEST_P(TaxTotalByProduct, NonPositiveTotalsFollowPEHPISCOFINS) {
  const Lista l = Linhas(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}, {"pEHPISCOFINS", "0"}}));
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const String& s) { return s.rfind("T 7209", 0) == 0; }), 0);
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const String& s) { return s.rfind("T 7217", 0) == 0; }), 1);
}

TEST_P(TaxTotalByProduct, ParameterChecks) {
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
  EXPECT_THROW(Run({{"pListarICMS", "0"}}), Exception);
  // A malformed list is refused with the list message, not an SQL error.
  try {
    Run({{"pCfop", "5102'; drop"}});
    ADD_FAILURE() << "a malformed list passed";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("CODIGOCFOP"), String::npos) << e.Message();
  }
}

// The grouped listing's lines: "H text" headings (section 20), "P product|value" lines and totals (22), "Q" group
// lines (10).
Lista Agrupado(const totalstest::TotalsRun& r) {
  Lista out;
  for (const RecordedEvent& s : r.Drawn()) {
    if (s.Number == 20) out.push_back("H" + s.Value("lblAgrupar"));
    if (s.Number == 22) out.push_back("P" + s.Value("pAgruparProduto") + "|" + s.Value("pAgruparImcsValor"));
    if (s.Number == 10) out.push_back("Q " + s.Value("etiQuebra"));
  }
  return out;
}

TEST_P(TaxTotalByProduct, GroupedListingLevelsAndGroupTotals) {
  Exec("update LCTOFISSAIPRODUTO set CSTICMS = '20' where CODIGOPRODUTO = 103");
  const Values base = {{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "2"}, {"pAgrupar", "5;6"}};
  // Two CSTs under exits: each CST its CFOP heading again; a one-line group has no group total.
  const Lista uma = Agrupado(*Run(base));
  EXPECT_EQ(uma, (Lista{"Q - Saídas", "H   000 - Nacional - Tributada integralmente",
                        "H      5.102 - Venda de mercadoria adquirida de terceiros", "P           7217.20.90  Arame galvanizado|360,00",
                        "H   020 - Nacional - Com redução de base de cálculo",
                        "H      5.102 - Venda de mercadoria adquirida de terceiros", "P         BOB-01  7209.16.00  Tinta epóxi|-54,00"}));
  // One CST: two products in one group, then its total; product 101 shares 103's reference and keeps its own line.
  Exec("update LCTOFISSAIPRODUTO set CSTICMS = '0'");
  const int s3 = Documento("SAI", 1, 20, "2026-01-20", 902, {{5102, 1, 18, 100, 100, 18}});
  Item("SAI", s3, 1, 1, "2026-01-20", 101, 5102, 1, 100, 100, 18);
  const Lista duas = Agrupado(*Run(base));
  EXPECT_EQ(duas, (Lista{"Q - Saídas", "H   000 - Nacional - Tributada integralmente",
                         "H      5.102 - Venda de mercadoria adquirida de terceiros", "P           7217.20.90  Arame galvanizado|360,00",
                         "P         BOB-01  7209.16.00  Bobina de aço|18,00",
                         "P         BOB-01  7209.16.00  Tinta epóxi|-54,00", "P         *** Totalização|324,00"}));
}

// Totalization lines: "S title" for each summary heading (17), "  description|quantity|total|base|tax" per line
// (18), "= total" for a movement's total.
Lista Totalizacoes(const totalstest::TotalsRun& r) {
  Lista out;
  for (const RecordedEvent& s : r.Drawn()) {
    if (s.Number == 17) out.push_back("S " + s.Value("pTotalizacao"));
    if (s.Number == 18)
      out.push_back("  " + s.Value("pTotalizacaoDscIt") + "|" + s.Value("pTotQuantidade") + "|" +
                    s.Value("pTotVlrContabil") + "|" + s.Value("pTotBaseCalculo") + "|" + s.Value("pTotVlrIcms") +
                    s.Value("pTotVlrIss") + s.Value("pTotalizacaoRec"));
    if (s.Number == 11 && s.Value("etiDescricao").rfind("Total", 0) == 0)
      out.push_back("= " + s.Value("etiDescricao").substr(0, 8));
  }
  return out;
}

TEST_P(TaxTotalByProduct, TotalizationsPerMovement) {
  // Summaries by CFOP for PIS/COFINS (kind 2) and for ICMS (kind 8): each lists the CFOP under its own heading;
  // the rate summary lists each rate; the exits' summaries hold exit lines only.
  const Lista l = Totalizacoes(*Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pGerarTotalizacao", "2;6;7"}}));
  EXPECT_EQ(l, (Lista{"= Total de",
                      "S Totalização por Natureza da Operação (CFOP)",
                      "  1.102 - Compra para comercialização||||0,00",
                      "S Totalização por Natureza da Operação (CFOP)",
                      "  1.102 - Compra para comercialização|15,00|1.000,00|1.000,00|180,00",
                      "S Totalização por Alíquota de ICMS",
                      "  Alíquota  de 18,00 % de ICMS|15,00|1.000,00|1.000,00|180,00",
                      "= Total de",
                      "S Totalização por Natureza da Operação (CFOP)",
                      "  5.102 - Venda de mercadoria adquirida de terceiros||||0,00",
                      "S Totalização por Natureza da Operação (CFOP)",
                      "  5.102 - Venda de mercadoria adquirida de terceiros|17,00|1.700,00|1.700,00|306,00",
                      "S Totalização por Alíquota de ICMS",
                      "  Alíquota  de 18,00 % de ICMS|17,00|1.700,00|1.700,00|306,00"}));
  // The synthetic listing adds nothing to them.
  const Lista sintetico = Totalizacoes(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}, {"pGerarTotalizacao", "6"}}));
  EXPECT_EQ(sintetico, (Lista{"= Total de", "= Total de"}));
}

TEST_P(TaxTotalByProduct, ServiceCodeSummary) {
  Exec("update LCTOFISSAIPRODUTO set CODLST = '1401', BASECALCULOISS = 2000, ALIQISS = 5, VALORISS = 100, "
       "CSTISS = '1' where CODIGOPRODUTO = 102");
  const Lista l = Totalizacoes(*Run({{"pListarICMS", "0"}, {"pListarISS", "1"}, {"pModelo", "1"}, {"pCodigoEstab", "1"},
                                     {"pTipoMovimento", "2"}, {"pGerarTotalizacao", "9;17"}}));
  EXPECT_NE(std::find(l.begin(), l.end(), "  14.01|20,00|2.000,00|2.000,00|100,00"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "  01 - Tributada fora do município|20,00|2.000,00|2.000,00|100,00"), l.end());
}

TEST_P(TaxTotalByProduct, NoFigureOrCaptionCutShort) {
  Exec("update LCTOFISSAIPRODUTO set CODLST = '1401', BASECALCULOISS = 2000, ALIQISS = 5, VALORISS = 100, "
       "CSTISS = '1' where CODIGOPRODUTO = 102");
  const Values casos[] = {
      {{"pModelo", "1"}, {"pGerarTotalizacao", "5;6;7;18"}},
      {{"pModelo", "1"}, {"pModeloImpressao", "2"}},
      {{"pModelo", "2"}, {"pAgrupar", "5;6;7;18"}, {"pGerarTotalizacao", "5;6;7"}},
      {{"pModelo", "3"}, {"pQuebraPorMovimento", "1"}},
      {{"pModelo", "2"}, {"pListarICMS", "0"}, {"pListarISS", "1"}, {"pAgrupar", "9;17"}, {"pGerarTotalizacao", "8;9;17"}},
      {{"pModelo", "1"}, {"pListarICMS", "0"}, {"pListarPISCOFINS", "1"}, {"pValor", "1"}, {"pGerarTotalizacao", "1;2;3;4"}},
  };
  for (const Values& c : casos) {
    auto r = Run(c);
    for (const CutLabel& cut : r->rec.Cuts())
      ADD_FAILURE() << cut.Name << " cuts \"" << cut.Text << "\" to \"" << cut.Shown << "\"";
  }
  const Values cst[] = {
      {{"pModelo", "1"}, {"pGerarTotalizacao", "5;6;7"}},
      {{"pModelo", "1"}, {"pListarICMS", "0"}, {"pListarPISCOFINS", "1"}, {"pValor", "1"}},
  };
  for (const Values& c : cst) {
    auto r = Run(c, 0, "TaxTotalByProductCst.json");
    for (const CutLabel& cut : r->rec.Cuts())
      ADD_FAILURE() << "CST layout: " << cut.Name << " cuts \"" << cut.Text << "\" to \"" << cut.Shown << "\"";
  }
}

// The CST layout: title 16, the product line in columns, each entry line in two sections (document with its
// credit type and PIS/COFINS situations, then amounts); other models and the landscape lines keep the plain form.
TEST_P(TaxTotalByProduct, CstLayoutAnalyticLines) {
  Exec("insert into LCTOFISENTPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOPRODUTO, CODIGOCFOP, CODIGOESTAB, "
       "DATALCTOFIS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, RECEITAPISCOFINS, BASECALCULOPISCOFINS, QUANTIDADE, "
       "ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS, TIPOCREDITO) select CODIGOEMPRESA, CHAVELCTOFISENT, 1, 101, 1102, "
       "1, DATALCTOFIS, '50', '50', 1000, 1000, 10, 1.65, 16.5, 7.6, 76, '4.3.07.101' from LCTOFISENT "
       "where CODIGOESTAB = 1");
  const String cst = "TaxTotalByProductCst.json";
  auto linhas = [](const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& s : r.Drawn()) {
      if (s.Number == 16 || s.Number == 9 || s.Number == 12)
        out.push_back("S" + IntToStr(s.Number));
      else if (s.Number == 10)
        out.push_back("Q " + s.Value("etiQuebra") + "|" + s.Value("lblReferencia") + "|" + s.Value("lblCodigoProduto") +
                      "|" + s.Value("lblNCM") + "|" + s.Value("lblDescricaoProduto"));
      else if (s.Number == 14)
        out.push_back("D " + Trim(s.Value("cstNrLcto")) + "|" + s.Value("cstCFOP") + "|" + s.Value("cstSPED") + "|" +
                      s.Value("cstCSTPIS") + "|" + s.Value("cstCSTCofins"));
      else if (s.Number == 13)
        out.push_back("V " + Trim(s.Value("cstBaseCalculo")) + "|" + Trim(s.Value("cstReceita")) + "|" +
                      Trim(s.Value("cstValorPIS")) + "|" + Trim(s.Value("cstValorCOFINS")));
    }
    return out;
  };
  const Lista pis = linhas(*Run({{"pModelo", "1"}, {"pListarICMS", "0"}, {"pListarPISCOFINS", "1"}, {"pValor", "1"},
                                 {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}},
                                0, cst));
  const Lista esperado = {"S16", "Q - Entradas||||", "Q ||||",
                          // A product line shows its columns and no group text; NCM without dots.
                          "Q |BOB-01|101|72091600|Bobina de aço", "D 1|1.102|4.3.07.101|50|50",
                          "V 1.000,00|1.000,00|16,50|76,00", "Q ||||",
                          // A line without PIS/COFINS leaves its situations blank.
                          "Q ||102|72172090|Arame galvanizado", "D 1|1.102|||", "V 0,00|0,00|0,00|0,00", "Q ||||"};
  EXPECT_EQ(pis, esperado);
  // ICMS in the CST layout: the document line has no SPED or PIS/COFINS situation.
  const Lista icms = linhas(*Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}, {"pTipoMovimento", "1"}}, 0, cst));
  EXPECT_NE(std::find(icms.begin(), icms.end(), "D 1|1.102|||"), icms.end());
  // The synthetic model keeps title 9; the landscape analytic lines print in section 12 under title 16.
  const Lista sint = linhas(*Run({{"pModelo", "2"}, {"pCodigoEstab", "1"}}, 0, cst));
  EXPECT_EQ(sint.front(), "S9");
  const Lista pai = linhas(*Run({{"pModelo", "1"}, {"pModeloImpressao", "2"}, {"pCodigoEstab", "1"}}, 0, cst));
  EXPECT_EQ(pai.front(), "S16");
  EXPECT_NE(std::find(pai.begin(), pai.end(), "S12"), pai.end());
  EXPECT_EQ(std::count_if(pai.begin(), pai.end(), [](const String& l) { return l[0] == 'D' || l[0] == 'V'; }), 0);
  // The plain layout has no "pCst": its model 1 keeps the single entry line.
  EXPECT_EQ(linhas(*Run({{"pModelo", "1"}, {"pCodigoEstab", "1"}})).front(), "S9");
}

INSTANTIATE_TEST_SUITE_P(Backends, TaxTotalByProduct, ::testing::Values("sqlite", "pg"));

TEST(TaxTotalByProductPainel, ModelAndMovementHooks) {
  booktest::Painel p("TaxTotalByProduct");
  TnpqPowerParam* params = p.rep.GetParams();
  EXPECT_FALSE(p.Habilitado("pAgrupar"));
  auto* modelo = static_cast<TnFraCtrlNDComboBox*>(params->EdFindControl("pModelo"))->ComboBox();
  modelo->SetItemIndex(1);
  modelo->Click();
  EXPECT_TRUE(p.Habilitado("pAgrupar"));
  EXPECT_FALSE(p.Habilitado("pGerarTotalizacao"));
  auto* mov = static_cast<TnFraCtrlNDCheckListBox*>(params->EdFindControl("pTipoMovimento"))->CheckListBox();
  mov->SetChecked(0, false);
  mov->Click();
  EXPECT_FALSE(p.Habilitado("pTipoCredito"));
  EXPECT_EQ(static_cast<TnFraCtrlNDLink*>(params->EdFindControl("pTipoDebito"))->Filtro(),
            " CODIGOTABSPED like '4.3.05%'");
}

}  // namespace
