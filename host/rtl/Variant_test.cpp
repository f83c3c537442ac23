// Variant kinds and conversions: Null refuses numbers and dates, text reads with the decimal comma,
// numbers print as FloatToStr, arrays and equality.
#include "host/rtl/Variant.h"

#include <gtest/gtest.h>

#include "host/rtl/Classes.h"
#include "host/rtl/DateUtils.h"

namespace {

// Exercises Variant from the outside, through its constructors, VarToStr, the As conversions, the
// array accessors and operator==. The tests build their own values and share only the Null and
// Unassigned constants, so their order does not matter. Two failures are kept apart: EVariantError
// when the kind or the range does not fit, EConvertError when text cannot be read as the target.
// Currency{n} takes the raw scaled integer with four decimals, so Currency{10000} is 1.
TEST(Variant, Kinds) {
  EXPECT_EQ(Variant().VarType(), TVarType::varEmpty);
  EXPECT_TRUE(VarIsEmpty(Unassigned));
  EXPECT_TRUE(VarIsNull(Null));
  EXPECT_TRUE(VarIsNull(Variant::MakeNull()));
  EXPECT_EQ(Variant(true).VarType(), TVarType::varBoolean);
  EXPECT_EQ(Variant(1).VarType(), TVarType::varInteger);
  EXPECT_EQ(Variant(int64_t{1}).VarType(), TVarType::varInt64);
  EXPECT_EQ(Variant(1.5).VarType(), TVarType::varDouble);
  EXPECT_EQ(Variant(Currency{10000}).VarType(), TVarType::varCurrency);
  EXPECT_EQ(Variant(TDateTime(45356)).VarType(), TVarType::varDate);
  EXPECT_EQ(Variant("x").VarType(), TVarType::varString);
  EXPECT_EQ(Variant(String("x")).VarType(), TVarType::varString);
  TStringList list;
  EXPECT_EQ(Variant(&list).VarType(), TVarType::varObject);
  EXPECT_EQ(Variant(5u).AsInt64(), 5);
  EXPECT_EQ(Variant(size_t{7}).VarType(), TVarType::varInt64);
  // Where int64_t is long, a long long reaches the integral template; where it is long long, the
  // plain constructor. The value must be the same on both.
  EXPECT_EQ(Variant(9LL).AsInt64(), 9);
  EXPECT_TRUE(Variant(1).IsNumeric());
  EXPECT_TRUE(Variant(Currency{1}).IsNumeric());
  EXPECT_FALSE(Variant("1").IsNumeric());
  // Dates convert to and compare with numbers, yet IsNumeric leaves them out, so code that accepts
  // both has to check varDate as well.
  EXPECT_FALSE(Variant(TDateTime(1)).IsNumeric());
}

TEST(Variant, ToText) {
  EXPECT_EQ(VarToStr(Null), "");
  EXPECT_EQ(VarToStr(Unassigned), "");
  EXPECT_EQ(VarToStr(3.0), "3");
  EXPECT_EQ(VarToStr(12.5), "12,5");
  EXPECT_EQ(VarToStr(170001.0), "170001");
  EXPECT_EQ(VarToStr(-7), "-7");
  EXPECT_EQ(VarToStr(int64_t{12345678901}), "12345678901");
  // 125000 / 10000 = 12.5; the unused decimals of the scale are not printed.
  EXPECT_EQ(VarToStr(Currency{125000}), "12,5");
  EXPECT_EQ(VarToStr(TDateTime(EncodeDate(2024, 3, 5))), "05/03/2024");
  // The whole part of Value is the day and the fraction is the time, so adding the two Values
  // gives one moment. The time is printed here, while the midnight value above shows the date
  // alone.
  EXPECT_EQ(VarToStr(TDateTime(EncodeDate(2024, 3, 5).Value + EncodeTime(10, 0, 0, 0).Value)), "05/03/2024 10:00:00");
  EXPECT_EQ(VarToStr(true), "True");
  EXPECT_EQ(VarToStr("ação"), "ação");
  // An array has no text form and raises, unlike Null and Unassigned, which give an empty text.
  EXPECT_THROW(VarToStr(VarArrayOf({1, 2})), EVariantError);
}

TEST(Variant, NullAndUnassignedRefuseNumbersAndDates) {
  for (const Variant* v : {&Null, &Unassigned}) {
    EXPECT_THROW(v->AsInteger(), EVariantError);
    EXPECT_THROW(v->AsInt64(), EVariantError);
    EXPECT_THROW(v->AsFloat(), EVariantError);
    EXPECT_THROW(v->AsDateTime(), EVariantError);
    EXPECT_THROW(v->AsCurrency(), EVariantError);
    EXPECT_THROW(v->AsBoolean(), EVariantError);
    // AsObject is the exception among these conversions: no content reads as a null pointer
    // instead of raising.
    EXPECT_EQ(v->AsObject(), nullptr);
  }
}

TEST(Variant, TextToNumbers) {
  EXPECT_DOUBLE_EQ(Variant("12,5").AsFloat(), 12.5);
  EXPECT_EQ(Variant(" 42 ").AsInteger(), 42);
  EXPECT_EQ(Variant("12,5").AsInteger(), 12);  // banker's rounding, as Delphi
  // Also a tie, which goes up to the even 14, where 12,5 went down to the even 12.
  EXPECT_EQ(Variant("13,5").AsInteger(), 14);
  EXPECT_EQ(Variant("12345678901").AsInt64(), 12345678901LL);
  // 1234.5 * 10000 = 12345000.
  EXPECT_EQ(Variant("1234,5").AsCurrency().Scaled, 12345000);
  // The point is refused, not taken as a decimal or thousands mark.
  EXPECT_THROW(Variant("12.5").AsFloat(), EConvertError);
  EXPECT_THROW(Variant("abc").AsInteger(), EConvertError);
  EXPECT_THROW(Variant("").AsFloat(), EConvertError);
  // The text is a valid number, so this is a range failure of int and not an EConvertError.
  EXPECT_THROW(Variant("12345678901").AsInteger(), EVariantError);
}

TEST(Variant, NumbersAmongThemselves) {
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  // The tie goes to the even neighbour on the negative side too: -2, not -3.
  EXPECT_EQ(Variant(-2.5).AsInt64(), -2);
  EXPECT_DOUBLE_EQ(Variant(7).AsFloat(), 7);
  EXPECT_DOUBLE_EQ(Variant(Currency{12345}).AsFloat(), 1.2345);
  EXPECT_EQ(Variant(7).AsCurrency().Scaled, 70000);
  // 0.1 has no exact binary form, so the scaled value must come out as exactly 1000.
  EXPECT_EQ(Variant(0.1).AsCurrency().Scaled, 1000);
  EXPECT_TRUE(Variant(2).AsBoolean());
  EXPECT_FALSE(Variant(0.0).AsBoolean());
  EXPECT_TRUE(Variant("True").AsBoolean());
  EXPECT_FALSE(Variant("false").AsBoolean());
  EXPECT_THROW(Variant("talvez").AsBoolean(), EConvertError);
  EXPECT_EQ(Variant(true).AsInteger(), 1);
}

TEST(Variant, Dates) {
  TDateTime d = EncodeDate(2024, 3, 5);
  EXPECT_EQ(Variant(d).AsDateTime().Value, d.Value);
  EXPECT_EQ(Variant(45356).AsDateTime().Value, 45356);
  EXPECT_EQ(Variant("05/03/2024").AsDateTime().Value, d.Value);
  EXPECT_EQ(Variant("2024-03-05").AsDateTime().Value, d.Value);
  EXPECT_EQ(Variant(d).AsInteger(), 45356);
  // An impossible day raises; it does not roll over into February.
  EXPECT_THROW(Variant("32/01/2024").AsDateTime(), EConvertError);
}

TEST(Variant, ObjectsAndArrays) {
  TStringList list;
  // The value holds a bare pointer and declares no destructor that would free it, so the list
  // stays owned by this scope and must outlive its use through v.
  Variant v(&list);
  EXPECT_EQ(v.AsObject(), &list);
  EXPECT_EQ(As<TStringList>(v.AsObject()), &list);
  EXPECT_THROW(Variant(1).AsObject(), EVariantError);
  EXPECT_THROW(v.AsInteger(), EVariantError);

  Variant a = VarArrayOf({1, "dois", Null, 4.5});
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(a.ArrayCount(), 4);
  EXPECT_EQ(a[0].AsInteger(), 1);
  EXPECT_EQ(a[1].AsString(), "dois");
  EXPECT_TRUE(a[2].IsNull());
  EXPECT_EQ(a.Items().size(), 4u);
  // Valid indexes run from 0 to ArrayCount() - 1, here 3; both ends are checked.
  EXPECT_THROW(a[4], EVariantError);
  EXPECT_THROW(a[-1], EVariantError);
  EXPECT_THROW(Variant(1).ArrayCount(), EVariantError);
  // Items() on a value that is not an array gives an empty list, while ArrayCount() raises.
  EXPECT_TRUE(Variant(1).Items().empty());
  Variant copy = a;
  EXPECT_EQ(copy, a);
  // A copy shares the item vector of its source, so the check above could pass on identity alone.
  // These two arrays are built separately and must match item by item.
  EXPECT_EQ(VarArrayOf(std::vector<Variant>{1, 2}), VarArrayOf({1, 2}));
  EXPECT_FALSE(VarArrayOf({1, 2}) == VarArrayOf({1, 3}));
  EXPECT_EQ(VarArrayOf({}).ArrayCount(), 0);
}

TEST(Variant, Equality) {
  EXPECT_EQ(Null, Variant::MakeNull());
  EXPECT_EQ(Unassigned, Variant());
  EXPECT_FALSE(Null == Unassigned);
  EXPECT_FALSE(Null == Variant(0));
  EXPECT_FALSE(Variant("") == Null);
  EXPECT_EQ(Variant(1), Variant(1.0));
  EXPECT_EQ(Variant(1), Variant(int64_t{1}));
  EXPECT_EQ(Variant(Currency{15000}), Variant(1.5));
  EXPECT_EQ(Variant("abc"), Variant(String("abc")));
  EXPECT_FALSE(Variant("abc") == Variant("ABC"));
  EXPECT_EQ(Variant("12,5"), Variant(12.5));
  // Text that is not a number makes the comparison false; the failed conversion does not escape as
  // an exception.
  EXPECT_FALSE(Variant("x") == Variant(0));
  EXPECT_EQ(Variant(TDateTime(45356)), Variant(45356));
  // Keys past a double's exact range: neighbours stay apart.
  EXPECT_EQ(Variant("35240612345678901"), Variant(int64_t{35240612345678901}));
  // Doubles of this size lie 4 apart, so both keys would become 35240612345678900 and compare
  // equal if the comparison went through AsFloat.
  EXPECT_FALSE(Variant("35240612345678901") == Variant(int64_t{35240612345678900}));
  // The top of the int64_t range: as doubles both values would round to 9223372036854775808.
  EXPECT_FALSE(Variant(int64_t{9223372036854775806}) == Variant("9223372036854775807"));
}

}  // namespace
