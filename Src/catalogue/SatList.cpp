/*
 * Supplies the rows and columns of the satellite lists. CreateColumns turns each key into a column
 * through CreateSatColumn, and a column reads its sort value and its text from an ITEM through two
 * functions. A row of the full list and its copy in an active list point at each other through
 * partner. That link is made in MakeActiveCopy, followed in ActiveCopiesOf and must be cut with
 * UnlinkPartner before either row is deleted.
 */
#include "catalogue/SatList.h"

#include <algorithm>
#include <functional>

#include "core/JulianDate.h"

ITEM::ITEM(int index, const SatEntryInfo& key, const wxString& name, const wxString& designator, int source)
    : name(name), designator(designator), index(index), source(source) {
  SetEntry(key);
}

ITEM::ITEM(int index, const SatEntryInfo& key, const wxString& name, const wxString& designator, double elevation,
           double azimuth)
    : elevation(elevation), azimuth(azimuth), name(name), designator(designator), index(index), source(kRowTle) {
  SetEntry(key);
}

// Fields are listed by hand, so one added to ITEM must be added here too, or copies take its
// default value. Copying the base as well would give two rows the same partner.
ITEM::ITEM(const ITEM& other)
    : BASEITEM(),
      elevation(other.elevation),
      azimuth(other.azimuth),
      epoch(other.epoch),
      name(other.name),
      epochText(other.epochText),
      designator(other.designator),
      key(other.key),
      index(other.index),
      source(other.source) {}

// Sort value and printed date are both renewed here from the same key. Assigning key directly
// would leave them at the old epoch.
void ITEM::SetEntry(const SatEntryInfo& newKey) {
  key = newKey;
  epoch = key.GetEpoch();
  epochText = FormatLocalDateTimeMs(epoch);
}

void ITEM::SetNames(const wxString& newName, const wxString& newDesignator) {
  name = newName;
  designator = newDesignator;
}

// Meant for a row that has no copy yet: row.partner is overwritten, and an earlier copy would go
// on pointing at a row that no longer knows it. The copy is allocated with new and nothing here
// deletes it.
ITEM* MakeActiveCopy(ITEM& row) {
  auto* copy = new ITEM(row);
  copy->kind = 2;
  copy->partner = &row;
  row.partner = copy;
  return copy;
}

std::vector<ITEM*> ActiveCopiesOf(const std::vector<ITEM*>& rows) {
  std::vector<ITEM*> copies;
  for (ITEM* row : rows) {
    // A row without an active copy gives null and is left out. If both a row and its copy are in
    // the input, they lead to the same pointer, which the search lets in once.
    ITEM* copy = row->kind == 2 ? row : static_cast<ITEM*>(row->partner);
    if (copy && std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
  }
  return copies;
}

void UnlinkPartner(ITEM& row) {
  // The link is cut only if the partner still points back at this row, so a partner since tied to
  // another row keeps its link. The row's own pointer stays as it was.
  if (row.partner && row.partner->partner == &row) row.partner->partner = nullptr;
}

namespace {

// A column that prints one value of the row and sorts by it. The first sort of a satellite column
// is descending.
template <class Key>
class SatColumn : public BaseColumn {
 public:
  SatColumn(const wxString& key, std::function<Key(const ITEM*)> keyOf,
            std::function<wxString(const ITEM*)> textOf)
      : BaseColumn(key), keyOf_(std::move(keyOf)), textOf_(std::move(textOf)) {
    SetDirection(false);
  }
  // The cast is unchecked: these columns may only be used in a list whose rows are ITEMs.
  void GetText(wxString& text, const BASEITEM* row) const override { text = textOf_(static_cast<const ITEM*>(row)); }
  // Sorting goes by the value, not the text: elevations 9.6 and 10.4 both print as 10 but still
  // have an order.
  void Sort(std::vector<BASEITEM*>& rows) override { SortByKey<ITEM>(rows, keyOf_); }

 private:
  std::function<Key(const ITEM*)> keyOf_;
  std::function<wxString(const ITEM*)> textOf_;
};

wxString Whole(int v) { return wxString::Format("%d", v); }
wxString Degrees(double v) { return wxString::Format("%.0f", v); }

BaseColumn* TextColumn(const wxString& key, wxString (*get)(const ITEM*)) {
  return new SatColumn<wxString>(key, get, get);
}

}  // namespace

BaseColumn* CreateSatColumn(const wxString& key) {
  if (key.IsSameAs("sc_norad", false))
    return new SatColumn<int>(key, [](const ITEM* r) { return r->GetNorad(); },
                              [](const ITEM* r) { return Whole(r->GetNorad()); });
  if (key.IsSameAs("sc_name", false)) return TextColumn(key, [](const ITEM* r) { return r->name; });
  if (key.IsSameAs("sc_intdes", false)) return TextColumn(key, [](const ITEM* r) { return r->designator; });
  if (key.IsSameAs("sc_element", false))
    return new SatColumn<int>(key, [](const ITEM* r) { return r->GetElsetNumber(); },
                              [](const ITEM* r) { return Whole(r->GetElsetNumber()); });
  if (key.IsSameAs("sc_epoch", false))
    return new SatColumn<double>(key, [](const ITEM* r) { return r->epoch; },
                                 [](const ITEM* r) { return r->epochText; });
  if (key.IsSameAs("sc_file", false)) return TextColumn(key, [](const ITEM* r) { return r->GetFileName(); });
  if (key.IsSameAs("sc_el", false))
    return new SatColumn<double>(key, [](const ITEM* r) { return r->elevation; },
                                 [](const ITEM* r) { return Degrees(r->elevation); });
  if (key.IsSameAs("sc_az", false))
    return new SatColumn<double>(key, [](const ITEM* r) { return r->azimuth; },
                                 [](const ITEM* r) { return Degrees(r->azimuth); });
  return nullptr;
}

// Elevation and azimuth are left out: only rows made with the second constructor are given them,
// others hold 0.
wxArrayString DefaultSatColumnKeys() {
  wxArrayString keys;
  for (const char* k : {"sc_name", "sc_intdes", "sc_norad", "sc_element", "sc_epoch", "sc_file"}) keys.Add(k);
  return keys;
}

CSatList::CSatList(wxWindow* parent, wxWindowID id, bool option, const wxPoint& pos, const wxSize& size, long style)
    : BaseList(parent, id, option, pos, size, style) {}

void CSatList::CreateColumns(const wxArrayString& keys) {
  for (const wxString& key : keys)
    if (BaseColumn* column = CreateSatColumn(key)) AddColumn(column);
}
