// The entries register as the host runs it, on fixture databases built here (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): document lines, keep-together, page and period totals, book and sheet numbers,
// terms in two passes, recording, the confirmation and the special pages.
#include <map>
#include <optional>
#include <set>

#include "host/data/Nutil.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Money;
using booktest::Values;
using Line = regtest::Linha;

struct Doc {
  int64_t Chave;
  int Estab, Pessoa, Numero;
  TDateTime Data;
  double ValorContabil;
  std::vector<Line> Lines;
  String Hist;
};

// The report run as the runner does it: panel instance, values, main data set, one print.
struct BookRun : booktest::PluginRun<> {
  BookRun() : PluginRun("EntryBook") {}

  std::vector<RecordedEvent> Sections(int pass = -1) const { return rec.Sections(pass); }
  std::vector<RecordedEvent> Headers(int pass = -1) const {
    std::vector<RecordedEvent> h;
    for (const RecordedEvent& s : rec.Sections(pass))
      if (s.Owner == "EntryBook" && s.Number == 1) h.push_back(s);
    return h;
  }
};

class EntryBookTest : public regtest::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEmpresa();
    AddEstab(1, "SP", EncodeDate(2020, 1, 1));
    for (int p = 1; p <= 4; ++p) AddPessoa(p, "FORNECEDOR " + IntToStr(p), p % 2 ? "SP" : "MG");
  }

  void SetBook(int folhas, int tipoImpNumeracao = 0, const String& frenteVerso = "0", const String& incLivroMes = "") {
    AddControle({.Tipo = 1,
                 .Folhas = folhas,
                 .TipoImpNumeracao = tipoImpNumeracao,
                 .FrenteVerso = frenteVerso,
                 .IncLivroMes = incLivroMes});
  }
  void AddDocs(const std::vector<Doc>& docs) {
    db->Conn().StartTransaction();
    for (const Doc& d : docs)
      AddNota({.Chave = d.Chave,
               .Estab = d.Estab,
               .Pessoa = d.Pessoa,
               .Data = d.Data,
               .Numero = d.Numero,
               .ValorContabil = d.ValorContabil,
               .Hist = d.Hist},
              d.Lines);
    db->Conn().CommitAll();
  }
  // n plain documents of one ICMS line each, spread over the days of a month.
  std::vector<Doc> Plain(int n, int year, int month, int firstNumber, int days = 28) {
    std::vector<Doc> docs;
    for (int i = 0; i < n; ++i) {
      const double v = 100 + i;
      docs.push_back({nextKey++,
                      1,
                      1 + i % 4,
                      firstNumber + i,
                      EncodeDate(year, month, 1 + i % days),
                      v,
                      {{1102, 1, 18, v, v, Nutil::RoundValor(v * 0.18), 0, 0, {}}},
                      ""});
    }
    return docs;
  }

  std::unique_ptr<BookRun> Print(const Values& values, int pageLines = 30, const String& layoutFile = "") {
    auto r = std::make_unique<BookRun>();
    booktest::Imprimir(*r, values, layoutFile, pageLines);
    return r;
  }
  static Values Jan(Values extra = {}) { return booktest::Jan(std::move(extra)); }

  int64_t nextKey = 1000;
};

