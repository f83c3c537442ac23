// Creates the fiscal schema from the text of db/schema.sql, which the build embeds (SchemaText.cpp).
#include "db/Database.h"

namespace fisdb {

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
