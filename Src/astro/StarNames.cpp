/*
 * Reads the star cross-references, constellation names and Greek letters from text files into
 * tables, then answers searches and builds designation texts from them. The constructor does all
 * the loading; afterwards the tables are only read. One vector owns the records of refs.dat, while
 * the HR and SAO maps hold plain pointers to them, through which the common names are later
 * attached. A record keeps its constellation and letter as 1-based numbers, turned into words only
 * when a text is formatted. Searches by name, designation or Tycho number walk the HR map, so a
 * record with only an SAO number is reached by that number alone.
 */
#include "astro/StarNames.h"


#include <algorithm>
#include <locale>

#include "astro/Star.h"
#include "core/AngleConstants.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

namespace {

// Characters from a 0-based position through another (inclusive), clipped to the text.
wxString Slice(const wxString& line, size_t first, size_t last) {
  if (first >= line.length()) return wxString();
  // Mid stops at the end of the text: for a line of 8 characters, positions 5 to 50 give just the
  // last three.
  return line.Mid(first, last - first + 1);
}

// Positions here are 0-based, unlike the 1-based columns given to ParseColumnInt. Blanks around
// the number are allowed; an all-blank slice fails and leaves `out` as it was.
bool ParseSliceInt(const wxString& line, size_t first, size_t last, int& out) {
  wxString s = Slice(line, first, last);
  s.Trim(true).Trim(false);
  if (s.empty()) return false;
  return WholeTextToInt(s, out);
}

std::string Join(const std::string& root, const std::string& rel) { return root.empty() ? rel : JoinPath(root, rel); }

}  // namespace

CStarNames::CStarNames(const std::string& dataRoot, const std::string& languageDir) {
  const std::string lang = Join(dataRoot, languageDir);
  const std::string refs = Join(dataRoot, "StarCatalogs/refs.dat");
  // Common names hang on the records of refs.dat: without it they have nowhere to go.
  if (LoadRefs(refs)) LoadStarNames(JoinPath(lang, "starnames.dat"));
  // These two loads do not depend on refs.dat and run even when it could not be read.
  LoadConstellations(Join(dataRoot, "StarCatalogs/cons.dat"), JoinPath(lang, "connames.dat"));
  LoadGreekLetters(JoinPath(lang, "alp.dat"));
}

CStarNames::~CStarNames() = default;

// A failure is noted in the error list here, so callers simply give up on that file without
// reporting it again.
bool CStarNames::ReadLines(const std::string& path, wxArrayString& lines) {
  const wxString name = wxString::FromUTF8(path);
  std::string reason;
  if (ReadNeededTextFileLines(name, lines, reason)) return true;
  errors_.push_back(UnreadFileText("Can't open file", name, reason));
  return false;
}

bool CStarNames::LoadRefs(const std::string& path) {
  wxArrayString lines;
  if (!ReadLines(path, lines)) return false;
  SkippedLines skipped(wxString::FromUTF8(path), nullptr, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString& line = lines[i];
    if (line.empty()) continue;
    auto rec = std::make_unique<StarCrossRef>();
    int hr = 0, sao = 0, t1 = 0, t2 = 0, t3 = 0, v = 0;
    const bool hasHr = ParseColumnInt(line, 1, 4, hr);
    if (hasHr) rec->SetHR(hr);
    const bool hasSao = ParseColumnInt(line, 6, 11, sao);
    if (hasSao) rec->SetSAO(sao);
    // The three parts count only together: if one is missing, the record stays without a Tycho
    // number.
    if (ParseColumnInt(line, 13, 16, t1) && ParseColumnInt(line, 18, 22, t2) && ParseColumnInt(line, 24, 24, t3))
      rec->SetTycho(t1, t2, t3);
    if (ParseColumnInt(line, 26, 27, v)) rec->SetConstellation(v);
    if (ParseColumnInt(line, 29, 31, v)) rec->SetFlamsteed(v);
    // The letter is stored in an unsigned char. Without the range test a value of -1 would become
    // 255 and still mark the star as having a Bayer letter.
    if (ParseColumnInt(line, 33, 34, v) && v >= 0 && v <= 255) rec->SetGreekLetter(v);
    if (ParseColumnInt(line, 36, 36, v)) rec->SetSuperscript(v);
    // Without either number no map could lead to the record, so it is dropped here and freed with
    // `rec`.
    if (!hasHr && !hasSao) {
      skipped.Skip(i + 1,
                   [&] { return WhyWithLine("no HR number in columns 1-4 and no SAO number in columns 6-11", line); });
      continue;
    }
    // The pointers are taken before the move into records_, which hands over ownership but leaves
    // the record at its address. If a number occurs twice, the map keeps the later line's record;
    // the earlier one stays owned.
    if (hasHr) hrMap_[hr] = rec.get();
    if (hasSao) saoMap_[sao] = rec.get();
    records_.push_back(std::move(rec));
  }
  return true;
}

