#pragma once
// The time slider: a small modeless window whose slider moves the shown view's time inside a window
// of SliderInterval minutes centred on the program's time.
#include <wx/dialog.h>

class KestravonFrame;
class wxSlider;
class wxScrollEvent;

enum {
  ID_SLIDER = 18100,
  ID_SLIDER_BACK = 18103,
  ID_SLIDER_FORWARD = 18104,
};

// Half the slider's window in seconds for an interval in minutes. An interval of zero, below zero or
// not a number would make an empty or reversed window: it counts as one minute.
double SliderHalfWindowSeconds(double intervalMinutes);

class CDynamicDlg : public wxDialog {
 public:
  static constexpr int kSteps = 800;
  CDynamicDlg(wxWindow* parent, KestravonFrame* frame, const wxString& title);

  // Centres the window on jd: the thumb goes to the middle (not while a move of the slider stops the
  // clock).
  void SetTime(double jd);
  // The time under a slider position.
  double TimeAt(int position) const { return m_start + position * m_secondsPerStep / 86400.0; }

  wxSlider* GetSlider() const { return m_slider; }
  double GetWindowStart() const { return m_start; }
  double GetWindowEnd() const { return m_end; }
  double GetSecondsPerStep() const { return m_secondsPerStep; }
  // A move of the thumb (while dragging) and the end of a scroll action; reachable by the tests.
  void MoveTo(int position);
  void EndScrollAt(int position);
  // The keyboard goes back to the main window's view.
  void ReturnKeyboard();

 private:
  void OnScroll(wxScrollEvent& event);
  void OnScrollChanged(wxScrollEvent& event);
  void OnClose(wxCloseEvent& event);

  KestravonFrame* m_frame;
  wxString m_title;
  double m_lastTime = -1.0;
  double m_start = 0.0;
  double m_end = 0.0;
  double m_secondsPerStep = 1.0;
  // While the slider's own move stops the clock: the window stays where the user sees it.
  bool m_keepWindow = false;
  wxSlider* m_slider = nullptr;
};
