#pragma once
// Limiting magnitude of the sky and chart views as a table of (field of view or zoom, magnitude)
// rows, the setting that holds each table in an ini file of its own, the editor dialogs and the
// lookup by which a view turns its zoom into a magnitude.
#include <wx/dialog.h>

#include <vector>

#include "settings/Var.h"

class wxGrid;
class wxGridEvent;
class CButtonCtrl;

struct VisMagEntry {
  double key = -1.0;        // field of view in degrees (sky) or zoom (chart)
  double magnitude = -1.0;  // limiting magnitude
  bool keyUnset = true;
  bool magnitudeUnset = true;
  VisMagEntry() = default;
  VisMagEntry(double k, double m) : key(k), magnitude(m), keyUnset(false), magnitudeUnset(false) {}
  bool IsComplete() const { return !keyUnset && !magnitudeUnset; }
  bool operator==(const VisMagEntry& o) const {
    return key == o.key && magnitude == o.magnitude && keyUnset == o.keyUnset && magnitudeUnset == o.magnitudeUnset;
  }
};
using VisMagTable = std::vector<VisMagEntry>;

// Ranges of the two kinds of key and of the magnitudes.
const double kSkyFovMin = 0.1, kSkyFovMax = 100.0;
const double kChartZoomMin = 100.0, kChartZoomMax = 176047.0;
const double kVisMagMin = -10.0, kVisMagMax = 13.0;

// Validation rules: a value is valid when it is set, lies in its range and keeps the order with the
// last valid value before it. Invalid values become unset; their row indices are returned.
std::vector<int> ValidateSkyKeys(VisMagTable& entries);    // 0.1..100, non-increasing
std::vector<int> ValidateChartKeys(VisMagTable& entries);  // 100..176047, non-decreasing
std::vector<int> ValidateMagnitudes(VisMagTable& entries);  // -10..13, non-decreasing

// A magnitude raised or lowered by one step (delta) and kept within -10..13. The sum keeps the digits
// its terms have (5.6 + 0.1 is 5.7, not the 5.699999999999999 of binary arithmetic): the grid shows it
// as its format shows it, and the table and its file hold that very number.
double SteppedMagnitude(double magnitude, double delta);

// The magnitude at field of view (sky, keys descending) or zoom (chart, keys ascending) k:
// interpolated between the two rows around k, the end row's magnitude beyond either end, 0 for an
// empty table.
double LookupVisMag(const VisMagTable& table, double k, bool sky);

// A position in a magnitude table: the key a view stands at (field of view or zoom), the magnitude
// there, the keys one table step narrower and wider, and the raising or lowering of the magnitude
// at that key. Steps and changes follow the rows from the widest view to the narrowest.
class VisMagCursor {
 public:
  VisMagCursor(VisMagTable& table, bool sky, double key) : m_table(table), m_dir(sky ? 1.0 : -1.0), m_key(key) {}
  double GetKey() const { return m_key; }
  void SetKey(double key) { m_key = key; }
  double Magnitude() const { return LookupVisMag(m_table, m_key, m_dir > 0.0); }
  // The next narrower and the next wider row's key; at or beyond either end, that end's row; the
  // widest view (100) for an empty table.
  double NextKey() const { return StepKey(true); }
  double PreviousKey() const { return StepKey(false); }
  // Moves to the next narrower or wider row; returns the new key.
  double Next() { return m_key = NextKey(); }
  double Previous() { return m_key = PreviousKey(); }
  // Adds delta to the magnitude of the first row not wider than the cursor, kept within -10..13;
  // narrower rows are raised (delta >= 0) or wider rows lowered (delta < 0) to it, so the limit never
  // gets brighter as the view narrows. False, nothing changed, when every row is wider.
  bool ChangeMagnitude(double delta);

 private:
  double StepKey(bool narrower) const;

  VisMagTable& m_table;
  double m_dir;  // +1: keys descending (fields of view), -1: ascending (zooms)
  double m_key;
};

// The tables the editors' reset button offers (and a start without table files uses).
VisMagTable DefaultSkyVisMagTable();
VisMagTable DefaultChartVisMagTable();

// The whole file Ini/<section>.ini: a "#[fov] [mag]" header, then "key<tab>magnitude" per complete
// row. Reading skips comments and every line that is not two numbers; false when the file cannot
// be had.
bool LoadVisMagTable(COptions* options, const wxString& section, VisMagTable& entries);
void SaveVisMagTable(COptions* options, const wxString& section, const VisMagTable& entries);

