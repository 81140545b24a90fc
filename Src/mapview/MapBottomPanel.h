#pragma once
// The panel under the map: the time controls and the information notebook (Sun and Moon always, and the
// selected satellite's information, flare mirrors and radio frequencies while one is selected).
//
// The time controls are a second way to set the program's time: the calendar fields (UT or local),
// the Julian-date field and the spin buttons set the main window's time and redraw the map; the
// buttons and the clock choice drive the main window's clock, whose modes the panel mirrors. The
// panel reaches the map through the view base it finds among its parent windows, so it must be
// created inside the map view's window tree. GUI thread only.
//
// Narrower than its contents (a small window or the splitter moved far left), the panel scrolls
// sideways instead of squeezing its controls below the size the toolkit can draw them in.
#include <memory>

#include "settings/FirmLayout.h"

class CSatellitePanel;
class CSGP4_SDP4;
class CSpinVar;
class CDoubleVar;
class CSatInfoPanel;
class CSatMirrorPanel;
class CSatFreqPanel;
class AstroPanel;
class CIdentityItems;
class CTimeControls;
class CElementItems;
class CPhysicalItems;
class CStateVectorItems;
class CSunMoonItems;
class CControlStorage;
class wxNotebook;
class wxRadioBox;
class wxButton;
class wxToggleButton;
class wxStaticBoxSizer;
class wxSpinEvent;
struct DateTimeFields;

class CMapBottomPanel : public CSideScrollPanel {
 public:
  enum { kRunId = 13434, kBackId = 13435, kForwardId = 13436 };
  enum Field { YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, MILLISECOND, FIELD_COUNT };

  explicit CMapBottomPanel(wxWindow* parent);
  ~CMapBottomPanel() override;

  // The per-time update of the fields and pages (Julian date, UT).
  void UpdateTime(double jd);
  // Database index of the selected satellite, or -1: shows or hides the satellite pages. An index the
  // database does not hold counts as -1.
  void SetSatellite(int satellite);
  // Re-reads the main window's two clock modes.
  void UpdateTimeModeControls();
  // Night vision was switched: the grids take the system colours again and the drawn pages repaint
  // in the palette the main window's flag now asks for.
  void RefreshGridColours();

  // ---- The parts of the updates ----
  // The fields show jd in the chosen time scale.
  void SetTimeFields(double jd);
  // The time of the calendar fields (or of the Julian-date field) becomes the program's time. A calendar
  // field whose text it does not take keeps its value while the others' edits apply; a Julian date
  // the field does not take is refused. Either is said with a message, and the fields show the time.
  void ApplyTimeFields(bool fromCalendar);
  // The message that says what the time fields take.
  void RefuseTypedDate();
  void UpdateSunMoonPage(double jd);
  // Nothing without a selected satellite; the identity and the age of the set are always renewed, the
  // items that need the calculation keep their texts when it cannot be computed at jd.
  void UpdateSatellitePages(double jd);
  // The items that need a calculation show that their values are not known (a new selection).
  void ClearSatelliteItems();
  void UpdateIdentityPage(const CSGP4_SDP4& sat);
  // shadow: 0 sunlit; range km; phase: angle at the observer between satellite and Sun, radians.
  void UpdatePhysicalPage(const CSGP4_SDP4& sat, double shadow, double range, double phase);
  void UpdateStateVectorPage(const CSGP4_SDP4& sat);
  void EnableTimeFields(bool on);

  // ---- What the pages draw ----
  const CIdentityItems& GetIdentityItems() const { return *m_identityItems; }
  const CTimeControls& GetPositionItems() const { return *m_positionItems; }
  const CElementItems& GetElementItems() const { return *m_elementItems; }
  const CPhysicalItems& GetPhysicalItems() const { return *m_physicalItems; }
  const CStateVectorItems& GetStateVectorItems() const { return *m_stateVectorItems; }
  const CSunMoonItems& GetSunMoonItems() const { return *m_sunMoonItems; }

