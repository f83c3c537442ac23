/*
 * Converts shortcut texts to numeric codes and back, and keeps the toolbar actions of a form that
 * draws nothing. Each button becomes an entry in the form's action list, found again by name and
 * run through Execute, which hands the action itself to the handler.
 */
#include "host/report/FrmVisual.h"

namespace {
constexpr int kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;
constexpr int kVkF1 = 0x70;
}  // namespace

TShortCut TextToShortCut(const String& text) {
  String t = UpperCase(Trim(text));
  int mods = 0;
  // Prefixes are accepted in any order.
  for (;;) {
    if (t.rfind("CTRL+", 0) == 0) {
      mods |= kCtrl;
      t = t.substr(5);
    } else if (t.rfind("SHIFT+", 0) == 0) {
      mods |= kShift;
      t = t.substr(6);
    } else if (t.rfind("ALT+", 0) == 0) {
      mods |= kAlt;
      t = t.substr(4);
    } else {
      break;
    }
  }
  int n = 0;
  if (t.size() < 2 || t[0] != 'F' || !TryStrToInt(t.substr(1), n) || n < 1 || n > 12) return 0;
  // "Ctrl+F5" gives 0x4000 | 0x74 = 0x4074.
  return mods | (kVkF1 + n - 1);
}

String ShortCutToText(TShortCut s) {
  if (s == 0) return "";
  String out;
  if (s & kCtrl) out += "Ctrl+";
  if (s & kShift) out += "Shift+";
  if (s & kAlt) out += "Alt+";
  // Modifiers come out in a fixed order, so "Shift+Ctrl+F2" returns as "Ctrl+Shift+F2".
  return out + "F" + IntToStr((s & 0xFF) - kVkF1 + 1);
}

bool TAction::Execute() {
  if (!Enabled || !OnExecute) return false;
  OnExecute(this);
  return true;
}

TAction* TnActionList::Add(const String& name) {
  // Held by pointer, so an action keeps its address when the list grows.
  FActions.push_back(std::make_unique<TAction>());
  FActions.back()->Name = name;
  return FActions.back().get();
}

TAction* TnActionList::FindAction(const String& name) const {
  for (const auto& a : FActions)
    if (SameText(a->Name, name)) return a.get();
  return nullptr;
}

TAction* TnFrmVisual::CriarToolButton(const String& name, const String& caption, int imageIndex, TNotifyEvent handler,
                                      TShortCut shortCut, int, int, bool, bool, bool, void*, const String&) {
  // Adding a button again under the same name updates its action in place, so pointers already
  // handed out stay valid.
  TAction* a = FActionList.FindAction("act" + name);
  if (!a) a = FActionList.Add("act" + name);
  a->Caption = caption;
  a->ImageIndex = imageIndex;
  a->ShortCut = shortCut;
  a->OnExecute = std::move(handler);
  a->Enabled = true;
  return a;
}

TObject* GetParentForm(TObject* control, bool) { return dynamic_cast<TnFrmVisual*>(control) ? control : nullptr; }
