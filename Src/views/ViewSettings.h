#pragma once
// The settings the sky and chart views switch and keep: drawing flags that are saved the moment they
// change, the satellite source both views share, and the view's direction and field of view kept
// between runs.
#include <wx/string.h>

class CBoolVar;
class CCustom2Var;
class CCustom5Var;
class CRadioVar;

namespace viewsettings {

bool DrawHud();
bool DrawSky();
bool DrawSurface();

// Flags without a variable (no options object) read false and store nothing. A store of a new value
// marks the variable changed and writes it into its ini buffer at once; a store of the value the
// variable holds (a view applying its state again) writes nothing.
bool Flag(const CCustom2Var* var);
void StoreFlag(CCustom2Var* var, bool on);
bool Umbra(const CCustom5Var* var);
void StoreUmbra(CCustom5Var* var, bool on);
bool Penumbra(const CCustom5Var* var);
void StorePenumbra(CCustom5Var* var, bool on);
bool Bool(const CBoolVar* var);
void StoreBool(CBoolVar* var, bool on);
int Radio(const CRadioVar* var, int fallback);
void StoreRadio(CRadioVar* var, int value);

// SatsSrcSky: 1 every satellite, 2 the selected ones, 3 the third source. Set without saving (the
// main window saves it when it closes).
int SkySatSource();
void SetSkySatSource(int source);

// "<prefix>FovElevation", "<prefix>FovAzimuth" and "<prefix>Fov" of the section named by the prefix,
// degrees; only while the FovPosition setting is on (false, nothing read, otherwise).
bool LoadFovPosition(const wxString& prefix, double defaultElevation, double defaultAzimuth, double defaultFov,
                     double& elevation, double& azimuth, double& fov);
void SaveFovPosition(const wxString& prefix, double elevation, double azimuth, double fov);

}  // namespace viewsettings
