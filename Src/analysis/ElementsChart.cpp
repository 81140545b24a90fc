#include "analysis/ElementsChart.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>

#include "analysis/PlotWindow.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "core/TextFile.h"
#include "satellites/Satellite.h"

mpFXYVector* ChartSeries::CreateLayer() {
  layer = new mpFXYVector("vector");
  std::stable_sort(samples.begin(), samples.end(),
                   [](const ChartSample& a, const ChartSample& b) { return a.jd < b.jd; });
  std::vector<double> xs, ys;
  for (const ChartSample& s : samples) {
    xs.push_back(s.x);
    ys.push_back(s.y);
  }
  layer->SetPoints(xs, ys);
  layer->SetContinuity(true);
  layer->ShowName(false);
  layer->SetDrawOutsideMargins(false);
  ApplyStyle();
  return layer;
}

void ChartSeries::UpdateStyle(int marker, int line, const wxColour& c) {
  markerSize = marker;
  lineSize = line;
  colour = c;
  ApplyStyle();
}

void ChartSeries::ApplyStyle() {
  if (!layer) return;
  layer->SetPen(lineSize > 0 ? wxPen(colour, lineSize, wxPENSTYLE_SOLID) : wxPen(colour, 1, wxPENSTYLE_TRANSPARENT));
  layer->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  layer->SetMarkerSize(markerSize);
}

void ChartSeries::DeleteEntries() {
  for (ChartSample& s : samples) s.entry.reset();
}

bool ReadElementSets(int norad, int elementType, const wxString& storedPath,
                     std::vector<std::unique_ptr<SatFileEntry>>& entries, const ChartProgress& progress,
                     std::string* reason) {
  auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (reason) reason->clear();
  const wxString path = StoredPath(storedPath);
  if (path.empty()) return false;
  wxArrayString files;
  if (wxFileName::DirExists(path)) {
    wxLogNull quiet;  // the caller says why
    wxDir dir(path);
    if (!dir.IsOpened()) return fail(UnreadFileReason(FolderRefusal(path)));
    wxString name;
    // Every plain file ("*.*" would skip names without a dot here) but the temporary ones of a save
    // cut short.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
      if (!IsAtomicWriteTempName(name)) files.Add(wxFileName(path, name).GetFullPath());
    files.Sort();
  } else {
    // A file the user may not read, or a pipe, would otherwise give no set and look like a file of
    // other satellites.
    const std::string refusal = ReadRefusal(path);
    if (!refusal.empty()) return fail(refusal);
    files.Add(path);
  }
  // Read as the satellite database reads an element file: a set whose columns are broken would be a
  // point in a wrong orbit, and a file larger than any element file is not read at all.
  std::vector<SatFileEntryTLE> tles;
  auto ofNorad = [norad](const SatFileEntry& e) {
    int n = -1;
    e.GetNorad(n);
    return n == norad;
  };
  for (size_t i = 0; i < files.size(); ++i) {
    const wxString name = wxFileName(files[i]).GetFullName();
    std::string bytes, why;
    if (ReadElementFileData(files[i], bytes, &why)) {
      ElementFileProblems ignored;  // the chart shows the sets it finds; a load tells what it leaves out
      ReadElementFileSets(
          bytes, name,
          [&](const SatFileEntryTLE& e) {
            if (elementType == 0 && ofNorad(e)) tles.push_back(e);
          },
          [&](const SatFileEntryKep& e) {
            if (elementType == 1 && ofNorad(e)) entries.emplace_back(new SatFileEntryKep(e));
          },
          ignored);
    } else if (files.size() == 1 && !wxFileName::DirExists(path)) {
      // The file the user named; among the files of a folder one that cannot be read is passed by.
      return fail(UnreadFileReason(why));
    }
    if (progress) progress(static_cast<int>(i), static_cast<int>(files.size()));
  }
  // A set that several files of the folder hold is one point of the history.
  DropRepeatedSets(tles);
  for (auto& e : tles) entries.emplace_back(new SatFileEntryTLE(e));
  return true;
}

bool RefineToAscendingNode(CSGP4_SDP4& sat, double mu) {
  for (int counter = 0;; ++counter) {
    XYZ p, v;
    double jd = 0;
    sat.GetLastState(p, v, jd);
    OsculatingElements rec;
    if (!CalcOsculatingElements(p, v, rec, mu)) return false;
    const double period = rec.period * 60.0;
    double h = rec.timeSincePerigee;  // seconds since the ascending node
    if (h > 0.5 * period) h -= period;
    if (std::fabs(h) < 0.5) return true;
    if (!sat.Calc(JdPlusSeconds(jd, -h), -1, nullptr, nullptr)) return false;
    if (counter > 100) return false;
  }
}

void BuildChartSamples(std::vector<std::unique_ptr<SatFileEntry>>& entries, const KElement& yElement,
                       const KElement& xElement, const KUnit* yUnit, const KUnit* xUnit, int model, double mu,
                       const SatelliteFactory& factory, std::vector<ChartSample>& samples, int& skipped) {
  skipped = 0;
  for (auto& entry : entries) {
    std::unique_ptr<CSGP4_SDP4> sat = factory(*entry);
    bool ok = sat != nullptr;
    OsculatingElements rec;
    double jd = 0;
    if (ok) {
      sat->Init(model);
      ok = sat->Calc(sat->GetEpoch(), -1, nullptr, nullptr) && RefineToAscendingNode(*sat, mu);
    }
    if (ok) {
      XYZ p, v;
      sat->GetLastState(p, v, jd);
      ok = CalcOsculatingElements(p, v, rec, mu);
    }
    if (!ok) {
      ++skipped;
      entry.reset();
      continue;
    }
    ChartSample s;
    s.y = yElement.FromOsculating(rec, jd);
    s.x = xElement.FromOsculating(rec, jd);
    if (yUnit) s.y = yUnit->Convert(s.y);
    if (xUnit) s.x = xUnit->Convert(s.x);
    s.jd = jd;
    s.entry = std::move(entry);
    samples.push_back(std::move(s));
  }
  entries.clear();
}

wxArrayString FormatChartExport(const std::vector<ChartSeries>& series) {
  wxArrayString lines;
  if (series.empty()) return lines;
  for (size_t k = 0;; ++k) {
    wxArrayString fields;
    for (const ChartSeries& s : series) {
      if (k >= s.samples.size()) return lines;
      const ChartSample& c = s.samples[k];
      fields.Add(wxString::Format("%.14f", c.x));
      fields.Add(FormatLocalDateTimeMs(c.x));
      fields.Add(wxString::Format("%.14f", c.y));
    }
    wxString line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? ", " : "") + fields[i];
    lines.Add(line);
  }
}

bool FindNearestSample(const std::vector<ChartSeries>& series, double posX, double posY, double scaleX,
                       double scaleY, int x, int y, int radius, SamplePick& pick) {
  double best = radius;
  bool found = false;
  for (size_t i = 0; i < series.size(); ++i) {
    for (size_t j = 0; j < series[i].samples.size(); ++j) {
      const ChartSample& s = series[i].samples[j];
      double fx = (s.x - posX) * scaleX, fy = (posY - s.y) * scaleY;
      if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9 || std::fabs(fy) > 1e9) continue;
      long dx = x - static_cast<long>(fx), dy = y - static_cast<long>(fy);
      double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (d < best) {
        best = d;
        pick.series = static_cast<int>(i);
        pick.sample = static_cast<int>(j);
        found = true;
      }
    }
  }
  return found;
}
