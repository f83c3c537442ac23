// Filter texts as the reports write them: what they select, and the clear error for malformed ones.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"

namespace {

// Drives the filter engine through a real TnClientDataSet rather than calling CompiledFilter
// directly. Lines() builds four rows whose nulls, repeated values and mixed letter case give the
// filters something to select and something to leave out; a test then sets a text, turns filtering
// on and compares the walk made by Ids() with the expected Id values. The text and the Filtered
// switch are separate state, and a filter has effect only once both are set. Later tests reuse the
// same rows for key search, for literals rendered by Nutil and for randomly damaged texts.
std::unique_ptr<TnClientDataSet> Lines() {
  auto ds = std::make_unique<TnClientDataSet>();
  auto& d = ds->FieldDefs();
  d.Add("Id", ftInteger);
  d.Add("CodigoOperacaoFis", ftInteger);
  d.Add("TipoImposto", ftSmallint);
  d.Add("Origem", ftString, 1);
  d.Add("EspecieNF", ftString, 5);
  d.Add("DataLctoFis", ftDate);
  d.Add("Valor", ftFloat);
  d.Add("Cfop", ftString, 4);
  d.Add("ValorTotal", ftCurrency);
  d.Add("Seq", ftInteger);
  d.Add("CodigoGrupoImposto", ftString, 10);
  d.Add("Cancelada", ftString, 1);
  ds->LoadBegin(false);
  ds->LoadRow({1, 11404, 13, "A", "x", EncodeDate(2024, 1, 10), 100.0, "5102", 50.0, 1, "1.92", "0"});
  // Row 2 holds the awkward values: a Cfop that is not a number, and nulls in CodigoOperacaoFis,
  // ValorTotal and Seq.
  ds->LoadRow({2, Null, 1, "C", "X", EncodeDate(2024, 1, 20), 0.0, "abc", Null, Null, "2", "1"});
  ds->LoadRow({3, 401, 13, "B", "NF", EncodeDate(2024, 2, 5), -5.0, "0", -1.0, 3, "1.92", "0"});
  // The only row without a date, which is what the = null and <> null cases tell apart.
  ds->LoadRow({4, 11407, 13, "A", "nfe", Null, 0.0, Null, 0.0, 4, Null, "0"});
  ds->LoadEnd();
  return ds;
}

// Keeps the order of the walk, so comparing the result also checks the index order. The cursor is
// left at Eof.
std::vector<int> Ids(TnClientDataSet& ds) {
  std::vector<int> ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids.push_back(ds.FieldByName("Id")->AsInteger());
  return ids;
}

// A null value fails ordinary comparisons, <> and not in included: Cfop <> 'abc' gives rows 1 and
// 3 without row 4, and Seq not in (1, 3) gives row 4 without row 2. Against the word null, = and
// <> act as is null and is not null, while >= and < select nothing.
TEST(Filter, SelectsTheRowsOfEachForm) {
  struct Case {
    const char* filter;
    std::vector<int> ids;
  } cases[] = {
      {"ORIGEM = 'A'", {1, 4}},
      {"Origem in ('A', 'C') ", {1, 2, 4}},
      {"Upper(ESPECIENF) = 'X'", {1, 2}},
      {" ((CodigoOperacaoFis =  11404) or (CodigoOperacaoFis is null))  and DataLctoFis >= '2024-01-01' and "
       "DataLctoFis <= '2024-01-31 23:59:59.999'",
       {1, 2}},
      {"DataLctoFis <= '15/01/2024'", {1}},
      {" CODIGOOPERACAOFIS IN (11404,11407)", {1, 4}},
      {"CodigoOperacaoFis < 402 or CodigoOperacaoFis > 11405", {3, 4}},
      {"CodigoOperacaoFis >= 11396 and CodigoOperacaoFis <= 11421", {1, 4}},
      {"((CodigoOperacaoFis is not null) and (CodigoOperacaoFis in (11400, 11401, 11404, 11413) and  TipoImposto = "
       "13) or (CodigoOperacaoFis < 402 or CodigoOperacaoFis > 413)) and (Valor <> 0 or ValorTotal <> 0)",
       {1, 3}},
      {" VALOR <> 0 ", {1, 3}},
      {"TipoImposto  = 13", {1, 3, 4}},
      {"CFOP <> 0", {1, 2}},  // a text that is no number differs from every number
      {"Cfop = 5102", {1}},
      {"Cfop <> 'abc'", {1, 3}},
      {"ValorTotal is null or ValorTotal > 0", {1, 2}},
      {"Valor > 0 or SEQ is Null", {1, 2}},
      {"CODIGOGRUPOIMPOSTO = '1.92'", {1, 3}},
      {"Cancelada = '0' and TipoImposto = 13", {1, 3, 4}},
      {"(TipoImposto = 13) and (CodigoOperacaoFis > 0) and (CodigoOperacaoFis <> 11407)", {1, 3}},
      {"DATALCTOFIS = null", {4}},
      {"DATALCTOFIS <> null", {1, 2, 3}},
      {"not (Origem = 'A')", {2, 3}},
      {"TipoImposto in (14, 15)", {}},
      {"Valor >= -5 and Valor<0", {3}},
      {"ORIGEM = 'A' and CODIGOOPERACAOFIS=11404", {1}},
      {"EspecieNF = 'it''s'", {}},
      {"Valor = 100.0", {1}},
      {"Valor = 1e2", {1}},
      {"Seq not in (1, 3)", {4}},
      {"Seq >= null or Seq < NULL", {}},
      {"", {1, 2, 3, 4}},
  };
  auto ds = Lines();
  for (const Case& c : cases) {
    // From the second case on, filtering is already active here, so the new text must replace the
    // old one at once.
    ds->SetFilter(c.filter);
    ds->SetFiltered(true);
    EXPECT_EQ(Ids(*ds), c.ids) << c.filter;
    // The count and the empty test must agree with the walk, not with the four stored rows.
    EXPECT_EQ(ds->RecordCount(), static_cast<int>(c.ids.size())) << c.filter;
    EXPECT_EQ(ds->IsEmpty(), c.ids.empty()) << c.filter;
  }
}

// Invoice access keys differ only in their last digits, past what a double tells apart.
TEST(Filter, LongDigitKeysCompareEveryDigit) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("Id", ftInteger);
  ds.FieldDefs().Add("Chave", ftString, 44);
  ds.FieldDefs().Add("Numero", ftLargeint);
  ds.LoadBegin(false);
  // The two Chave values differ only in the 44th digit. The Numero values stay below 2^53, so a
  // double still holds them exactly and the literal ending in .0 can select row 1.
  ds.LoadRow({1, "35240112345678000190550010000012341000012345", int64_t{1234567890123456}});
  ds.LoadRow({2, "35240112345678000190550010000012341000012346", int64_t{1234567890123457}});
  ds.LoadEnd();
  struct Case {
    const char* filter;
    std::vector<int> ids;
  } cases[] = {
      {"Chave = 35240112345678000190550010000012341000012346", {2}},
      {"Chave in (35240112345678000190550010000012341000012345)", {1}},
      {"Chave > 35240112345678000190550010000012341000012345", {2}},
      {"Chave = '35240112345678000190550010000012341000012345'", {1}},
      {"Numero = 1234567890123457", {2}},
      {"Numero >= 1234567890123457", {2}},
      {"Numero = 1234567890123456.0", {1}},
  };
  ds.SetFiltered(true);
  for (const Case& c : cases) {
    ds.SetFilter(c.filter);
    EXPECT_EQ(Ids(ds), c.ids) << c.filter;
  }
}

