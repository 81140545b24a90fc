#pragma once
// Cross-identifications, constellations, Bayer and Flamsteed designations and common names of stars,
// read from StarCatalogs/refs.dat and cons.dat and from the language folder's starnames.dat,
// connames.dat and alp.dat. The text files are UTF-8 (Latin-1 is accepted); their fixed positions count
// characters, not bytes.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct StarCrossRef {
  int sao = 0;
  int tyc1 = 0, tyc2 = 0, tyc3 = 0;
  std::int16_t constellation = 0;  // 1-based
  std::int16_t hr = 0;
  std::int16_t flamsteed = 0;
  unsigned char greekLetter = 0;  // 1-based
  unsigned char superscript = 0;
  wxString commonName;
  bool saoSet = false, constellationSet = false, flamsteedSet = false, bayerSet = false,
       superscriptSet = false, tychoSet = false;

  void SetSAO(int v) { sao = v; saoSet = true; }
  void SetTycho(int a, int b, int c) { tyc1 = a; tyc2 = b; tyc3 = c; tychoSet = true; }
  void SetConstellation(int v) { constellation = static_cast<std::int16_t>(v); constellationSet = true; }
  void SetHR(int v) { hr = static_cast<std::int16_t>(v); }
  void SetFlamsteed(int v) { flamsteed = static_cast<std::int16_t>(v); flamsteedSet = true; }
  void SetGreekLetter(int v) { greekLetter = static_cast<unsigned char>(v); bayerSet = true; }
  void SetSuperscript(int v) { superscript = static_cast<unsigned char>(v); superscriptSet = true; }
  void SetName(const wxString& name) { commonName = name; }
};

struct ConstellationName {
  wxString abbreviation;
  wxString name;
  wxString secondName;
  double labelRa = 0.0;  // radians
  double labelDec = 0.0;
  wxString GetDisplayName() const { return secondName.empty() ? name : secondName; }
};

class CStarNames {
 public:
  // Loads the files below `dataRoot` (empty: the working directory); the language files come from
  // `languageDir` ("Languages/english/"). Missing files go to the error list.
  CStarNames(const std::string& dataRoot = std::string(),
             const std::string& languageDir = std::string("Languages/english/"));
  ~CStarNames();
  CStarNames(const CStarNames&) = delete;
  CStarNames& operator=(const CStarNames&) = delete;

  // By the star-name choice's item text ("sn_common", "sn_bayer", "sn_flamsteed", any case); empty when
  // the record lacks what it asks for.
  wxString GetDisplayName(const StarCrossRef& record, bool aligned, const std::string& nameType) const;
  wxString FormatBayer(const StarCrossRef& record, bool aligned) const;
  wxString FormatBayerAbbr(const StarCrossRef& record, bool aligned) const;
  wxString FormatFlamsteed(const StarCrossRef& record, bool aligned) const;
  wxString FormatFlamsteedAbbr(const StarCrossRef& record, bool aligned) const;

  const StarCrossRef* FindByName(const wxString& name) const;
  int FindConstellationIndex(const wxString& name, bool byAbbreviation, bool byDisplayName) const;
  const StarCrossRef* FindByBayer(int letter, int superscript, const wxString& constellation, bool byAbbreviation,
                                  bool byDisplayName) const;
  const StarCrossRef* FindByFlamsteed(int number, const wxString& constellation, bool byAbbreviation,
                                      bool byDisplayName) const;
  const StarCrossRef* FindByTycId(std::uint32_t packed) const;
  const StarCrossRef* FindByHR(int hr) const;
  const StarCrossRef* FindBySAO(int sao) const;

  const ConstellationName* GetConstellation(int index) const;  // 1-based
  const wxString* GetGreekLetter(int index) const;             // 1-based
  int GetConstellationCount() const { return static_cast<int>(constellations_.size()); }
  int GetGreekLetterCount() const { return static_cast<int>(greekLetters_.size()); }

  wxArrayString GetGreekLetterNames() const;
  wxArrayString GetConstellationNames() const;       // display names, sorted
  wxArrayString GetConstellationFirstNames() const;  // names, sorted
  wxArrayString GetStarNames() const;                // common names, sorted

  const std::vector<wxString>& GetErrors() const { return errors_; }
  int GetHRRecordCount() const { return static_cast<int>(hrMap_.size()); }

 private:
  bool LoadRefs(const std::string& path);
  void LoadStarNames(const std::string& path);
  void LoadConstellations(const std::string& placesPath, const std::string& namesPath);
  void LoadGreekLetters(const std::string& path);
  bool ReadLines(const std::string& path, wxArrayString& lines);
  // HR-map records in ascending HR order: the order every find walks.
  template <class Pred>
  const StarCrossRef* FirstInHRMap(Pred pred) const;

  std::vector<std::unique_ptr<StarCrossRef>> records_;
  std::map<int, StarCrossRef*> hrMap_;
  std::unordered_map<int, StarCrossRef*> saoMap_;
  std::vector<ConstellationName> constellations_;
  std::vector<wxString> greekLetters_;
  std::vector<wxString> errors_;
};
