// The trade-note book on fixture databases: the instalments of the notes issued or received with their payment
// dates, the period and range totals per establishment, the pages without movement, the month breaks, the reserved
// back page and the terms (SQLite, and PostgreSQL when FISREP_TEST_PG is set).
#include "host/data/Nutil.h"
#include "reports/books/common/testing/ServicesBookFixture.h"

namespace {

using namespace booktest;

// Must match the spacing of the text drawn on a reserved page, since Ordem() searches for it
// literally.
const String kEmBranco = "E M     B R A N C O";

// One run of the book with its recorded output turned into short strings, so that a test can
// compare lines, order and messages as plain lists.
struct Impressao : PluginRun<> {
  Impressao() : PluginRun("IncomingTradeNoteBook") {}
  // The instalment lines: "note|date|party|amount|due|paid|observation|state|city".
  Lista Linhas() const {
    Lista out;
    for (const RecordedEvent& s : Sections(9)) {
      String l;
      // The bar is left out while the string is still empty, which works because the note number
      // comes first and is never blank. A missing payment date shows as two bars in a row.
      for (const char* n :
           {"pNumeroNF", "pData", "pCliente", "pValor", "pDataVcto", "pDataPgto", "pObservacao", "pUf", "pCidade"})
        l += (l.empty() ? "" : "|") + s.Value(n);
      out.push_back(l);
    }
    return out;
  }
  // The book's own lines in print order: "T text value" for the totals, "L note" for the lines, "S" for each page
  // without movement, "B" for each reserved page and "H sheet" for the page headers.
  Lista Ordem() const {
    // A page without movement is drawn as a series of section 13 events, which has to be folded
    // into a single entry.
    Lista out;
    bool diagonal = false;
    for (const RecordedEvent& s : Drawn()) {
      // Any other section ends the series, so two empty months with a page header between them
      // give two entries.
      if (s.Number != 13) diagonal = false;
      if (s.Number == 1) out.push_back("H " + s.Value("pNumFolha"));
      if (s.Number == 9) out.push_back("L " + s.Value("pNumeroNF"));
      if (s.Number == 10) out.push_back("T " + s.Value("pTotalMensal") + " " + s.Value("pValorTotalMensal"));
      if (s.Number == 12) out.push_back("T " + s.Value("pTotalPeriodo") + " " + s.Value("pValorTotalPeriodo"));
      if (s.Number == 13 && !diagonal) {
        diagonal = true;
        out.push_back("S");
      }
      // The text may come on any step of the series, so the "S" already added is turned into "B".
      // The first step has added an entry by then, so back() is valid.
      if (s.Number == 13 && s.Value("EtiSemMovimento").find(kEmBranco) != String::npos) out.back() = "B";
    }
    return out;
  }
  Lista Mensagens() const {
    Lista out;
    for (const RunMessage& m : rep.Messages()) out.push_back(m.Text);
    return out;
  }
};

// Without Pagamento no payment row is written, and without Situacao the column is null.
struct Parcela {
  double Valor;
  const char* Vencimento;
  const char* Pagamento = nullptr;
  const char* Situacao = nullptr;
};

// The tests name just the fields they care about; the initialisers must keep the order of
// declaration. Left alone, a note is an issued one of establishment 1 with a single unpaid
// instalment of 100.
struct Duplicata {
  int64_t Chave;
  const char* Data;
  int Numero;
  const char* Serie = nullptr;
  std::vector<Parcela> Parcelas = {{100, "2026-12-31"}};
  bool Saida = true;
  int Estab = 1;
  int Pessoa = 1;
  const char* Titulo = "00";
  const char* Observacao = nullptr;
};

// Runs each test once per database backend and supplies the book control rows, notes and print
// parameters they share.
class TradeNoteBookTest : public ServicesBookTest {
 protected:
  void SetUp() override {
    ServicesBookTest::SetUp();
    // The base class may skip a backend that is not available; there is then no database to fill.
    if (IsSkipped()) return;
    Livros(1);
    // A party without municipality.
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO, CODIGOMUNIC) values (3, 'SEM CIDADE LTDA', 2, '33333333000103', '0', '0', 'SC', null)");
  }

  // The issued notes' book starts at book 7, the received notes' at book 5.
  void Livros(int estab) {
    // The different first book numbers let a test see from the page header which book type was
    // used: "Livro: 0007" means type 17 and "Livro: 0005" type 15.
    for (const auto& [tipo, livro] : {std::pair{17, 7}, std::pair{15, 5}})
      Exec(
          "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
          "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, " +
          IntToStr(estab) + ", " + IntToStr(tipo) + ", '0', 0, 500, 'Folha', " + IntToStr(livro) + ", 1)");
  }
  // Has no where clause, so it changes the control rows of both book types and of all
  // establishments.
  void Livro(const String& sets) { Exec("update CONTROLELIVRO set " + sets); }

