// The combined register as the host runs it, on fixture databases built here (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): interleaved entry and exit lines, cancelled and negative lines, the period total,
// the summaries by CFOP and by state, the observations of each establishment, the special pages, recording on
// book type 10 and the two passes of a print with terms.
#include <map>

#include "host/data/Nutil.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Drew;
using booktest::Values;

struct Line {
  int Cfop;
  double Aliq, Vc, Base, Imposto, Isentas, Outras;
};

struct Doc {
  bool Entrada;
  int Estab, Pessoa, Numero;
  TDateTime Data;
  std::vector<Line> Lines;
  int NumeroFinal = 0;  // 0: none stored
  bool Cancelada = false;
  String Hist;
};

Doc D(bool entrada, int estab, int pessoa, int numero, TDateTime data, const Line& l, int numeroFinal = 0,
      bool cancelada = false, const String& hist = "") {
  return Doc{entrada, estab, pessoa, numero, data, {l}, numeroFinal, cancelada, hist};
}

// A party per state: 1 SP, 2 MG.
const char* const kUF[] = {"", "SP", "MG"};
String InscrPessoa(int p) { return "1111111100010" + IntToStr(p); }
String InscrEstab(int e) { return "1234567800019" + IntToStr(e); }

String Money(double v) { return FormatFloat("#,##0.00", v); }
String Summary(double v) { return v == 0 ? "0,00" : FormatFloat("##,###,##0.00", v); }

struct BookRun : booktest::PluginRun<booktest::ShapeRecorder> {
  BookRun() : PluginRun("EntryExitBook") {}

  std::vector<RecordedEvent> Own(int number, int pass = -1) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(pass))
      if (s.Owner == "EntryExitBook" && s.Number == number) out.push_back(s);
    return out;
  }
  // Register lines (section 10 with a date), in print order.
  std::vector<RecordedEvent> Lines() const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : Own(10))
      if (!s.Value("pData").empty()) out.push_back(s);
    return out;
  }
  RecordedEvent Total() const {
    for (const RecordedEvent& s : Own(10))
      if (s.Value("pCodigoEmitente") == "*** Total") return s;
    return {};
  }
  // The texts of section 13 per establishment name, in order.
  std::map<String, std::vector<String>> Texts() const {
    std::map<String, std::vector<String>> out;
    String estab;
    for (const RecordedEvent& s : rec.Sections()) {
      if (s.Owner != "EntryExitBook") continue;
      if (s.Number == 1) estab = s.Value("pNomeEstab");
      if (s.Number == 13) out[estab].push_back(Trim(s.Value("etiTexto")));
    }
    return out;
  }
};

