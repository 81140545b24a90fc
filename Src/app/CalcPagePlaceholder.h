#pragma once
// Stands in for the calculations page until the searches exist: it lists the lines the program writes
// there (satellites loaded, observer, time zone) and runs no search. The frame uses it only through
// CCalcPage and the operations below, which the real page offers as well.
#include <wx/panel.h>

class wxListBox;
class KestravonFrame;

class CCalcPagePlaceholder : public wxPanel {
 public:
  CCalcPagePlaceholder(wxWindow* parent, KestravonFrame* frame);

  void AddText(const wxString& text);
  void ClearList();
  bool IsSearchRunning() const { return false; }
  void RequestStopSearch() {}
  void ApplyListStyle() {}
  wxListBox* GetList() const { return m_list; }

 private:
  wxListBox* m_list;
};

using CCalcPage = CCalcPagePlaceholder;
