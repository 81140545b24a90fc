/*
 * Tables that pair a sky field of view or a chart zoom with a magnitude are read, checked,
 * interpolated, edited in a grid dialog and saved here. Load parses the section's lines,
 * validation flags the cells out of range or order, and complete rows alone enter the variable's
 * table. ToControl copies that table into a control copy; the dialog fills its grid from the copy
 * and writes back to it on OK, and FromControl then stores the copy as the value. The unset flags
 * of an entry are what validation, the grid and saving share. Lookup and the cursor's steps rely
 * on rows ordered from wide view to narrow.
 */
#include "settings/VisMagVar.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "core/SafeFormat.h"
#include "settings/Grid.h"
#include "core/TextUtils.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {

wxString Trimmed(wxString s) { return s.Trim(true).Trim(false); }

// Walks the entries keeping the last valid value; `value` and `unset` pick the column.
template <typename Value, typename Unset>
std::vector<int> Validate(VisMagTable& entries, Value value, Unset unset, double min, double max, bool ascending) {
  // The indexes returned are positions in `entries`, so callers can use them as grid rows or to
  // find the numbers read. A cell that was already unset is returned too, which is how an empty
  // cell comes to be marked.
  std::vector<int> invalid;
  bool havePrev = false;
  double prev = 0.0;
  for (size_t i = 0; i < entries.size(); ++i) {
    VisMagEntry& e = entries[i];
    const double v = value(e);
    bool ok = !unset(e) && IsSettingNumber(v) && v >= min && v <= max;
    // Equal neighbours are in order. A refused value does not become `prev`: ascending 5, 9, 7, 10
    // refuses 7, and 10 is then compared with 9 and taken.
    if (ok && havePrev) ok = ascending ? v >= prev : v <= prev;
    if (ok) {
      prev = v;
      havePrev = true;
    } else {
      unset(e) = true;
      invalid.push_back(static_cast<int>(i));
    }
  }
  return invalid;
}

// These return references because Validate writes the unset flag through the same accessor it
// reads it with.
double& KeyOf(VisMagEntry& e) { return e.key; }
double& MagOf(VisMagEntry& e) { return e.magnitude; }
bool& KeyUnset(VisMagEntry& e) { return e.keyUnset; }
bool& MagUnset(VisMagEntry& e) { return e.magnitudeUnset; }

// x cut towards zero to one decimal.
double Trunc1(double x) { return static_cast<double>(static_cast<long long>(x * 10.0)) / 10.0; }

// Adds to `to` without clearing it, so a caller that wants a replacement must empty the target
// first, as Ok does.
void AppendComplete(const VisMagTable& from, VisMagTable& to) {
  for (const VisMagEntry& e : from)
    if (e.IsComplete()) to.push_back(e);
}


const wxColour kValidCell(255, 255, 255);
const wxColour kInvalidCell(155, 50, 50);

}  // namespace

// Sky keys must fall from row to row and chart keys must rise. Both orders run from a wide view to
// a narrow one, which is why magnitudes rise down the table in either case.
std::vector<int> ValidateSkyKeys(VisMagTable& entries) {
  return Validate(entries, KeyOf, KeyUnset, kSkyFovMin, kSkyFovMax, false);
}

std::vector<int> ValidateChartKeys(VisMagTable& entries) {
  return Validate(entries, KeyOf, KeyUnset, kChartZoomMin, kChartZoomMax, true);
}

std::vector<int> ValidateMagnitudes(VisMagTable& entries) {
  return Validate(entries, MagOf, MagUnset, kVisMagMin, kVisMagMax, true);
}

// The sum is held within kVisMagMin and kVisMagMax, so repeated steps stop at the ends. Where the
// limits leave the sum alone, 0.2 stepped by 0.1 is 0.30000000000000004 in binary and comes back
// as 0.3; without this the extra digits would show up in the grid and the file.
double SteppedMagnitude(double magnitude, double delta) {
  const double sum = std::min(std::max(magnitude + delta, kVisMagMin), kVisMagMax);
  // Fifteen significant digits read back as the decimal number they print; the last bits of the sum
  // are the arithmetic's, not the user's.
  double kept;
  return TextToDouble(FormatNumber("%.15g", sum), kept) ? kept : sum;
}

