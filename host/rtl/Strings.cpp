// String functions of the runtime: positions and lengths count code points of UTF-8 text, and case
// handling knows the accented Latin letters.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/rtl/SysUtils.h"
#include "host/rtl/internal/Utf8.h"

namespace rtl_internal {

// Decodes UTF-8 one code point at a time and builds case mapping, comparison, copying, replacing
// and echoing of text on that. NextCodePoint moves i past what it read; the loops that call it
// depend on its moving at least one byte, and it needs i below the size on entry. A malformed byte
// is returned as its own value with a step of one. Callers see 1-based character positions while
// the code works in byte offsets, with ByteOffsetOf converting for Copy. UpperCase, LowerCase and
// CompareText work on bytes and fold only ASCII letters.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  unsigned char b = p[i];
  int len = 0;
  char32_t c = 0;
  if (b < 0x80) {
    ++i;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    // For é, bytes C3 A9, the lead gives 3 and the loop below makes (3 << 6) | 0x29 = 0xE9.
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    c = b & 0x07;
  } else {
    // A stray byte comes back with a value between 0x80 and 0xFF, like a real code point there;
    // only the one-byte step tells them apart.
    ++i;
    return b;
  }
  if (i + static_cast<size_t>(len) > n) {
    ++i;
    return b;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char cb = p[i + static_cast<size_t>(k)];
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += static_cast<size_t>(len);
  return c;
}

// The inverse of NextCodePoint for well-formed text: 0xE9 becomes C3 A9. Surrogates are encoded
// like other values, so EchoText tests for them itself.
void AppendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// Latin Extended-A pairs: most blocks alternate upper (even) / lower (odd); these alternate odd / even.
bool OddUpperBlock(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

}  // namespace

char32_t ToUpperLatin(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  // Without this exit the parity rule below would turn 0x149 and 0x17F into their unrelated lower
  // neighbours.
  if (c < 0x100 || c > 0x17F || c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F) return c;
  // In these blocks 0x13A goes to 0x139; elsewhere 0x101 goes to 0x100.
  if (OddUpperBlock(c)) return (c % 2 == 0) ? c - 1 : c;
  return (c % 2 == 1) ? c - 1 : c;
}

char32_t ToLowerLatin(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if (c < 0x100 || c > 0x17F || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
  if (OddUpperBlock(c)) return (c % 2 == 1) ? c + 1 : c;
  return (c % 2 == 0) ? c + 1 : c;
}

// Key for case-insensitive comparison, lower case but for two letters: the long s joins s, and İ
// keeps apart from i, to which ToLowerLatin would map it.
char32_t FoldLatin(char32_t c) {
  if (c == 0x17F) return 's';
  if (c == 0x130) return c;  // no simple folding for the dotted capital I
  return ToLowerLatin(c);
}

char32_t BaseLatin(char32_t c) {
  // Unaccented lower-case letter for U+00C0..U+017F; '*' marks a code point that is no letter.
  static const char kLatin1[] =
      "aaaaaaaceeeeiiiidnooooo*ouuuuyts"
      "aaaaaaaceeeeiiiidnooooo*ouuuuyty";
  static const char kExtA[] =
      "aaaaaa"
      "cccccccc"
      "dddd"
      "eeeeeeeeee"
      "gggggggg"
      "hhhh"
      "iiiiiiiiii"
      "ii"
      "jj"
      "kkk"
      "llllllllll"
      "nnnnnnnnn"
      "oooooooo"
      "rrrrrr"
      "ssssssss"
      "tttttt"
      "uuuuuuuuuuuu"
      "ww"
      "yyy"
      "zzzzzz"
      "s";
  // 64 and 128 entries plus the terminator: one letter more or less in a run would shift the base
  // of each code point after it.
  static_assert(sizeof(kLatin1) == 65 && sizeof(kExtA) == 129);
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xFF) {
    char b = kLatin1[c - 0xC0];
    return b == '*' ? c : static_cast<char32_t>(b);
  }
  if (c >= 0x100 && c <= 0x17F) return static_cast<char32_t>(kExtA[c - 0x100]);
  return c;
}

// Bytes taken by the first n code points: for ação and 2 that is 3, one for a and two for ç. Past
// the end it stops at s.size(), and n of zero or less gives 0.
size_t ByteOffsetOf(const std::string& s, int n) {
  size_t i = 0;
  while (n > 0 && i < s.size()) {
    NextCodePoint(s, i);
    --n;
  }
  return i;
}

}  // namespace rtl_internal

