// The checks a report's parameters pass before the report runs, the same for every report: each value given
// against the kind and bounds its panel declares, then the panel's start/end pairs. Every fault is one line that
// names the parameter and quotes its value, cut and escaped.
#pragma once

#include <vector>

#include "host/report/Layout.h"

class FISHOST_API EParamError : public Exception {
 public:
  using Exception::Exception;
};

// What a parameter may hold when its panel sets no bound of its own.
namespace paramlimits {
inline constexpr int kFirstYear = 1900, kLastYear = 2100;
inline constexpr double kAmount = 1e13;  // amounts stay below it
inline constexpr int kListItems = 1000;
inline constexpr int kCodeLength = 9;  // characters of a code (digits of each number of a range list)
inline constexpr int kTextLength = 200;
inline constexpr int kMonths = 120;  // the span of a start/end pair of dates
}  // namespace paramlimits

struct GivenParam {
  const ParamDef* Def;
  String Value;  // as the report gets it (a state in capitals)
};

// A start and an end of one kind, named alike: pDataInicial/pDataFinal, pLctoIni/pLctoFin, pDataIniApur/pDataFimApur,
// pDataAnterior/pDataAtual.
struct ParamPair {
  const ParamDef* Start;
  const ParamDef* End;
};
FISHOST_API std::vector<ParamPair> ParamPairs(const ReportLayout& layout);

// The line that says why the value does not suit the parameter ("parameter pX: \"abc\" is not ..."); "" when it
// does (an empty value always does: the report's default).
FISHOST_API String ParamValueFault(const ParamDef& def, const String& value);

// What the panel says of a parameter's bounds beyond its kind, for the panel's listing ("1 to 99", "up to 4
// digits", "at most 36 months from pCompetInicial"); "" when it says nothing particular.
FISHOST_API String ParamBounds(const ReportLayout& layout, const ParamDef& def);

// The "NAME=VALUE" texts of a run against the panel of its layout: the names, each value, and the pairs over the
// values given or the panel's defaults. EParamError on the first fault. An end before its start is left to the
// report where the panel says the report refuses it with a message of its own.
FISHOST_API std::vector<GivenParam> CheckRunParams(const ReportLayout& layout, const std::vector<String>& given);
