// The entries register's period-end blocks as the host runs them, on fixture databases built here (SQLite, and
// PostgreSQL when FISREP_TEST_PG is set): the SP deductions of IPI and ST, the operations summary, the RS
// annexes, the summaries by state and by CFOP, the observations and the GO other operations.
#include <map>

#include "host/data/Nutil.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Money;
using booktest::Values;

struct BookRun : booktest::PluginRun<> {
  BookRun() : PluginRun("EntryBook") {}
  String owner = "EntryBook";  // the layout's report name: the graphic layout tells itself apart

  std::vector<RecordedEvent> Of(int section) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections())
      if (s.Owner == owner && s.Number == section) out.push_back(s);
    return out;
  }
  // The detail texts (section 10) in order.
  std::vector<String> Details() const {
    std::vector<String> out;
    for (const RecordedEvent& s : Of(10)) out.push_back(s.Value("etiDetalheCurto"));
    return out;
  }
  // The section numbers in print order.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (const RecordedEvent& s : rec.Sections())
      if (s.Owner == owner) out.push_back(s.Number);
    return out;
  }
};

// One ICMS, IPI or ST row of a document line.
struct Row {
  int Cfop, Tipo;
  double Aliq, Base, Imposto, Isentas, Outras;
  int Operacao = 0;
};

class EntryBookSummaries : public regtest::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEmpresa();
    AddEstados({{"SP", "São Paulo"}, {"MG", "Minas Gerais"}, {"RS", "Rio Grande do Sul"}, {"GO", "Goiás"}});
    for (int p = 1; p <= 3; ++p) AddPessoa(p, "FORNECEDOR " + IntToStr(p), p == 2 ? "MG" : "SP");
    Exec(
        "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values "
        "(11404, 'Entradas com ICMS retido', 0)");
    Exec(
        "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values "
        "(11405, 'Transferências com ST', 24)");
  }

  void AddEstab(int estab, const String& uf) {
    RegisterTest::AddEstab(estab, uf);
    for (int cfop : {1102, 2102, 1403, 3102})
      Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, :e, :c, :d, 1)",
           {estab, cfop, "Compra " + IntToStr(cfop)});
  }
  void DeductOption(int estab) {
    Exec(
        "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI) values "
        "(1, :e, :d, '1', '1')",
        {estab, EncodeDate(2024, 1, 1)});
  }
  void AddDoc(int64_t key, int estab, int pessoa, int numero, int dia, double contabil, const std::vector<Row>& rows) {
    const regtest::Nota n{.Chave = key,
                          .Estab = estab,
                          .Pessoa = pessoa,
                          .Uf = pessoa == 2 ? "MG" : "SP",
                          .Data = EncodeDate(2026, 1, dia),
                          .Numero = numero,
                          .ValorContabil = contabil,
                          .Hist = ""};
    AddNota(n);
    for (const Row& r : rows)
      AddLinha(n, {r.Cfop, r.Tipo, r.Aliq, r.Tipo == 1 ? contabil : 0.0, r.Base, r.Imposto, r.Isentas, r.Outras,
                   r.Operacao ? std::optional<int>(r.Operacao) : std::nullopt});
  }
  void AddItem(int64_t key, int seq, int estab, int cfop, double aliqIcms, double ipi, double baseSt = 0,
               double st = 0) {
    Exec(
        "insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, "
        "CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, "
        "VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, "
        "ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values (1, :k, :s, :e, :d, 1, :c, 1, 100, "
        "100, 0, 0, 0, 0, 0, :a, 100, 18, 10, 100, :ipi, 0, 0, :bs, :st)",
        {Variant(key), seq, estab, EncodeDate(2026, 1, 5), cfop, aliqIcms, ipi, baseSt, st});
  }

  std::unique_ptr<BookRun> Print(int estab, Values extra = {}, const String& layoutFile = "") {
    auto r = std::make_unique<BookRun>();
    const ReportLayout layout = booktest::CarregarLayout(*r->plugin, layoutFile);
    r->owner = layout.Name;
    Values v = booktest::Jan({{"pCodigoEstab", IntToStr(estab)}});
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::ImprimirLayout(*r, layout, v);
    return r;
  }
};

