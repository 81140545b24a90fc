#include "predictions/PassSearch.h"

#include "core/JulianDate.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

PassSearchJob MakePassSearchJob(const PassSearchRequest&) { return {}; }

bool CGUIPanel::PreparePassesSearch(std::function<void(SearchContext&)>& body, SearchSpan& span, wxString& header) {
  COptions* o = g_options;
  if (!o) return false;
  // Settings in the order the user sees the checks; a required setting that does not read ends the
  // click without a word, a value out of bounds with its message.
  if (!o->PassSatEl->FromControl()) return false;
  if (o->PassSatEl->value < 0 || o->PassSatEl->value > 90) return ShowLimitMessage("msgbox_minEl");
  if (!o->PassSunEl->FromControl()) return false;
  if (o->PassSunEl->value < -90 || o->PassSunEl->value > 90) return ShowLimitMessage("msgbox_sunEl");
  if (!o->PassSatMag->FromControl()) return false;
  if (!o->PassDuration->FromControl()) return false;
  o->PassIllum->FromControl();
  o->PassUseFilter->FromControl();
  if (!o->PassDate->FromControl()) return false;
  o->PassSatSrc->FromControl();
  o->PassAge->FromControl();
  o->PassTimeWindow->FromControl();

  PassSearchRequest request;
  PassListingRequest& r = request.listing;
  r.window.Set(o->PassTimeWindow->IsEnabled(), o->PassTimeWindow->GetMinText(), o->PassTimeWindow->GetMaxText());
  if (!r.window.valid) return ShowLimitMessage("msgbox_timewindow");

  span = MakeSearchSpan(LocalDateTimeFieldsToJd(o->PassDate->dateTime),
                        DurationMinutes(o->PassDuration->value, o->PassDuration->unit));
  r.start = span.start;
  r.end = span.end;
  r.satElevation = o->PassSatEl->value;
  r.sunElevation = o->PassSunEl->value;
  r.satMagnitude = o->PassSatMag->value;
  r.sunlitOnly = o->PassIllum->value;
  r.age = {o->PassAge->minimum, o->PassAge->maximum, o->PassAge->enabled, o->PassAge->hasMin, o->PassAge->hasMax};
  request.useFilter = o->PassUseFilter->value;
  request.source = o->PassSatSrc->selection;
  request.columns = o->PassColumns->GetItems();
  o->PassSort->FromControl();
  request.sortKey = o->PassSort->GetSelectedItem();

  PassSearchJob job = MakePassSearchJob(request);
  if (!job.body) return false;
  body = std::move(job.body);
  header = job.header;
  return true;
}
