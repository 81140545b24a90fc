#pragma once
// The user's named observer sites (Data/observer.dat) and the field-of-view presets of the views
// (Data/fovpresets.dat). Both files are text, one entry per line after a comment header; lines
// that do not make an entry are reported with their line number and skipped, and both files are
// written to a temporary name and renamed, so a failed write leaves the old file.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <cmath>

#include "core/PtrArray.h"

// Where an observer on or above the Earth can stand. Heights are metres above sea level, from below
// the deepest ocean floor (the Challenger Deep, about 10 900 m down; the Dead Sea shore is at -430 m)
// to 100 km, the customary edge of space, far above any aircraft (under 40 km) or balloon (about
// 53 km). A height outside them is a slip of the keyboard or a damaged file, never a place: taken, it
// put the Sun and the Moon at the zenith and every satellite out of reach. Latitudes reach the poles;
// longitudes a turn either way of Greenwich, as the site fields take them.
constexpr double kLowestObserverHeight = -11000.0;
constexpr double kHighestObserverHeight = 100000.0;
constexpr double kLargestObserverLatitude = 90.0;
constexpr double kLargestObserverLongitude = 360.0;
// Each false for a number that is not (NaN).
inline bool IsObserverHeight(double metres) {
  return metres >= kLowestObserverHeight && metres <= kHighestObserverHeight;
}
inline bool IsObserverLatitude(double degrees) { return std::fabs(degrees) <= kLargestObserverLatitude; }
inline bool IsObserverLongitude(double degrees) { return std::fabs(degrees) <= kLargestObserverLongitude; }
// The words of a refused height, latitude and longitude: "from -11000 to 100000 m" and alike.
wxString ObserverHeightRangeText();
wxString ObserverLatitudeRangeText();
wxString ObserverLongitudeRangeText();
// "-12 to 14 h": the zones a site or the program's clock takes (IsClockZone).
wxString ZoneRangeText();
// What puts a place where no observer can be, the first of latitude, longitude and height that does
// ("latitude not within -90 to 90 degrees" and alike); empty for a place an observer can have.
wxString ObserverPlaceProblem(double latitude, double longitude, double height);

class CObserver {
 public:
  // The name loses its brackets and its control characters become blanks: the file keeps it between
  // brackets on one line.
  CObserver(double latitude, double longitude, double height, double timezone, const wxString& name);
  wxString GetName() const { return m_name; }

  double latitude;   // degrees, north positive
  double longitude;  // degrees, east positive
  double height;     // metres
  double timezone;   // hours east of UTC

 private:
  wxString m_name;
};

// Owns its sites.
class ObserverArray : public TypedPtrList<CObserver> {
 public:
  ~ObserverArray() override { Clear(); }
  void DeleteAll() { Clear(); }
};

class CObserverList {
 public:
  static constexpr int kMaxSites = 100;
  static constexpr int kMaxNameLength = 20;
  // A site's name as the file keeps it: without "[" and "]" (the file holds the name between
  // brackets), control characters made blanks, without blanks at either end, cut to kMaxNameLength
  // and trimmed again. A name is compared with the names
  // of the list only in this form, so that two names that would be stored alike are found alike.
  static wxString CleanName(const wxString& name);
  // Reads Data/observer.dat at once (a missing file gives an empty list).
  CObserverList();
  // Replaces the list by the file's sites; false when the file does not open.
  bool Load();
  // Writes the list into the file: comments and lines that make no site stay, and a site read from a
// line keeps that line as it stands. False, with the reason in `error` when given, when it cannot,
// and always after a Load that found the file and could not read it (GetReadError).
  bool Save(wxString* error = nullptr);
  // Why the last Load could not read the file ("Error while opening file ...: reason"); empty when it
  // read or the file did not exist.
  const wxString& GetReadError() const { return m_readError; }
  ObserverArray& GetArray() { return m_sites; }
  int Count() const { return m_sites.Count(); }
  CObserver* Item(int index) const { return m_sites.Item(index); }
  // Lines the last Load skipped, "line N: ..." each (also in the boot log).
  const wxArrayString& GetLoadMessages() const { return m_messages; }

  static wxString FileName() { return "Data/observer.dat"; }

 private:
  ObserverArray m_sites;
  wxArrayString m_messages;
  wxString m_readError;
};

struct FovPreset {
  double fov = 1.0;  // degrees, 0.1 to 100
  bool equatorialMount = false;
  bool verticalFlip = false;
  bool horizontalFlip = false;
};

// Owns its presets.
class FovPresetList : public TypedPtrList<FovPreset> {
 public:
  ~FovPresetList() override { Clear(); }
};

// The preset file's entries; `messages` gets one "line N: ..." text per skipped line. False when
// the file does not open; `readError` then says why when the file is there (ReadTextFileLines).
bool ReadFovPresetFile(const wxString& path, FovPresetList& presets, wxArrayString& messages,
                       wxString* readError = nullptr);
// Writes the presets, one "%.4f true|false true|false true|false" line each, into the preset file;
// comments and lines the program does not read stay, and a preset read from a line keeps that line.
// False, with the reason in error, when the file cannot be written.
bool SaveFovPresetFile(const wxString& path, const FovPresetList& presets, wxString* error = nullptr);
