// The ICMS assessment book of the other states as the host runs it, on fixture databases built here (SQLite,
// and PostgreSQL when FISREP_TEST_PG is set): assessed periods and their warnings, book and sheet numbers,
// terms and the month book break, the movement by CFOP, the summary, the ST and DIFAL/FCP blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"
#include "host/report/Ndialogs.h"
#include "host/report/PluginLoader.h"
#include "host/rtl/DateUtils.h"
#include "host/util/internal/TestDatabase.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Values;
// The name is used twice: the base run is built with it, and Of() compares it with the owner of
// each recorded section. It must therefore equal the owner under which this book's sections are
// recorded, or the lists read below come back empty.
const char* const kBook = "IcmsAssessmentBookOtherStates";

// Amounts are compared as printed text, so an expected number goes through this mask first. Zero
// gives a zero with two decimals, not an empty string, which keeps a printed zero apart from an
// amount left blank.
String Money(double v) { return FormatFloat("#,##0.00", v); }

// Binds the common run to this book and reads the recording back by section number. The tests use
// 1 for page headers, 9 and 10 for the movement's heading and lines, 13 for block titles, 14 for
// summary lines.
struct BookRun : booktest::BookRun {
  BookRun() : booktest::BookRun(kBook) {}

  // Section numbers are unique only within a report, and the opening and closing terms are
  // recorded in the same run under their own owner. Filtering by owner as well as number keeps
  // their sections out of this list. The order of recording is kept.
  std::vector<RecordedEvent> Of(int number, int pass = -1) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(pass))
      if (s.Owner == kBook && s.Number == number) out.push_back(s);
    return out;
  }
  // The summary, the observations and the blocks per state all put their title in section 13, so
  // one list shows which blocks were printed and in what order.
  std::vector<String> Titles() const {
    std::vector<String> t;
    for (const RecordedEvent& s : Of(13)) t.push_back(s.Value("pTipoResumo"));
    return t;
  }
  int Terms() const {
    int n = 0;
    for (const RecordedEvent& s : rec.Sections())
      if (s.Owner == "OpeningClosingTerms" && !s.Value("pTextoTermo").empty()) ++n;
    return n;
  }
};

// The amounts of one CFOP. The same type feeds the database in AddLines and holds the expected
// sums of the movement test, so both sides of a comparison come from the same numbers.
struct Line {
  int Cfop;
  double Vc, Base, Imposto, Isentas, Outras;
};