class EntryExitBookTest : public regtest::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEmpresa();
    AddEstab(1);
    for (int p = 1; p <= 2; ++p) AddPessoa(p, "PARCEIRO " + IntToStr(p), kUF[p]);
    AddEstados({{"SP", "São Paulo"}, {"MG", "Minas Gerais"}});
  }

  void AddEstab(int estab) {
    RegisterTest::AddEstab(estab, "SP", EncodeDate(2020, 1, 1), "", "", InscrEstab(estab));
    for (int cfop : {1102, 1949, 2102, 5102, 6102, 6949})
      Exec(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, :e, :c, :d, "
          "0)",
          {estab, cfop, "CFOP " + IntToStr(cfop)});
  }
  void SetBook(const String& frenteVerso = "0") { AddControle({.Tipo = 10, .FrenteVerso = frenteVerso, .IncLivroMes = ""}); }
  void AddDocs(const std::vector<Doc>& docs) {
    db->Conn().StartTransaction();
    for (const Doc& d : docs) {
      double vc = 0;
      for (const Line& l : d.Lines) vc += l.Vc;
      const regtest::Nota n{.Entrada = d.Entrada,
                            .Chave = nextKey,
                            .Estab = d.Estab,
                            .Pessoa = d.Pessoa,
                            .Uf = kUF[d.Pessoa],
                            .Data = d.Data,
                            .Numero = d.Numero,
                            .NumeroFinal = d.NumeroFinal ? Variant(d.NumeroFinal) : Variant::MakeNull(),
                            .Emitente = d.Entrada ? "T" : "P",
                            .Contribuinte = d.Entrada ? Variant::MakeNull() : Variant("1"),
                            .ValorContabil = vc,
                            .Cancelada = d.Cancelada,
                            .Hist = d.Hist};
      AddNota(n);
      for (const Line& l : d.Lines) AddLinha(n, {l.Cfop, 1, l.Aliq, l.Vc, l.Base, l.Imposto, l.Isentas, l.Outras, {}});
      ++nextKey;
    }
    db->Conn().CommitAll();
  }

  // January of establishment 1: entries and exits on the same days, exits of a number range and without a
  // final number, a cancelled exit and a cancelled entry, negative adjustments on both sides, a line of zeros.
  static std::vector<Doc> January() {
    auto day = [](int d) { return EncodeDate(2026, 1, d); };
    return {
        D(true, 1, 1, 200, day(3), {1102, 18, 1000, 1000, 180, 0, 0}),
        D(false, 1, 2, 150, day(3), {6102, 12, 500, 500, 60, 0, 0}, 152),
        D(true, 1, 2, 201, day(5), {2102, 12, 800, 700, 84, 40, 60}),
        D(false, 1, 1, 153, day(5), {5102, 18, 2000, 2000, 360, 0, 0}, 0, false, "ENTREGA FUTURA"),
        D(false, 1, 1, 154, day(6), {5102, 0, 0, 0, 0, 0, 0}, 154, true),
        D(true, 1, 1, 202, day(7), {1949, 0, -250, 0, 0, 0, -250}),
        D(false, 1, 2, 155, day(8), {6949, 0, -80, 0, 0, 0, -80}, 155),
        D(true, 1, 1, 203, day(9), {1949, 0, 0, 0, 0, 0, 0}),
        D(true, 1, 1, 204, day(9), {1102, 0, 0, 0, 0, 0, 0}, 0, true),
        D(false, 1, 1, 1, day(10), {5102, 18, 300, 300, 54, 0, 0}, 1),
        D(true, 1, 1, 5, day(10), {1102, 18, 100, 100, 18, 0, 0}),
    };
  }

  // layoutFile: another layout of the plug-in's folder (the graphic one); pageLines: of either orientation.
  std::unique_ptr<BookRun> Print(const Values& values, int pageLines = 66, const String& layoutFile = "") {
    auto r = std::make_unique<BookRun>();
    ReportLayout layout = booktest::CarregarLayout(*r->plugin, layoutFile);
    if (pageLines != 66) layout.Page.Portrait.Lines = layout.Page.Landscape.Lines = pageLines;
    booktest::ImprimirLayout(*r, layout, values);
    return r;
  }

  // A month of many documents of every kind of CFOP, some with complements: several pages of lines and of
  // summaries.
  static std::vector<Doc> ManyDocs() {
    std::vector<Doc> docs;
    for (int i = 0; i < 120; ++i) {
      const int cfops[] = {1102, 2102, 5102, 6102, 1949, 6949};
      const int cfop = cfops[i % 6];
      const double v = 1000 + 13.7 * i;
      docs.push_back({cfop < 5000,
                      1,
                      1 + i % 2,
                      1000 + i,
                      EncodeDate(2026, 1, 1 + i % 28),
                      {{cfop, 12, v, v, Nutil::RoundValor(v * 0.12), 0, 0}},
                      0,
                      false,
                      i % 7 == 0 ? "COMPLEMENTO DO HISTORICO DO LANCAMENTO " + IntToStr(i) : ""});
    }
    return docs;
  }
  // Terms, both summaries, party texts and separator lines.
  static Values FullBook(Values extra = {}) {
    Values v{{"pImprimirTermos", "1"},
             {"pTotaisNatureza", "1"},
             {"pTotaisEstado", "1"},
             {"pExibirDadosEmitente", "1"},
             {"pExibirLinhaHorizontal", "1"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  }

  static Values Jan(Values extra = {}) { return booktest::Jan(std::move(extra)); }

  int64_t nextKey = 1000;
};

// What the book must show for a document line, worked out from the fixture.
struct Expected {
  String Data, Numero, Emitente, Columns[8];
};

std::vector<Expected> ExpectedLines(const std::vector<Doc>& docs, double total[6]) {
  std::vector<Expected> out;
  std::vector<const Doc*> order;
  for (const Doc& d : docs) order.push_back(&d);
  std::stable_sort(order.begin(), order.end(), [](const Doc* a, const Doc* b) {
    if (a->Data != b->Data) return a->Data < b->Data;
    if (a->Entrada != b->Entrada) return a->Entrada;
    return a->Numero < b->Numero;
  });
  for (const Doc* d : order)
    for (const Line& l : d->Lines) {
      const double oi = l.Isentas + l.Outras;
      const double sum = l.Base + oi + l.Imposto;
      if (Nutil::RoundValor(sum, 2) == 0 && !d->Cancelada) continue;
      Expected e;
      e.Data = FormatDateTime("dd/mm", d->Data);
      const int final = d->Entrada || !d->NumeroFinal ? d->Numero : d->NumeroFinal;
      e.Numero = FormatFloat("000000000", d->Numero) + "-" + FormatFloat("000000000", final);
      e.Emitente = d->Entrada ? InscrPessoa(d->Pessoa) : InscrEstab(d->Estab);
      const int side = d->Entrada ? 0 : 4;
      e.Columns[side + 2] = FormatFloat("#0", l.Aliq);
      if (Nutil::RoundValor(sum, 2) != 0 || (!d->Entrada && d->Cancelada)) {
        e.Columns[side] = Money(l.Base);
        e.Columns[side + 1] = Money(oi);
        e.Columns[side + 3] = Money(l.Imposto);
      }
      const int t = d->Entrada ? 0 : 3;
      total[t] += l.Base;
      total[t + 1] += oi;
      total[t + 2] += l.Imposto;
      out.push_back(e);
    }
  return out;
}

const char* const kColumns[] = {"pBaseCredito", "pOutrasIsentasEnt", "pAliquotaEnt", "pCreditoFiscal",
                                "pBaseDebito",  "pOutrasIsentasSai", "pAliquotaSai", "pDebitoProprio"};

TEST_P(EntryExitBookTest, EntriesAndExitsInterleavedWithCancelledAndNegativeLines) {
  AddDocs(January());
  auto r = Print(Jan({{"pExibirDadosEmitente", "1"}}));
  double total[6] = {};
  const auto expected = ExpectedLines(January(), total);
  const auto lines = r->Lines();
  ASSERT_EQ(lines.size(), expected.size());
  ASSERT_EQ(lines.size(), 10u);  // the line of zeros is left out
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Value("pData"), expected[i].Data) << i;
    EXPECT_EQ(lines[i].Value("pNumeroNF"), expected[i].Numero) << i;
    EXPECT_EQ(lines[i].Value("pCodigoEmitente"), expected[i].Emitente) << i;
    for (int c = 0; c < 8; ++c) EXPECT_EQ(lines[i].Value(kColumns[c]), expected[i].Columns[c]) << i << " " << c;
  }
  // Spot checks on paper: the exit range, the cancelled exit, the negative adjustment, the cancelled entry.
  EXPECT_EQ(lines[1].Value("pNumeroNF"), "000000150-000000152");
  EXPECT_EQ(lines[4].Value("pBaseDebito"), "0,00");
  EXPECT_EQ(lines[4].Value("pBaseCredito"), "");
  EXPECT_EQ(lines[5].Value("pOutrasIsentasEnt"), "-250,00");
  EXPECT_EQ(lines[6].Value("pOutrasIsentasSai"), "-80,00");
  EXPECT_EQ(lines[7].Value("pNumeroNF"), "000000204-000000204");
  EXPECT_EQ(lines[7].Value("pBaseCredito") + lines[7].Value("pBaseDebito"), "");
  // Same day: the entry before the exit, whatever the numbers.
  EXPECT_EQ(lines[8].Value("pNumeroNF"), "000000005-000000005");
  EXPECT_EQ(lines[9].Value("pNumeroNF"), "000000001-000000001");

  const RecordedEvent t = r->Total();
  EXPECT_EQ(t.Value("pBaseCredito"), Money(total[0]));
  EXPECT_EQ(t.Value("pOutrasIsentasEnt"), Money(total[1]));
  EXPECT_EQ(t.Value("pCreditoFiscal"), Money(total[2]));
  EXPECT_EQ(t.Value("pBaseDebito"), Money(total[3]));
  EXPECT_EQ(t.Value("pOutrasIsentasSai"), Money(total[4]));
  EXPECT_EQ(t.Value("pDebitoProprio"), Money(total[5]));
  EXPECT_EQ(t.Value("pOutrasIsentasEnt"), "-150,00");

  // Party texts under the lines, the complement appended in portrait.
  const auto texts = r->Texts()["LOJA 1"];
  ASSERT_GE(texts.size(), 10u);
  EXPECT_EQ(texts[0], "Fornecedor: 1 - PARCEIRO 1 - SP");
  EXPECT_EQ(texts[1], "Cliente: 2 - PARCEIRO 2 - MG");
  EXPECT_EQ(texts[3], "Cliente: 1 - PARCEIRO 1 - SP      OBS: ENTREGA FUTURA");
}