// Expects keys already in table order and does not check them. An empty table gives 0, and a
// single row gives its magnitude for every key.
double LookupVisMag(const VisMagTable& t, double k, bool sky) {
  const int n = static_cast<int>(t.size());
  if (n == 0) return 0.0;
  if (n == 1) return t[0].magnitude;
  // The sign turns rising chart keys into falling ones, so that one set of comparisons serves both
  // tables.
  const double s = sky ? 1.0 : -1.0;
  for (int i = 0; i + 1 < n; ++i) {
    // A pair includes its wide end and excludes its narrow one. With sky rows 100 -> 5 and 50 ->
    // 7, a key of 75 gives 5 + 25 / 50 * 2 = 6. Two rows with equal keys never form a bracket, so
    // there is no division by their zero span.
    if (s * k <= s * t[i].key && s * t[i + 1].key < s * k) {
      const double span = t[i].key - t[i + 1].key;
      if (span == 0.0) return t[i].magnitude;
      return t[i].magnitude + (t[i].key - k) / span * (t[i + 1].magnitude - t[i].magnitude);
    }
  }
  // With no bracketing pair the key lies beyond an end or on the last row. Comparing with the last
  // row but one is enough to tell which: a key wider than that row must be wider than the first,
  // and it takes the first magnitude. In the example above, 50 itself arrives here and gets 7.
  if (!(s * k <= s * t[n - 2].key)) return t[0].magnitude;
  return t[n - 1].magnitude;
}

// Finds the neighbouring table key in the asked direction, without moving the cursor. With m_dir 1
// and keys 100, 50, 25, a key of 70 steps to 50 or 100, and a key of 50 steps to 25 or 100. The
// strict and loose comparisons swap with the direction so that standing exactly on a row moves off
// it.
double VisMagCursor::StepKey(bool narrower) const {
  const VisMagTable& t = m_table;
  const int n = static_cast<int>(t.size());
  if (n == 0) return kSkyFovMax;
  if (n == 1) return t[0].key;
  const double z = m_dir * m_key;
  for (int i = 0; i + 1 < n; ++i) {
    const double wide = m_dir * t[i].key, narrow = m_dir * t[i + 1].key;
    if (narrower && z <= wide && narrow < z) return t[i + 1].key;
    if (!narrower && narrow <= z && z < wide) return t[i].key;
  }
  // No pair brackets the key: decided by the last pair.
  const double lastWide = m_dir * t[n - 2].key;
  // At an end the step stays put: from 25 narrower gives 25, from 100 wider gives 100. A key
  // outside the table is brought to the nearest end row, so 200 gives 100 in either direction.
  return (narrower ? z <= lastWide : z < lastWide) ? t[n - 1].key : t[0].key;
}

// Changes the first row whose key is at the cursor or narrower: with m_dir 1 and keys 100, 50, 25,
// a cursor at 70 changes the row of 50. A cursor narrower than every row changes nothing and
// returns false.
bool VisMagCursor::ChangeMagnitude(double delta) {
  const size_t n = m_table.size();
  size_t i = 0;
  while (i < n && !(m_dir * m_key >= m_dir * m_table[i].key)) ++i;
  if (i == n) return false;
  VisMagEntry& row = m_table[i];
  row.magnitude = SteppedMagnitude(row.magnitude, delta);
  row.magnitudeUnset = false;
  // Other rows are pulled along so that magnitudes still rise down the table. Raising the middle
  // of 5, 6, 6.05 by 0.1 makes it 6.1 and lifts the last to 6.1 as well; lowering works the same
  // way on the rows before it.
  for (size_t j = 0; j < n; ++j) {
    VisMagEntry& other = m_table[j];
    const bool follows = delta < 0.0 ? (j < i && other.magnitude > row.magnitude)
                                     : (j > i && other.magnitude < row.magnitude);
    if (!follows) continue;
    other.magnitude = row.magnitude;
    other.magnitudeUnset = false;
  }
  return true;
}

