#pragma once
// The settings the astronomy engine reads: the observer, TT - UT, the star catalogue switches and the
// naming of stars. The engine keeps its own copy; whoever owns the options fills one of these and hands
// it over (CAstroEngine::SetSettings), so the engine never reaches into the options object itself.
// The defaults are those of a fresh installation.
#include <string>

// One star catalogue switch: whether it is used, the largest field of view (degrees) at which the views
// use it, and whether its files were found (written by the engine when it looks for them).
struct CatalogueSwitch {
  bool enabled = true;
  double maxFovDeg = 180.0;
  bool available = false;
};

struct AstroSettings {
  double latitudeDeg = 0.0;   // geodetic, north positive
  double longitudeDeg = 0.0;  // east positive
  double heightM = 0.0;       // above the ellipsoid
  double deltaTSeconds = 65.0;  // TT - UT, used whatever its switch in the options says

  CatalogueSwitch bsc{true, 180.0, false};
  CatalogueSwitch sky2000{true, 180.0, false};
  CatalogueSwitch tycho2{true, 10.0, false};

  // Item text of the star-name choice: "sn_common", "sn_bayer" or "sn_flamsteed" (any case).
  std::string starNameType = "sn_common";
  // Folder of the language files, "Languages/<language>/".
  std::string languageDir = "Languages/english/";
  // Folder the relative data paths (StarCatalogs/, Data/, Languages/) are resolved against; empty for
  // the working directory.
  std::string dataRoot;
};
