// The contribution on revenue by product and nature on a small office: company 1 (main activity 13001) with the
// services' nature rule (5933, taxed revenue), the resale's (5102, other activities), and product rules on 5101,
// 7101 (export) and the entries 1201 (a return) and 1102 (not one); a hinge (NCM 8302, 2.5 %) and a screw (no NCM
// rule; resold under 5102 too). Each printed line is kept as text: "Q" headings, "D" detail lines, "T" totals, "L"
// totalization rows, "X" title lines, "H" column titles, "_" closing lines, "==" page ends.
#include "host/modules/tot/GerarBaseCalculoContrPrevid.h"
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class SocialSecurityTotalByProduct : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ALFA COMERCIO LTDA");
    Exec(
        "insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL, CODIGOIMPOSTOTIC, "
        "VARIACAOIMPOSTOTIC, CODIGOIMPOSTOOUTROS, VARIACAOIMPOSTOOUTROS, CODIGOOPERACAOFISPRINC, "
        "CODIGOIMPOSTOCOMERCIO, "
        "VARIACAOIMPOSTOCOMERCIO) values (1, :d, '1', 10, 1, 20, 1, 13001, 30, 1)",
        {EncodeDate(2010, 1, 1)});
    Exec("insert into OPCAOCONTPATRONALNCM values (1, :d, 1, '8302', null, 2.5, '25993')", {EncodeDate(2010, 1, 1)});
    Exec("insert into OPCAOCONTPATRONALNCM values (1, :d, 2, null, 13001, 4.5, '62015')", {EncodeDate(2010, 1, 1)});
    for (int op : {13001, 13020, 13022, 13043})
      Exec("insert into CFGOPERACAOCONTRIBUICAOPREV values (:o, :i, :f)",
           {op, EncodeDate(2010, 1, 1), EncodeDate(2099, 12, 31)});
    Cfop(1, 1, 5933, "Prestação de serviço");
    Cfop(1, 1, 5101, "Venda de produção");
    Cfop(1, 1, 7101, "Venda de produção - exportação");
    Cfop(1, 1, 1201, "Devolução de venda");
    Regra(5933, 10, 13001, "VALORCONTABIL", "VALORCONTABIL", 1);
    Regra(5102, 30, 13043, "VALORCONTABIL", "VALORCONTABIL", 2);
    for (int cfop : {5101, 7101, 1201, 1102})
      Regra(cfop, 20, 13020, "VLRPRODUTO - VLRDESCONTOPRODUTO", "VLRPRODUTO", 1);
    Regra(5102, 20, 13022, "VLRPRODUTO - VLRDESCONTOPRODUTO", "VLRPRODUTO", 2);
    Exec(
        "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (1, 1, 'DOBRADICA', "
        "'8302.10.00')");
    Exec(
        "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (1, 2, 'PARAFUSO', "
        "'7318.15.00')");
    Documento("SAI", 1, 20, "2026-01-05", 100, {{5933, 2, 5, 1000, 1000, 50}});                   // key 1
    Item("SAI", Documento("SAI", 1, 20, "2026-01-06", 101, {{5102, 1, 18, 400, 400, 72}}), 1, 2,  // key 2
         "2026-01-06", 5102, 400, 0);
    Item("SAI", Documento("SAI", 1, 20, "2026-01-07", 102, {{5101, 1, 18, 1300, 1200, 216}}), 1, 1,  // key 3
         "2026-01-07", 5101, 1000, 100);
    Item("SAI", 3, 2, 2, "2026-01-07", 5101, 300, 0);
    Item("SAI", Documento("SAI", 1, 20, "2026-01-08", 103, {{7101, 1, 0, 800, 0, 0}}), 1, 1, "2026-01-08", 7101, 800,
         0);  // key 4
    Item("ENT", Documento("ENT", 1, 20, "2026-01-09", 104, {{1201, 1, 18, 500, 500, 90}}), 1, 1, "2026-01-09", 1201,
         500, 0);  // key 5
    Item("ENT", Documento("ENT", 1, 20, "2026-01-10", 105, {{1102, 1, 18, 700, 700, 126}}), 1, 1, "2026-01-10", 1102,
         700, 0);  // key 6
  }
  void Regra(int cfop, int imposto, int op, const char* base, const char* receita, int tipo) {
    Exec(
        "insert into CFOPIMPOSTOCONTPATRONAL (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "CODIGOOPERACAOFIS, REGRABASECALCULO, REGRARECEITA, TIPO) values (1, 1, :c, :i, 1, :o, :b, :r, :t)",
        {cfop, imposto, op, base, receita, tipo});
  }
  void Item(const String& lado, int chave, int seq, int produto, const String& data, int cfop, double valor,
            double desconto) {
    Exec("insert into LCTOFIS" + lado + "PRODUTO (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
             "VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, "
             "ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values "
             "(1, :k, :s, 1, :d, :p, :c, 1, :v, :v, :ds, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
         {chave, seq, data, produto, cfop, valor, desconto});
  }
  void Share(const char* data, int op, double v1, double v3 = 0) {
    Exec(
        "insert into TOTALCONTPATRONAL (CODIGOEMPRESA, DATATOTAL, TIPOREGISTRO, SEQ, CODIGOOPERACAOFIS, VALORTOTAL1, "
        "VALORTOTAL3) values (1, :d, 5, :o, :o, :v, :t)",
        {String(data), op, v1, v3});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values, int linhas = 0) {
    Values v = {{"pCodigoEmpresa", "1"},   {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                {"pTipoMovimento", "1;2"}, {"pTipoReceita", "1"},          {"pModelo", "1"},
                {"pTotalizador", ""}};
    for (const auto& [n, x] : values) {
      bool trocou = false;
      for (auto& [n2, x2] : v)
        if (n2 == n) x2 = x, trocou = true;
      if (!trocou) v.emplace_back(n, x);
    }
    return Imprimir("SocialSecurityTotalByProduct", v, linhas);
  }
  static Lista Linhas(const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& e : r.rec.Events()) {
      if (e.Pass != r.rec.LastPass() || !e.Drawing) continue;
      if (e.What == RecordedEvent::PageEnd) out.push_back("==");
      if (e.What != RecordedEvent::Section || e.Owner.rfind("SocialSecurityTotalByProduct", 0) != 0) continue;
      switch (e.Number) {
        case 8:
          out.push_back("Q " + e.Value("etiQuebra"));
          break;
        case 9:
          out.push_back("D " + e.Value("lblR1") + "|" + e.Value("lblR6") + "|" + e.Value("lblR8") + "|" +
                        e.Value("lblR9") + "|" + e.Value("lblR10") + "|" + e.Value("lblR11") + "|" + e.Value("lblR12"));
          break;
        case 10:
          out.push_back("T " + e.Value("etiTotal") + "|" + e.Value("totR1") + "|" + e.Value("totR2") + "|" +
                        e.Value("totR3"));
          break;
        case 11:
          out.push_back("_");
          break;
        case 12:
          out.push_back("H");
          break;
        case 13:
          out.push_back("L " + e.Value("lblTotR1") + "|" + e.Value("lblTotR2") + "|" + e.Value("lblTotR3") + "|" +
                        e.Value("lblTotR4"));
          break;
        case 14:
          out.push_back("X " + e.Value("lblTexto"));
          break;
        default:
          break;
      }
    }
    return out;
  }
  // The detail lines only.
  static Lista Detalhes(const totalstest::TotalsRun& r) {
    Lista out;
    for (const String& l : Linhas(r))
      if (l.rfind("D ", 0) == 0) out.push_back(l.substr(2));
    return out;
  }
};

