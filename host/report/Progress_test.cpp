// The terminal's progress line: what it says and how often it is drawn, on a clock the test moves.
#include "host/report/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

struct TestClock {
  std::chrono::steady_clock::time_point Now{};
  ProgressLine::Clock Get() {
    return [this] { return Now; };
  }
  void Advance(std::chrono::milliseconds d) { Now += d; }
};

long Draws(const std::ostringstream& out) {
  const String s = out.str();
  return std::count(s.begin(), s.end(), '\r');
}

TEST(ProgressLine, SaysThePassTheStepThePagesAndTheTime) {
  std::ostringstream out;
  TestClock clock;
  ProgressLine line(out, clock.Get());
  EXPECT_EQ(line.Text(), "0:00");
  line.Pass(1, 1);
  line.Step(2, 8);
  line.Pages(1, 0);
  EXPECT_EQ(line.Text(), "establishment 2/8  1 page  0:00");
  line.Pages(300, 0);
  clock.Advance(std::chrono::seconds(65));
  EXPECT_EQ(line.Text(), "establishment 2/8  300 pages  1:05");

  // A two-pass print: the counting pass, then the drawing pass against the pages the first one counted.
  ProgressLine book(out, clock.Get());
  book.Pass(1, 2);
  book.Step(3, 8);
  book.Pages(2500, 0);
  EXPECT_EQ(book.Text(), "pass 1/2  establishment 3/8  2500 pages  0:00");
  book.Pass(2, 2);
  EXPECT_EQ(book.Text(), "pass 2/2  0:00");
  book.Step(1, 8);
  book.Pages(1200, 6000);
  clock.Advance(std::chrono::hours(2) + std::chrono::seconds(3));
  EXPECT_EQ(book.Text(), "pass 2/2  establishment 1/8  page 1200 of 6000  2:00:03");
}

TEST(ProgressLine, RedrawsAtMostTenTimesASecond) {
  std::ostringstream out;
  TestClock clock;
  ProgressLine line(out, clock.Get());
  for (int page = 1; page <= 1000; ++page) {
    line.Pages(page, 0);
    clock.Advance(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Draws(out), 10);
  // The last state is drawn when the line ends, whenever that is.
  line.Finish();
  EXPECT_EQ(Draws(out), 11);
  const String text = out.str();
  EXPECT_EQ(text.substr(text.rfind('\r')), "\r1000 pages  0:01\n");
  line.Finish();
  EXPECT_EQ(out.str(), text) << "ended once";
}

TEST(ProgressLine, AShorterTextCoversTheLongerOneAndNothingDrawsNothing) {
  std::ostringstream out;
  TestClock clock;
  ProgressLine line(out, clock.Get());
  line.Pass(1, 2);
  clock.Advance(std::chrono::milliseconds(100));
  line.Step(12, 40);
  clock.Advance(std::chrono::milliseconds(100));
  line.Pass(2, 2);
  EXPECT_EQ(out.str(), "\rpass 1/2  0:00\rpass 1/2  establishment 12/40  0:00\rpass 2/2  0:00" + String(21, ' '));

  std::ostringstream quiet;
  ProgressLine unused(quiet, clock.Get());
  unused.Finish();
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
