// The PIS/COFINS totals by product on the listings' office with a few product lines: which lines each movement
// and selection keeps (a '%' and a prefix selection, both CSTs, credit types on entries only, documents of a CFOP
// of purpose 5 out of the analytic listing), the columns placed in flow and refused past the width, the analytic,
// synthetic and grouped listings with their totals, and the totalizations.
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

struct Item {
  int Produto, Cfop;
  double Quantidade, Receita, Base, AliqPis, Pis, AliqCofins, Cofins;
  const char* CstPis = "01";
  const char* CstCofins = nullptr;  // the PIS CST when null
  const char* Tipo = nullptr;       // credit (entries) or debit (exits) type, PIS and COFINS
  double Ipi = 0;
};

// A recorder that keeps where each label of a section was placed.
class PosRecorder : public RecorderSink {
 public:
  void Section(const PrintedSection& s) override {
    RecorderSink::Section(s);
    if (!Events().back().Drawing) return;
    for (const PlacedText& t : s.Texts) X[t.Name] = t.X;
    if (s.Number == 16) Titulo16 = true;
  }
  std::map<String, int> X;
  bool Titulo16 = false;
};

class PisCofinsTotalByProduct : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM, REFERENPRODUTO, DACON, "
        "DACONTIPORECEITA) values (1, 10, 'Parafuso', '73181500', 'P-10', '1', null), (1, 11, 'Arruela', '73182200', "
        "'A-11', '0', null), (1, 12, 'Porca', '73181600', 'P-12', '1', 10), (2, 10, 'Parafuso', '73181500', 'P-10', "
        "'1', null)");
    Cfop(1, 1, 1949, "Outra entrada");
    Exec("update CFOP set FINALIDADE = 5 where CODIGOCFOP = 1949");
    Exec("update CFOP set FINALIDADE = 0 where CODIGOCFOP = 1102");
    Exec(
        "insert into TABELASPED (CODIGOTABSPED, DESCRTABSPED) values ('4.3.07.101', 'Crédito básico'), "
        "('4.3.10.01', 'Débito básico')");
  }
  // A document of the side ("ENT", "SAI") with its product lines and their PIS/COFINS rows.
  int Nota(const String& lado, int estab, const String& data, int numero, std::initializer_list<Item> itens,
           int empresa = 1) {
    std::vector<totalstest::TotalsTest::Linha> linhas;
    std::map<int, double> porCfop;
    for (const Item& i : itens) porCfop[i.Cfop] += i.Receita;
    const int chave = Documento(lado, estab, 20, data, numero, {}, empresa);
    for (const auto& [cfop, valor] : porCfop)
      Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
               "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (:e, :k, :c, 1, 0, :s, "
               ":d, :v, 0, 0, 0, :o, 0)",
           {empresa, chave, cfop, estab, data, valor, valor});
    int seq = 0;
    for (const Item& i : itens) {
      ++seq;
      Exec("insert into LCTOFIS" + lado + "PRODUTO (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
               "VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, "
               "ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, "
               "CSTIPI) values (:e, :k, :q, :s, :d, :p, :c, :qt, 1, :v, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :ipi, 0, 0, 0, 0, "
               "'50')",
           {empresa, chave, seq, estab, data, i.Produto, i.Cfop, i.Quantidade, i.Receita, i.Ipi});
      const String tipo = lado == "ENT" ? "TIPOCREDITO" : "TIPODEBITO";
      Exec("insert into LCTOFIS" + lado + "PISCOFINS (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", SEQ, CODIGOPRODUTO, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, "
               "RECEITAPISCOFINS, BASECALCULOPISCOFINS, QUANTIDADE, ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS, " +
               tipo + ", " + tipo + "PIS) values (:e, :k, :q, :p, :c, :s, :d, :cp, :cc, :r, :b, :qt, :ap, :vp, :ac, "
               ":vc, :t, :t2)",
           {empresa, chave, seq, i.Produto, i.Cfop, estab, data, i.CstPis, i.CstCofins ? i.CstCofins : i.CstPis,
            i.Receita, i.Base, i.Quantidade, i.AliqPis, i.Pis, i.AliqCofins, i.Cofins, i.Tipo ? Variant(i.Tipo) : Null,
            i.Tipo ? Variant(i.Tipo) : Null});
    }
    return chave;
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values, int linhas = 0) {
    values.insert(values.begin(), {{"pCodigoEmpresa", "1"},
                                   {"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pTipoMovimento", "1;2"}});
    return Imprimir("PisCofinsTotalByProduct", values, linhas);
  }
  // The drawn lines in a compact form: "M text" titles (10), "P text" product headers (24), "L key|product|..."
  // analytic lines (12), "T caption|revenue|base|pis|cofins" totals (15), "S ..." synthetic lines (23), "G text"
  // group headings (20), "g product|revenue|pis|cofins" grouped lines (22), "Z text" totalization titles (17),
  // "z item|revenue|base|tax|cofins" totalization lines (18), "--" page ends.
  static Lista Linhas(const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& e : r.rec.Events()) {
      if (!e.Drawing || e.Pass != r.rec.LastPass()) continue;
      if (e.What == RecordedEvent::PageEnd) {
        out.push_back("--");
        continue;
      }
      if (e.What != RecordedEvent::Section) continue;
      switch (e.Number) {
        case 10:
          if (!e.Value("lblQuebra").empty()) out.push_back("M " + e.Value("lblQuebra"));
          break;
        case 24: out.push_back("P " + e.Value("lblDescProduto")); break;
        case 12:
          out.push_back("L " + e.Value("EtqDetNumLcto") + "|" + e.Value("EtqDetReceita") + "|" +
                        e.Value("EtqDetPISValor") + "|" + e.Value("EtqDetCOFINSValor"));
          break;
        case 15:
          out.push_back("T " + e.Value("etiDescricao2") + "|" + e.Value("EtqTotReceita") + "|" +
                        e.Value("EtqTotBaseCalc") + "|" + e.Value("EtqTotPISValor") + "|" +
                        e.Value("EtqTotCOFINSValor"));
          break;
        case 23:
          out.push_back("S " + Trim(e.Value("etiDescricao")) + "|" + e.Value("lblSintReceita") + "|" +
                        e.Value("lblSintPIS") + "|" + e.Value("lblSintQtde"));
          break;
        case 20: out.push_back("G " + e.Value("lblAgrupar")); break;
        case 22:
          out.push_back("g " + e.Value("pAgruparProduto") + "|" + e.Value("pAgruparReceita") + "|" +
                        e.Value("pAgruparPisValor"));
          break;
        case 17: out.push_back("Z " + e.Value("lblTotalizacao")); break;
        case 18:
          out.push_back("z " + e.Value("lblTotalizacaoDscIt") + "|" + e.Value("lblTotalizacaoRec") + "|" +
                        e.Value("lblTotalizacaoBas") + "|" + e.Value("lblTotalizacaoImp") + "|" +
                        e.Value("lblTotalizacaoCof"));
          break;
        default: break;
      }
    }
    return out;
  }
  static Lista So(const Lista& l, const String& prefixos) {
    Lista out;
    for (const String& s : l)
      if (prefixos.find(s.substr(0, 1)) != String::npos) out.push_back(s);
    return out;
  }
  // Three documents: an entry of products 10 and 11 (CST 50 and 50/70), an exit of product 10, an entry of a CFOP of
  // purpose 5.
  void Basico() {
    Nota("ENT", 1, "2026-01-05", 100,
         {{10, 1102, 2, 1000, 1000, 1.65, 16.5, 7.6, 76, "50", nullptr, "4.3.07.101"},
          {11, 1102, 1, 200, 200, 1.65, 3.3, 7.6, 15.2, "50", "70", nullptr}});
    Nota("SAI", 1, "2026-01-10", 200, {{10, 5102, 1, 500, 500, 0.65, 3.25, 3, 15, "01", nullptr, "4.3.10.01"}});
    Nota("ENT", 1, "2026-01-12", 101, {{10, 1949, 1, 300, 300, 1.65, 4.95, 7.6, 22.8, "50"}});
  }
};

