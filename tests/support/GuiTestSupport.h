#pragma once
// Helpers shared by the GUI tests: user actions sent as the toolkit sends them, and pictures of
// windows for a look by eye.
#include <wx/debug.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/log.h>

#include <string>
#include <vector>

class wxCheckBox;
class wxWindow;

namespace kvtest {

// Sends an event of `type` from the control, as a click on it does (a button press unless told).
void Click(wxWindow* control, wxEventType type = wxEVT_BUTTON);
// Presses the button `id` among the children of `parent`; a test failure when there is none.
void Press(wxWindow* parent, int id);
// Ticks or clears the box and sends the event a click on it sends.
void SetCheckBox(wxCheckBox* box, bool on);

// The colour on the screen at a point of a window's client area, after the window has painted.
wxColour ScreenColour(wxWindow* window, const wxPoint& point);
// What the screen shows of a rectangle of a window's client area, after the window has painted; not
// Ok when the rectangle is not on the screen.
wxImage ScreenPicture(wxWindow* window, const wxRect& area);

// The folder named by KV_SCREENSHOT_DIR; empty when no pictures are asked for.
std::string ScreenshotDir();
// With KV_SCREENSHOT_DIR set, saves the top-level window holding `window` as <folder>/<name>.png,
// after letting it paint; without it, does nothing. A window that was hidden is shown for the
// picture at (20, 20), wholly on the screen, and hidden again afterwards, so the test goes on as it
// would have without the picture. True when a picture was written.
bool SaveScreenshot(wxWindow* window, const std::string& name);

// Errors and warnings the toolkit logs while the object lives (a picture that does not decode, a file
// that does not open), one line each.
class LogCatcher : public wxLog {
 public:
  LogCatcher() : m_old(wxLog::SetActiveTarget(this)) {}
  ~LogCatcher() override { wxLog::SetActiveTarget(m_old); }
  std::string text;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) text += msg.utf8_string() + "\n";
  }

 private:
  wxLog* m_old;
};

// A toolkit assertion would open a modal box under Xvfb and hang the run: between Begin and End
// each one is recorded, and End reports every one as a failure of the running test.
class ToolkitAssertions {
 public:
  void Begin();
  void End();

 private:
  wxAssertHandler_t oldHandler_ = nullptr;
};

// What the process writes on its error output while the object lives (the toolkit's warnings and
// criticals go there), kept in a file of its own instead of reaching the test log.
class ErrorOutput {
 public:
  ErrorOutput();
  ~ErrorOutput();
  ErrorOutput(const ErrorOutput&) = delete;
  ErrorOutput& operator=(const ErrorOutput&) = delete;
  // Everything written so far.
  std::string Text() const;

 private:
  int m_saved = -1;
  int m_file = -1;
};

}  // namespace kvtest
