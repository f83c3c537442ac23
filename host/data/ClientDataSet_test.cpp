// Cursor behaviour the reports rely on: fields and conversions, navigation, indexes and key search, ranges,
// editing, clones and copies, refresh, master-detail, snapshots and files, field maps.
#include "host/data/ClientDataSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include "host/data/FieldMapper.h"

namespace {

using Rows = std::vector<std::vector<Variant>>;

// Loads through LoadBegin(false), LoadRow and LoadEnd, so the result is open in browse state, on
// its first row, with no index. With no rows the columns still exist, which the empty-table tests
// use.
std::unique_ptr<TnClientDataSet> MakeTable(const Rows& rows) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("Id", ftInteger);
  ds->FieldDefs().Add("Nome", ftString, 10);
  ds->FieldDefs().Add("Valor", ftFloat);
  ds->FieldDefs().Add("Data", ftDate);
  ds->FieldDefs().Add("Cfop", ftString, 4);
  ds->LoadBegin(false);
  // The loop takes each row by value because LoadRow consumes its argument; the caller's rows stay
  // intact.
  for (auto r : rows) ds->LoadRow(std::move(r));
  ds->LoadEnd();
  return ds;
}

// Id, Nome, Valor, Data, Cfop
Rows SampleRows() {
  // The ties are deliberate: Ids 2 and 4 share Nome and Data, Ids 1 and 3 share Valor and Cfop,
  // "b" and "B" differ by case alone, and Id 5 is null in the other columns. Expected orders
  // throughout the tests rest on these values, so changing a row here means recomputing them.
  return {
      {1, "b", 10.0, EncodeDate(2024, 3, 1), "5102"},    //
      {2, "a", 2.5, EncodeDate(2024, 1, 15), "1102"},    //
      {3, "B", 10.0, EncodeDate(2023, 12, 31), "5102"},  //
      {4, "a", -1.0, EncodeDate(2024, 1, 15), "6102"},   //
      {5, Null, Null, Null, Null},                       //
  };
}

// Walks the cursor's own view, so index, range, filter and master link all show in the result. It
// moves the cursor: afterwards the last row is current with Eof set, and a test that needs another
// row must reposition. Asking for "ID" while the column may be called "Id" relies on
// case-insensitive names.
std::vector<int> Ids(TnClientDataSet& ds) {
  std::vector<int> ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids.push_back(ds.FieldByName("ID")->AsInteger());
  return ids;
}

TEST(Field, NamesAreCaseInsensitiveAndMissingOnesRaise) {
  auto ds = MakeTable(SampleRows());
  EXPECT_EQ(ds->FieldByName("nome"), ds->FieldByName("NOME"));
  EXPECT_EQ(ds->FindField("nada"), nullptr);
  // The message is part of what is checked, hence try and catch instead of EXPECT_THROW; FAIL()
  // covers the path where nothing is thrown.
  try {
    ds->FieldByName("Nada");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Nada' not found");
  }
  EXPECT_EQ(ds->FieldCount(), 5);
  EXPECT_EQ(ds->Fields(4)->FieldName(), "Cfop");
  EXPECT_EQ(ds->Fields(4)->Index(), 4);
  // Valid positions are 0 to 4, so 5 is the first one out of range.
  EXPECT_THROW(ds->Fields(5), EListError);
}

TEST(Field, ConversionsFollowTheFieldType) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("Txt", ftString, 3);
  ds->FieldDefs().Add("Flt", ftFloat);
  ds->FieldDefs().Add("Dt", ftDate);
  ds->FieldDefs().Add("Cur", ftCurrency);
  ds->FieldDefs().Add("Big", ftLargeint);
  ds->FieldDefs().Add("Bcd", ftBCD, 2);
  ds->FieldDefs().Add("Flag", ftBoolean);
  ds->CreateDataSet();
  ds->Append();
  ds->FieldByName("Txt")->SetAsString("12");
  ds->FieldByName("Flt")->SetAsFloat(170001.0);
  ds->FieldByName("Dt")->SetAsDateTime(EncodeDate(2024, 3, 5));
  ds->FieldByName("Cur")->SetAsFloat(1.23456);
  // 9000000000 does not fit in 32 bits, so a column or variant that narrowed it would show here.
  ds->FieldByName("Big")->SetAsLargeInt(9000000000LL);
  // Text with a decimal comma must parse as 12.5, matching the way floats are written back as text
  // further down.
  ds->FieldByName("Bcd")->SetAsString("12,5");
  ds->FieldByName("Flag")->SetAsBoolean(true);
  ds->Post();

  EXPECT_EQ(ds->FieldByName("Txt")->AsInteger(), 12);
  EXPECT_EQ(ds->FieldByName("Flt")->AsString(), "170001");
  EXPECT_EQ(ds->FieldByName("Dt")->AsString(), "05/03/2024");
  // Currency holds four decimals as a scaled integer: 1.23456 becomes 12345.6 and is rounded to
  // 12346, where cutting would give 12345.
  EXPECT_EQ(ds->FieldByName("Cur")->AsCurrency().Scaled, 12346);
  EXPECT_EQ(ds->FieldByName("Big")->AsLargeInt(), 9000000000LL);
  EXPECT_EQ(ds->FieldByName("Big")->AsVariant().VarType(), TVarType::varInt64);
  EXPECT_DOUBLE_EQ(ds->FieldByName("Bcd")->AsFloat(), 12.5);
  EXPECT_TRUE(ds->FieldByName("Flag")->AsBoolean());

  // The same row is edited again to cover the lossy directions: a fraction read as an integer, a
  // text longer than its column, and a value cleared to null.
  ds->Edit();
  ds->FieldByName("Flt")->SetAsFloat(3.9);
  ds->FieldByName("Txt")->SetAsString("açãozinha");  // cut at 3 characters, not bytes
  ds->FieldByName("Dt")->Clear();
  ds->Post();
  // Reading a float as an integer drops the fraction, so 3.9 gives 3 and not 4.
  EXPECT_EQ(ds->FieldByName("Flt")->AsInteger(), 3);
  EXPECT_EQ(ds->FieldByName("Flt")->AsString(), "3,9");
  EXPECT_EQ(ds->FieldByName("Txt")->AsString(), "açã");
  EXPECT_TRUE(ds->FieldByName("Dt")->IsNull());
  EXPECT_EQ(ds->FieldByName("Dt")->AsString(), "");
  EXPECT_TRUE(ds->FieldByName("Dt")->AsVariant().IsNull());
  // The text is now "açã", which is no number. The conversion raises instead of returning 0,
  // unlike "12", which was accepted above.
  EXPECT_THROW(ds->FieldByName("Txt")->AsInteger(), EConvertError);
}

TEST(Field, WritingOutsideEditRaises) {
  auto ds = MakeTable(SampleRows());
  // A freshly loaded table is in browse state, and a field write needs Edit, Append, Insert or key
  // state first.
  EXPECT_THROW(ds->FieldByName("Nome")->SetAsString("x"), EDatabaseError);
}