  // Writes the note, its instalments and their payments to the issued or the received tables. The
  // note's own value is stored as 0, which does no harm because the book sums the instalments.
  // Only the table side is joined into the SQL as text; the note's data is bound.
  void Nota(const Duplicata& d) {
    const String lado = d.Saida ? "SAI" : "ENT";
    Exec("insert into DUPLICATA" + lado + " (CODIGOEMPRESA, CHAVEDUPLICATA" + lado + ", CODIGOESTAB, NUMERODUPLICATA" +
             lado +
             ", SERIEDUPLICATA, CODIGOPESSOA, DATALCTOFIS, INDTITULO, VALORDUPLICATA, OBSERVDUPLICATA) values "
             "(1, :c, :e, :n, :s, :p, :d, :t, 0, :o)",
         {d.Chave, d.Estab, d.Numero, d.Serie ? Variant(d.Serie) : Null, d.Pessoa, Data(d.Data), d.Titulo,
          d.Observacao ? Variant(d.Observacao) : Null});
    // Instalments are numbered from 1 in list order, which gives the "10 / 1" and "10 / 2" of the
    // expected lines.
    int n = 0;
    for (const Parcela& p : d.Parcelas) {
      ++n;
      Exec("insert into DUPLICATA" + lado + "PARCELA (CODIGOEMPRESA, CHAVEDUPLICATA" + lado +
               ", NUMEROPARCELA, CODIGOESTAB, NUMERODUPLICATA" + lado +
               ", DATAVENCIMENTO, VALORPARCELA, SITUACAO) values (1, :c, :n, :e, :num, :v, :valor, :s)",
           {d.Chave, n, d.Estab, d.Numero, Data(p.Vencimento), p.Valor, p.Situacao ? Variant(p.Situacao) : Null});
      // A paid instalment gets one payment of its full value.
      if (p.Pagamento)
        Exec("insert into DUPLICATA" + lado + "PGTO (CODIGOEMPRESA, CHAVEDUPLICATA" + lado +
                 ", NUMEROPARCELA, SEQ, CODIGOESTAB, NUMERODUPLICATA" + lado +
                 ", DATAPGTO, VALORPAGO) values (1, :c, :n, 1, :e, :num, :d, :v)",
             {d.Chave, n, d.Estab, d.Numero, Data(p.Pagamento), p.Valor});
    }
  }
  // Read by position, so the text must be in the form 2026-03-05, with leading zeros.
  static Variant Data(const char* iso) {
    const String s(iso);
    return Variant(EncodeDate(StrToInt(s.substr(0, 4)), StrToInt(s.substr(5, 2)), StrToInt(s.substr(8, 2))));
  }

  // The defaults print the issued notes of March to May 2026, which makes three monthly periods.
  // The extras come after them in the list, and the tests count on a later value replacing an
  // earlier one.
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}, const String& layout = "") {
    auto r = std::make_unique<Impressao>();
    Values v{
        {"pCodigoEmpresa", "1"}, {"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/05/2026"}, {"pMovimento", "1"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v, layout);
    return r;
  }
};

// --- The lines ---

TEST_P(TradeNoteBookTest, TheIssuedOrTheReceivedNotesOnTheirBookType) {
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10});
  Nota({.Chave = 2, .Data = "2026-03-06", .Numero = 20, .Saida = false, .Pessoa = 2});
  // The last two cases separate the two parameters: type "15" with movement "1" numbers on book 5
  // yet still lists the issued note, and "abc" falls back to the default of the received side.
  const struct {
    const char *movimento, *tipo, *livro, *nota;
  } cases[] = {{"1", "", "Livro: 0007", "10 / 1"},
               {"2", "", "Livro: 0005", "20 / 1"},
               {"1", "15", "Livro: 0005", "10 / 1"},
               {"2", "abc", "Livro: 0005", "20 / 1"}};
  for (const auto& c : cases) {
    auto r = Imprimir({{"pMovimento", c.movimento}, {"pTipoLivro", c.tipo}, {"pDataFinal", "31/03/2026"}});
    // Stops the test here when no header was drawn, as the next line reads the first one.
    ASSERT_FALSE(r->Sections(1).empty()) << c.movimento << c.tipo;
    EXPECT_EQ(r->Sections(1)[0].Value("pNumLivro"), c.livro) << c.movimento << c.tipo;
    EXPECT_EQ(r->Values(9, "pNumeroNF"), Lista{c.nota}) << c.movimento << c.tipo;
  }
}

