#pragma once
// The measurement list of the measurement dialog: a virtual report list whose rows hold copies of
// measurement records. Columns are chosen by key; a click on a column header sorts by its stored
// value (never by the cell text), descending first.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

#include "observations/Measurement.h"
#include "settings/BaseList.h"

// A row: its own copy of a record, the station and whether it was found included.
struct MEASITEM : public BASEITEM {
  explicit MEASITEM(const MeasRecord& source);
  MeasRecord record;
};

// The columns: each prints and sorts one value of the record.
class MeasColumn : public BaseColumn {
 public:
  explicit MeasColumn(const wxString& key);

 protected:
  static const MeasRecord& RecordOf(const BASEITEM* row) { return static_cast<const MEASITEM*>(row)->record; }
  template <class KeyOf>
  void SortRecords(std::vector<BASEITEM*>& rows, KeyOf keyOf) const {
    SortByKey<MEASITEM>(rows, [&keyOf](const MEASITEM* r) { return keyOf(r->record); });
  }
};

#define KV_MEAS_COLUMN(Name)                                                 \
  class Name : public MeasColumn {                                           \
   public:                                                                   \
    using MeasColumn::MeasColumn;                                            \
    void GetText(wxString& text, const BASEITEM* row) const override;        \
    void Sort(std::vector<BASEITEM*>& rows) override;                        \
  };
KV_MEAS_COLUMN(MeasColumnObject)    // "%05d"; empty for -1
KV_MEAS_COLUMN(MeasColumnIntdes)    // sorted byte by byte
KV_MEAS_COLUMN(MeasColumnStation)   // "%04d"; empty for -1
KV_MEAS_COLUMN(MeasColumnAlpha)     // one decimal of the second
KV_MEAS_COLUMN(MeasColumnDelta)     // whole seconds
KV_MEAS_COLUMN(MeasColumnEpoch)     // sorted by code, "of date" first
KV_MEAS_COLUMN(MeasColumnMeasDate)  // UTC with milliseconds, sorted by Julian date
#undef KV_MEAS_COLUMN

class MeasList : public BaseList {
 public:
  // Fixed-pitch font; the seven columns object, designator, station, alpha, delta, epoch, date.
  MeasList(wxWindow* parent, wxWindowID id, bool option, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_VIRTUAL | wxVSCROLL);
  ~MeasList() override;

  // Appends a column per known key (compared without case); other keys make none.
  void CreateColumns(const wxArrayString& keys) override;

  static wxArrayString DefaultColumnKeys();
};