void CStarNames::LoadStarNames(const std::string& path) {
  wxArrayString lines;
  if (!ReadLines(path, lines)) return;
  SkippedLines skipped(wxString::FromUTF8(path), nullptr, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString& line = lines[i];
    // Trim changes the string it is called on, hence the copy: the column positions below need the
    // line untouched.
    if (wxString(line).Trim().empty()) continue;
    int hr = 0;
    // Positions 5 to 50 are columns 6 to 51, so a name has at most 46 characters. Only trailing
    // blanks go; a leading one stays part of the name.
    wxString name = Slice(line, 5, 50);
    name.Trim(true);
    const char* why = nullptr;
    // The tests below run in order and the first to fail gives the reason. When none fails, `it`
    // points at the star's record.
    auto it = hrMap_.end();
    if (!ParseColumnInt(line, 1, 4, hr))
      why = "no HR number in columns 1-4";
    else if ((it = hrMap_.find(hr)) == hrMap_.end())
      why = "the HR number is no star of refs.dat";
    else if (name.empty())
      why = "no name from column 6 on";
    if (why) {
      skipped.Skip(i + 1, [&] { return WhyWithLine(why, line); });
      continue;
    }
    it->second->SetName(name);
  }
}

void CStarNames::LoadConstellations(const std::string& placesPath, const std::string& namesPath) {
  // Label places by abbreviation, kept only until the names are read. The key must match the
  // abbreviation in the names file exactly, including case; a constellation without a match keeps
  // its label at 0, 0.
  std::map<wxString, std::pair<double, double>> places;
  wxArrayString lines;
  if (ReadLines(placesPath, lines)) {
    SkippedLines skipped(wxString::FromUTF8(placesPath), nullptr, true);
    for (size_t i = 0; i < lines.size(); ++i) {
      const wxString& line = lines[i];
      if (line.empty()) continue;
      wxString abbr = Slice(line, 0, 2);
      abbr.Trim(true).Trim(false);
      int ra = 0, dec = 0;
      if (!ParseSliceInt(line, 4, 8, ra) || !ParseSliceInt(line, 10, 15, dec)) {
        skipped.Skip(i + 1, [&] { return WhyWithLine("no label place in columns 5-9 and 11-16", line); });
        continue;
      }
      // Both values are in arcminutes: 5400 / 60 is 90 degrees, stored as about 1.5708 radians.
      places[abbr] = std::make_pair(ra / 60.0 * kDegToRad, dec / 60.0 * kDegToRad);
    }
  }
  lines.clear();
  if (!ReadLines(namesPath, lines)) return;
  for (const wxString& line : lines) {
    if (line.empty()) continue;
    ConstellationName c;
    c.abbreviation = Slice(line, 0, 5).Trim(true);
    c.name = Slice(line, 6, 25).Trim(true);
    c.secondName = Slice(line, 26, 50).Trim(true);
    auto it = places.find(c.abbreviation);
    if (it != places.end()) {
      c.labelRa = it->second.first;
      c.labelDec = it->second.second;
    }
    // The position in this list is the constellation's number, the first entry being 1. Adding or
    // moving a line in the names file therefore changes which constellation the numbers in
    // refs.dat mean.
    constellations_.push_back(c);
  }
}

void CStarNames::LoadGreekLetters(const std::string& path) {
  wxArrayString lines;
  if (!ReadLines(path, lines)) return;
  for (wxString line : lines) {
    line.Trim(true).Trim(false);
    // As with the constellations, the order of the lines gives the letter numbers; blank lines
    // take no number.
    if (!line.empty()) greekLetters_.push_back(line);
  }
}

