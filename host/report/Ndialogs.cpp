// The dialog service in its three modes.
#include "host/report/Ndialogs.h"

#include <iostream>

#include "host/data/Nutil.h"
#include "host/report/Sink.h"

namespace {

// Lower case without accents, so that an answer typed as "nao" picks "Não".
String Plain(const String& s) {
  // Only lower-case letters are needed because the text is lowered before the replacements.
  static const std::pair<const char*, const char*> accents[] = {
      {"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"é", "e"}, {"ê", "e"}, {"í", "i"},
      {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ú", "u"}, {"ü", "u"}, {"ç", "c"}};
  String out = AnsiLowerCase(Trim(s));
  for (auto [from, to] : accents) out = StringReplace(out, from, to, rfReplaceAll);
  return out;
}

// An empty answer takes the first button. Captions are tried before numbers, so a button captioned
// "2" wins over the second position. The result is a 0-based index, or -1 when nothing matches.
int MatchButton(const String& answer, const std::vector<String>& buttons) {
  String a = Plain(answer);
  if (a.empty()) return 0;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (a == Plain(buttons[i])) return static_cast<int>(i);
  // Text that is not a number becomes 0, which lies outside the range from 1 to the number of
  // buttons.
  int n = StrToIntDef(a, 0);
  if (n >= 1 && n <= static_cast<int>(buttons.size())) return n - 1;
  return -1;
}

}  // namespace

DialogService& DialogService::Instance() {
  static DialogService service;
  return service;
}

void DialogService::SetMode(DialogMode mode) {
  FMode = mode;
  // Scripted runs count as unattended too; only Interactive clears the flag.
  Nutil::SetUnattended(mode != DialogMode::Interactive);
}

void DialogService::QueueAnswers(const std::vector<String>& answers) {
  FQueue.insert(FQueue.end(), answers.begin(), answers.end());
}

void DialogService::Reset() {
  FQueue.clear();
  FAsked.clear();
  FObserver = nullptr;
  SetMode(DialogMode::Unattended);
}

int DialogService::Ask(const String& text, int kind, const std::vector<String>& buttons) {
  // With no buttons given, "OK" stands in, so index 0 exists in each mode.
  const std::vector<String> shown = buttons.empty() ? std::vector<String>{"OK"} : buttons;
  int chosen = 0;
  bool automatic = false;
  switch (FMode) {
    case DialogMode::Unattended:
      automatic = true;
      break;
    case DialogMode::Scripted: {
      if (FQueue.empty()) throw Exception("diálogo inesperado: " + text);
      String answer = FQueue.front();
      // The answer is removed before it is matched, so one that fits no button is used up as well.
      FQueue.erase(FQueue.begin());
      chosen = MatchButton(answer, shown);
      if (chosen < 0) throw Exception("resposta \"" + EchoText(answer) + "\" não é um botão do diálogo: " + text);
      break;
    }
    case DialogMode::Interactive: {
      for (;;) {
        std::cerr << '\n' << text << '\n';
        for (size_t i = 0; i < shown.size(); ++i) std::cerr << "  " << i + 1 << ") " << shown[i] << '\n';
        std::cerr << "> " << std::flush;
        String line;
        if (!std::getline(std::cin, line)) {
          automatic = true;  // the terminal went away: take the default
          break;
        }
        chosen = MatchButton(line, shown);
        if (chosen >= 0) break;
      }
      // An earlier unmatched line may have left chosen at -1, which would index outside shown
      // below when input ends.
      if (automatic) chosen = 0;
      break;
    }
  }
  // Reached only when a button was chosen; a scripted dialog that throws is neither recorded nor
  // passed to the observer.
  FAsked.push_back({text, shown[static_cast<size_t>(chosen)], automatic});
  if (FObserver) FObserver->Dialog(text, shown[static_cast<size_t>(chosen)], automatic);
  return chosen;
}

int Ndialogs::nMessageDlg(const String& text, int kind, const std::vector<String>& buttons, int, int, int) {
  return DialogService::Instance().Ask(text, kind, buttons);
}
