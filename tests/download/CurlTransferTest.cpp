// Progress figures, the debug log, the stop request and the thread's result codes.
#include "DownloadTestSupport.h"
#include "LocalServer.h"

#include "download/CurlTransfer.h"
#include "download/DownloadThread.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ProgressEvent, FiguresUseWholeSecondsOfElapsedTime) {
  const struct {
    double total, now;
    long long elapsedMs, pausedMs;
    double speed;
    long long estTotalMs, remainingMs;
  } cases[] = {
      {0, 5000, 2000, 0, 2500, 0, 0},             // size unknown
      {10000, 2500, 2000, 0, 1250, 8000, 6000},
      {10000, 2500, 2900, 0, 1250, 8000, 5100},  // the speed counts whole seconds only
      {10000, 2500, 1000, 1000, 1250, 8000, 6000},  // paused time counts as elapsed
      {10000, 10000, 5000, 0, 2000, 5000, 0},     // remaining is never negative
  };
  for (const auto& c : cases) {
    wxCurlDownloadEvent e(6004, nullptr, c.total, c.now, "http://h/x");
    e.SetTimes(1'000'000'000'000LL + c.elapsedMs, 1'000'000'000'000LL, c.pausedMs);
    SCOPED_TRACE(testing::Message() << c.total << " " << c.now << " " << c.elapsedMs);
    EXPECT_DOUBLE_EQ(e.GetSpeed(), c.speed);
    EXPECT_EQ(e.GetElapsedTime().GetMilliseconds(), c.elapsedMs + c.pausedMs);
    EXPECT_EQ(e.GetEstimatedTotalTime().GetMilliseconds(), c.estTotalMs);
    EXPECT_EQ(e.GetEstimatedRemainingTime().GetMilliseconds(), c.remainingMs);
  }
  // Within the first second the speed is infinite, or not a number before any byte, and there is
  // no estimate.
  for (double now : {2500.0, 0.0}) {
    wxCurlDownloadEvent e(6004, nullptr, 10000, now, "http://h/x");
    e.SetTimes(5'000'400, 5'000'000, 0);
    EXPECT_TRUE(now > 0 ? std::isinf(e.GetSpeed()) : std::isnan(e.GetSpeed()));
    EXPECT_EQ(e.GetEstimatedTotalTime().GetMilliseconds(), 0);
    EXPECT_EQ(e.GetEstimatedRemainingTime().GetMilliseconds(), 0);
  }
  wxCurlDownloadEvent half(6004, nullptr, 1000, 250, "");
  EXPECT_DOUBLE_EQ(half.GetPercent(), 25.0);
  EXPECT_DOUBLE_EQ(wxCurlDownloadEvent(6004, nullptr, 0, 250, "").GetPercent(), 0.0);
}

TEST(DebugLog, LinesCarryTheirKindAndNeverTheRequestBodyOrCredentials) {
  const struct {
    int kind;
    std::string data;
    std::string line;
  } cases[] = {
      {CURLINFO_TEXT, "Connected", "Text: Connected\n"},
      {CURLINFO_HEADER_IN, "abc", "Header in: abc\n"},
      {CURLINFO_DATA_IN, "1 25544U", "Data in: 1 25544U\n"},
      {CURLINFO_DATA_OUT, "username=obs&password=pw", "Data out: [24 bytes]\n"},
      {CURLINFO_SSL_DATA_OUT, "xyz", "SSL Data out: [3 bytes]\n"},
      {CURLINFO_HEADER_OUT, "GET / HTTP/1.1\r\nAuthorization: Basic b2JzOnB3\r\nAccept: */*\r\n",
       "Header out: GET / HTTP/1.1\r\nAuthorization: [hidden]\r\nAccept: */*\r\n\n"},
      {7, "", "End: \n"},
      {9, "abc", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCurlDebugLine(c.kind, c.data.data(), c.data.size()), c.line) << c.kind;
  }
}

// A thread that never runs: only its stop request is used.
class IdleThread : public wxCurlBaseThread {
 public:
  IdleThread() : wxCurlBaseThread(nullptr, -1) {}
  int StartThread() override { return kCurlThreadNoError; }

 protected:
  ExitCode Entry() override { return nullptr; }
};

TEST(OutputFilter, RefusesBytesOnceItsThreadIsAskedToStop) {
  IdleThread thread;
  wxCurlDownloadThreadOutputFilter filter(&thread);
  char data[] = "abc";
  EXPECT_EQ(CurlStreamWriteCallback(data, 1, 3, static_cast<wxOutputStream*>(&filter)), 3u);
  EXPECT_EQ(thread.Abort(), kCurlThreadAborted);
  EXPECT_NE(CurlStreamWriteCallback(data, 1, 3, static_cast<wxOutputStream*>(&filter)), 3u);
  EXPECT_EQ(filter.GetBytes(), "abc");
  EXPECT_EQ(CurlStreamWriteCallback(data, 1, 3, nullptr), 0u);
}

