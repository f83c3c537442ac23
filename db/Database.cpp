// Creates the fiscal schema from the text of db/schema.sql, which the build embeds (SchemaText.cpp).
#include "db/Database.h"

namespace fisdb {

void CreateSchema(TnDMConexao& conn) { conn.ExecScript(SchemaSql()); }

}  // namespace fisdb
