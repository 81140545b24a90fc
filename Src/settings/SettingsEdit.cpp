/*
 * Keeps one restore function per variable of a settings window, renewed by Save unless the
 * variable is still unsaved, and run when the window is cancelled, so Begin must come first.
 */
#include "settings/SettingsEdit.h"

#include <wx/string.h>

#include "settings/Options.h"
#include "settings/Var.h"

void CSettingsEdit::Begin(std::vector<CVar*> vars) {
  m_vars = std::move(vars);
  m_stored.clear();
  for (CVar* var : m_vars) m_stored.push_back(var->KeepValue());
}

bool CSettingsEdit::Save(COptions& options, wxString* error) {
  const bool saved = options.SaveChanged(m_vars, error);
  // A save may fail for some variables only, so each is judged alone.
  for (size_t i = 0; i < m_vars.size(); ++i)
    if (!options.IsUnsaved(m_vars[i])) m_stored[i] = m_vars[i]->KeepValue();
  return saved;
}

std::vector<CVar*> CSettingsEdit::TakeBackUnsaved(COptions& options) {
  std::vector<CVar*> taken;
  for (size_t i = 0; i < m_vars.size(); ++i) {
    CVar* var = m_vars[i];
    var->SetUnchanged();
    if (!options.IsUnsaved(var)) continue;
    m_stored[i]();
    options.ForgetUnsaved(var);
    var->unchanged = false;
    taken.push_back(var);
  }
  return taken;
}
