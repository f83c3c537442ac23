// The schema catalog: tables and column name -> declared type, read by the drivers when they open, so that
// result columns without a declared type (expressions, unions) are typed by their name.
#pragma once

#include <map>
#include <set>

#include "host/data/Connection.h"

class FISHOST_API SchemaCatalog {
 public:
  void Clear();
  void AddColumn(const String& table, const String& column, const String& declType);
  bool HasTable(const String& table) const;
  bool HasColumn(const String& table, const String& column) const;
  // The type a column name has across the schema; false when unknown, or when tables disagree.
  bool ColumnType(const String& column, SqlColumn& out) const;
  bool IsTextColumn(const String& column) const;
  int TableCount() const { return static_cast<int>(FTables.size()); }

  // A declared SQL type as a field type: DATE -> ftDate, TIMESTAMP -> ftDateTime, DOUBLE PRECISION and
  // NUMERIC -> ftFloat, INTEGER -> ftInteger, BIGINT -> ftLargeint, VARCHAR(n) -> ftString(n). False when
  // the text is empty or not a type.
  static bool TypeFromDecl(const String& declType, SqlColumn& out);

 private:
  struct Entry {
    SqlColumn Type;
    bool Ambiguous = false;
  };
  std::map<String, Entry> FColumns;            // folded column name
  std::map<String, std::set<String>> FTables;  // folded table name -> folded columns
};
