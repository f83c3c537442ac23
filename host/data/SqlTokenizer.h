// A lexer for the report SQL dialect: the binder and the dialect adapters work on its tokens, so that
// string literals, quoted identifiers and comments are never mistaken for parameters or keywords.
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"

enum class SqlTokenKind {
  Space,        // blanks and line breaks
  Comment,      // -- to end of line, /* ... */
  Word,         // identifier or keyword (letters, digits, _, $, any non-ASCII character)
  QuotedIdent,  // "name" with "" inside
  String,       // 'text' with '' inside
  Number,       // 12, 1.5, .5, 1e3
  Param,        // :name (Text holds the name without the colon)
  Symbol        // punctuation and operators: ( ) , ; . + - * / % = < > <= >= <> != || :: { } ? [ ]
};

struct SqlToken {
  SqlTokenKind Kind;
  String Text;                              // as written (for Param: the name only)
  bool Is(const char* symbolOrWord) const;  // a symbol, or a word compared case-insensitively
  bool Blank() const { return Kind == SqlTokenKind::Space || Kind == SqlTokenKind::Comment; }
  // A literal, quoted name or block comment the text ended inside.
  bool Unterminated() const;
};

// Splits sql into tokens that concatenate back to the same text (with ":" restored before parameter names).
// An unterminated literal or comment runs to the end of the text.
FISHOST_API std::vector<SqlToken> TokenizeSql(const String& sql);
FISHOST_API String JoinSqlTokens(const std::vector<SqlToken>& tokens);