// Sets up the master data that the tests share: one company, establishment 1 in SP and
// establishment 2 in MG, their CFOPs and the operation descriptions. Assessed periods, book
// control, documents and totals are left to each test, since their presence or absence is what
// most tests are about.
class IcmsAssessmentBookTest : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // A skip in the base SetUp leaves only that function, so it has to be asked for again here;
    // otherwise the inserts below would run for a backend that was skipped.
    if (IsSkipped()) return;
    Exec(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (1, 'COMERCIAL EXEMPLO LTDA', 2, '12345678000195', :a, :b)",
        {EncodeDate(2020, 1, 1), EncodeDate(2100, 12, 31)});
    // SP and MG are the states of the two establishments. BA has no establishment and serves as a
    // destination state in the DIFAL/FCP tests, where its name is printed in the block title. The
    // first element spells out std::pair because the type of the list is deduced from it.
    for (auto [uf, nome] : {std::pair{"SP", "São Paulo"}, {"MG", "Minas Gerais"}, {"BA", "Bahia"}})
      Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values (:s, :n, '1')", {uf, nome});
    AddEstab(1, "SP");
    AddEstab(2, "MG");
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO) values (1, 'FORNECEDOR', 2, '11111111000101', '111111111', '0', '1', 'SP')");
    // The first digit places a CFOP in the movement: 1 is an entry from the same state, 2 an entry
    // from another state, 5 an exit within the state. The description of 1403 is long on purpose,
    // so that it needs more than one line.
    const std::pair<int, const char*> cfops[] = {
        {1102, "Compra para comercialização"},
        {1403, "Compra para comercialização em operação com mercadoria sujeita ao regime de substituição"},
        {2102, "Compra para comercialização"},
        {5102, "Venda de mercadoria adquirida"}};
    // CFOPs are stored per establishment, so both get the full set. The account is built from the
    // code, 1102 giving "1.1.1102", so a line printed with the account of another CFOP shows up at
    // once.
    for (int estab : {1, 2})
      for (auto [c, d] : cfops)
        Exec(
            "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, "
            ":e, :c, :d, 0, :k)",
            {estab, c, d, "1.1." + IntToStr(c)});
    // Codes 1598 to 1609 feed the summary, 1010 and 1011 the ST blocks, 1100 and 1101 the
    // DIFAL/FCP block, and 1120 is a working row that must not print. The marks "(+)" and "(=)"
    // matter: the summary is expected to drop them, the ST block to keep them.
    for (auto [c, d] : {std::pair{1598, "Por saídas com débito do imposto"},
                        {1599, "(+) Outros débitos"},
                        {1604, "Por entradas com crédito do imposto"},
                        {1608, "(=) Saldo devedor"},
                        {1609, "(=) Saldo credor"},
                        {1010, "ICMS ST retido"},
                        {1011, "(=) ICMS ST a recolher"},
                        {1100, "DIFAL devido"},
                        {1101, "FCP devido"},
                        {1120, "Base de trabalho"}})
      Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (:c, :d)", {c, d});
  }
  void TearDown() override {
    DatabaseTest::TearDown();
    // The unattended flag is global. The confirmation test switches it off and may stop early on a
    // fatal assertion, so it is put back here, or the next test would run as if a user were
    // present.
    Nutil::SetUnattended(true);
  }
  // The number of the establishment is the last digit of its 14-digit federal registration, so it
  // must be a single digit. The activity dates from 2020 to 2100 enclose the 2026 periods, which
  // are therefore not clipped.
  void AddEstab(int estab, const String& uf) {
    Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, :e, :n, :a, 2, :f, "
        "'123456789012', :i, :t, :uf, 1)",
        {estab, "LOJA " + IntToStr(estab), "LOJA" + IntToStr(estab), "1234567800019" + IntToStr(estab),
         EncodeDate(2020, 1, 1), EncodeDate(2100, 12, 31), uf});
  }
  // Marks one whole month of 2026 as assessed; February ends on the 28th. A month that is not
  // added is a gap, for which the book warns.
  void AddPeriod(int estab, int month) {
    Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (1, "
        ":e, 1, :i, :f)",
        {estab, EncodeDate(2026, month, 1), EncodeDate(2026, month, DaysInMonth(2026, month))});
  }
  // One control row for book type 6, starting at book 1 and sheet 1 with 500 sheets to a book. The
  // months that open a new book are stored as null when none is given. A second call for the same
  // establishment adds another row, so a test that changes the months deletes the old one first.
  void SetBook(int estab, const String& incLivroMes) {
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, INCLIVROMES, FRENTEVERSO, "
        "TIPOIMPNUMERACAO, QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, :e, 6, :m, "
        "'0', 0, 500, 'Folha', 1, 1)",
        {estab, incLivroMes.empty() ? Variant::MakeNull() : Variant(incLivroMes)});
  }
  // One document per line, entries for CFOPs below 5000.
  void AddLines(int estab, TDateTime data, const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      const bool entrada = l.Cfop < 5000;
      const String t = entrada ? "ENT" : "SAI";
      // The key links the document to its CFOP row and doubles as the document number. It comes
      // from a counter of the fixture, so several calls within a test do not collide.
      const int64_t chave = nextKey++;
      // Entries and exits live in parallel tables whose names differ by "ENT" and "SAI". The
      // exits' table also gets CONTRIBUINTE, so the column and its value are appended together;
      // changing one without the other breaks the insert.
      Exec("insert into LCTOFIS" + t + " (CODIGOEMPRESA, CHAVELCTOFIS" + t +
               ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, SERIENF, "
               "SUBSERIENF, VALORCONTABIL, CANCELADA" +
               (entrada ? "" : ", CONTRIBUINTE") + ") values (1, :k, :e, 1, 'SP', :d, :d2, :n, 'NF', '1', '', :v, '0'" +
               (entrada ? "" : ", '1'") + ")",
           {Variant(chave), estab, data, data, static_cast<int>(chave), l.Vc});
      // The amounts are stored as the test gives them and nothing is calculated from the rate,
      // which is 18 in every row, even for the 2102 line with a tax of 24 on 200.
      Exec("insert into LCTOFIS" + t + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + t +
               ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
               "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (1, :k, :c, 1, 18, :e, :d, "
               ":v, :b, :i, :is, :o, 0)",
           {Variant(chave), l.Cfop, estab, data, l.Vc, l.Base, l.Imposto, l.Isentas, l.Outras});
    }
  }
  // Totals of the summary are dated on the last day of the month. The tests store an item under
  // sequence 0 without text, and a detail of that item under the same code with a higher sequence
  // and its text.
  void AddTotal(int estab, int month, int seq, int codigo, double valor, const String& texto = "") {
    Exec(
        "insert into TOTALICMSOUTROS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, "
        "VALORTOTAL) values (1, :e, :d, :s, :c, :t, :v)",
        {estab, EncodeDate(2026, month, DaysInMonth(2026, month)), seq, codigo,
         texto.empty() ? Variant::MakeNull() : Variant(texto), valor});
  }
  // Unlike the summary's totals, the ST totals are dated on the first day of the month.
  void AddST(int estab, int month, const String& uf, int codigo, double valor) {
    Exec(
        "insert into TOTALSUBTRIBUT (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SIGLAESTADO, CODIGOOPERACAOFIS, "
        "VALORTOTAL) values (1, :e, :d, :uf, :c, :v)",
        {estab, EncodeDate(2026, month, 1), uf, codigo, valor});
  }
  // DIFAL/FCP totals carry both ends of the period, so the dates must match those of AddPeriod for
  // the same month.
  void AddDifal(int estab, int month, const String& uf, int codigo, double valor) {
    Exec(
        "insert into TOTALDIFALFCP (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, SIGLAESTADO, "
        "CODIGOOPERACAOFIS, VALORTOTAL) values (1, :e, :d, :f, :uf, :c, :v)",
        {estab, EncodeDate(2026, month, 1), EncodeDate(2026, month, DaysInMonth(2026, month)), uf, codigo, valor});
  }

  // Builds a fresh run for each print, so no recorded sections carry over from an earlier one.
  // When the book raises an exception it passes through and the caller gets no run to look at.
  std::unique_ptr<BookRun> Print(Values values, int pageLines = 66, const String& layoutFile = "") {
    auto r = std::make_unique<BookRun>();
    booktest::Imprimir(*r, values, layoutFile, pageLines);
    return r;
  }
  static Values Quarter(Values extra = {}) { return booktest::Periodo("01/01/2026", "31/03/2026", std::move(extra)); }

  int64_t nextKey = 1000;
};

