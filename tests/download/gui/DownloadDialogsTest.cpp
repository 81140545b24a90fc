// The download dialog and its progress dialog on real windows, against the local stand-in
// services: whole runs, failed jobs and logins, a stalled transfer stopped by the user, the
// messages that stop a run before it starts, and what the dialog keeps of the login.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "../../settings/SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "LocalServer.h"
#include "WindowClicks.h"
#include "core/BootLog.h"
#include "core/JulianDate.h"
#include "download/gui/DownloadDlg.h"
#include "download/gui/TransferDialog.h"
#include "settings/BoolChoiceVar.h"
#include "settings/StringVar.h"

namespace {

namespace fs = std::filesystem;
using kvtest::LocalServer;
using kvtest::Press;
using kvtest::SetCheckBox;
using kvtest::ReadFile;
using kvtest::WriteFile;
using Clock = std::chrono::steady_clock;

// What one progress dialog showed when it was closed.
struct RunRecord {
  bool created = false;
  // Whether the worker ran already when the dialog, of a class derived from the progress dialog, had
  // just been built: it would have posted to a window not whole yet.
  bool runningWhenBuilt = false;
  wxArrayString lines;
  wxString status;
  int gauge = -1;
  int result = -99;
  int ticks = 0;            // timer ticks handled while the modal loop ran
  int ticksWhileRunning = 0;
  int questions = 0;        // times the user was asked whether to stop
  double stopSeconds = -1;  // from the confirmed stop until the dialog had ended
  std::string screenshot = "transfer_progress";  // name of the picture taken when the run has ended
  wxArrayString rows;       // the rows the list showed the results on
  int listWidth = 0;        // of the list, without its scroll bar
  int widestRow = 0;        // text width of the widest row
};

// The progress dialog, driven by a timer inside its own modal loop the way a user would: it waits
// for the run to end and presses Close, or presses Close during the run when told to.
class DrivenProgressDialog : public wxCurlDownloadDialog {
 public:
  DrivenProgressDialog(const TleDataSet& request, wxWindow* parent, int style, RunRecord* record,
                       std::function<void(DrivenProgressDialog&)> onTick)
      : wxCurlDownloadDialog(request, "run", wxString(), parent, style), record_(record), onTick_(onTick) {
    record_->created = true;
    record_->runningWhenBuilt = IsThreadRunning();
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    timer_.Start(50);
    started_ = Clock::now();
  }

  void Close() { Press(this, kTransferCloseButtonId); }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }
  RunRecord& record() { return *record_; }
  // Answers of the stop question, in turn; "yes" once they run out.
  std::vector<bool> answers;

  void EndModal(int code) override {
    timer_.Stop();
    record_->lines = GetListLines();
    record_->rows = GetListRows();
    record_->listWidth = GetList()->GetClientSize().x;
    for (const wxString& row : record_->rows)
      record_->widestRow = std::max(record_->widestRow, GetList()->GetTextExtent(row).x);
    record_->status = GetStatusText();
    record_->gauge = GetGauge()->GetValue();
    record_->result = code;
    wxCurlDownloadDialog::EndModal(code);
    if (stopAt_) record_->stopSeconds = std::chrono::duration<double>(Clock::now() - *stopAt_).count();
  }

 protected:
  bool ConfirmStop() override {
    ++record_->questions;
    bool yes = true;
    if (!answers.empty()) {
      yes = answers.front();
      answers.erase(answers.begin());
    }
    if (yes) stopAt_ = std::make_unique<Clock::time_point>(Clock::now());
    return yes;
  }

 private:
  void Tick() {
    ++record_->ticks;
    if (IsThreadRunning()) ++record_->ticksWhileRunning;
    if (onTick_) {
      onTick_(*this);
      return;
    }
    // The run has ended and its last events were handled on an earlier tick. The worker's events
    // wait in the queue for an idle moment, which a loaded machine may put off for many ticks.
    if (!IsThreadRunning() && !wxTheApp->HasPendingEvents() && ++idleTicks_ >= 3) {
      kvtest::SaveScreenshot(this, record_->screenshot);
      Close();
    } else if (Seconds() > 60) {
      ADD_FAILURE() << "the run did not end";
      Close();
    }
  }