TEST_P(PisCofinsTotalByProduct, MovementsAndSelections) {
  Basico();
  const Values modelo2 = {{"pModelo", "2"}, {"pCodigoEstab", "1"}};
  auto linhas = [&](Values v) {
    v.insert(v.begin(), modelo2.begin(), modelo2.end());
    return So(Linhas(*Run(v)), "MS");
  };
  const Lista ambos = {"M - Entradas", "S P-10   73181500   Parafuso|1.300,00|21,45|3,0000",
                       "S A-11   73182200   Arruela|200,00|3,30|1,0000", "S Total Produto|1.500,00|24,75|4,0000",
                       "M - Saídas", "S P-10   73181500   Parafuso|500,00|3,25|1,0000",
                       "S Total Produto|500,00|3,25|1,0000"};
  EXPECT_EQ(linhas({}), ambos);
  EXPECT_EQ(linhas({{"pTipoMovimento", "2"}}), Lista(ambos.begin() + 4, ambos.end()));
  EXPECT_EQ(linhas({{"pTipoMovimento", "1"}}), Lista(ambos.begin(), ambos.begin() + 4));
  EXPECT_EQ(linhas({{"pTipoMovimento", ""}}), Lista{});
  // Both CSTs must match; the credit type narrows the entries only.
  EXPECT_EQ(linhas({{"pCST", "50"}, {"pTipoMovimento", "1"}}),
            (Lista{"M - Entradas", "S P-10   73181500   Parafuso|1.300,00|21,45|3,0000",
                   "S Total Produto|1.300,00|21,45|3,0000"}));
  EXPECT_EQ(linhas({{"pTipoCredito", "4.3.07"}}),
            (Lista{"M - Entradas", "S P-10   73181500   Parafuso|1.000,00|16,50|2,0000",
                   "S Total Produto|1.000,00|16,50|2,0000", "M - Saídas",
                   "S P-10   73181500   Parafuso|500,00|3,25|1,0000", "S Total Produto|500,00|3,25|1,0000"}));
  // A prefix selection; a selection holding '%' is a plain list item, never SQL nor a format directive.
  EXPECT_EQ(linhas({{"pClassifFiscal", "731815"}, {"pTipoMovimento", "2"}}), Lista(ambos.begin() + 4, ambos.end()));
  try {
    const Lista l = linhas({{"pClassifFiscal", "7318%"}, {"pTipoMovimento", "2"}});
    EXPECT_EQ(l, (Lista{"M - Saídas", "S Total Produto|0,00|0,00|0,0000"}));
  } catch (const Exception& e) {
    EXPECT_EQ(String(e.Message()).rfind("Lista ou intervalo inválido", 0), 0u) << e.Message();
  }
  // A sort outside 1-3 falls back to the product code.
  EXPECT_EQ(linhas({{"pOrdenar", "9"}}), ambos);
  EXPECT_EQ(linhas({{"pOrdenar", "2"}}),
            (Lista{ambos[0], ambos[2], ambos[1], ambos[3], ambos[4], ambos[5], ambos[6]}));
}