TEST_P(EntryExitBookTest, LandscapePutsTheComplementInItsOwnColumn) {
  AddDocs(January());
  auto r = Print(Jan({{"pOrientacao", "1"}}));
  const auto lines = r->Lines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3].Value("EtqComplHist"), "ENTREGA FUTURA");
  EXPECT_TRUE(r->Texts()["LOJA 1"].empty());
}

// Summary lines by their description (CFOP summary first, then the state summary).
struct Resumo {
  std::vector<RecordedEvent> Cfop, Estado;
  static const RecordedEvent* Find(const std::vector<RecordedEvent>& v, const String& d, const String& imp = "ICMS") {
    for (const RecordedEvent& s : v)
      if (Trim(s.Value("pDescricao")) == d && s.Value("pImposto") == imp) return &s;
    return nullptr;
  }
};

TEST_P(EntryExitBookTest, SummariesByCfopAndByStateAddUpToTheLines) {
  AddDocs(January());
  auto r = Print(Jan({{"pTotaisNatureza", "1"}, {"pTotaisEstado", "1"}}));
  Resumo res;
  bool estado = false;
  for (const RecordedEvent& s : r->Own(18)) {
    if (Trim(s.Value("pDescricao")) == "ENTRADAS") estado = true;
    (estado ? res.Estado : res.Cfop).push_back(s);
  }
  // Independent sums from the fixture, per CFOP group and per state.
  struct Sum {
    double Vc = 0, Base = 0, Imp = 0, Ise = 0, Out = 0;
  };
  std::map<String, Sum> sums;
  for (const Doc& d : January())
    for (const Line& l : d.Lines) {
      const String group = String(d.Entrada ? "E" : "S") + IntToStr(l.Cfop / 1000 % 4);
      for (const String& key : {group, String("T"), String(d.Entrada ? "E" : "S") + kUF[d.Pessoa]}) {
        Sum& s = sums[key];
        s.Vc += l.Vc, s.Base += l.Base, s.Imp += l.Imposto, s.Ise += l.Isentas, s.Out += l.Outras;
      }
    }
  auto check = [&](const RecordedEvent* e, const Sum& s, const String& what) {
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->Value("pValorContabil"), Summary(s.Vc)) << what;
    EXPECT_EQ(e->Value("pBaseCalculo"), Summary(s.Base)) << what;
    EXPECT_EQ(e->Value("pValorImposto"), Summary(s.Imp)) << what;
    EXPECT_EQ(e->Value("pIsentas"), Summary(s.Ise)) << what;
    EXPECT_EQ(e->Value("pOutras"), Summary(s.Out)) << what;
  };
  check(Resumo::Find(res.Cfop, "*** Subtotal de Entradas no Estado"), sums["E1"], "E1");
  check(Resumo::Find(res.Cfop, "*** Subtotal de Entradas nos Outros Estados"), sums["E2"], "E2");
  check(Resumo::Find(res.Cfop, "*** Subtotal de Saídas no Estado"), sums["S1"], "S1");
  check(Resumo::Find(res.Cfop, "*** Subtotal de Saídas nos Outros Estados"), sums["S2"], "S2");
  check(Resumo::Find(res.Cfop, "Total do Período de Entradas e Saídas"), sums["T"], "T");
  // The period total agrees with the register's total line on both sides.
  double total[6] = {};
  ExpectedLines(January(), total);
  EXPECT_DOUBLE_EQ(sums["T"].Base, total[0] + total[3]);
  EXPECT_DOUBLE_EQ(sums["T"].Imp, total[2] + total[5]);
  EXPECT_DOUBLE_EQ(sums["T"].Ise + sums["T"].Out, total[1] + total[4]);
  // A CFOP line: formatted code and the description from the CFOP table.
  const RecordedEvent* cfop = Resumo::Find(res.Cfop, "CFOP 1949");
  ASSERT_NE(cfop, nullptr);
  EXPECT_EQ(cfop->Value("pCodigo"), "1.949");
  EXPECT_EQ(cfop->Value("pOutras"), "-250,00");

  // By state: ENTRADAS then SAÍDAS, each state with its name.
  std::vector<String> captions;
  for (const RecordedEvent& s : res.Estado) captions.push_back(Trim(s.Value("pDescricao")));
  EXPECT_EQ(captions,
            (std::vector<String>{"ENTRADAS", "Minas Gerais", "São Paulo", "", "SAÍDAS", "Minas Gerais", "São Paulo"}));
  std::vector<RecordedEvent> entradas(res.Estado.begin(), res.Estado.begin() + 3);
  std::vector<RecordedEvent> saidas(res.Estado.begin() + 4, res.Estado.end());
  check(Resumo::Find(entradas, "São Paulo"), sums["ESP"], "ESP");
  check(Resumo::Find(entradas, "Minas Gerais"), sums["EMG"], "EMG");
  check(Resumo::Find(saidas, "São Paulo"), sums["SSP"], "SSP");
  check(Resumo::Find(saidas, "Minas Gerais"), sums["SMG"], "SMG");
  EXPECT_EQ(Resumo::Find(saidas, "Minas Gerais")->Value("pCodigo"), "MG");
  // Each summary starts on a page of its own, under the summary column header.
  const auto headers17 = r->Own(17);
  EXPECT_GE(headers17.size(), 2u);
}