  wxTimer timer_;
  RunRecord* record_;
  std::function<void(DrivenProgressDialog&)> onTick_;
  Clock::time_point started_;
  std::unique_ptr<Clock::time_point> stopAt_;
  int idleTicks_ = 0;
};

// The download dialog with its messages recorded instead of shown, and the driven progress dialog.
class TestDownloadDlg : public CDownloadDlg {
 public:
  explicit TestDownloadDlg(wxWindow* parent) : CDownloadDlg(parent) {}
  std::vector<wxString> messages;
  RunRecord run;
  std::function<void(DrivenProgressDialog&)> onTick;
  std::vector<bool> answers;

 protected:
  void ShowMessage(const wxString& key) override { messages.push_back(key); }
  wxCurlDownloadDialog* CreateProgressDialog(const TleDataSet& request) override {
    auto* d = new DrivenProgressDialog(request, this, wxCTDS_SIZE | wxCTDS_CAN_CLOSE | wxCTDS_AUTO_START, &run,
                                       onTick);
    d->answers = answers;
    return d;
  }
};

// Collects everything logged through the toolkit while a test runs.
class CollectingLog : public wxLog {
 public:
  wxString text;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text += msg + "\n"; }
};

class DownloadDialogTest : public kvtest::LocalServerTest {
 protected:
  static void SetUpTestSuite() {
    InitCurlGlobal();
    LocalServerTest::SetUpTestSuite();
  }

