// Progress texts of a running report, and the terminal's progress line.
#include "host/report/Progress.h"

#include <cstdio>

#include "host/report/Report.h"

// The count grows even when no report is attached. Only the text needs one, and
// TnrwReport::ProgressText passes it on only when the current pass reaches the sink.
void TnFraProgresso::IncProgressoTotal(const String& text, int n) {
  FCount += n;
  if (FRep) FRep->ProgressText(text);
}

namespace {

constexpr std::chrono::milliseconds kRedrawEvery{100};

// Whole seconds, with fractions dropped: 65 s gives "1:05", and 7203 s takes the hour form and
// gives "2:00:03".
String Elapsed(std::chrono::steady_clock::duration d) {
  const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, Clock clock) : FOut(out), FClock(std::move(clock)), FStart(FClock()) {}

void ProgressLine::Pass(int pass, int passes) {
  // A repeat of the current pass returns before the reset below, so its step and page counts
  // survive.
  if (pass == FPass && passes == FPasses) return;
  FPass = pass;
  FPasses = passes;
  FDone = FTotal = FPages = FPageTotal = 0;
  Changed();
}

void ProgressLine::Step(int done, int total) {
  if (done == FDone && total == FTotal) return;
  FDone = done;
  FTotal = total;
  Changed();
}

void ProgressLine::Pages(int pages, int total) {
  if (pages == FPages && total == FPageTotal) return;
  FPages = pages;
  FPageTotal = total;
  Changed();
}

String ProgressLine::Text() const {
  String text;
  auto add = [&](const String& part) { text += (text.empty() ? "" : "  ") + part; };
  if (FPasses > 1) add("pass " + IntToStr(FPass) + "/" + IntToStr(FPasses));
  if (FTotal > 0) add("establishment " + IntToStr(FDone) + "/" + IntToStr(FTotal));
  if (FPageTotal > 0)
    add("page " + IntToStr(FPages) + " of " + IntToStr(FPageTotal));
  else if (FPages > 0)
    add(IntToStr(FPages) + (FPages == 1 ? " page" : " pages"));
  add(Elapsed(FClock() - FStart));
  return text;
}

void ProgressLine::Changed() {
  FPending = true;
  // No timer runs here: a change inside the 100 ms stays pending until a later change comes after
  // them, or until Finish. The first change is drawn at once.
  if (FDrawn && FClock() - FLastDraw < kRedrawEvery) return;
  Draw();
}

void ProgressLine::Draw() {
  const String text = Text();
  // Over the line drawn before: blanks cover what a shorter text leaves of it.
  const size_t width = static_cast<size_t>(Length(text));
  FOut << '\r' << text << String(FDrawnWidth > width ? FDrawnWidth - width : 0, ' ') << std::flush;
  // The width is kept without the blanks, since those cells are already clear for the next draw.
  FDrawnWidth = width;
  FLastDraw = FClock();
  FDrawn = true;
  FPending = false;
}

void ProgressLine::Finish() {
  // Finish leaves both flags false, so a second call, or one on a line that never changed, writes
  // nothing.
  if (!FDrawn && !FPending) return;
  Draw();
  FOut << '\n' << std::flush;
  FDrawn = false;
  FDrawnWidth = 0;
}