// Model 1: the service document (its operation's rule and rate), the hinge sold (NCM rate on the base net of the
// discount), the export (exempt), the return entry; the screw has no NCM rule and the purchase is no return.
TEST_P(SocialSecurityTotalByProduct, TaxedRevenueOfNaturesAndProducts) {
  const Lista ambos = {"1||62015|1.000,00|1.000,00|4,50|45,00", "3|1|25993|1.000,00|900,00|2,50|22,50",
                       "4|1|25993|800,00|0,00|0,00|0,00", "5|1|25993|500,00|500,00|2,50|12,50"};
  // Entries and exits share the key order of model 1 (company, key, number, sequence).
  EXPECT_EQ(Detalhes(*Run({})), ambos);
  EXPECT_EQ(Detalhes(*Run({{"pTipoMovimento", "2"}})), (Lista{ambos[0], ambos[1], ambos[2]}));
  EXPECT_EQ(Detalhes(*Run({{"pTipoMovimento", ""}})), (Lista{ambos[3]}));
  // Other activities: the resale nature and the screw resold, under the generic codes, exempt while the subject share
  // is at most 95 % (no statement row: 0); the screw of a taxed-revenue rule without an NCM rule keeps no code.
  EXPECT_EQ(Detalhes(*Run({{"pTipoReceita", "2"}})),
            (Lista{"2||00999999|400,00|0,00|0,00|0,00", "2|2|09999999|400,00|0,00|0,00|0,00",
                   "3|2||300,00|300,00|0,00|0,00"}));
  // Selections narrow the product lines only.
  EXPECT_EQ(Detalhes(*Run({{"pCodigoProduto", "2"}})), (Lista{ambos[0]}));
  EXPECT_EQ(Detalhes(*Run({{"pCfop", "7101"}})), (Lista{ambos[0], ambos[2]}));
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
  EXPECT_EQ(TnFisDPGerarBaseCalculoContrPrevid::Instancias(), 0);
}

