// The accounting history text.
#include "host/data/NutilHist.h"

namespace Nutil {

String MontarHist(const String& templ, const String& complement) {
  // Only the right end is trimmed, so leading blanks of the template stay; "Vlr NF " with "123"
  // still gets a single joining blank.
  const String base = TrimRight(templ);
  if (Trim(base).empty()) return complement;
  const size_t at = base.find('#');
  if (at != String::npos) return base.substr(0, at) + complement + base.substr(at + 1);
  return complement.empty() ? base : base + " " + complement;
}

}  // namespace Nutil
