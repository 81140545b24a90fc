/*
 * Reads single settings from the global options object with a fallback for each, writes a few
 * back, and carries options to and from the astronomy engine's AstroSettings. The small getters go
 * through Read, which copes with a missing options object as well as a missing setting.
 * MakeAstroSettings hands the catalogue switches to the engine; CopyCatalogueAvailability brings
 * back the found marks that CatalogueOn can then ask for.
 */
#include "app/AppSettings.h"

#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/LangTable.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

namespace {
// A setting's value, or that of a fresh installation while there is no options object.
template <class V, class Get, class T>
T Read(V* COptions::*member, Get get, T fallback) {
  // Two things may be null: g_options itself and the pointer it holds for this setting. Either
  // leads to the fallback.
  V* var = g_options ? g_options->*member : nullptr;
  return var ? get(*var) : fallback;
}
bool BoolOf(const CBoolVar& v) { return v.value; }
int ChoiceOf(const CChoiceVar& v) { return v.selection; }
int RadioOf(const CRadioVar& v) { return v.GetValue(); }
}  // namespace

namespace appsettings {
double TimeStepSeconds() {
  // The return type of Read follows the fallback, so 1.0 must stay a double: with a plain 1, a
  // step of 0.5 would be cut to 0.
  return Read(&COptions::TimeStep, [](const CDoubleVar& v) { return v.GetValue(); }, 1.0);
}
bool SaveTime() { return Read(&COptions::SaveTime, BoolOf, true); }
bool RunOnStart() { return Read(&COptions::RunOnStart, BoolOf, true); }
bool ExitConfirm() { return Read(&COptions::ExitConfirm, BoolOf, false); }
bool FovPosition() { return Read(&COptions::FovPosition, BoolOf, false); }
bool DrawSatNames() { return Read(&COptions::DrawSatNames, BoolOf, true); }
bool SkyDaylight() { return Read(&COptions::SkyDaylight, BoolOf, false); }
bool SkyFlipVertical() { return Read(&COptions::SkyFlipVertical, BoolOf, false); }
bool SkyFlipHorizontal() { return Read(&COptions::SkyFlipHorizontal, BoolOf, false); }
int InitPage() { return Read(&COptions::InitPage, ChoiceOf, 1); }
int ResultPage() { return Read(&COptions::ResultPage, ChoiceOf, 1); }
int SkyMountType() { return Read(&COptions::SkyMountType, RadioOf, 1); }
int SatsSrcSky() { return Read(&COptions::SatsSrcSky, RadioOf, 1); }
int SatsSrcEarth() { return Read(&COptions::SatsSrcEarth, RadioOf, 1); }

bool CatalogueOn(Catalogue which, bool needAvailable) {
  CCustom4Var* COptions::*member = which == Catalogue::BSC       ? &COptions::BSCCat
                                   : which == Catalogue::Sky2000 ? &COptions::Sky2000Cat
                                                                 : &COptions::Tycho2Cat;
  // With flag true and available false, the answer is true when needAvailable is false, and false
  // when it is true. A missing setting counts as off.
  return Read(member, [&](const CCustom4Var& v) { return v.flag && (!needAvailable || v.available); }, false);
}

void SaveSatelliteSources() {
  if (!g_options) return;
  // Only a source the user switched: an untouched line keeps its bytes.
  for (CRadioVar* source : {g_options->SatsSrcEarth, g_options->SatsSrcSky})
    if (source) source->SaveIfChanged(g_options);
}

void SetDrawSatNames(bool on) {
  if (!g_options || !g_options->DrawSatNames) return;
  g_options->DrawSatNames->SetValue(on);
  g_options->DrawSatNames->Save(g_options);
}
}  // namespace appsettings

AstroSettings MakeAstroSettings(const COptions& options) {
  // Starts from the defaults of AstroSettings; a setting whose pointer is null leaves its default
  // in place.
  AstroSettings s;
  if (options.Latitude) s.latitudeDeg = options.Latitude->value;
  if (options.Longitude) s.longitudeDeg = options.Longitude->value;
  if (options.Height) s.heightM = options.Height->GetValue();
  if (options.DynamicalTime) s.deltaTSeconds = options.DynamicalTime->value;
  struct Switch {
    CCustom4Var* var;
    CatalogueSwitch* target;
  } switches[] = {{options.BSCCat, &s.bsc}, {options.Sky2000Cat, &s.sky2000}, {options.Tycho2Cat, &s.tycho2}};
  // The available mark is not copied here, since it travels the other way, through
  // CopyCatalogueAvailability.
  for (const Switch& sw : switches) {
    if (!sw.var) continue;
    sw.target->enabled = sw.var->flag;
    sw.target->maxFovDeg = sw.var->value;
  }
  if (options.StarNameType) {
    wxString item = options.StarNameType->GetSelectedItem();
    // An empty selection keeps the default name type instead of overwriting it.
    if (!item.empty()) s.starNameType = item.ToStdString();
  }
  if (options.Language) s.languageDir = options.Language->GetLanguageDir().ToStdString();
  return s;
}

void CopyCatalogueAvailability(const AstroSettings& found, COptions& options) {
  if (options.BSCCat) options.BSCCat->available = found.bsc.available;
  if (options.Sky2000Cat) options.Sky2000Cat->available = found.sky2000.available;
  if (options.Tycho2Cat) options.Tycho2Cat->available = found.tycho2.available;
}
