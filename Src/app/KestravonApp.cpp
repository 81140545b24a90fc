#include "app/KestravonApp.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/splash.h>
#include <wx/thread.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/AppMessages.h"
#include "app/AppSettings.h"
#include "app/KestravonFrame.h"
#include "astro/AstroEngine.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "download/CurlTransfer.h"
#include "platform/gui/Picture.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "settings/FirmLayout.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/Boxes.h"
#include "settings/NotebookKeys.h"
#include "settings/ControlSize.h"

wxBEGIN_EVENT_TABLE(KestravonApp, wxApp)
  EVT_KEY_DOWN(KestravonApp::OnKeyDown)
wxEND_EVENT_TABLE()

namespace {
constexpr const char* kSplashPicture = "Bitmaps/splash.jpg";

// What the satellite database tells the user reaches the main window.
class FrameSatDatabaseUi : public SatDatabaseUi {
 public:
  void ShowMessageBox(const wxString& text) override {
    ShowAppMessageBox(text, kProgramName, wxOK | wxICON_EXCLAMATION, g_mainFrame);
  }
  // A search reports from its worker thread: windows are reached only from the GUI thread's queue.
  void AddCalculationText(const wxString& text) override {
    OnGuiThread([text] {
      if (g_mainFrame) g_mainFrame->AddCalculationText(text);
    });
  }
  void SetStatusText(const wxString& text) override {
    OnGuiThread([text] {
      if (g_mainFrame) g_mainFrame->SetStatusText(text, 1);
    });
  }

 private:
  static void OnGuiThread(std::function<void()> fn) {
    if (wxThread::IsMain())
      fn();
    else if (wxTheApp)
      wxTheApp->CallAfter(std::move(fn));
  }
};

FrameSatDatabaseUi g_satDatabaseUi;
// The satellite model reads its settings through this while the database lives.
std::unique_ptr<COptionsSatelliteSettings> g_satelliteSettings;

wxWindow* ShowSplash() {
  wxLogNull quiet;  // a missing or broken picture means no splash, without a message
  wxBitmap picture;
  if (!LoadPicture(ResolvePath(kSplashPicture), wxBITMAP_TYPE_JPEG, picture)) return nullptr;
  auto* splash = new wxSplashScreen(picture, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0, nullptr, wxID_ANY,
                                    wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
  wxYield();
  return splash;
}

// A save cut short (the program killed, the machine down) leaves its temporary file beside the file
// it was writing, and nothing under that file's name. The folders the program writes into are cleared
// of them before anything reads them; one that another running copy of the program is writing is left
// to it. Each file removed is named in the boot log and added to `removed` (its path and size) for the
// user.
void RemoveStaleTempFilesIn(std::initializer_list<wxString> dirs, wxArrayString& removed) {
  for (const wxString& dir : dirs) {
    std::vector<unsigned long long> sizes;
    const std::vector<std::string> paths = RemoveStaleTempFiles(dir, &sizes);
    for (size_t i = 0; i < paths.size(); ++i) {
      const wxString named = DecodeTextLine(paths[i]) + " (" + ByteSizeText(sizes[i]) + ")";
      AppendBootLog("Warning:Removed " + named + ", the temporary file of a save that was cut short.");
      removed.Add(named);
    }
  }
}

// What the start tells the user of the saves it found cut short: each one's temporary file and size.
wxString FormatRemovedTempFilesMessage(const wxArrayString& removed) {
  if (removed.empty()) return wxString();
  wxString text = "When the program last ran, it ended before a save was complete (it was killed, or the computer "
                  "went down). The part written was removed with its temporary file, and the file being saved is "
                  "as it was before the save:";
  for (const wxString& r : removed) text += "\n" + r;
  return text;
}

// The files of the user's that were there at start and could not be read (a mode that lets him write
// but not read, say): each line names the file and the reason.
wxString FormatUnreadFilesMessage(const wxArrayString& errors) {
  if (errors.empty()) return wxString();
  wxString text = "These files could not be read. They are left as they are, and nothing is saved into them "
                  "until the program is started again with them readable:";
  for (const wxString& e : errors) text += "\n" + e;
  return text;
}
}  // namespace

bool KestravonApp::OnInit() { return StartUp(); }

void KestravonApp::OnKeyDown(wxKeyEvent& event) {
  if (g_mainFrame)
    g_mainFrame->ForwardPageKey(event);
  else
    event.Skip();
}

void KestravonApp::ShowStartupError(const wxString& text, wxWindow*& splash) {
  if (splash) {
    splash->Hide();
    splash->Destroy();
    splash = nullptr;
  }
  ShowAppMessageBox(text, kProgramName, wxOK | wxICON_ERROR, nullptr);
}

void KestravonApp::ShowStartupMessages(const wxArrayString& messages, wxWindow*& splash) {
  wxString text;
  for (const wxString& m : messages) text += m + "\n";
  ShowStartupError(text, splash);
}

bool KestravonApp::StartUp() {
  ClearBootLog();
  InitCurlGlobal();  // libcurl wants its process-wide set-up on the main thread before any worker
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);