// The value lines of a document (sections 9 and 10) by line code: the base column of codes 2 and 3.
std::map<String, String> CodeAmounts(const BookRun& r, const String& numero) {
  std::map<String, String> out;
  bool in = false;
  for (const RecordedEvent& s : r.rec.Sections()) {
    if (s.Owner != "EntryBook") continue;
    if (s.Number == 9) in = s.Value("pNumeroNF") == numero;
    if (!in || (s.Number != 9 && s.Number != 10)) continue;
    const bool first = s.Number == 9;
    const String cod = s.Value(first ? "pCodImp" : "pCodImp2");
    if (!cod.empty() && s.Value(first ? "pImposto" : "pImposto2") == "ICMS")
      out[cod] = s.Value(first ? "pBaseCalculo" : "pBaseCalculo2");
  }
  return out;
}

// Items with IPI 50 under an other column of 30 and an exempt one of 40: other 0, exempt 20, and the retained
// text under the document. Items with IPI 100 would take 70 off the exempt column of 40: it stops at zero.
TEST_P(EntryBookSummaries, SpOptionDeductsIpiFromOtherThenExemptNeverBelowZero) {
  AddEstab(1, "SP");
  DeductOption(1);
  AddDoc(10, 1, 1, 501, 5, 190, {{1102, 1, 18, 100, 18, 40, 30}, {1102, 10, 0, 100, 50, 0, 0}});
  AddItem(10, 1, 1, 1102, 18, 30);
  AddItem(10, 2, 1, 1102, 18, 20);
  AddDoc(11, 1, 2, 502, 6, 170, {{2102, 1, 12, 100, 12, 40, 30}});
  AddItem(11, 1, 1, 2102, 12, 100, 200, 36);
  Exec(
      "insert into LCTOFISENTCFOPDET (CODIGOEMPRESA, CHAVELCTOFISENT, TIPOIMPOSTO, CODIGOCFOP, ALIQIMPOSTO, "
      "CODIGOESTAB, DATALCTOFIS, OUTRAS) values (1, 10, 10, 1102, 0, 1, :d, 7.5)",
      {EncodeDate(2026, 1, 5)});
  auto r = Print(1, {{"pTotaisEstado", "1"}, {"pTotaisNatureza", "1"}});

  auto a = CodeAmounts(*r, "501");
  EXPECT_EQ(a["2"], "20,00");
  EXPECT_EQ(a["3"], "");  // 30 - 30: the other column is emptied
  auto b = CodeAmounts(*r, "502");
  EXPECT_EQ(b["2"], "");  // 100 - 30 = 70 off an exempt 40: capped, never -30
  EXPECT_EQ(b["3"], "");
  const auto d = r->Details();
  EXPECT_NE(std::find(d.begin(), d.end(), " IPI: 50,00 "), d.end());
  EXPECT_NE(std::find(d.begin(), d.end(), " IPI: 100,00 BC. ST. Ret: 200,00 ICMS ST.Ret: 36,00 "), d.end());
  EXPECT_NE(std::find(d.begin(), d.end(), "IPI não Creditado: 7,50"), d.end());

  // Period total: exempt 20 + 0, other 0 + 0.
  auto totals = r->Of(20);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals.back().Value("EtiTituloTotal"), "Total do Período");
  EXPECT_EQ(totals.back().Value("pTotalIseICMS"), "20,00");
  EXPECT_EQ(totals.back().Value("pTotalOutICMS"), "0,00");
  // The summaries take the same deductions off: by state (SP, MG) and by CFOP.
  std::map<String, std::pair<String, String>> icms;  // code -> exempt, other
  for (const RecordedEvent& s : r->Of(12))
    if (s.Value("pImpostoRes") == "ICMS")
      icms[s.Value("pCod") + "|" + s.Value("pDescricaoRes")] = {s.Value("pTotalIsentas"), s.Value("pTotalOutras")};
  EXPECT_EQ(icms["SP|São Paulo"], std::make_pair(String("20,00"), String("0,00")));
  EXPECT_EQ(icms["MG|Minas Gerais"], std::make_pair(String("0,00"), String("0,00")));
  EXPECT_EQ(icms["1.102|Compra 1102"], std::make_pair(String("20,00"), String("0,00")));
  EXPECT_EQ(icms["2.102|Compra 2102"], std::make_pair(String("0,00"), String("0,00")));

  // Without the option nothing is deducted and no retained text is built; not-credited IPI still prints.
  Exec("update OPCAOICMSSP set DEDUZSTEIPI = '0'");
  Nutilicmssp_u::ControleICMSSPDestroy();
  auto off = Print(1);
  EXPECT_EQ(CodeAmounts(*off, "501")["2"], "40,00");
  EXPECT_EQ(CodeAmounts(*off, "501")["3"], "30,00");
  const auto d2 = off->Details();
  EXPECT_EQ(std::count_if(d2.begin(), d2.end(), [](const String& t) { return t.find("IPI:") != String::npos; }), 0);
  EXPECT_NE(std::find(d2.begin(), d2.end(), "IPI não Creditado: 7,50"), d2.end());
}