TEST_P(EntryExitBookTest, ObservationsOfThisEstablishmentOnly) {
  AddEstab(2);
  AddDocs(January());
  AddDocs({D(true, 2, 1, 900, EncodeDate(2026, 1, 4), {1102, 18, 10, 10, 1.8, 0, 0})});
  auto obs = [&](int estab, int tipo, int seq, const String& texto) {
    Exec(
        "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
        "values (1, :e, :t, :s, :a, :b, :x)",
        {estab, tipo, seq, EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31), texto});
  };
  obs(1, 10, 1, "OBSERVACAO DA LOJA 1");
  obs(2, 10, 1, "OBSERVACAO DA LOJA 2");
  obs(1, 1, 2, "OBSERVACAO DO REGISTRO DE ENTRADAS");
  auto r = Print(Jan());
  auto texts = r->Texts();
  auto observacoes = [&](const String& estab) {
    const std::vector<String>& v = texts[estab];
    return std::vector<String>(std::find(v.begin(), v.end(), "Observações"), v.end());
  };
  EXPECT_EQ(observacoes("LOJA 1"), (std::vector<String>{"Observações", "OBSERVACAO DA LOJA 1"}));
  EXPECT_EQ(observacoes("LOJA 2"), (std::vector<String>{"Observações", "OBSERVACAO DA LOJA 2"}));
}

