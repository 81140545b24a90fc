#pragma once
// The settings the main window and the start-up read, each with the value a fresh installation has
// when the options object does not hold it.
#include "astro/AstroSettings.h"

class COptions;

namespace appsettings {
double TimeStepSeconds();
bool SaveTime();
bool RunOnStart();
bool ExitConfirm();
bool FovPosition();
bool DrawSatNames();
bool SkyDaylight();
bool SkyFlipVertical();
bool SkyFlipHorizontal();
int InitPage();      // 1 calculations, 2 sky, 3 chart, 4 map
int ResultPage();    // notebook page index shown after a found event: 1 sky, 2 chart, 3 map
int SkyMountType();  // 1 equatorial, 2 horizontal
int SatsSrcSky();    // 1 to 3
int SatsSrcEarth();  // 1 to 3
enum class Catalogue { BSC, Sky2000, Tycho2 };
// The catalogue is switched on (and, when asked, its files were found).
bool CatalogueOn(Catalogue which, bool needAvailable);
// Saves the views' satellite-source settings that changed into their ini buffers (the files are
// written later).
void SaveSatelliteSources();
// Sets DrawSatNames and writes it into its ini buffer at once; nothing without an options object.
void SetDrawSatNames(bool on);
}  // namespace appsettings

// What the astronomy engine needs of the options: observer, TT - UT, catalogue switches, star names
// and language.
AstroSettings MakeAstroSettings(const COptions& options);
// The engine marks which catalogues it found; the options keep those marks for the menus and the
// options dialog.
void CopyCatalogueAvailability(const AstroSettings& found, COptions& options);
