// PDF output, written by the host: the layout's character grid mapped onto the printed page, the DejaVu Sans Mono
// faces embedded as subsets, labels aligned in their boxes, bold, lines, frames and stripes.
#pragma once

#include <iosfwd>
#include <memory>

#include "host/report/Sink.h"

class FISHOST_API PdfSink : public OutputSink {
 public:
  explicit PdfSink(std::ostream& out, const String& title = "");
  ~PdfSink() override;
  void BeginPage(const PageInfo& page) override;
  void Section(const PrintedSection& section) override;
  void EndPage(int number) override;
  void Finish() override;
  int PagesWritten() const { return FPages; }

 private:
  struct State;
  std::unique_ptr<State> F;
  int FPages = 0;
};