using namespace rtl_internal;

namespace {

template <class F>
String MapCodePoints(const String& s, F f) {
  String out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t c = NextCodePoint(s, i);
    char32_t m = f(c);
    if (m == c)
      out.append(s, start, i - start);  // keeps malformed bytes as they were
    else
      AppendCodePoint(out, m);
  }
  return out;
}

// Compares code point sequences mapped by f; returns <0, 0, >0.
template <class F>
int CompareMapped(const String& a, const String& b, F f) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = f(NextCodePoint(a, i));
    char32_t y = f(NextCodePoint(b, j));
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// Counts the bytes that are not continuation bytes, so Í, two bytes, is 1. Stray continuation
// bytes add nothing, though NextCodePoint steps over each as a character.
int Length(const String& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

String Copy(const String& s, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0) return String();
  size_t from = ByteOffsetOf(s, index - 1);
  if (from >= s.size()) return String();
  size_t to = from;
  // For ação, index 2 and count 2, from is 1 and to moves on to 5, giving çã.
  while (count > 0 && to < s.size()) {
    NextCodePoint(s, to);
    --count;
  }
  return s.substr(from, to - from);
}

int Pos(const String& sub, const String& s) {
  if (sub.empty()) return 0;
  size_t at = s.find(sub);
  if (at == String::npos) return 0;
  // at is a byte offset; counting the lead bytes before it gives the 1-based character position.
  // For o in ação, at is 5 and three characters come before, so the result is 4.
  int n = 1;
  for (size_t k = 0; k < at; ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) ++n;
  return n;
}

