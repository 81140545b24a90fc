// Loading of the engine's sky data: the zone tables, the catalogues, the constellation figures and the
// Milky Way outline.
#include <wx/dir.h>
#include <wx/filename.h>

#include <cmath>
#include <map>
#include <sys/stat.h>

#include "astro/AstroEngine.h"
#include "core/AngleConstants.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// Size of a regular file; -1 when there is none.
long long FileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

// Centres must be unit vectors: anything else is not a zone table.
bool CentresAreUnit(const std::string& bytes, std::size_t recordSize) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i + recordSize <= bytes.size(); i += recordSize) {
    const double x = catlayout::GetF64(p + i), y = catlayout::GetF64(p + i + 8), z = catlayout::GetF64(p + i + 16);
    const double n = x * x + y * y + z * z;
    if (!std::isfinite(n) || std::fabs(n - 1.0) > 1e-6) return false;
  }
  return true;
}

// The lines of a file the sky needs; false with "cannot be opened: <reason>" otherwise.
bool ReadLines(const std::string& path, wxArrayString& lines, wxString& why) {
  std::string reason;
  if (ReadNeededTextFileLines(W(path), lines, reason)) return true;
  why = "cannot be opened: " + W(reason);
  return false;
}

}  // namespace

bool CAstroEngine::LoadZones() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  zonesLoaded_ = false;
  zones_ = catlayout::ZoneTables();
  const std::string zonePath = DataPath(catlayout::kZoneTablePath);
  const std::string subPath = DataPath(catlayout::kSubZoneTablePath);
  auto refuse = [&](const std::string& path, const wxString& why) {
    AppendBootLog("Sky zone table " + W(path) + ": " + why + " No star is shown without the zone tables.");
    return false;
  };
  std::string zoneBytes, subBytes, reason;
  auto unread = [&reason] { return "cannot be opened: " + wxString::FromUTF8(UnreadFileReason(reason)) + "."; };
  if (!ReadFileBytes(zonePath, zoneBytes, &reason)) return refuse(zonePath, unread());
  if (!ReadFileBytes(subPath, subBytes, &reason)) return refuse(subPath, unread());
  for (const auto& t : {std::make_pair(&zonePath, &zoneBytes), std::make_pair(&subPath, &subBytes)}) {
    const std::size_t size = t.second->size();
    const std::size_t rec = t.second == &zoneBytes ? catlayout::kZoneRecordSize : catlayout::kSubZoneRecordSize;
    if (size == 0 || size % rec != 0)
      return refuse(*t.first, W(CountText(static_cast<long long>(size), "byte is", "bytes are")) +
                                  wxString::Format(" not a whole number of %zu-byte records.", rec));
    if (!CentresAreUnit(*t.second, rec)) return refuse(*t.first, "its centres are not directions.");
  }
  // Subzones of zones the zone table does not have belong nowhere: drop them, counted. Dropping them
  // keeps the positions of the others within their zones.
  const int zoneCount = static_cast<int>(zoneBytes.size() / catlayout::kZoneRecordSize);
  std::string kept;
  int stray = 0;
  for (std::size_t i = 0; i < subBytes.size(); i += catlayout::kSubZoneRecordSize) {
    const auto* r = reinterpret_cast<const unsigned char*>(subBytes.data()) + i;
    const int zone = static_cast<std::int16_t>(catlayout::GetU16(r + 24));
    if (zone < 0 || zone >= zoneCount) {
      ++stray;
      continue;
    }
    kept.append(subBytes, i, catlayout::kSubZoneRecordSize);
  }
  std::string why;
  if (kept.empty() || !zones_.Parse(zoneBytes, kept, &why)) {
    zones_ = catlayout::ZoneTables();
    return refuse(subPath, kept.empty() ? wxString("no subzone belongs to a zone of the zone table.") : W(why) + ".");
  }
  if (stray > 0)
    AppendBootLog(wxString::Format("Sky zone table %s: %s a zone outside %s and %s skipped.", W(subPath),
                                   W(CountText(stray, "subzone names", "subzones name")), W(zonePath),
                                   stray == 1 ? "was" : "were"));
  zonesLoaded_ = true;
  return true;
}