  void SetUp() override {
    LocalServerTest::SetUp();
    if (HasFatalFailure()) return;
    server_->SetElementFault("");
    dir_ = std::make_unique<kvtest::OptionsDir>(true, "");
    dir_->Write("Languages/english/lang.dat", ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir_->Write("Ini/downloaddlg.ini", ReadFile(kvtest::ShippedPath("Ini/downloaddlg.ini")));
    elsetDir_ = dir_->Path("elsets");
    fs::create_directories(elsetDir_);
    fs::create_directories(dir_->Path("Data"));
    MakeOptions();
  }
  void TearDown() override { dir_.reset(); }

  // A new options object on the test's files, pointed at the local services.
  void MakeOptions() {
    COptions& o = dir_->Make();
    o.ElsetDir->SetValue(elsetDir_);
    o.SpaceTrackHost->SetValue(server_->HttpsHost());
    o.CelesTrackHost->SetValue(server_->HttpHost());
    o.TolvaneHost->SetValue(server_->HttpHost());
    o.CaFile->SetValue(server_->CaFile());
    today_ = GetLocalNow();
  }

  // The dialog with the login typed in.
  std::unique_ptr<TestDownloadDlg> Open(const wxString& user = LocalServer::kUser,
                                        const wxString& password = LocalServer::kPassword) {
    auto dlg = std::make_unique<TestDownloadDlg>(nullptr);
    g_options->SpaceTrack_User->GetTextCtrl()->SetValue(user);
    g_options->SpaceTrack_Password->GetTextCtrl()->SetValue(password);
    return dlg;
  }

  std::string Dated(const std::string& base) const {
    return elsetDir_ + "/" + DatedFileName(base, today_).ToStdString();
  }

  std::unique_ptr<kvtest::OptionsDir> dir_;
  std::string elsetDir_;
  DateTimeFields today_{};
};

TEST_F(DownloadDialogTest, CheckedRowsOfEveryServiceAreSavedAndTheCookieGoesWhenTheRunEnds) {
  CollectingLog* log = new CollectingLog;
  wxLog* old = wxLog::SetActiveTarget(log);
  wxLog::SetVerbose(true);
  WriteFile(elsetDir_ + "/catalog_2001_01_01.txt", "older catalog");

  auto dlg = Open();
  kvtest::SaveScreenshot(dlg.get(), "download_dialog");
  EXPECT_EQ(dlg->GetTitle(), "Download element files");
  EXPECT_EQ(dlg->GetNotebook()->GetPageCount(), 3u);
  SetCheckBox(g_options->DeleteOld->GetControl(), true);
  Press(dlg.get(), kDownloadDlgCheckAllSpaceTrackId);
  Press(dlg.get(), kDownloadDlgCheckAllCelesTrackId);
  Press(dlg.get(), kDownloadDlgCheckAllTolvaneId);
  wxArrayInt checked;
  EXPECT_EQ(dlg->GetSpaceTrackList()->GetCheckedItems(checked), 12);
  Press(dlg.get(), kDownloadDlgDownloadId);

  EXPECT_TRUE(dlg->messages.empty());
  ASSERT_TRUE(dlg->run.created);
  EXPECT_FALSE(dlg->run.runningWhenBuilt);
  EXPECT_TRUE(dlg->HasDownloaded());
  // Every job ended complete and the dialog stayed open until it was closed.
  ASSERT_EQ(dlg->run.lines.size(), 51u);
  for (const wxString& line : dlg->run.lines) EXPECT_TRUE(line.StartsWith("Complete - ")) << line;
  EXPECT_EQ(dlg->run.status, "Complete");
  EXPECT_EQ(dlg->run.gauge, 101);
  EXPECT_EQ(dlg->run.result, 0);
  EXPECT_EQ(dlg->run.questions, 0);

  // Each line names its URL and file; the file holds exactly the served bytes.
  DownloadSettings settings = DownloadSettingsFromOptions(*g_options);
  size_t n = 0;
  for (DownloadPage page : {DownloadPage::SpaceTrack, DownloadPage::CelesTrack, DownloadPage::Tolvane}) {
    for (const DownloadRow& row : BuildDownloadRows(page, settings, today_)) {
      const DownloadItem& item = row.item;
      EXPECT_EQ(dlg->run.lines[n++], "Complete - " + item.GetUrl() + " -> " + item.GetFileName());
      if (item.GetBaseName() == "geo" || item.GetBaseName() == "iridium" || item.GetBaseName() == "weather" ||
          item.GetBaseName() == "orbcomm" || item.GetBaseName() == "globalstar" ||
          item.GetBaseName() == "amateur" || item.GetBaseName() == "intelsat")
        continue;  // a CelesTrak file of the same name replaced the Space-Track one
      EXPECT_EQ(ReadFile((item.GetDirectory() + item.GetFileName()).ToStdString()),
                LocalServer::Payload(PathOfUrl(item.GetUrl())))
          << item.GetFileName();
    }
  }
  EXPECT_EQ(ReadFile(Dated("geo")), LocalServer::Payload("/NORAD/elements/geo.txt"));
  EXPECT_EQ(ReadFile(dir_->Path("Data/tolvanenames")), LocalServer::Payload("/~tolvane/tles/tolvanenames.zip"));
  EXPECT_FALSE(fs::exists(elsetDir_ + "/catalog_2001_01_01.txt"));

  // The session's cookie went with the Space-Track requests and its file is gone.
  const std::string requests = server_->Log();
  EXPECT_NE(requests.find("https POST /perl/login.pl cookie=\n"), std::string::npos) << requests;
  EXPECT_NE(requests.find("GET /perl/dl.pl?ID=24 cookie=st_session=7f3a9c"), std::string::npos) << requests;
  EXPECT_FALSE(fs::exists(dir_->Path("spacetrack-cookies")));

  // The password was typed and sent, but nothing logged or written to the boot log shows it.
  wxLog::FlushActive();
  wxLog::SetActiveTarget(old);
  wxLog::SetVerbose(false);
  EXPECT_EQ(log->text.Find(LocalServer::kPassword), wxNOT_FOUND) << log->text;
  delete log;
  EXPECT_EQ(ReadFile(dir_->Path("bootlog.txt")).find(LocalServer::kPassword), std::string::npos);
}

TEST_F(DownloadDialogTest, FailedJobsAreListedWithTheirReasonAndLeaveTheFilesAlone) {
  struct Case {
    const char* fault;  // element-path fault of the server; "refused" points CelesTrak at a dead port
    bool tolvane;       // the first Tolvane row, else the first CelesTrak row
    const char* reason; // part of the line after the file name
    bool names = false; // the Tolvane magnitude file instead
    const char* row = nullptr;  // shown in a row of the list as it is
  } const cases[] = {
      {"404", false, "HTTP status 404"},
      {"302", false, "HTTP status 302"},
      {"shortbody", false, ""},
      {"refused", false, ""},
      {"cutzip", true, "the zip archive is damaged or incomplete"},
      {"emptyzip", true, "the zip archive holds no file"},
      {"endless", false, "the server sent more than 64 MiB"},
      // Replies of status 200 that are no element file: shown as failed, nothing replaced or deleted.
      {"htmlpage", false, "holds no element set"},
      {"cutplain", false, "incomplete"},
      {"cutname", false, "incomplete"},
      // The bytes the reason quotes are written as \xNN: a NUL or a byte that is no UTF-8 would
      // empty or cut the line.
      {"badbytes", false,
       "(line 2, columns 21-32: epoch day is not a number: \"\\x00\\xFF0.89808844\"; the set is skipped)", false,
       "\"\\x00\\xFF0.89808844\""},
      // A valid archive whose entry is a page, or an element file, where the magnitude file belongs.
      {"htmlzip", true, "holds no line of standard magnitudes", true},
      {"htmlzip", true, "holds no element set", false},
  };
  // What came was refused, rather than not written: the line says so.
  const std::set<std::string> refusedBodies = {"cutzip",   "emptyzip", "endless", "htmlpage",
                                               "cutplain", "cutname",  "badbytes", "htmlzip"};
  // Replies that announce no length.
  const std::set<std::string> unknownLength = {"endless", "cutplain", "cutname"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + (c.names ? " for the magnitude file" : ""));
    if (std::string(c.fault) == "refused")
      g_options->CelesTrackHost->SetValue(wxString::Format("127.0.0.1:%d", kvtest::UnusedPort()));
    else
      server_->SetElementFault(c.fault);
    const std::string base = c.tolvane ? "classified" : "tle-new";
    WriteFile(Dated(base), "today's good copy");
    WriteFile(elsetDir_ + "/" + base + "_2001_01_01.txt", "an older copy");
    const std::string names = dir_->Path("Data/tolvanenames");
    WriteFile(names, LocalServer::Payload("/kept/tolvanenames"));

    auto dlg = Open();
    dlg->run.screenshot = std::string("transfer_failed_") + c.fault + (c.names ? "_names" : "");
    SetCheckBox(g_options->DeleteOld->GetControl(), true);
    (c.tolvane ? dlg->GetTolvaneList() : dlg->GetCelesTrackList())->Check(c.names ? 2 : 0);
    // Not a speed measure: a failure that waited for the connection's 30-s limit would show here.
    const auto start = Clock::now();
    Press(dlg.get(), kDownloadDlgDownloadId);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 25.0);