// Terms and summaries: the counting pass has empty summary amounts and must still paginate as the drawing
// pass does, since the drawing pass prints the sheet counts the counting pass found.
TEST_P(EntryExitBookTest, TwoPassesPaginateIdentically) {
  SetBook();
  AddDocs(ManyDocs());
  auto r = Print(Jan(FullBook()), 26);
  ASSERT_EQ(r->rec.LastPass(), 2);
  EXPECT_EQ(r->rec.Trace(1), r->rec.Trace(2));
  // The summaries really differ between the passes: empty amounts while counting.
  bool vazio = true, preenchido = false;
  for (const RecordedEvent& s : r->rec.Sections(0)) {
    if (s.Owner != "EntryExitBook" || s.Number != 18 || s.Value("pImposto") != "ICMS") continue;
    if (s.Drawing)
      preenchido = preenchido || !s.Value("pBaseCalculo").empty();
    else
      vazio = vazio && s.Value("pBaseCalculo").empty();
  }
  EXPECT_TRUE(vazio);
  EXPECT_TRUE(preenchido);
  // More than one page of summaries, each under its header.
  EXPECT_GE(r->Own(17).size(), 3u);
}

// The book's own sections of the drawing pass as a comparable text: number, page and the shown values in name
// order (the two layouts place the same labels differently). Without pages when the page heights differ.
std::vector<String> Printed(const BookRun& r, bool pages = true) {
  std::vector<String> out;
  for (const RecordedEvent& s : r.rec.Sections()) {
    if (s.Owner != "EntryExitBook") continue;
    auto values = s.Values;
    std::sort(values.begin(), values.end());
    String line = "S" + IntToStr(s.Number) + (pages ? " p" + IntToStr(s.Page) : String());
    for (const auto& [n, v] : values) line += " " + n + "=" + v;
    out.push_back(line);
  }
  return out;
}