// Filtering is on before the first text is set, so the refusal has to come out of SetFilter
// itself.
TEST(Filter, MalformedTextsRaiseTheClearError) {
  const char* bad[] = {
      "Valor = 17,5",  // a pt-BR decimal pasted raw
      "Valor = ",     "(Valor = 1",           "Origem = 'A",   "Valor == 1", "Valor = 1 and",
      "Valor in 1",   "DataLctoFis >= 'abc'", "Valor = 12abc", "Valor ! 1",  "Origem = 'A' Origem = 'B'",
  };
  auto ds = Lines();
  ds->SetFiltered(true);
  for (const char* f : bad) {
    try {
      ds->SetFilter(f);
      // Reached only when the text was accepted.
      ADD_FAILURE() << f;
    } catch (const EDatabaseError& e) {
      // The message must quote the text exactly as given, spaces included.
      EXPECT_EQ(String(e.what()), String("Filtro inválido: ") + f);
    }
  }
  try {
    // Well-formed text with an unknown column: the error names the field instead of quoting the
    // filter.
    ds->SetFilter("Nada = 1");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Nada' not found");
  }
}

TEST(Filter, KeySearchAndNavigationSeeOnlyMatchingRows) {
  auto ds = Lines();
  ds->SetIndexFieldNames("Origem;Id");
  ds->SetFilter("TipoImposto = 13");
  EXPECT_EQ(ds->RecordCount(), 4);  // not yet in force
  ds->SetFiltered(true);
  EXPECT_EQ(ds->RecordCount(), 3);
  // Row 2 is the only one with Origem C, and its TipoImposto of 1 hides it from the search.
  EXPECT_FALSE(ds->FindKey({"C"}));
  EXPECT_TRUE(ds->FindKey({"A"}));
  // The key gives only the first of the two index fields. Rows 1 and 4 both match A, and Id
  // decides that row 1 comes first.
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 1);
  // An edit that leaves the filter drops the row from the view.
  ds->Edit();
  // Row 1 goes from 13 to 1, so after Post the filtered view holds rows 4 and 3.
  ds->FieldByName("TipoImposto")->SetAsInteger(1);
  ds->Post();
  EXPECT_EQ(Ids(*ds), (std::vector<int>{4, 3}));
  ds->SetFiltered(false);
  // The edited row was hidden, not deleted: without the filter it is back in its index position.
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 4, 3, 2}));
}

