// The tokenizer and the distinct-name parameter binder.
#include "host/data/Binder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "host/rtl/DateUtils.h"

namespace {

// Joining the tokens has to give the exact text back, so the tokenizer may not drop or normalise
// anything. Of the many colons here just two start a parameter: the doubled quote keeps 'a:b''c'
// one literal, the quoted name, both comments and '10:30' hide theirs, and :: is a cast. A Param
// token's text comes without its colon.
TEST(SqlTokenizer, RoundTripsAndSkipsLiteralsAndComments) {
  const String sql =
      "select 'a:b''c' as \"x:y\", -- :comment\n L.A::text, /* :block */ :pA || '10:30' from T where X=:pB";
  auto tokens = TokenizeSql(sql);
  EXPECT_EQ(JoinSqlTokens(tokens), sql);
  std::vector<String> params;
  for (auto& t : tokens)
    if (t.Kind == SqlTokenKind::Param) params.push_back(t.Text);
  EXPECT_EQ(params, (std::vector<String>{"pA", "pB"}));
}

// With no closing quote the rest of the text belongs to the literal, so :p is not a parameter and
// the scan finds no names.
TEST(SqlTokenizer, UnterminatedLiteralRunsToTheEnd) {
  auto tokens = TokenizeSql("select 'abc :p");
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back().Kind, SqlTokenKind::String);
  EXPECT_TRUE(ScanSqlParams(String("select 'abc :p")).Names.empty());
}

// The longest operator wins at a position: "<=" must come out as one symbol, not as "<" followed
// by "=". The last three cases show that the single characters still stand alone.
TEST(SqlTokenizer, Operators) {
  std::vector<String> symbols;
  for (auto& t : TokenizeSql("a<=b>=c<>d!=e||f<g>h=i"))
    if (t.Kind == SqlTokenKind::Symbol) symbols.push_back(t.Text);
  EXPECT_EQ(symbols, (std::vector<String>{"<=", ">=", "<>", "!=", "||", "<", ">", "="}));
}

// The slots hold one entry per parameter occurrence, whereas SqlParamScan::Slot has one per token;
// the test drops the entries of other tokens before comparing.
struct BindCase {
  const char* sql;
  std::vector<String> names;  // distinct, as first written
  std::vector<int> slots;     // per parameter occurrence
};

// In the first case :PCODIGOEMPRESA folds to the name first written as :pCodigoEmpresa, so it gets
// slot 0 again and adds no name. A binder that numbered occurrences would ask for ten values there
// instead of six.
TEST(SqlBinder, DistinctNamesInTextualOrder) {
  const BindCase cases[] = {
      // the entries register's LCE: names differing only in case are one name
      {"select * from LCTOFISENT L where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab "
       "and L.DATALCTOFIS between :pDATAINICIAL and :pDataFinal union all select * from LCTOFISSAI S where "
       "S.CODIGOEMPRESA = :PCODIGOEMPRESA and S.CODIGOESTAB = :pCodigoEstab and S.DATALCTOFIS between "
       ":PDATAINICIAL and :pDataFinal and S.X = :pX and S.Y = :pY",
       {"pCodigoEmpresa", "pCodigoEstab", "pDATAINICIAL", "pDataFinal", "pX", "pY"},
       {0, 1, 2, 3, 0, 1, 2, 3, 4, 5}},
      // a sub-select in the select list comes before FROM/WHERE
      {"select (select max(C.CODIGOCFOP) from CFOP C where C.X = :pCfop) as CFOP, T.A from T "
       "where T.D between :pDataInicial and :pDataFinal and T.E = :pCodigoEmpresa",
       {"pCfop", "pDataInicial", "pDataFinal", "pCodigoEmpresa"},
       {0, 1, 2, 3}},
      // misspelt names carry no meaning
      {"select * from T where A = :CODIGEMPRESA and B >= :DATAINCIAL and C <= :pDadaInicial and D = :codigempresa",
       {"CODIGEMPRESA", "DATAINCIAL", "pDadaInicial"},
       {0, 1, 2, 0}},
      // non-ASCII names fold by Unicode case
      {"select :pValorAutenticação, :PVALORAUTENTICAÇÃO from T", {"pValorAutenticação"}, {0, 0}},
      // nothing inside literals, quoted names or comments; the :: cast is not a parameter
      {"select ':x', \":y\", A::integer /* :z */ from T -- :w\n where B = :real", {"real"}, {0}},
      {"select 1 from T", {}, {}},
  };
  for (const BindCase& c : cases) {
    auto tokens = TokenizeSql(c.sql);
    SqlParamScan scan = ScanSqlParams(tokens);
    EXPECT_EQ(scan.Names, c.names) << c.sql;
    std::vector<int> slots;
    for (size_t i = 0; i < tokens.size(); ++i)
      if (tokens[i].Kind == SqlTokenKind::Param) slots.push_back(scan.Slot[i]);
    EXPECT_EQ(slots, c.slots) << c.sql;
  }
}