// The graphic layout (model 1) prints every line, total, summary, observation and special page of the text
// models, on the same pages with the same sheet numbers, and draws its rules; its terms come from the graphic
// terms sub-report.
TEST_P(EntryExitBookTest, GraphicLayoutPrintsWhatTheTextOnePrints) {
  SetBook("1");
  AddDocs(January());
  Exec(
      "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
      "values (1, 1, 10, 1, :a, :b, 'MERCADORIAS EM CONSIGNACAO')",
      {EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31)});
  const Values periodo{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}};
  auto grafico = Print(FullBook({{"ReportFor", "1"}, periodo[0], periodo[1]}), 66, "EntryExitBookGrafico.json");
  const std::vector<String> esperado = Printed(*grafico);
  ASSERT_GT(esperado.size(), 20u);
  auto texto = Print(FullBook({{"ReportFor", "0"}, periodo[0], periodo[1]}));
  EXPECT_EQ(Printed(*texto), esperado);
  // Model 2 pages start lower, so its pages break elsewhere: the same document lines, totals and summaries.
  auto conteudo = [](const BookRun& r) {
    std::vector<String> out;
    for (const String& l : Printed(r, false)) {
      const String sec = l.substr(0, l.find(' '));
      if (sec == "S1" || sec == "S9" || sec == "S13" || sec == "S15" || sec == "S16" || sec == "S20") continue;
      bool algum = false;
      for (size_t eq = l.find('='); eq != String::npos && !algum; eq = l.find('=', eq + 1))
        algum = eq + 1 < l.size() && l[eq + 1] != ' ';
      if (algum) out.push_back(l);
    }
    return out;
  };
  auto modelo2 = Print(FullBook({{"ReportFor", "2"}, periodo[0], periodo[1]}));
  const auto conteudoGrafico = conteudo(*grafico);
  EXPECT_GT(conteudoGrafico.size(), 10u);
  EXPECT_EQ(conteudo(*modelo2), conteudoGrafico);
  ASSERT_EQ(grafico->rec.LastPass(), 2);
  EXPECT_EQ(grafico->rec.Trace(1), grafico->rec.Trace(2));

  // Sheets numbered from 1 on every page of the book, back pages included (fronts and backs numbered).
  const auto headers = grafico->Own(1);
  ASSERT_GE(headers.size(), 4u);
  for (size_t i = 0; i < headers.size(); ++i) {
    EXPECT_EQ(headers[i].Value("EtqLivroFolha"), "Livro: 0001") << i;
    EXPECT_EQ(headers[i].Value("EtqFolha"), "Folha: " + FormatFloat("0000", double(i + 1))) << i;
  }

  // The rules: column edges on the lines, none on the blank page's text lines in portrait; the terms of the
  // graphic sub-report are ruled too.
  bool linhas = false, bordasTexto = false, semMovimento = false, termos = false;
  for (const auto& [s, shapes] : grafico->rec.Drawn()) {
    if (s.Owner != "EntryExitBook") {
      termos = termos || !shapes.empty();
      continue;
    }
    // Both edges and the twelve column rules.
    if (s.Number == 10 && !s.Value("pData").empty()) linhas = linhas || shapes.size() >= 14;
    if (s.Number != 13) continue;
    const String t = Trim(s.Value("etiTexto"));
    const bool especial = t == "P E R Í O D O    S E M    M O V I M E N T O" || t == "**" || t == "E M     B R A N C O";
    if (especial) {
      semMovimento = semMovimento || t == "P E R Í O D O    S E M    M O V I M E N T O";
      EXPECT_FALSE(Drew(shapes, "LinhaVertical28") || Drew(shapes, "LinhaVertical52")) << t;
    } else {
      bordasTexto = bordasTexto || (Drew(shapes, "LinhaVertical28") && Drew(shapes, "LinhaVertical52"));
    }
  }
  EXPECT_TRUE(linhas);
  EXPECT_TRUE(bordasTexto);
  EXPECT_TRUE(semMovimento);
  EXPECT_TRUE(termos);
  // February has no document and so no totals: no summary page.
  String periodoAtual;
  int resumosJaneiro = 0;
  for (const RecordedEvent& s : grafico->rec.Sections()) {
    if (s.Owner != "EntryExitBook") continue;
    if (s.Number == 1) periodoAtual = s.Value("pDataPeriodoIni");
    if (s.Number != 17) continue;
    EXPECT_EQ(periodoAtual, "01/01/2026");
    ++resumosJaneiro;
  }
  EXPECT_GE(resumosJaneiro, 2);
}