TEST(Filter, LiteralsRenderedForFiltersSelectTheirOwnRow) {
  auto ds = Lines();
  // The walk needs a cursor of its own, because the loop keeps changing the filter of ds.
  auto copy = std::unique_ptr<TnClientDataSet>(ds->CloneCursor(false));
  for (copy->First(); !copy->Eof(); copy->Next()) {
    int id = copy->FieldByName("Id")->AsInteger();
    for (int i = 0; i < copy->FieldCount(); ++i) {
      TField* f = copy->Fields(i);
      String filter = Nutil::ValorParaFiltro(f, "=", true);
      // The Id term is needed because values repeat: TipoImposto 13 alone would select three rows.
      // A null field renders as = NULL, which still finds its row.
      ds->SetFilter("Id = " + IntToStr(id) + " and " + filter);
      ds->SetFiltered(true);
      EXPECT_EQ(ds->RecordCount(), 1) << filter;
      // For a value, >= and <= together must at least select its own row; for a null both fail, so
      // the view is empty exactly when the field is null.
      ds->SetFilter(Nutil::ValorParaFiltro(f, ">=", true) + " and " + Nutil::ValorParaFiltro(f, "<=", true));
      EXPECT_EQ(ds->IsEmpty(), f->IsNull()) << ds->Filter();
    }
  }
  ds->SetFilter("Valor <= " + Nutil::ValorParaFiltro(Variant(-4.5), ftFloat));
  EXPECT_EQ(Ids(*ds), (std::vector<int>{3}));
  ds->SetFilter("DataLctoFis >= " + Nutil::ValorParaFiltro(Variant(EncodeDate(2024, 1, 20)), ftDate));
  EXPECT_EQ(Ids(*ds), (std::vector<int>{2, 3}));
}

// Byte-level mutations of the report filters: each text is either a filter or a clear refusal, never a
// crash or another exception, and a filtered walk agrees with RecordCount.
TEST(Filter, MutatedTextsFilterOrRefuseCleanly) {
  const std::vector<std::string> seeds = {
      "ORIGEM = 'A'",
      "Origem in ('A', 'C') ",
      "Upper(ESPECIENF) = 'X'",
      " ((CodigoOperacaoFis =  11404) or (CodigoOperacaoFis is null))  and DataLctoFis >= '2024-01-01' and "
      "DataLctoFis <= '2024-01-31 23:59:59.999'",
      "DataLctoFis <= '31/01/2024'",
      "CFOP <> 0",
      "Valor > 0 or SEQ is Null",
      "EspecieNF = 'it''s' and not (Valor < -1.5e3)",
      "DataLctoFis <> NULL",
      "[Origem] = 'A' and Lower(Cfop) = 'abc'",
  };
  auto ds = Lines();
  // Catches EDatabaseError only, so another kind of exception escapes and fails the test.
  auto run = [&](const std::string& text) {
    try {
      ds->SetFiltered(false);
      ds->SetFilter(text);
      ds->SetFiltered(true);
      int n = 0;
      for (ds->First(); !ds->Eof(); ds->Next()) ++n;
      EXPECT_EQ(n, ds->RecordCount()) << text;
    } catch (const EDatabaseError&) {
    }
  };
  // A fixed seed with plain remainders, not library distributions, repeats the same texts on every
  // run.
  std::mt19937 rng(12345);
  // The last two bytes before the newline form one UTF-8 character but are drawn singly, so broken
  // sequences occur too.
  const char alphabet[] = "()',=<>!-.eE0129 aAnNdDoOrRiIsSuUlL[]\xc3\xa7\n";
  for (int i = 0; i < 20000; ++i) {
    std::string s = seeds[rng() % seeds.size()];
    int edits = 1 + static_cast<int>(rng() % 4);
    // Erasing can empty the text, and a remainder by a size of zero would be undefined.
    for (int e = 0; e < edits && !s.empty(); ++e) {
      size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0:
          // The subtraction leaves out the terminating null of the array.
          s[at] = alphabet[rng() % (sizeof alphabet - 1)];
          break;
        case 1:
          s.erase(at, 1 + rng() % 3);
          break;
        default:
          s.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
      }
    }
    run(s);
  }
}

}  // namespace
