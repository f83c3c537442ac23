// The progress frame of a running report (TnDM, TnFraProgresso): display only. Step texts go to the
// output's progress channel (the recorder keeps them); nothing here can stop a run.
#pragma once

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