TEST(Field, DisplayMetadata) {
  auto ds = MakeTable(SampleRows());
  TField* v = ds->FieldByName("Valor");
  EXPECT_EQ(v->DisplayLabel(), "Valor");
  v->SetDisplayLabel("Valor Total");
  v->SetVisible(false);
  EXPECT_EQ(v->DisplayLabel(), "Valor Total");
  EXPECT_FALSE(v->Visible());
  v->SetDisplayFormat("#,##0.00");
  ds->First();
  EXPECT_EQ(v->GetDisplayText(), "10,00");
  // The last row has a null Valor: the format is not applied to it, so the text is empty and not
  // "0,00".
  ds->Last();
  EXPECT_EQ(v->GetDisplayText(), "");
  TField* d = ds->FieldByName("Data");
  d->SetDisplayFormat("mm/yyyy");
  ds->First();
  EXPECT_EQ(d->GetDisplayText(), "03/2024");
  EXPECT_NE(dynamic_cast<TDateField*>(d), nullptr);
  EXPECT_NE(dynamic_cast<TNumericField*>(v), nullptr);
}

TEST(Field, DottedNamesAreFlatColumns) {
  TnClientDataSetMem ds;
  ds.FieldDefs().Add("OperacaoImposto.BaseCalculo", ftFloat);
  ds.FieldDefs().Add("OperacaoImposto.ValorImposto", ftFloat);
  ds.CreateDataSet();
  // The values go to the columns by position, so 100.0 lands in BaseCalculo and 18.0 in
  // ValorImposto.
  ds.AppendRecord({100.0, 18.0});
  EXPECT_DOUBLE_EQ(ds.FieldByName("operacaoimposto.basecalculo")->AsFloat(), 100.0);
  EXPECT_EQ(ds.Fields(ds.FieldCount() - 1)->FieldName(), "OperacaoImposto.ValorImposto");
}

TEST(Field, DottedParentIsAVirtualField) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("ICMSSubs.Fonte", ftFloat);
  ds.FieldDefs().Add("ICMSSubs.Entradas", ftFloat);
  // Shares the leading letters but has no dot after "ICMSSubs", so it must not be counted as a
  // child: the parent has two fields, not three.
  ds.FieldDefs().Add("ICMSSubsX", ftFloat);
  ds.CreateDataSet();
  ds.AppendRecord({1.0, 2.0, 3.0});
  auto* parent = As<TADTField>(ds.FieldByName("icmssubs"));
  EXPECT_EQ(parent->DataType(), ftADT);
  EXPECT_EQ(parent->FieldCount(), 2);
  EXPECT_DOUBLE_EQ(parent->FieldByName("Entradas")->AsFloat(), 2.0);
  // A second lookup returns the same object, so a pointer to the virtual parent can be held while
  // the columns stay as they are.
  EXPECT_EQ(ds.FieldByName("ICMSSubs"), parent);
  // A parent exists just for the whole part before a dot. "ICMS" is merely the start of that part,
  // so the lookup finds nothing.
  EXPECT_EQ(ds.FindField("ICMS"), nullptr);
}

TEST(Cursor, LocateWalksTheView) {
  auto ds = MakeTable(SampleRows());
  struct Case {
    const char* fields;
    std::vector<Variant> values;
    int options;
    // The Id of the row expected to be found; 0 marks a search that must fail.
    int id;
  } cases[] = {
      {"Nome", {"a"}, 0, 2},
      {"nome;valor", {"a", -1}, 0, 4},
      {"Nome", {"A"}, 0, 0},
      {"Nome", {"A"}, TnClientDataSet::loCaseInsensitive, 2},
      {"Cfop", {"51"}, TnClientDataSet::loPartialKey, 1},
      {"Cfop", {6102}, 0, 4},
  };
  for (const Case& c : cases) {
    // Starting on the third row proves two things: matches on Ids 1 and 2 show that the search
    // begins at the first row and not at the cursor, and a miss must leave Id 3 current.
    ds->SetRecNo(3);
    EXPECT_EQ(ds->Locate(c.fields, c.values, c.options), c.id != 0) << c.fields;
    EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), c.id ? c.id : 3) << c.fields;
  }
}

TEST(Cursor, LargeTablesCrossStorageChunks) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("N", ftInteger);
  ds.FieldDefs().Add("T", ftString, 8);
  ds.LoadBegin(false);
  const int n = 300000;  // past the first 2 MB chunk of 8-byte cells
  // N falls as the load position i rises, so sorting by N reverses the whole table. Every seventh
  // T is null, which mixes null and filled cells on both sides of the chunk boundary.
  for (int i = 0; i < n; ++i) ds.LoadRow({n - i, i % 7 ? Variant(IntToStr(i)) : Null});
  ds.LoadEnd();
  EXPECT_EQ(ds.RecordCount(), n);
  ds.SetIndexFieldNames("N");
  // Key k sits at load position n - k, so 37857 and 37856 reach positions 262143 and 262144, the
  // two sides of the first boundary (2 MB / 8 bytes = 262144 cells). Position 262143 is a multiple
  // of 7 and reads as an empty text; 262144 reads "262144".
  for (int key : {1, 37856, 37857, 262144, n}) {
    ASSERT_TRUE(ds.FindKey({key})) << key;
    int i = n - key;
    EXPECT_EQ(ds.FieldByName("T")->AsString(), i % 7 ? IntToStr(i) : "") << key;
  }
  // The greatest N was loaded first, so the last row in index order is the first one in the store.
  ds.Last();
  EXPECT_EQ(ds.FieldByName("N")->AsInteger(), n);
}

TEST(Cursor, TypedBulkLoadConvertsLikeFieldWrites) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("I", ftInteger);
  ds.FieldDefs().Add("D", ftDate);
  ds.FieldDefs().Add("C", ftCurrency);
  ds.FieldDefs().Add("T", ftString, 2);
  ds.LoadBegin(false);
  ds.LoadNewRow();
  ds.LoadText(0, "42");
  // ISO text into a date column; 29 February also shows that the leap day of 2024 is accepted.
  ds.LoadText(1, "2024-02-29");
  // Scaled to four decimals, 1.005 must come out as 10050, although the double nearest to 1.005 is
  // not exact.
  ds.LoadFloat(2, 1.005);
  ds.LoadText(3, "abc");
  ds.LoadPost();
  // LoadNewRow followed directly by LoadPost is a valid row: a column that gets no Load* call
  // stays null.
  ds.LoadNewRow();  // all null
  ds.LoadPost();
  ds.LoadEnd();
  EXPECT_EQ(ds.RecordCount(), 2);
  // No First() is needed, since LoadEnd already put the cursor on the first row.
  EXPECT_EQ(ds.FieldByName("I")->AsInteger(), 42);
  EXPECT_EQ(ds.FieldByName("D")->AsString(), "29/02/2024");
  EXPECT_EQ(ds.FieldByName("C")->AsCurrency().Scaled, 10050);
  EXPECT_EQ(ds.FieldByName("T")->AsString(), "ab");
  ds.Next();
  EXPECT_TRUE(ds.FieldByName("I")->IsNull());
}

