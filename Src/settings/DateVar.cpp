/*
 * Edits one date and time through six text fields. CreateRow makes the fields and leaves them
 * empty, and ToControl fills them from the record. FromControl reads them back through ParseFields
 * and hands an accepted date to SetDateTime. The arrays here share one index order, year to
 * second, so a change to one must be made in all.
 */
#include "settings/DateVar.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/TypedDate.h"
#include "settings/CustomVar.h"
#include "settings/SettingControls.h"

namespace {
const char* const kTooltips[6] = {"Common_year_tooltip",   "Common_month_tooltip",  "Common_day_tooltip",
                                  "Common_hour_tooltip",   "Common_minute_tooltip", "Common_second_tooltip"};
}  // namespace

CDateVar::CDateVar(const wxString& name, const wxString& section, const DateTimeFields* initial, bool inDialog) {
  Init(name, section, VAR_DATE);
  if (initial) SetDateTime(*initial);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

// Only ever clears the unchanged mark: setting an equal date leaves the mark as it was.
void CDateVar::SetDateTime(DateTimeFields f) {
  if (f.day != dateTime.day || f.hour != dateTime.hour || f.millisecond != dateTime.millisecond ||
      f.minute != dateTime.minute || f.month != dateTime.month || f.second != dateTime.second ||
      f.year != dateTime.year)
    unchanged = false;
  dateTime = f;
}

// The flag is set only when all six texts are integers and the date is still refused: a refused 30
// February sets it, a month of "ab" does not.
bool CDateVar::ParseFields(const wxString texts[6], DateTimeFields& out, bool* outOfRange) {
  if (outOfRange) *outOfRange = false;
  if (ReadTypedDate(texts, 6, out, TypedYears{kFirstYear, kLastYear})) return true;
  // Numbers all, so the date itself is what the fields do not take.
  int v;
  for (int i = 0; i < 6; ++i)
    if (!TextToInt(texts[i], v)) return false;
  if (outOfRange) *outOfRange = true;
  return false;
}

bool CDateVar::FromControl() {
  wxString texts[6];
  for (int i = 0; i < 6; ++i) {
    if (!m_fields[i]) return false;
    texts[i] = m_fields[i]->GetValue();
  }
  bool outOfRange = false;
  // Parsing into a copy keeps the stored date intact when the texts are refused.
  DateTimeFields f = dateTime;
  if (ParseFields(texts, f, &outOfRange)) {
    SetDateTime(f);
    return true;
  }
  if (outOfRange) {
    // One message is enough however often the user tries.
    wxString msg = RefusalText();
    if (m_messages.Index(msg) == wxNOT_FOUND) AddMessage(msg);
  }
  return false;
}

wxString CDateVar::RefusalText() const { return TranslateKey("msgbox_start_date"); }

// Returns true when some field's text was rewritten, even for the same number: a typed "5" for the
// day becomes "05". Fields not created are skipped, whereas FromControl fails on them.
bool CDateVar::ToControl() {
  const int values[6] = {dateTime.year, dateTime.month, dateTime.day, dateTime.hour, dateTime.minute, dateTime.second};
  bool changed = false;
  for (int i = 0; i < 6; ++i) {
    if (!m_fields[i]) continue;
    wxString text = wxString::Format(i == 0 ? "%04d" : "%02d", values[i]);
    if (m_fields[i]->GetValue() != text) {
      // ChangeValue, unlike SetValue, sends no text event.
      m_fields[i]->ChangeValue(text);
      changed = true;
    }
  }
  return changed;
}

wxStaticText* CDateVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(title.empty() ? wxString("Common_startDate_static") : title));
}

wxSizer* CDateVar::CreateRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The wider gaps follow the day and the second, setting date, time and button apart.
  static const int borders[6] = {1, 1, 5, 1, 1, 5};
  for (int i = 0; i < 6; ++i) {
    int chars = i == 0 ? 4 : 2;
    m_fields[i] = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition,
                                 FieldSize(parent, chars, i == 0 ? wxSize(42, 22) : wxSize(25, 22)), 0);
    m_fields[i]->SetToolTip(TranslateKey(kTooltips[i]));
    m_fields[i]->SetMaxLength(chars);
    row->Add(m_fields[i], 0, wxRIGHT, borders[i]);
  }
  m_button = new CButtonCtrl(parent, wxID_ANY, TranslateKey("Common_acttime_btn"));
  m_button->SetVar(this);
  row->Add(m_button, 0, wxRIGHT, 15);
  return row;
}
