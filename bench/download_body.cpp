// A reply as large as a reply may be (kMaxDownloadBytes): its bytes arriving in the blocks libcurl
// hands over (16 KiB) through the stream that collects them, then the body unpacked and saved as a
// download does it. Element sets fill the body; the gzip body unpacks to them. Counters: the bytes of
// the body, and how far the resident memory of the process rose at its peak above where it stood with
// the body made (MiB).
//   BM_ReceiveBodyAtTheBound: collecting the body alone.
//   BM_ReceiveAndUnpackGzipAtTheBound: collecting a gzip body and unpacking it to the bound.
//   BM_ReceiveAndSavePlainAtTheBound: collecting the sets and saving them, which reads them all first
//   as the satellite database would (the save writes the file through to the disk).
//   BM_CheckElementFileAtTheBound: that reading alone, on a thread of its own as the download's worker
//   does it; also how much of what it took the process still held once the thread had ended
//   (kept_MiB, above where it stood with the body made).
//   BM_CheckMagnitudeFileAtTheBound: the same for a magnitude file of that size.
//   BM_SaveOverATargetOfTheSameSize: a body at the bound saved where a file of its size already lies,
//   which the save compares with it first: the same bytes (0, nothing is written) or bytes that differ
//   in the last set (1). The body is handed over as it came, not received again, so that the rise is
//   the check's and the compare's alone.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../tools/synthetic_tle/SyntheticCatalogue.h"
#include "BenchMemory.h"
#include "BenchTempDir.h"
#include "download/CurlTransfer.h"
#include "download/DownloadThread.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBlock = 16384;  // what libcurl hands over at most at once

// Whole element sets of the synthetic catalogue, as many as fit in the bound.
const std::string& ElementText() {
  static const std::string text = [] {
    synthetic::Random rng(20240410);
    std::string out;
    out.reserve(kMaxDownloadBytes);
    for (int i = 0;; ++i) {
      const synthetic::ElementSet s = synthetic::MakeSet(i % 30000, rng);
      const std::string set = s.name + "\n" + s.line1 + "\n" + s.line2 + "\n";
      if (out.size() + set.size() > kMaxDownloadBytes) break;
      out += set;
    }
    return out;
  }();
  return text;
}

// Lines of the magnitude and name file, as many as fit in the bound.
const std::string& MagnitudeText() {
  static const std::string text = [] {
    std::string out;
    out.reserve(kMaxDownloadBytes);
    for (int i = 0;; ++i) {
      char line[64];
      // NORAD number in columns 1-5, the name from 7, sizes from 23, the magnitude in 37-41.
      std::snprintf(line, sizeof line, "%05d SATELLITE %05d 30.0 20.0 10.0%5.1f d\n", i % 99999 + 1, i % 99999 + 1,
                    2.0 + i % 50 * 0.1);
      if (out.size() + std::strlen(line) > kMaxDownloadBytes) break;
      out += line;
    }
    return out;
  }();
  return text;
}

const std::string& GzipText() {
  static const std::string gz = [] {
    const std::string& text = ElementText();
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, text.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
  }();
  return gz;
}

// The body as libcurl would hand it to the transfer's write callback.
std::string Receive(const std::string& body) {
  wxCurlDownloadThreadOutputFilter received;
  auto* out = static_cast<wxOutputStream*>(&received);
  for (size_t at = 0; at < body.size(); at += kBlock) {
    const size_t n = std::min(kBlock, body.size() - at);
    if (CurlStreamWriteCallback(const_cast<char*>(body.data() + at), 1, n, out) != n) std::abort();
  }
  return received.TakeBytes();
}

void Finish(benchmark::State& state, size_t bytes, double before) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["body_bytes"] = static_cast<double>(bytes);
  state.counters["peak_rise_MiB"] = StatusMiB("VmHWM:") - before;
}

void BM_ReceiveBodyAtTheBound(benchmark::State& state) {
  const std::string& body = ElementText();
  const double before = StartPeak();
  for (auto _ : state) {
    std::string received = Receive(body);
    benchmark::DoNotOptimize(received.data());
  }
  Finish(state, body.size(), before);
}

void BM_ReceiveAndUnpackGzipAtTheBound(benchmark::State& state) {
  const std::string& body = GzipText();
  const double before = StartPeak();
  for (auto _ : state) {
    std::string unpacked;
    if (!InflateZlibOrGzip(Receive(body), &unpacked) || unpacked.size() != ElementText().size()) std::abort();
    benchmark::DoNotOptimize(unpacked.data());
  }
  Finish(state, body.size(), before);
}

void BM_ReceiveAndSavePlainAtTheBound(benchmark::State& state) {
  const BenchTempDir dir("kv_download_body");
  const std::string& body = ElementText();
  const DownloadJob job("Celestrak - Bench", "http://h/bench.txt", "bench_2011_03_09.txt", "bench", kUnpackPlain,
                        wxString::FromUTF8(dir.path().string() + "/"), false);
  const double before = StartPeak();
  for (auto _ : state) {
    wxString reason;
    if (!UnpackAndSave(job, Receive(body), &reason)) state.SkipWithError(reason.utf8_string().c_str());
  }
  Finish(state, body.size(), before);
}

// A check of the body on a thread of its own, as the download's worker runs it.
void CheckOnAWorker(benchmark::State& state, const std::string& body, bool (*check)(const std::string&, wxString*)) {
  const double before = StartPeak();
  for (auto _ : state) {
    bool taken = false;
    std::thread worker([&] { taken = check(body, nullptr); });
    worker.join();
    if (!taken) state.SkipWithError("the check refused the body");
  }
  Finish(state, body.size(), before);
  state.counters["kept_MiB"] = StatusMiB("VmRSS:") - before;
}

void BM_CheckElementFileAtTheBound(benchmark::State& state) {
  CheckOnAWorker(state, ElementText(), [](const std::string& body, wxString* reason) {
    return CheckElementSetText(body, reason);
  });
}

void BM_CheckMagnitudeFileAtTheBound(benchmark::State& state) {
  CheckOnAWorker(state, MagnitudeText(), &CheckMagnitudeText);
}

void BM_SaveOverATargetOfTheSameSize(benchmark::State& state) {
  const BenchTempDir dir("kv_download_same");
  const std::string& body = ElementText();
  const DownloadJob job("Celestrak - Bench", "http://h/bench.txt", "bench.txt", "bench", kUnpackPlain,
                        wxString::FromUTF8(dir.path().string() + "/"), false);
  const std::string target = (dir.path() / "bench.txt").string();
  const bool differs = state.range(0) == 1;
  // Memory an earlier run freed and the allocator kept would take the compare's without a rise.
  malloc_trim(0);
  const double before = StartPeak();
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(body.data(), static_cast<std::streamsize>(body.size()) - (differs ? 1 : 0));
      if (differs) out.put(body.back() == '\n' ? ' ' : '\n');
    }
    state.ResumeTiming();
    wxString reason;
    if (!UnpackAndSave(job, body, &reason)) state.SkipWithError(reason.utf8_string().c_str());
  }
  Finish(state, body.size(), before);
}

BENCHMARK(BM_ReceiveBodyAtTheBound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReceiveAndUnpackGzipAtTheBound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReceiveAndSavePlainAtTheBound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckElementFileAtTheBound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckMagnitudeFileAtTheBound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveOverATargetOfTheSameSize)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
