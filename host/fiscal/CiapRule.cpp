// The instalments of each CIAP appropriation rule.
#include "host/fiscal/CiapRule.h"

namespace CiapRule {

int Instalments(int rule) {
  static const int kMonths[] = {60, 48, 12, 36, 42, 24, 30};
  return rule >= 1 && rule <= 7 ? kMonths[rule - 1] : 48;
}

}  // namespace CiapRule
