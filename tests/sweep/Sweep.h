// The prints a sweep over every report makes: each report of the plug-in folder with each run line of its own
// (the parameters that make it print its blocks on the demo office), in each text model of its layout and in its
// graphic one, in both orientations where it offers them. The layout fit test, and the sweeps that compare
// engines, scales and bad input, walk the same list.
#pragma once

#include <vector>

#include "host/report/Layout.h"
#include "host/report/PluginLoader.h"
#include "reports/common/testing/BookTest.h"

namespace sweep {

// One print of a report: the run line it comes from, its layout and the panel values.
struct Print {
  String Report;
  String Line;  // "NAME=VALUE ..." as written in the run lines
  ReportLayout Layout;
  booktest::Values Values;
  // The report and its values, as a failure names the print.
  String Describe() const;
};

// "NAME=VALUE NAME=VALUE ..." as pairs.
booktest::Values Parse(const String& line);

// The run lines of a report (one empty line when it has none of its own: it prints with its defaults).
std::vector<String> RunLines(const String& report);

// The prints of one run line of the plug-in.
std::vector<Print> Prints(const PluginInfo& info, const String& line);

// Every print of every report of the plug-in folder, in a stable order.
std::vector<Print> AllPrints();

// The prints of one shard of `shards`: the i-th print of AllPrints for every i % shards == shard, so that CTest
// runs the shards side by side.
std::vector<Print> Shard(int shard, int shards);

}  // namespace sweep
