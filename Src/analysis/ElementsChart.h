#pragma once
// The data behind an orbit evolution chart: element sets of one satellite read from a file or a
// folder, each turned into one sample of a chosen quantity against a chosen argument, and the
// series' text export. Nothing here needs a window.
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ChartElements.h"
#include "satellites/ElementFiles.h"

class CSGP4_SDP4;
class mpFXYVector;

// One plotted point. It owns the element set it came from, so a sample can only be moved.
struct ChartSample {
  double x = 0;   // argument in its unit
  double y = 0;   // parameter in its unit
  double jd = 0;  // UT of the state the values come from
  std::unique_ptr<SatFileEntry> entry;
};

// One press of Plot. Move-only: exactly one series owns its samples' entries, and its layer belongs
// to the plot window once added.
class ChartSeries {
 public:
  ChartSeries(int markerSize, int lineSize, const wxColour& colour, const KElement* yElement,
              const KElement* xElement, const KUnit* yUnit, const KUnit* xUnit)
      : markerSize(markerSize), lineSize(lineSize), colour(colour), yElement(yElement), xElement(xElement),
        yUnit(yUnit), xUnit(xUnit) {}
  ChartSeries(ChartSeries&&) = default;
  ChartSeries& operator=(ChartSeries&&) = default;
  ChartSeries(const ChartSeries&) = delete;
  ChartSeries& operator=(const ChartSeries&) = delete;

  // Sorts the samples by jd and makes the layer that draws them (not yet in any window).
  mpFXYVector* CreateLayer();
  // Pen, brush and marker of the layer from the series' style.
  void UpdateStyle(int markerSize, int lineSize, const wxColour& colour);
  void DeleteEntries();

  std::vector<ChartSample> samples;
  int markerSize;
  int lineSize;
  wxColour colour;
  mpFXYVector* layer = nullptr;
  const KElement* yElement;
  const KElement* xElement;
  const KUnit* yUnit;
  const KUnit* xUnit;

 private:
  void ApplyStyle();
};

// Called after each file with its index and the number of files.
using ChartProgress = std::function<void(int index, int count)>;

// Every element set of the NORAD number and kind (0 two-line, 1 Keplerian) in the file, or in the
// files directly inside the folder (hidden files and subfolders left out, in name order). False for
// an empty path, a folder that cannot be listed and a file that cannot be read (missing, a pipe, one
// the user may not read), with `reason` in the system's words (empty for the empty path); true also
// when nothing was found. The path is taken as settings store it (StoredPath).
bool ReadElementSets(int norad, int elementType, const wxString& path,
                     std::vector<std::unique_ptr<SatFileEntry>>& entries, const ChartProgress& progress = {},
                     std::string* reason = nullptr);

// Moves the satellite's state to the nearest ascending-node crossing (within half a second). False
// when a propagation fails, the state is no ellipse, or 102 steps do not get there.
bool RefineToAscendingNode(CSGP4_SDP4& sat, double mu);

using SatelliteFactory = std::function<std::unique_ptr<CSGP4_SDP4>(const SatFileEntry&)>;

// One sample per entry: the set propagated to its epoch with the model, moved to the node, turned
// into osculating elements; values through the units when given. Sets that cannot be propagated are
// skipped and counted in `skipped`; the entries move into the samples (the skipped ones are freed).
void BuildChartSamples(std::vector<std::unique_ptr<SatFileEntry>>& entries, const KElement& yElement,
                       const KElement& xElement, const KUnit* yUnit, const KUnit* xUnit, int model, double mu,
                       const SatelliteFactory& factory, std::vector<ChartSample>& samples, int& skipped);

// Lines of the export: row k holds, for every series in order, x ("%.14f"), x as a local date-time
// and y ("%.14f"), joined with ", ". Rows end at the first k some series has no sample for.
wxArrayString FormatChartExport(const std::vector<ChartSeries>& series);

// The sample nearest to the pixel (x, y) closer than `radius` pixels, the first of equals winning;
// the conversion to pixels is the plot view's. False when none is that close.
struct SamplePick {
  int series = -1;
  int sample = -1;
};
bool FindNearestSample(const std::vector<ChartSeries>& series, double posX, double posY, double scaleX,
                       double scaleY, int x, int y, int radius, SamplePick& pick);