// The 95 % rules on the products: the share not subject above 95 exempts every product line; the share subject
// above 95 taxes the generic activity codes. From 2014 on the natures leave them: the service (the main activity)
// stays taxed, the resale is exempt while the preponderant operation is not the main activity.
TEST_P(SocialSecurityTotalByProduct, SharesOfTheStatement) {
  const char* servico = "1||62015|1.000,00|1.000,00|4,50|45,00";
  const char* revenda = "2||00999999|400,00|0,00|0,00|0,00";
  const char* parafuso = "3|2||300,00|300,00|0,00|0,00";
  const struct {
    int Operacao;
    double Percentual;
    const char* Receita;  // pTipoReceita
    Lista Esperado;
  } casos[] = {
      {13051, 95, "1", {servico, "3|1|25993|1.000,00|900,00|2,50|22,50"}},
      {13051, 95.01, "1", {servico, "3|1|25993|1.000,00|0,00|0,00|0,00"}},
      {13052, 95, "2", {revenda, "2|2|09999999|400,00|0,00|0,00|0,00", parafuso}},
      {13052, 95.5, "2", {revenda, "2|2|09999999|400,00|400,00|0,00|0,00", parafuso}},
  };
  for (const auto& c : casos) {
    Exec("delete from TOTALCONTPATRONAL");
    Share("2026-01-31", c.Operacao, c.Percentual);
    EXPECT_EQ(Detalhes(*Run({{"pTipoMovimento", "2"},
                             {"pTipoReceita", c.Receita},
                             {"pCfop", "5101,5102,5933"},
                             {"pCodigoProduto", c.Receita[0] == '1' ? "1" : "2"}})),
              c.Esperado)
        << c.Operacao << " " << c.Percentual;
  }
  // The preponderant operation is the main activity: no nature line is exempt.
  Share("2026-01-31", 13001, 0, 5000);
  Share("2026-01-31", 13043, 0, 400);
  EXPECT_EQ(Detalhes(*Run({{"pTipoMovimento", "2"}, {"pTipoReceita", "2"}, {"pCodigoProduto", "99"}})),
            (Lista{"2||00999999|400,00|400,00|0,00|0,00"}));
}