String Trim(const String& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

String TrimLeft(const String& s) {
  size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return s.substr(b);
}

String TrimRight(const String& s) {
  size_t e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return s.substr(0, e);
}

String StringOfChar(const String& ch, int count) {
  String out;
  if (count <= 0 || ch.empty()) return out;
  size_t i = 0;
  NextCodePoint(ch, i);  // one character, as the Char argument it stands for
  out.reserve(i * static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) out.append(ch, 0, i);
  return out;
}

String StringOfChar(char ch, int count) { return count > 0 ? String(static_cast<size_t>(count), ch) : String(); }

String StringReplace(const String& s, const String& oldPattern, const String& newPattern, int flags) {
  // Without this, replacing all of an empty pattern would match at the same place for ever.
  if (oldPattern.empty()) return s;
  const bool all = (flags & rfReplaceAll) != 0;
  if (!(flags & rfIgnoreCase)) {
    String out;
    size_t from = 0;
    for (;;) {
      size_t at = s.find(oldPattern, from);
      if (at == String::npos) break;
      out.append(s, from, at - from);
      out += newPattern;
      // The search goes on in s after the match, so inserted text is not replaced again, and aa in
      // aaa matches once.
      from = at + oldPattern.size();
      if (!all) break;
    }
    out.append(s, from, String::npos);
    return out;
  }
  // Case-insensitive: match folded code points at each character boundary of s.
  String out;
  // copied is the first byte of s not yet written to out; unmatched text is added in one piece at
  // the next match or at the end.
  size_t i = 0, copied = 0;
  while (i < s.size()) {
    size_t a = i, b = 0;
    bool match = true;
    while (b < oldPattern.size()) {
      if (a >= s.size() || FoldLatin(NextCodePoint(s, a)) != FoldLatin(NextCodePoint(oldPattern, b))) {
        match = false;
        break;
      }
    }
    if (match) {
      out.append(s, copied, i - copied);
      out += newPattern;
      // a, not oldPattern.size(), marks the end of the match: a two-byte ſ can match a one-byte s.
      i = copied = a;
      if (!all) break;
      continue;
    }
    NextCodePoint(s, i);
  }
  out.append(s, copied, String::npos);
  return out;
}

String UpperCase(const String& s) {
  String out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

String LowerCase(const String& s) {
  String out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

String AnsiUpperCase(const String& s) { return MapCodePoints(s, ToUpperLatin); }
String AnsiLowerCase(const String& s) { return MapCodePoints(s, ToLowerLatin); }

int CompareText(const String& a, const String& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    int x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return x - y;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const String& a, const String& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// Agua against Água ties on the base letters, and the accent then decides: a is below á, so the
// result is -1. Água against ÁGUA is 0.
int AnsiCompareText(const String& a, const String& b) {
  // Letters sort by their unaccented form first, so "Água" stays among the A words; accents decide
  // only between otherwise equal texts, and case never does.
  int primary = CompareMapped(a, b, BaseLatin);
  if (primary != 0) return primary;
  return CompareMapped(a, b, FoldLatin);
}

bool AnsiSameText(const String& a, const String& b) { return CompareMapped(a, b, FoldLatin) == 0; }

bool AnsiMatchText(const String& text, std::initializer_list<String> values) {
  for (const String& v : values)
    if (AnsiSameText(text, v)) return true;
  return false;
}

bool AnsiContainsText(const String& text, const String& sub) {
  if (sub.empty()) return true;
  return FoldCase(text).find(FoldCase(sub)) != String::npos;
}

String QuotedStr(const String& s) {
  String out;
  out.reserve(s.size() + 2);
  out += '\'';
  for (char c : s) {
    // Doubling the quote keeps it inside the literal, as SQL and Pascal read it: d'água becomes
    // 'd''água'.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

namespace {

// The escape a message shows for a character a terminal would act on or hide, "" for a printable one.
String ControlEscape(char32_t c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  char buf[16];
  if (c < 0x20 || c == 0x7F) {
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
    return buf;
  }
  // C1 controls, direction marks, line separators and bidirectional overrides: they are mostly
  // invisible but can break or reorder the line that shows them.
  const bool hidden = (c >= 0x80 && c < 0xA0) || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
  if (!hidden) return String();
  std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

String EchoText(const String& s, int maxChars) {
  String out;
  int shown = 0;
  size_t fits = 0;  // the bytes of out that leave room for the ellipsis
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    const char32_t c = NextCodePoint(s, i);
    String piece = ControlEscape(c);
    // The length test catches overlong forms of ASCII: C0 8A decodes to a line feed, yet encodes
    // back to one byte.
    if (c >= 0x80 || i - start > 1) {
      // Valid only when the code point encodes back to the bytes read: no overlong forms, no surrogates and
      // nothing past U+10FFFF; anything else is shown byte by byte.
      String again;
      AppendCodePoint(again, c);
      if (i - start < 2 || again.compare(0, String::npos, s, start, i - start) != 0 || (c >= 0xD800 && c <= 0xDFFF) ||
          c > 0x10FFFF) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(s[start]));
        piece = buf;
        // Goes back to the byte after the bad one, so that what follows is decoded afresh.
        i = start + 1;
      }
    }
    const int width = piece.empty() ? 1 : static_cast<int>(piece.size());
    // With maxChars 5, abcde is returned whole; for abcdef, fits is still 4 when f does not fit,
    // and the result is abcd…, five characters again.
    if (shown + width > maxChars) {
      out.resize(fits);
      return out + "…";
    }
    if (piece.empty())
      out.append(s, start, i - start);
    else
      out += piece;
    shown += width;
    if (shown <= maxChars - 1) fits = out.size();
  }
  return out;
}

String FoldCase(const String& s) { return MapCodePoints(s, FoldLatin); }

bool SameName(const String& a, const String& b) {
  // A quick way out for identical names; the folded comparison below would give the same answer.
  if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  return CompareMapped(a, b, FoldLatin) == 0;
}
