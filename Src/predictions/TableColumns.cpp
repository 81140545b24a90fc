/*
 * Turns satellite search events into fixed-width table text and orders event lists by the field a
 * column shows. CreateTableColumns matches the caller's keys against a static table and three
 * star-name keys, and builds columns holding one function for the cell text and others for
 * comparing events. FillCell runs the first and keeps the text in the column; Sort hands a
 * comparison to the event list. Satellite names and numbers are read from the database through the
 * event's index at each call. Mirror status comes from a function installed through
 * SetMirrorStatusLookup; until then its cells stay blank.
 */
#include "predictions/TableColumns.h"

#include <cmath>
#include <mutex>

#include "astro/AstroEngine.h"
#include "astro/Star.h"
#include "core/AngleConstants.h"
#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "core/TextUtils.h"
#include "satellites/SatDatabase.h"

namespace {

wxString Translate(const wxString& key) { return StdToWxString(CoreSettings().Translate(key.ToStdString())); }

// The static sits inside the function so that it is built on first use, whichever module asks
// first. Until a lookup is installed it is an empty function, which tests false.
std::function<wxString(int)>& MirrorStatusLookup() {
  static std::function<wxString(int)> lookup;
  return lookup;
}

// An event stores only an index into the database, so the index is checked before each use. With
// no database or an index out of range, the helpers below fall back to an empty text or 0.
bool HasSat(int i) { return g_satDatabase && i >= 0 && i < g_satDatabase->GetSatCount(); }
wxString SatName(const CSearchEvent& e) { return HasSat(e.satellite) ? g_satDatabase->GetSatName(e.satellite) : ""; }
wxString SatIntDes(const CSearchEvent& e) {
  return HasSat(e.satellite) ? g_satDatabase->GetSatIntDes(e.satellite) : "";
}
int SatNorad(const CSearchEvent& e) { return HasSat(e.satellite) ? g_satDatabase->GetSatNorad(e.satellite) : 0; }

// The sort passes the addresses of list elements, and the elements are themselves pointers to
// events, hence the two dereferences.
const CSearchEvent& Ev(const void* p) { return **static_cast<CSearchEvent* const*>(p); }

// Uses only "<", so two values that do not order either way, such as a comparison with NaN, count
// as equal. Comparisons that want the largest first call it with the arguments swapped.
template <class T>
int Ascending(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

int CompareSatName(const void* a, const void* b) {
  const CSearchEvent &x = Ev(a), &y = Ev(b);
  int c = SatName(x).CmpNoCase(SatName(y));
  if (c != 0) return c;
  if (SatNorad(x) != SatNorad(y)) return 0;
  return Ascending(x.passNumber, y.passNumber);
}
// Passes with the same designation are ordered by satellite name, so the passes of one satellite
// end up in pass order.
int CompareIntDes(const void* a, const void* b) {
  int c = SatIntDes(Ev(a)).CmpNoCase(SatIntDes(Ev(b)));
  return c != 0 ? c : CompareSatName(a, b);
}
int CompareNorad(const void* a, const void* b) { return Ascending(SatNorad(Ev(a)), SatNorad(Ev(b))); }
// The arguments are swapped: the highest pass comes first, so 80 degrees is listed before 35.
int CompareMaxEl(const void* a, const void* b) { return Ascending(Ev(b).maxElevation, Ev(a).maxElevation); }
// Compares the number even when the cell shows the shadow text. Smaller magnitudes are brighter,
// so the brightest comes first.
int CompareSatMag(const void* a, const void* b) { return Ascending(Ev(a).satMagnitude, Ev(b).satMagnitude); }
int CompareRise(const void* a, const void* b) { return Ascending(Ev(a).rise, Ev(b).rise); }
int CompareSet(const void* a, const void* b) { return Ascending(Ev(a).set, Ev(b).set); }
int CompareTime(const void* a, const void* b) { return Ascending(Ev(a).eventJd, Ev(b).eventJd); }
int CompareDuration(const void* a, const void* b) {
  const CSearchEvent &x = Ev(a), &y = Ev(b);
  // Clipped passes form a group of their own at the top, as their duration is only the part inside
  // the requested interval. Within each group the longest comes first: 3.0 clipped, then 9.5, then
  // 6.0.
  if (x.clipped != y.clipped) return x.clipped ? -1 : 1;
  return Ascending(y.duration, x.duration);
}
int CompareAge(const void* a, const void* b) { return Ascending(Ev(a).age, Ev(b).age); }
int CompareObjName(const void* a, const void* b) {
  int c = Ev(a).GetName().CmpNoCase(Ev(b).GetName());
  return c != 0 ? c : CompareTime(a, b);
}
// The -1 keeps events without a star together, ahead of those whose constellation index is 0 or
// more.
int ConstellationOf(const CSearchEvent& e) { return e.GetStar() ? e.GetStar()->GetConstellationIndex() : -1; }
// Orders by constellation, then by object name, then by event time, the last two through
// CompareObjName.
int CompareStarByConstellation(const void* a, const void* b) {
  int c = Ascending(ConstellationOf(Ev(a)), ConstellationOf(Ev(b)));
  return c != 0 ? c : CompareObjName(a, b);
}
int CompareObjMag(const void* a, const void* b) { return Ascending(Ev(a).objectMagnitude, Ev(b).objectMagnitude); }
int CompareDistance(const void* a, const void* b) { return Ascending(Ev(a).distance, Ev(b).distance); }
int CompareEl(const void* a, const void* b) { return Ascending(Ev(b).elevation, Ev(a).elevation); }
int CompareAz(const void* a, const void* b) { return Ascending(Ev(b).azimuth, Ev(a).azimuth); }
int CompareMirrorAngle(const void* a, const void* b) { return Ascending(Ev(a).flareAngle, Ev(b).flareAngle); }
int CompareCrossAngle(const void* a, const void* b) { return Ascending(Ev(a).crossAngle, Ev(b).crossAngle); }
int CompareCrossRatio(const void* a, const void* b) { return Ascending(Ev(a).crossPosition, Ev(b).crossPosition); }
int CompareBrightestStar(const void* a, const void* b) {
  return Ascending(Ev(a).GetBrightestStarMagnitude(), Ev(b).GetBrightestStarMagnitude());
}

// Star names sort by constellation first when the names shown are Bayer or Flamsteed designations.
bool StarNamesByConstellation() {
  // Without an engine the naming mode is unknown, and the columns sort by plain name.
  if (!g_astroEngine) return false;
  std::string mode = g_astroEngine->GetStarNameType();
  return mode == "sn_bayer" || mode == "sn_flamsteed";
}

using Cell = wxString (*)(const wxString& format, const CSearchEvent& e);
using Compare = int (*)(const void*, const void*);

// A column given by its cell text and its comparison (null: the column does not sort).
class CTableColumnOf : public CTableColumn {
 public:
  CTableColumnOf(const char* key, const char* format, int width, Cell cell, Compare compare)
      : CTableColumn(key, format, width), m_cellOf(cell), m_compare(compare) {}
  void FillCell(const CSearchEvent& e) override { SetCell(m_cellOf(GetFormat(), e)); }
  bool Sort(SearchEventList& list, const std::atomic<bool>* stop) override {
    // With no comparison the base class leaves the order alone and returns false only if a stop
    // has already been requested.
    return m_compare ? list.Sort(m_compare, stop) : CTableColumn::Sort(list, stop);
  }

 protected:
  Cell m_cellOf;
  Compare m_compare;
};

// The star-name columns choose their comparison when they sort.
class CTableColumnStarNameOf : public CTableColumnOf {
 public:
  CTableColumnStarNameOf(const char* key, Cell cell, Compare byName, Compare byConstellation)
      : CTableColumnOf(key, "%-22s", 22, cell, byName), m_byConstellation(byConstellation) {}
  bool Sort(SearchEventList& list, const std::atomic<bool>* stop) override {
    // The naming mode is read at each sort, not when the column is built, so a change of mode
    // takes effect without creating the columns again.
    return list.Sort(StarNamesByConstellation() ? m_byConstellation : m_compare, stop);
  }

 private:
  Compare m_byConstellation;
};

wxString Text(const wxString& f, const wxString& s) { return wxString::Format(f, s); }
wxString Number(const wxString& f, double v) { return wxString::Format(f, v); }

// The format is applied to the value first, then SetCell cuts or pads the result to the width. A
// width below what the format yields would therefore lose characters on the right.
struct ColumnDef {
  const char* key;
  const char* format;
  int width;
  Cell cell;
  Compare compare;
};

// The lambdas capture nothing, which lets them convert to the plain function pointers of Cell. The
// star-name columns are not listed here because they need two comparisons.
const ColumnDef kColumns[] = {
    {"tc_name", "%s", 23, [](const wxString& f, const CSearchEvent& e) { return Text(f, SatName(e)); },
     CompareSatName},
    {"tc_intdes", "%s", 12, [](const wxString& f, const CSearchEvent& e) { return Text(f, SatIntDes(e)); },
     CompareIntDes},
    {"tc_norad", "%6d", 6, [](const wxString& f, const CSearchEvent& e) { return wxString::Format(f, SatNorad(e)); },
     CompareNorad},
    {"tc_maxEl", "%4.0f", 4, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.maxElevation); },
     CompareMaxEl},
    {"tc_satMag", "%10s", 10,
     [](const wxString& f, const CSearchEvent& e) { return Text(f, FormatSatMagnitude(e.satMagnitude, e.lit)); },
     CompareSatMag},
    {"tc_flareMag", "%5.1f", 5, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.satMagnitude); },
     CompareSatMag},
    {"tc_riseTime", "%20s", 20,
     [](const wxString& f, const CSearchEvent& e) { return Text(f, FormatLocalDateTime(e.rise)); }, CompareRise},
    {"tc_setTime", "%20s", 20,
     [](const wxString& f, const CSearchEvent& e) { return Text(f, FormatLocalDateTime(e.set)); }, CompareSet},
    {"tc_time", "%20s", 20,
     [](const wxString& f, const CSearchEvent& e) { return Text(f, FormatLocalDateTime(e.eventJd)); }, CompareTime},
    {"tc_timeTz", "%20s", 20,
     [](const wxString& f, const CSearchEvent& e) {
       // Shows the time in the zone of the event's observer, where tc_time uses the local one.
       // Both sort by the same Julian date, since the zone does not change the order of events.
       return Text(f, FormatDateTime(e.eventJd, e.GetObserverTimeZone(), false));
     },
     CompareTime},
    {"tc_passDuration", "%7s", 7,
     [](const wxString& f, const CSearchEvent& e) {
       // The number is made into text before the plus sign is added, so that both are aligned as
       // one piece: a clipped 12.34 minutes becomes "12.3+" and then "  12.3+".
       return Text(f, wxString::Format("%.1f", e.duration) + (e.clipped ? "+" : ""));
     },
     CompareDuration},
    {"tc_dataAge", "%8.1f", 8, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.age); },
     CompareAge},
    {"tc_object", "%-9s", 9, [](const wxString& f, const CSearchEvent& e) { return Text(f, e.GetName()); },
     CompareObjName},
    {"tc_starMag", "%9.1f", 9, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.objectMagnitude); },
     CompareObjMag},
    {"tc_dist", "%7.2f", 7, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.distance); },
     CompareDistance},
    {"tc_el", "%4.0f", 4, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.elevation); },
     CompareEl},
    {"tc_az", "%4.0f", 4, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.azimuth); }, CompareAz},
    {"tc_site", "%s", 20, [](const wxString& f, const CSearchEvent& e) { return Text(f, e.GetObserverName()); },
     nullptr},
    {"tc_status", "%6s", 6,
     [](const wxString& f, const CSearchEvent& e) {
       // A satellite missing from the database is looked up as number 0. An empty answer is shown
       // as a blank.
       wxString status = MirrorStatusLookup() ? MirrorStatusLookup()(SatNorad(e)) : wxString();
       return Text(f, status.empty() ? wxString(" ") : status);
     },
     nullptr},
    // Wide enough for the built-in names ("MMA right", "MMA front"). Names read from the mirror file
    // carry "_" for their blanks (one word per name there) and are shown as the built-in ones are.
    {"tc_mirrorName", "%-9s", 9,
     [](const wxString& f, const CSearchEvent& e) {
       wxString name = e.GetName();
       name.Replace("_", " ");
       return Text(f, name);
     },
     nullptr},
    {"tc_mirrorAngle", "%5.1f", 5,
     [](const wxString& f, const CSearchEvent& e) {
       // The angle is held in radians and shown in degrees: 0.035 gives "  2.0". The comparison
       // works on the radians, which order the same way.
       return Number(f, static_cast<float>(e.flareAngle) * 180.0 / kPi);
     },
     CompareMirrorAngle},
    {"tc_crossAngle", "%4.0f", 7, [](const wxString& f, const CSearchEvent& e) { return Number(f, e.crossAngle); },
     CompareCrossAngle},
    {"tc_crossRatio", "%4.2f", 7,
     [](const wxString& f, const CSearchEvent& e) { return Number(f, e.crossPosition); }, CompareCrossRatio},
    {"tc_starMaxMag", "%9.1f", 9,
     [](const wxString& f, const CSearchEvent& e) { return Number(f, e.GetBrightestStarMagnitude()); },
     CompareBrightestStar},
};