// Each step starts from the truncated field, giving 100, 83.3, 69.4 and so on until the field
// drops below 0.1. The magnitude is computed from the field before truncation, then cut to one
// decimal itself.
VisMagTable DefaultSkyVisMagTable() {
  VisMagTable table;
  for (double f = 100.0; f >= 0.1; f = Trunc1(f) / 1.2)
    table.emplace_back(Trunc1(f), Trunc1(DefaultLimitingMagnitude(f)));
  return table;
}

// The zoom grows by a fifth from its truncated value: 100, 120, 144 and onward up to
// kChartZoomMax. The rows therefore already satisfy the rising order that ValidateChartKeys asks
// for.
VisMagTable DefaultChartVisMagTable() {
  VisMagTable table;
  // The chart's field of view at zoom z is 190 / (z / 100) degrees.
  for (double z = 100.0; z <= kChartZoomMax; z = Trunc1(z) * 1.2)
    table.emplace_back(Trunc1(z), Trunc1(DefaultLimitingMagnitude(190.0 / (z * 0.01))));
  return table;
}

namespace {
// "<field of view or zoom> <magnitude>"; comments and other lines give nothing.
bool ParseVisMagLine(const wxString& raw, double& key, double& magnitude) {
  // Exactly two numbers make a row. The outputs count only when the result is true, since `key`
  // may have been written before the second word fails.
  const wxString line = Trimmed(raw);
  if (line.empty() || IsCommentLine(line)) return false;
  const wxArrayString words = Tokenize(line, " ");
  return words.size() == 2 && TextToDouble(words[0], key) && TextToDouble(words[1], magnitude);
}

// Each number as "%g" writes it where that is the number itself, else with the digits it takes (a zoom
// of 123456.7): what the editor showed at OK is what the next start reads.
wxString FormatVisMagLine(double key, double magnitude) {
  return FormatNumberWhole("%g", key) + "\t" + FormatNumberWhole("%g", magnitude);
}
}  // namespace

// Rows are appended to `entries` in file order, neither checked nor sorted; that is left to the
// caller. An empty section succeeds with nothing added, while a missing options object or file
// returns false.
bool LoadVisMagTable(COptions* options, const wxString& section, VisMagTable& entries) {
  if (section.empty()) return true;
  CIniFile* file = options ? options->GetIniFile(section) : nullptr;
  if (!file) return false;
  for (size_t i = 0; i < file->GetLineCount(); ++i) {
    double key, mag;
    if (ParseVisMagLine(file->GetLine(i), key, mag)) entries.emplace_back(key, mag);
  }
  return true;
}


void SaveVisMagTable(COptions* options, const wxString& section, const VisMagTable& entries) {
  CIniFile* file = options ? options->GetIniFile(section) : nullptr;
  if (!file) return;
  std::vector<TextRecord> records;
  for (const VisMagEntry& e : entries)
    if (e.IsComplete()) records.push_back(TextRecord{wxString(), FormatVisMagLine(e.key, e.magnitude)});
  // Comments stay, and a row read from a line keeps that line as it stands.
  auto read = [](const wxString& line, wxString& group, wxString& text) {
    // An existing line is reduced to the same text a record is written in, so "50.0 7.10" and the
    // row 50, 7.1 are recognised as the same. The group is left empty to agree with the records,
    // which have none.
    double key, mag;
    if (!ParseVisMagLine(line, key, mag)) return false;
    group.clear();
    text = FormatVisMagLine(key, mag);
    return true;
  };
  wxArrayString header;
  header.Add("#[fov] [mag]");
  MergeRecords(*file, header, records, read, false);
}

CVisMagVar::CVisMagVar(const wxString& name, const wxString& section, bool inDialog) {
  Init(name, section, VAR_VISMAG);
  this->inDialog = inDialog;
}

bool CVisMagVar::FromControl() {
  // Store compares before assigning, so `unchanged` is cleared only if the dialog's OK really left
  // a different table.
  Store(m_table, m_controlCopy);
  return true;
}

bool CVisMagVar::ToControl() {
  // Has to run before the dialog opens, because the dialog fills its grid from this copy and not
  // from the table.
  m_controlCopy = m_table;
  return true;
}

