// The simplified RS ICMS assessment book as the host runs it, on a small fixture database (SQLite, and
// PostgreSQL when FISREP_TEST_PG is set): the registers printed inline on the book's sheets, the results of
// the simplified-regime module, the terms, the regime check, the periods it prints and what it records.
#include <filesystem>

#include "host/data/Nutil.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Values;

// Runs the whole book through the host over rows inserted by the fixture, with no module replaced,
// and checks what was drawn, reported and recorded. A test inserts the regime option, the assessed
// periods and, where needed, documents, totals and the numbering row, then calls Print(). The
// BookRun it returns is read by owner, because the inline registers and the terms draw under their
// own names and not under the book's. Control rows are read back from the database with
// Controle().
const char* const kBook = "IcmsAssessmentBookRSSimplified";

struct BookRun : booktest::PluginRun<> {
  BookRun() : PluginRun(kBook) {}

  // Keeps only the drawing pass, so a section recorded in another pass is not counted twice. A
  // negative number takes the owner's sections of every number.
  std::vector<RecordedEvent> Drawn(const String& owner, int numero) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(-1))
      if (s.Drawing && s.Owner == owner && (numero < 0 || s.Number == numero)) out.push_back(s);
    return out;
  }
  // Reads one field from the book's own sections in print order; the registers' sections never
  // enter the result. Inside this struct the name hides the Values type used by the tests.
  std::vector<String> Values(int numero, const char* nome) const {
    std::vector<String> out;
    for (const RecordedEvent& s : Drawn(kBook, numero)) out.push_back(s.Value(nome));
    return out;
  }
  // Each page header of the drawing pass: who printed it and the sheet it states ("" for the terms).
  std::vector<String> Folhas() const {
    // Owners are not filtered, so the list shows how the sheet sequence runs across registers,
    // results and terms, for example "EntryBook Folha: 0001" followed by "ExitBook Folha: 0002".
    std::vector<String> out;
    for (const RecordedEvent& s : rec.Sections(-1))
      if (s.Drawing && s.Number == 1) out.push_back(s.Owner + " " + s.Value("pNumFolha"));
    return out;
  }
  std::vector<String> Termos() const { return Terms(); }
  std::vector<String> Mensagens() const {
    std::vector<String> out;
    for (const RunMessage& m : rep.Messages()) out.push_back(m.Text);
    return out;
  }
  // The periods the registers printed, as their headers state them.
  std::vector<String> Periodos(const String& owner) const {
    std::vector<String> out;
    for (const RecordedEvent& s : Drawn(owner, 1)) {
      const String p = s.Value("pDataPeriodoIni") + "-" + s.Value("pDataPeriodoFim");
      // Only consecutive repeats are merged: a period that takes several pages counts once, while
      // a period printed again after another one would show up a second time.
      if (out.empty() || out.back() != p) out.push_back(p);
    }
    return out;
  }
};