// Bytes up to the limit are kept; the block that would pass it is refused and said to be, so that
// the transfer ends as an oversize reply, not as a stop.
TEST(OutputFilter, RefusesTheBlockThatWouldPassItsLimit) {
  wxCurlDownloadThreadOutputFilter filter(nullptr, 6);
  char data[] = "abc";
  auto* out = static_cast<wxOutputStream*>(&filter);
  EXPECT_EQ(CurlStreamWriteCallback(data, 1, 3, out), 3u);
  EXPECT_EQ(CurlStreamWriteCallback(data, 1, 3, out), 3u);
  EXPECT_FALSE(filter.IsOverLimit());
  EXPECT_NE(CurlStreamWriteCallback(data, 1, 1, out), 1u);
  EXPECT_TRUE(filter.IsOverLimit());
  EXPECT_EQ(filter.GetBytes(), "abcabc");
}

// A body at the bound, in the blocks libcurl hands over: its bytes move a few times in all as its room
// grows (grown by each block, they would move once a block, the square of the body in copying), the
// room stays within the bound and the memory near it, and the bytes are handed over without a copy.
TEST(OutputFilter, ABodyAtTheBoundMovesAFewTimesAndIsHandedOverWhole) {
  wxCurlDownloadThreadOutputFilter filter;
  auto* out = static_cast<wxOutputStream*>(&filter);
  std::string block(16384, 'x');
  int moves = 0;
  const long long growth = kvtest::PeakGrowth([&] {
    const char* at = filter.GetBytes().data();
    for (size_t n = 0; n < kMaxDownloadBytes; n += block.size()) {
      block[0] = static_cast<char>('a' + n / block.size() % 26);
      ASSERT_EQ(CurlStreamWriteCallback(block.data(), 1, block.size(), out), block.size());
      if (filter.GetBytes().data() != at) ++moves;
      at = filter.GetBytes().data();
      ASSERT_LE(moves, 12) << "the bytes moved again after " << n + block.size() << " bytes";
    }
  });
  EXPECT_LE(filter.GetBytes().capacity(), kMaxDownloadBytes);
  const char* unmeasurable = kvtest::ResidentMemoryUnmeasurable();
  if (!unmeasurable) {
    EXPECT_LT(growth, static_cast<long long>(kMaxDownloadBytes + kMaxDownloadBytes / 4))
        << "peak memory rose by " << (growth >> 20) << " MiB";
  }
  EXPECT_NE(CurlStreamWriteCallback(block.data(), 1, 1, out), 1u);
  EXPECT_TRUE(filter.IsOverLimit());
  const char* held = filter.GetBytes().data();
  const std::string body = filter.TakeBytes();
  EXPECT_EQ(body.data(), held) << "the bytes were copied";
  ASSERT_EQ(body.size(), kMaxDownloadBytes);
  for (size_t n = 0; n < body.size(); n += block.size())
    ASSERT_EQ(body[n], static_cast<char>('a' + n / block.size() % 26)) << n;
  EXPECT_TRUE(filter.GetBytes().empty());
  if (unmeasurable) GTEST_SKIP() << "the rest was checked, the memory not: " << unmeasurable;
}

TEST(DownloadThread, ResultCodesAndOneRunPerThreadObject) {
  // A job on a port nobody listens on: the run fails; its end event still arrives.
  TleDataSet request;
  request.GetCelesTrack().AddJob(DownloadJob("Celestrak - X",
                                             "http://127.0.0.1:" + std::to_string(kvtest::UnusedPort()) + "/x",
                                             "x_2011_03_09.txt", "x", kUnpackPlain, "/nonexistent/", false));
  kvtest::EventRecorder recorder;
  wxCurlDownloadThread thread(request, &recorder, 6004);
  EXPECT_EQ(thread.StartThread(), kCurlThreadNoError);
  EXPECT_EQ(thread.Wait(), kCurlThreadFailed);
  EXPECT_EQ(thread.Wait(), kCurlThreadFailed);  // waiting again does not join again
  EXPECT_FALSE(thread.HasTransfer());           // the worker released it when it ended
  EXPECT_EQ(thread.StartThread(), kCurlThreadNoTransfer);
  recorder.Drain();
  EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"begin:x_2011_03_09.txt", "end:x_2011_03_09.txt"}));
}

TEST(DownloadThread, UrlsAreClassifiedByScheme) {
  const struct {
    const char* url;
    int protocol;
  } cases[] = {{"http://h/x", 0}, {"https://h/x", 0}, {"ftp://h/x", 1}, {"ftps://h/x", 1},
               {"file:///etc/passwd", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(wxCurlBaseThread::ProtocolOfUrl(c.url), c.protocol) << c.url;
  std::unique_ptr<wxCurlBase> http(wxCurlBaseThread::CreateTransferFor(0));
  EXPECT_NE(dynamic_cast<wxCurlHTTP*>(http.get()), nullptr);
  EXPECT_EQ(wxCurlBaseThread::CreateTransferFor(1), nullptr);
}

}  // namespace