// Incomplete rows are dropped before the comparison, so they alone do not count as a change. Range
// and order are not checked here, so the caller passes rows that already keep them.
void CVisMagVar::SetTable(const VisMagTable& table) {
  VisMagTable complete;
  AppendComplete(table, complete);
  Store(m_table, complete);
}

bool CVisMagVar::Load(COptions* options) {
  m_lineMissing = false;
  VisMagTable read;
  LoadVisMagTable(options, m_section, read);
  CIniFile* file = options && !m_section.empty() ? options->GetIniFile(m_section) : nullptr;
  if (file && file->GetLineCount() == 0) {
    // A file without a single line (a first start) gets the default table; a file that holds only
    // its header is an empty table the user chose.
    read = IsSky() ? DefaultSkyVisMagTable() : DefaultChartVisMagTable();
    m_lineMissing = true;
  }
  // Keys and magnitudes are checked independently: a row whose magnitude is refused still sets the
  // bound for the next key. A row refused in both columns would be listed twice, hence the sort
  // and unique, which report it once and in table order.
  std::vector<int> refused;
  if (m_name == "SkyVisMag") refused = ValidateSkyKeys(read);
  if (m_name == "ChartVisMag") refused = ValidateChartKeys(read);
  const std::vector<int> magnitudes = ValidateMagnitudes(read);
  refused.insert(refused.end(), magnitudes.begin(), magnitudes.end());
  std::sort(refused.begin(), refused.end());
  refused.erase(std::unique(refused.begin(), refused.end()), refused.end());
  // A row the table cannot take is left out, and said, as a refused number of any setting is.
  double lowest = kSkyFovMin, highest = kSkyFovMax;
  if (!IsSky()) lowest = kChartZoomMin, highest = kChartZoomMax;
  const wxString keys = RangeWords(lowest, highest, IsSky() ? "degrees" : "% zoom");
  for (int row : refused) {
    // Validation only marks a refused row's cell unset: its numbers are still those read.
    const VisMagEntry& e = read[row];
    ReportBadValue(*this, "row", FormatNumberWhole("%g", e.key) + " " + FormatNumberWhole("%g", e.magnitude),
                   "Not within " + keys + " and " + RangeWords(kVisMagMin, kVisMagMax, "mag") +
                       ", or out of the table's order: left out.");
  }
  // Assigned directly and not through Store, so loading alone leaves `unchanged` as it was;
  // LoadAsStored sets it.
  m_table.clear();
  AppendComplete(read, m_table);
  return true;
}

bool CVisMagVar::Save(COptions* options) {
  SaveVisMagTable(options, m_section, m_table);
  return true;
}

wxSizer* CVisMagVar::CreateRow(wxWindow* parent) {
  // The action is registered for the kind, not for this object. It captures nothing and picks the
  // dialog by the name of the variable it is handed, so registering it again for another row does
  // no harm. The cast requires that only CVisMagVar objects carry VAR_VISMAG.
  SetSettingButtonAction(VAR_VISMAG, [](wxWindow* owner, CVar* var) {
    auto* v = static_cast<CVisMagVar*>(var);
    if (v->GetName() == "SkyVisMag") {
      VisMagSkyDlg dlg(owner, v);
      PlaceCentred(&dlg);
      dlg.ShowModal();
    } else if (v->GetName() == "ChartVisMag") {
      VisMagChartDlg dlg(owner, v);
      PlaceCentred(&dlg);
      dlg.ShowModal();
    }
  });
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey("Options_VisMag"));
  auto* sizer = new CFramedBoxSizer(box, wxVERTICAL);
  m_button = new CButtonCtrl(parent, wxID_ANY, TranslateKey("list_panel_select_btn"));
  m_button->SetVar(this);
  sizer->Add(m_button, 0, 0, 0);
  return sizer;
}