class IcmsAssessmentBookRSSimplifiedTest : public regtest::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEstados({{"RS", "Rio Grande do Sul"}});
    AddEmpresa("MERCADO PELOTENSE LTDA");
    AddEstab(1, "RS", EncodeDate(2020, 1, 1), "LOJA PELOTAS", "PEL", "12345678000195", "0961234567");
    AddPessoa(1, "FORNECEDOR", "RS", "1", "11111111000101", "111");
    // The two CFOPs are those that Entrada and Saida use. The due dates belong to tax 1, variation
    // 1, the pair Regime() writes, which is how January 2026 comes to fall due on 20/02/2026.
    db->Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, 1102, 'Compra para comercialização', 0, '1.1.4');"
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, 5102, 'Venda de mercadoria', 0, '3.1.1');"
        "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, "
        "PERIODOAPURACAOFINAL, DATAVENCIMENTO) values "
        "(1, 1, '2026-01-01', '2026-01-31', '2026-02-20'), "
        "(1, 1, '2026-02-01', '2026-02-28', '2026-03-20'), "
        "(1, 1, '2026-03-01', '2026-03-31', '2026-04-20');");
    // The summary prints these descriptions after the item number, as in "11.  ICMS devido" for
    // code 1411, so the expected texts depend on them.
    const struct {
      int Codigo;
      const char* Descr;
    } ops[] = {{1401, "Receita bruta do mês"}, {1411, "ICMS devido"},         {1413, "ICMS próprio a recolher"},
               {1414, "ICMS ST a recolher"},   {1416, "Documentos emitidos"}, {1450, "Débitos vencidos"}};
    for (const auto& o : ops)
      db->Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (" +
               IntToStr(o.Codigo) + ", '" + o.Descr + "', 0)");
  }
  // An option holds from its date until a later row replaces it: with rows dated 2025-01-01 and
  // 2026-02-01, January follows the first and February the second.
  void Regime(const char* data, int regime, int tipoEstab = 1) {
    db->Exec(String("insert into OPCAOICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSRS, APURAICMSRS, REGIMEAPURACAO, "
                    "TIPOESTABELECIMENTO, CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values (1, 1, '") +
             data + "', '1', " + IntToStr(regime) + ", " + IntToStr(tipoEstab) + ", 1, 1)");
  }
  // The tests use types 1 and 33 for periods the book prints and 13 for one it must ignore.
  void Periodo(int tipo, const char* ini, const char* fim) {
    db->Exec(String("insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, "
                    "DATAFINAL) values (1, 1, ") +
             IntToStr(tipo) + ", '" + ini + "', '" + fim + "')");
  }
  // Works for single-digit months of 2026 that end on the 31st, and for February; April would get
  // a day that does not exist. The temporary strings behind c_str() live until the call to Periodo
  // returns.
  void Mes(int tipo, int mes) {
    const String m = "2026-0" + IntToStr(mes);
    Periodo(tipo, (m + "-01").c_str(), (m + (mes == 2 ? "-28" : "-31")).c_str());
  }
  // The row is dated the first of the month, so it fits only periods that start on that day. The
  // insert names no columns and depends on the order of the table's columns.
  void Total(int mes, int seq, int codigo, double valor) {
    db->Exec("insert into TOTALICMSRS values (1, 1, '2026-0" + IntToStr(mes) + "-01', " + IntToStr(seq) + ", " +
             IntToStr(codigo) + ", null, " + FloatToStr(valor) + ")");
  }
  // Sets up book type 8 to start at book 1, page 1, with 500 sheets and one-sided printing.
  // Without this row the book prints but warns. A month in incLivroMes makes a new book start
  // before that month; a null pointer is written as SQL null.
  void Numeracao(int tipoImpNumeracao = 0, const char* incLivroMes = nullptr) {
    db->Exec(String("insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, INCLIVROMES, FRENTEVERSO, "
                    "TIPOIMPNUMERACAO, QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values "
                    "(1, 1, 8, ") +
             (incLivroMes ? "'" + String(incLivroMes) + "'" : String("null")) + ", '0', " + IntToStr(tipoImpNumeracao) +
             ", 500, 'Folha', 1, 1)");
  }
  // Amounts in whole reais, the tax at 17% of the base rounded down; the date as 'YYYY-MM-DD'.
  void Entrada(int64_t chave, const char* data, int base) { Documento(true, chave, data, base, 1102); }
  void Saida(int64_t chave, const char* data, int base) { Documento(false, chave, data, base, 5102); }
  void Documento(bool entrada, int64_t chave, const String& data, int base, int cfop) {
    // The date is cut by position, '2026-01-12' giving 2026, 1 and 12, so month and day need their
    // leading zeros. An entry leaves model, issuer and contributor null, while an exit fills them.
    const regtest::Nota n{
        .Entrada = entrada,
        .Chave = chave,
        .Uf = "RS",
        .Data = EncodeDate(StrToInt(data.substr(0, 4)), StrToInt(data.substr(5, 2)), StrToInt(data.substr(8, 2))),
        .Numero = int(chave),
        .Modelo = entrada ? Variant::MakeNull() : Variant("55"),
        .Emitente = entrada ? Variant::MakeNull() : Variant("P"),
        .Contribuinte = entrada ? Variant::MakeNull() : Variant("1"),
        .ValorContabil = double(base),
        .Hist = ""};
    // The tax is computed in integers before it becomes a double: a base of 1000 gives 170, and
    // 105 gives 17, not 17.85.
    AddNota(n, {{cfop, 1, 17, double(base), double(base), double(base * 17 / 100), 0, 0, {}}});
  }
  // January under regime 1: one entry, one exit, the module's items and its ICMS due on 20/02.
  void Janeiro() {
    Regime("2025-01-01", 1);
    Mes(1, 1);
    Entrada(101, "2026-01-12", 1000);
    Saida(201, "2026-01-20", 3000);
    // The first test expects these amounts back in the summary, 3000 as "3.000,00" and the
    // document count as a plain "1". Codes 1413 and 1414 also supply the two amounts of the ICMS
    // list, 340 and 25.
    Total(1, 0, 1401, 3000);
    Total(1, 0, 1411, 510);
    Total(1, 0, 1413, 340);
    Total(1, 0, 1414, 25);
    Total(1, 0, 1416, 1);
  }
  // Gives one string for each recorded period, such as "31/12/2025 1-9", ordered by date so that
  // the result can be compared as a whole. The unique_ptr takes over the data set returned by the
  // query.
  std::vector<String> Controle(int tipo) {
    std::unique_ptr<TnClientDataSet> ds(db->Conn().ExecuteQuery(
        "select DATAPERIODO, NUMPAGINAINICIAL, NUMPAGINAFINAL from CONTROLELIVROPERIODO where TIPOLIVRO = " +
        IntToStr(tipo) + " order by DATAPERIODO"));
    std::vector<String> out;
    for (ds->First(); !ds->Eof(); ds->Next())
      out.push_back(DateToStr(ds->Fields(0)->AsDateTime()) + " " + ds->Fields(1)->AsString() + "-" +
                    ds->Fields(2)->AsString());
    return out;
  }

  // Each call gets a BookRun of its own, so sections and messages of two runs in one test do not
  // mix. A null layout is passed on as an empty name.
  std::unique_ptr<BookRun> Print(const Values& values, const char* layout = nullptr) {
    auto r = std::make_unique<BookRun>();
    booktest::Imprimir(*r, values, layout ? layout : "");
    return r;
  }
  static Values Jan(Values extra = {}) { return booktest::Jan(std::move(extra)); }
};

