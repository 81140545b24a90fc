#pragma once
// Satellite-like rows and one column of each kind (text, whole number, real number) for the list
// tests; the columns count the cell texts they are asked for.
#include <wx/string.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "settings/BaseListModel.h"

namespace kvtest {

struct SatRow : BASEITEM {
  SatRow(int id_, const wxString& name_, int norad_, double mag_) : id(id_), name(name_), norad(norad_), mag(mag_) {
    ++alive;
  }
  ~SatRow() override { --alive; }
  int id;
  wxString name;
  int norad;
  double mag;
  static inline int alive = 0;
};

struct TextRequests {
  static inline long count = 0;
};

class NameColumn : public BaseColumn {
 public:
  NameColumn() : BaseColumn("sc_name") {}
  void GetText(wxString& text, const BASEITEM* row) const override {
    ++TextRequests::count;
    text = static_cast<const SatRow*>(row)->name;
  }
  void Sort(std::vector<BASEITEM*>& rows) override {
    SortByKey<SatRow>(rows, [](const SatRow* r) { return r->name.Upper(); });
  }
};

class NoradColumn : public BaseColumn {
 public:
  NoradColumn() : BaseColumn("sc_norad") {}
  void GetText(wxString& text, const BASEITEM* row) const override {
    ++TextRequests::count;
    char buf[16];
    text.assign(buf, std::to_chars(buf, buf + sizeof buf, static_cast<const SatRow*>(row)->norad).ptr);
  }
  void Sort(std::vector<BASEITEM*>& rows) override {
    SortByKey<SatRow>(rows, [](const SatRow* r) { return r->norad; });
  }
};

class MagColumn : public BaseColumn {
 public:
  MagColumn() : BaseColumn("sc_mag") {}
  void GetText(wxString& text, const BASEITEM* row) const override {
    ++TextRequests::count;
    // As "%.1f", without the cost of a printf per cell.
    char buf[32];
    text.assign(buf, std::to_chars(buf, buf + sizeof buf, static_cast<const SatRow*>(row)->mag,
                                   std::chars_format::fixed, 1).ptr);
  }
  void Sort(std::vector<BASEITEM*>& rows) override {
    SortByKey<SatRow>(rows, [](const SatRow* r) { return r->mag; });
  }
};

// n rows with repeatable pseudo-random names ("COSMOS 1234"-like, some in lower case), NORAD numbers
// and magnitudes in tenths from -2.0 to 12.9 (many equal, to show that sorting keeps their order).
inline std::vector<SatRow*> MakeSatRows(int n) {
  static const char* const kStems[] = {"COSMOS", "Starlink", "IRIDIUM", "noaa", "Meteor", "GLOBALSTAR", "iss", "Flock"};
  std::vector<SatRow*> rows;
  rows.reserve(n);
  uint32_t s = 12345;
  auto next = [&s] { return s = s * 1664525u + 1013904223u; };
  for (int i = 0; i < n; ++i) {
    wxString name = wxString::Format("%s %u", kStems[(next() >> 8) % 8], (next() >> 8) % 5000);
    int norad = static_cast<int>((next() >> 4) % 99999) + 1;
    double mag = static_cast<int>((next() >> 8) % 150) / 10.0 - 2.0;
    rows.push_back(new SatRow(i, name, norad, mag));
  }
  return rows;
}

}  // namespace kvtest