// The length is compared first because the sizes are unsigned: with a shorter text the subtraction
// would wrap round to a huge position and compare() would throw.
bool EndsWith(const String& s, const String& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Two establishments, one assessed for the quarter, the other from February on: the warning for the gap,
// pages numbered on book type 6 and the periods in the headers.
TEST_P(IcmsAssessmentBookTest, PeriodsWarningsAndNumbering) {
  for (int m = 1; m <= 3; ++m) AddPeriod(1, m);
  // Establishment 2 gets February and March but not January. That hole in the quarter is the
  // single gap that the warning below must name.
  AddPeriod(2, 2);
  AddPeriod(2, 3);
  SetBook(1, "");
  SetBook(2, "");
  auto r = Print(Quarter());
  std::vector<String> avisos;
  for (const auto& m : r->rep.Messages())
    if (m.Kind == 1) avisos.push_back(m.Text);
  ASSERT_EQ(avisos.size(), 1u);
  // Only the end of the message is fixed: the text and the dates of the gap, which cover the whole
  // of January.
  EXPECT_TRUE(
      EndsWith(avisos[0], " : Não foi efetuada a apuração dos impostos estaduais no período (01/01/2026 a 31/01/2026)"))
      << avisos[0];
  EXPECT_NE(avisos[0].find("2"), String::npos);

  auto headers = r->Of(1);
  ASSERT_GE(headers.size(), 10u);
  EXPECT_EQ(headers[0].Value("pNumLivro"), "Livro: 0001");
  EXPECT_EQ(headers[0].Value("pNumFolha"), "Folha: 0001");
  EXPECT_EQ(headers[0].Value("pDataPeriodoIni"), "01/01/2026");
  // Sheets run on within an establishment and start again with the next one.
  int folha = 0;
  String nome;
  // The empty name differs from that of the first header, so the count is reset there too. The
  // increment comes before the formatting, which makes the expected sheets 0001, 0002 and so on
  // for LOJA 1, and 0001 again at the first header of LOJA 2.
  for (const RecordedEvent& h : headers) {
    if (h.Value("pNomeEstab") != nome) {
      nome = h.Value("pNomeEstab");
      folha = 0;
    }
    EXPECT_EQ(h.Value("pNumFolha"), "Folha: " + FormatFloat("0000", ++folha));
  }
  // The last header belongs to the last period of the last establishment, which shows that the
  // periods run inside the establishments and not the other way round.
  EXPECT_EQ(headers.back().Value("pNomeEstab"), "LOJA 2");
  EXPECT_EQ(headers.back().Value("pDataPeriodoIni"), "01/03/2026");
}

TEST_P(IcmsAssessmentBookTest, RefusesTheStatesWithABookOfTheirOwnByWholeCode) {
  AddPeriod(1, 1);
  // "sc" and "Pr" show that case does not matter. "S" and ";" both occur inside the book's list
  // "SC;RS;PR", so a plain text search would refuse them by mistake; the comparison must be made
  // on whole codes.
  const std::pair<const char*, bool> casos[] = {{"RS", true}, {"sc", true},  {"Pr", true}, {"S", false},
                                                {";", false}, {"MG", false}, {"", false}};
  for (const auto& [uf, recusado] : casos) {
    bool erro = false;
    try {
      Print(Quarter({{"pEstado", uf}}));
    } catch (const Exception& e) {
      erro = true;
      // The message repeats the state as it was typed, so "sc" stays in lower case.
      EXPECT_EQ(e.Message(), String("Não é possível listar o estado ") + uf + " neste livro de apuração do ICMS.");
    }
    EXPECT_EQ(erro, recusado) << uf;
  }
}

// Terms with monthly periods: a month listed in INCLIVROMES opens a new book before that month, February
// included (the book of a quarter used to honour only the month of the final date).
TEST_P(IcmsAssessmentBookTest, MonthBookBreakTestsTheNextPeriodsOwnMonth) {
  for (int m = 1; m <= 3; ++m) AddPeriod(1, m);
  struct Caso {
    const char* Meses;
    int Termos;
  };
  // Each book brings an opening and a closing term, so the count is twice the number of books. "2"
  // splits the quarter once and gives 4, "2;3" splits it twice and gives 6. "12" lies outside the
  // quarter and gives 2, which also shows that its digit 2 is not taken for February.
  for (const Caso& c : {Caso{"", 2}, Caso{"2", 4}, Caso{"3", 4}, Caso{"2;3", 6}, Caso{"12", 2}}) {
    // SetBook inserts and does not replace, so the row of the previous case has to go first.
    Exec("delete from CONTROLELIVRO");
    SetBook(1, c.Meses);
    auto r = Print(Quarter({{"pCodigoEstab", "1"}, {"pImprimirTermos", "1"}}));
    int desenho = 0;
    for (const RecordedEvent& s : r->rec.Sections(2))
      if (s.Owner == "OpeningClosingTerms" && !s.Value("pTextoTermo").empty()) ++desenho;
    EXPECT_EQ(desenho, c.Termos) << "INCLIVROMES " << c.Meses;
  }
}

// Entries of two 1102 lines, one 1403 and one 2102, exits of 5102: bands, subtotals, blank lines and the
// general total, each equal to the fixture's sums; the long 1403 description wraps.
TEST_P(IcmsAssessmentBookTest, MovementByCfopWithSubtotals) {
  AddPeriod(1, 1);
  // The sums to expect: 1102 has 1500 with a base of 1000, tax of 180 and 500 exempt; the entries
  // of the state come to 1800, and all entries to 2000 with a base of 1200 and tax of 204. Lines a
  // and b share a CFOP and must be printed as one.
  const Line a{1102, 1000, 1000, 180, 0, 0}, b{1102, 500, 0, 0, 500, 0}, c{1403, 300, 0, 0, 0, 300},
      d{2102, 200, 200, 24, 0, 0}, e{5102, 900, 900, 162, 0, 0};
  AddLines(1, EncodeDate(2026, 1, 10), {a, b, c, d, e});
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}});
  std::vector<String> linhas;
  // Eight fields joined by seven bars. A blank line of the report is therefore "|||||||", and the
  // place of an empty field shows which column was left out.
  for (const RecordedEvent& s : r->Of(10))
    linhas.push_back(s.Value("pCodigoCFOP") + "|" + s.Value("etiDescrCFOP") + "|" + s.Value("pContaCtb") + "|" +
                     s.Value("pValorContabil") + "|" + s.Value("pBaseCalculo") + "|" + s.Value("pValorImposto") + "|" +
                     s.Value("pIsentas") + "|" + s.Value("pOutras"));
  auto band = [](const String& code, const String& descr, const String& conta, const Line& l) {
    return code + "|" + descr + "|" + conta + "|" + Money(l.Vc) + "|" + Money(l.Base) + "|" + Money(l.Imposto) + "|" +
           Money(l.Isentas) + "|" + Money(l.Outras);
  };
  // The CFOP of the sum stays 0; band() takes the printed code as its own argument and does not
  // read it from the line.
  auto soma = [](std::initializer_list<Line> ls) {
    Line t{0, 0, 0, 0, 0, 0};
    for (const Line& l : ls) {
      t.Vc += l.Vc, t.Base += l.Base, t.Imposto += l.Imposto, t.Isentas += l.Isentas, t.Outras += l.Outras;
    }
    return t;
  };
  ASSERT_GE(linhas.size(), 12u);
  size_t i = 0;
  EXPECT_EQ(linhas[i++], band("1.102", "Compra para comercialização", "1.1.1102", soma({a, b})));
  // The 1403 description wraps: code and account on the first line, amounts on the last.
  EXPECT_TRUE(linhas[i].rfind("1.403|Compra para comercialização", 0) == 0) << linhas[i];
  EXPECT_TRUE(EndsWith(linhas[i], "|1.1.1403|||||")) << linhas[i];
  ++i;
  // The number of wrapped lines is left open, since it depends on the width of the column. The
  // loop goes on to the line ending in 300, the last amount of 1403, and its bound stops it at the
  // last element if no such line comes.
  while (i + 1 < linhas.size() && !EndsWith(linhas[i], Money(300))) {
    EXPECT_TRUE(linhas[i].rfind("|", 0) == 0) << "continuation lines carry no code: " << linhas[i];
    ++i;
  }
  // The state's subtotal also ends in 300, but has 500 in the exempt column. Comparing the last
  // four amounts makes sure that the loop stopped on the 1403 line and not on that subtotal.
  EXPECT_TRUE(EndsWith(linhas[i], "|" + Money(0) + "|" + Money(0) + "|" + Money(0) + "|" + Money(300))) << linhas[i];
  ++i;
  EXPECT_EQ(linhas[i++], band("***", "Total No Estado", "", soma({a, b, c})));
  EXPECT_EQ(linhas[i++], "|||||||");
  EXPECT_EQ(linhas[i++], band("2.102", "Compra para comercialização", "1.1.2102", d));
  EXPECT_EQ(linhas[i++], band("***", "Total Outro Estado", "", d));
  EXPECT_EQ(linhas[i++], "|||||||");
  EXPECT_EQ(linhas[i++], band("***", "Total Geral", "", soma({a, b, c, d})));
  // The exits block.
  EXPECT_EQ(linhas[i++], band("5.102", "Venda de mercadoria adquirida", "1.1.5102", e));
  EXPECT_EQ(linhas[i++], band("***", "Total No Estado", "", e));
  EXPECT_EQ(linhas[i++], "|||||||");
  // There are no exits to other states, so no "Total Outro Estado" line is expected: the general
  // total follows the blank line directly.
  EXPECT_EQ(linhas[i++], band("***", "Total Geral", "", e));
  EXPECT_EQ(r->Of(9).front().Value("pTipoMovimento"), "E N T R A D A S");
}

