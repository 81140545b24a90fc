#pragma once
// The seven spin fields of a date and time (year to millisecond, in the order of TypedDateField) that
// the set-time dialog and the map's time controls show. Typed texts are read by the one rule of typed
// dates; a spin arrow steps the whole date, so that a step past a field's end carries into the next
// unit, and the window that owns the fields writes the result.
#include <memory>

#include "core/TypedDate.h"
#include "settings/IntVar.h"

using SpinDateFields = std::unique_ptr<CSpinVar>[kTypedFieldCount];

// The date the texts of the fields show; false, out unchanged, when they show no date the fields take.
bool ReadSpinDate(const SpinDateFields& fields, DateTimeFields& out);
// The date of the texts where a field's text is one it takes, of the field's value where it is not
// (TakeTypedDate with the values as the held date); false when a field kept its value. `out` is written
// whenever the values are a calendar date.
bool TakeSpinDate(const SpinDateFields& fields, DateTimeFields& out);
// The values of the fields (not their controls).
void SetSpinDate(SpinDateFields& fields, const DateTimeFields& f);
// Writes every field's value into its controls; true when any text changed.
bool ShowSpinDate(SpinDateFields& fields);
// The field whose spin button or text sent an event, or -1.
int SpinDateField(const SpinDateFields& fields, const wxObject* control);
// After the spin boxes are built: the arrows leave the texts to the owner, and but for the year's they
// reach one step past each end of the field, since a button held at its end sends no step at all.
void LetOwnerStepSpinDate(SpinDateFields& fields);
// The date the texts show, stepped by a spin arrow of the field (StepTypedDate). False when the texts
// show no date (the arrow then does nothing; Enter or OK says why) or the step would leave the years.
// The toolkit has moved the button already; once its event is over (not during it: the toolkit would
// take that for a step back) the owner writes the date, or gives the button the number of its text
// again (CSpinVar::SyncSpinToText).
bool StepSpinDate(const SpinDateFields& fields, int field, int direction, DateTimeFields& out);