// A column keeps no cells until a row gives it a value: rows before that one, a column no row fills, edits
// and cancels on such a column, sorts and snapshots must read as if every cell had been there.
TEST(Cursor, ColumnsFilledLateReadAsBefore) {
  struct Case {
    TFieldType type;
    Variant value;
    int firstRow;  // the first row with a value; -1: none
  };
  const int n = 300000;  // past the first chunk of cells
  // The first filled row covers the start (0), a single null before it (1), short null runs (3 and
  // 5), the start of the second chunk (262144), the very last row (n - 1) and a column that gets
  // no value during the load (-1).
  for (const Case& c : std::vector<Case>{{ftInteger, 7, 0},
                                         {ftInteger, 7, 1},
                                         {ftFloat, 2.5, n - 1},
                                         {ftCurrency, 1.25, 262144},
                                         {ftString, "xy", 5},
                                         {ftDate, EncodeDate(2026, 1, 2), 3},
                                         {ftString, "xy", -1}}) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " first " << c.firstRow);
    TnClientDataSet ds;
    ds.FieldDefs().Add("N", ftInteger);
    // The size matters for the text case; the other types are declared with 0.
    ds.FieldDefs().Add("V", c.type, c.type == ftString ? 10 : 0);
    ds.LoadBegin(false);
    for (int i = 0; i < n; ++i) ds.LoadRow({i, c.firstRow >= 0 && i >= c.firstRow ? c.value : Variant(Null)});
    ds.LoadEnd();
    TField* v = ds.FieldByName("V");
    // Says whether row i was loaded with a value. It describes the table as loaded and does not
    // follow the edits made further down.
    auto expect = [&](int i) { return c.firstRow >= 0 && i >= c.firstRow; };
    // Samples the first rows, both sides of the chunk boundary and the last row. Record numbers
    // are 1-based, so row i is reached with i + 1.
    for (int i : {0, 1, 2, 5, 262143, 262144, n - 1}) {
      ds.SetRecNo(i + 1);
      ASSERT_EQ(ds.FieldByName("N")->AsInteger(), i);
      EXPECT_EQ(v->IsNull(), !expect(i)) << i;
      if (!expect(i)) EXPECT_EQ(v->AsString(), "") << i;
      if (expect(i)) EXPECT_EQ(v->AsVariant(), c.value) << i;
    }
    // An edit cancelled leaves the cell null; one posted sets that row only.
    ds.SetRecNo(1);
    ds.Edit();
    v->SetValue(c.value);
    // When no row has filled the column, this edit gives it its first value, and Cancel must still
    // bring back null and not a zero or an empty text.
    ds.Cancel();
    EXPECT_EQ(v->IsNull(), !expect(0));
    ds.SetRecNo(2);
    ds.Edit();
    v->SetValue(c.value);
    ds.Post();
    ds.SetRecNo(1);
    // Posting a value in row 1 must not disturb its neighbour: row 0 reads as it did at load time.
    EXPECT_EQ(v->IsNull(), !expect(0));
    ds.SetRecNo(2);
    EXPECT_FALSE(v->IsNull());
    // Nulls sort first, in load order.
    ds.SetIndexFieldNames("V;N");
    // Counts the leading nulls in V order; the loop stops at the first row that has a value.
    int nulls = 0;
    for (ds.First(); !ds.Eof() && v->IsNull(); ds.Next()) ++nulls;
    // The nulls from the load are the rows before firstRow, or all n when there is none, less row
    // 1 if the posted edit filled it. With firstRow 5, rows 0 to 4 were null and row 1 is now
    // filled, leaving 4; with firstRow 1, row 1 had a value already, leaving 1; with -1, 299999
    // remain.
    EXPECT_EQ(nulls, (c.firstRow < 0 ? n : c.firstRow) - (expect(1) ? 0 : 1));
    // With firstRow 0 there are no nulls and the first row is decided by V. Otherwise row 0 is
    // still null and has the smallest N, so it leads.
    if (nulls > 0) {
      ds.First();
      EXPECT_EQ(ds.FieldByName("N")->AsInteger(), 0);
    }
    // A copy through a data packet reads the same.
    TnClientDataSet copy;
    copy.SetData(ds.GetData());
    // The packet was taken in V;N order. Sorting the copy by N puts rows 0 and 1, the cancelled
    // and the posted one, at the front.
    copy.SetIndexFieldNames("N");
    copy.First();
    EXPECT_EQ(copy.FieldByName("V")->IsNull(), !expect(0));
    copy.Next();
    EXPECT_FALSE(copy.FieldByName("V")->IsNull());
  }
}

TEST(Cursor, NavigationFlags) {
  auto empty = MakeTable({});
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->Eof());
  EXPECT_TRUE(empty->Bof());
  EXPECT_EQ(empty->RecordCount(), 0);
  EXPECT_EQ(empty->RecNo(), 0);
  // Reading a field with no current row gives null or an empty text and does not raise, so code
  // may read before testing for an empty set.
  EXPECT_TRUE(empty->FieldByName("Nome")->IsNull());
  EXPECT_EQ(empty->FieldByName("Nome")->AsString(), "");

  auto ds = MakeTable(SampleRows());
  EXPECT_EQ(ds->RecordCount(), 5);
  EXPECT_TRUE(ds->Bof());
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 1);
  ds->Last();
  // Last() sets Eof at once although row 5 is still current and readable, whereas Next() in a
  // forward loop sets it after trying to leave the last row.
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 5);
  std::vector<int> back;
  // Bof is not yet set when Prior() arrives on the first row, just when it tries to go past it.
  // That is why Id 1 is collected before the loop ends.
  for (ds->Last(); !ds->Bof(); ds->Prior()) back.push_back(ds->FieldByName("Id")->AsInteger());
  EXPECT_EQ(back, (std::vector<int>{5, 4, 3, 2, 1}));
  ds->SetRecNo(3);
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 3);
}

TEST(Index, SortIsStableTypedAndRestorable) {
  auto ds = MakeTable(SampleRows());
  struct Case {
    const char* fields;
    std::vector<int> ids;
  } cases[] = {
      {"Nome", {5, 3, 2, 4, 1}},         // null first, then "B" < "a" < "b" by code point; ties in load order
      {"nome;VALOR;", {5, 3, 4, 2, 1}},  // case-insensitive names, trailing ";"
      {"Valor", {5, 4, 2, 1, 3}},        // numbers as numbers, stable for the two 10.0
      {"Data;Id", {5, 3, 2, 4, 1}},      // dates as dates
      {"Cfop", {5, 2, 1, 3, 4}},        {"", {1, 2, 3, 4, 5}},  // load order again
  };
  for (const Case& c : cases) {
    ds->SetIndexFieldNames(c.fields);
    // The getter returns the text exactly as it was set, trailing ";" and letter case included, so
    // it can be saved and set again later.
    EXPECT_EQ(ds->GetIndexFieldNames(), c.fields);
    EXPECT_EQ(Ids(*ds), c.ids) << c.fields;
  }
  // One unknown name is enough to refuse the whole list, even when the names before it exist.
  EXPECT_THROW(ds->SetIndexFieldNames("Nome;Nada"), EDatabaseError);
}