// Every summary adds up to the period's lines: state lines and CFOP lines to the period total, CFOP classes
// to their subtotals; a class without ICMS prints no subtotal.
TEST_P(EntryBookSummaries, StateAndCfopSummariesAddUpToThePeriod) {
  AddEstab(1, "SP");
  double vc = 0, base = 0, imp = 0, ise = 0, out = 0, ipiBase = 0;
  std::map<int, double> vcByClass;
  for (int i = 0; i < 12; ++i) {
    const int cfop = i % 3 == 0 ? 1102 : i % 3 == 1 ? 2102 : 1403;
    const double v = 1000 + 10 * i, b = i % 2 ? v : 0, iv = b * 0.18, is = i % 2 ? 0 : v / 2, o = i % 2 ? 0 : v / 2;
    std::vector<Row> rows{{cfop, 1, 18, b, iv, is, o}};
    if (i % 4 == 0) rows.push_back({cfop, 10, 0, v, v / 10, 0, 0});
    AddDoc(100 + i, 1, 1 + i % 3, 900 + i, 1 + i, v, rows);
    vc += v, base += b, imp += iv, ise += is, out += o;
    vcByClass[cfop / 1000] += v;
    if (i % 4 == 0) ipiBase += v;
  }
  auto r = Print(1, {{"pTotaisEstado", "1"}, {"pTotaisNatureza", "1"}});
  auto lines = r->Of(12);
  auto headers = r->Of(11);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].Value("EtqDescrDados"), "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR ESTADO");
  EXPECT_EQ(headers[1].Value("EtqDescrDados"), "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR CFOP");

  // Sum the key lines of each summary; check them against the "Total do Período" line and the fixture.
  struct Acc {
    double Vc = 0, Bs = 0;
    int Keys = 0;
  };
  std::vector<Acc> perSummary(2);
  std::vector<std::map<String, String>> periodo(2);
  std::map<String, String> subtotals;
  int which = -1;
  for (const RecordedEvent& s : r->rec.Sections()) {
    if (s.Owner != "EntryBook") continue;
    if (s.Number == 11) ++which;
    if (s.Number != 12 || which < 0) continue;
    const String desc = s.Value("pDescricaoRes");
    if (s.Value("pImpostoRes") != "ICMS") continue;
    if (desc == "Total do Período") {
      periodo[which] = {{"vc", s.Value("pTotalVlrContabil")},
                        {"bs", s.Value("pTotalBsCalculo")},
                        {"imp", s.Value("pTotalVlrImposto")},
                        {"ise", s.Value("pTotalIsentas")},
                        {"out", s.Value("pTotalOutras")}};
    } else if (desc.rfind("*** Subtotal", 0) == 0) {
      subtotals[desc] = s.Value("pTotalVlrContabil");
    } else {
      perSummary[which].Vc += StrToFloat(StringReplace(s.Value("pTotalVlrContabil"), ".", "", {rfReplaceAll}));
      ++perSummary[which].Keys;
    }
  }
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(periodo[w]["vc"], Money(vc)) << w;
    EXPECT_EQ(periodo[w]["bs"], Money(base)) << w;
    EXPECT_EQ(periodo[w]["imp"], Money(Nutil::RoundValor(imp))) << w;
    EXPECT_EQ(periodo[w]["ise"], Money(ise)) << w;
    EXPECT_EQ(periodo[w]["out"], Money(out)) << w;
    EXPECT_NEAR(perSummary[w].Vc, vc, 0.001) << w;
  }
  EXPECT_EQ(perSummary[0].Keys, 2);  // the parties' states, SP and MG
  EXPECT_EQ(perSummary[1].Keys, 3);
  EXPECT_EQ(subtotals["*** Subtotal no Estado"], Money(vcByClass[1]));
  EXPECT_EQ(subtotals["*** Subtotal nos Outros Estados"], Money(vcByClass[2]));
  EXPECT_EQ(subtotals.count("*** Subtotal Exterior"), 0u);
  // The IPI line of the period follows its ICMS line.
  bool ipiAfterTotal = false;
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i - 1].Value("pDescricaoRes") == "Total do Período" && lines[i].Value("pImpostoRes") == "IPI")
      ipiAfterTotal = lines[i].Value("pTotalBsCalculo") == Money(ipiBase);
  EXPECT_TRUE(ipiAfterTotal);
}

