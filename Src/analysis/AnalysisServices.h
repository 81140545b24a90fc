#pragma once
// What the chart and ephemeris dialogs need from the rest of the program, behind one small
// interface: the element-set information dialog, message boxes, file choosers and pop-up menus. The
// application may install its own; tests install one that answers without blocking.
#include <wx/string.h>

class wxWindow;
class wxMenu;
class SatFileEntry;

class AnalysisServices {
 public:
  virtual ~AnalysisServices() = default;
  // Modal information on one element set: its file, epoch and lines.
  virtual void ShowElementSetInfo(wxWindow* parent, const SatFileEntry& entry);
  // A message box with an empty caption and OK, centred over `parent`, the window that raises it.
  virtual void ShowMessage(wxWindow* parent, const wxString& text);
  // A save-file chooser; empty when cancelled.
  virtual wxString ChooseSaveFile(wxWindow* parent, const wxString& message, const wxString& defaultName,
                                  const wxString& wildcard);
  virtual wxString ChooseOpenFile(wxWindow* parent, const wxString& defaultName);
  virtual wxString ChooseDirectory(wxWindow* parent, const wxString& start);
  // Pops the menu up at the window's client position; commands reach the window as usual.
  virtual void PopupMenu(wxWindow* window, wxMenu& menu, int x, int y);
  // Whether runs may show progress dialogs.
  virtual bool ShowProgress() const { return true; }
};

// The services in force; never null.
AnalysisServices& GetAnalysisServices();
// Not owned; null restores the defaults.
void SetAnalysisServices(AnalysisServices* services);
