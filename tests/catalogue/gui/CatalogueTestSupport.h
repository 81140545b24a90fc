#pragma once
// A working directory with settings, element files and a satellite database for the catalogue
// dialogs; the dialogs' boxes and modal runs are answered by the test.
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "catalogue/SatDlg.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/OptionsSatelliteSettings.h"

namespace cattest {

struct Box {
  wxString text, caption;
  long style;
  wxWindow* parent;  // the window the box stands over
};

class CatalogueDir {
 public:
  // The element files old.txt and new.txt of tests/data/catalogue are in tle/ and loaded; the
  // catalogue holds the given lines.
  explicit CatalogueDir(const std::string& catalogue, const std::string& satIni = std::string());
  ~CatalogueDir();

  kvtest::OptionsDir dir;
  COptions* options = nullptr;
  std::unique_ptr<COptionsSatelliteSettings> settings;
  std::unique_ptr<CSatDatabase> db;
  std::vector<Box> boxes;
  int answer = wxOK;
  int reloads = 0, stops = 0;
  // Texts of each dialog run through the host's modal runner.
  std::vector<wxDialog*> shown;
};

// Sends a menu command to the dialog.
void Command(wxWindow& dlg, int id);

}  // namespace cattest
