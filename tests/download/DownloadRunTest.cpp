// Download runs against the local stand-in services: every service end to end, the login and its
// cookie, TLS verification, the proxy, and the ways a transfer fails.
#include "DownloadTestSupport.h"
#include "LocalServer.h"
#include "TestSupport.h"

#include "download/DownloadSources.h"
#include "download/DownloadThread.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace {

using kvtest::EventRecorder;
using kvtest::LocalServer;
using kvtest::ReadFile;
using kvtest::WriteFile;
namespace fs = std::filesystem;

// Sends whole download runs to a local server and checks the returned code, the order of the
// events, the files on disk and the server's request log. A test turns Settings into a Request,
// adds jobs to its Space-Track, CelesTrack or Tolvane source, runs it with an EventRecorder and
// compares. A failed login or job skips the rest of its own source while later sources go on, and
// a stop ends the whole run. File names carry the date of kDay, so 2011 March 9 appears as
// _2011_03_09.
const DateTimeFields kDay = {2011, 3, 0, 9, 10, 0, 0, 0};

class DownloadRunTest : public kvtest::LocalServerTest {
 protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the set-up would go on after a failed start.
    if (HasFatalFailure()) return;
    elsetDir_ = work_ / "elsets";
    fs::create_directories(elsetDir_);
    fs::create_directories(work_ / "Data");
  }

  // Sends the login service over HTTPS and the other two over plain HTTP, so a certificate fault
  // touches Space-Track alone. The result is a copy, and tests change the password or CA file in
  // it before passing it to Request.
  DownloadSettings Settings() const {
    DownloadSettings s;
    s.spaceTrackHost = server_->HttpsHost();
    s.celesTrackHost = server_->HttpHost();
    s.tolvaneHost = server_->HttpHost();
    s.user = LocalServer::kUser;
    s.password = LocalServer::kPassword;
    s.elementDir = elsetDir_;
    s.caFile = server_->CaFile();
    return s;
  }

  // Limits short enough that no test can hang.
  static TransferLimits ShortLimits() {
    TransferLimits l;
    l.connectTimeoutSec = 5;
    // libcurl gives up when the speed stays under 1 byte per second for 2 seconds, which is how
    // the stalled body ends with "too slow" long before the server does.
    l.lowSpeedLimit = 1;
    l.lowSpeedTimeSec = 2;
    return l;
  }

  // Returns a request with the settings and limits applied but no jobs. Tests that need other
  // limits, a proxy or their own texts set them on the result.
  TleDataSet Request(const DownloadSettings& s) const {
    TleDataSet r;
    ApplyDownloadSettings(r, s);
    r.SetLimits(ShortLimits());
    return r;
  }

  std::string Http(const std::string& path) const { return "http://" + server_->HttpHost() + path; }

  kvtest::TempDir work_{true};  // the run writes its cookie file and Data/ into the working directory
  std::string elsetDir_;
};