// The text has three occurrences but two distinct names, :a and :A being one. CheckSqlParamCount
// compares the two counts it is handed and uses the text just for its message, so too many and too
// few values both raise.
TEST(SqlBinder, CountMismatchNamesBothCountsAndTheText) {
  const String sql = "select * from T where A = :a and B = :B and C = :A";
  EXPECT_NO_THROW(CheckSqlParamCount(sql, 2, 2));
  try {
    CheckSqlParamCount(sql, 3, 2);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Quantidade de parâmetros incompatível (3 valores para 2 nomes)\nSQL: " + sql);
  }
  EXPECT_THROW(CheckSqlParamCount(sql, 1, 2), EDatabaseError);
}

// The fraction of the day decides between Date and DateTime: 31 January at midnight binds as a
// bare date, the end of the month keeps its milliseconds. The integer 10000000001 is beyond 32
// bits and must arrive uncut.
TEST(SqlBinder, ValuesAsTheDriversBindThem) {
  SqlBindValue d = ToBindValue(EncodeDate(2024, 1, 31));
  EXPECT_EQ(d.Kind, SqlBindKind::Date);
  EXPECT_EQ(d.Text, "2024-01-31");
  SqlBindValue dt = ToBindValue(EndOfTheMonth(EncodeDate(2024, 1, 10)));
  EXPECT_EQ(dt.Kind, SqlBindKind::DateTime);
  EXPECT_EQ(dt.Text, "2024-01-31 23:59:59.999");
  EXPECT_EQ(ToBindValue(true).Int, 1);
  EXPECT_EQ(ToBindValue(false).Int, 0);
  EXPECT_EQ(ToBindValue(true).Kind, SqlBindKind::Integer);
  EXPECT_EQ(ToBindValue(int64_t{10000000001}).Int, 10000000001);
  EXPECT_EQ(ToBindValue(17.5).Text, "17.5");
  EXPECT_EQ(ToBindValue(30050.0).Text, "30050");
  EXPECT_EQ(ToBindValue(Currency::FromDouble(-12.5)).Text, "-12.5000");
  EXPECT_EQ(ToBindValue(Null).Kind, SqlBindKind::Null);
  EXPECT_EQ(ToBindValue(Unassigned).Kind, SqlBindKind::Null);
  EXPECT_EQ(ToBindValue(String("O'Brien")).Text, "O'Brien");
  EXPECT_THROW(ToBindValue(VarArrayOf({1, 2})), EDatabaseError);
}

// Amounts are held in ten-thousandths. For -1 the magnitude 1 splits into 0 and "0001" and the
// sign is written separately, which gives "-0.0001"; taking the sign from the whole part would
// lose it. The minimum has no positive counterpart in int64_t, so it checks the unsigned negation.
TEST(SqlBinder, CurrencyAtTheEdgesOfItsRange) {
  struct Case {
    int64_t scaled;
    const char* text;
  };
  const Case cases[] = {
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
      {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
      {-1, "-0.0001"},
      {0, "0.0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToBindValue(Currency{c.scaled}).Text, c.text) << c.scaled;
  // A double past the range has no Currency: refused, never an arbitrary amount.
  for (double v : {1e15, -1e15, 1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(Currency::FromDouble(v), EConvertError) << v;
  for (double v : {-922337203685477.0, 922337203685477.0}) EXPECT_NEAR(Currency::FromDouble(v).ToDouble(), v, 1);
}

// Every finite double, however large or small, becomes plain digits that read back to the same value; the
// extremes need far more than the usual few dozen characters.
TEST(SqlBinder, FloatTextForExtremeValues) {
  // The values cover both branches of FloatToSqlText: those from 1e17 up are laid out from
  // scientific digits, the small ones and 0.1 use fixed notation. 123456789012345678.0 gives 17
  // digits and exponent 17, so one zero is appended.
  const double values[] = {1e70,
                           -1e70,
                           1e64,
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           123456789012345678.0,
                           0.1};
  // Reading the text back must give the identical double, hence EXPECT_EQ and no tolerance. The
  // character check also rules out an exponent.
  for (double v : values) {
    String text = FloatToSqlText(v);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.find_first_not_of("-.0123456789"), String::npos);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v);
  }
  // The scientific form is "1e+70": one digit, then 70 + 1 - 1 = 70 zeros.
  EXPECT_EQ(FloatToSqlText(1e70), "1" + String(70, '0'));
  EXPECT_EQ(FloatToSqlText(-0.0), "0");
  // The smallest subnormal prints as "0.", 323 zeros and one digit: 2 + 323 + 1 = 326 characters.
  EXPECT_EQ(FloatToSqlText(std::numeric_limits<double>::denorm_min()).size(), 326u);
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(FloatToSqlText(bad), EDatabaseError);
}

}  // namespace
