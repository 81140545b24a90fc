/*
 * Supplies the rows and columns of a measurement list. The MeasList constructor passes the default
 * keys to CreateColumns, which makes one column object for each key it knows. A column's GetText
 * formats one value of a row's record, while its Sort orders the rows by the stored value, so
 * rounding and zero-filling never affect the order.
 */
#include "observations/MeasList.h"

#include <wx/font.h>

#include "core/JulianDate.h"
#include "core/TextUtils.h"

MEASITEM::MEASITEM(const MeasRecord& source) {
  kind = 1;
  record.Assign(source);
}

// The base's flag starts cleared, so that the first click on a header sorts descending.
MeasColumn::MeasColumn(const wxString& key) : BaseColumn(key) { SetDirection(false); }

namespace {

// A catalogue or station number zero-filled to its width; no text for the unreadable -1.
wxString Number(const char* format, int value) { return value == -1 ? wxString() : wxString::Format(format, value); }

}  // namespace

// The width is a minimum: 5 gives "00005" and 123456 stays whole. Sorting the number rather than
// this text keeps 99999 below 100000.
void MeasColumnObject::GetText(wxString& text, const BASEITEM* row) const {
  text = Number("%05d", RecordOf(row).objectNumber);
}
void MeasColumnObject::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.objectNumber; });
}

void MeasColumnIntdes::GetText(wxString& text, const BASEITEM* row) const {
  text = StdToWxString(RecordOf(row).GetIntDes());
}
void MeasColumnIntdes::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.GetIntDes(); });
}

void MeasColumnStation::GetText(wxString& text, const BASEITEM* row) const {
  text = Number("%04d", RecordOf(row).stationNumber);
}
void MeasColumnStation::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.stationNumber; });
}

// Format rounds and carries: 960 milliseconds become ten tenths, so 10:20:59.96 shows as
// 10:21:00.0.
void MeasColumnAlpha::GetText(wxString& text, const BASEITEM* row) const {
  text = RecordOf(row).ra.Format(1, true, ":");
}
// Compares the written angles as they stand; records of different epochs are not brought to a
// common equinox first.
void MeasColumnAlpha::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.ra.GetDegrees(); });
}

// With no decimals the fraction is rounded into the seconds, so +12:30:45.6 shows as +12:30:46.
void MeasColumnDelta::GetText(wxString& text, const BASEITEM* row) const {
  text = RecordOf(row).dec.Format(0, true, ":");
}
// The degrees are signed, so -20 ranks below -10, which the cell texts would not give.
void MeasColumnDelta::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.dec.GetDegrees(); });
}

void MeasColumnEpoch::GetText(wxString& text, const BASEITEM* row) const { text = EpochName(RecordOf(row).epochCode); }
void MeasColumnEpoch::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.epochCode; });
}

// The text is rebuilt from the calendar fields but Sort uses the stored jd, which the record's
// full constructor derives from the same fields. Code that changes date or time must recompute jd,
// or the order will not match the cells.
void MeasColumnMeasDate::GetText(wxString& text, const BASEITEM* row) const {
  const MeasRecord& r = RecordOf(row);
  text = FormatDateTime(CalendarToJd(r.date.year, r.date.month, r.date.day, r.time.hour, r.time.minute,
                                     r.time.second, r.time.millisecond),
                        0, true);
}
void MeasColumnMeasDate::Sort(std::vector<BASEITEM*>& rows) {
  SortRecords(rows, [](const MeasRecord& r) { return r.jd; });
}

MeasList::MeasList(wxWindow* parent, wxWindowID id, bool option, const wxPoint& pos, const wxSize& size, long style)
    : BaseList(parent, id, option, pos, size, style) {
  SetFont(wxFont(GetFont().GetPointSize(), wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
  // Inside a constructor a virtual call stops at this class, so an override of CreateColumns in a
  // derived class would not run here.
  CreateColumns(DefaultColumnKeys());
}

MeasList::~MeasList() = default;

// The order here is the order in which the columns are added. A new column needs its key here and
// a matching branch in CreateColumns, or it is silently left out.
wxArrayString MeasList::DefaultColumnKeys() {
  wxArrayString keys;
  for (const char* key : {"sc_object", "sc_intdes", "sc_station", "sc_alpha", "sc_delta", "sc_epoch", "sc_measDate"})
    keys.Add(key);
  return keys;
}

void MeasList::CreateColumns(const wxArrayString& keys) {
  for (const wxString& key : keys) {
    BaseColumn* column = nullptr;
    if (key.IsSameAs("sc_alpha", false))
      column = new MeasColumnAlpha(key);
    else if (key.IsSameAs("sc_delta", false))
      column = new MeasColumnDelta(key);
    else if (key.IsSameAs("sc_measDate", false))
      column = new MeasColumnMeasDate(key);
    else if (key.IsSameAs("sc_object", false))
      column = new MeasColumnObject(key);
    else if (key.IsSameAs("sc_station", false))
      column = new MeasColumnStation(key);
    else if (key.IsSameAs("sc_intdes", false))
      column = new MeasColumnIntdes(key);
    else if (key.IsSameAs("sc_epoch", false))
      column = new MeasColumnEpoch(key);
    // An unknown key leaves the pointer null and is skipped. Repeated keys are not filtered, so a
    // key given twice adds two columns.
    if (column) AddColumn(column);
  }
}
