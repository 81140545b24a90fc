/*
 * Keeps one host pointer, which it never deletes, and answers the shorthands through it, testing
 * for null first so that views also run without a main window; the satellite-name switch is read
 * from the options instead of the host.
 */
#include "views/ViewHost.h"

#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"

namespace {
ViewHost* s_host = nullptr;
}

ViewHost* GetViewHost() { return s_host; }
void SetViewHost(ViewHost* host) { s_host = host; }

int GetSelectedSatIndex() { return s_host ? s_host->GetSelectedSatellite() : -1; }
bool IsSatelliteLocked() { return s_host && s_host->IsSatelliteLocked(); }
bool IsTrackModeOn() { return s_host && s_host->IsTrackModeOn(); }
bool IsFrameTimeRunning() { return s_host && s_host->IsTimeRunning(); }
double GetFrameTime() { return s_host ? s_host->GetTime() : 0.0; }

bool IsDrawSatNames() { return g_options && g_options->DrawSatNames && g_options->DrawSatNames->value; }

void SetFrameStatusText(const wxString& text, int field) {
  if (s_host) s_host->SetFrameStatusText(text, field);
}