wxString CStarNames::GetDisplayName(const StarCrossRef& r, bool aligned, const std::string& nameType) const {
  const wxString t = wxString::FromUTF8(nameType);
  if (t.IsSameAs("sn_common", false)) return r.commonName;
  if (t.IsSameAs("sn_bayer", false)) return r.bayerSet ? FormatBayer(r, aligned) : wxString();
  if (t.IsSameAs("sn_flamsteed", false)) return r.flamsteedSet ? FormatFlamsteed(r, aligned) : wxString();
  return wxString();
}

namespace {
// With letter "alp" and superscript 1 the plain form starts "alp-1 ". The aligned form pads
// "alp-1" to eight characters and adds a blank, so the constellation starts at the tenth character
// in each row whose head fits in eight.
wxString BayerText(const wxString& letter, const StarCrossRef& r, bool aligned, const wxString& constellation) {
  if (aligned) {
    wxString head = r.superscriptSet ? wxString::Format("%s-%d", letter, static_cast<int>(r.superscript)) : letter;
    // "%-8s": pad on the right to eight characters, never cut.
    if (head.length() < 8) head.append(8 - head.length(), ' ');
    return head + " " + constellation;
  }
  if (r.superscriptSet) return wxString::Format("%s-%d %s", letter, static_cast<int>(r.superscript), constellation);
  return letter + " " + constellation;
}
}  // namespace

wxString CStarNames::FormatBayer(const StarCrossRef& r, bool aligned) const {
  if (!r.constellationSet || !r.bayerSet) return wxString();
  // A number outside the letter or constellation list gives an empty piece of text, not a failure.
  const wxString* letter = GetGreekLetter(r.greekLetter);
  const ConstellationName* c = GetConstellation(r.constellation);
  return BayerText(letter ? *letter : wxString(), r, aligned, c ? c->GetDisplayName() : wxString());
}

wxString CStarNames::FormatBayerAbbr(const StarCrossRef& r, bool aligned) const {
  if (!r.constellationSet || !r.bayerSet) return wxString();
  const wxString* letter = GetGreekLetter(r.greekLetter);
  const ConstellationName* c = GetConstellation(r.constellation);
  return BayerText(letter ? *letter : wxString(), r, aligned, c ? c->abbreviation : wxString());
}

wxString CStarNames::FormatFlamsteed(const StarCrossRef& r, bool aligned) const {
  if (!r.constellationSet || !r.flamsteedSet) return wxString();
  const ConstellationName* c = GetConstellation(r.constellation);
  // Aligned numbers are padded on the left to three places: 7 becomes "  7" and 61 becomes " 61".
  return wxString::Format(aligned ? "%3d %s" : "%d %s", static_cast<int>(r.flamsteed),
                          c ? c->GetDisplayName() : wxString());
}

wxString CStarNames::FormatFlamsteedAbbr(const StarCrossRef& r, bool aligned) const {
  if (!r.constellationSet || !r.flamsteedSet) return wxString();
  const ConstellationName* c = GetConstellation(r.constellation);
  return wxString::Format(aligned ? "%3d %s" : "%d %s", static_cast<int>(r.flamsteed),
                          c ? c->abbreviation : wxString());
}

// A linear walk that stops at the first match, so when several stars satisfy the test the one with
// the lowest HR number is returned.
template <class Pred>
const StarCrossRef* CStarNames::FirstInHRMap(Pred pred) const {
  for (const auto& e : hrMap_)
    if (pred(*e.second)) return e.second;
  return nullptr;
}

const StarCrossRef* CStarNames::FindByName(const wxString& name) const {
  const std::locale loc;
  const wxString wanted = ToUpperLocale(name, loc);
  return FirstInHRMap([&](const StarCrossRef& r) {
    // Nameless records are passed over, otherwise searching for an empty name would return the
    // first of them. Both sides are put in upper case with the same locale, so case does not
    // matter.
    return !r.commonName.empty() && ToUpperLocale(r.commonName, loc) == wanted;
  });
}

