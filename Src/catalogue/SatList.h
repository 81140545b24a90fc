#pragma once
// The satellite list: one row per element set (or per entry of the user's catalogue), with the
// columns chosen by key. The satellite database dialog, the lists beside the map and the
// find-satellite dialog all show satellites through it.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

#include "satellites/ElementFiles.h"
#include "settings/BaseList.h"

// Where a row's element set came from.
enum SatRowSource { kRowTle = 0, kRowKep = 1, kRowCatalogOnly = 2 };

struct ITEM : public BASEITEM {
  ITEM(int index, const SatEntryInfo& key, const wxString& name, const wxString& designator, int source);
  // A row that also carries where the satellite stands in the sky (degrees).
  ITEM(int index, const SatEntryInfo& key, const wxString& name, const wxString& designator, double elevation,
       double azimuth);
  // A copy of the row's own values; kind and partner start afresh (kind 1, no partner).
  ITEM(const ITEM& other);
  ITEM& operator=(const ITEM&) = delete;

  // Takes the key and renews the epoch (Julian date and text) from it.
  void SetEntry(const SatEntryInfo& key);
  void SetNames(const wxString& name, const wxString& designator);

  wxString GetName() const { return name; }
  wxString GetIntDes() const { return designator; }
  wxString GetEpochText() const { return epochText; }
  wxString GetFileName() const { return key.GetFileName(); }
  int GetNorad() const { return key.GetNorad(); }
  int GetElsetNumber() const { return key.GetElsetNumber(); }
  double GetEpoch() const { return epoch; }

  double elevation = 0.0;  // degrees
  double azimuth = 0.0;    // degrees
  double epoch = 0.0;      // JD of the key's epoch
  wxString name;
  wxString epochText;
  wxString designator;
  SatEntryInfo key;
  int index = -1;  // satellite in the database, -1 when the row is not bound to a loaded one
  int source = kRowTle;
};

// The copy of an all-satellites row for an active list (kind 2), the two linked as partners.
ITEM* MakeActiveCopy(ITEM& row);
// The active copies of the rows (a row of an active list stands for itself), each once.
std::vector<ITEM*> ActiveCopiesOf(const std::vector<ITEM*>& rows);
// Before a row goes: its partner no longer points at it.
void UnlinkPartner(ITEM& row);

class CSatList : public BaseList {
 public:
  CSatList(wxWindow* parent, wxWindowID id, bool option, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_VIRTUAL | wxLC_VRULES);

  // Appends a column per known key (compared without case); unknown keys make none.
  void CreateColumns(const wxArrayString& keys) override;
};

// The column for a key (compared without case), or null for a key that names none. The caption is
// the translation of the key as given plus "_s".
BaseColumn* CreateSatColumn(const wxString& key);

// The columns the catalogue lists show when the setting names none.
wxArrayString DefaultSatColumnKeys();