wxString FirstName(const wxString& f, const CSearchEvent& e) { return Text(f, e.GetName()); }
wxString SecondName(const wxString& f, const CSearchEvent& e) { return Text(f, e.GetSecondName()); }

}  // namespace

// The caption is built from the parameter and not from m_key, because m_caption is declared
// earlier and so is initialised before m_key has a value.
CTableColumn::CTableColumn(const char* key, const char* format, int width)
    : m_caption(Translate(wxString(key) + "_s")), m_key(key), m_format(format), m_width(width) {
  // The column widens to fit its caption. A width of 4 with a six-letter caption becomes 6, and a
  // "%4.0f" cell of 45 then reads "  45" plus two blanks.
  if (static_cast<int>(m_caption.length()) > m_width) m_width = static_cast<int>(m_caption.length());
}

void CTableColumn::SetCell(const wxString& text) {
  // Text that is too long keeps its left part. Padding goes on the right, so right alignment has
  // to come from the format.
  m_cell = text.Left(m_width);
  if (static_cast<int>(m_cell.length()) < m_width) m_cell.Pad(m_width - m_cell.length());
}

wxString FormatSatMagnitude(double magnitude, bool lit) {
  // Shadow is tested first, so an unlit satellite gets the shadow text even when its magnitude is
  // unknown.
  if (!lit) return Translate("mag_shadow_s");
  if (magnitude > 500) return "?";
  return wxString::Format("%.1f", magnitude);
}

