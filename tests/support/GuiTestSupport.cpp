/*
 * Helpers that let GUI tests drive controls, catch diagnostics and read back what is on the
 * screen. Toolkit assertions gather in one file-wide list between Begin and End, and error output
 * goes to a temporary file while an ErrorOutput object lives. Clicks are sent as events straight
 * to the control, so its handlers have run when the helper returns. Pictures come from GDK:
 * ScreenColour is a one-pixel ScreenPicture, while SaveScreenshot reads the top-level window
 * itself and runs the event loop by hand first.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kvtest {

namespace {
std::vector<wxString> g_asserts;
void RecordAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
  g_asserts.push_back(file + ":" + wxString::Format("%d", line) + " " + cond + " " + msg);
}
}  // namespace

void ToolkitAssertions::Begin() {
  g_asserts.clear();
  oldHandler_ = wxSetAssertHandler(RecordAssert);
}

// The old handler goes back before the reporting, and each recorded assertion becomes a non-fatal
// failure, so one test can show several.
void ToolkitAssertions::End() {
  wxSetAssertHandler(oldHandler_);
  for (const auto& a : g_asserts) ADD_FAILURE() << "toolkit assertion: " << a;
  g_asserts.clear();
}

ErrorOutput::ErrorOutput() {
  char name[] = "/tmp/kv-stderr-XXXXXX";
  m_file = mkstemp(name);
  if (m_file < 0) return;
  // The nameless file lives on until its last descriptor closes, so nothing is left in /tmp even
  // if the test crashes.
  unlink(name);
  // Text buffered before the capture must reach the old destination, not the file.
  std::fflush(stderr);
  m_saved = dup(STDERR_FILENO);
  dup2(m_file, STDERR_FILENO);
}

ErrorOutput::~ErrorOutput() {
  if (m_file < 0) return;
  std::fflush(stderr);
  if (m_saved >= 0) {
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
  }
  close(m_file);
}

std::string ErrorOutput::Text() const {
  if (m_file < 0) return "(the error output could not be caught)";
  std::fflush(stderr);
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    // Reading by position leaves the offset alone; stderr shares it with m_file, so later output
    // still lands at the end.
    const ssize_t n = pread(m_file, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

void Click(wxWindow* control, wxEventType type) {
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  control->ProcessWindowEvent(event);
}

void Press(wxWindow* parent, int id) {
  wxWindow* button = parent->FindWindow(id);
  // A fatal assertion leaves only this function; the calling test goes on unless it checks for the
  // failure.
  ASSERT_NE(button, nullptr) << "no control " << id;
  Click(button, wxEVT_BUTTON);
}

void SetCheckBox(wxCheckBox* box, bool on) {
  box->SetValue(on);
  // SetValue sends no event, so the handlers would not hear of the change without this one.
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(on ? 1 : 0);
  box->ProcessWindowEvent(event);
}

namespace {

// A tooltip popping up under the pointer would cover part of the picture, so the pointer goes to a
// corner of the screen outside the window.
void MovePointerOff(const wxRect& window) {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  const wxSize screen = wxGetDisplaySize();
  for (const wxPoint& corner : {wxPoint(screen.x - 1, screen.y - 1), wxPoint(screen.x - 1, 0),
                                wxPoint(0, screen.y - 1), wxPoint(0, 0)}) {
    // On a 1280x800 screen the first try is (1279, 799). A window covering all four corners leaves
    // the pointer where it is.
    if (window.Contains(corner)) continue;
    gdk_device_warp(pointer, gdk_display_get_default_screen(display), corner.x, corner.y);
    return;
  }
}

}  // namespace

wxColour ScreenColour(wxWindow* window, const wxPoint& point) {
  const wxImage pixel = ScreenPicture(window, wxRect(point, wxSize(1, 1)));
  return pixel.IsOk() ? wxColour(pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0)) : wxColour();
}

// The area is in client coordinates, but the pixels come from the root window, so whatever covers
// the window is in the picture too. An invalid image means that the read failed.
wxImage ScreenPicture(wxWindow* window, const wxRect& area) {
  window->Update();
  const wxPoint p = window->ClientToScreen(area.GetPosition());
  GdkPixbuf* pixels =
      gdk_pixbuf_get_from_window(gdk_get_default_root_window(), p.x, p.y, area.GetWidth(), area.GetHeight());
  if (!pixels) return wxImage();
  const int w = gdk_pixbuf_get_width(pixels), h = gdk_pixbuf_get_height(pixels);
  const int stride = gdk_pixbuf_get_rowstride(pixels), step = gdk_pixbuf_get_n_channels(pixels);
  const guchar* data = gdk_pixbuf_get_pixels(pixels);
  wxImage picture(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows may be padded: with a stride of 16 and 3 channels, pixel (2, 1) starts at byte 16 + 6
      // = 22.
      const guchar* rgb = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * step;
      picture.SetRGB(x, y, rgb[0], rgb[1], rgb[2]);
    }
  g_object_unref(pixels);
  return picture;
}

std::string ScreenshotDir() {
  const char* folder = std::getenv("KV_SCREENSHOT_DIR");
  return folder ? folder : "";
}

bool SaveScreenshot(wxWindow* window, const std::string& name) {
  const std::string folder = ScreenshotDir();
  if (folder.empty()) return false;
  wxWindow* top = wxGetTopLevelParent(window);
  if (!top) top = window;
  const bool wasShown = top->IsShown();
  if (!wasShown) {
    top->Move(20, 20);
    top->Show();
  }
  top->Raise();
  top->Refresh();
  MovePointerOff(top->GetScreenRect());
  // About a second for the window manager to map the window and every child to paint.
  for (int i = 0; i < 40; ++i) {
    wxTheApp->ProcessIdle();
    wxYield();
    top->Update();
    wxMilliSleep(25);
  }
  bool written = false;
  if (GdkWindow* gdk = gtk_widget_get_window(top->GetHandle())) {
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk, 0, 0, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
    if (pixels) {
      written = gdk_pixbuf_save(pixels, (folder + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
      g_object_unref(pixels);
    }
  }
  // A window that was hidden is hidden again, but it keeps its new position.
  if (!wasShown) top->Hide();
  return written;
}

}  // namespace kvtest