// A period without entries: the entries block is the page without movement; the exits follow.
TEST_P(IcmsAssessmentBookTest, NoEntriesPrintsThePageWithoutMovement) {
  AddPeriod(1, 1);
  AddLines(1, EncodeDate(2026, 1, 5), {{5102, 100, 100, 18, 0, 0}});
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}});
  bool semMovimento = false;
  // Section 12 is a general text line, also used for the observations, so the notice is looked for
  // among its texts and not expected at a fixed place.
  for (const RecordedEvent& s : r->Of(12))
    if (s.Value("etiTexto") == "P E R Í O D O    S E M    M O V I M E N T O") semMovimento = true;
  EXPECT_TRUE(semMovimento);
  ASSERT_FALSE(r->Of(10).empty());
  // The first movement line of the whole book is already the exit's, so no CFOP line was printed
  // for the entries.
  EXPECT_EQ(r->Of(10).front().Value("pCodigoCFOP"), "5.102");
}

// Items, details and balances in order, the marks removed, the zero credit balance pruned.
TEST_P(IcmsAssessmentBookTest, SummaryItemsDetailsAndBalancePruning) {
  AddPeriod(1, 1);
  AddTotal(1, 1, 0, 1598, 900);
  // A detail of the item above it: same code, next sequence. Its 400 is not added to the 900 of
  // the item; it goes to the auxiliary column, and its "(+)" is replaced by a dash.
  AddTotal(1, 1, 1, 1598, 400, "(+) Nota de saída 12");
  AddTotal(1, 1, 0, 1599, 50);
  AddTotal(1, 1, 0, 1604, 800);
  AddTotal(1, 1, 0, 1608, 150);
  AddTotal(1, 1, 0, 1609, 0);
  auto run = [&](const char* detalhe) {
    return Print(
        {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}, {"pDetalhe", detalhe}});
  };
  auto r = run("1");
  // The blanks are part of the comparison. The credit title has two before its last word where the
  // debit title has three, so evening them out here makes the test fail.
  const std::vector<String> titulos = {"D É B I T O   D O   I M P O S T O", "C R É D I T O   D O  I M P O S T O",
                                       "A P U R A Ç Ã O   D O S   S A L D O S"};
  EXPECT_EQ(r->Titles(), titulos);
  std::vector<String> linhas;
  for (const RecordedEvent& s : r->Of(14))
    linhas.push_back(s.Value("etiResumoTexto") + "|" + s.Value("pAuxiliar") + "|" + s.Value("etiResumoValor"));
  const std::vector<String> esperado = {"Por saídas com débito do imposto||" + Money(900),
                                        "- Nota de saída 12|" + Money(400) + "|", "Outros débitos||" + Money(50),
                                        "Por entradas com crédito do imposto||" + Money(800),
                                        "Saldo devedor||" + Money(150)};
  EXPECT_EQ(linhas, esperado);

  // Without details the detail line prints nothing.
  auto sem = run("0");
  // One line fewer than with details, 4 against 5: the detail does not leave an empty line behind.
  EXPECT_EQ(sem->Of(14).size(), esperado.size() - 1);
}

