// Schema catalog and the mapping of declared SQL types to field types.
#include "host/data/SchemaCatalog.h"

#include <cctype>

#include "host/data/Field.h"

// Keeps two maps filled by AddColumn: the columns of each table, and one merged type per column
// name across all tables. Names are folded on the way in and on look-up, so case does not matter.
// A name whose declarations cannot be reconciled stays known to HasColumn, but ColumnType refuses
// it. Clear empties both maps together.
void SchemaCatalog::Clear() {
  FColumns.clear();
  FTables.clear();
}

// Matches by substring, so the order counts: BIGINT and SMALLINT contain INT and must be tested
// before it. VARCHAR(60) gives ftString with size 60; for NUMERIC(15,2) the 15 is read but
// dropped, since only texts keep a size.
bool SchemaCatalog::TypeFromDecl(const String& declType, SqlColumn& out) {
  String t = UpperCase(Trim(declType));
  if (t.empty()) return false;
  int size = 0;
  auto paren = t.find('(');
  if (paren != String::npos) {
    size = std::atoi(t.c_str() + paren + 1);
    t = Trim(t.substr(0, paren));
  }
  auto has = [&](const char* s) { return t.find(s) != String::npos; };
  out.Size = 0;
  if (has("CHAR") || has("TEXT") || has("CLOB")) {
    out.Type = ftString;
    out.Size = size;
  } else if (has("TIMESTAMP") || has("DATETIME")) {
    out.Type = ftDateTime;
  } else if (t == "DATE") {
    out.Type = ftDate;
  } else if (t == "TIME") {
    out.Type = ftTime;
  } else if (has("BIGINT") || t == "INT8") {
    out.Type = ftLargeint;
  } else if (has("SMALLINT") || t == "INT2") {
    out.Type = ftSmallint;
  } else if (has("INT")) {
    out.Type = ftInteger;
  } else if (has("BOOL")) {
    out.Type = ftBoolean;
  } else if (has("DOUBLE") || has("REAL") || has("FLOA") || has("NUMERIC") || has("DECIMAL") || has("MONEY")) {
    out.Type = ftFloat;
  } else {
    return false;
  }
  return true;
}

void SchemaCatalog::AddColumn(const String& table, const String& column, const String& declType) {
  String col = FoldCase(column);
  FTables[FoldCase(table)].insert(col);
  SqlColumn type;
  type.Name = column;
  if (!TypeFromDecl(declType, type)) type.Type = ftUnknown;
  // A first declaration of unreadable type starts out ambiguous, and later readable ones do not
  // repair it.
  auto [it, fresh] = FColumns.emplace(col, Entry{type, type.Type == ftUnknown});
  if (fresh) return;
  Entry& e = it->second;
  if (e.Ambiguous) return;
  if (e.Type.Type == type.Type) {
    e.Type.Size = std::max(e.Type.Size, type.Size);
  } else if ((e.Type.Type == ftInteger && type.Type == ftLargeint) ||
             (e.Type.Type == ftLargeint && type.Type == ftInteger) ||
             (e.Type.Type == ftSmallint && (type.Type == ftInteger || type.Type == ftLargeint))) {
    // Smallint meeting integer becomes integer; a largeint on either side wins.
    e.Type.Type = type.Type == ftLargeint || e.Type.Type == ftLargeint ? ftLargeint : ftInteger;
  } else if (e.Type.Type == ftInteger && type.Type == ftSmallint) {
    // the wider one stays
  } else {
    // For example, a name that is a date in one table and a text in another.
    e.Ambiguous = true;
  }
}

bool SchemaCatalog::HasTable(const String& table) const { return FTables.count(FoldCase(table)) != 0; }

bool SchemaCatalog::HasColumn(const String& table, const String& column) const {
  auto it = FTables.find(FoldCase(table));
  return it != FTables.end() && it->second.count(FoldCase(column)) != 0;
}

// Sets only Type and Size, and leaves out untouched on False.
bool SchemaCatalog::ColumnType(const String& column, SqlColumn& out) const {
  auto it = FColumns.find(FoldCase(column));
  if (it == FColumns.end() || it->second.Ambiguous) return false;
  out.Type = it->second.Type.Type;
  out.Size = it->second.Type.Size;
  return true;
}

bool SchemaCatalog::IsTextColumn(const String& column) const {
  SqlColumn c;
  return ColumnType(column, c) && c.Type == ftString;
}
