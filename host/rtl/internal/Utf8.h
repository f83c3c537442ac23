// UTF-8 walking and the case tables of the runtime's string functions (ASCII, Latin-1 supplement and
// Latin Extended-A, which cover the Portuguese and the other Latin texts the reports print).
#pragma once

#include <cstddef>
#include <string>

namespace rtl_internal {

// Decodes the code point starting at s[i] and advances i. A malformed byte reads as itself (Latin-1),
// so that no input is ever lost or crashes the walk.
char32_t NextCodePoint(const std::string& s, size_t& i);
void AppendCodePoint(std::string& out, char32_t c);

char32_t ToUpperLatin(char32_t c);
char32_t ToLowerLatin(char32_t c);
// Simple case folding (lower case, with the long s folded to s).
char32_t FoldLatin(char32_t c);
// The folded letter without its accent, the primary sort weight.
char32_t BaseLatin(char32_t c);

// Byte offset of the code point with 0-based index n (s.size() when past the end).
size_t ByteOffsetOf(const std::string& s, int n);

}  // namespace rtl_internal