void CAstroEngine::CreateCatalogues() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto wholeFile = [&](const std::string& path, std::size_t recordSize, int maxRecords) {
    const long long size = FileSize(path);
    return size > 0 && size % static_cast<long long>(recordSize) == 0 &&
           size / static_cast<long long>(recordSize) <= maxRecords;
  };
  const std::string bscPath = DataPath(catlayout::kBscPath);
  const std::string skyPath = DataPath(catlayout::kSky2000Path);
  const std::string tychoDir = DataPath(catlayout::kTycho2Dir);
  settings_.bsc.available = wholeFile(bscPath, catlayout::kBscRecordSize, kMaxBscRecords);
  settings_.sky2000.available = wholeFile(skyPath, catlayout::kSky2000RecordSize, kMaxSky2000Records);
  settings_.tycho2.available = wxDir::Exists(W(tychoDir));

  // A catalogue that is switched on and not there says why in the system's words: a file that is
  // missing, a folder in its place, a folder on the way that is a file or may not be entered, a file
  // that may not be read. A file that is there to be read is of the wrong size.
  auto explain = [&](const CatalogueSwitch& s, const std::string& path, bool folder) {
    if (!s.enabled || s.available) return;
    const std::string why = folder ? FolderRefusal(W(path)) : ReadRefusal(W(path));
    if (!why.empty() || folder)
      AppendBootLog("Star catalogue " + W(path) + ": cannot be read: " + W(UnreadFileReason(why)) +
                    "; its stars are not shown.");
    else
      AppendBootLog("Star catalogue " + W(path) +
                    ": is not a whole number of star records of its catalogue; its stars are not shown.");
  };
  explain(settings_.bsc, bscPath, false);
  explain(settings_.sky2000, skyPath, false);
  explain(settings_.tycho2, tychoDir, true);

  // A catalogue that fails to load loses its availability mark, so that the options show it as missing.
  auto create = [&](CatalogueSwitch& s, auto* existing, auto make) -> decltype(existing) {
    if (!s.enabled || !s.available || existing) return existing;
    auto cat = make();
    if (!cat->IsLoaded()) {
      s.available = false;
      return nullptr;
    }
    auto* raw = cat.get();
    catalogueList_.push_back(raw);
    ownedCatalogues_.push_back(std::move(cat));
    return raw;
  };
  bsc_ = create(settings_.bsc, bsc_, [&] { return std::make_unique<CBSCStarCat>(this, &settings_.bsc); });
  sky2000_ = create(settings_.sky2000, sky2000_,
                    [&] { return std::make_unique<CSky2000StarCat>(this, &settings_.sky2000); });
  tycho2_ = create(settings_.tycho2, tycho2_,
                   [&] { return std::make_unique<CTycho2StarCat>(this, &settings_.tycho2); });

  viewState_.lastEarthUpdate = 0;
  ResetStarCaches(viewState_);
  // Figures hang on BSC stars: they come with the first BSC, at start-up or when it is switched on later.
  if (bsc_ && !figuresLoaded_) LoadConstellationLines();
}

namespace {
// The bright-star catalogue's numbers run from 1 to 9110.
constexpr int kLastHr = 9110;
}  // namespace

