/*
 * Connects mirror and frequency records with the rows of an editable grid, and refuses cells whose
 * text is no usable number. The Get...Fields functions bind each record member to a column key
 * with its scale, format and range; the same range objects serve the check of the raw cell texts.
 * Marking a refused cell moves the grid cursor onto it, and the message functions read the cursor
 * to learn which cell to describe, so marking has to come first. The last two functions size the
 * grid and build the dialog around it.
 */
#include "satellites/gui/FlareFreqGrid.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include <algorithm>
#include <functional>

#include "astro/AngleMath.h"
#include "core/SafeFormat.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/SettingControls.h"

namespace {
const char* const kAngleFormat = "%.4f";
// Fifteen significant digits, which a double can hold without changing them, so a typed frequency
// comes back as it was entered.
const char* const kFullPrecision = "%.15g";

// A cell's range: the cell is no field of a given width, the range alone decides.
NumberRange CellRange(double lowest, double highest, const wxString& unit) {
  NumberRange range;
  range.Set(lowest, highest, RangeWords(lowest, highest, unit));
  range.SetFieldless();
  return range;
}

// Built on the first call and kept until the program ends, so the address handed to fields and
// returned by FlareFreqCellRange stays valid. The other two ranges work the same way.
const NumberRange& MirrorAngleRange() {
  static const NumberRange range = CellRange(-kMirrorAngleLimitDeg, kMirrorAngleLimitDeg, "degrees");
  return range;
}

const NumberRange& LargestFlareAngleRange() {
  static const NumberRange range = CellRange(0.0, kLargestFlareAngleLimitDeg, "degrees");
  return range;
}

const NumberRange& FrequencyRange() {
  static const NumberRange range = CellRange(0.0, kHighestFrequencyMHz, "MHz");
  return range;
}

// The key of a grid column by its place.
wxString ColumnKey(const Grid& grid, int col) {
  for (const auto& [key, column] : grid.GetColumnMap())
    if (column.index == col) return key;
  return wxString();
}
}  // namespace

// Null means the column has no range, which the callers below accept.
const NumberRange* FlareFreqCellRange(const wxString& key) {
  if (key == "angle1" || key == "angle2") return &MirrorAngleRange();
  if (key == "maxangle") return &LargestFlareAngleRange();
  if (key == "value") return &FrequencyRange();
  return nullptr;
}

// Passes addresses of the mirror's members, so the mirror must stay in place while the item is in
// use. Angles are held in radians and shown in degrees: 0.5 appears as 28.6479.
void GetMirrorFields(CMirror& mirror, GridItem& item) {
  item.AddBool("status", &mirror.status);
  item.AddDouble("angle1", &mirror.angle1, kRadToDeg, kAngleFormat, &MirrorAngleRange());
  item.AddDouble("angle2", &mirror.angle2, kRadToDeg, kAngleFormat, &MirrorAngleRange());
  item.AddDouble("maxangle", &mirror.maxangle, kRadToDeg, kAngleFormat, &LargestFlareAngleRange());
  item.AddString("name", &mirror.name);
}

void GetMirrorFlareFields(CMirrorFlare& mirror, GridItem& item) {
  GetMirrorFields(mirror, item);
  item.AddDouble("flareangle", &mirror.flareangle, kRadToDeg, kAngleFormat);
  item.AddString("flarelat", &mirror.flarelat);
  item.AddString("flarelon", &mirror.flarelon);
}

void GetFreqFields(CFreq& freq, GridItem& item) {
  item.AddBool("status", &freq.active);
  item.AddDouble("value", &freq.value, 1.0, kFullPrecision, &FrequencyRange());
  item.AddString("desc", &freq.description);
}