// Replaces any earlier lookup. Installing an empty function turns the status cells blank again.
void SetMirrorStatusLookup(std::function<wxString(int norad)> lookup) { MirrorStatusLookup() = std::move(lookup); }

void CreateTableColumns(const wxArrayString& keys, TableColumnList& columns) {
  // Columns are appended to what the list already holds. A key that matches nothing is skipped
  // without notice, and a repeated key gives a second column.
  for (const wxString& key : keys) {
    CTableColumn* column = nullptr;
    if (key.CmpNoCase("tc_star") == 0 || key.CmpNoCase("tc_star1") == 0) {
      // The column gets the literal key, not the caller's spelling, so "TC_STAR" still finds the
      // caption stored under "tc_star_s".
      column = new CTableColumnStarNameOf(key.IsSameAs("tc_star", false) ? "tc_star" : "tc_star1", FirstName,
                                          CompareObjName, CompareStarByConstellation);
    } else if (key.CmpNoCase("tc_star2") == 0) {
      column = new CTableColumnStarNameOf("tc_star2", SecondName, CompareObjName, CompareStarByConstellation);
    } else {
      for (const ColumnDef& d : kColumns) {
        if (key.CmpNoCase(d.key) == 0) {
          column = new CTableColumnOf(d.key, d.format, d.width, d.cell, d.compare);
          break;
        }
      }
    }
    if (column) columns.Add(column);
  }
}