// The cut-offs: before 1 August 2012 the activity code of the options stays (the resale's operation has none, so
// the generic rule does not exempt it); from then on the commerce code, exempt under the first 95 % rule.
TEST_P(SocialSecurityTotalByProduct, GenericActivityFromAugust2012) {
  Documento("SAI", 1, 20, "2012-07-05", 200, {{5102, 1, 18, 100, 100, 18}});
  Documento("SAI", 1, 20, "2012-09-05", 201, {{5102, 1, 18, 200, 200, 36}});
  const Values v = {{"pTipoMovimento", "2"}, {"pTipoReceita", "2"}, {"pCodigoProduto", "99"}};
  Values julho = v, setembro = v;
  julho.insert(julho.end(), {{"pDataInicial", "01/07/2012"}, {"pDataFinal", "31/07/2012"}});
  setembro.insert(setembro.end(), {{"pDataInicial", "01/09/2012"}, {"pDataFinal", "30/09/2012"}});
  EXPECT_EQ(Detalhes(*Run(julho)), (Lista{"7|||100,00|100,00|0,00|0,00"}));
  EXPECT_EQ(Detalhes(*Run(setembro)), (Lista{"8||00999999|200,00|0,00|0,00|0,00"}));
}

// A period of two months takes the share of its first month, whatever order the rows were stored in.
TEST_P(SocialSecurityTotalByProduct, TwoMonthShareIsTheFirstMonths) {
  Share("2026-02-28", 13051, 10);
  Share("2026-01-31", 13051, 96);
  const Values v = {{"pTipoMovimento", "2"}, {"pCfop", "5101"}, {"pDataFinal", "28/02/2026"}};
  EXPECT_EQ(Detalhes(*Run(v)), (Lista{"1||62015|1.000,00|1.000,00|4,50|45,00", "3|1|25993|1.000,00|0,00|0,00|0,00"}));
  Exec("update TOTALCONTPATRONAL set VALORTOTAL1 = 10 where DATATOTAL = :d", {String("2026-01-31")});
  EXPECT_EQ(Detalhes(*Run(v))[1], "3|1|25993|1.000,00|900,00|2,50|22,50");
}

// Model 2 grouped by nature and classification: headings outer first and indented by level, totals inner first, a
// page end after the company's total (its page-break field), then the two totalization tables; the natures add to
// the classification row without NCM.
TEST_P(SocialSecurityTotalByProduct, Model2GroupsAndTotalizations) {
  const Lista esperado = {"Q Empresa: 1 - EMPRESA 1 LTDA",
                          "Q  Movimento Entrada",
                          "Q   Natureza: 1201 Devolução de venda",
                          "Q    Classificação Fiscal: 8302.10.00",
                          "D 5|1|25993|500,00|500,00|2,50|12,50",
                          "T Total da Classificação|500,00|500,00|12,50",
                          "T Total da Natureza|500,00|500,00|12,50",
                          "T Total do Movimento|500,00|500,00|12,50",
                          "Q  Movimento Saida",
                          "Q   Natureza: 5101 Venda de produção",
                          "Q    Classificação Fiscal: 8302.10.00",
                          "D 3|1|25993|1.000,00|900,00|2,50|22,50",
                          "T Total da Classificação|1.000,00|900,00|22,50",
                          "T Total da Natureza|1.000,00|900,00|22,50",
                          "Q   Natureza: 5933 Prestação de serviço",
                          "Q    Classificação Fiscal: ",
                          "D 1||62015|1.000,00|1.000,00|4,50|45,00",
                          "T Total da Classificação|1.000,00|1.000,00|45,00",
                          "T Total da Natureza|1.000,00|1.000,00|45,00",
                          "Q   Natureza: 7101 Venda de produção - exportação",
                          "Q    Classificação Fiscal: 8302.10.00",
                          "D 4|1|25993|800,00|0,00|0,00|0,00",
                          "T Total da Classificação|800,00|0,00|0,00",
                          "T Total da Natureza|800,00|0,00|0,00",
                          "T Total do Movimento|2.800,00|1.900,00|67,50",
                          "T Total Geral da Empresa Neste Período|3.300,00|2.400,00|80,00",
                          "_",
                          "==",
                          "_",
                          "X ",
                          "X Totais Por Natureza(CFOP)",
                          "X ",
                          "H",
                          "L 1201 - Devolução de venda|500,00|500,00|12,50",
                          "L 5101 - Venda de produção|1.000,00|900,00|22,50",
                          "L 5933 - Prestação de serviço|1.000,00|1.000,00|45,00",
                          "L 7101 - Venda de produção - exportação|800,00|0,00|0,00",
                          "T TOTAL|3.300,00|2.400,00|80,00",
                          "_",
                          "X ",
                          "X Totais Por Classificação Fiscal",
                          "X ",
                          "H",
                          "L |1.000,00|1.000,00|45,00",
                          "L 8302.10.00|2.300,00|1.400,00|35,00",
                          "T TOTAL|3.300,00|2.400,00|80,00",
                          "_",
                          "=="};
  auto r = Run({{"pModelo", "2"}, {"pAgrupar", "1;2"}, {"pTotalizador", "1;2"}});
  EXPECT_EQ(Linhas(*r), esperado);
  EXPECT_TRUE(r->rec.Cuts().empty());
}