// With terms the counting pass (empty summary amounts) and the drawing pass must paginate alike in the graphic
// layout too, in both orientations; landscape opens the complement column and moves the header's right block.
TEST_P(EntryExitBookTest, GraphicTwoPassesPaginateIdenticallyInBothOrientations) {
  SetBook();
  AddDocs(ManyDocs());
  int ladoRetrato = -1;
  for (const String orientacao : {"0", "1"}) {
    SCOPED_TRACE("pOrientacao " + orientacao);
    auto r = Print(Jan(FullBook({{"ReportFor", "1"}, {"pOrientacao", orientacao}})), 26, "EntryExitBookGrafico.json");
    ASSERT_EQ(r->rec.LastPass(), 2);
    EXPECT_EQ(r->rec.Trace(1), r->rec.Trace(2));
    EXPECT_GE(r->Own(17).size(), 3u);
    // Text model, same pages.
    auto texto = Print(Jan(FullBook({{"pOrientacao", orientacao}})), 26);
    EXPECT_EQ(Printed(*texto), Printed(*r));

    const bool paisagem = orientacao == "1";
    bool coluna = false, complemento = false;
    for (const auto& [s, shapes] : r->rec.Drawn()) {
      if (s.Owner != "EntryExitBook") continue;
      if (s.Number == 10) coluna = coluna || Drew(shapes, "ComplHistLinhaVer2");
      if (s.Number == 10 && s.Value("EtqComplHist").find("COMPLEMENTO") == 0) complemento = true;
      if (s.Number == 1)
        for (const PlacedShape& sh : shapes)
          if (sh.Name == "LinhaVertical1") {
            if (!paisagem)
              ladoRetrato = sh.X;
            else
              EXPECT_EQ(sh.X, ladoRetrato + 44 * 6);  // the landscape grid is 44 columns wider
          }
    }
    EXPECT_EQ(coluna, paisagem);
    EXPECT_EQ(complemento, paisagem);
  }
  EXPECT_GE(ladoRetrato, 0);
}