// A CFOP class with IPI but without ICMS prints no subtotal block, as the book always has.
TEST_P(EntryBookSummaries, ClassWithoutIcmsPrintsNoSubtotal) {
  AddEstab(1, "SP");
  AddDoc(1, 1, 1, 1, 3, 100, {{1102, 1, 18, 100, 18, 0, 0}});
  AddDoc(2, 1, 1, 2, 4, 0, {{3102, 10, 0, 50, 5, 0, 0}});
  auto r = Print(1, {{"pTotaisNatureza", "1"}});
  std::vector<String> descs;
  for (const RecordedEvent& s : r->Of(12)) descs.push_back(s.Value("pDescricaoRes"));
  EXPECT_NE(std::find(descs.begin(), descs.end(), "*** Subtotal no Estado"), descs.end());
  EXPECT_EQ(std::find(descs.begin(), descs.end(), "*** Subtotal Exterior"), descs.end());
}

// Operations summary: one group per tax type and operation, ST state totals, group 24 left out, and nothing
// at all without "pImprimirComplementar".
TEST_P(EntryBookSummaries, OperationsSummaryGroupsByTaxAndOperation) {
  AddEstab(1, "SP");
  AddDoc(1, 1, 1, 11, 2, 500, {{1403, 1, 18, 100, 18, 0, 0, 11404}, {1403, 13, 18, 200, 36, 0, 0, 11404}});
  AddDoc(2, 1, 2, 12, 3, 300, {{1403, 1, 18, 50, 9, 0, 0, 11404}, {1403, 13, 18, 80, 14.4, 0, 0, 11404}});
  AddDoc(3, 1, 1, 13, 4, 300, {{1403, 13, 18, 70, 12.6, 0, 0, 11404}});
  AddDoc(4, 1, 1, 14, 5, 90, {{1102, 1, 18, 90, 16.2, 0, 0, 11405}});
  auto none = Print(1);
  for (const String& t : none->Details()) EXPECT_EQ(t.find("*** Total"), String::npos) << t;

  auto r = Print(1, {{"pImprimirComplementar", "1"}});
  std::vector<String> texts;
  for (const RecordedEvent& s : r->Of(10))
    if (!Trim(s.Value("etiDetalheCurto")).empty())
      texts.push_back(s.Value("etiDetalheCurto") + "|" + s.Value("pBaseCalculo2") + "|" + s.Value("pValorImposto2"));
  const std::vector<String> expected = {"11404 Entradas com ICMS retido||", "*** Total Operação 11404|150,00|27,00",
                                        "11404 Entradas com ICMS retido||", "*** Total Estado MG|80,00|14,40",
                                        "*** Total Estado SP|270,00|48,60", "*** Total Operação 11404|350,00|63,00"};
  EXPECT_EQ(texts, expected);
}

