/*
 * Lays out a scratch copy of the shipped files, starts and closes the program inside it, and lets
 * tests drive the running main window. The helpers work through the program's globals, so most of
 * them need a successful start first. WorkDir and BoxesAnswered both set the message box hook and
 * reset it to null when destroyed, without restoring an earlier one, so their lifetimes should not
 * overlap.
 */
#include "AppTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/splash.h>
#include <wx/timer.h>

#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "GuiWait.h"
#include "app/AppMessages.h"
#include "app/AppSettings.h"
#include "app/KestravonApp.h"
#include "app/KestravonFrame.h"
#include "astro/AstroEngine.h"
#include "mapview/MapBottomPanel.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "satellites/SatDatabase.h"
#include "settings/Options.h"

namespace apptest {

WorkDir::WorkDir() : answer(wxOK) {
  namespace fs = std::filesystem;
  fs::path shipped(kvtest::ShippedPath(""));
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() == "SOURCES.md") continue;
    fs::copy(entry.path(), fs::path(m_dir.path()) / entry.path().filename(), fs::copy_options::recursive);
  }
  SetMessageBoxHook([this](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    bool splashShown = false;
    // Looked up while the box is being raised, since the splash window may be gone by the time the
    // test reads the record.
    for (wxWindow* w : wxTopLevelWindows)
      if (dynamic_cast<wxSplashScreen*>(w) && w->IsShown()) splashShown = true;
    boxes.push_back({text, caption, style, splashShown, parent});
    return answer;
  });
}

WorkDir::~WorkDir() {
  if (g_mainFrame) Close();
  // With no main window, this deletes the core objects. The hook captures this object, so it goes
  // last, after boxes raised during the close have been recorded.
  CleanUpFailedStart();
  SetMessageBoxHook(nullptr);
}

bool WorkDir::Start() { return KestravonApp::StartUp(); }

bool WorkDir::StartAt(const wxSize& size) {
  if (!Start()) return false;
  g_mainFrame->StopTimeRun();
  g_mainFrame->SetSize(0, 0, size.x, size.y);
  return kvtest::WaitUntil([&] { return g_mainFrame->GetSize() == size; });
}

void WorkDir::Close() {
  if (!g_mainFrame) return;
  g_mainFrame->Close(true);
  wxTheApp->ProcessIdle();  // destroys the windows whose destruction is pending
}

void WorkDir::CleanUpFailedStart() {
  if (!g_mainFrame) DeleteCoreObjects();
}

BoxesAnswered::BoxesAnswered() {
  SetMessageBoxHook([this](const wxString&, const wxString&, long, wxWindow*) {
    ++count;
    return wxOK;
  });
}

BoxesAnswered::~BoxesAnswered() { SetMessageBoxHook(nullptr); }

void PlaceObserver(double latitude, double longitude, double metres) {
  g_options->SetLatitude(latitude);
  g_options->SetLongitude(longitude);
  g_options->SetHeight(metres);
  g_astroEngine->SetSettings(MakeAstroSettings(*g_options));
}

void Command(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  // Handled synchronously: a command that runs a modal dialog returns only once it closes, so
  // tests queue their work on the dialog with CallAfter beforehand.
  g_mainFrame->GetEventHandler()->ProcessEvent(event);
}

int SatelliteIndex(int norad) {
  int first = -1, last = -1;
  return g_satDatabase && g_satDatabase->FindSatRange(norad, first, last) ? first : -1;
}

CMapPanel* ShowMapPage() {
  CMapPanel* map = g_mainFrame->GetMapView();
  if (!map) return nullptr;
  wxNotebook* pages = g_mainFrame->GetNotebook();
  pages->SetSelection(pages->FindPage(map));
  // Being shown is not enough: the page must also fit the notebook, and the bottom panel must
  // match the drawing window's width.
  const bool shown = kvtest::WaitUntil([&] {
    return map->IsShownOnScreen() && map->GetDrawWindow()->GetMapWidth() > 100 &&
           map->GetSize().x <= pages->GetSize().x &&
           map->GetBottomPanel()->GetSize().x == map->GetDrawWindow()->GetSize().x;
  });
  return shown ? map : nullptr;
}

void RunEventLoopFor(int milliseconds) {
  wxGUIEventLoop loop;
  wxTimer stop;
  stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  // Started before Run, which blocks until the timer calls Exit.
  stop.StartOnce(milliseconds);
  loop.Run();
}

void SetIniField(const std::string& file, const std::string& var, const std::string& field, const std::string& value) {
  std::ifstream in(file);
  std::stringstream out;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    // The blank is compared too: "Lat" matches "Lat ..." but not "Latitude ...".
    if (line.compare(0, var.size() + 1, var + " ") == 0) {
      line = std::regex_replace(line, std::regex(field + "=\\[[^\\]]*\\]"), field + "=[" + value + "]");
      found = true;
    }
    out << line << "\n";
  }
  // A failure returns here, before the file is truncated.
  ASSERT_TRUE(found) << var << " in " << file;
  std::ofstream(file, std::ios::trunc) << out.str();
}

int BoxCatcher::Enter(wxDialog* dialog) {
  auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
  texts.push_back(box ? box->GetMessage() : wxString("?"));
  // Any result but wxID_NONE keeps the dialog from showing and becomes ShowModal's result, for
  // dialogs recorded as "?" too.
  return wxID_OK;
}

}  // namespace apptest