TEST_P(IcmsAssessmentBookRSSimplifiedTest, OnePeriodPrintsBothRegistersThenTheSummaryOnTheBooksSheets) {
  Janeiro();
  Numeracao();
  auto r = Print(Jan({{"pImprimirTermos", "1"}}));
  // Opening term, the entries register, the exits register, the results, closing term: one sheet run.
  EXPECT_EQ(r->Folhas(), (std::vector<String>{"OpeningClosingTerms ", "EntryBook Folha: 0001", "ExitBook Folha: 0002",
                                              String(kBook) + " Folha: 0003", "OpeningClosingTerms "}));
  // Only the simplified book's terms; the closing one takes the sheet after the results' (an odd page count
  // renews nothing), never the results' own.
  const std::vector<String> termos = r->Termos();
  ASSERT_EQ(termos.size(), 2u);
  EXPECT_NE(termos[0].find("a partir de 01/01/2026"), String::npos) << termos[0];
  // The registers take sheets 1 and 2 and the results sheet 3, so the closing term is counted as
  // sheet 4.
  EXPECT_NE(termos[1].find("de 1 a 4"), String::npos) << termos[1];
  // The registers carry the book's title and print exactly the assessed period.
  for (const char* owner : {"EntryBook", "ExitBook"}) {
    const auto cabecalhos = r->Drawn(owner, 1);
    ASSERT_FALSE(cabecalhos.empty()) << owner;
    EXPECT_EQ(cabecalhos[0].Value("EtqTitulo"), "REGISTRO DE APURAÇÃO DO ICMS - RS - SIMPLIFICADO") << owner;
    EXPECT_EQ(r->Periodos(owner), std::vector<String>{"01/01/2026-31/01/2026"}) << owner;
  }
  EXPECT_EQ(r->Values(10, "pTipoResumo"),
            (std::vector<String>{"RECEITA BRUTA", "APURAÇÃO DO ICMS", "ICMS A RECOLHER"}));
  EXPECT_EQ(
      r->Values(11, "etiResumoTexto"),
      (std::vector<String>{"1.   Receita bruta do mês", "XX.  Tipo Estabelecimento: Único", "11.  ICMS devido",
                           "13.  ICMS próprio a recolher", "14.  ICMS ST a recolher", "16.  Documentos emitidos"}));
  // The empty second value belongs to the establishment-type line, which has a text but no amount.
  EXPECT_EQ(r->Values(11, "etiResumoValor"), (std::vector<String>{"3.000,00", "", "510,00", "340,00", "25,00", "1"}));
  // The first value is the list's heading row; the date below it comes from the January row of
  // IMPOSTOVENCIMENTO.
  EXPECT_EQ(r->Values(9, "etiTexto"), (std::vector<String>{"Data", "1º:  20/02/2026"}));
  EXPECT_EQ(r->Values(9, "etiValor1"), (std::vector<String>{"ICMS Próprio", "340,00"}));
  EXPECT_EQ(r->Values(9, "etiValor2"), (std::vector<String>{"ICMS Subst. Tributária", "25,00"}));
  // The streamed message is evaluated only when the check fails, and then the list has at least
  // one element.
  EXPECT_TRUE(r->Mensagens().empty()) << r->Mensagens()[0];
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, WithoutTheResultsEachPeriodPrintsOnlyTheTwoRegisters) {
  Janeiro();
  Numeracao();
  auto r = Print(Jan({{"pImprimirApuracaoICMS", "0"}}));
  // The sequence ends at sheet 2: no sheet of the book's own follows the registers, and no terms
  // surround them because the run does not ask for any.
  EXPECT_EQ(r->Folhas(), (std::vector<String>{"EntryBook Folha: 0001", "ExitBook Folha: 0002"}));
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, TheGraphicLayoutRunsTheGraphicRegisters) {
  // The test needs the graphic exits layout among the built plugins and is skipped as long as that
  // file does not exist.
  if (!std::filesystem::exists(String(FISREP_PLUGIN_DIR) + "/ExitBookGrafico.json"))
    GTEST_SKIP() << "the exits register has no graphic layout yet";
  Janeiro();
  auto r = Print(Jan({{"pImprimirApuracaoICMS", "0"}}), "IcmsAssessmentBookRSSimplifiedGrafico.json");
  // The graphic registers draw under names of their own, so finding their headers shows which pair
  // the layout selected.
  for (const char* owner : {"EntryBookGrafico", "ExitBookGrafico"}) EXPECT_FALSE(r->Drawn(owner, 1).empty()) << owner;
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, OnlyTheSimplifiedRegimesArePrinted) {
  const struct {
    int Regime;  // 0: no option row
    bool Impresso;
  } casos[] = {{1, true}, {3, true}, {2, false}, {0, false}};
  for (const auto& c : casos) {
    SetUp();
    Mes(1, 1);
    // The option is dated on the very first day of the period, which must be enough for it to
    // apply to that period.
    if (c.Regime) Regime("2026-01-01", c.Regime);
    auto r = Print(Jan());
    EXPECT_EQ(!r->Drawn("EntryBook", 1).empty(), c.Impresso) << c.Regime;
    const std::vector<String> avisos = r->Mensagens();
    // Searches for the warning instead of comparing the whole list, because these runs have no
    // numbering row and can carry that warning as well.
    const bool aviso = std::any_of(avisos.begin(), avisos.end(), [](const String& m) {
      return m == "Empresa: 0001 MERCADO PELOTENSE LTDA - Estab.: 0001 PEL : Regime de apuração diferente de SIMPLES.";
    });
    EXPECT_EQ(aviso, !c.Impresso) << c.Regime;
  }
}

