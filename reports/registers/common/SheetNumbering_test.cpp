// The legal-book numbering over a year printed month by month, as an office prints its registers: with and
// without terms, fronts-only numbering with reserved pages, sheet limits and month book breaks. No two pages
// of one book may carry the same sheet, and the recorded periods must hold exactly the sheets printed
// (SQLite, and PostgreSQL when FISREP_TEST_PG is set).
#include <map>
#include <set>
#include <tuple>

#include "host/data/Nutil.h"
#include "host/rtl/DateUtils.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

using booktest::Values;

struct Sheet {
  int Livro = 0, Folha = 0;
  auto operator<=>(const Sheet&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sheet& s) { return os << s.Livro << "/" << s.Folha; }

// "Livro: 0004" or " Livro: 0004  Folha: 0012" -> 4; "Folha: 0012" -> 12; 0 when absent.
int NumberAfter(const String& text, const String& word) {
  const size_t at = text.find(word + ": ");
  return at == String::npos ? 0 : StrToIntDef(Trim(text.substr(at + word.size() + 2, 4)), 0);
}

// The sheets of one print, in page order: each numbered page of the book and each closing term. Opening terms
// state the first sheet of their book by the form of the term, and backs of fronts-only sheets carry none.
std::vector<Sheet> PrintedSheets(const RecorderSink& rec, const String& book) {
  std::vector<Sheet> out;
  for (const RecordedEvent& s : rec.Sections()) {
    if (s.Owner == book && s.Number == 1) {
      const Sheet sh{NumberAfter(s.Value("pNumLivro"), "Livro"), NumberAfter(s.Value("pNumFolha"), "Folha")};
      if (sh.Folha > 0) out.push_back(sh);
    } else if (s.Owner == "OpeningClosingTerms" && s.Has("pLivro") &&
               s.Value("EtiquetaTipoTermo").find("E N C E R") != String::npos) {
      out.push_back({NumberAfter(s.Value("pLivro"), "Livro"), NumberAfter(s.Value("pLivro"), "Folha")});
    }
  }
  return out;
}

struct Case {
  const char* Name;
  const char* Book;
  int Folhas = 500;
  int TipoImpNumeracao = 0;
  const char* FrenteVerso = "0";
  const char* IncLivroMes = "";
  std::set<int> MonthsWithTerms;  // the other months print without terms
};

const std::set<int> kAll{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class SheetNumberingTest : public regtest::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEmpresa();
    AddEstab(1, "SP");
    AddEstados({{"SP", "São Paulo"}});
    AddPessoa(1, "FORNECEDOR", "SP");
    for (auto [cfop, descr] : {std::pair{1102, "Compra para comercialização"}, {5102, "Venda de mercadoria"}})
      Exec(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
          "(1, 1, :c, :d, 0, '1.1.1')",
          {cfop, descr});
    // Months of very different sizes, two of them without movement.
    const int docs[] = {25, 0, 40, 7, 60, 13, 33, 0, 45, 21, 9, 52};
    db->Conn().StartTransaction();
    int64_t key = 1;
    for (int m = 1; m <= 12; ++m)
      for (int i = 0; i < docs[m - 1]; ++i)
        for (bool entrada : {true, false}) {
          const double v = 100 + i;
          regtest::Nota n;
          n.Entrada = entrada;
          n.Chave = key;
          n.Data = EncodeDate(2026, m, 1 + i % 28);
          n.Numero = int(key);
          n.ValorContabil = v;
          if (!entrada) n.Contribuinte = "1";
          AddNota(n, {{entrada ? 1102 : 5102, 1, 18, v, v, Nutil::RoundValor(v * 0.18), 0, 0, {}}});
          ++key;
        }
    db->Conn().CommitAll();
  }

  // The recorded periods of the book type: period end -> first and last sheet.
  std::map<int, std::pair<Sheet, Sheet>> Recorded(int tipo) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select DATAPERIODO, NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL from "
        "CONTROLELIVROPERIODO where TIPOLIVRO = :t order by DATAPERIODO",
        VarArrayOf({tipo})));
    std::map<int, std::pair<Sheet, Sheet>> out;
    for (ds->First(); !ds->Eof(); ds->Next())
      out[MonthOf(ds->Fields(0)->AsDateTime())] = {{ds->Fields(1)->AsInteger(), ds->Fields(2)->AsInteger()},
                                                   {ds->Fields(3)->AsInteger(), ds->Fields(4)->AsInteger()}};
    return out;
  }
};

TEST_P(SheetNumberingTest, AYearMonthByMonthNeverRepeatsASheetAndRecordsWhatItPrinted) {
  const Case cases[] = {
      {"plain, no terms", "EntryBook", 500, 0, "0", "", {}},
      {"terms every month", "EntryBook", 500, 0, "0", "", kAll},
      {"terms some months", "ExitBook", 500, 0, "0", "", {1, 4, 5, 9}},
      {"fronts only, both sides", "EntryBook", 500, 1, "1", "", kAll},
      {"both sides, no terms", "ExitBook", 500, 0, "1", "", {}},
      {"six-sheet books", "ExitBook", 6, 0, "0", "", kAll},
      {"month book breaks", "EntryBook", 500, 0, "1", "4;7;10", {1, 2, 3, 7, 8, 11}},
  };
  Nutil::SetUnattended(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const int tipo = String(c.Book) == "EntryBook" ? 1 : 2;
    Exec("delete from CONTROLELIVROPERIODO");
    Exec("delete from CONTROLELIVRO");
    AddControle({.Tipo = tipo,
                 .Folhas = c.Folhas,
                 .TipoImpNumeracao = c.TipoImpNumeracao,
                 .FrenteVerso = c.FrenteVerso,
                 .IncLivroMes = c.IncLivroMes});
    std::map<int, std::vector<Sheet>> printed;
    std::set<Sheet> seen;
    Sheet last;
    for (int m = 1; m <= 12; ++m) {
      booktest::PluginRun<> r(c.Book);
      const TDateTime ini = EncodeDate(2026, m, 1), fim = DateOf(EndOfTheMonth(ini));
      booktest::Imprimir(r,
                         {{"pDataInicial", DateToStr(ini)},
                          {"pDataFinal", DateToStr(fim)},
                          {"pImprimirTermos", c.MonthsWithTerms.count(m) ? "1" : "0"},
                          {"pAtualizarControleLivro", "1"}},
                         "", 30);
      printed[m] = PrintedSheets(r.rec, c.Book);
      ASSERT_FALSE(printed[m].empty()) << "month " << m;
      for (const Sheet& s : printed[m]) {
        EXPECT_TRUE(seen.insert(s).second) << "sheet " << s << " printed twice, month " << m;
        EXPECT_LT(last, s) << "month " << m;  // the book goes forward
        last = s;
      }
    }
    const auto recorded = Recorded(tipo);
    ASSERT_EQ(recorded.size(), 12u);
    for (const auto& [m, sheets] : printed) {
      EXPECT_EQ(recorded.at(m).first, sheets.front()) << "month " << m;
      EXPECT_EQ(recorded.at(m).second, sheets.back()) << "month " << m;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetNumberingTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
