#pragma once
// The map view in a small world of its own: the shipped settings, language file and pictures in a
// throw-away working directory, a satellite database of made-up low-orbit satellites, and a
// main-window stand-in that records what the map asks of it. Pop-up menus, dialogs and message boxes
// are answered by the test.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../views/gui/ViewInputSupport.h"
#include "GuiWait.h"
#include "core/JulianDate.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "mapview/MapRightPanel.h"
#include "catalogue/SatList.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

namespace maptest {

// The window as the map sees it, with the commands the map sends to it written down.
class MapHost : public viewtest::FakeViewHost {
 public:
  void ShowSatelliteInSky(int satellite) override { calls.push_back("Sky " + std::to_string(satellite)); }
  void ShowSatelliteInChart(int satellite) override { calls.push_back("Chart " + std::to_string(satellite)); }
  void ShowSatelliteDatabaseDialog() override { calls.push_back("Database"); }
  void CheckRightPanelItem(bool on) override { calls.push_back(on ? "RightPanel on" : "RightPanel off"); }
  void UpdateSatSourceChecks() override { calls.push_back("SourceChecks"); }
  std::vector<std::string> calls;
};

// Made-up satellites (see viewtest::MadeUpSatellites) and, when asked, one more so low and with so
// strong a drag that it decays within days of its epoch.
inline std::string Satellites(int count, bool withDecayed) {
  std::string file = viewtest::MadeUpSatellites(count);
  if (withDecayed) {
    kvtest::TleFields f;
    f.norad = 90999;
    f.revPerDay = 16.3;
    f.ecc7 = 100;
    f.bstar = " 50000-1";
    std::string l1, l2;
    kvtest::MakeTle(f, l1, l2);
    file += "DECAYED\n" + l1 + "\n" + l2 + "\n";
  }
  return file;
}

struct WorldOptions {
  int satellites = 12;
  bool decayed = false;
  bool earthPicture = true;
  wxSize size = wxSize(1200, 800);
};

class MapWorld : public viewtest::SatelliteWorld {
 public:
  explicit MapWorld(WorldOptions options = WorldOptions())
      : viewtest::SatelliteWorld(Satellites(options.satellites, options.decayed)) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(kvtest::ShippedPath("Bitmaps")), fs::path(dir / "Bitmaps"), fs::copy_options::recursive);
    if (!options.earthPicture) fs::remove(fs::path(dir / "Bitmaps/earth.jpg"));
    host.time = Start();
    ViewInteractionHooks& hooks = GetViewInteractionHooks();
    hooks.popupMenu = [this](wxWindow& window, wxMenu& menu, const wxPoint&) {
      menus.push_back(viewtest::SeeMenu(menu));
      if (choose) viewtest::ChooseMenuItem(window, menu, choose);
    };
    hooks.showModal = [this](wxDialog& dialog) {
      dialogTitles.push_back(typeid(dialog).name());
      return wxID_CANCEL;
    };
    hooks.messageBox = [this](const wxString& text, const wxString&, long, wxWindow*) {
      boxes.push_back(text);
      return wxOK;
    };
    frame = new wxFrame(nullptr, wxID_ANY, "Map", wxDefaultPosition, options.size);
    map = new CMapPanel(frame);
    frame->Show();
    frame->SendSizeEvent();
    kvtest::WaitUntil([this] { return Draw()->GetMapWidth() > 0; });
    CSatellitePanel::ForgetCaptions();
  }
  ~MapWorld() {
    GetViewInteractionHooks() = ViewInteractionHooks();
    delete frame;
  }

  CMapDraw* Draw() const { return map->GetDrawWindow(); }
  // Two days after the element sets' epoch, UT.
  static double Start() { return CalendarToJd(2006, 6, 27, 0.0, 0, 0, 0); }

  // A layer of only what the test asks for: no grid, day side, disks, names or home mark.
  void PlainLayer() {
    COptions& o = *g_options;
    o.MapGridColor->flag = false;
    o.MapRadioHorizonColor->flag = false;
    o.MapSunHorizonColor->flag = false;
    o.MapSunFillHorizonColor->flag = false;
    o.MapSunDisk->value = false;
    o.MapMoonDisk->value = false;
    o.DrawSatNames->value = false;
    o.SetLatitude(-89.0);  // the home mark off the satellites' latitudes
  }
  // The layer as the next paint would draw it.
  wxImage Layer() {
    Draw()->RebuildLayer();
    return Draw()->GetLayer().ConvertToImage();
  }
  // The window pixel of a place with the map unscrolled.
  wxPoint WindowPixel(double latitude, double longitude) const {
    int x = 0, y = 0;
    Draw()->LatLonToPixel(latitude, longitude, x, y);
    return wxPoint(x + CMapDraw::kMargin, y + CMapDraw::kMargin);
  }
  const MapSatRecord* Record(int satellite) const {
    for (const MapSatRecord& r : map->GetMapRecords())
      if (r.index == satellite && r.calcTime != 0.0) return &r;
    return nullptr;
  }
  void Click(const wxPoint& p) {
    map->OnMapMouse(kMapLeftDown, p.x, p.y);
    map->OnMapMouse(kMapLeftUp, p.x, p.y);
  }
  void RightClick(const wxPoint& p) {
    map->OnMapMouse(kMapRightDown, p.x, p.y);
    map->OnMapMouse(kMapRightUp, p.x, p.y);
  }

  MapHost host;
  wxFrame* frame = nullptr;
  CMapPanel* map = nullptr;
  int choose = 0;
  std::vector<viewtest::SeenMenu> menus;
  std::vector<wxString> dialogTitles;  // the dialogs' type names
  std::vector<wxString> boxes;
};

}  // namespace maptest