// The totalization tables chosen, the grouping of model 2 and the page ends: after each movement with
// pQuebraPorMovimento, none in model 1.
TEST_P(SocialSecurityTotalByProduct, TablesGroupsAndPageEnds) {
  auto titulos = [](const Lista& linhas) {
    Lista out;
    for (const String& l : linhas)
      if (l.rfind("X T", 0) == 0 || l.rfind("Q ", 0) == 0 || l == "==") out.push_back(l);
    return out;
  };
  const struct {
    Values Parametros;
    Lista Esperado;
  } casos[] = {
      {{{"pTotalizador", "1"}}, {"Q Empresa: 1 - EMPRESA 1 LTDA", "X Totais Por Natureza(CFOP)", "=="}},
      {{{"pTotalizador", "2"}}, {"Q Empresa: 1 - EMPRESA 1 LTDA", "X Totais Por Classificação Fiscal", "=="}},
      {{{"pTotalizador", ""}}, {"Q Empresa: 1 - EMPRESA 1 LTDA", "=="}},
      {{{"pModelo", "2"}, {"pAgrupar", "2"}, {"pQuebraPorMovimento", "1"}, {"pTipoMovimento", "1;2"}},
       {"Q Empresa: 1 - EMPRESA 1 LTDA", "Q  Movimento Entrada", "Q   Classificação Fiscal: 8302.10.00",
        "==", "Q  Movimento Saida", "Q   Classificação Fiscal: ", "Q   Classificação Fiscal: 8302.10.00",
        "==", "=="}},  // the company's total on a page of its own, then the report's end
      {{{"pModelo", "2"}, {"pAgrupar", "1"}, {"pTipoMovimento", "2"}},
       {"Q Empresa: 1 - EMPRESA 1 LTDA", "Q  Movimento Saida", "Q   Natureza: 5101 Venda de produção",
        "Q   Natureza: 5933 Prestação de serviço", "Q   Natureza: 7101 Venda de produção - exportação", "==", "=="}},
  };
  for (const auto& c : casos) EXPECT_EQ(titulos(Linhas(*Run(c.Parametros))), c.Esperado);
}

// The panel: pAgrupar only for model 2 (cleared otherwise); the company enables the product selections.
TEST_P(SocialSecurityTotalByProduct, Panel) {
  booktest::Painel p("SocialSecurityTotalByProduct");
  p.Mudar("pModelo", "2");
  EXPECT_TRUE(p.Habilitado("pAgrupar"));
  p.rep.GetParams()->Param("pAgrupar")->SetValue("1;2");
  p.Mudar("pModelo", "1");
  EXPECT_FALSE(p.Habilitado("pAgrupar"));
  EXPECT_EQ(p.rep.GetParams()->Param("pAgrupar")->GetAsString(), "");
  p.rep.GetParams()->EdEnabledField("pCodigoProduto", false);
  p.Mudar("pCodigoEmpresa", "1");
  EXPECT_TRUE(p.Habilitado("pCodigoProduto"));
  EXPECT_TRUE(p.Habilitado("pClassifFiscal"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SocialSecurityTotalByProduct, ::testing::Values("sqlite", "pg"));

}  // namespace
