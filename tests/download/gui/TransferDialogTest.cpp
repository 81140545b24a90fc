// The progress dialog's handlers fed the thread's events directly: what each shows, the gauge,
// the result lines and the result the dialog ends with.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>

#include <memory>
#include <utility>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "download/gui/TransferDialog.h"
#include "settings/SettingControls.h"

namespace {

using kvtest::ReadFile;

class TransferDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCurlGlobal();
    dir_ = std::make_unique<kvtest::OptionsDir>(true, "");
    dir_->Write("Languages/english/lang.dat", ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir_->Make();
  }
  void TearDown() override { dir_.reset(); }

  // A dialog that is never shown, so its (empty) run never starts and only the events fed here reach
  // it.
  std::unique_ptr<wxCurlDownloadDialog> Dialog(wxWindow* parent = nullptr) {
    auto d = std::make_unique<wxCurlDownloadDialog>(TleDataSet(), "run", wxString(), parent,
                                                    wxCTDS_SIZE | wxCTDS_CAN_CLOSE | wxCTDS_AUTO_START);
    EXPECT_FALSE(d->GetThread()->IsStarted());
    return d;
  }

  static DownloadJob Job() {
    return DownloadJob("Celestrak - Weather", "http://host/NORAD/elements/Weather.txt", "weather_2011_03_09.txt",
                       "weather", 1, "/tmp/", false);
  }

  static int CloseAndGetResult(wxCurlTransferDialog& d) {
    wxCommandEvent click(wxEVT_BUTTON, kTransferCloseButtonId);
    d.FindWindow(kTransferCloseButtonId)->ProcessWindowEvent(click);
    return d.GetReturnCode();
  }

  std::unique_ptr<kvtest::OptionsDir> dir_;
};

TEST_F(TransferDialogTest, ProgressSetsTheGaugeFromTheShareTransferred) {
  struct Case {
    double total, now;
    int gauge;  // -1: the gauge pulses and keeps its value
  } const cases[] = {{1000, 250, 25}, {1000, 999, 99}, {1000, 1000, 100}, {0, 0, -1}, {0, 500, -1}, {1000, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " of " << c.total);
    auto d = Dialog();
    d->GetGauge()->SetValue(7);
    wxCurlDownloadEvent progress(kTransferEventId, nullptr, c.total, c.now, "http://host/x");
    d->OnDownload(progress);
    EXPECT_EQ(d->GetGauge()->GetValue(), c.gauge < 0 ? 7 : c.gauge);
    EXPECT_EQ(d->GetStatusText(), "Download...");
  }
}

TEST_F(TransferDialogTest, EventsOfARunShowTheJobAndListTheResults) {
  auto d = Dialog();
  wxCurlLoginPerformEvent login(kTransferEventId, "SpaceTrack");
  d->OnLoginPerform(login);
  EXPECT_EQ(d->GetSourceText(), "SpaceTrack");
  EXPECT_EQ(d->GetStatusText(), "Connecting...");
  wxCurlLoginFinishEvent accepted(kTransferEventId, "SpaceTrack", "");
  d->OnLoginFinish(accepted);
  EXPECT_EQ(d->GetStatusText(), "Logged in");
  EXPECT_TRUE(d->GetListLines().empty());

  wxCurlBeginPerformEvent begin(kTransferEventId, Job());
  d->OnBeginPerform(begin);
  EXPECT_EQ(d->GetSourceText(), "Celestrak - Weather");
  EXPECT_EQ(d->GetFileText(), "weather_2011_03_09.txt");
  EXPECT_EQ(d->GetUrlText(), "http://host/NORAD/elements/Weather.txt");
  EXPECT_EQ(d->GetStatusText(), "Download...");

  wxCurlEndPerformEvent done(kTransferEventId, "", 200, Job());
  d->OnEndPerform(done);
  wxCurlLoginFinishEvent refused(kTransferEventId, "SpaceTrack", "Couldn't connect to server");
  d->OnLoginFinish(refused);
  EXPECT_EQ(d->GetStatusText(), "Couldn't connect to server");
  EXPECT_EQ(d->GetGauge()->GetValue(), 0);
  wxCurlEndPerformEvent failed(kTransferEventId, "The server answered with HTTP status 404", 404, Job());
  d->OnEndPerform(failed);
  EXPECT_EQ(d->GetStatusText(), "Failed");

  const wxArrayString lines = d->GetListLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Complete - http://host/NORAD/elements/Weather.txt -> weather_2011_03_09.txt");
  EXPECT_EQ(lines[1], "Login failed - SpaceTrack - Couldn't connect to server");
  EXPECT_EQ(lines[2],
            "Failed - http://host/NORAD/elements/Weather.txt -> weather_2011_03_09.txt - The server answered "
            "with HTTP status 404");
}