bool CAstroEngine::LoadConstellationLines() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!bsc_) return false;
  const std::string path = DataPath("Data/conlines.dat");
  wxArrayString lines;
  wxString why;
  if (!ReadLines(path, lines, why)) {
    AppendBootLog("Constellation lines " + W(path) + ": " + why + "; no constellation figures are drawn.");
    return false;
  }
  figuresLoaded_ = true;
  std::map<int, STAR*> byHr;
  for (int i = 0; i < bsc_->GetStarCount(); ++i) {
    auto* s = static_cast<BSCSTAR*>(bsc_->GetStar(i));
    byHr[s->hr] = s;
  }
  std::map<wxString, std::unique_ptr<ConstellationFigure>> figures;
  // A line that is no "figure HR HR" costs its segment: the boot log says which, so that it can be
  // mended. A star the catalogue lacks leaves its segment out without a word (a figure of stars the
  // catalogue was cut to omit).
  SkippedLines skipped("Data/conlines.dat", nullptr, true);
  for (size_t n = 0; n < lines.size(); ++n) {
    wxString line = lines[n];
    line.Trim(true).Trim(false);
    if (line.empty() || IsCommentLine(line)) continue;
    const wxArrayString f = Tokenize(line, " ", 3);
    int a = 0, b = 0;
    auto isHr = [](const wxString& text, int& hr) { return WholeTextToInt(text, hr) && hr >= 1 && hr <= kLastHr; };
    if (f.size() != 3 || !isHr(f[1], a) || !isHr(f[2], b)) {
      skipped.Skip(static_cast<long long>(n) + 1, [&] {
        return WhyWithLine(wxString::Format("not \"figure HR HR\" with HR numbers from 1 to %d; the line is skipped",
                                            kLastHr),
                           line);
      });
      continue;
    }
    auto& fig = figures[f[0]];
    if (!fig) fig = std::make_unique<ConstellationFigure>(f[0]);
    auto ia = byHr.find(a), ib = byHr.find(b);
    if (ia == byHr.end() || ib == byHr.end()) continue;
    fig->AddStar(ia->second);
    fig->AddStar(ib->second);
  }
  figures_.reserve(figures.size());
  for (auto& e : figures) figures_.push_back(std::move(e.second));
  return true;
}

bool CAstroEngine::LoadMilkyWay() {
  const std::string path = DataPath("Data/Milkyway.sol");
  wxArrayString lines;
  wxString why;
  if (!ReadLines(path, lines, why)) {
    AppendBootLog("Milky Way outline " + W(path) + ": " + why + "; the Milky Way is not drawn.");
    return false;
  }
  std::vector<XYZ> current;
  int bad = 0, firstBad = 0, outside = 0, firstOutside = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    wxString line = lines[n];
    line.Trim(true).Trim(false);
    if (line.empty() || line.StartsWith(";")) continue;
    const wxString keyword = line.Left(4);
    if (keyword != "DRAW" && keyword != "MOVE") continue;
    auto field = [&](size_t first, size_t last, int& out) {
      if (first >= line.length()) return false;
      wxString s = line.Mid(first, last - first + 1);
      s.Trim(true);
      return WholeTextToInt(s, out);
    };
    // A lost MOVE must not join its points to the polyline before it.
    auto skip = [&](int& count, int& first) {
      if (count++ == 0) first = static_cast<int>(n) + 1;
      if (keyword == "MOVE" && !current.empty()) {
        milkyWay_.push_back(std::move(current));
        current.clear();
      }
    };
    int h, m, s, d, am;
    if (!field(5, 6, h) || !field(8, 9, m) || !field(11, 12, s) || !field(14, 17, d) || !field(18, 20, am)) {
      // One damaged line costs its point only, not the rest of the outline.
      skip(bad, firstBad);
      continue;
    }
    const double raHours = h + m / 60.0 + s / 3600.0;
    const double decDegrees = std::abs(d) + am / 60.0;
    if (h < 0 || m < 0 || m > 59 || s < 0 || s > 59 || raHours >= 24.0 || am < 0 || am > 59 || decDegrees > 90.0) {
      skip(outside, firstOutside);
      continue;
    }
    const double ra = raHours / 24.0 * kTwoPi;
    const double sign = line.Mid(14, 4).Contains("-") ? -1.0 : 1.0;
    const double dec = kTwoPi * (decDegrees / 360.0) * sign;
    if (keyword == "MOVE" && !current.empty()) {
      milkyWay_.push_back(std::move(current));
      current.clear();
    }
    current.emplace_back(ra, dec, 0.0);
  }
  if (!current.empty()) milkyWay_.push_back(std::move(current));
  if (bad > 0)
    AppendBootLog(wxString::Format("Milky Way outline %s: %s no readable position (the first is line %d) and %s "
                                   "skipped.",
                                   W(path), W(CountText(bad, "line has", "lines have")), firstBad,
                                   bad == 1 ? "was" : "were"));
  if (outside > 0)
    AppendBootLog(wxString::Format("Milky Way outline %s: %s a position off the sky (right ascension from 00 00 "
                                   "00 to 23 59 59, declination from -90 00 to +90 00; the first is line %d) and "
                                   "%s skipped.",
                                   W(path), W(CountText(outside, "line gives", "lines give")), firstOutside,
                                   outside == 1 ? "was" : "were"));
  return true;
}