// Unlike in GetFreqFields, no range is attached to the numbers, and they are shown with six
// decimals.
void GetFreqDopFields(CFreqDop& freq, GridItem& item) {
  item.AddBool("status", &freq.active);
  item.AddDouble("value", &freq.value, 1.0, "%.6f");
  item.AddDouble("udop", &freq.udop, 1.0, "%.6f");
  item.AddDouble("ddop", &freq.ddop, 1.0, "%.6f");
  item.AddString("desc", &freq.description);
}

// Row i of the grid shows element i of the vector. Column fitting waits until all rows are
// written, so that it sees every text.
void FillMirrorFlareGrid(Grid& grid, std::vector<CMirrorFlare>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    GridItem item;
    GetMirrorFlareFields(rows[i], item);
    item.WriteToGrid(grid, static_cast<int>(i));
  }
  grid.FitColumnsIfPending();
}

int MarkFirstRefusedCell(Grid& grid, const std::vector<wxString>& keys,
                         const std::function<bool(const wxString&)>& refused) {
  // The lambda takes two parameters and thereby selects the other overload; with one parameter
  // this function would call itself.
  return MarkFirstRefusedCell(grid, keys, [&refused](const wxString&, const wxString& text) { return refused(text); });
}

int MarkFirstRefusedCell(Grid& grid, const std::vector<wxString>& keys,
                         const std::function<bool(const wxString& key, const wxString& text)>& refused) {
  // Text still in an open cell editor is not yet in the grid, and the loop would test the old
  // value.
  grid.CommitPendingEdit();
  const GridColumnMap& columns = grid.GetColumnMap();
  for (int row = 0; row < grid.GetNumberRows(); ++row) {
    for (const wxString& key : keys) {
      auto it = columns.find(key);
      // Keys without a column in this grid are skipped, so one key list can serve grids with
      // different columns.
      if (it == columns.end()) continue;
      const int col = it->second.index;
      const bool bad = refused(key, grid.GetCellValue(row, col));
      // Cells that pass get the default colour back, which clears the mark of an earlier attempt.
      grid.SetCellBackgroundColour(row, col, bad ? wxColour(255, 160, 160) : grid.GetDefaultCellBackgroundColour());
      if (bad) {
        // RefusedCellText and RefusedNumberCellText find the cell through this cursor position.
        grid.SetGridCursor(row, col);
        grid.MakeCellVisible(row, col);
        grid.ForceRefresh();
        return row;
      }
    }
  }
  grid.ForceRefresh();
  return -1;
}

// Returns the 0-based row of the first cell that is neither blank nor acceptable as a number, or
// -1. Blank cells pass.
int MarkUnreadableRow(Grid& grid, const std::vector<wxString>& numberKeys, const CellRanges& ranges) {
  return MarkFirstRefusedCell(grid, numberKeys, [&ranges](const wxString& key, const wxString& text) {
    double scratch = 0.0;
    // The probe lets a cell be judged by the rules of a real number field; scratch merely gives it
    // a target. An empty ranges function means no limits.
    FieldDouble probe("probe", &scratch, 1.0, "%g", ranges ? ranges(key) : nullptr);
    return !text.Strip(wxString::both).empty() && !probe.Accepts(text);
  });
}

wxString RefusedCellText(const Grid& grid, const char* key) {
  const int row = grid.GetGridCursorRow(), col = grid.GetGridCursorCol();
  if (row < 0 || col < 0) return wxString();
  // Both texts take the same three arguments in the same order: row, column label, cell text. Rows
  // are counted from 1 for the user.
  const wxString builtin = wxString(key) == "msgbox_cell_comma"
                               ? "Row %d, %s: \"%s\" holds a comma, which the list cannot keep."
                               : "Row %d, %s: \"%s\" is not a number this cell can take.";
  return FormatChecked(TranslateKey(key), builtin, row + 1, grid.GetColLabelValue(col),
                       grid.GetCellValue(row, col).Strip(wxString::both));
}