    ASSERT_EQ(dlg->run.lines.size(), 1u);
    const wxString line = dlg->run.lines[0];
    EXPECT_TRUE(line.StartsWith("Failed - http://")) << line;
    EXPECT_NE(line.Find(" -> " + (c.names ? wxString("tolvanenames") : DatedFileName(base, today_)) + " - "),
              wxNOT_FOUND)
        << line;
    EXPECT_NE(line.Find(c.reason), wxNOT_FOUND) << line;
    if (c.row) {
      bool shown = false;
      for (const wxString& row : dlg->run.rows) shown = shown || row.Find(c.row) != wxNOT_FOUND;
      EXPECT_TRUE(shown) << wxJoin(dlg->run.rows, '\n');
    }
    EXPECT_GT(line.AfterLast('-').Strip(wxString::both).length(), 3u) << "no reason given: " << line;
    EXPECT_EQ(line.Find(" - The received file was refused: ") != wxNOT_FOUND, refusedBodies.count(c.fault) > 0) << line;
    EXPECT_EQ(line.Find("could not be saved"), wxNOT_FOUND) << line;
    EXPECT_EQ(dlg->run.status, "Failed");
    // Never full: as far as the file came, all of it only where it came whole and was then refused;
    // nothing from an error reply, no connection, or a reply without a length.
    if (refusedBodies.count(c.fault) && !unknownLength.count(c.fault))
      EXPECT_EQ(dlg->run.gauge, 100);
    else if (std::string(c.fault) == "shortbody")
      EXPECT_LT(dlg->run.gauge, 100);
    else
      EXPECT_EQ(dlg->run.gauge, 0);
    EXPECT_EQ(dlg->run.result, 2);
    EXPECT_EQ(ReadFile(Dated(base)), "today's good copy");
    EXPECT_EQ(ReadFile(elsetDir_ + "/" + base + "_2001_01_01.txt"), "an older copy");
    EXPECT_EQ(ReadFile(names), LocalServer::Payload("/kept/tolvanenames"));
    server_->SetElementFault("");
    g_options->CelesTrackHost->SetValue(server_->HttpHost());
  }
}