// Switching back to an index sorted before gives the order of a fresh sort: unchanged rows keep it, any change
// of the rows (post, delete, append, reload, an edit another cursor cancelled) sorts again.
TEST(Index, SwitchingBackAfterChangesSortsTheRowsAsTheyAre) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("Id", ftInteger);
  ds.FieldDefs().Add("K", ftInteger);
  ds.FieldDefs().Add("T", ftString, 4);
  const int n = 3000;  // big enough for the cursor to keep its sorts
  ds.LoadBegin(false);
  // K has 101 distinct values and T has 13, so 3000 rows give long runs of equal keys, and an
  // order that was reused wrongly or sorted unstably shows up in the comparison of Ids.
  for (int i = 0; i < n; ++i) ds.LoadRow({i, (i * 7919) % 101, IntToStr(i % 13)});
  ds.LoadEnd();
  // The order a fresh cursor on the same rows gives.
  auto fresh = [&](const char* index) {
    std::unique_ptr<TnClientDataSet> copy(ds.CloneCursor(false));
    // The copy arrives with the source's current index, which may be the very one asked for.
    // Clearing it first makes the next call a real change of index on the copy.
    copy->SetIndexFieldNames("");
    copy->SetIndexFieldNames(index);
    return Ids(*copy);
  };
  // The third switch returns to "K;T" right after "T", so it asks for an order that was sorted a
  // moment earlier on the same rows.
  auto checkBothIndexes = [&](const char* step) {
    for (const char* index : {"K;T", "T", "K;T"}) {
      ds.SetIndexFieldNames(index);
      EXPECT_EQ(Ids(ds), fresh(index)) << step << " " << index;
    }
  };
  const uint64_t loaded = ds.DataRevision();
  checkBothIndexes("loaded");
  ds.SetFilter("K > 50");
  ds.SetFiltered(true);
  // The index left by the checks is "K;T", so these bounds apply to K. Range and filter change
  // what is visible but not the rows, and the revision must stay equal.
  ds.SetRange({60}, {70});
  EXPECT_EQ(ds.DataRevision(), loaded);  // views are not changes
  ds.CancelRange();
  ds.SetFiltered(false);

  // The edit is made under "T" and changes K, which is not part of the current index. The "T"
  // order stays right, but an order kept for "K;T" no longer is.
  ds.SetIndexFieldNames("T");
  ds.First();
  ds.Edit();
  ds.FieldByName("K")->SetAsInteger(-1);
  ds.Post();
  EXPECT_NE(ds.DataRevision(), loaded);
  checkBothIndexes("edited");
  ds.Last();
  ds.Delete();
  checkBothIndexes("deleted");
  ds.AppendRecord({n, -2, "0"});
  checkBothIndexes("appended");

  // An edit cancelled through a shared cursor while this one sorted the edited value.
  std::unique_ptr<TnClientDataSet> other(ds.CloneCursor(true));
  other->SetIndexFieldNames("");
  other->First();
  other->Edit();
  // 1000 lies above every loaded K (0 to 100). The edit is still pending, yet the cell is shared,
  // so the sort by "K" that follows puts this row last.
  other->FieldByName("K")->SetAsInteger(1000);
  ds.SetIndexFieldNames("K");
  // Leaves "K" before the cancel, so that returning to it afterwards could pick up the order
  // sorted with the pending 1000.
  ds.SetIndexFieldNames("T");
  other->Cancel();
  ds.SetIndexFieldNames("K");
  EXPECT_EQ(Ids(ds), fresh("K"));
  checkBothIndexes("cancelled");

  ds.LoadBegin(true);
  // One row was deleted and one appended before, so the table had 3000 rows and has 3000 again:
  // the row count alone would not reveal that the rows were replaced.
  for (int i = 0; i < n; ++i) ds.LoadRow({i, i % 5, IntToStr(n - i)});
  ds.LoadEnd();
  checkBothIndexes("reloaded");
}

TEST(Index, NamedIndexWithDescendingFields) {
  auto ds = MakeTable(SampleRows());
  ds->IndexDefs().Clear();
  // The descending list names Valor alone, so Data still ascends. Ids 2 and 4 share a date and
  // Valor descending puts 2.5 before -1.0, which gives 2 and then 4.
  ds->IndexDefs().Add("ixIndice", "Data;Valor", 0, "Valor");
  ds->SetIndexName("ixIndice");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{5, 3, 2, 4, 1}));
  // ixDescending turns the whole index round: the null date moves from first to last. Ties are not
  // reversed, so Id 2 still precedes Id 4.
  ds->IndexDefs().Add("ixDesc", "Data", ixDescending);
  ds->SetIndexName("IXDESC");
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 2, 4, 3, 5}));
  // The search must follow the descending order, and of the two rows with this date it lands on
  // the first in index order.
  EXPECT_TRUE(ds->FindKey({EncodeDate(2024, 1, 15)}));
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 2);
  EXPECT_THROW(ds->SetIndexName("nenhum"), EDatabaseError);
  // Choosing an index by field names drops the named one; the two ways of setting an index replace
  // each other.
  ds->SetIndexFieldNames("Id");
  EXPECT_EQ(ds->IndexName(), "");
}

TEST(FindKey, CoercesFindsFirstAndKeepsPositionOnMiss) {
  auto ds = MakeTable(SampleRows());
  struct Case {
    const char* index;
    std::vector<Variant> key;
    int id;  // 0 = not found
  } cases[] = {
      {"Cfop", {5102}, 1},                     // integer key on a text column, first of two
      {"Cfop", {"1102"}, 2},                   //
      {"Id", {"3"}, 3},                        // text key on an integer column
      {"Id", {int64_t{4}}, 4},                 // 64-bit key
      {"Id", {3.0}, 3},                        // float key on an integer column
      {"Id", {3.5}, 0},                        //
      {"Id", {"x"}, 0},                        // no conversion, no match
      {"Valor", {10}, 1},                      // integer key on a float column
      {"Valor", {2.5}, 2},                     //
      {"Data", {EncodeDate(2024, 1, 15)}, 2},  //
      {"Data", {"15/01/2024"}, 2},             // text date
      {"Data", {"2024-01-15"}, 2},             // ISO text date
      {"Nome;Valor", {"a"}, 4},                // key shorter than the index
      {"Nome;Valor", {"a", 2.5}, 2},           //
      {"Nome;Valor", {"A"}, 0},                // texts are case-sensitive
      {"Nome", {Null}, 5},                     //
  };
  // A key is converted to the column's type before comparing, and a conversion that would lose
  // something is a miss: 3.0 finds Id 3, while 3.5 is not cut down to 3. A key shorter than the
  // index finds the first row of its group, so "a" on Nome;Valor gives Id 4, whose -1.0 sorts
  // before 2.5.
  for (const Case& c : cases) {
    ds->SetIndexFieldNames(c.index);
    // Record 2 is counted in the order of the case's index, so the starting row differs between
    // cases and is read into `before` instead of being assumed.
    ds->SetRecNo(2);
    int before = ds->FieldByName("Id")->AsInteger();
    bool found = ds->FindKey(c.key);
    EXPECT_EQ(found, c.id != 0) << c.index << " " << c.key[0].AsString();
    EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), c.id != 0 ? c.id : before) << c.index;
  }
}