TEST_F(DownloadRunTest, EveryServiceSavesByteIdenticalDatedFilesAndTheCookieGoesWithEachRequest) {
  DownloadSettings settings = Settings();
  TleDataSet request = Request(settings);
  // Older copies of two items, and names that only look alike.
  WriteFile(elsetDir_ + "/catalog_2011_03_08.txt", "older catalog");
  // Three near misses for an older catalog copy: catalogue.txt has no date, catalog_old.txt has a
  // word in its place, and catalogue_2011_03_01.txt is dated but has another stem.
  WriteFile(elsetDir_ + "/catalogue.txt", "keep");
  WriteFile(elsetDir_ + "/catalog_old.txt", "keep");
  WriteFile(elsetDir_ + "/catalogue_2011_03_01.txt", "keep");
  WriteFile(elsetDir_ + "/int_2011_02_28.txt", "older int");
  WriteFile(elsetDir_ + "/intelsat_2011_03_01.txt", "older intelsat");

  std::map<std::string, std::string> expected;  // path -> bytes; a later job replaces an earlier file
  std::vector<std::string> jobFiles;
  const std::pair<DownloadPage, TleData*> pages[] = {
      {DownloadPage::SpaceTrack, &request.GetSpaceTrack()},
      {DownloadPage::CelesTrack, &request.GetCelesTrack()},
      {DownloadPage::Tolvane, &request.GetTolvane()}};
  for (const auto& [page, source] : pages) {
    for (const DownloadRow& row : BuildDownloadRows(page, settings, kDay)) {
      DownloadJob job = MakeDownloadJob(row.item, row.caption, true);
      source->AddJob(job);
      // The server's reply follows from the URL path, so the same path tells the test what bytes
      // to expect once any packing is undone.
      expected[job.GetPath().ToStdString()] = LocalServer::Payload(PathOfUrl(job.GetUrl()));
      jobFiles.push_back(job.GetFileName().ToStdString());
    }
  }
  // A lost row would otherwise go unnoticed, because the expectations are built from the same rows
  // as the jobs.
  ASSERT_EQ(jobFiles.size(), 51u);

  EventRecorder recorder;
  EXPECT_EQ(kvtest::RunToEnd(request, recorder), kCurlThreadNoError);

  for (const auto& [path, bytes] : expected) {
    EXPECT_EQ(ReadFile(path), bytes) << path;
  }
  EXPECT_EQ(ReadFile("Data/tolvanenames"), LocalServer::Payload("/~tolvane/tles/tolvanenames.zip"));
  EXPECT_TRUE(fs::exists(elsetDir_ + "/catalog_2011_03_09.txt"));
  EXPECT_TRUE(fs::exists(elsetDir_ + "/geo_2011_03_09.txt"));
  EXPECT_TRUE(fs::exists(elsetDir_ + "/weather_2011_03_09.txt"));  // remote name "Weather"
  EXPECT_TRUE(fs::exists(elsetDir_ + "/galileo_2011_03_09.txt"));  // remote name "Galileo"
  // Older dated copies went; look-alike names stayed.
  EXPECT_FALSE(fs::exists(elsetDir_ + "/catalog_2011_03_08.txt"));
  EXPECT_FALSE(fs::exists(elsetDir_ + "/int_2011_02_28.txt"));
  EXPECT_FALSE(fs::exists(elsetDir_ + "/intelsat_2011_03_01.txt"));
  for (const char* keep : {"catalogue.txt", "catalog_old.txt", "catalogue_2011_03_01.txt"}) {
    EXPECT_EQ(ReadFile(elsetDir_ + "/" + keep), "keep") << keep;
  }
  // Nothing else is left in the directory (no temporary files).
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(elsetDir_)) names.insert(e.path().filename().string());
  // tolvanenames lies under Data/ and not here, hence less one; the three look-alikes add 3.
  EXPECT_EQ(names.size(), expected.size() - 1 + 3);

  // Events: the login, then a begin and a successful end per job, in order.
  std::vector<std::string> want = {"login:SpaceTrack", "loginfinish:SpaceTrack"};
  for (const auto& f : jobFiles) {
    want.push_back("begin:" + f);
    want.push_back("end:" + f);
  }
  EXPECT_EQ(recorder.Sequence(), want);
  for (const auto& e : recorder.events) {
    if (e.kind == "loginfinish" || e.kind == "end") {
      EXPECT_EQ(e.message, "") << e.text;
    }
    if (e.kind == "end") {
      EXPECT_EQ(e.code, 200) << e.text;
    }
  }

  // The login posted once over HTTPS; every later Space-Track request carried its cookie.
  std::string log = server_->Log();
  // The line end right after cookie= requires that the login itself carried no cookie.
  EXPECT_NE(log.find("https POST /perl/login.pl cookie=\n"), std::string::npos) << log;
  int withCookie = 0;
  // The IDs are the even numbers from 2 to 24, twelve in all. The blank after the number keeps
  // ID=2 from matching ID=20, 22 or 24.
  for (int id = 2; id <= 24; id += 2) {
    std::string line = "https GET /perl/dl.pl?ID=" + std::to_string(id) + " cookie=st_session=7f3a9c\n";
    withCookie += log.find(line) != std::string::npos;
  }
  EXPECT_EQ(withCookie, 12) << log;

  // libcurl wrote the session's cookie file when the run ended; removing it leaves nothing behind.
  EXPECT_TRUE(wxFileExists(kSpaceTrackCookieFile));
  RemoveSessionCookieFile();
  EXPECT_FALSE(wxFileExists(kSpaceTrackCookieFile));
}

struct FaultCase {
  const char* name;
  std::string url;  // empty: a port nobody listens on
  int unpackType;
  // A part of the message is enough to match. The refused connection uses "onnect" to fit both a
  // capital and a small first letter.
  const char* messagePart;
  // The HTTP status, or 0 when no reply came. It arrives before the body, so a body that is cut,
  // damaged or too long still ends with 200.
  long code;
};