// A body of which the load keeps some sets and refuses the others is saved, and its line in the list
// says how many are refused and why the first one is: "Complete" alone would let the user believe the
// whole file arrived.
TEST_F(DownloadDialogTest, ASavedFileOfWhichSetsAreRefusedSaysHowMany) {
  server_->SetElementFault("mostlybroken");
  auto dlg = Open();
  dlg->run.screenshot = "transfer_saved_with_refused_sets";
  dlg->GetCelesTrackList()->Check(0);
  Press(dlg.get(), kDownloadDlgDownloadId);
  server_->SetElementFault("");
  ASSERT_EQ(dlg->run.lines.size(), 1u);
  const wxString line = dlg->run.lines[0];
  EXPECT_TRUE(line.StartsWith("Complete - http://")) << line;
  EXPECT_NE(line.Find(" -> " + DatedFileName("tle-new", today_) +
                      " - 8 of 10 element sets cannot be loaded (the first, line 10, columns 18-25: right ascension "
                      "of the node is not a number: \"2x7.6513\"; the set is skipped)"),
            wxNOT_FOUND)
      << line;
  EXPECT_EQ(dlg->run.status, "Complete");
  EXPECT_EQ(dlg->run.result, 0);
  EXPECT_NE(ReadFile(Dated("tle-new")).find("BROKEN"), std::string::npos);
}

TEST_F(DownloadDialogTest, ARefusedLoginIsListedAndTheOtherServicesStillRun) {
  struct Case {
    const char* name;
    const char* password;
    bool strangerCa;
    const char* reason;
  } const cases[] = {
      // The worker's text comes from the language file, translated before the run.
      {"wrong password", "not-the-password", false, "The service refused this login"},
      {"unknown certificate", LocalServer::kPassword, true, "SSL certificate problem"},
  };
  std::string lang = ReadFile(kvtest::ShippedPath("Languages/english/lang.dat"));
  const std::string shipped = "DownloadDlg_wronglogin = Wrong user name or password";
  ASSERT_NE(lang.find(shipped), std::string::npos);
  lang.replace(lang.find(shipped), shipped.size(), "DownloadDlg_wronglogin = The service refused this login");
  dir_->Write("Languages/english/lang.dat", lang);
  MakeOptions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_options->CaFile->SetValue(c.strangerCa ? server_->StrangerCaFile() : server_->CaFile());
    WriteFile(Dated("catalog"), "kept");
    auto dlg = Open(LocalServer::kUser, c.password);
    dlg->GetSpaceTrackList()->Check(0);
    dlg->GetCelesTrackList()->Check(1);
    Press(dlg.get(), kDownloadDlgDownloadId);

    ASSERT_EQ(dlg->run.lines.size(), 3u);
    EXPECT_TRUE(dlg->run.lines[0].StartsWith("Login failed - SpaceTrack - ")) << dlg->run.lines[0];
    EXPECT_NE(dlg->run.lines[0].Find(c.reason), wxNOT_FOUND) << dlg->run.lines[0];
    // The Space-Track job says it was not tried, and why.
    EXPECT_EQ(dlg->run.lines[1], "Skipped - https://" + server_->HttpsHost() + "/perl/dl.pl?ID=2 -> " +
                                     DatedFileName("catalog", today_) + " - not tried, as the login failed");
    EXPECT_TRUE(dlg->run.lines[2].StartsWith("Complete - ")) << dlg->run.lines[2];
    EXPECT_EQ(ReadFile(Dated("catalog")), "kept");
    EXPECT_EQ(ReadFile(Dated("visual")), LocalServer::Payload("/NORAD/elements/visual.txt"));
    EXPECT_EQ(server_->Log().find("/perl/dl.pl"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_->Path("spacetrack-cookies")));
  }
}