wxString RefusedNumberCellText(const Grid& grid, const CellRanges& ranges) {
  const int row = grid.GetGridCursorRow(), col = grid.GetGridCursorCol();
  if (row < 0 || col < 0) return wxString();
  const wxString text = grid.GetCellValue(row, col).Strip(wxString::both);
  const NumberRange* range = ranges ? ranges(ColumnKey(grid, col)) : nullptr;
  double v;
  // The specific messages need a range and a number that the range refuses. The order matters, as
  // v has a value only once TextToDouble has succeeded.
  if (!range || !TextToDouble(text, v) || range->Takes(v)) return RefusedCellText(grid, "msgbox_cell_number");
  // Asked before the range message: frequencies start at 0, so telling the user that a tiny value
  // is not within the range would mislead.
  if (IsTooNearZero(v))
    return FormatChecked(TranslateKey("msgbox_cell_near_zero"),
                         "Row %d, %s: \"%s\" is too near 0 to be a number of its own.", row + 1,
                         grid.GetColLabelValue(col), text);
  return FormatChecked(TranslateKey("msgbox_cell_range"), "Row %d, %s: \"%s\" is not within %s.", row + 1,
                       grid.GetColLabelValue(col), text, range->Words());
}

int RefuseUnreadableRow(wxWindow* dialog, Grid& grid, const std::vector<wxString>& numberKeys,
                        const CellRanges& ranges) {
  // Marks first, because the message text is taken from the cell the cursor then stands on. The
  // row is returned so that the caller can tell a refusal from -1.
  const int row = MarkUnreadableRow(grid, numberKeys, ranges);
  if (row >= 0)
    ShowSettingMessageBox(RefusedNumberCellText(grid, ranges), TranslateKey("msgbox_error_title"),
                          wxOK | wxICON_EXCLAMATION, dialog);
  return row;
}

// Raises the minimum width until all columns fit side by side, and never lowers it. Row labels of
// 40, three columns of 100, a frame of 4 and a scroll bar of 17 give 361.
void WidenGridToColumns(Grid& grid) {
  int columns = grid.GetRowLabelSize();
  for (int c = 0; c < grid.GetNumberCols(); ++c) columns += grid.GetColSize(c);
  // The grid's own frame, and the scroll bar that more rows than fit its height bring.
  const int frame = grid.GetSize().x - grid.GetClientSize().x;
  // GetMetric gives -1 where the platform has no such value, which must not narrow the grid.
  const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &grid));
  wxSize least = grid.GetMinSize();
  least.x = std::max(least.x, columns + std::max(0, frame) + scrollBar);
  grid.SetMinSize(least);
}

// Returns the outermost sizer without attaching it, so the caller has to set it on the dialog. The
// grid comes back through the reference and belongs to the inner panel, which destroys it along
// with itself.
wxSizer* LayOutGridEditor(wxDialog* dlg, const wxSize& gridSize, Grid*& grid,
                          std::initializer_list<std::pair<int, const char*>> buttons) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* outer = new CFramedBoxSizer(new wxStaticBox(dlg, wxID_ANY, wxString()), wxVERTICAL);
  auto* panel = new wxPanel(dlg, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  auto* inner = new CFramedBoxSizer(new wxStaticBox(panel, wxID_ANY, wxString()), wxVERTICAL);
  // wxWANTS_CHARS lets the grid receive Tab and Enter, which the dialog would otherwise use for
  // navigation.
  grid = new Grid(panel, wxID_ANY, wxDefaultPosition, gridSize, wxWANTS_CHARS);
  // A proportion of 1 at this and each enclosing level passes extra height on to the grid, while
  // the button row keeps its own.
  inner->Add(grid, 1, wxEXPAND);
  panel->SetSizer(inner);
  outer->Add(panel, 1, wxEXPAND);
  top->Add(outer, 1, wxEXPAND | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (const auto& [id, key] : buttons) row->Add(new wxButton(dlg, id, TranslateKey(key)), 0, wxALL, 2);
  top->Add(row, 0, wxALIGN_RIGHT | wxALL, 2);
  return top;
}