// A retained text or an operation heading wider than the detail label goes on to a further detail line, the
// retained text broken between its amounts: nothing is cut, in every text model and orientation.
TEST_P(EntryBookSummaries, LongDetailTextsGoOnAFurtherLine) {
  AddEstab(1, "SP");
  DeductOption(1);
  Exec(
      "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values "
      "(11401, 'Entradas com ICMS retido por substituição tributária', 0)");
  AddDoc(1, 1, 1, 8231, 5, 942.14, {{1403, 1, 18, 785.85, 0, 0, 156.29}, {1403, 13, 18, 1158.96, 114.31, 0, 0, 11401}});
  AddItem(1, 1, 1, 1403, 18, 41.98, 1158.96, 114.31);
  for (const auto& [model, orientation] : {std::pair{"0", "0"}, {"0", "1"}, {"2", "0"}, {"2", "1"}}) {
    SCOPED_TRACE(String("ReportFor ") + model + ", pOrientacao " + orientation);
    auto r = Print(1, {{"pImprimirComplementar", "1"}, {"ReportFor", model}, {"pOrientacao", orientation}});
    const auto d = r->Details();
    EXPECT_NE(std::find(d.begin(), d.end(), " IPI: 41,98 BC. ST. Ret: 1158,96 "), d.end());
    EXPECT_NE(std::find(d.begin(), d.end(), "ICMS ST.Ret: 114,31 "), d.end());
    const auto heading = std::find(d.begin(), d.end(), "11401 Entradas com ICMS retido por substituição");
    ASSERT_NE(heading, d.end());
    EXPECT_EQ(*(heading + 1), "tributária");
    for (const CutLabel& c : r->rec.Cuts()) ADD_FAILURE() << c.Name << ": " << c.Text;
  }
}

// RS annexes: grouped by annex and the supplier's state, each with its totals.
TEST_P(EntryBookSummaries, RsAnnexesByAnnexAndState) {
  AddEstab(2, "RS");
  AddDoc(20, 2, 1, 71, 3, 1000, {{1102, 1, 18, 1000, 180, 0, 0}});
  AddDoc(21, 2, 2, 72, 4, 500, {{2102, 1, 12, 500, 60, 0, 0}});
  auto anexo = [&](int64_t key, int seq, int tipo, int dia, double v) {
    Exec(
        "insert into LCTOFISENTANEXORS (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, TIPOANEXO, DATALCTOFIS, "
        "DATALCTOCREDDEB, VALORDEBITOCREDITO) values (1, :k, :s, 2, :t, :d, :d2, :v)",
        {Variant(key), seq, tipo, EncodeDate(2026, 1, dia), EncodeDate(2026, 1, dia), v});
  };
  anexo(20, 1, 14, 3, 10);
  anexo(21, 1, 14, 4, 20);
  anexo(20, 2, 15, 5, 5);
  auto r = Print(2, {{"pImprimirComplementar", "1"}});
  std::vector<String> texts;
  for (const RecordedEvent& s : r->Of(10))
    if (!Trim(s.Value("etiDetalheCurto")).empty())
      texts.push_back(s.Value("etiDetalheCurto") + "|" + s.Value("pBaseCalculo2") + "|" + s.Value("pValorImposto2"));
  const std::vector<String> expected = {" Anexo XIV - Outros Créditos",      "***Total Estado MG|500,00|20,00",
                                        "***Total Estado SP|1.000,00|10,00", "***Total Anexo XIV|1.500,00|30,00",
                                        " Anexo XV - Outros Débitos",        "***Total Estado SP|1.000,00|5,00",
                                        "***Total Anexo XV|1.000,00|5,00"};
  ASSERT_EQ(texts.size(), expected.size());
  EXPECT_EQ(texts[0], expected[0] + "||");
  for (size_t i = 1; i < expected.size(); ++i) {
    if (expected[i][0] == ' ') continue;  // the headings, checked below with their empty amounts
    EXPECT_EQ(texts[i], expected[i]) << i;
  }
  EXPECT_EQ(texts[4], expected[4] + "||");
  // The annex lines carry the supplier's state and the credit or debit amount.
  int annexLines = 0;
  for (const RecordedEvent& s : r->Of(9))
    if (s.Value("pDataEntrada").find('/') != String::npos && s.Value("pNumeroNF").size() == 9) ++annexLines;
  EXPECT_EQ(annexLines, 3);
}

