// Creates the fiscal schema from the text of db/schema.sql, which the build embeds (SchemaText.cpp).
#include "db/Database.h"

#include <vector>

#include "host/data/SchemaCatalog.h"

namespace fisdb {

namespace {

// The names after "CREATE TABLE" and "CREATE VIEW" in the schema, in its order.
std::vector<String> SchemaObjects() {
  const String text = UpperCase(SchemaSql());
  std::vector<String> names;
  for (const String& head : {String("CREATE TABLE "), String("CREATE VIEW ")}) {
    for (size_t at = text.find(head); at != String::npos; at = text.find(head, at + 1)) {
      size_t begin = text.find_first_not_of(" \t\r\n", at + head.size());
      size_t end = text.find_first_of(" \t\r\n(", begin);
      if (begin != String::npos && end != String::npos) names.push_back(text.substr(begin, end - begin));
    }
  }
  return names;
}

}  // namespace

bool HasFiscalSchema(const TnDMConexao& conn) {
  static const std::vector<String> objects = SchemaObjects();
  const SchemaCatalog& catalog = conn.Catalog();
  for (const String& name : objects)
    if (catalog.HasTable(name)) return true;
  return false;
}

// One transaction: all tables or none, and SQLite syncs the file once instead of once per statement.
void CreateSchema(TnDMConexao& conn) {
  conn.StartTransaction(1, true, false);
  try {
    conn.ExecScript(SchemaSql());
    conn.CommitAll(1);
  } catch (...) {
    conn.RollBack(1);
    throw;
  }
}

}  // namespace fisdb
