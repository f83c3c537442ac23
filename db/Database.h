// The fiscal database as the runner creates it: the portable schema (db/schema.sql, embedded at build time)
// and the demo office written by `fisrep init-demo`.
#pragma once

#include "host/data/Connection.h"

namespace fisdb {

// The text of db/schema.sql followed by the families' db/schema/*.sql.
const char* SchemaSql();

// Runs the schema on an empty database of either engine.
void CreateSchema(TnDMConexao& conn);

// True when the database holds any table or view of the schema: a database without one was never given
// the schema (an empty file, another program's database).
bool HasFiscalSchema(const TnDMConexao& conn);

// Writes the demo office into a database holding the empty schema, in one transaction (the documents, then
// the assessments worked out from them): two companies, eight establishments in SP, RS, SC, GO and AL, the
// parties, CFOPs, options, assessed periods, book controls and a year (2026) of entries and exits. The same
// scale always gives the same rows; scale > 1 multiplies the documents per month, for benchmarks.
void CreateDemo(TnDMConexao& conn, int scale = 1);

// The families' parts of the demo (db/demo/*.cpp), run by CreateDemo after the rest in its transaction.
void WriteDemoParts(TnDMConexao& conn, int scale);

// The year the demo documents fall in.
constexpr int kDemoYear = 2026;

}  // namespace fisdb
