// The parameter panel's form as a report sees it: a toolbar whose buttons run actions of the form's action list.
// Headless, the runner builds one per panel; a report adds its buttons in DepoisConfigurar and finds their actions
// by "act" + the button's name. Actions are listed by `fisrep params` and fired by `fisrep action`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/rtl/Classes.h"

using TShortCut = int;
// "F1" to "F12", optionally after "Ctrl+", "Shift+", "Alt+"; 0 for any other text.
FISHOST_API TShortCut TextToShortCut(const String& text);
FISHOST_API String ShortCutToText(TShortCut shortCut);

using TNotifyEvent = std::function<void(TObject*)>;

class FISHOST_API TAction : public TObject {
 public:
  String Name, Caption;
  int ImageIndex = -1;
  TShortCut ShortCut = 0;
  bool Enabled = true;
  TNotifyEvent OnExecute;
  // Runs the handler when enabled; false when disabled or without one.
  bool Execute();
};

class FISHOST_API TnActionList : public TObject {
 public:
  TAction* Add(const String& name);
  // nullptr when there is none of that name (case-insensitive).
  TAction* FindAction(const String& name) const;
  int Count() const { return static_cast<int>(FActions.size()); }
  TAction* Actions(int i) const { return FActions[static_cast<size_t>(i)].get(); }

 private:
  std::vector<std::unique_ptr<TAction>> FActions;
};

class FISHOST_API TnFrmVisual : public TObject {
 public:
  // A toolbar button and its action "act" + name, enabled. The integers, flags, action class and text are the
  // toolbar's placement and look, which a headless form does not draw.
  TAction* CriarToolButton(const String& name, const String& caption, int imageIndex, TNotifyEvent handler,
                           TShortCut shortCut, int group = 0, int index = -1, bool visible = true, bool showCaption = true,
                           bool separator = true, void* actionClass = nullptr, const String& hint = "");
  TnActionList* ActionList() { return &FActionList; }

 private:
  TnActionList FActionList;
};

// The form the control belongs to: the control itself when it is a form, nullptr otherwise (a headless panel has
// no other parents).
FISHOST_API TObject* GetParentForm(TObject* control, bool topForm = true);