VisMagDlg::VisMagDlg(wxWindow* parent, CVisMagVar* var)
    : wxDialog(parent, wxID_ANY, TranslateKey("VisMagDlg_title"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_var(var) {}

void VisMagDlg::Build() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* frame = new CFramedBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
  m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  m_grid->CreateGrid(0, 2);
  // Editable, so it keeps the toolkit's overlay bars, as Grid explains.
  m_grid->SetColLabelSize(20);
  m_grid->SetRowLabelSize(40);
  m_grid->SetDefaultRowSize(20);
  m_grid->SetColLabelValue(0, TranslateKey(GetKeyLabel()));
  m_grid->SetColLabelValue(1, TranslateKey(GetMagnitudeLabel()));
  m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  m_grid->DisableDragColSize();
  m_grid->DisableDragGridSize();
  m_grid->DisableDragRowSize();
  frame->Add(m_grid, 1, wxEXPAND | wxALL, 2);
  auto* magButtons = new wxBoxSizer(wxHORIZONTAL);
  magButtons->Add(new wxButton(this, kIncMagId, TranslateKey("VisMagDlg_incmag_btn")), 0, wxALL, 2);
  magButtons->Add(new wxButton(this, kDecMagId, TranslateKey("VisMagDlg_decmag_btn")), 0, wxALL, 2);
  frame->Add(magButtons, 0, 0, 0);
  top->Add(frame, 1, wxEXPAND | wxALL, 2);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kOkId, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, kResetId, TranslateKey("VisMagDlg_reset_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, kCancelId, TranslateKey("Common_Cancel_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxALIGN_RIGHT, 0);
  SetSizer(top);

  SetDialogKeys(this, kOkId, kCancelId);
  KeepEscapeForCellEditor(m_grid);
  TabOutOfRowEnds(m_grid);
  Bind(wxEVT_BUTTON, &VisMagDlg::OnButton, this);
  m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &VisMagDlg::OnGridCellChange, this);
  m_grid->Bind(wxEVT_KEY_DOWN, &VisMagDlg::OnKeyDown, this);
  // Before the dialog sees the key, which presses its OK on an Enter from a table.
  m_grid->Bind(wxEVT_CHAR_HOOK, &VisMagDlg::OnEnter, this);

  // The copy may hold edits from an earlier OK that FromControl has not stored yet, so opening the
  // dialog again continues from them.
  FillGrid(m_var->GetControlCopy());
  MarkInvalidCells();
  // Wide enough for the caption and for the widest number a column can hold.
  for (int col = 0; col < 2; ++col) {
    double min, max;
    if (col == 0)
      GetKeyRange(min, max);
    else
      GetMagnitudeRange(min, max);
    // The caption is measured in the label font and the number in the grid's own font, with ".88"
    // standing in for decimals.
    wxFont labelFont = m_grid->GetLabelFont();
    int labelWidth = 0, height = 0;
    m_grid->GetTextExtent(m_grid->GetColLabelValue(col), &labelWidth, &height, nullptr, nullptr, &labelFont);
    const int text = std::max(labelWidth, m_grid->GetTextExtent(FormatNumber("%g", max) + ".88").x);
    m_grid->SetColSize(col, text + 16);
  }
  // Tall enough for a dozen rows; the grid scrolls beyond that.
  m_grid->SetMinSize(wxSize(m_grid->GetBestSize().x + 20, 20 + 12 * 20));
  Fit();
}

// The extra row at the end is the blank one where a new entry is typed. Rebuilding the rows loses
// selection, cursor and cell colours, so callers restore what they need and call MarkInvalidCells
// afterwards.
void VisMagDlg::FillGrid(const VisMagTable& entries) {
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_grid->AppendRows(static_cast<int>(entries.size()) + 1);
  // Each number whole (a zoom of 172.7 is not shown as 173): a row left alone reads back as the row
  // it was, so that an OK without a change changes nothing.
  for (size_t i = 0; i < entries.size(); ++i) {
    const int row = static_cast<int>(i);
    if (!entries[i].keyUnset) m_grid->SetCellValue(row, 0, FormatNumberWhole(GetKeyFormat(), entries[i].key));
    if (!entries[i].magnitudeUnset)
      m_grid->SetCellValue(row, 1, FormatNumberWhole(GetMagnitudeFormat(), entries[i].magnitude));
  }
}