TEST(FindKey, NearestGivesFirstRowNotBelowTheKey) {
  auto ds = MakeTable(SampleRows());
  ds->SetIndexFieldNames("Valor");
  // By Valor the rows run null, -1.0, 2.5, 10.0, 10.0. The first value not below 3.0 is the 10.0
  // of Id 1, the earlier of the two equal rows.
  EXPECT_TRUE(ds->FindNearest({3.0}));
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 1);
  // Null sorts below -5, so the null row is passed over and the search stops at -1.0.
  EXPECT_TRUE(ds->FindNearest({-5}));
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 4);
  // No row reaches 99, yet the result is still True, so the return value does not tell that the
  // end was passed; compare the field when that matters.
  EXPECT_TRUE(ds->FindNearest({99}));
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 3);  // past the end: the last row
}

TEST(FindKey, WithoutIndexUsesTheNaturalOrderOrRaises) {
  auto ds = MakeTable(SampleRows());
  try {
    ds->FindKey({1});
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Nenhum índice definido para a busca");
  }
  EXPECT_THROW(ds->SetRange({1}, {2}), EDatabaseError);
  // Declares the order the rows are already in and moves nothing, so key 4 is found at record 4.
  ds->SetNaturalOrder({"Id"});
  EXPECT_TRUE(ds->FindKey({4}));
  EXPECT_EQ(ds->RecNo(), 4);
  // A query order that ours does not reproduce is searched by walking; the rows keep the query's order.
  ds->SetNaturalOrder({"Nome DESC"});
  EXPECT_TRUE(ds->FindKey({"a"}));
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 2);
  // Descending by code point, the range from "b" to "a" takes in "b" and both "a" rows. "B" sorts
  // below "a" and the null lies outside too. The rows come out in load order because no index was
  // set.
  ds->SetRange({"b"}, {"a"});  // bounds in index order: descending
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 2, 4}));
}

TEST(Range, InclusiveOnTheIndexPrefix) {
  auto ds = MakeTable(SampleRows());
  struct Case {
    const char* index;
    std::vector<Variant> low, high;
    std::vector<int> ids;
  } cases[] = {
      {"Cfop;Id", {"5102"}, {"5102"}, {1, 3}},  // equal bounds on a prefix
      {"Cfop", {1000}, {5999}, {2, 1, 3}},      // integer bounds on a text column
      {"Valor", {2.5}, {10.0}, {2, 1, 3}},      // float bounds, inclusive
      {"Data", {EncodeDate(2024, 1, 1)}, {EncodeDate(2024, 1, 31)}, {2, 4}},
      {"Nome;Valor", {"a", 0}, {"a", 100}, {2}},
      {"Id", {"x"}, {9}, {}},  // a bound that does not convert: nothing
  };
  // Bounds are converted like search keys: 1000 and 5999 on the text column compare as "1000" and
  // "5999" and take in 1102 and both 5102 rows. For Nome;Valor the bounds a/0 and a/100 leave out
  // Id 4, whose Valor is -1.0.
  for (const Case& c : cases) {
    ds->SetIndexFieldNames(c.index);
    ds->SetRange(c.low, c.high);
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(Ids(*ds), c.ids) << c.index;
    EXPECT_EQ(ds->RecordCount(), static_cast<int>(c.ids.size()));
    // Removes the range before the next case sets its index; the count of 5 shows that the null
    // row, which none of these ranges admits, is back as well.
    ds->CancelRange();
    EXPECT_EQ(ds->RecordCount(), 5);
  }
}

TEST(Edit, PostResortsAnEditedKeyAndDeleteLoopsEnd) {
  auto ds = MakeTable(SampleRows());
  ds->SetIndexFieldNames("Id");
  ASSERT_TRUE(ds->FindKey({1}));
  ds->Edit();
  ds->FieldByName("Id")->SetAsInteger(9);
  ds->Post();
  // The cursor follows the posted row to its new place: Id 1 became 9 and moved from record 1 to
  // record 5.
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 9);
  EXPECT_EQ(ds->RecNo(), 5);
  EXPECT_EQ(Ids(*ds), (std::vector<int>{2, 3, 4, 5, 9}));

  ds->Edit();  // on the first row after Ids() walked to the end? Eof leaves the last row current
  ds->FieldByName("Nome")->SetAsString("zz");
  ds->Cancel();
  // The edited row is the one with Id 9, formerly Id 1, so "b" is its Nome from the sample rows,
  // restored by Cancel.
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "b");

  ds->First();
  // Delete brings the following row under the cursor, so Next is called just when nothing was
  // deleted; calling both would skip a row. Here 3 goes and 4 becomes current, 5 goes and 9
  // becomes current, and deleting 9, the last row, must still let the loop end.
  while (!ds->Eof()) {
    if (ds->FieldByName("Id")->AsInteger() % 2 == 1)
      ds->Delete();
    else
      ds->Next();
  }
  EXPECT_EQ(Ids(*ds), (std::vector<int>{2, 4}));
  ds->Last();
  ds->Delete();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(Ids(*ds), (std::vector<int>{2}));
}

TEST(Edit, AppendInsertCancelAndEmpty) {
  auto ds = MakeTable(SampleRows());
  ds->Append();
  EXPECT_EQ(ds->State(), dsInsert);
  ds->FieldByName("Id")->SetAsInteger(6);
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 6);
  ds->First();
  // With no index, Insert places the row before the current one, here the first, whereas Append
  // places it at the end.
  ds->Insert();
  ds->FieldByName("Id")->SetAsInteger(0);
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(Ids(*ds), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  ds->Append();
  ds->FieldByName("Id")->SetAsInteger(7);
  // Cancelling an insert removes the pending row altogether, so the count is back to 7.
  ds->Cancel();
  EXPECT_EQ(ds->RecordCount(), 7);
  ds->Append();
  ds->FieldByName("Id")->SetAsInteger(8);
  ds->First();  // navigation posts a pending insert
  EXPECT_EQ(ds->RecordCount(), 8);
  ds->SetIndexFieldNames("Id");
  // Drops the rows but keeps the columns and the index, so the records inserted next are sorted by
  // Id: 3 goes in first and 1 is placed before it.
  ds->EmptyDataSet();
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_EQ(ds->GetIndexFieldNames(), "Id");
  ds->InsertRecord({3, "c"});
  ds->InsertRecord({1, "a"});
  EXPECT_EQ(Ids(*ds), (std::vector<int>{1, 3}));
  EXPECT_THROW(MakeTable({})->Delete(), EDatabaseError);
}