// Gives the 1-based number, or 0 for no match. byAbbreviation takes precedence over byDisplayName;
// with neither set the first name is compared. The loop does not stop at a match, so among equal
// keys the last entry counts.
int CStarNames::FindConstellationIndex(const wxString& name, bool byAbbreviation, bool byDisplayName) const {
  int found = 0;
  for (size_t i = 0; i < constellations_.size(); ++i) {
    const ConstellationName& c = constellations_[i];
    const wxString& key = byAbbreviation ? c.abbreviation : byDisplayName ? c.GetDisplayName() : c.name;
    if (key.IsSameAs(name, false)) found = static_cast<int>(i) + 1;
  }
  return found;
}

const StarCrossRef* CStarNames::FindByBayer(int letter, int superscript, const wxString& constellation,
                                            bool byAbbreviation, bool byDisplayName) const {
  const int c = FindConstellationIndex(constellation, byAbbreviation, byDisplayName);
  if (c == 0) return nullptr;
  return FirstInHRMap([&](const StarCrossRef& r) {
    if (!r.constellationSet || r.constellation != c || !r.bayerSet || r.greekLetter != letter) return false;
    // A superscript of 0 asks for a star without one: a star stored as letter 1, superscript 2 is
    // not found by letter 1 alone.
    return superscript != 0 ? (r.superscriptSet && r.superscript == superscript) : !r.superscriptSet;
  });
}

const StarCrossRef* CStarNames::FindByFlamsteed(int number, const wxString& constellation, bool byAbbreviation,
                                                bool byDisplayName) const {
  const int c = FindConstellationIndex(constellation, byAbbreviation, byDisplayName);
  if (c == 0) return nullptr;
  return FirstInHRMap([&](const StarCrossRef& r) {
    return r.constellationSet && r.constellation == c && r.flamsteedSet && r.flamsteed == number;
  });
}

const StarCrossRef* CStarNames::FindByTycId(std::uint32_t packed) const {
  int t1, t2, t3;
  UnpackTycId(packed, t1, t2, t3);
  // The set flag keeps records without a Tycho number, whose parts are all 0, from matching an
  // identifier that unpacks to zeros.
  return FirstInHRMap(
      [&](const StarCrossRef& r) { return r.tychoSet && r.tyc1 == t1 && r.tyc2 == t2 && r.tyc3 == t3; });
}

const StarCrossRef* CStarNames::FindByHR(int hr) const {
  auto it = hrMap_.find(hr);
  return it == hrMap_.end() ? nullptr : it->second;
}

const StarCrossRef* CStarNames::FindBySAO(int sao) const {
  auto it = saoMap_.find(sao);
  return it == saoMap_.end() ? nullptr : it->second;
}

const ConstellationName* CStarNames::GetConstellation(int index) const {
  if (index < 1 || index > static_cast<int>(constellations_.size())) return nullptr;
  // The pointer leads into the vector itself; it stays valid for the life of this object because
  // the list no longer grows after construction.
  return &constellations_[index - 1];
}

const wxString* CStarNames::GetGreekLetter(int index) const {
  if (index < 1 || index > static_cast<int>(greekLetters_.size())) return nullptr;
  return &greekLetters_[index - 1];
}

// Left in file order, so entry i belongs to letter number i + 1.
wxArrayString CStarNames::GetGreekLetterNames() const {
  wxArrayString a;
  for (const wxString& s : greekLetters_) a.Add(s);
  return a;
}

wxArrayString CStarNames::GetConstellationNames() const {
  wxArrayString a;
  for (const ConstellationName& c : constellations_) a.Add(c.GetDisplayName());
  // Sorting breaks the link between position and constellation number; FindConstellationIndex with
  // byDisplayName leads from a chosen name back to its number.
  a.Sort();
  return a;
}

wxArrayString CStarNames::GetConstellationFirstNames() const {
  wxArrayString a;
  for (const ConstellationName& c : constellations_) a.Add(c.name);
  a.Sort();
  return a;
}

wxArrayString CStarNames::GetStarNames() const {
  wxArrayString a;
  for (const auto& e : hrMap_)
    if (!e.second->commonName.empty()) a.Add(e.second->commonName);
  a.Sort();
  return a;
}
