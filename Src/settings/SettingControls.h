#pragma once
// Controls that know the setting they belong to: the small button beside a setting's field, which
// opens the editor that suits the setting, and the check box of the flag-carrying settings, which
// enables or disables the setting's fields at once. Both act on controls only; the setting takes
// the values at its next FromControl.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <functional>

#include "settings/Var.h"

class wxTextCtrl;
class wxChoice;

class CButtonCtrl : public wxButton {
 public:
  CButtonCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
  void SetVar(CVar* var) { m_var = var; }
  CVar* GetVar() const { return m_var; }
  void OnClick(wxCommandEvent& event);

 private:
  CVar* m_var = nullptr;
};

class CCheckBoxCtrl : public wxCheckBox {
 public:
  CCheckBoxCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
  void SetVar(CVar* var) { m_var = var; }
  CVar* GetVar() const { return m_var; }
  void OnClick(wxCommandEvent& event);

 private:
  CVar* m_var = nullptr;
};

// Dialogs that the setting buttons open but that belong to other parts of the program (the
// special-star list, the satellite database, the satellite filter, and the editors of settings
// kinds defined elsewhere). Those parts install them at start-up; until then the button does
// nothing.
using SettingDialogFactory = std::function<wxDialog*(wxWindow* parent, wxWindowID id, const wxString& title,
                                                     const wxPoint& pos, const wxSize& size, long style)>;
void SetStarDialogFactory(SettingDialogFactory factory);
void SetSatDialogFactory(SettingDialogFactory factory);
void SetSatFilterDialogFactory(std::function<wxDialog*(wxWindow* parent)> factory);
// The satellite database dialog over `parent`, modally, at the place and size the settings hold (the
// user's last), else centred over the main window; nothing until its maker is installed, nor while a
// search runs (core/SearchWait.h).
void ShowSatDatabaseDialog(wxWindow* parent);
// The satellite filter dialog centred over `parent`, modally; nothing until its maker is installed,
// nor while a search runs.
void ShowSatFilterDialog(wxWindow* parent);
// The click of a button bound to a variable of the given type code (the magnitude-limit tables,
// the time ticks); owner is the window the button is in, for the dialog the action opens.
void SetSettingButtonAction(int kind, std::function<void(wxWindow* owner, CVar* var)> action);
std::function<wxDialog*(wxWindow* parent)> GetSatFilterDialogFactory();

// Message boxes of the dialogs below the application that have no host of their own to ask: the
// application routes them through its own boxes, tests answer them without a user. Unset, the
// toolkit's box.
using SettingMessageBox =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>;
void SetSettingMessageBox(SettingMessageBox box);
int ShowSettingMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);
// The box of a save the user asked for that failed: the error (it names the file and the reason)
// under the translated error caption.
void ShowSaveFailure(const wxString& error, wxWindow* parent);

// Ends a dialog's modal run with the code, or hides the dialog when it was shown without one.
void EndModalOrHide(wxDialog* dialog, int code);

// Whole units, minutes and seconds of |x| for the editors: seconds cut to tenths, with half a
// tenth added first so that the cuts round.
void SplitAngle(double x, int& whole, int& minutes, double& seconds);

// The small editor of an angle field (degrees or hours) or of a latitude/longitude field: whole
// units, minutes, seconds, and for a latitude or longitude the hemisphere.
class AngleEditorDialog : public wxDialog {
 public:
  enum Mode { Degrees, Hours, Latitude, Longitude };
  // `field` is the text field the editor reads and, on OK, writes.
  AngleEditorDialog(wxWindow* parent, Mode mode, wxTextCtrl* field);
  // Checks the fields; when they hold a valid angle, writes it into the field ("%6f") and returns
  // true. Nothing is written otherwise.
  bool Apply();
  wxTextCtrl* GetWholeField() const { return m_fields[0]; }
  wxTextCtrl* GetMinutesField() const { return m_fields[1]; }
  wxTextCtrl* GetSecondsField() const { return m_fields[2]; }
  wxChoice* GetHemisphere() const { return m_hemisphere; }

 private:
  Mode m_mode;
  wxTextCtrl* m_target;
  wxTextCtrl* m_fields[3] = {nullptr, nullptr, nullptr};
  wxChoice* m_hemisphere = nullptr;
};