  // ---- Parts of the panel ----
  int GetSelectedSatellite() const { return m_selected; }
  wxNotebook* GetNotebook() const { return m_notebook; }
  CSatInfoPanel* GetInfoPage() const { return m_infoPage; }
  CSatMirrorPanel* GetMirrorPage() const { return m_mirrorPage; }
  CSatFreqPanel* GetFreqPage() const { return m_freqPage; }
  AstroPanel* GetSunMoonPage() const { return m_sunMoonPage; }
  CSpinVar* GetTimeField(Field field) const { return m_fields[field].get(); }
  CDoubleVar* GetJdVar() const { return m_jd.get(); }
  wxRadioBox* GetZoneBox() const { return m_zoneBox; }
  wxRadioBox* GetClockModeBox() const { return m_modeBox; }
  wxButton* GetBackButton() const { return m_back; }
  wxButton* GetForwardButton() const { return m_forward; }
  wxToggleButton* GetRunButton() const { return m_run; }

 private:
  wxSizer* CreateTimeControls();
  wxSizer* CreateInfoNotebook();
  void LoadCaptions();
  // Lays the controls out again after a page changed its minimum size or the pages changed.
  void RelayOut();
  // Paints the window at once, so that it keeps pace with a running clock; while the panel waits to
  // be laid out again, with that layout instead.
  void Repaint(wxWindow* window);
  // The time controls keep their place when the focus goes to a page beyond the shown part.
  bool ShouldScrollToChildOnFocus(wxWindow*) override { return false; }

  // The Julian date of calendar fields in the chosen time scale.
  double FieldsToJd(const DateTimeFields& f) const;
  // The program's time becomes jd and the map is redrawn at it.
  void SetProgramTime(double jd);
  // The map view among the panel's parents; null when there is none.
  CSatellitePanel* GetMapView() const;
  void FocusMap();
  // True when the selected satellite is no longer the database's satellite at its index.
  bool IsSelectionStale() const;

  void OnRadioBox(wxCommandEvent& event);
  void OnTextEnter(wxCommandEvent& event);
  void OnSpinUp(wxSpinEvent& event);
  void OnSpinDown(wxSpinEvent& event);
  void OnSpin(wxSpinEvent& event, int direction);
  void OnStepBack(wxCommandEvent& event);
  void OnRunToggle(wxCommandEvent& event);
  void OnStepForward(wxCommandEvent& event);

  wxNotebook* m_notebook = nullptr;
  CSatInfoPanel* m_infoPage = nullptr;
  CSatMirrorPanel* m_mirrorPage = nullptr;
  CSatFreqPanel* m_freqPage = nullptr;
  AstroPanel* m_sunMoonPage = nullptr;
  std::unique_ptr<CTimeControls> m_positionItems;
  std::unique_ptr<CElementItems> m_elementItems;
  std::unique_ptr<CIdentityItems> m_identityItems;
  std::unique_ptr<CPhysicalItems> m_physicalItems;
  std::unique_ptr<CStateVectorItems> m_stateVectorItems;
  std::unique_ptr<CSunMoonItems> m_sunMoonItems;
  // Sizes (metres; -1 where none is given) and shape character of the selected satellite from the
  // magnitude file, when it has them.
  float m_length = -1, m_width = -1, m_depth = -1;
  bool m_physicalKnown = false;
  int m_shape = 0;
  wxString m_elementFile;
  wxString m_sphereText, m_cylinderText, m_shadowText;
  wxRadioBox* m_zoneBox = nullptr;
  wxRadioBox* m_modeBox = nullptr;
  std::unique_ptr<CSpinVar> m_fields[FIELD_COUNT];
  std::unique_ptr<CDoubleVar> m_jd;
  wxStaticBoxSizer* m_notebookSizer = nullptr;
  wxButton* m_back = nullptr;
  wxButton* m_forward = nullptr;
  wxToggleButton* m_run = nullptr;
  bool m_layoutPending = true;
  int m_selected = -1;
  int m_selectedNorad = 0;  // of the selected satellite when it was chosen
};