TEST_P(PisCofinsTotalByProduct, DatesAreChecked) {
  const std::pair<Values, String> casos[] = {
      {{{"pDataInicial", "01/02/2026"}}, "Data inicial deve ser inferior a data final."},
      {{{"pDataFinal", ""}}, "Informe a data final."},
  };
  for (const auto& [v, msg] : casos) {
    try {
      Run(v);
      ADD_FAILURE() << msg;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), msg);
    }
  }
}

TEST_P(PisCofinsTotalByProduct, AnalyticListing) {
  Basico();
  // A zero line last in product 10's entries: passed over, the total follows the last line with amounts.
  Nota("ENT", 2, "2026-01-20", 102, {{10, 1102, 1, 0, 0, 1.65, 0, 7.6, 0, "50"}});
  const Lista l = Linhas(*Run({{"pModelo", "1"}, {"pGerarTotalizacao", "4"}}));
  // Sorted by establishment and reference: A-11 before P-10.
  const Lista esperado = {"M - Entradas",
                          "P 11 - Arruela",
                          "L 1|200,00|3,30|15,20",
                          "T *** Total Produto|200,00|200,00|3,30|15,20",
                          "P 10 - Parafuso",
                          "L 1|1.000,00|16,50|76,00",
                          "T *** Total Produto|1.000,00|1.000,00|16,50|76,00",
                          "T Total de Entradas|1.200,00|1.200,00|19,80|91,20",
                          "Z Totalização por Alíquota de Pis/Cofins",
                          "z Alíquota de 1,6500 % PIS|1.200,00|1.200,00||19,80",
                          "z Alíquota de 7,6000 % COFINS|1.200,00|1.200,00||91,20",
                          "M - Saídas",
                          "P 10 - Parafuso",
                          "L 2|500,00|3,25|15,00",
                          "T *** Total Produto|500,00|500,00|3,25|15,00",
                          "T Total de Saídas|500,00|500,00|3,25|15,00",
                          "Z Totalização por Alíquota de Pis/Cofins",
                          "z Alíquota de 0,6500 % PIS|500,00|500,00||3,25",
                          "z Alíquota de 3,0000 % COFINS|500,00|500,00||15,00"};
  EXPECT_EQ(So(l, "MPLTZz"), esperado);
  // Without a totalization no movement total; with "pEHPISCOFINS" 0 no totals at all; with the zero lines asked for
  // the zero line prints.
  EXPECT_EQ(So(Linhas(*Run({{"pModelo", "1"}})), "T"),
            (Lista{esperado[3], esperado[6], esperado[14]}));
  EXPECT_EQ(So(Linhas(*Run({{"pModelo", "1"}, {"pEHPISCOFINS", "0"}, {"pGerarTotalizacao", "4"}})), "T"), Lista{});
  EXPECT_EQ(So(Linhas(*Run({{"pModelo", "1"}, {"pValor", "1"}, {"pTipoMovimento", "1"}})), "L"),
            (Lista{"L 1|200,00|3,30|15,20", "L 1|1.000,00|16,50|76,00", "L 4|0,00|0,00|0,00"}));
  // The exits start on a new page when asked.
  const Lista quebra = Linhas(*Run({{"pModelo", "1"}, {"pQuebraPorMovimento", "1"}}));
  const auto saidas = std::find(quebra.begin(), quebra.end(), "M - Saídas");
  ASSERT_NE(saidas, quebra.end());
  EXPECT_EQ(*(saidas - 1), "--");
  EXPECT_EQ(std::count(quebra.begin(), quebra.end(), "--"), 2);
}

