#pragma once
// A settings window from its showing to its end. Its OK or Apply puts the edited values in force and
// then stores them (COptions::SaveChanged); when a file cannot be written the window stays open with
// the values. The user may then make room and press OK again, or give up: at the window's Cancel
// every value that is not on disk goes back to what was stored, so that what the user cancelled
// neither acts nor reaches its file later.
#include <wx/string.h>

#include <functional>
#include <vector>

class COptions;
class CVar;

class CSettingsEdit {
 public:
  // The variables of the window; their values as they stand count as the stored ones (at every
  // showing of the window).
  void Begin(std::vector<CVar*> vars);
  // COptions::SaveChanged of the window's variables; what reached the disk counts as stored from now
  // on. False, with the failures in `error`, as SaveChanged.
  bool Save(COptions& options, wxString* error = nullptr);
  // At the window's Cancel: every variable whose change the window put in force and could not store
  // gets the stored value back and is no longer due to be saved. Returns those variables with their
  // unchanged marks cleared, so that the window can undo what it did with them as it does for any
  // change; every other variable of the window has its mark set.
  std::vector<CVar*> TakeBackUnsaved(COptions& options);

  const std::vector<CVar*>& Vars() const { return m_vars; }

 private:
  std::vector<CVar*> m_vars;
  // Puts back each variable's stored value.
  std::vector<std::function<void()>> m_stored;
};
