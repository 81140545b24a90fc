/*
 * Registers the text lines of each storage and draws or measures a storage as one column. The
 * constructors keep a pointer to each item, through which the panel later sets values and shown
 * flags. Drawing walks the storage by index, so the order of registration is the order on the
 * page.
 */
#include "mapview/InfoStorages.h"

#include <wx/dc.h>

#include <algorithm>

namespace {
// Callable from member initialisers because the base storage is constructed before them.
StorageItem* Add(CControlStorage& storage, const char* key) {
  auto* item = new StorageItem(key);
  storage.AddItem(item);
  return item;
}
}  // namespace

// Members initialise in the order the class declares them, whatever the order here, so reordering
// the declaration reorders the lines.
CIdentityItems::CIdentityItems()
    : name(Add(*this, "si_name")),
      norad(Add(*this, "si_norad")),
      file(Add(*this, "si_file")),
      element(Add(*this, "si_element")) {}

CTimeControls::CTimeControls()
    : elevation(Add(*this, "si_elevation")),
      azimuth(Add(*this, "si_azimuth")),
      altitude(Add(*this, "si_altitude")),
      range(Add(*this, "si_range")),
      latitude(Add(*this, "si_latitude")),
      longitude(Add(*this, "si_longitude")),
      sso(Add(*this, "si_sso")),
      ra(Add(*this, "si_RA")),
      dec(Add(*this, "si_Dec")),
      lha(Add(*this, "si_LHA")) {}

CTimeControls::~CTimeControls() = default;

CElementItems::CElementItems()
    : dataAge(Add(*this, "si_dataage")),
      inclination(Add(*this, "si_incl")),
      eccentricity(Add(*this, "si_ecc")),
      apogee(Add(*this, "si_apogee")),
      perigee(Add(*this, "si_perigee")),
      period(Add(*this, "si_period")) {}

// A cylinder shows magnitude, form, length, diameter and angular size: five of these seven, the
// count in kMostShown.
CPhysicalItems::CPhysicalItems()
    : magnitude(Add(*this, "si_mag")),
      form(Add(*this, "si_form")),
      length(Add(*this, "si_length")),
      width(Add(*this, "si_width")),
      depth(Add(*this, "si_depth")),
      diameter(Add(*this, "si_diameter")),
      angularSize(Add(*this, "si_angsize")) {}

CStateVectorItems::CStateVectorItems()
    : x(Add(*this, "si_x")),
      y(Add(*this, "si_y")),
      z(Add(*this, "si_z")),
      vx(Add(*this, "si_vx")),
      vy(Add(*this, "si_vy")),
      vz(Add(*this, "si_vz")),
      speed(Add(*this, "si_vw")) {}

CSunMoonItems::CSunMoonItems()
    : sunElevation(Add(*this, "si_sunel")),
      sunAzimuth(Add(*this, "si_sunaz")),
      sunLatitude(Add(*this, "si_sunlat")),
      sunLongitude(Add(*this, "si_sunlon")),
      sunRa(Add(*this, "si_sunra")),
      sunDec(Add(*this, "si_sundec")),
      moonElevation(Add(*this, "si_moonel")),
      moonAzimuth(Add(*this, "si_moonaz")),
      moonLatitude(Add(*this, "si_moonlat")),
      moonLongitude(Add(*this, "si_moonlon")),
      moonRa(Add(*this, "si_moonra")),
      moonDec(Add(*this, "si_moondec")),
      moonPhase(Add(*this, "si_moonphase")),
      moonIlluminated(Add(*this, "si_moonpi")) {}

void DrawInfoItems(wxDC& dc, const CControlStorage& storage, int x, int y, int& right, int& bottom, bool draw) {
  right = 0;
  bottom = 0;
  int drawn = 0;  // pixels of the lines drawn so far
  for (int i = 0; i < storage.GetItemCount(); ++i) {
    const StorageItem* item = storage.GetItem(i);
    if (!item->shown) continue;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(item->text, &w, &h);
    if (draw) dc.DrawText(item->text, x, y + drawn);
    drawn += h;
    right = std::max(right, x + w);
    // Set only for a shown line, so an empty group leaves 0 even when y is not, which PlaceItems
    // tests.
    bottom = y + drawn;
  }
}