TEST_P(TradeNoteBookTest, TheCreditTitleFilterIsAValueNeverSql) {
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10, .Titulo = "00"});
  Nota({.Chave = 2, .Data = "2026-03-05", .Numero = 11, .Titulo = "01"});
  // Blank titles mean no filter and outer spaces are trimmed. The quoted text is bound as a value,
  // matches no title and so gives no lines.
  const struct {
    const char* titulo;
    Lista notas;
  } cases[] = {{"", {"10 / 1", "11 / 1"}}, {"  ", {"10 / 1", "11 / 1"}}, {" 01 ", {"11 / 1"}}, {"00' or '1'='1", {}}};
  for (const auto& c : cases) {
    auto r = Imprimir({{"pTituloCredito", c.titulo}, {"pDataFinal", "31/03/2026"}});
    EXPECT_EQ(r->Values(9, "pNumeroNF"), c.notas) << c.titulo;
  }
}

TEST_P(TradeNoteBookTest, EachInstalmentWithItsPaymentDateInTheRange) {
  // The three instalments cover a payment inside the range, a cancelled one with a payment, and a
  // payment on 02/06 after the range has ended on 31/05. Just the first shows a payment date.
  Nota({.Chave = 1,
        .Data = "2026-03-05",
        .Numero = 123,
        .Serie = "B",
        .Parcelas = {{500, "2026-04-05", "2026-04-03"},
                     {1000, "2026-05-05", "2026-05-04", "3"},
                     {1500.5, "2026-06-05", "2026-06-02"}},
        .Observacao = "Pedido 77"});
  // Party 3 has no municipality: its line stays in the book with state and city blank, and the
  // warning comes once although the report runs in two passes.
  Nota({.Chave = 2, .Data = "2026-03-09", .Numero = 124, .Pessoa = 3});
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(), (Lista{"123/B - 1|05/03/2026|TOMADOR UM LTDA|500,00|05/04/2026|03/04/2026|Pedido 77|SC|"
                                "Florianópolis",
                                "123/B - 2|05/03/2026|TOMADOR UM LTDA|1.000,00|05/05/2026||Pedido 77|SC|Florianópolis",
                                "123/B - 3|05/03/2026|TOMADOR UM LTDA|1.500,50|05/06/2026||Pedido 77|SC|Florianópolis",
                                "124 / 1|09/03/2026|SEM CIDADE LTDA|100,00|31/12/2026||||"}));
  EXPECT_EQ(r->Mensagens(), (Lista{"Cadastro da pessoa SEM CIDADE LTDA incompleto, Município em branco, verificar. "}));
}

// --- Periods and totals ---

TEST_P(TradeNoteBookTest, AnEmptyMonthPrintsItsDiagonalPageAndTheRangeTotalFollowsTheLastMonth) {
  // March adds up to 100 + 50 = 150, April has no notes and May has 200, so the range total is
  // 350.
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10, .Parcelas = {{100, "2026-04-05"}, {50, "2026-05-05"}}});
  Nota({.Chave = 2, .Data = "2026-05-10", .Numero = 11, .Parcelas = {{200, "2026-06-10"}}});
  auto r = Imprimir();
  EXPECT_EQ(r->Ordem(), (Lista{"H Folha: 0001", "L 10 / 1", "L 10 / 2", "T Total em 31/03/2026 150,00", "H Folha: 0002",
                               "S", "H Folha: 0003", "L 11 / 1", "T Total em 31/05/2026 200,00",
                               "T Total no Periodo entre 01/03/2026 a 31/05/2026 350,00"}));
  // An empty last month: the range total before its page without movement; nothing at all: only those pages.
  Exec("delete from DUPLICATASAIPARCELA where CHAVEDUPLICATASAI = 2");
  // The 150 from March is still in the range sum when the empty May is reached, so its total comes
  // before the "S".
  EXPECT_EQ(Imprimir()->Ordem(),
            (Lista{"H Folha: 0001", "L 10 / 1", "L 10 / 2", "T Total em 31/03/2026 150,00", "H Folha: 0002", "S",
                   "H Folha: 0003", "T Total no Periodo entre 01/03/2026 a 31/05/2026 150,00", "S"}));
  // With no instalments the range sum stays 0 and no total is printed.
  Exec("delete from DUPLICATASAIPARCELA");
  EXPECT_EQ(Imprimir()->Ordem(), (Lista{"H Folha: 0001", "S", "H Folha: 0002", "S", "H Folha: 0003", "S"}));
}