// Observations of the period, also for a period without entries; the graphic model wraps them.
TEST_P(EntryBookSummaries, ObservationsOfThePeriod) {
  AddEstab(1, "SP");
  AddDoc(1, 1, 1, 1, 3, 100, {{1102, 1, 18, 100, 18, 0, 0}});
  const String longa =
      "Escrituração fiscal efetuada por processamento eletrônico de dados, conforme a legislação vigente, com "
      "as entradas do período conferidas pelo contador responsável e arquivadas no estabelecimento.";
  Exec(
      "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
      "values (1, 1, 1, 1, :a, :b, :t)",
      {EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31), longa});
  Exec(
      "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
      "values (1, 1, 2, 2, :a, :b, 'Observação das saídas')",
      {EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31)});
  auto r = Print(1, {{"pDataFinal", "28/02/2026"}});
  auto lines = r->Of(14);
  ASSERT_EQ(lines.size(), 2u);  // January and February (without entries), entries book only
  EXPECT_EQ(lines[0].Value("pDescricaoObs"), longa);
  EXPECT_EQ(r->Of(13).size(), 2u);

  auto g = Print(1, {{"ReportFor", "1"}}, "EntryBookGrafico.json");
  auto wrapped = g->Of(24);
  ASSERT_GE(wrapped.size(), 3u);  // two lines of text and a blank line
  String joined;
  for (const RecordedEvent& s : wrapped) {
    const String linha = s.Value("pDescricaoLinha");
    if (linha.empty()) continue;
    if (!joined.empty()) joined += " ";
    joined += linha;
  }
  EXPECT_EQ(joined, longa);
  EXPECT_EQ(g->Of(23).size(), 1u);
}

// GO other operations: the rows of operation 39801 in the period and their total; other states never ask.
TEST_P(EntryBookSummaries, GoOtherOperations) {
  AddEstab(3, "GO");
  AddEstab(1, "SP");
  auto outra = [&](int estab, int op, int dia, int seq, const String& obs, double v) {
    Exec(
        "insert into OUTRAOPERACAOICMSGO (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, "
        "OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS) values (1, :e, :o, :d, :s, :t, :v)",
        {estab, op, EncodeDate(2026, 1, dia), seq, obs, v});
  };
  outra(3, 39801, 10, 1, "Cheque 000123", 1500);
  outra(3, 39801, 20, 2, "Cheque 000124", 250.5);
  outra(3, 39802, 20, 3, "Outra operação", 99);
  outra(1, 39801, 20, 4, "Cheque de SP", 10);
  auto r = Print(3);  // no entries: the period without movement, then the list
  auto rows = r->Of(24);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Value("pNumeroCheque"), "Cheque 000123");
  EXPECT_EQ(rows[0].Value("pValor"), "1.500,00");
  EXPECT_EQ(rows[2].Value("pData"), "Total ");
  EXPECT_EQ(rows[2].Value("pValor"), "1.750,50");
  EXPECT_EQ(r->Of(23).size(), 1u);
  auto sp = Print(1);
  EXPECT_TRUE(sp->Of(24).empty());
  EXPECT_TRUE(sp->Of(23).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, EntryBookSummaries, ::testing::Values("sqlite", "pg"), fixture::BackendName);

}  // namespace