// The spare last row is skipped. Blank rows in between are still pushed, which keeps entry index
// and grid row equal; `entries` must come in empty for the same reason.
void VisMagDlg::ReadGrid(VisMagTable& entries) {
  for (int row = 0; row + 1 < m_grid->GetNumberRows(); ++row) {
    VisMagEntry e;
    double v;
    if (TextToDouble(m_grid->GetCellValue(row, 1), v)) {
      e.magnitude = v;
      e.magnitudeUnset = false;
    }
    if (TextToDouble(m_grid->GetCellValue(row, 0), v)) {
      e.key = v;
      e.keyUnset = false;
    }
    entries.push_back(e);
  }
}

// Works on a throwaway copy, so the unset flags that validation sets never remove what the user
// typed. All cells are first returned to white, since one edit can make cells in other rows valid
// or invalid.
void VisMagDlg::MarkInvalidCells() {
  VisMagTable entries;
  ReadGrid(entries);
  m_grid->BeginBatch();
  for (int row = 0; row < m_grid->GetNumberRows(); ++row)
    for (int col = 0; col < 2; ++col)
      if (m_grid->GetCellBackgroundColour(row, col) != kValidCell) m_grid->SetCellBackgroundColour(row, col, kValidCell);
  for (int row : ValidateKeys(entries)) m_grid->SetCellBackgroundColour(row, 0, kInvalidCell);
  for (int row : ValidateMagnitudes(entries)) m_grid->SetCellBackgroundColour(row, 1, kInvalidCell);
  m_grid->EndBatch();
  m_grid->ForceRefresh();
}

// Returns rows in ascending order and never the spare one. If the spare row is the only one
// selected the result is empty, so a magnitude button then changes nothing instead of falling back
// to the whole table.
wxArrayInt VisMagDlg::RowsToChange(bool cursorWhenNone) const {
  const int spare = m_grid->GetNumberRows() - 1;
  wxArrayInt rows;
  for (int row : m_grid->GetSelectedRows())
    if (row != spare) rows.Add(row);
  if (!m_grid->GetSelectedRows().empty()) {
    rows.Sort([](int* a, int* b) { return *a - *b; });
    return rows;
  }
  if (cursorWhenNone) {
    const int row = m_grid->GetGridCursorRow();
    if (row >= 0 && row != spare) rows.Add(row);
  } else {
    for (int row = 0; row < spare; ++row) rows.Add(row);
  }
  return rows;
}

// Steps the selected rows, or all of them when none is selected. Unlike
// VisMagCursor::ChangeMagnitude it does not pull the neighbours along: rows that end up out of
// order are only coloured.
void VisMagDlg::ChangeMagnitudes(double delta) {
  const wxArrayInt rows = RowsToChange(false);
  VisMagTable entries;
  ReadGrid(entries);
  for (int row : rows) {
    VisMagEntry& e = entries[row];
    e.magnitude = SteppedMagnitude(e.magnitude, delta);
    e.magnitudeUnset = false;
  }
  // Selection, cursor and scroll position are taken before FillGrid deletes the rows and put back
  // after, so that the button can be pressed repeatedly on the same rows.
  const wxArrayInt selected = m_grid->GetSelectedRows();
  const int cursorRow = m_grid->GetGridCursorRow(), cursorCol = m_grid->GetGridCursorCol();
  int scrollX, scrollY;
  m_grid->GetViewStart(&scrollX, &scrollY);
  m_grid->BeginBatch();
  FillGrid(entries);
  m_grid->Scroll(scrollX, scrollY);
  for (int row : selected)
    if (row < m_grid->GetNumberRows()) m_grid->SelectRow(row, true);
  if (cursorRow >= 0 && cursorRow < m_grid->GetNumberRows()) m_grid->SetGridCursor(cursorRow, std::max(0, cursorCol));
  m_grid->EndBatch();
  MarkInvalidCells();
}