// After a failed job the rest of its service's checked rows are not tried: each has a line that says
// so and why, the next service still runs, and every line is read in the list without scrolling it
// sideways (the failure's reason included).
TEST_F(DownloadDialogTest, AFailedJobsServiceSkipsItsOtherRowsAndEachSaysWhy) {
  server_->SetElementFault("htmlpage", "tle-new");
  auto dlg = Open();
  dlg->run.screenshot = "transfer_failed_and_skipped";
  for (int row : {0, 1, 2, 29}) dlg->GetCelesTrackList()->Check(row);
  dlg->GetTolvaneList()->Check(2);
  Press(dlg.get(), kDownloadDlgDownloadId);

  const std::vector<DownloadRow> rows =
      BuildDownloadRows(DownloadPage::CelesTrack, DownloadSettingsFromOptions(*g_options), today_);
  auto target = [&rows](int row) { return " - " + rows[row].item.GetUrl() + " -> " + rows[row].item.GetFileName(); };
  ASSERT_EQ(dlg->run.lines.size(), 5u);
  EXPECT_EQ(dlg->run.lines[0], "Failed" + target(0) +
                                   " - The received file was refused: the received text holds no element set");
  for (int i : {1, 2, 3})
    EXPECT_EQ(dlg->run.lines[i], "Skipped" + target(i == 3 ? 29 : i) +
                                     " - not tried, as \"Celestrak - Last 30 Days Launches\" failed before it");
  EXPECT_EQ(dlg->run.lines[4], "Complete - http://" + server_->HttpHost() +
                                   "/~tolvane/tles/tolvanenames.zip -> tolvanenames");
  EXPECT_EQ(dlg->run.result, 0);  // the last job's
  for (int row : {1, 2, 29}) EXPECT_FALSE(fs::exists(Dated(rows[row].item.GetBaseName().ToStdString())));
  const std::string log = server_->Log();
  EXPECT_EQ(log.find("visual"), std::string::npos) << log;

  // The lines are wrapped onto rows that the list shows whole: the reason ends a row of its own.
  EXPECT_GT(dlg->run.rows.size(), dlg->run.lines.size());
  EXPECT_LE(dlg->run.widestRow, dlg->run.listWidth);
  wxString shown;
  for (const wxString& row : dlg->run.rows) shown += row.Strip(wxString::leading) + " ";
  EXPECT_NE(shown.Find("the received text holds no element set"), wxNOT_FOUND) << shown;
}

TEST_F(DownloadDialogTest, AStalledTransferIsStoppedFromTheProgressDialogAndTheWindowKeepsWorking) {
  server_->SetElementFault("stall");
  WriteFile(Dated("visual"), "kept");
  WriteFile(dir_->Path("spacetrack-cookies"), "an old session");
  auto dlg = Open();
  dlg->GetCelesTrackList()->Check(1);
  dlg->GetCelesTrackList()->Check(2);
  dlg->answers = {false, true};
  int presses = 0;
  dlg->onTick = [&presses](DrivenProgressDialog& p) {
    // Once the transfer hangs, press Close: first answer No, then Yes. Each press waits for twenty more
    // of the timer's ticks handled while the run goes on: the window keeps working through the stall,
    // counted in its own ticks rather than in seconds that a loaded machine may stretch.
    if (p.GetUrlText().empty() || p.record().ticksWhileRunning < 20 * (presses + 1)) return;
    if (presses == 1) {
      EXPECT_TRUE(p.IsThreadRunning());  // "No" left the run going
      EXPECT_TRUE(p.IsShown());
    }
    ++presses;
    p.Close();
  };
  Press(dlg.get(), kDownloadDlgDownloadId);

  // The run, which cannot end by itself here, started only once the dialog was shown.
  EXPECT_FALSE(dlg->run.runningWhenBuilt);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(dlg->run.questions, 2);
  EXPECT_EQ(dlg->run.result, 1);
  // Not a speed measure: without the stop the run would wait for the stalled server's whole minute.
  EXPECT_GE(dlg->run.stopSeconds, 0.0);
  EXPECT_LT(dlg->run.stopSeconds, 30.0);
  EXPECT_EQ(ReadFile(Dated("visual")), "kept");
  EXPECT_FALSE(fs::exists(Dated("stations")));
  EXPECT_EQ(server_->Log().find("stations"), std::string::npos);
  // Every run that reached the progress dialog removes the cookie file.
  EXPECT_FALSE(fs::exists(dir_->Path("spacetrack-cookies")));
}