TEST_F(DownloadRunTest, FaultsEndAsFailedJobsAndLeaveTheFilesAlone) {
  const FaultCase cases[] = {
      {"not found", "/fault/404", kUnpackPlain, "404", 404},
      {"redirect", "/fault/302", kUnpackPlain, "302", 302},
      {"gzip cut short", "/fault/cutgzip", kUnpackZlib,
       "The received file was refused: the compressed data ends before", 200},
      {"error page for gzip", "/fault/garbagegzip", kUnpackZlib,
       "The received file was refused: the compressed data is damaged", 200},
      {"gzip followed by a page", "/fault/trailinggzip", kUnpackZlib,
       "The received file was refused: the compressed data is followed by bytes that are not part of it", 200},
      {"connection closed mid-body", "/fault/shortbody", kUnpackZlib, "closed", 200},
      {"zip without entry", "/fault/emptyzip", kUnpackZip,
       "The received file was refused: the zip archive holds no file", 200},
      {"zip cut short", "/fault/cutzip", kUnpackZip,
       "The received file was refused: the zip archive is damaged or incomplete", 200},
      {"zip with bad check value", "/fault/badcrczip", kUnpackZip,
       "The received file was refused: the received data is damaged", 200},
      {"stalled body", "/fault/stall", kUnpackPlain, "too slow", 200},
      // A body past the bound ends as a refused file, not as a stop of the whole run; the length a
      // server announces is enough.
      {"endless body", "/fault/endless", kUnpackPlain,
       "The received file was refused: the server sent more than 64 MiB, far more than any file of the element "
       "services",
       200},
      {"announced length past the bound", "/fault/hugelength", kUnpackPlain,
       "The received file was refused: the server sent more than 64 MiB", 200},
      // A reply that is no element file, or only part of one, is not saved and deletes nothing.
      {"a page of the server's with status 200", "/fault/htmlpage", kUnpackPlain,
       "The received file was refused: the received text holds no element set", 200},
      {"body without length cut inside a set", "/fault/cutplain", kUnpackPlain,
       "(line 6, column 31: line 1 of element set 20580 \"HST\" has", 200},
      {"body without length cut after a name", "/fault/cutname", kUnpackPlain,
       "(line 5, columns 1-3: \"HST\" is a name that no element set follows", 200},
      {"refused connection", "", kUnpackPlain, "onnect", 0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    server_->ClearLog();
    // One file has the very name the job would write, the other an older date. Both must keep
    // their text, which shows that a refused reply neither replaces nor deletes anything.
    const std::string current = elsetDir_ + "/bad_2011_03_09.txt";
    const std::string older = elsetDir_ + "/bad_2011_03_01.txt";
    WriteFile(current, "current file");
    WriteFile(older, "older copy");
    // Removes the copy of the previous round, so the check at the end proves that this round
    // fetched it. On the first round the file is missing and remove returns false without an
    // error.
    fs::remove("Data/tolvanenames");

    TleDataSet request = Request(Settings());
    std::string url = c.url.empty() ? "http://127.0.0.1:" + std::to_string(kvtest::UnusedPort()) + "/x"
                                    : Http(c.url);
    request.GetCelesTrack().AddJob(DownloadJob("Celestrak - Bad", url, "bad_2011_03_09.txt", "bad",
                                               c.unpackType, elsetDir_ + "/", true));
    // The rest of the failed job's list is skipped; the next source still runs.
    request.GetCelesTrack().AddJob(DownloadJob("Celestrak - Next", Http("/NORAD/elements/noaa.txt"),
                                               "noaa_2011_03_09.txt", "noaa", kUnpackPlain,
                                               elsetDir_ + "/", true));
    // Stands in another source than the failed job, so it has to run. Its content is marked as a
    // magnitude file, unlike the element files, which are refused when no element set is found in
    // them.
    request.GetTolvane().AddJob(DownloadJob("Tolvane - Names", Http("/~tolvane/tles/tolvanenames.zip"),
                                            "tolvanenames", "tolvanenames", kUnpackZip, "Data/", false,
                                            DownloadContent::MagnitudeFile));

    EventRecorder recorder;
    // Not a speed measure: a run that waited for the stalled server would take its whole minute.
    auto start = std::chrono::steady_clock::now();
    // One failed job decides the code of the run, although the Tolvane job after it succeeds.
    EXPECT_EQ(kvtest::RunToEnd(request, recorder), kCurlThreadFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));

    const kvtest::RecordedEvent* end = recorder.FindEnd("bad_2011_03_09.txt");
    ASSERT_NE(end, nullptr);
    EXPECT_NE(end->message.find(c.messagePart), std::string::npos) << end->message;
    EXPECT_EQ(end->code, c.code);
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<std::string>{"begin:bad_2011_03_09.txt", "end:bad_2011_03_09.txt",
                                        "skip:noaa_2011_03_09.txt", "begin:tolvanenames", "end:tolvanenames"}));
    ASSERT_NE(recorder.Find("skip"), nullptr);
    // The skip event carries the caption of the failed job, not its own.
    EXPECT_EQ(recorder.Find("skip")->message, "Celestrak - Bad");
    EXPECT_EQ(ReadFile(current), "current file");
    EXPECT_EQ(ReadFile(older), "older copy");
    EXPECT_FALSE(fs::exists(elsetDir_ + "/noaa_2011_03_09.txt"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsetDir_)) ++files;
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";
    EXPECT_EQ(ReadFile("Data/tolvanenames"), LocalServer::Payload("/~tolvane/tles/tolvanenames.zip"));
  }
}

