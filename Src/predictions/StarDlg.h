#pragma once
// Edits the astronomy engine's list of chosen stars: entries by HR, HD and SAO number with a name.
// Nothing changes the engine's list until OK.
#include <wx/dialog.h>

#include <memory>
#include <vector>

#include "astro/AstroEngine.h"

class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

enum StarDlgIds {
  ID_STARDLG_LIST = 15300,
  ID_STARDLG_OK = 15302,
  ID_STARDLG_CANCEL = 15303,
  ID_STARDLG_CLEAR = 15304,
  ID_STARDLG_HD = 15305,
  ID_STARDLG_HR = 15306,
  ID_STARDLG_SAO = 15307,
  ID_STARDLG_NAME = 15308,
  ID_STARDLG_ADD = 15309,
};

// "%-12s %s" of the entry's label (the last given of HR, HD, SAO) and its name.
wxString StarEntryLineText(const StarIdEntry& entry);

class CStarDlg : public wxDialog {
 public:
  // target: the list OK replaces (the engine's chosen stars when null).
  CStarDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
           long style = wxDEFAULT_DIALOG_STYLE, std::vector<StarIdEntry>* target = nullptr);

  int GetLineCount() const { return static_cast<int>(m_entries.size()); }
  wxString GetLineText(int line) const;
  const StarIdEntry& GetEntry(int line) const { return *m_entries[line]; }
  wxTextCtrl* GetField(int id) const;
  // A message box the dialog shows (tests answer it).
  virtual void ShowMessage(const wxString& text);

  void OnAdd(wxCommandEvent& event);
  void SelectLine(int line);
  void DeleteLine(int line);
  void OnClear(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

 private:
  void AppendLine(std::unique_ptr<StarIdEntry> entry, const wxString& text);
  void OnItemSelected(wxListEvent& event);
  void OnItemActivated(wxListEvent& event);

  std::vector<StarIdEntry>* m_target;
  wxListCtrl* m_list = nullptr;
  wxTextCtrl* m_hd = nullptr;
  wxTextCtrl* m_hr = nullptr;
  wxTextCtrl* m_sao = nullptr;
  wxTextCtrl* m_name = nullptr;
  // The lines' entries, in line order; owned until OK hands copies to the target, freed however the
  // dialog ends.
  std::vector<std::unique_ptr<StarIdEntry>> m_entries;
};