// A month of documents of several CFOPs, rates and taxes: lines, keep-together and totals.
TEST_P(EntryBookTest, LinesKeepDocumentsTogetherAndTotalsAddUp) {
  std::vector<Doc> docs;
  const int cfops[] = {1102, 2102, 1403, 1556};
  const double rates[] = {18, 12, 7};
  for (int i = 0; i < 36; ++i) {
    Doc d{nextKey++, 1, 1 + i % 4, 5000 + i, EncodeDate(2026, 1, 1 + i % 28), 0, {}, ""};
    const int cfop = cfops[i % 4];
    const double a = 1000 + 37.5 * i, b = 200 + 11.25 * i;
    d.Lines.push_back({cfop, 1, rates[i % 3], a, a, Nutil::RoundValor(a * rates[i % 3] / 100), 0, 0, {}});
    if (i % 3 == 0) d.Lines.push_back({cfop, 1, 0, b, 0, 0, b, 0, {}});          // exempt
    if (i % 5 == 0) d.Lines.push_back({cfop, 1, 4, b, 0, 0, b / 2, b / 2, {}});  // exempt and other
    if (i % 4 == 1) d.Lines.push_back({cfop, 10, 10, a, a, a / 10, 0, 0, {}});   // IPI
    if (i % 6 == 2) {                                                            // two ST rows, merged
      d.Lines.push_back({cfop, 13, 18, 0, 300, 54, 0, 0, {}});
      d.Lines.push_back({cfop, 13, 12, 0, 100, 12, 0, 0, {}});
    }
    if (i == 7) d.Lines[0].Operacao = 11404;  // printed
    if (i == 9) {
      for (Line& l : d.Lines) l.Operacao = 12345;  // another operation: left out
    }
    if (i % 7 == 3) d.Hist = "Mercadoria recebida em consignação para demonstração conforme contrato";
    for (const Line& l : d.Lines)
      if (l.Tipo == 1) d.ValorContabil += l.Vc;
    docs.push_back(d);
  }
  AddDocs(docs);
  auto r = Print(Jan());

  struct Sums {
    double Vc = 0, Bs = 0, Imp = 0, Ise = 0, Out = 0, IpiBs = 0, IpiImp = 0, StBs = 0, StImp = 0;
  };
  std::map<int, Sums> byDoc;
  std::map<int, int> lineCount;
  for (const Doc& d : docs) {
    if (d.Numero == 5009) continue;
    Sums& s = byDoc[d.Numero];
    s.Vc = d.ValorContabil;
    for (const Line& l : d.Lines) {
      if (l.Tipo == 1) s.Bs += l.Base, s.Imp += l.Imposto, s.Ise += l.Isentas, s.Out += l.Outras;
      if (l.Tipo == 10) s.IpiBs += l.Base, s.IpiImp += l.Imposto;
      if (l.Tipo == 13) s.StBs += l.Base, s.StImp += l.Imposto;
    }
  }

  // Walk the printed body: every document on one page, page totals equal to the documents above them.
  std::set<int> printed, onPage;
  Sums page, period;
  int current = 0, currentPage = 0, pageTotals = 0;
  bool periodDone = false;
  for (const RecordedEvent& s : r->Sections()) {
    if (s.Owner != "EntryBook") continue;
    if (s.Number == 9) {
      current = std::stoi(s.Value("pNumeroNF"));
      currentPage = s.Page;
      EXPECT_TRUE(printed.insert(current).second) << "document " << current << " printed twice";
      ASSERT_TRUE(byDoc.count(current)) << current;
      const Sums& d = byDoc[current];
      EXPECT_EQ(s.Value("pValorContabil"), Money(d.Vc)) << current;
      for (double* p : {&page.Vc, &period.Vc}) *p += d.Vc;
      for (Sums* t : {&page, &period}) {
        t->Bs += d.Bs, t->Imp += d.Imp, t->Ise += d.Ise, t->Out += d.Out;
        t->IpiBs += d.IpiBs, t->IpiImp += d.IpiImp, t->StBs += d.StBs, t->StImp += d.StImp;
      }
    } else if (s.Number == 10 && current) {
      EXPECT_EQ(s.Page, currentPage) << "document " << current << " split across pages";
    } else if (s.Number == 20) {
      const Sums& t = s.Value("EtiTituloTotal") == "Total do Período" ? period : page;
      EXPECT_EQ(s.Value("pTotalVlrContabilICMS"), Money(t.Vc)) << s.Value("EtiTituloTotal");
      EXPECT_EQ(s.Value("pTotalBsICMS"), Money(t.Bs));
      EXPECT_EQ(s.Value("pTotalVlrICMS"), Money(t.Imp));
      EXPECT_EQ(s.Value("pTotalIseICMS"), Money(t.Ise));
      EXPECT_EQ(s.Value("pTotalOutICMS"), Money(t.Out));
      EXPECT_EQ(s.Value("pTotalBsIPI"), t.IpiBs || t.IpiImp ? Money(t.IpiBs) : "");
      EXPECT_EQ(s.Value("pTotalVlrIPI"), t.IpiBs || t.IpiImp ? Money(t.IpiImp) : "");
      EXPECT_EQ(s.Value("pTotalVlrSubs"), t.StImp ? Money(t.StImp) : "");
      if (s.Value("EtiTituloTotal") == "Total do Período")
        periodDone = true;
      else
        ++pageTotals;
      if (s.Value("EtiTituloTotal") == "Total da Página") page = Sums{};
      current = 0;
    }
  }
  EXPECT_TRUE(periodDone);
  EXPECT_GE(pageTotals, 3) << "the month must fill several pages";
  EXPECT_EQ(printed.size(), byDoc.size());
  EXPECT_FALSE(printed.count(5009));

  // The merged ST rows print as one ST line with the summed amounts; the exempt and other line codes.
  std::map<String, int> codes;
  int stLines = 0;
  for (const RecordedEvent& s : r->Sections()) {
    if (s.Number != 9 && s.Number != 10) continue;
    const String imp = s.Value(s.Number == 9 ? "pImposto" : "pImposto2");
    const String cod = s.Value(s.Number == 9 ? "pCodImp" : "pCodImp2");
    if (!cod.empty()) ++codes[cod];
    if (imp == "ST") {
      ++stLines;
      EXPECT_EQ(s.Value(s.Number == 9 ? "pValorImposto" : "pValorImposto2"), "66,00");
    }
  }
  EXPECT_EQ(stLines, 6);
  EXPECT_GT(codes["2"], 0);
  EXPECT_GT(codes["3"], 0);
  // The header carries the company, the period and the numbering.
  auto headers = r->Headers();
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0].Value("pNomeEstab"), "COMERCIAL EXEMPLO LTDA");
  EXPECT_EQ(headers[0].Value("pInscrFed"), "12.345.678/0001-91");
  EXPECT_EQ(headers[0].Value("pDataPeriodoIni"), "01/01/2026");
  EXPECT_EQ(headers[0].Value("pDataPeriodoFim"), "31/01/2026");
  EXPECT_EQ(headers[0].Value("EtqTitulo"), "L I V R O  R E G I S T R O   D E   E N T R A D A S");
  for (size_t i = 0; i < headers.size(); ++i) {
    EXPECT_EQ(headers[i].Value("pNumLivro"), "Livro: 0001");
    EXPECT_EQ(headers[i].Value("pNumFolha"), "Folha: " + FormatFloat("0000", double(i + 1)));
  }
  EXPECT_EQ(TnrwBaseDll::LiveInstances(), 1);  // the panel instance only
}

