#pragma once
// The measurement dialog's modal helpers: typing or pasting measurement lines, one measurement's
// details, and the display settings of the views' measurement markers (section "Meas").
#include <wx/dialog.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <vector>

#include "observations/Measurement.h"
#include "settings/SettingsEdit.h"

class CVar;
class wxTextCtrl;

// What the measurement dialogs ask of the user in their own way; tests answer in place of the user.
// Unset members do what the toolkit does.
struct MeasDlgHooks {
  // Runs the dialog modally and returns its end code.
  std::function<int(wxDialog& dialog)> showModal;
  // The file chosen in an open-file dialog; empty when none was chosen.
  std::function<wxString(wxWindow* parent)> chooseFile;
  // Shows the menu at a client position of the window and returns once it has closed; a chosen
  // command reaches the window before that.
  std::function<void(wxWindow& window, wxMenu& menu, const wxPoint& at)> popupMenu;
};
MeasDlgHooks& GetMeasDlgHooks();
int ShowMeasModal(wxDialog& dialog);

extern const char* const kMeasParseErrorText;
// The heading of a load's messages about its lines: kMeasParseErrorText, and " in <file>" for a file.
wxString MeasParseErrorText(const wxString& fileName);
// The text of the one box that tells what a load into `set` (of the file, or of typed text when
// fileName is empty) could not read: the message of a file that did not read (the measurements' own,
// which also says when nothing could be read from it, or the station file), then, under a heading that
// counts the measurements read, the messages about lines, each naming its file and line. Empty when
// there is nothing to tell.
wxString MeasLoadReport(const MeasSet& set, bool loaded, const wxArrayString& messages,
                        const wxString& fileName = wxString());
// Shows that text in a box over `parent`: an error when nothing was read or a file did not read, else
// a warning over the measurements that were.
void ReportMeasLoad(wxWindow* parent, const MeasSet& set, bool loaded, const wxArrayString& messages,
                    const wxString& fileName = wxString());

// A text area for measurement lines in either format. OK reads them into the dialog's own set (and
// logs what could not be read); Cancel reads nothing.
class MeasInputDlg : public wxDialog {
 public:
  explicit MeasInputDlg(wxWindow* parent);
  ~MeasInputDlg() override;

  // The set emptied and refilled from the text area.
  void ParseText();
  const MeasSet& GetSet() const { return *m_set; }
  wxTextCtrl* GetTextCtrl() const { return m_text; }

 private:
  wxSizer* CreateTextPanel();
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxTextCtrl* m_text = nullptr;
  std::unique_ptr<MeasSet> m_set;

  wxDECLARE_EVENT_TABLE();
};

// One measurement's fields as read-only text.
class MeasInfoDlg : public wxDialog {
 public:
  MeasInfoDlg(wxWindow* parent, const MeasRecord& record);

  wxString GetText() const;

 private:
  wxSizer* CreateTextPanel();
  void FillText(const MeasRecord& record);

  wxTextCtrl* m_text = nullptr;
};

// The eight lines the information dialog shows: translated labels, built-in value formats.
wxString MeasInfoText(const MeasRecord& record);

// The four display settings of the measurement markers. OK stores the changed ones and writes the
// settings files at once.
class MeasOptionsDlg : public wxDialog {
 public:
  explicit MeasOptionsDlg(wxWindow* parent);
  ~MeasOptionsDlg() override;

 private:
  wxSizer* CreatePanel();
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  // The options object's variables; they outlive the dialog.
  std::vector<CVar*> m_vars;
  CSettingsEdit m_edit;

  wxDECLARE_EVENT_TABLE();
};
