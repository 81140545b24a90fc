// The map's three context menus (the selected satellite, a time of its track, a place) and the
// commands that are the map's own; the others are the view base's handlers, which read their
// satellite or time from the menu's client data as they do for the sky and chart views.
#include <wx/menu.h>

#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "satellites/ObserverState.h"
#include "satellites/SatDatabase.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

namespace {

// The clicked place of the site menu: latitude, longitude (degrees) and 0.
const double* MenuPlace(wxCommandEvent& event) {
  auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
  return menu ? static_cast<const double*>(menu->GetClientData()) : nullptr;
}

}  // namespace

void CMapPanel::PopupMapMenu(wxMenu& menu) {
  PopupMenuAtPointer(*this, menu);
  if (m_draw) m_draw->SetFocus();
}

void CMapPanel::ShowSatelliteMenu(int satellite) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount()) return;
  const double now = GetFrameTime();
  ObserverState observer(now);
  SatCalcResult look{};
  if (!g_satDatabase->CalcSat(satellite, now, kCalcLook, &observer, &look)) return;

  wxMenu menu(g_satDatabase->GetSatName(satellite));
  menu.SetClientData(SatelliteData(satellite));
  static const ViewMenuItem items[] = {{kMapMenuSatelliteInfo, "mainfrm_menu_showsatinfo"},
               {kMapMenuEphemeris, "Mainfrm_menu_satephemeris"},
               {kMapMenuOrbitEvolution, "mainfrm_menu_orbevol"},
               {0, nullptr},
               {kMapMenuSelect, "Mainfrm_menu_select"},
               {kMapMenuDeselect, "Mainfrm_menu_deselect"},
               {0, nullptr},
               {kMapMenuToSky, "mainfrm_menu_tosky"},
               {kMapMenuToChart, "mainfrm_menu_tochart"},
               {0, nullptr},
               {kMapMenuAddToActive, "mainfrm_menu_addtoactive"},
               {kMapMenuRemoveFromActive, "mainfrm_menu_rmfrmactive"},
               {0, nullptr},
               {kMapMenuCalcMirror, "mainfrm_menu_calcmirror"},
               {kMapMenuMirrors, "mainfrm_menu_mirrors"},
               {0, nullptr},
               {kMapMenuFrequencies, "mainfrm_menu_freqs"}};
  AppendViewMenuItems(menu, items, WXSIZEOF(items));
  const bool member = g_satDatabase->IsInCatalog(satellite);
  const bool up = look.elevation > 0.0;
  menu.Enable(kMapMenuAddToActive, !member);
  menu.Enable(kMapMenuRemoveFromActive, member);
  menu.Enable(kMapMenuToSky, up);
  menu.Enable(kMapMenuToChart, up);
  menu.Enable(kMapMenuCalcMirror, up);
  menu.Enable(kMapMenuSelect, false);
  PopupMapMenu(menu);
}

void CMapPanel::ShowTrackTimeMenu(double jd) {
  const int selected = GetSelectedSatIndex();
  if (!g_satDatabase || selected < 0 || selected >= g_satDatabase->GetSatCount()) return;
  wxMenu menu(wxString::Format("%s: %s", g_satDatabase->GetSatName(selected), FormatLocalTimeMs(jd)));
  // The time lives on this frame for as long as the menu can send its command.
  menu.SetClientData(&jd);
  menu.Append(kMapMenuSetTrackTime, ViewCaption("mainfrm_menu_settracktime"));
  PopupMapMenu(menu);
}

void CMapPanel::ShowSiteMenu(double latitude, double longitude) {
  double place[3] = {latitude, longitude, 0.0};
  wxMenu menu;
  menu.SetClientData(place);
  menu.Append(kMapMenuSetSite, ViewCaption("mainfrm_menu_setsite"));
  PopupMapMenu(menu);
}

// ---- The commands ----

void CMapPanel::RefreshAfterCatalogChange() {
  UpdateSatelliteLists(false);
  // Only a map of the active satellites shows the change.
  if (GetSatSource() == 2) {
    ResetSatellites();
    OnTimeChanged(GetFrameTime());
  }
}

void CMapPanel::OnMenuAddToCatalog(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0 || g_satDatabase->IsInCatalog(satellite) || !g_satDatabase->AddToCatalog(satellite)) return;
  RefreshAfterCatalogChange();
}

void CMapPanel::OnMenuRemoveFromCatalog(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  if (satellite < 0 || !g_satDatabase->RemoveFromCatalog(satellite)) return;
  RefreshAfterCatalogChange();
}

void CMapPanel::OnMenuDeselect(wxCommandEvent&) { SelectSatelliteAndRedraw(-1); }

void CMapPanel::OnMenuToSky(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  ViewHost* host = GetViewHost();
  if (satellite >= 0 && host) host->ShowSatelliteInSky(satellite);
}

void CMapPanel::OnMenuToChart(wxCommandEvent& event) {
  const int satellite = MenuSatellite(event);
  ViewHost* host = GetViewHost();
  if (satellite >= 0 && host) host->ShowSatelliteInChart(satellite);
}

void CMapPanel::OnMenuMapMirrors(wxCommandEvent& event) {
  CSatellitePanel::OnMenuMirrors(event);
  UpdateFlareFootprints();
  TouchScene(true);
}

void CMapPanel::OnMenuSetSite(wxCommandEvent& event) {
  const double* place = MenuPlace(event);
  if (!place || !g_options) return;
  COptions& o = *g_options;
  if (!o.MoveObserver(place[0], place[1], 0.0) || !o.SetObserverName(wxString())) return;
  if (g_astroEngine) {
    // The engine keeps its own copy of the observer.
    AstroSettings settings = g_astroEngine->GetSettings();
    // The site as kept (on the step its fields show), not the clicked point.
    settings.latitudeDeg = o.Latitude ? o.Latitude->value : place[0];
    settings.longitudeDeg = o.Longitude ? o.Longitude->value : place[1];
    settings.heightM = 0.0;
    g_astroEngine->SetSettings(settings);
    g_astroEngine->ResetStarCaches();
    g_astroEngine->UpdateObserverGeocentric();
  }
  if (g_satDatabase) g_satDatabase->ShowObserverStatus();
  UpdateBottomTime(GetFrameTime());
  TouchScene(true);
}