// Sheet limit 50 with terms: the closing term after sheet 50, book 2 from sheet 1 after its opening term, and
// the opening terms of the drawing pass stating the sheet counts the counting pass found.
TEST_P(EntryBookTest, SheetLimitClosesTheBookAndTheTermsCarryTheCounts) {
  SetBook(50);
  AddDocs(Plain(560, 2026, 1, 1));
  auto r = Print(Jan({{"pImprimirTermos", "1"}}));
  ASSERT_EQ(r->rec.LastPass(), 2);

  auto headers = r->Headers();
  ASSERT_GT(headers.size(), 51u);
  for (size_t i = 0; i < headers.size(); ++i) {
    const int livro = i < 50 ? 1 : 2, folha = i < 50 ? int(i) + 1 : int(i) - 49;
    ASSERT_EQ(headers[i].Value("pNumLivro"), "Livro: " + FormatFloat("0000", livro)) << i;
    ASSERT_EQ(headers[i].Value("pNumFolha"), "Folha: " + FormatFloat("0000", folha)) << i;
  }
  const int lastSheet = int(headers.size()) - 50;
  auto terms = r->Terms();
  ASSERT_EQ(terms.size(), 4u);  // opening 1, closing 1, opening 2, closing 2
  EXPECT_NE(terms[0].find("contém 51 folhas"), String::npos) << terms[0];
  EXPECT_NE(terms[0].find("livro número 1."), String::npos);
  EXPECT_NE(terms[1].find("contém 51 folhas"), String::npos);
  const String count2 = "contém " + IntToStr(lastSheet + 1) + " folhas";
  EXPECT_NE(terms[2].find(count2), String::npos) << terms[2];
  EXPECT_NE(terms[2].find("livro número 2."), String::npos);
  EXPECT_NE(terms[3].find(count2), String::npos);

  // In order: opening term, 50 sheets, closing, opening, the rest, closing.
  std::vector<String> order;
  for (const RecordedEvent& s : r->Sections()) {
    const String tag = s.Owner == "EntryBook" ? (s.Number == 1 ? "H" : "") : "T";
    if (!tag.empty() && (order.empty() || order.back() != tag || tag == "H")) order.push_back(tag);
  }
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order.front(), "T");
  EXPECT_EQ(order.back(), "T");
  EXPECT_EQ(order[51], "T");
  // The counting pass paginated the same way.
  EXPECT_EQ(r->rec.Trace(1).size(), r->rec.Trace(2).size());
}