TEST(Edit, KeyStateSearches) {
  auto ds = MakeTable(SampleRows());
  ds->SetIndexFieldNames("Nome;Valor");
  ds->SetKey();
  ds->FieldByName("Nome")->SetAsString("a");
  ds->FieldByName("Valor")->SetAsFloat(2.5);
  EXPECT_TRUE(ds->GotoKey());
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 2);
  // EditKey keeps the values of the previous key, so Nome is still "a" and changing Valor alone
  // searches for a/-1.
  ds->EditKey();
  ds->FieldByName("Valor")->SetAsFloat(-1);
  EXPECT_TRUE(ds->GotoKey());
  EXPECT_EQ(ds->FieldByName("Id")->AsInteger(), 4);
}

TEST(Clone, SharedCursorSeesDeletesAndEditsBothWays) {
  auto src = MakeTable(SampleRows());
  src->SetIndexFieldNames("Id");
  std::unique_ptr<TnClientDataSet> clone(src->CloneCursor(true));
  EXPECT_EQ(clone->GetIndexFieldNames(), "Id");
  // Changing the index of the clone must not touch the source, which stays sorted by Id as the
  // next checks show.
  clone->SetIndexFieldNames("Valor");
  ASSERT_TRUE(clone->FindKey({2.5}));
  clone->Delete();
  EXPECT_EQ(Ids(*src), (std::vector<int>{1, 3, 4, 5}));
  src->First();
  src->Edit();
  src->FieldByName("Valor")->SetAsFloat(-9);
  src->Post();
  // Id 1 now has Valor -9, and the clone re-sorts for an edit made through the other cursor: null,
  // -9, -1, 10.
  EXPECT_EQ(Ids(*clone), (std::vector<int>{5, 1, 4, 3}));
  clone->Append();
  clone->FieldByName("Id")->SetAsInteger(0);
  clone->Post();
  // The clone appended the row while sorted by Valor, but the source places it by its own index,
  // so Id 0 comes first.
  EXPECT_EQ(Ids(*src), (std::vector<int>{0, 1, 3, 4, 5}));
  // A filter on the clone is its own.
  clone->SetFilter("Id > 3");
  clone->SetFiltered(true);
  EXPECT_EQ(clone->RecordCount(), 2);
  EXPECT_EQ(src->RecordCount(), 5);
  // The source going first leaves the clone working.
  src.reset();
  // Rows 4 and 5 pass the clone's filter, and by Valor the null of Id 5 comes before the -1.0 of
  // Id 4. The rows are owned jointly through a shared pointer, so they outlive the cursor that
  // loaded them.
  EXPECT_EQ(Ids(*clone), (std::vector<int>{5, 4}));
}

TEST(Clone, DeepCopyIsIndependentAndKeepsTheIndex) {
  auto src = MakeTable(SampleRows());
  src->SetIndexFieldNames("Valor");
  src->FieldByName("Valor")->SetDisplayLabel("Valor R$");
  std::unique_ptr<TnClientDataSet> copy(src->CloneCursor(false));
  src->First();
  // Sorted by Valor, the first row is the one with nulls, Id 5. Its deletion must not reach the
  // copy, which still lists it first.
  src->Delete();
  EXPECT_EQ(copy->RecordCount(), 5);
  EXPECT_EQ(copy->GetIndexFieldNames(), "Valor");
  EXPECT_EQ(Ids(*copy), (std::vector<int>{5, 4, 2, 1, 3}));
  EXPECT_EQ(copy->FieldByName("Valor")->DisplayLabel(), "Valor R$");
  EXPECT_TRUE(copy->FindKey({10}));
  src.reset();
  EXPECT_EQ(copy->FieldByName("Id")->AsInteger(), 1);

  TnClientDataSetMem mem;
  mem.FieldDefs().Add("A", ftInteger);
  mem.CreateDataSet();
  std::unique_ptr<TnClientDataSet> memCopy(mem.CloneCursor(false));
  // The copy has the dynamic class of its source, here the memory table, so code that tests for
  // that class treats both alike.
  EXPECT_NE(dynamic_cast<TnClientDataSetMem*>(memCopy.get()), nullptr);
}

TEST(Clone, CopyFieldsAndAppendRows) {
  auto src = MakeTable(SampleRows());
  TnClientDataSet dst;
  dst.FieldDefs().Add("NOME", ftString, 5);
  dst.FieldDefs().Add("Extra", ftInteger);
  dst.FieldDefs().Add("Id", ftString, 5);
  dst.CreateDataSet();
  src->First();
  dst.Append();
  // Nome and Id match by name regardless of case and are counted; Extra has no counterpart in the
  // source and is left alone. Id goes from integer to text, which is why "1" is expected below.
  EXPECT_EQ(dst.CopyFields(src.get()), 2);
  dst.Post();
  EXPECT_EQ(dst.FieldByName("Id")->AsString(), "1");
  dst.AppendRowsFrom(src.get());
  // One row posted above plus the five of the source. The last one comes from Id 5, whose Nome is
  // null.
  EXPECT_EQ(dst.RecordCount(), 6);
  dst.Last();
  EXPECT_TRUE(dst.FieldByName("Nome")->IsNull());  // nulls stay null

  TnClientDataSet defsCopy;
  defsCopy.FieldDefs().Assign(src->FieldDefs());
  defsCopy.CreateDataSet();
  EXPECT_EQ(defsCopy.FieldCount(), 5);
}

// Each member is bound to the field of the same name. Ausente has no such column on purpose, to
// show that a missing field leaves a null pointer instead of raising, so users of a map must test
// optional members.
struct MapNota : nFieldMap {
  NFIELD(Id);
  NFIELD(Nome);
  NFIELD(Ausente);
  NFIELD_T(TFloatField, Valor);
};

TEST(Refresh, KeepsFieldObjectsIndexFilterAndMaps) {
  auto ds = MakeTable(SampleRows());
  ds->SetIndexFieldNames("Valor");
  ds->SetFilter("Id <> 4");
  ds->SetFiltered(true);
  TField* nome = ds->FieldByName("Nome");
  MapNota* map = ds->MapearClasse<MapNota>();
  EXPECT_EQ(map->Nome, nome);
  EXPECT_EQ(map->Ausente, nullptr);
  EXPECT_EQ(map->Valor, ds->FieldByName("Valor"));
  // A second request returns the same map object, so pointers to it can be kept for the life of
  // the cursor.
  EXPECT_EQ(ds->MapearClasse<MapNota>(), map);

  ds->LoadBegin(true);
  ds->LoadRow({7, "x", 5.0, Null, Null});
  ds->LoadRow({4, "y", 1.0, Null, Null});
  ds->LoadRow({8, "z", 0.5, Null, Null});
  ds->LoadEnd();
  EXPECT_EQ(ds->FieldByName("Nome"), nome);
  EXPECT_EQ(ds->MapearClasse<MapNota>(), map);
  // The filter and index set before the refresh apply to the new rows: Id 4 is filtered out, and
  // 0.5 puts Id 8 ahead of Id 7.
  EXPECT_EQ(Ids(*ds), (std::vector<int>{8, 7}));
  ds->First();
  // The map taken before the refresh reads the new rows through the same field objects, with no
  // rebinding by the caller.
  EXPECT_EQ(map->Nome->AsString(), "z");

  // A reload with new columns keeps the field objects whose name and type survive.
  ds->FieldDefs().Clear();
  ds->FieldDefs().Add("ID", ftInteger);
  ds->FieldDefs().Add("Outro", ftString, 3);
  ds->LoadBegin(false);
  ds->LoadRow({1, "q"});
  ds->LoadEnd();
  // The column is gone, so the map is rebound and Nome becomes null, while Id matches the new "ID"
  // column. Code holding a map across such a reload must test its members again.
  EXPECT_EQ(map->Nome, nullptr);
  EXPECT_NE(map->Id, nullptr);
  EXPECT_TRUE(nome->IsNull());  // detached, still safe to read
}