// ST for SP (own state) and MG, DIFAL/FCP for BA with a working row: one block per state of the merged list,
// the own state first, working rows skipped without a number.
TEST_P(IcmsAssessmentBookTest, StAndDifalBlocksPerState) {
  AddPeriod(1, 1);
  AddST(1, 1, "SP", 1010, 120);
  AddST(1, 1, "SP", 1011, 120);
  AddST(1, 1, "MG", 1010, 30);
  AddDifal(1, 1, "BA", 1100, 45);
  AddDifal(1, 1, "BA", 1120, 999);
  AddDifal(1, 1, "BA", 1101, 5);
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}});
  // The title for the establishment's own state carries no name; the others end with the state's
  // name. BA comes before MG although its totals belong to the other module, because the states of
  // ST and DIFAL/FCP are merged into one list before printing.
  const std::vector<String> esperado = {
      "I C M S  -  S U B S T I T U I Ç Ã O   T R I B U T Á R I A   N O   E S T A D O",
      "I C M S  -   D I F A L / F C P   O U T R O S   E S T A D O S  -  Bahia",
      "I C M S  -   S U B S T I T U I Ç Ã O   T R I B U T Á R I A   O U T R O S   E S T A D O S  -  Minas Gerais"};
  EXPECT_EQ(r->Titles(), esperado);
  std::vector<String> linhas;
  for (const RecordedEvent& s : r->Of(14))
    linhas.push_back(s.Value("etiResumoTexto") + "|" + s.Value("etiResumoValor"));
  // Numbering starts again at 01 in each block. The working row with 999 in BA gets neither a line
  // nor a number, so FCP follows DIFAL as 02.
  const std::vector<String> l = {"01 - ICMS ST retido|" + Money(120), "02 - (=) ICMS ST a recolher|" + Money(120),
                                 "01 - DIFAL devido|" + Money(45), "02 - FCP devido|" + Money(5),
                                 "01 - ICMS ST retido|" + Money(30)};
  EXPECT_EQ(linhas, l);
  // Each state on a page of its own.
  std::set<int> paginas;
  for (const RecordedEvent& s : r->Of(13)) paginas.insert(s.Page);
  EXPECT_EQ(paginas.size(), 3u);
}