TEST_P(EntryBookTest, FrontsOnlyNumberingLeavesTheBacksBlank) {
  SetBook(500, 1);
  AddDocs(Plain(60, 2026, 1, 1));
  auto r = Print(Jan());
  auto headers = r->Headers();
  ASSERT_GE(headers.size(), 4u);
  for (size_t i = 0; i < headers.size(); ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(headers[i].Value("pNumFolha"), "Folha: " + FormatFloat("0000", double(i / 2 + 1))) << i;
      EXPECT_EQ(headers[i].Value("pNumLivro"), "Livro: 0001");
    } else {
      EXPECT_EQ(headers[i].Value("pNumFolha"), "") << i;
      EXPECT_EQ(headers[i].Value("pNumLivro"), "") << i;
    }
  }
}

TEST_P(EntryBookTest, MonthListedInTheBookSetUpStartsANewBook) {
  SetBook(500, 0, "0", "2;7");
  AddDocs(Plain(12, 2026, 1, 1));
  AddDocs(Plain(12, 2026, 2, 100));
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2026"}, {"pImprimirTermos", "1"}});
  auto headers = r->Headers();
  ASSERT_GE(headers.size(), 2u);
  int febFirst = -1;
  for (size_t i = 0; i < headers.size(); ++i)
    if (headers[i].Value("pDataPeriodoIni") == "01/02/2026" && febFirst < 0) febFirst = int(i);
  ASSERT_GT(febFirst, 0);
  EXPECT_EQ(headers[febFirst - 1].Value("pNumLivro"), "Livro: 0001");
  EXPECT_EQ(headers[febFirst].Value("pNumLivro"), "Livro: 0002");
  EXPECT_EQ(headers[febFirst].Value("pNumFolha"), "Folha: 0001");
  auto terms = r->Terms();
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_NE(terms[2].find("livro número 2."), String::npos);
}

TEST_P(EntryBookTest, UnattendedRunRecordsAndAReprintGivesTheSameNumbers) {
  SetBook(500);
  AddDocs(Plain(40, 2026, 1, 1));
  AddDocs(Plain(10, 2026, 2, 500));
  auto first = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  const size_t pages = first->Headers().size();
  ASSERT_GE(pages, 2u);
  EXPECT_TRUE(DialogService::Instance().Asked().empty());  // unattended: no question
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 1);
  EXPECT_EQ(Scalar("select NUMLIVROINICIAL from CONTROLELIVROPERIODO"), 1);
  EXPECT_EQ(Scalar("select NUMPAGINAINICIAL from CONTROLELIVROPERIODO"), 1);
  EXPECT_EQ(Scalar("select NUMPAGINAFINAL from CONTROLELIVROPERIODO"), double(pages));

  auto again = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  auto h1 = first->Headers(), h2 = again->Headers();
  ASSERT_EQ(h1.size(), h2.size());
  for (size_t i = 0; i < h1.size(); ++i) EXPECT_EQ(h1[i].Value("pNumFolha"), h2[i].Value("pNumFolha"));
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 1);

  // February continues after January's last sheet.
  auto feb = Print({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
  ASSERT_FALSE(feb->Headers().empty());
  EXPECT_EQ(feb->Headers()[0].Value("pNumFolha"), "Folha: " + FormatFloat("0000", double(pages + 1)));
}

TEST_P(EntryBookTest, RefusedConfirmationPrintsAndRecordsNothing) {
  SetBook(500);
  AddDocs(Plain(5, 2026, 1, 1));
  DialogService::Instance().SetMode(DialogMode::Scripted);
  DialogService::Instance().QueueAnswers({"Não"});
  Nutil::SetUnattended(false);  // a user at the panel, answering from the script
  auto r = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  EXPECT_TRUE(r->Sections(0).empty());
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);
  ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
  EXPECT_EQ(DialogService::Instance().Asked()[0].Text,
            "Deseja realmente atualizar a numeração dos livros e páginas no controle dos livros?");
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Kind, 0);
  EXPECT_EQ(r->rep.Messages()[0].Text, "A impressão foi cancelada pelo usuário.");
}

