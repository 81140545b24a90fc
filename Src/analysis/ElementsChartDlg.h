#pragma once
// The orbit evolution chart: one satellite's osculating elements over a history of element sets,
// one series per Plot, with picking, export and the element set behind a picked point. Opened
// modally with the database index of a satellite; the caller centres, shows and destroys it.
#include <wx/dialog.h>

#include <memory>
#include <vector>

#include "analysis/ElementsChart.h"
#include "analysis/PlotWindow.h"

class CChoiceVar;
class CStringVar;
class CColorVar;
class CSpinVar;
class CVar;
class mpScaleX;
class mpScaleY;
class wxButton;
class wxChoice;
class wxTextCtrl;
class wxScrollEvent;

enum {
  ID_CHART_PLOT = 10000,
  ID_CHART_BROWSE = 10001,
  ID_CHART_EXPORT = 10002,
  ID_CHART_CLEAR = 10003,
  ID_CHART_TLEINFO = 10004,
  ID_CHART_RESET = 10005,
  ID_CHART_FILE = 10006,
  ID_CHART_DIR = 10007,
  ID_CHART_CLOSE = 5100
};

class ElementsChartDlg : public wxDialog, public mpWindowOwner {
 public:
  ElementsChartDlg(wxWindow* parent, int satIndex);
  ~ElementsChartDlg() override;

  void OnPlotClick(int x, int y) override;

  // The steps of the handlers, callable without events.
  bool Plot();
  void Clear();
  // Writes the export to the file; false, with the file and the reason in `error`, when it cannot be
  // written.
  bool ExportTo(const wxString& path, wxString* error = nullptr);
  void ResetView() { m_plot->Fit(); }

  mpWindow* GetPlotWindow() const { return m_plot; }
  mpScaleX* GetScaleX() const { return m_scaleX; }
  mpScaleY* GetScaleY() const { return m_scaleY; }
  mpFXYVector* GetSelectionLayer() const { return m_selection; }
  const std::vector<ChartSeries>& GetSeries() const { return m_series; }
  const std::vector<std::unique_ptr<KElement>>& GetElements() const { return m_elements; }
  wxTextCtrl* GetPathCtrl() const;
  wxChoice* GetParameterChoice() const;
  wxChoice* GetArgumentChoice() const;
  wxChoice* GetYUnitChoice() const { return m_yUnitChoice; }
  wxChoice* GetXUnitChoice() const { return m_xUnitChoice; }
  CSpinVar* GetMarkerSizeVar() const { return m_markerSize; }
  CSpinVar* GetLineSizeVar() const { return m_lineSize; }
  CColorVar* GetColorVar() const { return m_color; }
  // The entry attached to the last chart menu (null when it had none).
  const SatFileEntry* GetMenuEntry() const { return m_menuEntry; }
  // Element sets left out of the last series because they did not propagate.
  int GetLastSkipped() const { return m_lastSkipped; }
  void RefreshUnitChoices();

 private:
  void CreateControls();
  void CreatePlotWindow(wxWindow* parent);
  wxChoice* CreateUnitChoice(wxWindow* parent) const;
  void FillUnitChoice(wxChoice* choice, const KElement* element, int value);
  const KElement* SelectedParameter() const;
  const KElement* SelectedArgument() const;
  bool BuildSeries(ChartSeries& series);
  void AddSeriesLayer(ChartSeries& series);
  void ShowChartMenu(const SatFileEntry* entry);
  void SaveSettings();

  void OnPlot(wxCommandEvent&) { Plot(); }
  void ShowBrowseMenu(wxCommandEvent&);
  void OnExport(wxCommandEvent&);
  void OnClear(wxCommandEvent&) { Clear(); }
  void OnElementSetInfo(wxCommandEvent&);
  void OnResetView(wxCommandEvent&) { ResetView(); }
  void OnBrowseFile(wxCommandEvent&);
  void OnBrowseDir(wxCommandEvent&);
  void OnCloseButton(wxCommandEvent&);
  void OnCloseWindow(wxCloseEvent&);
  void OnChoice(wxCommandEvent& event);
  void OnStyleChanged(wxScrollEvent& event);

  int m_satIndex;
  std::vector<std::unique_ptr<KElement>> m_elements;
  std::vector<const KElement*> m_arguments;
  CChoiceVar* m_parameter = nullptr;
  CChoiceVar* m_argument = nullptr;
  int m_xUnit = 1, m_yUnit = 1;  // 1-based selections of the unit choices; never stored
  CStringVar* m_path = nullptr;
  CColorVar* m_color = nullptr;
  CSpinVar* m_markerSize = nullptr;
  CSpinVar* m_lineSize = nullptr;
  std::vector<CVar*> m_vars;
  std::vector<ChartSeries> m_series;
  mpWindow* m_plot = nullptr;
  mpFXYVector* m_selection = nullptr;
  mpScaleX* m_scaleX = nullptr;
  mpScaleY* m_scaleY = nullptr;
  wxButton* m_browse = nullptr;
  wxChoice* m_xUnitChoice = nullptr;
  wxChoice* m_yUnitChoice = nullptr;
  const SatFileEntry* m_menuEntry = nullptr;
  int m_lastSkipped = 0;

  wxDECLARE_EVENT_TABLE();
};