TEST_P(EntryExitBookTest, PeriodWithoutMovementNumberingAndRecordingOnBookTen) {
  SetBook("1");
  AddDocs(January());
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pAtualizarControleLivro", "1"}});
  // February has no document: the page without movement, closed by section 15.
  const auto own = r->rec.Sections();
  size_t semMov = 0;
  for (size_t i = 0; i < own.size(); ++i)
    if (own[i].Number == 13 && Trim(own[i].Value("etiTexto")) == "P E R Í O D O    S E M    M O V I M E N T O")
      semMov = i;
  ASSERT_GT(semMov, 0u);
  bool fechou = false;
  for (size_t i = semMov; i < own.size() && !fechou; ++i) fechou = own[i].Number == 15;
  EXPECT_TRUE(fechou);
  // Every page numbered from the set-up of book type 10; January's odd page count leaves a reserved page.
  const auto headers = r->Own(1);
  ASSERT_GE(headers.size(), 3u);
  for (size_t i = 0; i < headers.size(); ++i)
    EXPECT_EQ(headers[i].Value("EtqFolha"), "Folha: " + FormatFloat("0000", double(i + 1))) << i;
  EXPECT_EQ(headers[0].Value("EtqLivroFolha"), "Livro: 0001");
  bool branco = false;
  for (const RecordedEvent& s : own)
    branco = branco || (s.Number == 13 && Trim(s.Value("etiTexto")) == "E M     B R A N C O");
  EXPECT_TRUE(branco);
  EXPECT_GT(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 10"), 0);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO <> 10"), 0);
  EXPECT_TRUE(r->rep.Messages().empty());
}

// A cancelled exit shows zeros on its own line but adds nothing: a month of entries and a cancelled exit totals
// the credit side only, its debit columns empty.
TEST_P(EntryExitBookTest, CancelledExitLeavesTheTotalsDebitColumnsEmpty) {
  AddDocs({D(true, 1, 1, 10, EncodeDate(2026, 1, 5), {1102, 18, 100, 100, 18, 0, 0}),
           D(false, 1, 2, 11, EncodeDate(2026, 1, 6), {6102, 12, 0, 0, 0, 0, 0}, 11, true)});
  auto r = Print(Jan());
  const auto lines = r->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].Value("pDebitoProprio"), "0,00");
  const RecordedEvent t = r->Total();
  EXPECT_EQ(t.Value("pBaseCredito"), "100,00");
  EXPECT_EQ(t.Value("pCreditoFiscal"), "18,00");
  EXPECT_EQ(t.Value("pBaseDebito") + t.Value("pOutrasIsentasSai") + t.Value("pDebitoProprio"), "");
}

// An establishment that opens mid-month starts its first sub-period, and its terms, on the day it opens.
TEST_P(EntryExitBookTest, FirstPeriodStartsWithTheActivity) {
  Exec("update ESTAB set DATAINICIOATIV = :d where CODIGOESTAB = 1", {EncodeDate(2026, 1, 15)});
  AddDocs({D(true, 1, 1, 10, EncodeDate(2026, 1, 20), {1102, 18, 100, 100, 18, 0, 0})});
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}});
  std::vector<String> periodos;
  for (const RecordedEvent& h : r->Own(1))
    periodos.push_back(h.Value("pDataPeriodoIni") + " a " + h.Value("pDataPeriodoFim"));
  periodos.erase(std::unique(periodos.begin(), periodos.end()), periodos.end());
  EXPECT_EQ(periodos, (std::vector<String>{"15/01/2026 a 31/01/2026", "01/02/2026 a 28/02/2026"}));
}

TEST_P(EntryExitBookTest, InvalidRangeIsRefusedBeforePrinting) {
  AddDocs(January());
  String erro;
  try {
    Print({{"pDataInicial", "31/01/2026"}, {"pDataFinal", "01/01/2026"}});
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(erro, "A Data Inicial deve ser menor que a Data Final!");
}

INSTANTIATE_TEST_SUITE_P(Backends, EntryExitBookTest, ::testing::Values("sqlite", "pg"), fixture::BackendName);

}  // namespace