TEST_P(TradeNoteBookTest, EachEstablishmentTotalsItsOwnNotes) {
  // The second establishment needs its own control rows, as these are kept per establishment and
  // book type.
  Estabelecimento(2, "2020-01-01");
  Livros(2);
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10, .Parcelas = {{100, "2026-04-05"}}});
  Nota({.Chave = 2, .Data = "2026-03-05", .Numero = 20, .Parcelas = {{30, "2026-04-05"}}, .Estab = 2});
  auto r = Imprimir({{"pDataFinal", "31/03/2026"}});
  // A sum carried over from the first establishment would show 130,00 in second place.
  EXPECT_EQ(r->Values(12, "pValorTotalPeriodo"), (Lista{"100,00", "30,00"}));
}

// February 2026 and February 2027 share a month number, so comparing months alone would print the
// range total twice. The single total is 100 + 40 = 140.
TEST_P(TradeNoteBookTest, ARangeOverAYearPrintsItsTotalOnceAtItsEnd) {
  Nota({.Chave = 1, .Data = "2026-02-05", .Numero = 10, .Parcelas = {{100, "2026-04-05"}}});
  Nota({.Chave = 2, .Data = "2027-02-05", .Numero = 11, .Parcelas = {{40, "2027-04-05"}}});
  auto r = Imprimir({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "28/02/2027"}});
  EXPECT_EQ(r->Values(12, "pTotalPeriodo"), Lista{"Total no Periodo entre 01/01/2026 a 28/02/2027"});
  EXPECT_EQ(r->Values(12, "pValorTotalPeriodo"), Lista{"140,00"});
  EXPECT_EQ(r->Values(10, "pTotalMensal"), (Lista{"Total em 28/02/2026", "Total em 28/02/2027"}));
}

// --- The book run ---

TEST_P(TradeNoteBookTest, TheBookBreaksBeforeTheMonthsItsControlLists) {
  // The text from Dia() is a temporary that lasts to the end of the statement, so Nota() reads the
  // pointer in time. A Duplicata kept in a variable would be left with a dangling one.
  for (int m = 3; m <= 5; ++m)
    Nota({.Chave = m, .Data = Dia(m, 5).c_str(), .Numero = m, .Parcelas = {{100, "2026-12-31"}}});
  // Terms come in pairs, one opening and one closing per book. A break before April makes two
  // books and four terms; January lies outside the range and breaks nothing. The "abc" case shows
  // that the month lookup uses the resolved type, not the raw parameter.
  const struct {
    const char *meses, *tipo;
    size_t termos;
  } cases[] = {{nullptr, "", 2}, {";4;", "", 4}, {";4;", "abc", 4}, {";1;", "", 2}};
  for (const auto& c : cases) {
    Livro(c.meses ? "INCLIVROMES = '" + String(c.meses) + "'" : String("INCLIVROMES = null"));
    auto r = Imprimir({{"pImprimirTermos", "1"}, {"pTipoLivro", c.tipo}});
    const Lista termos = r->Terms();
    EXPECT_EQ(termos.size(), c.termos) << (c.meses ? c.meses : "-") << c.tipo;
  }
  // With the break the second book starts with April.
  Livro("INCLIVROMES = ';4;'");
  auto r = Imprimir({{"pImprimirTermos", "1"}});
  const Lista folhas = r->Values(1, "pNumLivro");
  // One header for each of the three months; the size is asserted because the lines below index
  // into the list.
  ASSERT_EQ(folhas.size(), 3u);
  EXPECT_EQ(folhas[0], "Livro: 0007");
  EXPECT_EQ(folhas[1], "Livro: 0008");
}

TEST_P(TradeNoteBookTest, TheReservedBackPageUnlessTheBookBreaks) {
  Livro("FRENTEVERSO = '1'");
  Nota({.Chave = 3, .Data = "2026-03-05", .Numero = 3});
  Nota({.Chave = 4, .Data = "2026-04-05", .Numero = 4});
  // Without a break the reserved page takes the next sheet, so April starts on sheet 3. With a
  // break before April the reserved page after March is dropped and the new book starts again at
  // sheet 1. The last month gets its reserved page in both cases.
  const struct {
    const char* meses;
    Lista ordem;
  } cases[] = {{nullptr,
                {"H Folha: 0001", "L 3 / 1", "T Total em 31/03/2026 100,00", "H Folha: 0002", "B", "H Folha: 0003",
                 "L 4 / 1", "T Total em 30/04/2026 100,00", "T Total no Periodo entre 01/03/2026 a 30/04/2026 200,00",
                 "H Folha: 0004", "B"}},
               {";4;",
                {"H Folha: 0001", "L 3 / 1", "T Total em 31/03/2026 100,00", "H Folha: 0001", "L 4 / 1",
                 "T Total em 30/04/2026 100,00", "T Total no Periodo entre 01/03/2026 a 30/04/2026 200,00",
                 "H Folha: 0002", "B"}}};
  for (const auto& c : cases) {
    Livro(c.meses ? "INCLIVROMES = '" + String(c.meses) + "'" : String("INCLIVROMES = null"));
    auto r = Imprimir({{"pDataFinal", "30/04/2026"}, {"pImprimirTermos", "1"}});
    EXPECT_EQ(r->Ordem(), c.ordem) << (c.meses ? c.meses : "-");
  }
}

