/*
 * Sets up the working directory that the catalogue dialog tests run in and ties the program's
 * globals to it for the life of one CatalogueDir. The constructor writes the files first, then
 * installs the settings, creates the database and publishes it, and last gives the dialogs a host
 * whose callbacks record boxes, reloads, stops and modal runs instead of waiting for a user.
 * Command then drives a dialog through its menu.
 */
#include "CatalogueTestSupport.h"

namespace cattest {

CatalogueDir::CatalogueDir(const std::string& catalogue, const std::string& satIni) {
  dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
  dir.Write("Ini/satellites.ini",
            satIni.empty() ? "LoadTles title=[] value=[old.txt|new.txt] value2=[1] flag=[false]\n"
                             "ElsetDir title=[] value=[./tle]\n"
                             "SgpModel title=[] value=[a b c] value2=[2] flag=[true]\n"
                             "SatColumns title=[] value=[sc_name sc_norad sc_element sc_epoch sc_file] value2=[1] "
                             "flag=[false]\n"
                           : satIni);
  dir.Write("Ini/observer.ini",
            "Latitude title=[t] value=[50.0] value2=[50.0]\nLongitude title=[t] value=[14.0] value2=[14.0]\n");
  for (const char* f : {"old.txt", "new.txt"})
    dir.Write(std::string("tle/") + f, kvtest::ReadFile(kvtest::DataPath(std::string("catalogue/") + f)));
  dir.Write("Data/satellites.dat", catalogue);
  options = &dir.Make();
  settings.reset(new COptionsSatelliteSettings(options));
  settings->Install();
  db.reset(new CSatDatabase);
  g_satDatabase = db.get();
  SatDlgHost host;
  host.messageBox = [this](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    boxes.push_back({text, caption, style, parent});
    return answer;
  };
  host.afterReload = [this] { ++reloads; };
  host.stopSearches = [this] { ++stops; };
  host.showModal = [this](wxDialog& d) {
    shown.push_back(&d);
    return wxID_OK;
  };
  SetSatDlgHost(host);
}

CatalogueDir::~CatalogueDir() {
  // The host goes first because its callbacks capture this object. The global pointer is cleared
  // before the database it points to is deleted.
  SetSatDlgHost(SatDlgHost());
  g_satDatabase = nullptr;
  db.reset();
  settings.reset();
}

void Command(wxWindow& dlg, int id) {
  // The event is handled before the call returns, so a test can check the effects at once.
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(&dlg);
  dlg.ProcessWindowEvent(event);
}

}  // namespace cattest
