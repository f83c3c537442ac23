// Fuzz target: the SQL tokenizer and the dialect adapter of both engines. Tokens must join back to the
// exact text, and translation either succeeds or raises the clear EDatabaseError.
#include "fuzz/FuzzCommon.h"
#include "host/data/Dialect.h"
#include "host/data/SchemaCatalog.h"

namespace {

const SchemaCatalog& Catalog() {
  static const SchemaCatalog catalog = [] {
    SchemaCatalog c;
    c.AddColumn("LCTOFIS", "CODIGOEMPRESA", "INTEGER");
    c.AddColumn("LCTOFIS", "DATALCTOFIS", "DATE");
    c.AddColumn("LCTOFIS", "CHAVELCTOFIS", "BIGINT");
    c.AddColumn("LCTOFIS", "VALORCONTABIL", "DOUBLE PRECISION");
    c.AddColumn("LCTOFIS", "ESPECIENF", "VARCHAR(5)");
    c.AddColumn("PESSOA", "PRODUTRURAL", "VARCHAR(1)");
    c.AddColumn("CFOP", "CODIGOCFOP", "VARCHAR(4)");
    return c;
  }();
  return catalog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const String sql = fuzzutil::Text(data, size);
  const auto tokens = TokenizeSql(sql);
  if (JoinSqlTokens(tokens) != sql) fuzzutil::Fail("tokens do not join back to the text", sql);
  for (const auto& t : tokens)
    if (t.Text.empty() && t.Kind != SqlTokenKind::Param) fuzzutil::Fail("empty token", sql);
  for (SqlEngine engine : {SqlEngine::SQLite, SqlEngine::PostgreSQL}) {
    try {
      TranslatedSql out = TranslateSql(sql, engine, &Catalog());
      // The engine text must not carry a named parameter any more: every one became a placeholder.
      for (const auto& t : TokenizeSql(out.Text))
        if (t.Kind == SqlTokenKind::Param) fuzzutil::Fail("named parameter left after translation", sql);
    } catch (const EDatabaseError&) {
    }
  }
  try {
    SplitSqlScript(sql);
  } catch (const EDatabaseError&) {
  }
  return 0;
}