TEST(MasterDetail, DetailFollowsTheMasterAndTakesItsKey) {
  TnClientDataSet notas;
  notas.FieldDefs().Add("CodigoPessoa", ftInteger);
  notas.FieldDefs().Add("NumeroNF", ftInteger);
  notas.CreateDataSet();
  notas.AppendRecord({1, 100});
  notas.AppendRecord({2, 200});
  TnClientDataSet lctos;
  lctos.FieldDefs().Add("codigopessoa", ftInteger);
  lctos.FieldDefs().Add("numeronf", ftInteger);
  lctos.FieldDefs().Add("Seq", ftInteger);
  lctos.CreateDataSet();
  lctos.AppendRecord({2, 200, 1});
  lctos.AppendRecord({1, 100, 1});
  lctos.AppendRecord({1, 100, 2});
  lctos.SetIndexFieldNames("Seq");
  // The names are matched to the master's columns without regard to case, so one list serves both
  // cursors.
  lctos.SetMasterSource(&notas, "codigopessoa;numeronf");
  // Moving the master is enough to refresh the detail: 1/100 has two rows and 2/200 has one.
  notas.First();
  EXPECT_EQ(lctos.RecordCount(), 2);
  notas.Next();
  EXPECT_EQ(lctos.RecordCount(), 1);
  lctos.Append();
  lctos.FieldByName("Seq")->SetAsInteger(2);
  lctos.Post();
  // Nobody wrote this column: the new detail row took both link values from the master's current
  // row, and so it is visible and counted.
  EXPECT_EQ(lctos.FieldByName("NumeroNF")->AsInteger(), 200);
  EXPECT_EQ(lctos.RecordCount(), 2);
  lctos.SetMasterSource(nullptr, "");
  // Unlinking with nullptr shows the whole table again: three rows appended at first plus the one
  // added through the link.
  EXPECT_EQ(lctos.RecordCount(), 4);
}

TEST(Snapshot, DataPacketAndFileRoundTrip) {
  auto ds = MakeTable(SampleRows());
  ds->SetIndexFieldNames("Valor");
  TnClientDataSet main;
  main.FieldDefs().Add("Outro", ftInteger);
  main.CreateDataSet();
  TField* outro = main.FieldByName("Outro");
  main.SetData(ds->GetData());
  EXPECT_EQ(main.FieldCount(), 5);
  // `main` was given no index of its own; the rows arrive in the Valor order in which the packet
  // was taken.
  EXPECT_EQ(Ids(main), (std::vector<int>{5, 4, 2, 1, 3}));
  // SetData replaced the structure, and the field object of the column that disappeared can still
  // be read, as null.
  EXPECT_TRUE(outro->IsNull());

  String path = String(::testing::TempDir()) + "cursor_roundtrip.cds";
  ds->SaveToFile(path);
  TnClientDataSet loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(Ids(loaded), (std::vector<int>{5, 4, 2, 1, 3}));
  loaded.SetIndexFieldNames("Id");
  loaded.First();
  EXPECT_EQ(loaded.FieldByName("Nome")->AsString(), "b");
  EXPECT_EQ(loaded.FieldByName("Data")->AsDateTime(), EncodeDate(2024, 3, 1));
  EXPECT_EQ(loaded.FieldByName("Nome")->Size(), 10);
  // Cleans up and at the same time sets the stage for the next check, where loading a missing file
  // must raise EDatabaseError.
  std::remove(path.c_str());
  EXPECT_THROW(loaded.LoadFromFile(path), EDatabaseError);
}

