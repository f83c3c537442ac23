// TStringList (CRLF text, case-insensitive search, stable accent-aware sort, name=value) and the
// TComponent owner model with casts.
#include "host/rtl/Classes.h"

#include <gtest/gtest.h>

namespace {

// An empty list gives an empty text, while an empty line in the middle still gives its own CRLF,
// so the two cases stay distinct.
TEST(StringList, TextEndsEveryLineWithCrLf) {
  TStringList l;
  EXPECT_EQ(l.Text(), "");
  l.Add("ICMS");
  l.Add("");
  l.Add("ST");
  EXPECT_EQ(l.Text(), "ICMS\r\n\r\nST\r\n");
  // The wrap rules count two characters per line break.
  TStringList one;
  // 36 characters plus the CR and LF that end the only line make 38.
  one.Add(String(36, 'x'));
  EXPECT_EQ(Length(one.Text()), 38);
  TStringList accented;
  // The 7 letters plus CRLF give 9, so Length has to count the accented í as one character.
  accented.Add("Período");
  EXPECT_EQ(Length(accented.Text()), 9);
}

// A break ends a line rather than starting a new one, so "a\r\n" is one line and a lone "\r\n" is
// one empty line. CRLF counts as a single break, but "\n\r" is two: LF ends "a" and CR ends an
// empty line.
TEST(StringList, SetTextSplitsAtCrLfCrOrLf) {
  struct {
    const char* text;
    std::vector<String> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\n\r", {"a", ""}},
      {"ICMS\r\nIPI\r\nST", {"ICMS", "IPI", "ST"}},
  };
  for (const auto& c : cases) {
    TStringList l;
    // The earlier line must vanish, which shows that SetText replaces the content and doesn't
    // append.
    l.Add("old");
    l.SetText(c.text);
    EXPECT_EQ(l.Lines(), c.lines) << c.text;
  }
  TStringList l;
  l.SetText("x\r\ny");
  TStringList back;
  // Text adds a CRLF after "y" that the source lacked, yet splitting it again gives the same two
  // lines.
  back.SetText(l.Text());
  EXPECT_EQ(back.Lines(), l.Lines());
}

TEST(StringList, EditingAndBounds) {
  TStringList l;
  EXPECT_EQ(l.Add("b"), 0);
  EXPECT_EQ(l.Add("c"), 1);
  l.Insert(0, "a");
  // Index 3 equals Count here, so Insert accepts it and appends; 5 further down lies past the end
  // and throws.
  l.Insert(3, "d");
  EXPECT_EQ(l.Lines(), (std::vector<String>{"a", "b", "c", "d"}));
  l.Delete(1);
  EXPECT_EQ(l[1], "c");
  l.SetStrings(1, "C");
  EXPECT_EQ(l.Strings(1), "C");
  EXPECT_EQ(l.Count(), 3);
  EXPECT_THROW(l.Strings(3), EListError);
  EXPECT_THROW(l.Strings(-1), EListError);
  EXPECT_THROW(l.Delete(3), EListError);
  EXPECT_THROW(l.Insert(5, "x"), EListError);
  EXPECT_THROW(l.Objects(3), EListError);
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(StringList, IndexOfIgnoresCase) {
  TStringList l;
  l.Add("SP");
  l.Add("São Paulo");
  l.Add("sp");
  // Both "SP" at 0 and "sp" at 2 match, and the lowest index wins.
  EXPECT_EQ(l.IndexOf("sp"), 0);
  EXPECT_EQ(l.IndexOf("SÃO PAULO"), 1);
  // Case is folded but accents are not: "Sao" doesn't find "São".
  EXPECT_EQ(l.IndexOf("Sao Paulo"), -1);
  EXPECT_EQ(l.IndexOf("RJ"), -1);
}

TEST(StringList, SortIsStableCaseInsensitiveAndKeepsDuplicates) {
  TStringList l;
  TObject marks[6];
  const char* items[] = {"b", "Água", "a", "B", "agua", "a"};
  // Each line gets the address of its own mark, so the checks after Sort can tell equal texts
  // apart.
  for (int i = 0; i < 6; ++i) l.AddObject(items[i], &marks[i]);
  l.Sort();
  // "agua" comes before "Água" although it was added later, so an accent decides between otherwise
  // equal words. Case doesn't: "b" and "B" stay in the order they were added.
  EXPECT_EQ(l.Lines(), (std::vector<String>{"a", "a", "agua", "Água", "b", "B"}));
  // Objects travel with their lines, and equal lines keep their order.
  EXPECT_EQ(l.Objects(0), &marks[2]);
  EXPECT_EQ(l.Objects(1), &marks[5]);
  EXPECT_EQ(l.Objects(4), &marks[0]);
  EXPECT_EQ(l.Objects(5), &marks[3]);
}

TEST(StringList, NamesAndValues) {
  TStringList l;
  l.Add("TnFisDPGerarX=Modulo X");
  l.Add("plain line");
  l.Add("Chave=a=b");
  l.Add("Vazio=");
  EXPECT_EQ(l.Values("tnfisdpgerarx"), "Modulo X");
  // Only the first equals sign splits the line; later ones belong to the value.
  EXPECT_EQ(l.Values("Chave"), "a=b");
  EXPECT_EQ(l.Values("Vazio"), "");
  // A missing name and an empty value both read as "", so Values alone can't tell them apart.
  EXPECT_EQ(l.Values("missing"), "");
  EXPECT_EQ(l.Names(0), "TnFisDPGerarX");
  EXPECT_EQ(l.Names(1), "");
  l.SetValues("CHAVE", "novo");
  // The whole line is rewritten, so the name takes the spelling passed to SetValues.
  EXPECT_EQ(l[2], "CHAVE=novo");
  l.SetValues("Nova", "1");
  EXPECT_EQ(l[4], "Nova=1");
  // Setting an empty value removes the line, bringing the count from five back to four. "Vazio="
  // exists only because Add stored it as plain text.
  l.SetValues("Nova", "");
  EXPECT_EQ(l.Count(), 4);
}

TEST(StringList, CommaText) {
  TStringList l;
  l.Add("a");
  l.Add("b c");
  l.Add("");
  l.Add("x\"y");
  // Blanks, empty items and quotes make an item quoted, and an inner quote is doubled.
  EXPECT_EQ(l.CommaText(), "a,\"b c\",\"\",\"x\"\"y\"");
}

// Writes its name to a log as it is destroyed, which makes the order of destruction visible. The
// log is borrowed and must outlive the probe.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::vector<String>* log, const char* name) : TComponent(owner), FLog(log) { SetName(name); }
  ~Probe() override { FLog->push_back(Name()); }

 private:
  std::vector<String>* FLog;
};

TEST(Component, OwnerFreesItsComponentsLastCreatedFirst) {
  std::vector<String> freed;
  auto* owner = new Probe(nullptr, &freed, "Owner");
  auto* a = new Probe(owner, &freed, "A");
  new Probe(owner, &freed, "B");
  new Probe(a, &freed, "A1");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(a->Owner(), owner);
  // A derived destructor body runs before the base frees the owned components.
  delete owner;
  // The owner logs first, then its components go newest first: B, then A, whose own body runs
  // before A1 is freed.
  EXPECT_EQ(freed, (std::vector<String>{"Owner", "B", "A", "A1"}));
}

class EarlyOwner : public Probe {
 public:
  using Probe::Probe;
  // Freeing the components here, in the most derived destructor, makes them log while the Probe
  // part of the owner is still whole, hence "B", "A", "Owner".
  ~EarlyOwner() override { DestroyComponents(); }
};

TEST(Component, DestroyComponentsFreesBeforeTheOwnersOwnMembers) {
  std::vector<String> freed;
  auto* owner = new EarlyOwner(nullptr, &freed, "Owner");
  new Probe(owner, &freed, "A");
  new Probe(owner, &freed, "B");
  delete owner;
  EXPECT_EQ(freed, (std::vector<String>{"B", "A", "Owner"}));
}

TEST(Component, AComponentFreedFirstLeavesItsOwner) {
  std::vector<String> freed;
  // Declared after the log, so it is destroyed before it; B is freed then and still has a log to
  // write to.
  TComponent owner;
  auto* a = new Probe(&owner, &freed, "A");
  auto* b = new Probe(&owner, &freed, "B");
  FreeAndNil(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // The search ignores case and would have matched "A", so null shows that the freed component
  // left the list.
  EXPECT_EQ(owner.FindComponent("a"), nullptr);
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(Component, FindComponentIgnoresCase) {
  TComponent owner;
  auto* c = new TComponent(&owner);
  c->SetName("nClientDataSet");
  auto* d = new TComponent(&owner);
  d->SetName("Período");
  EXPECT_EQ(owner.FindComponent("NCLIENTDATASET"), c);
  EXPECT_EQ(owner.FindComponent("nClientDataset"), c);
  EXPECT_EQ(owner.FindComponent("PERÍODO"), d);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  EXPECT_EQ(owner.FindComponent("x"), nullptr);
}

TEST(Component, InsertMovesBetweenOwners) {
  TComponent first, second;
  auto* c = new TComponent(&first);
  second.InsertComponent(c);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.ComponentCount(), 1);
  EXPECT_EQ(c->Owner(), &second);
  // Removing ends the ownership without freeing the component, so the test has to delete it
  // itself.
  second.RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  delete c;
}

TEST(Component, CastsAndClassName) {
  TStringList list;
  TObject* o = &list;
  EXPECT_TRUE(Is<TStringList>(o));
  EXPECT_FALSE(Is<TComponent>(o));
  EXPECT_EQ(As<TStringList>(o), &list);
  // A null pointer passes through As as null; only an object of another class throws.
  EXPECT_EQ(As<TStringList>(nullptr), nullptr);
  EXPECT_EQ(o->ClassName(), "TStringList");
  try {
    As<TComponent>(o);
    ADD_FAILURE();
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), "Invalid class typecast: TStringList as TComponent");
  }
}

TEST(Exceptions, MessagesAndHierarchy) {
  EXPECT_STREQ(Exception("Módulo não registrado: X").what(), "Módulo não registrado: X");
  EXPECT_EQ(EAbort().Message(), "Operation aborted");
  EXPECT_THROW(Abort(), EAbort);
  try {
    throw EConvertError("bad");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "bad");
  }
  // Scaled counts ten-thousandths. The double nearest to 1.005 lies slightly below it, so 10050
  // needs rounding rather than truncation.
  EXPECT_EQ(Currency::FromDouble(1.005).Scaled, 10050);
  EXPECT_EQ(Currency::FromDouble(-2.5).Scaled, -25000);
}

}  // namespace