TEST_P(PisCofinsTotalByProduct, ColumnsInFlowAndRefusedPastTheWidth) {
  Basico();
  auto posicoes = [&](const String& dados, int larguraCliFor = 0) {
    booktest::PluginRun<PosRecorder> r("PisCofinsTotalByProduct");
    ReportLayout layout = booktest::CarregarLayout(*r.plugin);
    if (larguraCliFor > 0) {
      // One unit per column, so that a width of any number of units can be tried.
      layout.Page.UnitsPerColumn = 1;
      for (auto& l : layout.Objects)
        if (l.Name == "EtqCliFor") l.Width = larguraCliFor;
    }
    booktest::ImprimirLayout(r, layout,
                             {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
                              {"pTipoMovimento", "1"}, {"pModelo", "1"}, {"pGerarDados", dados}});
    return r.rec.X;
  };
  // Nothing optional: the fixed columns packed from 30 units, 4 units apart (the entry column is 10 columns of 4).
  std::map<String, int> x = posicoes("");
  EXPECT_EQ(x["EtqNumLcto"], 30);
  EXPECT_EQ(x["EtqDataLcto"], 30 + 40 + 4);
  EXPECT_EQ(x["EtqDetDataLcto"], x["EtqDataLcto"]);
  EXPECT_EQ(x.count("EtqCliFor"), 0u);
  // IPI chosen: its total and line start where its CST column starts, after the COFINS columns.
  x = posicoes("12");
  EXPECT_EQ(x["EtqTotIPIValor"], x["EtqIPICST"]);
  EXPECT_EQ(x["EtqIPITitulo"], x["EtqIPICST"]);
  EXPECT_GT(x["EtqIPICST"], x["EtqCOFINSValor"]);
  EXPECT_EQ(x["EtqTotPISValor"], x["EtqPISCST"]);
  // Widths plus 4 summing to exactly 413 pass, 414 do not.
  EXPECT_NO_THROW(posicoes("1", 409));
  try {
    posicoes("1", 410);
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "Espaço insuficiente para geração dos dados. Selecione menos opções no parâmetro \"Gerar Dados\".");
  }
}