// Random appends, edits and deletes through three cursors on the same rows, each with its own order and
// subset, checked after every step against a plain model of the rows.
TEST(Clone, SharedCursorsStayConsistentUnderRandomEdits) {
  TnClientDataSet a;
  a.FieldDefs().Add("Id", ftInteger);
  a.FieldDefs().Add("K1", ftInteger);
  a.FieldDefs().Add("K2", ftString, 3);
  a.CreateDataSet();
  a.SetIndexFieldNames("K1;K2");
  a.SetFilter("K1 <> 3");
  a.SetFiltered(true);
  std::unique_ptr<TnClientDataSet> b(a.CloneCursor(true));
  // The filter settings may come along with the clone, so filtering is turned off on both clones;
  // otherwise rows with K1 = 3 would be hidden from them and the model check would not hold.
  b->SetFiltered(false);
  b->IndexDefs().Add("ix", "K2;K1", 0, "K2");
  b->SetIndexName("ix");
  // K2 descends in this index, so the low bound is "d" and the high bound "b": the range takes the
  // texts "b" to "d".
  b->SetRange({"d"}, {"b"});
  std::unique_ptr<TnClientDataSet> c(a.CloneCursor(true));
  c->SetFiltered(false);
  c->SetIndexFieldNames("");

  struct Row {
    int k1;
    String k2;
  };
  std::map<int, Row> model;
  // A fixed seed gives the same sequence on every run, so a failing step number can be reproduced.
  std::mt19937 rng(7);
  const char* texts[] = {"a", "b", "c", "d", "e"};
  // `pass` tells which model rows the cursor should show, and `before` is its sort order. Rows are
  // compared by Id, and RecordCount is compared too, since a row visited twice would collapse in
  // the map.
  auto check = [&](TnClientDataSet& ds, auto pass, auto before, const char* name, int step) {
    std::map<int, Row> seen;
    std::vector<Row> order;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      int id = ds.FieldByName("Id")->AsInteger();
      Row r{ds.FieldByName("K1")->AsInteger(), ds.FieldByName("K2")->AsString()};
      seen[id] = r;
      order.push_back(r);
    }
    std::map<int, Row> want;
    for (const auto& [id, r] : model)
      if (pass(r)) want[id] = r;
    ASSERT_EQ(seen.size(), want.size()) << name << " step " << step;
    for (const auto& [id, r] : want) {
      ASSERT_TRUE(seen.count(id)) << name << " step " << step;
      ASSERT_EQ(seen[id].k1, r.k1);
      ASSERT_EQ(seen[id].k2, r.k2);
    }
    // Checks that no row sorts before its predecessor. Equal keys may come in either order,
    // because edits can leave ties arranged differently.
    for (size_t i = 1; i < order.size(); ++i) ASSERT_FALSE(before(order[i], order[i - 1])) << name << " step " << step;
    ASSERT_EQ(ds.RecordCount(), static_cast<int>(want.size()));
  };
  int nextId = 1;
  TnClientDataSet* cursors[] = {&a, b.get(), c.get()};
  for (int step = 0; step < 600; ++step) {
    // Every cursor sits on some row; the others must stay on theirs through the step.
    int current[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      TnClientDataSet& x = *cursors[i];
      // Ids start at 1, so the 0 left in `current` marks a cursor that had no row to sit on.
      if (x.IsEmpty()) continue;
      x.SetRecNo(1 + static_cast<int>(rng() % static_cast<unsigned>(x.RecordCount())));
      current[i] = x.FieldByName("Id")->AsInteger();
    }
    int acting = static_cast<int>(rng() % 3);
    TnClientDataSet& ds = *cursors[acting];
    int op = static_cast<int>(rng() % 3);
    // An empty view has no row to edit or delete, so the step becomes an append.
    if (op == 0 || ds.IsEmpty()) {
      int k1 = static_cast<int>(rng() % 5);
      String k2 = texts[rng() % 5];
      if (&ds == b.get()) k2 = texts[1 + rng() % 3];  // stays inside b's range, so the row is visible
      // The filter of `a` hides K1 = 3. Changing it to 4 keeps the new row visible, so the check
      // after Post can expect the cursor to be on it.
      if (&ds == &a && k1 == 3) k1 = 4;
      ds.Append();
      ds.FieldByName("Id")->SetAsInteger(nextId);
      ds.FieldByName("K1")->SetAsInteger(k1);
      ds.FieldByName("K2")->SetAsString(k2);
      ds.Post();
      ASSERT_EQ(ds.FieldByName("Id")->AsInteger(), nextId);
      model[nextId++] = Row{k1, k2};
    } else {
      int id = ds.FieldByName("Id")->AsInteger();
      if (op == 1) {
        ds.Edit();
        Row r{static_cast<int>(rng() % 5), texts[rng() % 5]};
        ds.FieldByName("K1")->SetAsInteger(r.k1);
        ds.FieldByName("K2")->SetAsString(r.k2);
        ds.Post();
        // The edited values may take the row out of the acting cursor's own subset, so its
        // position is not checked here, unlike after an append.
        model[id] = r;
      } else {
        ds.Delete();
        model.erase(id);
      }
    }
    // This must run before the content checks, which walk the cursors and lose their positions. A
    // row that was deleted, or that the edit moved out of a cursor's subset, has no position to
    // keep and is skipped.
    for (int i = 0; i < 3; ++i) {
      if (i == acting || current[i] == 0 || !model.count(current[i])) continue;
      const Row& r = model[current[i]];
      bool visible = i == 0 ? r.k1 != 3 : (i == 1 ? r.k2 >= "b" && r.k2 <= "d" : true);
      if (!visible) continue;
      ASSERT_EQ(cursors[i]->FieldByName("Id")->AsInteger(), current[i]) << "cursor " << i << " step " << step;
    }
    check(
        a, [](const Row& r) { return r.k1 != 3; },
        [](const Row& x, const Row& y) { return x.k1 != y.k1 ? x.k1 < y.k1 : x.k2 < y.k2; }, "a", step);
    check(
        *b, [](const Row& r) { return r.k2 >= "b" && r.k2 <= "d"; },
        [](const Row& x, const Row& y) { return x.k2 != y.k2 ? x.k2 > y.k2 : x.k1 < y.k1; }, "b", step);
    // Cursor `c` has no index, so the comparison accepts any order and just the set of rows is
    // checked.
    check(
        *c, [](const Row&) { return true; }, [](const Row&, const Row&) { return false; }, "c", step);
  }
}

}  // namespace

namespace {

// Deletes, appends and key edits on an index with few distinct keys: each delete takes exactly its row and
// leaves the cursor on the row that followed it, whatever order edits left among equal keys.
TEST(Index, DeletesAmongManyEqualKeysTakeTheirOwnRow) {
  TnClientDataSet ds;
  ds.FieldDefs().Add("Id", ftInteger);
  ds.FieldDefs().Add("K", ftInteger);
  ds.CreateDataSet();
  ds.SetIndexFieldNames("K");
  std::mt19937 rng(11);
  int nextId = 0;
  // Three key values over 3000 rows give runs of about a thousand equal keys, so the key alone is
  // far from enough to find the row being deleted.
  for (; nextId < 3000; ++nextId) ds.AppendRecord({nextId, static_cast<int>(rng() % 3)});
  std::vector<int> order = Ids(ds);
  // A filtered cursor on the same rows follows every post without re-reading the table.
  std::unique_ptr<TnClientDataSet> odd(ds.CloneCursor(true));
  odd->SetFilter("K <> 1");
  odd->SetFiltered(true);
  // The expected list comes from walking `ds` itself, so both cursors must agree on the order
  // among equal keys as well as on the rows. It moves both cursors.
  auto checkOdd = [&](int step) {
    std::vector<int> want;
    for (ds.First(); !ds.Eof(); ds.Next())
      if (ds.FieldByName("K")->AsInteger() != 1) want.push_back(ds.FieldByName("Id")->AsInteger());
    ASSERT_EQ(Ids(*odd), want) << step;
  };
  for (int step = 0; step < 1500; ++step) {
    if (step % 50 == 0) checkOdd(step);
    // Repositions in every step because checkOdd and Ids walk the cursor. There are at most 1500
    // deletes for 3000 starting rows, so the record count used as divisor cannot reach zero.
    ds.SetRecNo(1 + static_cast<int>(rng() % static_cast<unsigned>(ds.RecordCount())));
    const int recNo = ds.RecNo();
    // 0 edits, 1 appends, and both 2 and 3 delete, so about half of the steps are deletes.
    const int op = static_cast<int>(rng() % 4);
    if (op == 0) {
      ds.Edit();  // moves the row to the end of another key's run, out of row order
      ds.FieldByName("K")->SetAsInteger((ds.FieldByName("K")->AsInteger() + 1) % 3);
      ds.Post();
      // Where an edited or appended row lands among its equals is taken from the cursor; the list
      // is then the reference against which deletes are checked.
      order = Ids(ds);
      continue;
    }
    if (op == 1) {
      ds.AppendRecord({nextId++, static_cast<int>(rng() % 3)});
      order = Ids(ds);
      continue;
    }
    ds.SetRecNo(recNo);
    ds.Delete();
    // Record numbers start at 1, so record recNo is element recNo - 1.
    order.erase(order.begin() + (recNo - 1));
    // After deleting the last record there is no following row, and the position check does not
    // apply.
    if (recNo <= static_cast<int>(order.size())) {
      ASSERT_EQ(ds.RecNo(), recNo) << step;
      ASSERT_EQ(ds.FieldByName("Id")->AsInteger(), order[static_cast<size_t>(recNo - 1)]) << step;
    }
    ASSERT_EQ(Ids(ds), order) << step;
  }
  checkOdd(-1);
  // Starts below the smallest key, 0. The comparison allows equality, since most neighbours share
  // a key.
  int last = -1;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ASSERT_LE(last, ds.FieldByName("K")->AsInteger());
    last = ds.FieldByName("K")->AsInteger();
  }
}

}  // namespace
