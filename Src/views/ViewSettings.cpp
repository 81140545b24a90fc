#include "views/ViewSettings.h"

#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"

namespace viewsettings {
namespace {

void SaveChanged(CVar* var) {
  var->unchanged = false;
  var->Save(g_options);
}

bool On(CBoolVar* COptions::*member) { return g_options && (g_options->*member) && (g_options->*member)->value; }

}  // namespace

bool DrawHud() { return On(&COptions::DrawHUD); }
bool DrawSky() { return On(&COptions::DrawSky); }
bool DrawSurface() { return On(&COptions::DrawSurface); }

bool Flag(const CCustom2Var* var) { return var && var->flag; }
void StoreFlag(CCustom2Var* var, bool on) {
  if (!var || var->flag == on) return;
  var->SetFlag(on);
  SaveChanged(var);
}

bool Umbra(const CCustom5Var* var) { return var && var->flag1; }
void StoreUmbra(CCustom5Var* var, bool on) {
  if (!var || var->flag1 == on) return;
  var->SetFlag1(on);
  SaveChanged(var);
}

bool Penumbra(const CCustom5Var* var) { return var && var->flag2; }
void StorePenumbra(CCustom5Var* var, bool on) {
  if (!var || var->flag2 == on) return;
  var->SetFlag2(on);
  SaveChanged(var);
}

bool Bool(const CBoolVar* var) { return var && var->value; }
void StoreBool(CBoolVar* var, bool on) {
  if (!var || var->value == on) return;
  var->SetValue(on);
  SaveChanged(var);
}

int Radio(const CRadioVar* var, int fallback) { return var ? var->GetValue() : fallback; }
void StoreRadio(CRadioVar* var, int value) {
  if (!var || var->GetValue() == value) return;
  var->SetValue(value);
  SaveChanged(var);
}

int SkySatSource() { return Radio(g_options ? g_options->SatsSrcSky : nullptr, 1); }
void SetSkySatSource(int source) {
  if (g_options && g_options->SatsSrcSky) g_options->SatsSrcSky->SetValue(source);
}

bool LoadFovPosition(const wxString& prefix, double defaultElevation, double defaultAzimuth, double defaultFov,
                     double& elevation, double& azimuth, double& fov) {
  if (!On(&COptions::FovPosition)) return false;
  CDoubleVar el(prefix + "FovElevation", prefix, defaultElevation, false, "%g");
  CDoubleVar az(prefix + "FovAzimuth", prefix, defaultAzimuth, false, "%g");
  CDoubleVar size(prefix + "Fov", prefix, defaultFov, false, "%g");
  // The place the view looks at: an elevation beyond the zenith or the nadir is a damaged line, and the
  // chart put its centre out of every float it draws with. An azimuth is taken round the turn and the
  // field of view into the view's own range by the view.
  el.SetRange(-90.0, 90.0, "-90 to 90 degrees");
  el.ShownInNoField();  // kept with every digit the view has
  el.Load(g_options);
  az.Load(g_options);
  size.Load(g_options);
  elevation = el.GetValue();
  azimuth = az.GetValue();
  fov = size.GetValue();
  return true;
}

void SaveFovPosition(const wxString& prefix, double elevation, double azimuth, double fov) {
  if (!On(&COptions::FovPosition)) return;
  CDoubleVar el(prefix + "FovElevation", prefix, elevation, false, "%g");
  CDoubleVar az(prefix + "FovAzimuth", prefix, azimuth, false, "%g");
  CDoubleVar size(prefix + "Fov", prefix, fov, false, "%g");
  el.Save(g_options);
  az.Save(g_options);
  size.Save(g_options);
}

}  // namespace viewsettings
