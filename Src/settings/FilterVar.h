#pragma once
// Range settings that restrict a search or a list: a number range, a time window of the day, and
// the switch that makes a search use the satellite filter.
#include "settings/BoolChoiceVar.h"
#include "settings/Var.h"

class wxTextCtrl;
class CCheckBoxCtrl;

class CDoubleFilterVar : public CVar {
 public:
  void ForgetControls() override { m_minField = nullptr; m_maxField = nullptr; m_check = nullptr; }
  CDoubleFilterVar(const wxString& name, const wxString& section, bool inDialog, const wxString& title,
                   const wxString& format);

  // A limit field that holds a number outside the range, or a text that is no number, is refused before
  // anything is taken (false); an empty one is no limit.
  bool FromControl() override;
  bool ToControl() override;
  // A limit outside the range (or a text that is no number) is no limit, and the boot log says so.
  bool Parse(const wxString& line) override;
  wxString Format() override;
  // Check box above the two fields.
  wxSizer* CreateRow(wxWindow* parent) override;
  // The words for the first field FromControl refuses, named by the caption and the field's label.
  wxString RefusalText() const override;
  wxString RangeText() const override { return m_range.Words(); }

  // The numbers either limit takes, both ends included, said by `words` ("0 to 180 degrees"); the fields
  // are made as wide as the longest of them. Without a range every number a setting can hold is taken.
  void SetRange(double lowest, double highest, const wxString& words) { m_range.Set(lowest, highest, words); }
  bool Takes(double v) const { return m_range.TakesShown(v, m_format, kFallbackFormat); }
  const NumberRange& GetRange() const { return m_range; }
  // Whether FromControl would take what both fields show, leaving the setting as it is.
  bool PeekControl() const;

  void SetMin(double v);
  void SetMax(double v);
  void SetEnable(bool enabled) { Store(this->enabled, enabled); }
  void Set(double minimum, double maximum, bool enabled);
  CCheckBoxCtrl* CreateCheckBox(wxWindow* parent);
  // The two fields side by side, each under its label; `stacked`: one above the other, each after its
  // label.
  wxSizer* CreateRangeRow(wxWindow* parent, bool stacked = false);
  wxSizer* CreateFullRow(wxWindow* parent);
  wxTextCtrl* GetMinField() const { return m_minField; }
  wxTextCtrl* GetMaxField() const { return m_maxField; }
  CCheckBoxCtrl* GetCheckBox() const { return m_check; }
  // Enables both fields exactly when `on`.
  void EnableFields(bool on);

  double minimum = 0.0;
  double maximum = 0.0;
  bool enabled = false;
  bool hasMin = false;
  bool hasMax = false;
  // The format of a variable made without one.
  static constexpr const char* kFallbackFormat = "%.6f";

 private:
  wxString LimitText(bool present, double v) const;
  // What a limit field holds: unedited (it shows what ToControl put there), empty (no limit), a number
  // the range takes (`v`), or something it refuses.
  enum class Limit { Unedited, Absent, Number, Refused };
  Limit ReadLimit(const wxTextCtrl* field, bool shown, const wxString& shownText, double& v) const;
  // Reads one limit of the line; false (no limit) when it is missing, empty or refused.
  bool ParseLimit(const wxString& line, const wxString& key, double& v) const;
  void FitFields();

  wxString m_tooltip;
  wxString m_format;
  wxString m_title;
  wxTextCtrl* m_minField = nullptr;
  wxTextCtrl* m_maxField = nullptr;
  // What ToControl left in a field that shows a limit; a field without a limit is read as it stands.
  wxString m_shownMin, m_shownMax;
  bool m_minShown = false, m_maxShown = false;
  CCheckBoxCtrl* m_check = nullptr;
  NumberRange m_range;
};

class CTimeFilterVar : public CVar {
 public:
  void ForgetControls() override { m_startField = nullptr; m_endField = nullptr; m_check = nullptr; }
  CTimeFilterVar(const wxString& name, const wxString& section, bool inDialog, const wxString& title,
                 const wxString& tooltip);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override;

  void SetMinText(const wxString& text);
  void SetMaxText(const wxString& text);
  void SetEnable(bool enabled) { Store(this->enabled, enabled); }
  void Set(const wxString& start, const wxString& end, bool enabled);
  // The start and end the searches use; empty when absent (a cleared field keeps no old text).
  wxString GetMinText() const { return hasStart ? m_start : wxString(); }
  wxString GetMaxText() const { return hasEnd ? m_end : wxString(); }
  bool IsEnabled() const { return enabled; }
  wxString GetTooltip() const { return m_tooltip; }
  CCheckBoxCtrl* CreateCheckBox(wxWindow* parent);
  // As CDoubleFilterVar::CreateRangeRow.
  wxSizer* CreateRangeRow(wxWindow* parent, bool stacked = false);
  wxTextCtrl* GetMinField() const { return m_startField; }
  wxTextCtrl* GetMaxField() const { return m_endField; }
  CCheckBoxCtrl* GetCheckBox() const { return m_check; }
  void EnableFields(bool on);

  bool enabled = false;
  bool hasStart = false;
  bool hasEnd = false;

 private:
  // An emptied field: the limit is absent.
  void DropText(bool& present, const wxString& text);

  wxString m_start, m_end;
  wxString m_tooltip;
  wxString m_title;
  wxTextCtrl* m_startField = nullptr;
  wxTextCtrl* m_endField = nullptr;
  CCheckBoxCtrl* m_check = nullptr;
};

// Opens the satellite filter dialog centred on the window that holds the button.
class CFilterEventHandler : public CButtonHandler {
 public:
  explicit CFilterEventHandler(wxWindow* parent) : m_parent(parent) {}
  void OnButton(wxCommandEvent& event) override;

 private:
  wxWindow* m_parent;
};

class CFilterVar : public CBoolBtnVar {
 public:
  CFilterVar(const wxString& name, const wxString& section, bool value, bool inDialog, const wxString& title,
             const wxString& tooltip)
      : CBoolBtnVar(name, section, value, inDialog, title, tooltip) {}
  CButtonHandler* CreateButtonHandler(wxWindow* parent) override { return new CFilterEventHandler(parent); }
};