// Before the newer DIFAL/FCP rules no DIFAL/FCP block prints: the state listed only by that module gets a page
// without a block.
TEST_P(IcmsAssessmentBookTest, NoDifalBlockBeforeTheNewerRules) {
  AddPeriod(1, 1);
  AddST(1, 1, "SP", 1010, 120);
  AddDifal(1, 1, "BA", 1100, 45);
  // January 2026 now lies before the start of the newer rules. The date is global, so it is put
  // back straight after the print, ahead of the checks; the test of the blocks per state needs a
  // date that is not later than its own period.
  Nfissfuncoes_u::SetDataNovaApuracaoDIFALFCP(EncodeDate(2027, 1, 1));
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}});
  Nfissfuncoes_u::SetDataNovaApuracaoDIFALFCP(EncodeDate(2017, 1, 1));
  EXPECT_EQ(r->Titles(),
            std::vector<String>{"I C M S  -  S U B S T I T U I Ç Ã O   T R I B U T Á R I A   N O   E S T A D O"});
}

// Unattended, the renumbering question is skipped and the numbering recorded; a user who refuses it gets
// nothing printed and nothing recorded.
TEST_P(IcmsAssessmentBookTest, ConfirmationSkippedWhenUnattended) {
  AddPeriod(1, 1);
  SetBook(1, "");
  const Values v = {{"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "31/01/2026"},
                    {"pCodigoEstab", "1"},
                    {"pAtualizarControleLivro", "1"}};
  // The answer has to be queued before the print, and the run made attended, or the question would
  // not be put and the refusal not exercised.
  DialogService::Instance().SetMode(DialogMode::Scripted);
  DialogService::Instance().QueueAnswers({"Não"});
  Nutil::SetUnattended(false);
  auto recusado = Print(v);
  EXPECT_TRUE(recusado->rec.Sections().empty());
  ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
  // The refusal comes before the numbering is written, so the period has no row in the control
  // table.
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);
  ASSERT_FALSE(recusado->rep.Messages().empty());
  EXPECT_EQ(recusado->rep.Messages()[0].Text, "A impressão foi cancelada pelo usuário.");

  // Clears the question left by the refused run; the check below expects an empty list and would
  // otherwise find it there.
  DialogService::Instance().Reset();
  Nutil::SetUnattended(true);
  auto r = Print(v);
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_FALSE(r->Of(1).empty());
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 1);
}

