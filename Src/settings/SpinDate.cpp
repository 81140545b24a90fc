/*
 * Joins the spin fields of a date to the shared rules of typed dates. Texts or values are gathered
 * into arrays in field order and handed to the common reading and stepping functions. A date goes
 * back in two steps: SetSpinDate stores the values, then ShowSpinDate puts them into the controls.
 */
#include "settings/SpinDate.h"

#include <wx/textctrl.h>

bool ReadSpinDate(const SpinDateFields& fields, DateTimeFields& out) {
  wxString texts[kTypedFieldCount];
  for (int i = 0; i < kTypedFieldCount; ++i) {
    const wxTextCtrl* text = fields[i]->GetTextCtrl();
    if (!text) return false;
    texts[i] = text->GetValue();
  }
  return ReadTypedDate(texts, kTypedFieldCount, out);
}

bool TakeSpinDate(const SpinDateFields& fields, DateTimeFields& out) {
  wxString texts[kTypedFieldCount];
  DateTimeFields values;
  // The slots must follow the order of the fields, since index i pairs a text with the held value
  // of the same unit.
  int* const slots[kTypedFieldCount] = {&values.year,   &values.month,  &values.day,        &values.hour,
                                        &values.minute, &values.second, &values.millisecond};
  for (int i = 0; i < kTypedFieldCount; ++i) {
    const wxTextCtrl* text = fields[i]->GetTextCtrl();
    texts[i] = text ? text->GetValue() : wxString();
    *slots[i] = fields[i]->value;
  }
  return TakeTypedDate(texts, kTypedFieldCount, values, out);
}

void SetSpinDate(SpinDateFields& fields, const DateTimeFields& f) {
  const int values[kTypedFieldCount] = {f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond};
  for (int i = 0; i < kTypedFieldCount; ++i) fields[i]->SetValue(values[i]);
}

bool ShowSpinDate(SpinDateFields& fields) {
  bool changed = false;
  // ToControl stands before the || so that it runs for every field, even after one has changed.
  for (auto& f : fields) changed = f->ToControl() || changed;
  return changed;
}

int SpinDateField(const SpinDateFields& fields, const wxObject* control) {
  if (!control) return -1;
  for (int i = 0; i < kTypedFieldCount; ++i)
    if (control == fields[i]->GetSpin() || control == fields[i]->GetTextCtrl()) return i;
  return -1;
}

void LetOwnerStepSpinDate(SpinDateFields& fields) {
  for (int i = 0; i < kTypedFieldCount; ++i) {
    CSpinCtrl* spin = fields[i]->GetSpin();
    if (!spin) continue;
    spin->SetStepsText(false);
    // For example, a field of 1 to 12 gets a button range of 0 to 13.
    const int reach = i == kTypedYear ? 0 : 1;
    spin->SetRange(fields[i]->GetMin() - reach, fields[i]->GetMax() + reach);
    fields[i]->SyncSpinToText();
  }
}

bool StepSpinDate(const SpinDateFields& fields, int field, int direction, DateTimeFields& out) {
  DateTimeFields f;
  // The date is read and stepped in a local copy, so out keeps its old date on failure.
  if (field < 0 || field >= kTypedFieldCount || !ReadSpinDate(fields, f) || !StepTypedDate(f, field, direction))
    return false;
  out = f;
  return true;
}