// The download dialog shown modally over a main window keeps that window out of reach before the run,
// while its progress dialog is up with the transfer going, and after the run.
TEST_F(DownloadDialogTest, TheMainWindowTakesNoClickBeforeDuringOrAfterTheRun) {
  wxFrame main(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(800, 600));
  auto* menus = new wxMenuBar;
  auto* file = new wxMenu;
  file->Append(wxID_EXIT, "Quit");
  menus->Append(file, "File");
  main.SetMenuBar(menus);
  auto* pages = new wxNotebook(&main, wxID_ANY);
  pages->AddPage(new wxPanel(pages), "first");
  pages->AddPage(new wxPanel(pages), "second");
  main.Show();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return pages->IsShownOnScreen() && main.GetSize() == wxSize(800, 600); }));
  kvtest::WindowClicks clicks(&main, pages);

  server_->SetElementFault("stall");
  TestDownloadDlg dlg(&main);
  g_options->SpaceTrack_User->GetTextCtrl()->SetValue(LocalServer::kUser);
  g_options->SpaceTrack_Password->GetTextCtrl()->SetValue(LocalServer::kPassword);
  dlg.GetCelesTrackList()->Check(1);
  bool clickedDuring = false;
  dlg.onTick = [&](DrivenProgressDialog& p) {
    // The transfer hangs on the stalled server: it goes on while the clicks are handled.
    if (!p.IsThreadRunning() || p.GetUrlText().empty()) return;
    if (!clickedDuring) {
      p.Move(100, 300);
      clicks.Click("while the transfer goes on");
      clicks.Settle();
      clickedDuring = true;
      EXPECT_TRUE(p.IsThreadRunning());
    }
    p.Close();
  };
  bool ran = false;
  dlg.CallAfter([&] {
    dlg.Move(100, 200);
    kvtest::WaitUntil([&] { return dlg.IsShownOnScreen(); });
    clicks.Click("before the run");
    clicks.Settle();
    Press(&dlg, kDownloadDlgDownloadId);
    ran = dlg.run.created;
    clicks.Click("after the run");
    clicks.Settle();
    dlg.EndModal(wxID_CANCEL);
  });
  dlg.ShowModal();
  server_->SetElementFault("");
  EXPECT_TRUE(ran);
  EXPECT_TRUE(clickedDuring);
  EXPECT_EQ(clicks.taken, "");
}

