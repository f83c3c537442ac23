// The demo office for the tests: written once per test run, engine and scale (see fixture::TestDatabase::Cached),
// then copied for each test that reads it, so that a test pays a file copy or a CREATE DATABASE ... TEMPLATE
// instead of seconds of writing. Without a cache folder (a test run by hand) each test writes its own demo.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Dialect.h"
#include "host/util/internal/TestDatabase.h"

namespace fisdb::testing {

inline void WriteDemo(fixture::TestDatabase& db, int scale) {
  CreateSchema(db.Conn());
  CreateDemo(db.Conn(), scale);
}

// The run's demo of the engine ("sqlite" or "pg") at the scale given: the SQLite file to copy, or the PostgreSQL
// database to use as a template. "" without a cache folder (or without a server for "pg").
inline String CachedDemo(const String& backend, int scale = 1) {
  return fixture::TestDatabase::Cached(backend, "demo" + std::to_string(scale),
                                       [scale](fixture::TestDatabase& db) { WriteDemo(db, scale); });
}

// A fresh demo database of the engine at the scale given, made the shared connection for the test's life;
// nullptr for "pg" without a server.
inline std::unique_ptr<fixture::TestDatabase> DemoDatabase(const String& backend, int scale = 1) {
  return fixture::TestDatabase::CreateCached(backend, "demo" + std::to_string(scale),
                                             [scale](fixture::TestDatabase& db) { WriteDemo(db, scale); });
}

// The tables of the schema with what RaiseAmounts needs of them: the amount and quantity columns (every
// DOUBLE PRECISION or NUMERIC column but the rates), whether rows belong to a company, and the first date column.
struct AmountTable {
  String Name;
  std::vector<String> Amounts;
  bool PerCompany = false;
  String Date;
};

inline bool IsRate(const String& column) {
  for (const char* prefix : {"ALIQ", "PERC", "FATOR"})
    if (column.rfind(prefix, 0) == 0) return true;
  // An exchange rate and the value of one fiscal unit: prices of a unit, not amounts that add up.
  return column == "VALORCOTACAO" || column == "VALORUPF";
}

inline std::vector<AmountTable> AmountTables() {
  static const std::regex create(R"(^\s*CREATE\s+TABLE\s+(\w+))", std::regex::icase);
  static const std::regex alter(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ADD\s+COLUMN\s+(\w+)\s+(\w+))", std::regex::icase);
  // A column's name and the first word of its type (table constraints give words that are no type).
  static const std::regex column(R"(^\s*(\w+)\s+(\w+))");
  std::vector<AmountTable> tables;
  std::map<String, size_t> at;
  auto add = [](AmountTable& t, const String& name, const String& type) {
    const String n = UpperCase(name), ty = UpperCase(type);
    if (n == "CODIGOEMPRESA") t.PerCompany = true;
    if (ty == "DATE" && t.Date.empty()) t.Date = n;
    if ((ty == "DOUBLE" || ty == "NUMERIC") && !IsRate(n)) t.Amounts.push_back(n);
  };
  for (const String& statement : SplitSqlScript(SchemaSql())) {
    std::vector<String> lines;  // without comment lines
    std::istringstream in(statement);
    for (String line; std::getline(in, line);)
      if (!Trim(line).empty() && Trim(line).rfind("--", 0) != 0) lines.push_back(line);
    std::smatch m;
    if (lines.empty()) continue;
    if (std::regex_search(lines[0], m, create)) {
      at[UpperCase(m[1].str())] = tables.size();
      tables.push_back({UpperCase(m[1].str()), {}, false, ""});
      for (size_t i = 1; i < lines.size(); ++i)
        if (std::regex_search(lines[i], m, column)) add(tables.back(), m[1].str(), m[2].str());
    } else if (std::regex_search(lines[0], m, alter)) {
      const auto t = at.find(UpperCase(m[1].str()));
      if (t != at.end()) add(tables[t->second], m[2].str(), m[3].str());
    }
  }
  return tables;
}

// The widest amount below a billion.
constexpr double kWidestAmount = 999999999.99;

// Multiplies every amount and quantity column of the schema by a whole factor of its own, the same in every table
// that has the column (a name means the same thing everywhere), so that its largest total of a company's month comes
// just below a billion: the widest total "#,##0.00" gives a large office in 14 characters. Rates stay as they are.
inline void RaiseAmounts(TnDMConexao& conn) {
  const std::vector<AmountTable> tables = AmountTables();
  std::map<String, double> largest;  // column -> its largest total of a company's month, in any table
  for (const AmountTable& t : tables) {
    if (t.Amounts.empty()) continue;
    String groups;
    if (t.PerCompany) groups = "CODIGOEMPRESA";
    if (!t.Date.empty())
      groups += (groups.empty() ? "" : ", ") + String("EXTRACT(YEAR FROM ") + t.Date + "), EXTRACT(MONTH FROM " +
                t.Date + ")";
    String sums;
    for (const String& c : t.Amounts) sums += (sums.empty() ? "" : ", ") + String("SUM(ABS(") + c + ")) " + c;
    std::unique_ptr<TnClientDataSet> ds(
        conn.ExecuteQuery("select " + sums + " from " + t.Name + (groups.empty() ? "" : " group by " + groups)));
    for (ds->First(); !ds->Eof(); ds->Next())
      for (size_t i = 0; i < t.Amounts.size(); ++i) {
        const TField* f = ds->Fields(static_cast<int>(i));
        if (!f->IsNull()) largest[t.Amounts[i]] = std::max(largest[t.Amounts[i]], f->AsFloat());
      }
  }
  std::map<String, double> factor;
  for (const auto& [column, total] : largest)
    if (total > 0 && total * 2 <= kWidestAmount) factor[column] = std::floor(kWidestAmount / total);
  conn.StartTransaction(1, true, false);
  for (const AmountTable& t : tables) {
    String sets;
    for (const String& c : t.Amounts)
      if (factor.count(c)) sets += (sets.empty() ? "" : ", ") + c + " = " + c + " * " + FormatFloat("0", factor[c]);
    if (!sets.empty()) conn.ExecSQL("update " + t.Name + " set " + sets);
  }
  conn.CommitAll(1);
}

// The demo with its amounts and quantities raised (RaiseAmounts), made once per test run and engine like the demo.
inline std::unique_ptr<fixture::TestDatabase> LargeAmountsDemo(const String& backend) {
  return fixture::TestDatabase::CreateCached(backend, "demo-large-amounts", [](fixture::TestDatabase& db) {
    WriteDemo(db, 1);
    RaiseAmounts(db.Conn());
  });
}

}  // namespace fisdb::testing