TEST_P(PisCofinsTotalByProduct, GroupTotals) {
  // Exits of products 10, 11 and 12 under rates, CFOPs and types.
  struct Caso {
    const char* Agrupar;
    std::vector<Item> Itens;
    Lista Esperado;
  };
  const Caso casos[] = {
      // A rate group of two lines gets its total, of one line none; the last group closes at the movement's end.
      {"4",
       {{10, 5102, 1, 100, 100, 1.65, 1.65, 7.6, 7.6}, {11, 5102, 1, 200, 200, 1.65, 3.3, 7.6, 15.2},
        {12, 5102, 1, 300, 300, 0.65, 1.95, 3, 9}, {10, 5405, 1, 50, 50, 0.65, 0.33, 3, 1.5}},
       {"G    Alíquota de 0,6500% PIS e 3,0000% COFINS", "g       P-10  73181500  Parafuso|50,00|0,33",
        "g       P-12  73181600  Porca|300,00|1,95", "g        **** Totalização|350,00|2,28",
        "G    Alíquota de 1,6500% PIS e 7,6000% COFINS", "g       A-11  73182200  Arruela|200,00|3,30",
        "g       P-10  73181500  Parafuso|100,00|1,65", "g        **** Totalização|300,00|4,95"}},
      // A CFOP group of two lines gets none, of three one.
      {"2",
       {{10, 5102, 1, 100, 100, 1.65, 1.65, 7.6, 7.6}, {11, 5102, 1, 200, 200, 1.65, 3.3, 7.6, 15.2},
        {10, 5405, 1, 10, 10, 1.65, 0.17, 7.6, 0.76}, {11, 5405, 1, 20, 20, 1.65, 0.33, 7.6, 1.52},
        {12, 5405, 1, 30, 30, 1.65, 0.5, 7.6, 2.28}},
       {"G    5.102 - Venda de mercadoria adquirida de terceiros", "g       A-11  73182200  Arruela|200,00|3,30",
        "g       P-10  73181500  Parafuso|100,00|1,65", "G    5.405 - Venda de mercadoria com ST (substituído)",
        "g       A-11  73182200  Arruela|20,00|0,33", "g       P-10  73181500  Parafuso|10,00|0,17",
        "g       P-12  73181600  Porca|30,00|0,50", "g        **** Totalização|60,00|1,00"}},
      // A type code "0" after a CFOP header prints no header of its own.
      {"2;3",
       {{10, 5102, 1, 100, 100, 1.65, 1.65, 7.6, 7.6, "01", nullptr, "0"}},
       {"G    5.102 - Venda de mercadoria adquirida de terceiros", "g       P-10  73181500  Parafuso|100,00|1,65"}},
  };
  for (const Caso& c : casos) {
    Exec("delete from LCTOFISSAIPISCOFINS");
    Exec("delete from LCTOFISSAIPRODUTO");
    Exec("delete from LCTOFISSAICFOP");
    Exec("delete from LCTOFISSAI");
    for (size_t i = 0; i < c.Itens.size(); ++i) Nota("SAI", 1, "2026-01-10", 300 + static_cast<int>(i), {c.Itens[i]});
    EXPECT_EQ(So(Linhas(*Run({{"pModelo", "2"}, {"pAgrupar", c.Agrupar}, {"pTipoMovimento", "2"},
                              {"pCodigoEstab", "1"}})),
                 "Gg"),
              c.Esperado)
        << c.Agrupar;
  }
}

TEST_P(PisCofinsTotalByProduct, CstChangeClosesTheOuterGroupOnly) {
  // CST 01 with a CFOP group and a type group of three lines each, then CST 02: only the CFOP total prints.
  for (int i = 0; i < 3; ++i)
    Nota("SAI", 1, "2026-01-10", 400 + i, {{10 + i, 5102, 1, 100, 100, 1.65, 1.65, 7.6, 7.6, "01", nullptr, "4.3.10.01"}});
  Nota("SAI", 1, "2026-01-11", 410, {{10, 5102, 1, 10, 10, 1.65, 0.17, 7.6, 0.76, "02", nullptr, "4.3.10.01"}});
  const Lista l = So(Linhas(*Run({{"pModelo", "2"}, {"pAgrupar", "1;2;3"}, {"pTipoMovimento", "2"},
                                  {"pCodigoEstab", "1"}})),
                     "Gg");
  const auto totais = std::count_if(l.begin(), l.end(), [](const String& s) { return s.find("****") != String::npos; });
  EXPECT_EQ(totais, 1) << Lista(l).size();
  const auto primeiroTotal = std::find_if(l.begin(), l.end(), [](const String& s) { return s.find("****") != String::npos; });
  ASSERT_NE(primeiroTotal, l.end());
  // Indented under the type level (9) as the group line it closes.
  EXPECT_EQ(*primeiroTotal, "g              **** Totalização|300,00|4,95");
  EXPECT_EQ(*(primeiroTotal + 1), "G 02 - Operação Tributável com Alíquota Diferenciada");
}

