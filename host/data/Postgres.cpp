// PostgreSQL driver on libpq.
#include "host/data/Postgres.h"

bool IsPostgresTarget(const String& target) {
  String t = LowerCase(Trim(target));
  return t.rfind("postgresql://", 0) == 0 || t.rfind("postgres://", 0) == 0 || t.find("dbname=") != String::npos ||
         t.find("host=") != String::npos;
}

std::shared_ptr<SqlDriver> OpenPostgresDriver(const String& conninfo) {
  throw EDatabaseError("PostgreSQL: driver ainda não disponível");
}