void VisMagDlg::OnCellChange(int row, int col) {
  wxString text = m_grid->GetCellValue(row, col);
  double v;
  if (TextToDouble(text, v)) {
    double min, max;
    if (col == 0)
      GetKeyRange(min, max);
    else
      GetMagnitudeRange(min, max);
    // A number outside the range is replaced by the nearer end. SetCellValue raises no
    // cell-changed event, so this does not call the handler again.
    if (v < min || v > max) m_grid->SetCellValue(row, col, FormatNumber("%g", std::min(std::max(v, min), max)));
  } else if (!Trimmed(text).empty()) {
    m_grid->SetCellValue(row, col, wxString());
  }
  // Tested after the text was corrected: "abc" typed in the spare row has been cleared by now and
  // adds no row, while a number there makes it a real entry and needs a new spare below.
  if (row == m_grid->GetNumberRows() - 1 &&
      (!Trimmed(m_grid->GetCellValue(row, 0)).empty() || !Trimmed(m_grid->GetCellValue(row, 1)).empty()))
    m_grid->AppendRows(1);
  MarkInvalidCells();
}

bool VisMagDlg::ConfirmDelete(int rows) {
  wxString text = FormatChecked(TranslateKey("VisMagDlg_deletebox_txt"), "Delete %d rows?", rows);
  // Defaults to No, as every question that deletes.
  return ShowSettingMessageBox(text, TranslateKey("VisMagDlg_deletebox_title"),
                               wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES;
}

bool VisMagDlg::DeleteRows() {
  const wxArrayInt rows = RowsToChange(true);
  if (rows.empty()) return false;
  if (!ConfirmDelete(static_cast<int>(rows.size()))) return false;
  m_grid->BeginBatch();
  // Each deletion moves the later rows up by one, so the count already deleted is subtracted: rows
  // 2, 5, 6 are deleted as 2, 4, 4. This depends on the ascending order from RowsToChange.
  for (size_t i = 0; i < rows.size(); ++i) m_grid->DeleteRows(rows[i] - static_cast<int>(i), 1);
  m_grid->EndBatch();
  MarkInvalidCells();
  return true;
}

// Coloured cells do not block OK; rows with an empty, out-of-range or out-of-order cell are simply
// left out of the copy. The variable's table itself changes only at the next FromControl.
void VisMagDlg::Ok() {
  VisMagTable& copy = m_var->GetControlCopy();
  copy.clear();
  VisMagTable entries;
  ReadGrid(entries);
  ValidateKeys(entries);
  ValidateMagnitudes(entries);
  AppendComplete(entries, copy);
  EndModalOrHide(this, kDoneCode);
}

// Ends with the same code as Ok, so the return value cannot tell them apart. Cancelling shows only
// in the control copy being left untouched.
void VisMagDlg::Cancel() { EndModalOrHide(this, kDoneCode); }

void VisMagDlg::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kOkId:
      Ok();
      break;
    case kCancelId:
      Cancel();
      break;
    case kResetId:
      // Replaces just the grid's contents, so Cancel still discards a reset. The marking follows
      // because FillGrid does not colour cells.
      ResetToDefaults();
      MarkInvalidCells();
      break;
    case kIncMagId:
      ChangeMagnitudes(0.1);
      break;
    case kDecMagId:
      ChangeMagnitudes(-0.1);
      break;
    default:
      event.Skip();
  }
}

void VisMagDlg::OnGridCellChange(wxGridEvent& event) {
  OnCellChange(event.GetRow(), event.GetCol());
  event.Skip();
}

void VisMagDlg::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_DELETE:
      DeleteRows();
      break;
    default:
      event.Skip();
  }
}

void VisMagDlg::OnEnter(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Enter opens the current cell; in a cell being edited (whose keys come here too) it is the grid's,
  // which puts the text into the cell, so that Escape after it cancels the dialog.
  if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || m_grid->IsCellEditControlShown() ||
      m_grid->GetGridCursorRow() < 0) {
    event.Skip();
    return;
  }
  m_grid->EnableCellEditControl();
}

// Build is called here and not in the base constructor, because virtual calls made while the base
// is being constructed do not reach this class's overrides.
VisMagSkyDlg::VisMagSkyDlg(wxWindow* parent, CVisMagVar* var) : VisMagDlg(parent, var) { Build(); }

void VisMagSkyDlg::ResetToDefaults() { FillGrid(DefaultSkyVisMagTable()); }

VisMagChartDlg::VisMagChartDlg(wxWindow* parent, CVisMagVar* var) : VisMagDlg(parent, var) { Build(); }

void VisMagChartDlg::ResetToDefaults() { FillGrid(DefaultChartVisMagTable()); }
