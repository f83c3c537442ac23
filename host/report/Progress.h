// The progress frame of a running report (TnDM, TnFraProgresso): display only. Step texts go to the
// output's progress channel (the recorder keeps them); nothing here can stop a run. And the progress line a
// terminal shows while a report prints.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>

#include "host/rtl/Classes.h"

class TnrwReport;

class FISHOST_API TnFraProgresso : public TObject {
 public:
  explicit TnFraProgresso(TnrwReport* rep) : FRep(rep) {}
  void SetEhCircular(bool b) { FCircular = b; }
  bool EhCircular() const { return FCircular; }
  void LimparExibirCountTotal() { FCount = 0; }
  void IncProgressoTotal(const String& text, int n = 1);
  int Count() const { return FCount; }

 private:
  TnrwReport* FRep;
  bool FCircular = false;
  int FCount = 0;
};

class FISHOST_API TnDM : public TComponent {
 public:
  explicit TnDM(TnrwReport* rep) : FProgresso(rep) {}
  void SetProgressoVisivel(int mode) { FVisible = mode; }
  int ProgressoVisivel() const { return FVisible; }
  TnFraProgresso* GetProgresso() { return &FProgresso; }

 private:
  TnFraProgresso FProgresso;
  int FVisible = 0;
};

// What a user waits for, on one line of the terminal: the pass of a two-pass print, the step of the report's
// own counter (an establishment, in the books), the pages so far (of the total the counting pass found) and the
// time since the line began. "pass 2/2  establishment 3/8  page 1200 of 6000  0:05". Redrawn over itself at
// most ten times a second, however often it changes; Finish draws the last state and ends the line.
class FISHOST_API ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit ProgressLine(std::ostream& out, Clock clock = &std::chrono::steady_clock::now);

  void Pass(int pass, int passes);  // a new pass counts its steps and pages afresh
  void Step(int done, int total);
  void Pages(int pages, int total);  // total 0: not known yet
  void Finish();
  String Text() const;

 private:
  void Changed();
  void Draw();

  std::ostream& FOut;
  Clock FClock;
  std::chrono::steady_clock::time_point FStart, FLastDraw;
  int FPass = 0, FPasses = 1, FDone = 0, FTotal = 0, FPages = 0, FPageTotal = 0;
  size_t FDrawnWidth = 0;
  bool FDrawn = false, FPending = false;
};
