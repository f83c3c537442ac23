// The dialect adapter's rewrites, per engine.
#include "host/data/Dialect.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/data/SchemaCatalog.h"

namespace {

// Each test hands a piece of SQL to the dialect adapter and compares the result with text written
// out by hand, most often from a table of cases run in a loop that prints the failing input.
// Nearly all of them only compare text or expect an exception, so a case may be a fragment such as
// a bare WHERE clause that no engine would run. One test goes further: it opens a temporary SQLite
// database, runs the rewritten conditions there and counts rows, which catches a rewrite that
// reads well but means something else. Catalogs, connections and files are local to their test, so
// the tests can run in any order.
struct Rewrite {
  const char* in;
  // The whole output is compared, so blanks and letter case count: "ORDER BY MES;  " must lose the
  // semicolon and keep both blanks after it.
  const char* sqlite;
  const char* postgres;
};

TEST(SqlDialect, RewritesPerEngine) {
  // Parameter names are matched without regard to case: :p, :q, :P become 1, 2, 1. For SQLite a
  // numeric(15,2) cast becomes ROUND(..., 2), since SQLite ignores the scale in a cast. An ORDER
  // BY name turns into a position only when exactly one qualified output column has it: CODIGO
  // becomes 1 for D.CODIGO, X is not in the list and stays, and A stays when both D.A and E.A are
  // selected.
  const Rewrite cases[] = {
      {"select A from T where B = :p and C = :q and D = :P", "select A from T where B = ?1 and C = ?2 and D = ?1",
       "select A from T where B = $1 and C = $2 and D = $1"},
      {"select EXTRACT(MONTH FROM L.DATALCTOFIS) as MES from L",
       "select CAST(strftime('%m', L.DATALCTOFIS) AS INTEGER) as MES from L",
       "select CAST(EXTRACT(MONTH FROM L.DATALCTOFIS) AS INTEGER) as MES from L"},
      {"where extract(year from D) = :pAno", "where CAST(strftime('%Y', D) AS INTEGER) = ?1",
       "where CAST(EXTRACT(YEAR FROM D) AS INTEGER) = $1"},
      {"select SUBSTRING(C.NOME FROM 1 FOR 3) from C", "select substr(C.NOME, 1, 3) from C",
       "select substring(C.NOME from 1 for 3) from C"},
      {"select STRLEN(X) from T", "select length(X) from T", "select char_length(X) from T"},
      {"where {CHARACTER_LENGTH(trim(X))} = 4", "where length(trim(X)) = 4", "where char_length(trim(X)) = 4"},
      {"where P.CODIGONCM like {CONCAT(A.CODIGONCM, '%')}", "where P.CODIGONCM like (A.CODIGONCM || '%')",
       "where P.CODIGONCM like (A.CODIGONCM || '%')"},
      {"where NOME CONTAINING :p", "where (instr(upper(NOME), upper(?1)) > 0)",
       "where (position(upper($1) in upper(NOME)) > 0)"},
      {"where upper(P.NOME) not containing 'x'", "where NOT (instr(upper(upper(P.NOME)), upper('x')) > 0)",
       "where NOT (position(upper('x') in upper(upper(P.NOME))) > 0)"},
      {"where C.CODIGO STARTING WITH '51'", "where (substr(C.CODIGO, 1, length('51')) = '51')",
       "where (substr(C.CODIGO, 1, char_length('51')) = '51')"},
      {"select A from T ORDER BY MES;  ", "select A from T ORDER BY MES  ",
       "select A from T ORDER BY MES NULLS FIRST  "},
      {"select cast(sum(V) as numeric(15,2)) from T", "select ROUND(CAST(sum(V) AS REAL), 2) from T",
       "select cast(sum(V) as numeric(15,2)) from T"},
      // another form is left to the engine rather than losing what the rewrite would not write
      {"select SUBSTRING(A FROM 1 FOR 2 FOR :p) from T", "select SUBSTRING(A FROM 1 FOR 2 FOR ?1) from T",
       "select SUBSTRING(A FROM 1 FOR 2 FOR $1) from T"},
      {"select cast(V as numeric(:p, 2)), cast(V as numeric(15,2) :q) from T",
       "select cast(V as numeric(?1, 2)), cast(V as numeric(15,2) ?2) from T",
       "select cast(V as numeric($1, 2)), cast(V as numeric(15,2) $2) from T"},
      {"select cast(X as varchar(10)), cast(Null as varchar(60)) from T",
       "select cast(X as varchar(10)), cast(Null as varchar(60)) from T",
       "select cast(X as varchar(10)), cast(Null as varchar(60)) from T"},
      // an ORDER BY name of a qualified output column is that column for SQLite too, not the joined tables' names
      {"select D.CODIGO, I.NOME from D join I on I.CODIGO = D.CODIGO order by  CODIGO desc, NOME, X",
       "select D.CODIGO, I.NOME from D join I on I.CODIGO = D.CODIGO order by  1 desc, 2, X",
       "select D.CODIGO, I.NOME from D join I on I.CODIGO = D.CODIGO order by  CODIGO desc NULLS LAST, NOME NULLS "
       "FIRST, "
       "X NULLS FIRST"},
      {"select D.A, E.A from D, E order by A", "select D.A, E.A from D, E order by A",
       "select D.A, E.A from D, E order by A NULLS FIRST"},
      // nothing is rewritten inside literals or comments
      {"select 'EXTRACT(MONTH FROM x) :p' /* STRLEN(x) */ from T",
       "select 'EXTRACT(MONTH FROM x) :p' /* STRLEN(x) */ from T",
       "select 'EXTRACT(MONTH FROM x) :p' /* STRLEN(x) */ from T"},
  };
  for (const Rewrite& c : cases) {
    EXPECT_EQ(TranslateSql(c.in, SqlEngine::SQLite).Text, c.sqlite) << c.in;
    EXPECT_EQ(TranslateSql(c.in, SqlEngine::PostgreSQL).Text, c.postgres) << c.in;
  }
}

// Nulls go where SQLite puts them, on every ORDER BY that does not say: first ascending, last descending.
TEST(SqlDialect, PostgresSortsNullsAsSqliteDoes) {
  // The words go right after the item and its direction, before whatever ends the list: limit, a
  // window's rows clause, a closing parenthesis, "for update" or a trailing comment. Subselects,
  // windows and aggregates get them as well as the outer query. Commas inside f(B, C) do not end
  // an item, and an item with its own nulls clause is left as written.
  const std::pair<const char*, const char*> cases[] = {
      {"select A from T order by A, B desc, C asc",
       "select A from T order by A NULLS FIRST, B desc NULLS LAST, C asc NULLS FIRST"},
      {"select A from T order by coalesce(A, 0) + f(B, C) desc limit 5",
       "select A from T order by coalesce(A, 0) + f(B, C) desc NULLS LAST limit 5"},
      {"select A from T order by A nulls last, 2 desc nulls first",
       "select A from T order by A nulls last, 2 desc nulls first"},
      {"select (select max(X) from U order by Y) as M, row_number() over (partition by A order by B desc rows "
       "between unbounded preceding and current row), string_agg(C, ',' order by C) from T order by 1;",
       "select (select max(X) from U order by Y NULLS FIRST) as M, row_number() over (partition by A order by B desc "
       "NULLS LAST rows between unbounded preceding and current row), string_agg(C, ',' order by C NULLS FIRST) from T "
       "order by 1 NULLS FIRST"},
      {"(select A from T order by A) union (select A from U order by A desc) order by 1 -- A\n",
       "(select A from T order by A NULLS FIRST) union (select A from U order by A desc NULLS LAST) order by 1 NULLS "
       "FIRST -- A\n"},
      {"select A from T where B = 'order by' order by A for update",
       "select A from T where B = 'order by' order by A NULLS FIRST for update"},
  };
  for (const auto& [in, pg] : cases) {
    EXPECT_EQ(TranslateSql(in, SqlEngine::PostgreSQL).Text, pg) << in;
    // The search is case sensitive, so the lower-case "nulls last" that one input already holds
    // does not count; only an upper-case addition by the adapter would fail here.
    EXPECT_EQ(TranslateSql(in, SqlEngine::SQLite).Text.find("NULLS"), String::npos) << in;
  }
}

// PostgreSQL has no operator to compare a varchar with an integer, so the number must become a
// literal. The statement has no FROM clause that ties P to PESSOA, so the column's name alone has
// to be enough, with or without a qualifier and on either side of the sign.
TEST(SqlDialect, PostgresQuotesNumbersComparedWithTextColumns) {
  SchemaCatalog cat;
  cat.AddColumn("PESSOA", "PRODUTRURAL", "VARCHAR(1)");
  cat.AddColumn("PESSOA", "CODIGOPESSOA", "INTEGER");
  const char* sql = "where P.PRODUTRURAL = 1 and P.CODIGOPESSOA = 1 and 1 = PRODUTRURAL";
  EXPECT_EQ(TranslateSql(sql, SqlEngine::PostgreSQL, &cat).Text,
            "where P.PRODUTRURAL = '1' and P.CODIGOPESSOA = 1 and '1' = PRODUTRURAL");
  // SQLite gives the literal the column's text affinity before comparing, so the text must come
  // back unchanged even with a catalog.
  EXPECT_EQ(TranslateSql(sql, SqlEngine::SQLite, &cat).Text, sql);
}

TEST(SqlDialect, NaturalOrderFromTheTopLevelOrderBy) {
  struct Case {
    const char* sql;
    std::vector<String> order;
  };
  // A qualifier is dropped, so L.A gives A, and the ORDER BY inside a derived table is ignored.
  // The list stops at upper(B) and does not resume at C, because rows sorted by A, upper(B), C are
  // not in order of A, C.
  const Case cases[] = {
      {"select A, B from T order by L.A, B", {"A", "B"}},
      {"select A, B from (select A, B from T order by B) X order by 2, 1", {"#2", "#1"}},
      {"select A from T", {}},
      {"select A, B from T order by A, B desc", {"A", "B DESC"}},
      {"select A, B from T order by A, upper(B), C", {"A"}},
      {"select A from T union select A from U order by 1;", {"#1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateSql(c.sql, SqlEngine::SQLite).OrderBy, c.order) << c.sql;
}

TEST(SqlDialect, TextCastsOfTheFirstSelectList) {
  struct Case {
    const char* sql;
    std::vector<String> casts;
  };
  // A column counts only when the cast is the whole expression and has a name: "cast(B as
  // varchar(2)) || 'z' Z" is not a cast as a whole, and an unnamed cast has nothing to be listed
  // by. Quoted aliases are put in upper case too, so "Nome" gives NOME. Casts in a subselect or in
  // the second half of a union do not count.
  const Case cases[] = {
      {"select cast('IRRF' as varchar(10)) TIPOIMPOSTO, cast(X as numeric(14,2)) as VALOR from T", {"TIPOIMPOSTO"}},
      {"select distinct A, CAST(B || 'x' AS CHAR(3)) as \"Nome\" from T", {"NOME"}},
      {"select cast(A as varchar(5)) from T", {}},
      {"select (select cast(A as varchar(5)) X from U) Y, cast(B as varchar(2)) || 'z' Z from T", {}},
      {"select A from T union select cast(B as varchar(9)) A from U", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateSql(c.sql, SqlEngine::SQLite).TextCasts, c.casts) << c.sql;
}

// Only ":name" parameters are bound; any other placeholder form either engine knows is refused, including
// the ":x" that removing an escape's braces would leave.
TEST(SqlDialect, PlaceholdersOtherThanNamedParametersAreRefused) {
  // A valid :p in the same statement does not excuse a stray "?". A number already in the source
  // could also clash with those handed out here: ?1 would share the value of the first named
  // parameter.
  for (const char* sql : {"select :{x} = 1", "select :{fn x} from T", "where A = :p or B = ?", "where A = ?1",
                          "where A = @x", "where A = $x", "where A = $1", "where A = @{x}", "where A = :2",
                          "where A = : p", "where A = $:p", "select #x"}) {
    // Both engines must refuse the same forms, even one that is a placeholder for only one of
    // them, such as @x for SQLite.
    for (SqlEngine engine : {SqlEngine::SQLite, SqlEngine::PostgreSQL})
      EXPECT_THROW(TranslateSql(sql, engine), EDatabaseError) << sql;
  }
  // Casts, operators written apart, literals and comments keep working.
  for (const char* sql : {"select A::integer from T where B = :p", "select '?', '$1', ':{x}' from T -- ? @x",
                          "select A @ B, A # B, {fn CONCAT(A, B)} from T /* $1 */"}) {
    // The double colon of A::integer must not be read as a parameter named integer, and a blank
    // after @ or # marks an operator. Only the absence of an exception is checked, not whether the
    // engine could run the text.
    for (SqlEngine engine : {SqlEngine::SQLite, SqlEngine::PostgreSQL})
      EXPECT_NO_THROW(TranslateSql(sql, engine)) << sql;
  }
}

// CONTAINING and STARTING WITH take the whole expression on each side, up to the next boolean word,
// comparison, comma or parenthesis; a form whose operand is not an expression is refused.
TEST(SqlDialect, ContainingAndStartingWithTakeWholeOperands) {
  // The searched text of STARTING WITH is written twice, once inside the length and once after the
  // equals sign, and a parameter in it keeps one number in both places. It needs no parentheses
  // after the sign because || binds tighter than =. A NOT before the operator moves in front of
  // the whole rewritten test.
  const Rewrite cases[] = {
      {"where A || B starting with :p || 'x' and C = 1",
       "where (substr(A || B, 1, length(?1 || 'x')) = ?1 || 'x') and C = 1",
       "where (substr(A || B, 1, char_length($1 || 'x')) = $1 || 'x') and C = 1"},
      {"where (T.A containing 'b' /* c */ || upper(:q)) or X = 1",
       "where ((instr(upper(T.A), upper('b' /* c */ || upper(?1))) > 0)) or X = 1",
       "where ((position(upper('b' /* c */ || upper($1)) in upper(T.A)) > 0)) or X = 1"},
      {"select -A not starting with - 1, B from T", "select NOT (substr(-A, 1, length(- 1)) = - 1), B from T",
       "select NOT (substr(-A, 1, char_length(- 1)) = - 1), B from T"},
      {"where X = 1 and \"T\".A starting with B then", "where X = 1 and (substr(\"T\".A, 1, length(B)) = B) then",
       "where X = 1 and (substr(\"T\".A, 1, char_length(B)) = B) then"},
  };
  for (const Rewrite& c : cases) {
    EXPECT_EQ(TranslateSql(c.in, SqlEngine::SQLite).Text, c.sqlite) << c.in;
    EXPECT_EQ(TranslateSql(c.in, SqlEngine::PostgreSQL).Text, c.postgres) << c.in;
  }
  // These leave an operand missing, unfinished or followed by something that cannot belong to it,
  // such as a second literal, a collate or another comparison. The last two have no operator to
  // rewrite and are refused for the open literal or comment alone; in 'a'' the doubled quote is an
  // escaped quote, so the literal never ends.
  for (const char* sql :
       {"where starting with 'x'", "where A starting with", "where A starting with 'x' = 1",
        "where A containing 'x' 'y'", "where A starting with 'x' collate NOCASE", "where || A starting with 'x'",
        "where A containing 'x' ||", "where case when A = 1 then 'x' end starting with 'x'",
        "where A containing case when B = 1 then 'x' end", "where A starting with 'x' containing 'y'",
        // a copy of an open literal would close it on the rewrite's own text
        "where A starting with 'x", "where A containing \"x", "select 'a''", "select 1 /* x *"}) {
    for (SqlEngine engine : {SqlEngine::SQLite, SqlEngine::PostgreSQL})
      EXPECT_THROW(TranslateSql(sql, engine), EDatabaseError) << sql;
  }
}

// Removing an escape's braces, a rewrite or a quoted number never runs two tokens into one: a comment, a
// longer literal, another parameter or number.
TEST(SqlDialect, RewrittenTextKeepsTokensApart) {
  // Joined without a blank, "-" and "-1" would start a comment, 'a' and 'b' would become one
  // literal with a quote inside, "/" and "*x" would open a comment, and ?1 and 2 would read as
  // parameter 12. No blank is needed after a closing parenthesis, as in (A || B)C. An operand
  // ending in a line comment gets a newline, or the comment would swallow the parenthesis that
  // follows.
  const Rewrite cases[] = {
      {"select 5 -{-1} as x, ':p' from t", "select 5 - -1 as x, ':p' from t", "select 5 - -1 as x, ':p' from t"},
      {"select 'a'{'b'}, 2/{*x}, :p{2}, {A}{B}", "select 'a' 'b', 2/ *x, ?1 2, A B",
       "select 'a' 'b', 2/ *x, $1 2, A B"},
      {"select {CONCAT(A, B)}{C}", "select (A || B)C", "select (A || B)C"},
      {"where B starting with (A -- c", "where (substr(B, 1, length((A -- c\n)) = (A -- c\n)",
       "where (substr(B, 1, char_length((A -- c\n)) = (A -- c\n)"},
      {"select extract(month from D -- c\n) from T", "select CAST(strftime('%m', D) AS INTEGER) from T",
       "select CAST(EXTRACT(MONTH FROM D) AS INTEGER) from T"},
  };
  for (const Rewrite& c : cases) {
    EXPECT_EQ(TranslateSql(c.in, SqlEngine::SQLite).Text, c.sqlite) << c.in;
    EXPECT_EQ(TranslateSql(c.in, SqlEngine::PostgreSQL).Text, c.postgres) << c.in;
  }
  SchemaCatalog cat;
  cat.AddColumn("LCTOFIS", "ESPECIENF", "VARCHAR(5)");
  // Without the blank, '5''a' would be a single literal holding a quote.
  EXPECT_EQ(TranslateSql("where ESPECIENF = 5'a'", SqlEngine::PostgreSQL, &cat).Text, "where ESPECIENF = '5' 'a'");
}

// What the rewrites mean, run on SQLite: the results the report's engine gave.
TEST(SqlDialect, RewritesKeepTheirMeaningOnSqlite) {
  // The process id keeps test processes running at the same time off each other's file.
  auto path = std::filesystem::temp_directory_path() / ("fisrep_dialect_" + std::to_string(::getpid()) + ".db");
  // A file left under the same name by an earlier run would make "create table T" fail.
  std::filesystem::remove(path);
  {
    auto conn = TnDMConexao::Open(path.string(), true);
    // The expected counts below depend on these five rows: aa, ab, abc, abz and x, with two dates
    // in March, two in April and one in May.
    conn->ExecScript(
        "create table T (NOME VARCHAR(10), D DATE);"
        "insert into T values ('aa', '2024-03-01'); insert into T values ('ab', '2024-03-02');"
        "insert into T values ('abc', '2024-04-01'); insert into T values ('abz', '2024-04-02');"
        "insert into T values ('x', '2024-05-01');");
    // Runs the condition through the same call that takes report SQL and its values, and takes
    // ownership of the returned data set, which is freed once its rows are counted.
    auto count = [&](const String& where, const Variant& values) {
      std::unique_ptr<TnClientDataSet> ds(
          Nutildb::ExecutarSQL("select * from T where " + where, values, true, true, 0, "", conn.get()));
      return ds->RecordCount();
    };
    struct Case {
      const char* where;
      Variant values;
      int rows;
    };
    // Traced over the rows: 'a' || 'bc' starts only abc; :p || :p is 'aa' and matches only aa,
    // from a single value; 'x' put before each name makes xab, xabc and xabz match 'xab'. No name
    // contains 'bz', so leaving out x gives 3. The last case would not parse if the line comment
    // hid the closing parenthesis.
    const Case cases[] = {
        {"NOME starting with 'a' || :p", VarArrayOf({String("bc")}), 1},
        {"NOME starting with :p || :p", VarArrayOf({String("a")}), 1},  // one parameter, written four times
        {":p || NOME starting with 'xab'", VarArrayOf({String("x")}), 3},
        {"NOME containing 'b' || 'c'", Null, 1},
        {"NOME not containing 'b' || :p and NOME <> 'x'", VarArrayOf({String("z")}), 3},
        {"extract(month from D -- the month\n) = 4", Null, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(count(c.where, c.values), c.rows) << c.where;
    // 5 - -1 must give 6; run together, the two minus signs would comment out the rest of the
    // statement. The ':p' is a literal, so no value is passed for it.
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL("select 5 -{-1} as X, ':p' as Y from T where NOME = 'x'",
                                                             Null, true, true, 0, "", conn.get()));
    // Stops the test here if the row is missing, before its fields are read.
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("X")->AsInteger(), 6);
    EXPECT_EQ(ds->FieldByName("Y")->AsString(), ":p");
  }
  // Comes after the inner block so that the data sets and the connection are gone before their
  // file is deleted.
  std::filesystem::remove(path);
}

TEST(SqlDialect, ScriptSplitsAtTopLevelSemicolons) {
  // Semicolons inside ';', 'x;y' and the comment do not split. The piece between the first two
  // real separators holds only a comment, so it counts as blank and is dropped, and the final
  // semicolon adds no empty statement.
  auto parts = SplitSqlScript("create table A (X varchar(1) default ';'); -- a;b\n;insert into A values ('x;y');");
  // Must hold before the two elements are indexed, so a wrong count ends the test.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], "create table A (X varchar(1) default ';')");
  EXPECT_EQ(parts[1], "insert into A values ('x;y')");
}

}  // namespace
