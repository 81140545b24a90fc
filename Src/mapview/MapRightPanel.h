#pragma once
// The panel right of the map: every loaded satellite above, the user's catalogue (the active list)
// below, a find box over the first list, the map's satellite-source choice and the button of the
// satellite database dialog. A row of the first list and its copy in the second point at each other
// as partners. Adding and removing rewrites the database's catalogue at once.
//
// Smaller than its controls need (a small window, the map's sash moved far right, the sash between
// the lists moved far down), the panel scrolls to them instead of cutting them off at its edge.
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <vector>

class CMapPanel;
class CSatList;
struct ITEM;
class wxListEvent;
class wxRadioBox;
class wxSplitterEvent;
class wxSplitterWindow;
class wxTextCtrl;

enum MapRightPanelId {
  kRightAllList = 30300,
  kRightActiveList = 30301,
  kRightFind = 30302,
  kRightMenuInfo = 30303,
  kRightMenuEphemeris = 30304,
  kRightMenuOrbitEvolution = 30305,
  kRightMenuSelect = 30306,
  kRightMenuDeselect = 30307,
  kRightMenuToSky = 30308,
  kRightMenuToChart = 30309,
  kRightMenuAddToActive = 30310,
  kRightMenuRemoveFromActive = 30311,
  kRightDatabaseButton = 30313,
  kRightSplitter = 30314,
};

class CMapRightPanel : public wxScrolled<wxPanel> {
 public:
  CMapRightPanel(wxWindow* parent, CMapPanel* map);
  ~CMapRightPanel() override;

  // Both lists from the database (the first only when `all`; the active list always, from the
  // catalogue, leaving out entries whose element set is not loaded). Empties the find box.
  void RebuildLists(bool all);
  // The columns of the SatColumns setting again.
  void ResetColumns();
  void FitListColumns();
  void SetNightMode(bool on);

  // Rows without a partner join the active list; the catalogue follows. While a search computes with
  // the catalogue, the user is told so and neither changes.
  void AddToActive(const std::vector<ITEM*>& rows);
  // The active copies of the rows leave the active list; the catalogue follows, as above.
  void RemoveFromActive(const std::vector<ITEM*>& rows);

  // The least size the panel draws its scroll bars in (pixels): each bar's least length beside the
  // other bar. The panel is never made smaller (the toolkit would draw the bars broken and warn).
  wxSize GetLeastSize() const;

  CSatList* GetAllList() const { return m_allList; }
  CSatList* GetActiveList() const { return m_activeList; }
  wxTextCtrl* GetFindBox() const { return m_find; }
  wxRadioBox* GetSourceBox() const { return m_source; }
  wxSplitterWindow* GetSplitter() const { return m_splitter; }
  // The rows the last context menu was opened for.
  const std::vector<ITEM*>& GetMenuRows() const { return m_menuRows; }

 private:
  void CreateControls();
  CSatList* CreateList(wxWindow* parent, int id);
  // The catalogue made of the active list's satellites in this order (database indices); false,
  // changing nothing, when a running search computes with it.
  bool SaveActiveToCatalog(const std::vector<int>& active);
  // The active list after a change: row count, first row in view, columns fitted.
  void ActiveListChanged();
  void RefreshMap();
  void ShowRowMenu(CSatList* list, bool allList);

  void OnSize(wxSizeEvent& event);
  void OnFindText(wxCommandEvent& event);
  void OnShowSatInfo(wxCommandEvent& event);
  void OnEphemeris(wxCommandEvent& event);
  void OnOrbitEvolution(wxCommandEvent& event);
  void OnSelect(wxCommandEvent& event);
  void OnDeselect(wxCommandEvent& event);
  void OnShowInSky(wxCommandEvent& event);
  void OnShowInChart(wxCommandEvent& event);
  void OnItemActivated(wxListEvent& event);
  void OnAllListRightClick(wxListEvent& event);
  void OnActiveListRightClick(wxListEvent& event);
  void OnAddToActive(wxCommandEvent& event);
  void OnRemoveFromActive(wxCommandEvent& event);
  void OnSashPosChanging(wxSplitterEvent& event);
  void OnSashPosChanged(wxSplitterEvent& event);
  void OnElementBases(wxCommandEvent& event);
  void OnSatSource(wxCommandEvent& event);
  // Database index of the first chosen row; -1 without one.
  int FirstMenuSatellite() const;

  CMapPanel* m_map;
  wxSplitterWindow* m_splitter = nullptr;
  CSatList* m_allList = nullptr;
  CSatList* m_activeList = nullptr;
  wxTextCtrl* m_find = nullptr;
  wxRadioBox* m_source = nullptr;
  std::vector<ITEM*> m_menuRows;
  // The user drags the sash between the lists: its next position is stored (the splitter's own moves
  // are not).
  bool m_sashDragged = false;

  wxDECLARE_EVENT_TABLE();
};