class CVisMagVar : public CVar {
 public:
  void ForgetControls() override { m_button = nullptr; }
  CVisMagVar(const wxString& name, const wxString& section, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Load(COptions* options) override;
  bool Save(COptions* options) override;
  bool Parse(const wxString&) override { return true; }
  wxString Format() override { return wxString(); }
  // The table is a whole file, not a line.
  std::function<void()> KeepValue() override {
    return [this, kept = m_table] { m_table = kept; };
  }
  // Framed button that opens the editor.
  wxSizer* CreateRow(wxWindow* parent) override;

  bool IsSky() const { return m_name == "SkyVisMag"; }
  const VisMagTable& GetTable() const { return m_table; }
  // Rows a view changed (its brighter and fainter commands); saved at the next Save.
  void SetTable(const VisMagTable& table);
  double Lookup(double k) const { return LookupVisMag(m_table, k, IsSky()); }
  // The copy the editor works on; it becomes the table at FromControl.
  VisMagTable& GetControlCopy() { return m_controlCopy; }
  CButtonCtrl* GetButton() const { return m_button; }

 private:
  VisMagTable m_table;
  VisMagTable m_controlCopy;
  CButtonCtrl* m_button = nullptr;
};

// The editor of a table: a grid of key and magnitude with a spare empty row at the end. Cells out
// of their range are clamped as typed, cells that break the rules are shown red, and OK keeps the
// valid complete rows in the variable's control copy.
class VisMagDlg : public wxDialog {
 public:
  // Both OK and Cancel end the modal run with this code.
  static constexpr int kDoneCode = 5100;
  enum { kOkId = 0, kCancelId = 1, kResetId = 2, kIncMagId = 3, kDecMagId = 4 };

  VisMagDlg(wxWindow* parent, CVisMagVar* var);

  virtual std::vector<int> ValidateKeys(VisMagTable& entries) = 0;
  virtual std::vector<int> ValidateMagnitudes(VisMagTable& entries) { return ::ValidateMagnitudes(entries); }
  virtual wxString GetKeyLabel() = 0;
  virtual wxString GetMagnitudeLabel() { return "VisMagDlg_mag"; }
  virtual void GetKeyRange(double& min, double& max) = 0;
  virtual void GetMagnitudeRange(double& min, double& max) {
    min = kVisMagMin;
    max = kVisMagMax;
  }
  virtual void ResetToDefaults() = 0;
  virtual wxString GetKeyFormat() = 0;
  virtual wxString GetMagnitudeFormat() { return "%g"; }

  wxGrid* GetGrid() const { return m_grid; }
  void FillGrid(const VisMagTable& entries);
  // Every row but the spare one, complete or not.
  void ReadGrid(VisMagTable& entries);
  void MarkInvalidCells();
  void ChangeMagnitudes(double delta);
  void OnCellChange(int row, int col);
  // The rows the Delete key removes after the question; false when there are none.
  bool DeleteRows();
  void Ok();
  void Cancel();

 protected:
  // Builds the layout and fills the grid; subclasses call it from their constructors, when their
  // virtual operations exist.
  void Build();
  // Asks whether `rows` rows may be deleted (a message box).
  virtual bool ConfirmDelete(int rows);

 private:
  wxArrayInt RowsToChange(bool cursorWhenNone) const;
  void OnButton(wxCommandEvent& event);
  void OnGridCellChange(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnEnter(wxKeyEvent& event);

  wxGrid* m_grid = nullptr;
  CVisMagVar* m_var;
};

class VisMagSkyDlg : public VisMagDlg {
 public:
  VisMagSkyDlg(wxWindow* parent, CVisMagVar* var);
  std::vector<int> ValidateKeys(VisMagTable& entries) override { return ValidateSkyKeys(entries); }
  wxString GetKeyLabel() override { return "VisMagDlg_fov"; }
  void GetKeyRange(double& min, double& max) override {
    min = kSkyFovMin;
    max = kSkyFovMax;
  }
  void ResetToDefaults() override;
  wxString GetKeyFormat() override { return "%g"; }
};

class VisMagChartDlg : public VisMagDlg {
 public:
  VisMagChartDlg(wxWindow* parent, CVisMagVar* var);
  std::vector<int> ValidateKeys(VisMagTable& entries) override { return ValidateChartKeys(entries); }
  wxString GetKeyLabel() override { return "VisMagDlg_zoom"; }
  void GetKeyRange(double& min, double& max) override {
    min = kChartZoomMin;
    max = kChartZoomMax;
  }
  void ResetToDefaults() override;
  wxString GetKeyFormat() override { return "%.0f"; }
};