TEST_P(TradeNoteBookTest, OneClosingTermPerEstablishmentWithTheAccountant) {
  Estabelecimento(2, "2020-01-01");
  Livros(2);
  Exec(
      "insert into CONTADOR (CODIGOCONT, NOMECONT, INSCRFEDERAL, NUMEROCRC) values (7, 'Marta Contábil', "
      "'98765432100', '1SC000777')");
  // Each establishment has a note in a different month, yet all terms must name the start of the
  // whole range.
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10});
  Nota({.Chave = 2, .Data = "2026-04-05", .Numero = 20, .Estab = 2});
  auto r = Imprimir({{"pImprimirTermos", "1"}, {"pAssinCont", "1"}, {"pCodigoCont", "7"}});
  const Lista termos = r->Terms();
  // Two establishments with an opening and a closing term each.
  ASSERT_EQ(termos.size(), 4u);
  for (size_t i = 0; i < termos.size(); ++i) {
    // The terms alternate: even positions hold the opening wording " servirá ", odd ones the
    // closing wording " serviu ".
    EXPECT_EQ(termos[i].find(i % 2 ? " serviu " : " servirá ") != String::npos, true) << termos[i];
    EXPECT_NE(termos[i].find("01/03/2026"), String::npos) << termos[i];
  }
  // The accountant named by the report's code signs every term (the establishments name none of their own).
  Lista assinaturas;
  // Section 12 is also the book's own range total, so the owner has to be checked as well. The
  // Drawing test leaves out events recorded while counting.
  for (const RecordedEvent& s : r->rec.Sections(-1))
    if (s.Drawing && s.Owner == "OpeningClosingTerms" && s.Number == 12) assinaturas.push_back(s.Value("pAssinNome1"));
  EXPECT_EQ(assinaturas, Lista(4, "Marta Contábil"));
}

TEST_P(TradeNoteBookTest, TheQuestionIsNotAskedInsideAnotherReport) {
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10});
  // Dialogs are scripted and the unattended mode is switched off, so that the question could
  // really be asked. The queued "Não" stays unused in the composite run and answers the plain run
  // after it.
  DialogService::Instance().SetMode(DialogMode::Scripted);
  Nutil::SetUnattended(false);
  DialogService::Instance().QueueAnswers({"Não"});
  auto composto = Imprimir({{"pAtualizarControleLivro", "1"}, {"pRelatorioComposto", "1"}});
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(composto->Values(9, "pNumeroNF"), Lista{"10 / 1"});
  // Outside a composite report the same parameter asks the question; the refusal ends the run
  // before anything is drawn.
  auto recusado = Imprimir({{"pAtualizarControleLivro", "1"}});
  EXPECT_EQ(recusado->Mensagens(), Lista{"A impressão foi cancelada pelo usuário."});
  EXPECT_TRUE(recusado->Drawn().empty());
}

// April is empty here, so the graphic layout must also put the range total before the page without
// movement.
TEST_P(TradeNoteBookTest, TheGraphicLayoutPrintsTheSameLines) {
  Nota({.Chave = 1, .Data = "2026-03-05", .Numero = 10});
  auto r = Imprimir({{"ReportFor", "1"}, {"pDataFinal", "30/04/2026"}}, "IncomingTradeNoteBookGrafico.json");
  EXPECT_EQ(r->Ordem(), (Lista{"H Folha: 0001", "L 10 / 1", "T Total em 31/03/2026 100,00", "H Folha: 0002",
                               "T Total no Periodo entre 01/03/2026 a 30/04/2026 100,00", "S"}));
  EXPECT_EQ(r->Values(9, "pValor"), Lista{"100,00"});
}

INSTANTIATE_TEST_SUITE_P(Backends, TradeNoteBookTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