TEST_F(DownloadDialogTest, MessagesThatStopARunBeforeItStarts) {
  struct Case {
    const char* name;
    bool useProxy;
    const char* proxy;
    const char* user;
    bool spaceTrackRow;
    bool celesTrackRow;
    const char* message;  // empty: the run starts
  } const cases[] = {
      {"proxy without a port", true, "proxyhost", LocalServer::kUser, false, true, "DownloadDlg_invalidProxy"},
      {"Space-Track row without a user", false, "", "", true, true, "DownloadDlg_nouser"},
      {"nothing checked", false, "", LocalServer::kUser, false, false, "DownloadDlg_nofile"},
      {"proxy text unused while the proxy is off", false, "proxyhost", LocalServer::kUser, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_->Path("spacetrack-cookies"), "an old session");
    auto dlg = Open(c.user);
    g_options->Proxy->GetTextCtrl()->SetValue(c.proxy);
    SetCheckBox(g_options->UseProxy->GetControl(), c.useProxy);
    if (c.spaceTrackRow) dlg->GetSpaceTrackList()->Check(0);
    if (c.celesTrackRow) dlg->GetCelesTrackList()->Check(1);
    Press(dlg.get(), kDownloadDlgDownloadId);
    if (*c.message) {
      EXPECT_EQ(dlg->messages, std::vector<wxString>{c.message});
      EXPECT_FALSE(dlg->run.created);
      EXPECT_FALSE(dlg->HasDownloaded());
      EXPECT_TRUE(fs::exists(dir_->Path("spacetrack-cookies")));
      EXPECT_EQ(server_->Log(), "");
    } else {
      EXPECT_TRUE(dlg->messages.empty());
      ASSERT_EQ(dlg->run.lines.size(), 1u);
      EXPECT_TRUE(dlg->run.lines[0].StartsWith("Complete - ")) << dlg->run.lines[0];
      EXPECT_EQ(server_->Log().find("proxy"), std::string::npos);
      EXPECT_FALSE(fs::exists(dir_->Path("spacetrack-cookies")));
    }
    server_->ClearLog();
  }
  // Every message's key has a text.
  for (const char* key : {"DownloadDlg_invalidProxy", "DownloadDlg_nouser", "DownloadDlg_nofile"})
    EXPECT_FALSE(g_options->Translate(key).empty()) << key;
}

TEST_F(DownloadDialogTest, TheProxyCarriesTheRunWhenSwitchedOn) {
  auto dlg = Open();
  wxTextCtrl* proxy = g_options->Proxy->GetTextCtrl();
  EXPECT_FALSE(proxy->IsEnabled());
  SetCheckBox(g_options->UseProxy->GetControl(), true);
  EXPECT_TRUE(proxy->IsEnabled());
  proxy->SetValue(wxString::Format("127.0.0.1:%d", server_->proxyPort()));
  dlg->GetCelesTrackList()->Check(1);
  Press(dlg.get(), kDownloadDlgDownloadId);
  ASSERT_EQ(dlg->run.lines.size(), 1u);
  EXPECT_TRUE(dlg->run.lines[0].StartsWith("Complete - ")) << dlg->run.lines[0];
  EXPECT_NE(server_->Log().find("proxy GET http://"), std::string::npos) << server_->Log();
  SetCheckBox(g_options->UseProxy->GetControl(), false);
  EXPECT_FALSE(proxy->IsEnabled());
}

TEST_F(DownloadDialogTest, TheLoginIsKeptOnlyWhenAskedAndItsFileIsPrivate) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keep the login" : "forget the login");
    {
      auto dlg = Open("someone", "pass]word");
      SetCheckBox(g_options->SpaceTrack_SaveLogin->GetControl(), keep);
      SetCheckBox(g_options->DeleteOld->GetControl(), keep);
    }  // closed without a download
    EXPECT_EQ(g_options->SpaceTrack_User->GetValue(), keep ? "someone" : "");
    EXPECT_EQ(g_options->SpaceTrack_Password->GetValue(), keep ? "pass]word" : "");
    EXPECT_EQ(g_options->DeleteOld->value, keep);
    ASSERT_TRUE(g_options->FlushIniFiles());
    const std::string ini = dir_->Read("Ini/downloaddlg.ini");
    EXPECT_EQ(ini.find("someone") != std::string::npos, keep) << ini;
    EXPECT_NE(ini.find(std::string("DeleteOld title=[Options_DeleteOld] tooltip=[] value=[") +
                       (keep ? "true" : "false") + "]"),
              std::string::npos)
        << ini;
    struct stat st {};
    ASSERT_EQ(stat(dir_->Path("Ini/downloaddlg.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next opening shows what was kept.
    CDownloadDlg again(nullptr);
    EXPECT_EQ(g_options->SpaceTrack_User->GetTextCtrl()->GetValue(), keep ? "someone" : "");
    EXPECT_EQ(g_options->SpaceTrack_Password->GetTextCtrl()->GetValue(), keep ? "pass]word" : "");
  }
  // A new start reads the kept login back.
  dir_->Close();
  COptions& o = dir_->Make();
  EXPECT_EQ(o.SpaceTrack_Password->GetValue(), "pass]word");
}

}  // namespace