TEST_P(PisCofinsTotalByProduct, GroupedQuantityIsSummed) {
  // Product 12 counts its revenue by quantity: two lines of 2 units and one of 3 make one grouped row of 7 units,
  // the base of its rate row.
  for (double q : {2.0, 2.0, 3.0}) Nota("SAI", 1, "2026-01-10", 500, {{12, 5102, q, 100, 100, 0.5, q * 0.5, 3, 3}});
  const Lista l = So(Linhas(*Run({{"pModelo", "2"}, {"pAgrupar", "4"}, {"pTipoMovimento", "2"},
                                  {"pGerarTotalizacao", "4"}, {"pCodigoEstab", "1"}})),
                     "gz");
  EXPECT_EQ(l, (Lista{"g       P-12  73181600  Porca|300,00|3,50",
                      "z Alíquota de 0,5000 % PIS|300,00|7,00||3,50",
                      "z Alíquota de 3,0000 % COFINS|300,00|7,00||21,00"}));
}

TEST_P(PisCofinsTotalByProduct, Totalizations) {
  // Product 12 counts its revenue by quantity: 100 units at 0,5 give base 100 and tax 50; rate 1,65 on 1000 gives
  // 16,50; a CST outside the list prints an empty description; the CFOP row reads its establishment's description.
  Nota("SAI", 1, "2026-01-10", 600, {{12, 5102, 100, 80, 80, 0.5, 50, 3, 3, "01", nullptr, "4.3.10.01"}});
  Nota("SAI", 1, "2026-01-11", 601, {{10, 5102, 1, 1000, 1000, 1.65, 16.5, 7.6, 76, "99", "97", "4.3.99"}});
  const Lista l =
      So(Linhas(*Run({{"pModelo", "1"}, {"pTipoMovimento", "2"}, {"pGerarTotalizacao", "1;2;3;4"}})), "Zz");
  const Lista esperado = {"Z Totalização por Código da Situação Tributária PIS",
                          "z 01 - Operação Tributável com Alíquota Básica|80,00|80,00|50,00|",
                          "z 99 - Outras Operações|1.000,00|1.000,00|16,50|",
                          "Z Totalização por Código da Situação Tributária COFINS",
                          "z 01 - Operação Tributável com Alíquota Básica|80,00|80,00|3,00|",
                          "z |1.000,00|1.000,00|76,00|",
                          "Z Totalização por Natureza da Operação (CFOP)",
                          "z 5.102 - Venda de mercadoria adquirida de terceiros|1.080,00|1.080,00|66,50|79,00",
                          "Z Totalização por tipo Débito/Crédito",
                          "z 4.3.10.01 - Débito básico|80,00|80,00|50,00|",
                          "z 4.3.99|1.000,00|1.000,00|16,50|",
                          "Z Totalização por tipo Débito/Crédito",
                          "z 4.3.10.01 - Débito básico|80,00|80,00|3,00|",
                          "z 4.3.99|1.000,00|1.000,00|76,00|",
                          "Z Totalização por Alíquota de Pis/Cofins",
                          "z Alíquota de 0,5000 % PIS|80,00|100,00||50,00",
                          "z Alíquota de 1,6500 % PIS|1.000,00|1.000,00||16,50",
                          "z Alíquota de 3,0000 % COFINS|80,00|100,00||300,00",
                          "z Alíquota de 7,6000 % COFINS|1.000,00|1.000,00||76,00"};
  EXPECT_EQ(l, esperado);
  // No totalization chosen: nothing of them.
  EXPECT_EQ(So(Linhas(*Run({{"pModelo", "1"}, {"pTipoMovimento", "2"}})), "Zz"), Lista{});
}

TEST_P(PisCofinsTotalByProduct, TwoCompanies) {
  Nota("SAI", 1, "2026-01-10", 700, {{10, 5102, 1, 100, 100, 1.65, 1.65, 7.6, 7.6}});
  Nota("SAI", 1, "2026-01-10", 701, {{10, 5102, 1, 200, 200, 1.65, 3.3, 7.6, 15.2}}, 2);
  const Lista l = So(Linhas(*Run({{"pCodigoEmpresa", "1,2"}, {"pModelo", "1"}, {"pTipoMovimento", "2"},
                                  {"pGerarTotalizacao", "2"}})),
                     "Lz");
  // The second company's totalization starts from an empty table.
  EXPECT_EQ(l, (Lista{"L 1|100,00|1,65|7,60", "z 5.102 - Venda de mercadoria adquirida de terceiros|100,00|100,00|1,65|7,60",
                      "L 2|200,00|3,30|15,20",
                      "z 5.102 - Venda de mercadoria adquirida de terceiros|200,00|200,00|3,30|15,20"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, PisCofinsTotalByProduct, ::testing::Values("sqlite", "pg"));

}  // namespace