  // Any box of the start-up (the database's own included) takes the splash down first, so that the
  // stay-on-top splash never hides a box and the start never looks hung.
  static wxWindow* splash = nullptr;
  splash = ShowSplash();
  SetWindowToHideBeforeBoxes(&splash);
  // The dialogs of the lower libraries show their boxes as the application does.
  SetSettingMessageBox([](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
    return ShowAppMessageBox(text, caption, style, parent);
  });
  ReturnFocusAfterModalDialogs();
  KeepModalDialogsModal();
  LetClicksThroughTooltips();
  ReverseTabExactlyInNotebooks();
  struct SplashGuard {
    ~SplashGuard() {
      HideWindowBeforeBoxes();
      SetWindowToHideBeforeBoxes(nullptr);
    }
  } splashGuard;

  wxArrayString removed;
  RemoveStaleTempFilesIn({ResolvePath("Ini"), ResolvePath("Data")}, removed);
  g_options = new COptions();
  RemoveStaleTempFilesIn({g_options->GetElsetDirPath(), ResolvePath("Ephemeris")}, removed);
  const wxString removedText = FormatRemovedTempFilesMessage(removed);
  wxArrayString messages = g_options->GetMessages();
  if (!messages.empty()) {
    if (!removedText.empty()) messages.Add(removedText);
    ShowStartupMessages(messages, splash);
    return false;
  }

  g_astroEngine = new CAstroEngine(MakeAstroSettings(*g_options));
  CopyCatalogueAvailability(g_astroEngine->GetSettings(), *g_options);
  if (!g_astroEngine->IsReady()) {
    ShowStartupError("Internal error: E1", splash);
    return false;
  }

  g_satelliteSettings = std::make_unique<COptionsSatelliteSettings>(g_options);
  g_satelliteSettings->Install();
  SetSatDatabaseUi(&g_satDatabaseUi);
  g_satDatabase = new CSatDatabase();
  if (!g_satDatabase->IsLoaded()) {
    ShowStartupError("Internal error: E2", splash);
    return false;
  }

  g_mainFrameShown = false;
  KeepFramesOfHiddenWindows();
  auto* frame = new KestravonFrame(wxEmptyString, wxDefaultPosition, wxDefaultSize);
  g_satDatabase->UpdateStatusTexts();

  wxTheApp->SetTopWindow(frame);
  frame->Hide();
  // Without a window manager (a bare X server) maximising does nothing: the normal size is the whole
  // work area already.
  frame->SetSize(wxGetClientDisplayRect());
  frame->Maximize(true);
  SizeBeforeFirstShow(*frame);
  frame->SetFocus();
  g_mainFrameShown = true;
  frame->Show(true);

  if (g_astroEngine) frame->ApplyStartState();
  // What the load left out of the element files, and the files that are there and could not be read,
  // are said over the window, not only in the boot log.
  wxString problems = removedText;
  const wxString loadText = FormatLoadProblemsMessage(g_satDatabase->GetLoadProblems());
  if (!loadText.empty()) problems += (problems.empty() ? "" : "\n\n") + loadText;
  wxArrayString unread = g_options->GetUnreadFiles();
  for (const wxString& file : g_satDatabase->GetUnreadFiles()) unread.Add(file);
  const wxString unreadText = FormatUnreadFilesMessage(unread);
  if (!unreadText.empty()) problems += (problems.empty() ? "" : "\n\n") + unreadText;
  if (!problems.empty()) ShowAppMessageBox(problems, kProgramName, wxOK | wxICON_WARNING, frame);
  return true;
}

void DeleteCoreObjects() {
  delete g_satDatabase;
  g_satDatabase = nullptr;
  SetSatDatabaseUi(nullptr);
  g_satelliteSettings.reset();
  delete g_astroEngine;
  g_astroEngine = nullptr;
  delete g_options;
  g_options = nullptr;
}
