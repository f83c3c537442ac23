// Dialogs a report may ask. They never block a run without a terminal: unattended, every dialog takes its
// default (the first button) at once and is noted for the runner; scripted, answers come from a queue.
#pragma once

#include <vector>

#include "host/rtl/SysUtils.h"

class OutputSink;

namespace Ndialogs {
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
// The index of the button chosen (0 = the first).
FISHOST_API int nMessageDlg(const String& text, int kind, const std::vector<String>& buttons, int i1 = 0, int i2 = 0,
                            int i3 = 0);
}  // namespace Ndialogs

enum class DialogMode { Unattended, Interactive, Scripted };

struct DialogRecord {
  String Text;
  String Answer;
  bool Automatic = false;
};

class FISHOST_API DialogService {
 public:
  static DialogService& Instance();
  // Unattended also makes Nutil::EhCloud and Nutil::EhHttpExe true.
  void SetMode(DialogMode mode);
  DialogMode Mode() const { return FMode; }
  // Scripted answers: a button caption (accents and case ignored: "nao" = "Não") or its 1-based number.
  void QueueAnswers(const std::vector<String>& answers);
  void SetObserver(OutputSink* sink) { FObserver = sink; }
  OutputSink* Observer() const { return FObserver; }
  const std::vector<DialogRecord>& Asked() const { return FAsked; }
  void Reset();  // unattended, no answers, nothing asked

  int Ask(const String& text, int kind, const std::vector<String>& buttons);

 private:
  DialogMode FMode = DialogMode::Unattended;
  std::vector<String> FQueue;
  std::vector<DialogRecord> FAsked;
  OutputSink* FObserver = nullptr;
};
