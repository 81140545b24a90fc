#pragma once
// A read-only view of one element set as its file holds it: file name and epoch above, the set's
// lines below.
#include <wx/dialog.h>

class SatFileEntry;
class wxStaticText;
class wxTextCtrl;

class TleInfoDlg : public wxDialog {
 public:
  TleInfoDlg(wxWindow* parent, const SatFileEntry& entry);

  void SetEntry(const SatFileEntry& entry);

  wxTextCtrl* GetTextField() const { return m_text; }
  wxStaticText* GetHeader() const { return m_header; }

 private:
  wxSizer* CreateContent();

  wxTextCtrl* m_text = nullptr;
  wxStaticText* m_header = nullptr;
};