// Terms go around the periods that print: an establishment whose periods are all skipped prints no term, and
// one whose last period is skipped still closes its book after the last period printed.
TEST_P(IcmsAssessmentBookRSSimplifiedTest, TermsGoAroundThePeriodsThatPrint) {
  const struct {
    const char* Nome;
    int RegimeJaneiro, RegimeFevereiro;
    std::vector<String> Periodos;
  } casos[] = {
      {"both skipped", 2, 2, {}},
      {"February skipped", 1, 2, {"01/01/2026-31/01/2026"}},
      {"January skipped", 2, 1, {"01/02/2026-28/02/2026"}},
  };
  for (const auto& c : casos) {
    SetUp();
    Numeracao();
    Mes(1, 1);
    Mes(1, 2);
    Regime("2025-01-01", c.RegimeJaneiro);
    // Replaces the January option from 1 February on, so each month can have its own regime.
    Regime("2026-02-01", c.RegimeFevereiro);
    auto r = Print({{"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "28/02/2026"},
                    {"pImprimirTermos", "1"},
                    {"pImprimirApuracaoICMS", "0"}});
    EXPECT_EQ(r->Periodos("EntryBook"), c.Periodos) << c.Nome;
    const std::vector<String> termos = r->Termos();
    if (c.Periodos.empty()) {
      EXPECT_TRUE(termos.empty()) << c.Nome;
      EXPECT_TRUE(r->Folhas().empty()) << c.Nome;
      // With nothing printed there are no terms to index, so the checks below do not apply.
      continue;
    }
    // One opening and one closing, on the sheet after both registers'.
    ASSERT_EQ(termos.size(), 2u) << c.Nome;
    // One period takes two sheets, one for each register, and the closing term is the third. The
    // opening term already states that total, although it is printed first.
    EXPECT_NE(termos[0].find("contém 3 folhas"), String::npos) << c.Nome << ": " << termos[0];
    EXPECT_NE(termos[1].find("de 1 a 3"), String::npos) << c.Nome << ": " << termos[1];
  }
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, PeriodsOfTheSimplesNacionalArePrintedAndEachPeriodOnce) {
  Regime("2025-01-01", 1);
  Numeracao();
  Mes(1, 1);
  Mes(33, 1);                               // January assessed for both
  Mes(33, 2);                               // February for the Simples Nacional only
  Periodo(13, "2026-03-01", "2026-03-31");  // another tax
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pImprimirApuracaoICMS", "0"}});
  // January is assessed under both types yet appears once; February needs only type 33.
  EXPECT_EQ(r->Periodos("EntryBook"), (std::vector<String>{"01/01/2026-31/01/2026", "01/02/2026-28/02/2026"}));
  EXPECT_EQ(r->Periodos("ExitBook"), (std::vector<String>{"01/01/2026-31/01/2026", "01/02/2026-28/02/2026"}));
  // March has a row, but for another tax, so the book reports it as not assessed.
  EXPECT_EQ(r->Mensagens(),
            std::vector<String>{"Empresa: 0001 MERCADO PELOTENSE LTDA - Estab.: 0001 PEL : Não foi efetuada a apuração "
                                "dos impostos estaduais no período (01/03/2026 a 31/03/2026)"});
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, APeriodOfAFewDaysIsPrintedWhole) {
  Regime("2025-01-01", 1);
  Numeracao();
  Periodo(33, "2026-01-10", "2026-01-20");
  // Inserted directly because Total() dates its rows on the first of the month, and this period
  // starts on the 10th.
  db->Exec("insert into TOTALICMSRS values (1, 1, '2026-01-10', 0, 1401, null, 10)");
  // Closed in the middle of the period: the book's period still ends with the period.
  db->Exec("update ESTAB set DATAENCERATIV = '2026-01-15'");
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  // Section 1 of the book itself exists only when the results are printed, so this run leaves them
  // on. The second run turns them off and reads the registers' headers instead.
  EXPECT_EQ(r->Values(1, "pDataPeriodoIni"), std::vector<String>{"10/01/2026"});
  EXPECT_EQ(r->Values(1, "pDataPeriodoFim"), std::vector<String>{"20/01/2026"});
  db->Exec("update ESTAB set DATAENCERATIV = '2100-12-31'");
  r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pImprimirApuracaoICMS", "0"}});
  EXPECT_EQ(r->Periodos("EntryBook"), std::vector<String>{"10/01/2026-20/01/2026"});
  EXPECT_EQ(r->Periodos("ExitBook"), std::vector<String>{"10/01/2026-20/01/2026"});
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, RecordsWholeMonthsOnItsOwnBookOnlyWithoutAskingWhenUnattended) {
  Janeiro();
  Mes(1, 2);
  Mes(1, 3);
  Numeracao();
  // A run recorded earlier: January and February of the book, and December before.
  db->Exec(
      "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, DATAPERIODO, "
      "NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL, CODIGOUSUARIO) values "
      "(1, 1, 8, 0, '2025-12-31', 1, 1, 1, 9, '1');"
      "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, DATAPERIODO, "
      "NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL, CODIGOUSUARIO) values "
      "(1, 1, 8, 0, '2026-01-31', 1, 10, 1, 12, '1');");
  // From the 10th of January: January's period starts before and is not printed, but its month is the
  // book's: its old record goes and the sheets continue from December's.
  auto r = Print({{"pDataInicial", "10/01/2026"},
                  {"pDataFinal", "20/03/2026"},
                  {"pAtualizarControleLivro", "1"},
                  {"pImprimirApuracaoICMS", "0"}});
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  // January starts before the requested 10th and is left out, while March is printed up to the
  // 31st although the request ends on the 20th.
  EXPECT_EQ(r->Periodos("EntryBook"), (std::vector<String>{"01/02/2026-28/02/2026", "01/03/2026-31/03/2026"}));
  // December ended on page 9 and January's record is gone, so February takes pages 10 and 11, one
  // for each register, and March takes 12 and 13.
  EXPECT_EQ(Controle(8), (std::vector<String>{"31/12/2025 1-9", "28/02/2026 10-11", "31/03/2026 12-13"}));
  // The inline registers record nothing of their own.
  EXPECT_TRUE(Controle(1).empty());
  EXPECT_TRUE(Controle(2).empty());
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, OnlyTheBookWarnsOfAMissingNumberingSetUp) {
  Janeiro();
  auto r = Print(Jan());
  // The whole list is compared, so a second warning coming from either inline register would fail
  // the test.
  EXPECT_EQ(r->Mensagens(), std::vector<String>{"Empresa: 0001 MERCADO PELOTENSE LTDA - Estab.: 0001 PEL : Não foi "
                                                "encontrada a implantação da numeração das páginas para este livro."});
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, AnAttendedRunAsksBeforeRecording) {
  Janeiro();
  DialogService::Instance().SetMode(DialogMode::Scripted);
  // The answer has to be queued before Print(), since the question is asked while the book runs.
  DialogService::Instance().QueueAnswers({"Não"});
  Nutil::SetUnattended(false);  // a user at the panel, answering from the script
  auto r = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
  EXPECT_EQ(r->Mensagens(), std::vector<String>{"A impressão foi cancelada pelo usuário."});
  // Refusing cancels the printing itself, not just the recording: no sheet is drawn and no control
  // row is written.
  EXPECT_TRUE(r->Folhas().empty());
  EXPECT_TRUE(Controle(8).empty());
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, AMonthBookBreakClosesAndOpensTheBookBeforeThatMonth) {
  Janeiro();
  Mes(1, 2);
  // The second argument asks for a new book at month 2, so the break falls between the two printed
  // periods.
  Numeracao(0, "2");
  for (bool resultados : {true, false}) {
    auto r = Print({{"pDataInicial", "01/01/2026"},
                    {"pDataFinal", "28/02/2026"},
                    {"pImprimirTermos", "1"},
                    {"pImprimirApuracaoICMS", resultados ? "1" : "0"}});
    // Keeps only the entries register and the terms. Exits and results pages are left out, so the
    // same sequence holds with and without the results; February's first sheet is 0001 again
    // because its book is new.
    std::vector<String> sequencia;
    for (const String& f : r->Folhas())
      if (f.rfind("EntryBook", 0) == 0 || f.rfind("OpeningClosingTerms", 0) == 0) sequencia.push_back(f);
    EXPECT_EQ(sequencia, (std::vector<String>{"OpeningClosingTerms ", "EntryBook Folha: 0001", "OpeningClosingTerms ",
                                              "OpeningClosingTerms ", "EntryBook Folha: 0001", "OpeningClosingTerms "}))
        << resultados;
    EXPECT_EQ(r->Termos().size(), 4u) << resultados;
  }
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, PrintedOnBothSidesAnOddPageOfResultsIsFollowedByABlankPage) {
  Janeiro();
  // Written out here because Numeracao() sets FRENTEVERSO to '0', and this test needs '1'.
  db->Exec(
      "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
      "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 8, '1', 0, 500, 'Folha', 1, "
      "1)");
  auto r = Print(Jan());
  // Each register ends on a back of its own; the book's results take a front and leave its back blank.
  EXPECT_EQ(r->Folhas(), (std::vector<String>{"EntryBook Folha: 0001", "EntryBook Folha: 0002", "ExitBook Folha: 0003",
                                              "ExitBook Folha: 0004", String(kBook) + " Folha: 0005",
                                              String(kBook) + " Folha: 0006"}));
  int branco = 0;
  // Only the book's own sections are read, so the backs that end the registers on sheets 2 and 4
  // do not count. The one match is sheet 6, behind the results on sheet 5. Trim removes the blanks
  // around the text.
  for (const String& linha : r->Values(9, "etiTexto"))
    if (Trim(linha) == "E M     B R A N C O") ++branco;
  EXPECT_EQ(branco, 1);
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, BadParametersEndTheRun) {
  Janeiro();
  // A start date after the end date ends the run with an exception instead of printing an empty
  // book.
  EXPECT_THROW(Print({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "31/01/2026"}}), Exception);
  // A state value containing quotes is refused in the same way.
  EXPECT_THROW(Print(Jan({{"pEstado", "RS' or '1'='1"}})), Exception);
}

TEST_P(IcmsAssessmentBookRSSimplifiedTest, VersionText) {
  auto plugin = PluginLoader::Load(kBook);
  // The text is read through the loaded plugin and must change together with the literal in
  // Versao().
  EXPECT_EQ(plugin->ClassDll()->Versao(), "[versao: 1.1.40.9]");
}

// Each test runs once for each database name, so the rows it inserts must be valid SQL for both.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookRSSimplifiedTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