// Both-sided sheets: January ends on an odd page and gets a reserved page; February has no movement.
TEST_P(EntryBookTest, ReservedPageAndPeriodWithoutMovement) {
  SetBook(500, 0, "1");
  AddDocs(Plain(3, 2026, 1, 1));
  AddDocs(Plain(3, 2026, 3, 100));
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}}, 66);
  std::vector<std::pair<int, String>> specials;  // page, centre text
  int diagonal = 0;
  for (const RecordedEvent& s : r->Sections()) {
    if (s.Number != 16) continue;
    const String t = Trim(s.Value("EtiSemMovimento"));
    if (t == "**")
      ++diagonal;
    else
      specials.emplace_back(s.Page, t);
  }
  ASSERT_EQ(specials.size(), 4u);
  EXPECT_EQ(specials[0].second, "E M     B R A N C O");                          // after January (1 page)
  EXPECT_EQ(specials[1].second, "P E R Í O D O    S E M    M O V I M E N T O");  // February
  EXPECT_EQ(specials[2].second, "E M     B R A N C O");                          // after February
  EXPECT_EQ(specials[3].second, "E M     B R A N C O");                          // after March, the last
  EXPECT_EQ(specials[0].first, 2);
  EXPECT_EQ(specials[1].first, 3);
  EXPECT_EQ(specials[3].first, 6);
  EXPECT_GE(diagonal, 24 * 4);
  // March starts on a front.
  auto headers = r->Headers();
  ASSERT_EQ(headers.size(), 6u);
  EXPECT_EQ(headers[4].Value("pDataPeriodoIni"), "01/03/2026");
  EXPECT_EQ(headers[4].Value("pNumFolha"), "Folha: 0005");
}

// Periods outside the establishment's activity print nothing and take no sheet; the period in which it starts
// is clipped to its start.
TEST_P(EntryBookTest, PeriodsOutsideTheActivityPrintNothing) {
  SetBook(500);
  Exec("update ESTAB set DATAINICIOATIV = :i, DATAENCERATIV = :f", {EncodeDate(2026, 3, 16), EncodeDate(2026, 4, 30)});
  AddDocs(Plain(3, 2026, 3, 1, 15));
  auto jan = Print(Jan({{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  EXPECT_TRUE(jan->Sections(0).empty());
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);

  auto r = Print({{"pDataInicial", "01/01/2026"},
                  {"pDataFinal", "31/05/2026"},
                  {"pImprimirTermos", "1"},
                  {"pAtualizarControleLivro", "1"}});
  std::vector<String> periods;
  for (const RecordedEvent& h : r->Headers()) {
    const String p = h.Value("pDataPeriodoIni") + "-" + h.Value("pDataPeriodoFim");
    if (periods.empty() || periods.back() != p) periods.push_back(p);
  }
  EXPECT_EQ(periods, (std::vector<String>{"16/03/2026-31/03/2026", "01/04/2026-30/04/2026"}));
  ASSERT_FALSE(r->Headers().empty());
  EXPECT_EQ(r->Headers()[0].Value("pNumFolha"), "Folha: 0001");
  EXPECT_EQ(r->Terms().size(), 2u);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 2);
  EXPECT_EQ(Scalar("select min(NUMPAGINAINICIAL) from CONTROLELIVROPERIODO"), 1);
}

// A main data set whose establishment has no end of activity prints every period.
TEST_P(EntryBookTest, EmptyEndOfActivityMeansStillActive) {
  AddDocs(Plain(3, 2026, 1, 1));
  auto r = std::make_unique<BookRun>();
  r->rep.SetLayout(ReportLayout::Load(r->plugin->Info().LayoutPath));
  for (const auto& [n, v] : Jan()) r->rep.GetParams()->SetValues(n, v);
  r->main = OpenMainDataSet(r->rep);
  r->main->First();
  r->main->Edit();
  r->main->FieldByName("DataEncerAtiv")->Clear();
  r->main->Post();
  r->rep.SetDataSet(r->main.get());
  r->rep.SetSink(&r->rec);
  r->plugin->Imprimir(&r->rep);
  auto headers = r->Headers();
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0].Value("pDataPeriodoFim"), "31/01/2026");
  int lines = 0;
  for (const RecordedEvent& s : r->Sections())
    if (s.Number == 9) ++lines;
  EXPECT_EQ(lines, 3);
}