// The gauge at the end of a job: full for a job done; for one that failed or was stopped, where it
// stopped, as drawn: the share of the file received until then; none after an error reply, a refused
// login, or a reply whose length was never known. A job's share is its own, not that of the job before.
TEST_F(TransferDialogTest, TheGaugeShowsWhereAJobStopped) {
  struct Case {
    const char* name;
    double total, received;  // the job's last progress; a total below 0: none came
    long code;
    const char* message;
    bool stopped;  // by the user, as the run was going
    int gauge;
  } const cases[] = {
      {"done", 1000, 1000, 200, "", false, 101},
      {"cut short", 1000, 400, 200, "Transferred a partial file", false, 40},
      {"stopped by the user", 1000, 250, 200, "", true, 25},
      {"received whole, then refused", 1000, 1000, 200, "The received file was refused: no element set", false, 100},
      {"an error reply", 22, 22, 404, "The server answered with HTTP status 404", false, 0},
      {"no connection", -1, -1, 0, "Couldn't connect to server", false, 0},
      {"no length", 0, 5000, 200, "The received file was refused: incomplete", false, 0},
      {"no progress of its own", -1, -1, 200, "Transferred a partial file", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = Dialog();
    // A job before it got half way: its share is not this job's.
    wxCurlDownloadEvent before(kTransferEventId, nullptr, 1000, 500, "http://host/before");
    d->OnDownload(before);
    wxCurlBeginPerformEvent begin(kTransferEventId, Job());
    d->OnBeginPerform(begin);
    if (c.total >= 0) {
      wxCurlDownloadEvent progress(kTransferEventId, nullptr, c.total, c.received, "http://host/x");
      d->OnDownload(progress);
    }
    if (c.stopped) d->GetThread()->Abort();
    wxCurlEndPerformEvent end(kTransferEventId, c.message, c.code, Job());
    d->OnEndPerform(end);
    EXPECT_EQ(d->GetGauge()->GetValue(), c.gauge);
    // As the toolkit draws it.
    EXPECT_NEAR(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(d->GetGauge()->GetHandle())), c.gauge / 101.0, 1e-9);
  }
  // A refused login: nothing of the source's files came.
  auto d = Dialog();
  wxCurlDownloadEvent progress(kTransferEventId, nullptr, 1000, 700, "http://host/x");
  d->OnDownload(progress);
  wxCurlLoginFinishEvent refused(kTransferEventId, "SpaceTrack", "Couldn't connect to server");
  d->OnLoginFinish(refused);
  EXPECT_EQ(d->GetGauge()->GetValue(), 0);
}

// A result wider than the list is wrapped onto rows the list shows whole, a word wider than a row (a
// long URL) within itself; nothing of the text is lost. A skipped job's line names the failure.
TEST_F(TransferDialogTest, LongResultsAreWrappedToTheListsWidthAndSkippedJobsSayWhy) {
  auto d = Dialog();
  const wxString longUrl = "http://host/" + wxString('x', 150) + ".txt";
  const DownloadJob job("Celestrak - Long", longUrl, "long_2011_03_09.txt", "long", 1, "/tmp/", false);
  wxCurlEndPerformEvent failed(kTransferEventId,
                               "The received file was refused: the received text holds no element set that can be "
                               "loaded (line 2: line 1: epoch day (columns 21-32) is not a number)",
                               200, job);
  d->OnEndPerform(failed);
  wxCurlSkipPerformEvent afterJob(kTransferEventId, Job(), wxCurlSkipPerformEvent::kAfterFailedJob,
                                  "Celestrak - Long");
  d->OnSkipPerform(afterJob);
  wxCurlSkipPerformEvent afterLogin(kTransferEventId, Job(), wxCurlSkipPerformEvent::kAfterRefusedLogin);
  d->OnSkipPerform(afterLogin);

  const wxArrayString lines = d->GetListLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Skipped - http://host/NORAD/elements/Weather.txt -> weather_2011_03_09.txt - not tried, as "
                      "\"Celestrak - Long\" failed before it");
  EXPECT_EQ(lines[2], "Skipped - http://host/NORAD/elements/Weather.txt -> weather_2011_03_09.txt - not tried, as "
                      "the login failed");
  const wxArrayString rows = d->GetListRows();
  ASSERT_GT(rows.size(), 6u);
  wxString all, shown;
  for (const wxString& line : lines) all += line;
  for (const wxString& row : rows) {
    EXPECT_FALSE(row.Strip(wxString::both).empty());
    EXPECT_LE(d->GetList()->GetTextExtent(row).x, d->GetList()->GetClientSize().x) << row;
    shown += row;
  }
  all.Replace(" ", "");
  shown.Replace(" ", "");
  EXPECT_EQ(shown, all);
}

TEST_F(TransferDialogTest, ClosingAfterTheRunEndsWithTheLastJobsResult) {
  struct Case {
    const char* name;
    bool ended;
    long code;
    const char* message;
    int result;
  } const cases[] = {
      {"no job ended", false, 0, "", 1},
      {"saved", true, 200, "", 0},
      {"not found", true, 404, "The server answered with HTTP status 404", 2},
      {"a 200 reply that could not be saved", true, 200, "The file could not be saved: cut short", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = Dialog();
    if (c.ended) {
      wxCurlEndPerformEvent end(kTransferEventId, c.message, c.code, Job());
      d->OnEndPerform(end);
    }
    EXPECT_EQ(CloseAndGetResult(*d), c.result);
  }
}

// A failed transfer is said in a box over the window that started it (the transfer dialog itself is
// closing by then), so that the user is back in that window when the box goes.
TEST_F(TransferDialogTest, ThreadResultCodesAreReported) {
  struct Case {
    int code;
    bool ok;
    const char* said;
  } const cases[] = {{kCurlThreadNoError, true, ""},
                     {kCurlThreadAborted, true, ""},
                     {kCurlThreadRunning, false, "Insufficient resources"},
                     {kCurlThreadNoTransfer, false, "unsupported protocol"},
                     {kCurlThreadFailed, false, "Network error: unknown"}};
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
  std::vector<std::pair<wxString, wxWindow*>> boxes;
  SetSettingMessageBox([&boxes](const wxString& text, const wxString&, long, wxWindow* parent) {
    boxes.emplace_back(text, parent);
    return wxOK;
  });
  auto d = Dialog(owner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    boxes.clear();
    EXPECT_EQ(d->HandleThreadError(c.code, d->GetThread()), c.ok);
    if (*c.said) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].first.Find(c.said), wxNOT_FOUND) << boxes[0].first;
      EXPECT_EQ(boxes[0].second, owner);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
  SetSettingMessageBox(nullptr);
  d.reset();
  owner->Destroy();
}

}  // namespace
