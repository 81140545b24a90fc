#pragma once
// The options dialog: most settings on eight pages. OK and Apply read the edited controls back and
// push every real change into whatever keeps a copy of it (astronomy engine, satellite database, the
// main window), then save the changed settings and write the ini files.
#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/JulianDate.h"
#include "settings/SettingsEdit.h"

class CChoiceVar;
class CVar;
class wxMenu;
class wxNotebook;
class wxPanel;
class wxSizer;
class wxStaticBoxSizer;
class wxWindow;

enum {
  ID_OPT_OK = 12000,
  ID_OPT_CANCEL = 12001,
  ID_OPT_APPLY = 12002,
  ID_OPT_ADD_OBSERVER = 12003,
  ID_OPT_OBSERVER_MENU = 12004,
  ID_OPT_CLEAR_OBSERVERS = 12005,
  ID_OPT_PASS_COLUMNS = 12006,
  ID_OPT_SEARCH_COLUMNS = 12007,
  ID_OPT_CROSS_COLUMNS = 12008,
  ID_OPT_TRANSIT_COLUMNS = 12009,
  ID_OPT_FLARE_COLUMNS = 12010,
  ID_OPT_OBSERVER_FIRST = 12011,  // + index of the observer
};

// The columns each result table may show, in the order the column setup offers them.
wxArrayString GetPassColumnKeys();
wxArrayString GetSearchColumnKeys();
wxArrayString GetCrossColumnKeys();
wxArrayString GetTransitColumnKeys();
wxArrayString GetFlareColumnKeys();

class COptionsDlg : public wxDialog {
 public:
  static constexpr int kPageCount = 8;
  COptionsDlg(wxWindow* parent, int unused = 0);
  // The controls belong to this window: the settings forget them when it goes.
  ~COptionsDlg() override;

  // Fills every control from its setting, then runs the dialog.
  int ShowModalFilled();
  void FillControls();
  // Reads the controls back and applies them. False, with a message and nothing changed, when a
  // control holds a value its setting does not take, or while a search is computing; false, with the
  // file named in a box and the settings in force, when a changed setting could not be stored.
  bool Apply();
  // Ends the dialog as its Cancel, Escape and close box do: what an OK or Apply put in force and
  // could not store goes back to what is stored.
  void Cancel();

  // The observer sites: the name prompt can be replaced (tests).
  static std::function<wxString()>& NamePrompt();
  void AddObserver();
  // The observer menu as it would pop up (caller owns it) and the action of one of its items.
  wxMenu* BuildObserverMenu() const;
  void OnObserverMenuItem(int id);
  // Runs the column setup of one result table (a column button's id) modally; that dialog stores
  // the setting itself on OK.
  void SetupColumns(int buttonId);

  wxNotebook* GetNotebook() const { return m_notebook; }
  // Settings that got controls on the pages, in page order.
  const std::vector<CVar*>& GetShownVars() const { return m_shownOrder; }


 private:
  void BuildPages();
  wxPanel* AddPage(const char* captionKey, wxStaticBoxSizer*& frame);
  void BuildObserverPage();
  void BuildCommonPage();
  void BuildSatellitesPage();
  void BuildStarsPage();
  void BuildSkyPage();
  void BuildChartPage();
  void BuildMapPage();
  void BuildCalcPage();
  // The setting's own row into `sizer` (nothing for a missing setting).
  void AddRow(wxWindow* parent, wxSizer* sizer, CVar* var);
  void AddRows(wxWindow* parent, wxSizer* sizer, std::initializer_list<CVar*> vars);
  // A framed group of rows on a page.
  wxSizer* AddFrame(wxWindow* parent, wxSizer* sizer, std::initializer_list<CVar*> vars,
                    const char* captionKey = nullptr);
  void Shown(CVar* var);
  // Settings whose controls hold text their setting does not take.
  std::vector<CVar*> UnreadableControls() const;
  // The box that refuses them: the settings' names (with their page's where two fields share a
  // caption), each ranged number with what it takes, and why a number the range holds is refused.
  wxString BadValuesText(const std::vector<CVar*>& bad) const;
  // The setting as the box names it.
  wxString LabelInBox(const CVar* var) const;
  void EndDialog(int result);
  // Every setting the dialog reads and saves.
  std::vector<CVar*> DialogVars() const;
  // The clock's local date and time under the zone in force.
  DateTimeFields LocalClockReading() const;
  // Pushes every changed setting (a cleared unchanged mark) into whatever keeps a copy of it; a new
  // zone keeps the local clock reading `localBefore`.
  void PutInForce(const DateTimeFields& localBefore);

  wxNotebook* m_notebook = nullptr;
  CSettingsEdit m_edit;
  std::set<CVar*> m_shown;
  std::vector<CVar*> m_shownOrder;
  std::map<const CVar*, wxString> m_pageOf;  // the caption of the page each setting is shown on
};