// The graphic model: the tax column title reads "ICMS" over "ST" even without IPI or ST (kept as the book has
// always printed it), and the emitter list prints through its own sections.
TEST_P(EntryBookTest, GraphicModelTaxTitleAndEmitterList) {
  AddDocs(Plain(6, 2026, 1, 1));
  auto r = Print(Jan({{"ReportFor", "1"}, {"pListarEmitentes", "1"}, {"pImprimirDadosPessoa", "1"}}), 66,
                 "EntryBookGrafico.json");
  std::vector<String> trace;
  int emitters = 0;
  String title;
  for (const RecordedEvent& s : r->Sections()) {
    if (s.Number == 8 && title.empty()) title = s.Value("etiImposto");
    if (s.Number == 26) {
      ++emitters;
      EXPECT_EQ(s.Value("pEmitente"), "FORNECEDOR " + s.Value("pCodigo"));
    }
    if (s.Number == 16 && s.Value("EtiSemMovimento") == "LISTA DE CÓDIGOS DE EMITENTES - LCE") ADD_FAILURE();
  }
  EXPECT_EQ(title, "ICMS\r\nST");
  EXPECT_EQ(emitters, 4);
  // Under each document: the emitter's name and registration line.
  auto s = r->Sections();
  auto first = std::find_if(s.begin(), s.end(), [](const RecordedEvent& e) { return e.Number == 9; });
  ASSERT_NE(first, s.end());
  ASSERT_NE(first + 2, s.end());
  EXPECT_EQ((first + 1)->Value("etiDetalheCurto"), "FORNECEDOR " + first->Value("pCodigoPessoa"));
  EXPECT_EQ((first + 2)->Value("etiDetalheCurto").rfind("CNPJ: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, EntryBookTest, ::testing::Values("sqlite", "pg"), fixture::BackendName);

// The before-print callback comes from the panel instance: once it is gone, no slot points into it.
TEST(EntryBookPanel, ADyingPanelInstanceLeavesNoCallback) {
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto plugin = PluginLoader::Load("EntryBook");
  ASSERT_EQ(plugin->ClassDll()->Versao(), "[versao: 1.1.101.0]");
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  {
    std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
    panel->DepoisConfigurar(nullptr);
    EXPECT_TRUE(rep.OnBeforePrint.Assigned());
    EXPECT_TRUE(rep.OnBeforeReport.Assigned());
  }
  EXPECT_FALSE(rep.OnBeforePrint.Assigned());
  EXPECT_FALSE(rep.OnBeforeReport.Assigned());
  // An empty main data set prints nothing and leaves the values alone.
  RecorderSink rec;
  rep.SetSink(&rec);
  rep.GetParams()->SetValues("pRelatorioComposto", "1");
  plugin->Imprimir(&rep);
  EXPECT_TRUE(rec.Sections(0).empty());
  EXPECT_EQ(rep.GetParams()->GetValues("pRelatorioComposto"), "1");
}

}  // namespace
