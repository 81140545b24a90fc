#include "app/TimeSliderDlg.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include <cmath>

#include "app/KestravonFrame.h"
#include "core/JulianDate.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {
// Whether the toolkit is handling a key now: the slider's own keys end scroll actions too.
bool HandlingAKey() {
  GdkEvent* now = gtk_get_current_event();
  const bool key = now && (now->type == GDK_KEY_PRESS || now->type == GDK_KEY_RELEASE);
  if (now) gdk_event_free(now);
  return key;
}
}  // namespace

double SliderHalfWindowSeconds(double intervalMinutes) {
  if (!(intervalMinutes >= 1.0)) intervalMinutes = 1.0;  // also NaN
  return intervalMinutes * 0.5 * 60.0;
}

CDynamicDlg::CDynamicDlg(wxWindow* parent, KestravonFrame* frame, const wxString& title)
    : wxDialog(parent, wxID_ANY, wxEmptyString), m_frame(frame), m_title(title) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(AtLeastBest(new wxButton(this, ID_SLIDER_BACK, "<<", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                       wxSize(40, -1)),
           0, wxALIGN_CENTER_VERTICAL);
  m_slider = new wxSlider(this, ID_SLIDER, 0, 0, 100, wxDefaultPosition, wxSize(500, 35),
                          wxSL_HORIZONTAL);
  row->Add(m_slider, 1, wxEXPAND);
  row->Add(AtLeastBest(new wxButton(this, ID_SLIDER_FORWARD, ">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                       wxSize(40, -1)),
           0, wxALIGN_CENTER_VERTICAL);
  SetSizerAndFit(row);

  Bind(wxEVT_CLOSE_WINDOW, &CDynamicDlg::OnClose, this);
  // It has no Cancel for Escape to press.
  CloseOnEscape(this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    m_frame->StepTimeBackward();
    ReturnKeyboard();
  }, ID_SLIDER_BACK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    m_frame->StepTimeForward();
    ReturnKeyboard();
  }, ID_SLIDER_FORWARD);
  // The window is worked with the mouse and watched in the view: every click into it ends with the
  // keyboard back there, also one that moves nothing and so ends no scroll action. Once the toolkit
  // has handled the release, so that the slider ends its drag first.
  for (const auto& type : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP})
    for (wxWindow* child : GetChildren())
      child->Bind(type, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter(&CDynamicDlg::ReturnKeyboard);
      });
  // The end of a scroll action has its own handler; every other scroll event is a move.
  Bind(wxEVT_SCROLL_CHANGED, &CDynamicDlg::OnScrollChanged, this);
  for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                           wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                           wxEVT_SCROLL_THUMBRELEASE})
    Bind(type, &CDynamicDlg::OnScroll, this);
  if (m_frame) m_frame->SetFocus();
}

void CDynamicDlg::SetTime(double jd) {
  if (m_keepWindow) return;
  double interval = g_options && g_options->SliderInterval ? g_options->SliderInterval->value : 60.0;
  double half = SliderHalfWindowSeconds(interval);
  m_start = JdPlusSeconds(jd, -half);
  m_end = JdPlusSeconds(jd, half);
  m_secondsPerStep = JdDiffSeconds(m_end, m_start) / kSteps;
  m_slider->SetRange(0, kSteps);
  SetTitle(FormatLocalTimeOfDay(jd));
  m_slider->SetValue(static_cast<int>(JdDiffSeconds(jd, m_start) / m_secondsPerStep + 1e-6));
}

void CDynamicDlg::MoveTo(int position) {
  // The time under the thumb in the window the user moved it in. A running clock stops at the first
  // move, and its last time, shown as it stops, would centre the window on it under the user's hand:
  // the thumb would jump back to the middle, and the release that ends a click would read the time
  // there, so that the click only stopped the clock.
  const double t = TimeAt(position);
  if (m_frame->IsSimulationMode() || m_frame->IsRealTimeMode()) {
    m_keepWindow = true;
    if (m_frame->IsSimulationMode()) m_frame->SetSimulationRun(false);
    if (m_frame->IsRealTimeMode()) m_frame->SetRealTimeRun(false);
    m_keepWindow = false;
    // The clock has moved the time since the slider last did: the slider's time is shown again.
    m_lastTime = -1.0;
  }
  SetTitle(FormatLocalTimeOfDay(t));
  if (t == m_lastTime) return;
  m_lastTime = t;
  m_frame->SetTimeAndRedraw(t);
}

void CDynamicDlg::EndScrollAt(int position) {
  double t = TimeAt(position);
  // A step of the mouse wheel ends a scroll action without a move before it: the title is set here too.
  SetTitle(FormatLocalTimeOfDay(t));
  m_frame->ResetActiveViewCaches();
  m_frame->SetTimeAndRedraw(t);
  // A scroll made with the mouse (a drag, a click, the wheel) gives the keyboard back to the view. One
  // made with the slider's own keys leaves it here: the user works the slider with the keyboard, and
  // every arrow ends a scroll action of its own.
  if (!HandlingAKey()) ReturnKeyboard();
}

void CDynamicDlg::ReturnKeyboard() {
  if (m_frame) m_frame->SetFocus();
}

void CDynamicDlg::OnScroll(wxScrollEvent& event) { MoveTo(event.GetPosition()); }

void CDynamicDlg::OnScrollChanged(wxScrollEvent& event) { EndScrollAt(event.GetPosition()); }

void CDynamicDlg::OnClose(wxCloseEvent&) {
  if (m_frame) m_frame->OnTimeSliderClosed();
  Destroy();
}