TEST_F(DownloadRunTest, AnUntrustedCertificateRefusesTheLoginWithTheTlsError) {
  const struct {
    const char* name;
    std::string caFile;
  } cases[] = {{"another authority", server_->StrangerCaFile()}, {"system store", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->ClearLog();
    DownloadSettings settings = Settings();
    // Replaces the matching CA file from Settings, so the TLS handshake fails before a request is
    // sent and the login form does not leave the client.
    settings.caFile = c.caFile;
    TleDataSet request = Request(settings);
    auto rows = BuildDownloadRows(DownloadPage::SpaceTrack, settings, kDay);
    request.GetSpaceTrack().AddJob(MakeDownloadJob(rows[0].item, rows[0].caption, false));
    request.GetCelesTrack().AddJob(DownloadJob("Celestrak - NOAA", Http("/NORAD/elements/noaa.txt"),
                                               "noaa_2011_03_09.txt", "noaa", kUnpackPlain,
                                               elsetDir_ + "/", false));
    EventRecorder recorder;
    EXPECT_EQ(kvtest::RunToEnd(request, recorder), kCurlThreadFailed);
    const kvtest::RecordedEvent* login = recorder.Find("loginfinish");
    ASSERT_NE(login, nullptr);
    EXPECT_NE(login->message.find("certificate"), std::string::npos) << login->message;
    EXPECT_EQ(recorder.Sequence(),
              (std::vector<std::string>{"login:SpaceTrack", "loginfinish:SpaceTrack", "skip:catalog_2011_03_09.txt",
                                        "begin:noaa_2011_03_09.txt", "end:noaa_2011_03_09.txt"}));
    // The password never reached the server.
    EXPECT_EQ(server_->Log().find("POST"), std::string::npos);
    EXPECT_FALSE(fs::exists(elsetDir_ + "/catalog_2011_03_09.txt"));
    fs::remove(elsetDir_ + "/noaa_2011_03_09.txt");
  }
}

TEST_F(DownloadRunTest, AWrongPasswordSkipsTheLoginServiceAndTheOthersStillRun) {
  DownloadSettings settings = Settings();
  settings.password = "not-the-password";
  TleDataSet request = Request(settings);
  DownloadTexts texts;
  // The request carries the ready text, and the check of loginfinish requires that the run reports
  // it word for word.
  texts.wrongLogin = "Login refused (translated on the GUI thread)";
  request.SetTexts(texts);
  for (const auto& row : BuildDownloadRows(DownloadPage::SpaceTrack, settings, kDay)) {
    request.GetSpaceTrack().AddJob(MakeDownloadJob(row.item, row.caption, true));
  }
  auto tolvane = BuildDownloadRows(DownloadPage::Tolvane, settings, kDay);
  request.GetTolvane().AddJob(MakeDownloadJob(tolvane[1].item, tolvane[1].caption, true));
  // The refused run must leave this copy alone, since the job that would replace it is never
  // tried.
  WriteFile(elsetDir_ + "/catalog_2011_03_01.txt", "older catalog");

  EventRecorder recorder;
  EXPECT_EQ(kvtest::RunToEnd(request, recorder), kCurlThreadFailed);
  // Each Space-Track job says that it was not tried.
  std::vector<std::string> want = {"login:SpaceTrack", "loginfinish:SpaceTrack"};
  for (const auto& row : BuildDownloadRows(DownloadPage::SpaceTrack, settings, kDay))
    want.push_back("skip:" + row.item.GetFileName().ToStdString());
  want.push_back("begin:int_2011_03_09.txt");
  want.push_back("end:int_2011_03_09.txt");
  EXPECT_EQ(recorder.Sequence(), want);
  for (const auto& e : recorder.events) {
    if (e.kind == "skip") {
      // Here the message names the login as the cause, where a failed job would give its caption.
      EXPECT_EQ(e.message, "after the login") << e.text;
    }
  }
  ASSERT_NE(recorder.Find("loginfinish"), nullptr);
  EXPECT_EQ(recorder.Find("loginfinish")->message, "Login refused (translated on the GUI thread)");
  EXPECT_EQ(ReadFile(elsetDir_ + "/catalog_2011_03_01.txt"), "older catalog");
  EXPECT_EQ(ReadFile(elsetDir_ + "/int_2011_03_09.txt"), LocalServer::Payload("/~tolvane/tles/inttles.zip"));
  // dl.pl is the download page of the login service; after a refused login it must not be asked at
  // all.
  EXPECT_EQ(server_->Log().find("dl.pl"), std::string::npos);
  RemoveSessionCookieFile();
}

// An answer to the login that never ends is refused when it passes the bound, like any reply: the
// login fails with the reason, and the run goes on with the other services.
TEST_F(DownloadRunTest, AnEndlessAnswerToTheLoginIsRefusedAndTheOtherServicesStillRun) {
  // Applies the endless fault to the login page, so the other services answer as usual.
  server_->SetElementFault("endless", "login.pl");
  DownloadSettings settings = Settings();
  TleDataSet request = Request(settings);
  auto rows = BuildDownloadRows(DownloadPage::SpaceTrack, settings, kDay);
  request.GetSpaceTrack().AddJob(MakeDownloadJob(rows[0].item, rows[0].caption, false));
  request.GetCelesTrack().AddJob(DownloadJob("Celestrak - NOAA", Http("/NORAD/elements/noaa.txt"),
                                             "noaa_2011_03_09.txt", "noaa", kUnpackPlain, elsetDir_ + "/", false));
  EventRecorder recorder;
  EXPECT_EQ(kvtest::RunToEnd(request, recorder), kCurlThreadFailed);
  server_->SetElementFault("");
  const kvtest::RecordedEvent* login = recorder.Find("loginfinish");
  ASSERT_NE(login, nullptr);
  // Compared whole: the opening names the login where a job says "The received file", and the
  // reason after the colon is the one the endless body gives.
  EXPECT_EQ(login->message,
            "The answer to the login was refused: the server sent more than 64 MiB, far more than any file of the "
            "element services");
  EXPECT_EQ(recorder.Sequence(),
            (std::vector<std::string>{"login:SpaceTrack", "loginfinish:SpaceTrack", "skip:catalog_2011_03_09.txt",
                                      "begin:noaa_2011_03_09.txt", "end:noaa_2011_03_09.txt"}));
  EXPECT_EQ(ReadFile(elsetDir_ + "/noaa_2011_03_09.txt"), LocalServer::Payload("/NORAD/elements/noaa.txt"));
  RemoveSessionCookieFile();
}

TEST_F(DownloadRunTest, StoppingAStalledTransferEndsTheRunPromptly) {
  TleDataSet request = Request(Settings());
  TransferLimits patient = ShortLimits();
  patient.lowSpeedTimeSec = 120;  // only the stop request can end it
  request.SetLimits(patient);
  WriteFile(elsetDir_ + "/stall_2011_03_09.txt", "current file");
  request.GetCelesTrack().AddJob(DownloadJob("Celestrak - Stall", Http("/fault/stall"), "stall_2011_03_09.txt",
                                             "stall", kUnpackPlain, elsetDir_ + "/", true));
  // Would run after a mere failure; after a stop it must not, so its file is checked for absence.
  request.GetTolvane().AddJob(DownloadJob("Tolvane - Names", Http("/~tolvane/tles/tolvanenames.zip"),
                                          "tolvanenames", "tolvanenames", kUnpackZip, "Data/", false,
                                            DownloadContent::MagnitudeFile));
  EventRecorder recorder;
  // Run by hand and not by RunToEnd because the test has to act while the transfer is going on.
  wxCurlDownloadThread thread(request, &recorder, 6004);
  ASSERT_EQ(thread.StartThread(), kCurlThreadNoError);
  // Wait until the body has begun to arrive, then stop.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 50 milliseconds with a limit of 60 seconds, so a request that never arrives cannot
  // hang the test. The log proves the request alone; the pause after the loop gives the body time
  // to start.
  while (server_->Log().find("/fault/stall") == std::string::npos && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Not a speed measure: without the stop the transfer would wait for the server's whole minute.
  auto start = std::chrono::steady_clock::now();
  // Must return with the run finished: the events drained right after it already hold the end of
  // the stalled job.
  EXPECT_EQ(thread.Abort(), kCurlThreadAborted);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(thread.IsAborting());
  recorder.Drain();
  EXPECT_EQ(recorder.Sequence(),
            (std::vector<std::string>{"begin:stall_2011_03_09.txt", "end:stall_2011_03_09.txt"}));
  const kvtest::RecordedEvent* end = recorder.FindEnd("stall_2011_03_09.txt");
  ASSERT_NE(end, nullptr);
  // A successful end has an empty message, so any text marks this one as failed.
  EXPECT_FALSE(end->message.empty());
  EXPECT_EQ(ReadFile(elsetDir_ + "/stall_2011_03_09.txt"), "current file");
  EXPECT_FALSE(fs::exists("Data/tolvanenames"));
}

TEST_F(DownloadRunTest, TheProxyCarriesEveryRequestOfTheRun) {
  TleDataSet request = Request(Settings());
  request.SetProxy("127.0.0.1:" + std::to_string(server_->proxyPort()));
  for (const char* name : {"noaa", "goes"}) {
    request.GetCelesTrack().AddJob(DownloadJob(wxString("Celestrak - ") + name,
                                               Http(std::string("/NORAD/elements/") + name + ".txt"),
                                               wxString(name) + "_2011_03_09.txt", name, kUnpackPlain,
                                               elsetDir_ + "/", false));
  }
  EventRecorder recorder;
  EXPECT_EQ(kvtest::RunToEnd(request, recorder), kCurlThreadNoError);
  std::string log = server_->Log();
  for (const char* name : {"noaa", "goes"}) {
    std::string path = std::string("/NORAD/elements/") + name + ".txt";
    // A client asks a proxy for the whole URL and not just the path, which is why the logged line
    // is matched against Http(path).
    EXPECT_NE(log.find("proxy GET " + Http(path)), std::string::npos) << log;
    EXPECT_EQ(ReadFile(elsetDir_ + "/" + name + "_2011_03_09.txt"), LocalServer::Payload(path));
  }
}

TEST_F(DownloadRunTest, ThePasswordStaysOutOfTheDebugLogAndTheBootLog) {
  DownloadSettings settings = Settings();
  TleDataSet request = Request(settings);
  auto rows = BuildDownloadRows(DownloadPage::SpaceTrack, settings, kDay);
  request.GetSpaceTrack().AddJob(MakeDownloadJob(rows[1].item, rows[1].caption, false));

  // Used without a thread so that the test can read the transfer's own verbose log afterwards; no
  // event handler is passed.
  wxCurlHTTP transfer;
  transfer.SetVerbose(true);
  ASSERT_TRUE(transfer.PerformDownloadSet(request, nullptr));
  const std::string& log = transfer.GetVerboseLog();
  // This and the next check prove that the log recorded the login's POST and its body. Without
  // them an empty log would pass the password check too.
  EXPECT_NE(log.find("Header out: POST /perl/login.pl"), std::string::npos);
  EXPECT_NE(log.find("Data out: ["), std::string::npos);
  EXPECT_EQ(log.find(LocalServer::kPassword), std::string::npos);
  // Row 1 is the geo file, fetched with ID=4, so the login really succeeded while the log was on.
  EXPECT_EQ(ReadFile(elsetDir_ + "/geo_2011_03_09.txt"), LocalServer::Payload("/perl/dl.pl?ID=4"));

  // A run on the thread, successful or refused, writes nothing with the password to the boot log.
  EventRecorder recorder;
  // The result is not checked, as the log must be free of the password either way. The run repeats
  // the same request object, job included.
  kvtest::RunToEnd(request, recorder);
  EXPECT_EQ(ReadFile("bootlog.txt").find(LocalServer::kPassword), std::string::npos);
  RemoveSessionCookieFile();
}

}  // namespace