// The graphic layout prints the same blocks, with its own closing lines and the observations wrapped.
TEST_P(IcmsAssessmentBookTest, GraphicLayoutPrintsTheBlocks) {
  AddPeriod(1, 1);
  AddLines(1, EncodeDate(2026, 1, 10), {{1102, 100, 100, 18, 0, 0}, {5102, 200, 200, 36, 0, 0}});
  AddTotal(1, 1, 0, 1598, 36);
  AddST(1, 1, "SP", 1010, 12);
  // A word of 200 letters after a single blank, far too long for one line.
  const String longa(200, 'x');
  Exec(
      "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
      "values (1, 1, 6, 1, :i, :f, :t)",
      {EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31), "Observação " + longa});
  // The page length comes before the layout file in the parameters of Print, so the default of 66
  // has to be written out to reach the file name.
  auto r =
      Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEstab", "1"}, {"ReportFor", "1"}},
            66, "IcmsAssessmentBookOtherStatesGrafico.json");
  EXPECT_EQ(r->Of(10).size(), 8u);  // per block: the band, the subtotal, the blank line, the general total
  EXPECT_FALSE(r->Of(11).empty());  // the movement blocks' closing line
  const auto titulos = r->Titles();
  // One title each for the summary's debits, the observation and the ST block of SP. The middle
  // place of the observations follows the order in which the book prints a period: summary,
  // observations, then ST and DIFAL/FCP.
  ASSERT_EQ(titulos.size(), 3u);
  EXPECT_EQ(titulos[1], "O B S E R V A Ç Õ E S");
  // The observation wraps to the label: several lines and an empty one after it.
  int linhasObs = 0;
  for (const RecordedEvent& s : r->Of(12))
    if (!s.Value("etiTexto").empty()) ++linhasObs;
  // A lower bound, since the exact number of lines depends on the width of the label. The empty
  // closing line is not counted.
  EXPECT_GE(linhasObs, 2);
  EXPECT_FALSE(r->Of(17).empty());
}

// Runs each parameterised test once per backend, with the backend's name in the test's name.
// Without a PostgreSQL database configured, the "pg" runs are the ones that SetUp leaves early.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookTest, ::testing::Values("sqlite", "pg"), fixture::BackendName);

}  // namespace
