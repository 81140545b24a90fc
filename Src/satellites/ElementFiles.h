#pragma once
// Element files: two-line element files and Keplerian element tables in the element directory, the
// entries read from them, the key that names one element set, and the look-ups that find a key's
// lines again.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/JulianDate.h"
#include "core/TextFile.h"

struct KepElements;
struct KepFault;

// The key of one element set. The epoch Julian date is carried along but never compared.
class SatEntryInfo {
 public:
  SatEntryInfo() = default;
  SatEntryInfo(const wxString& fileName, int norad, int elsetNumber, const wxString& epochText, double epoch)
      : m_fileName(fileName), m_epochText(epochText), m_norad(norad), m_elsetNumber(elsetNumber), m_epoch(epoch) {}
  virtual ~SatEntryInfo() = default;
  SatEntryInfo(const SatEntryInfo&) = default;
  SatEntryInfo& operator=(const SatEntryInfo&) = default;

  // Same file name (case-sensitive), NORAD number, element-set number and epoch text.
  bool IsEqual(const SatEntryInfo& o) const;
  // Same NORAD number, element-set number and epoch text, in whatever file: the same element set.
  bool IsSameSet(const SatEntryInfo& o) const;

  const wxString& GetFileName() const { return m_fileName; }
  const wxString& GetEpochText() const { return m_epochText; }
  int GetNorad() const { return m_norad; }
  int GetElsetNumber() const { return m_elsetNumber; }
  double GetEpoch() const { return m_epoch; }

 private:
  wxString m_fileName;   // as listed in the element-file list, no directory
  wxString m_epochText;  // exactly as written in the element set
  int m_norad = 0;
  int m_elsetNumber = 0;
  double m_epoch = 0.0;  // JD (UT)
};

enum SatEntryType { kEntryTle = 0, kEntryKep = 1 };

// The file name an entry carries: the entries of one file share one copy of it.
using SharedFileName = std::shared_ptr<const wxString>;
SharedFileName ShareFileName(const wxString& fileName);

class SatFileEntry {
 public:
  explicit SatFileEntry(const wxString& fileName, int lineNumber = 0)
      : m_fileName(ShareFileName(fileName)), m_line(lineNumber) {}
  SatFileEntry(SharedFileName fileName, int lineNumber) : m_fileName(std::move(fileName)), m_line(lineNumber) {}
  virtual ~SatFileEntry() = default;
  // Moved, not copied, as a list of a large catalogue's entries grows: a copy would hold every line
  // twice for a moment.
  SatFileEntry(const SatFileEntry&) = default;
  SatFileEntry(SatFileEntry&&) noexcept = default;
  SatFileEntry& operator=(const SatFileEntry&) = default;
  SatFileEntry& operator=(SatFileEntry&&) noexcept = default;

  virtual bool GetInfo(SatEntryInfo& key, wxString& name, wxString& designator) const = 0;
  // Callers set norad to -1 first: a two-line entry whose columns do not parse leaves it.
  virtual bool GetNorad(int& norad) const = 0;
  virtual wxArrayString GetLines() const = 0;
  virtual int GetType() const = 0;

  wxString GetFileName() const { return m_fileName ? *m_fileName : wxString(); }
  bool GetKey(SatEntryInfo& key) const;
  // 1-based line of the file where the entry's element set begins (line 1 of a two-line set); 0 when
  // the entry was not read from a file.
  int GetLineNumber() const { return m_line; }

 protected:
  SharedFileName m_fileName;
  int m_line;
};

class SatFileEntryTLE : public SatFileEntry {
 public:
  SatFileEntryTLE() : SatFileEntry(SharedFileName(), 0) {}
  SatFileEntryTLE(const wxString& name, const wxString& line1, const wxString& line2, const wxString& fileName,
                  int lineNumber = 0)
      : SatFileEntry(fileName, lineNumber),
        m_name(EncodeUtf8(name)),
        m_line1(line1.ToStdString()),
        m_line2(line2.ToStdString()) {}
  // From the bytes of the name and the lines as the file holds them, with the file's line of each
  // (1-based).
  SatFileEntryTLE(std::string name, std::string line1, std::string line2, SharedFileName fileName, int line1Number,
                  int line2Number)
      : SatFileEntry(std::move(fileName), std::min(line1Number, line2Number)),
        m_name(std::move(name)),
        m_line1(std::move(line1)),
        m_line2(std::move(line2)),
        m_line1Number(line1Number),
        m_line2Number(line2Number) {}

  bool GetInfo(SatEntryInfo& key, wxString& name, wxString& designator) const override;
  bool GetNorad(int& norad) const override;
  wxArrayString GetLines() const override;
  int GetType() const override { return kEntryTle; }

  // The name, decoded as a text file's lines are.
  wxString GetName() const { return DecodeTextLine(m_name); }
  // The lines as text, decoded as a text file's lines are.
  wxString GetLine1() const { return DecodeTextLine(m_line1); }
  wxString GetLine2() const { return DecodeTextLine(m_line2); }
  // The lines as bytes. Element-set lines are ASCII, though a line the reader takes may hold any byte
  // outside the columns it checks; the entries of a large catalogue keep them so, which halves what a
  // load holds and converts nothing.
  const std::string& GetLine1Bytes() const { return m_line1; }
  const std::string& GetLine2Bytes() const { return m_line2; }
  // The file's line that holds line 1 or line 2 of the set (either may come first); 0 when the entry
  // was not read from a file.
  int GetLineNumberOf(int setLine) const;

 private:
  // Bytes, as the lines: a catalogue's names are decoded when they are asked for, not all at a load.
  std::string m_name;
  std::string m_line1;
  std::string m_line2;
  int m_line1Number = 0, m_line2Number = 0;
};

class SatFileEntryKep : public SatFileEntry {
 public:
  SatFileEntryKep() : SatFileEntry(SharedFileName(), 0) {}
  SatFileEntryKep(const wxString& line, const wxString& fileName, int lineNumber = 0)
      : SatFileEntry(fileName, lineNumber), m_line(EncodeUtf8(line)) {}
  // From the bytes of the line as the file holds them.
  SatFileEntryKep(std::string line, const wxString& fileName, int lineNumber)
      : SatFileEntry(fileName, lineNumber), m_line(std::move(line)) {}
  SatFileEntryKep(std::string line, SharedFileName fileName, int lineNumber)
      : SatFileEntry(std::move(fileName), lineNumber), m_line(std::move(line)) {}

  bool GetInfo(SatEntryInfo& key, wxString& name, wxString& designator) const override;
  bool GetNorad(int& norad) const override;
  wxArrayString GetLines() const override;
  int GetType() const override { return kEntryKep; }

  // The line as text (decoded as a text file's lines are).
  wxString GetLine() const { return DecodeTextLine(m_line); }
  const std::string& GetLineBytes() const { return m_line; }
  // The line as the table's reader (ParseKepLine) takes it; false, with why when asked, when it is no
  // element line.
  bool Parse(KepElements& out, KepFault* fault = nullptr) const;

 private:
  // The bytes: a table's names are often in an 8-bit code page, and what the reader quotes from a
  // refused line must be what the file holds.
  std::string m_line;
};

// Something in an element file that is not a usable element set: where it is and why. Columns are
// 1-based and inclusive, counted from the line's first character that is not blank (where element
// sets and table lines begin); 0 when the problem is the line as a whole or the whole file. The
// reason shows what it quotes of the file escaped (QuoteTextBytes).
struct ElementFileProblem {
  wxString fileName;
  int line = 0;  // 1-based; 0 for the whole file
  wxString reason;
  int firstColumn = 0, lastColumn = 0;
  // "line <n>, columns <a>-<b>" ("line <n>, column <a>", "line <n>"; "" for the whole file).
  wxString Where() const;
  // "<file>, <where>: <reason>" (or "<file>: <reason>").
  wxString Format() const;
};

// The problems of one load. Each file's first kListedPerFile problems are kept in full and the rest
// only counted: a file of a million broken lines must cost neither a million texts in memory nor a
// million lines in the boot log. Beside them each file's count of element sets (table lines) and of
// those lost, so that a message can say how much of it could not be loaded, and whether anything was
// lost at all: a line written twice costs nothing.
class ElementFileProblems {
 public:
  static constexpr int kListedPerFile = 10;

  // Counts a problem through which something of the file is not loaded; its reason is made
  // (makeReason()) only when the problem is listed.
  template <typename MakeReason>
  void Report(const wxString& fileName, int line, int firstColumn, int lastColumn, MakeReason makeReason) {
    Add(fileName, line, firstColumn, lastColumn, makeReason, true);
  }
  template <typename MakeReason>
  void Report(const wxString& fileName, int line, MakeReason makeReason) {
    Report(fileName, line, 0, 0, makeReason);
  }
  // The same for a problem that costs nothing: a line left out whose element set is read all the
  // same (a copy, a line of no set).
  template <typename MakeReason>
  void ReportIgnored(const wxString& fileName, int line, int firstColumn, int lastColumn, MakeReason makeReason) {
    Add(fileName, line, firstColumn, lastColumn, makeReason, false);
  }
  void push_back(const ElementFileProblem& p) {
    Report(p.fileName, p.line, p.firstColumn, p.lastColumn, [&p] { return p.reason; });
  }
  // A problem of the file as a whole, found once its lines are read: listed before the problems of
  // its lines, which it sums up.
  void ReportAboutFile(const wxString& fileName, const wxString& reason);
  // Adds to the file's count of element sets (table lines: `table`) and of those that cannot be
  // loaded.
  void CountSets(const wxString& fileName, bool table, long long sets, long long lost);

  // The listed problems, in the order they were reported.
  size_t size() const { return m_listed.size(); }
  bool empty() const { return m_listed.empty(); }
  const ElementFileProblem& operator[](size_t i) const { return m_listed[i]; }
  std::vector<ElementFileProblem>::const_iterator begin() const { return m_listed.begin(); }
  std::vector<ElementFileProblem>::const_iterator end() const { return m_listed.end(); }
  void clear();

  // Every problem of the file, listed or not.
  long long CountFor(const wxString& fileName) const;
  // Whether any problem costs something that is then not loaded.
  bool LosesAnything() const;
  // What the file's problems cost, and the first of them: "<lost> of <sets> element sets cannot be
  // loaded (<n> problems; the first, <where>: <reason>)" when sets were lost, however few or many
  // ("Keplerian element lines" for a table; the number of problems only where it is not the number of
  // sets lost), else "<n> problems (the first, <where>: <reason>)"; "the first: <reason>" for a problem
  // of the file as a whole. Of a single problem "(<where>: <reason>)". Empty for a file without
  // problems.
  wxString LossText(const wxString& fileName) const;
  // File by file: its listed problems, then one line that gives the number of those not listed.
  wxArrayString FormatLines() const;
  // Those lines in the boot log, each a warning.
  void AppendToBootLog() const;
  // One line per file for the user: "<file>: " and its LossText, or the problem itself for a file
  // that loses nothing through its one problem.
  wxArrayString SummaryLines() const;

 private:
  struct FileCount {
    wxString fileName;
    long long problems = 0;
    long long losing = 0;  // of the problems, those through which something is not loaded
    long long sets = 0, lostSets = 0;
    bool table = false;
  };
  FileCount& CountOf(const wxString& fileName);
  const FileCount* FindCount(const wxString& fileName) const;
  const ElementFileProblem* FirstListed(const wxString& fileName) const;
  template <typename MakeReason>
  void Add(const wxString& fileName, int line, int firstColumn, int lastColumn, MakeReason makeReason, bool loses) {
    FileCount& count = CountOf(fileName);
    if (loses) ++count.losing;
    if (++count.problems <= kListedPerFile)
      m_listed.push_back(ElementFileProblem{fileName, line, makeReason(), firstColumn, lastColumn});
  }

  std::vector<ElementFileProblem> m_listed;
  // Per file in the order of its first problem; loads name few files, so a list is enough.
  std::vector<FileCount> m_counts;
};

// The largest element file that is read. A whole catalogue holds a few MB, the history of a satellite
// over decades some tens; what is larger is no element file (a file a crash filled with NUL bytes, a
// disk image chosen by mistake) and is refused before it is read, rather than taking the memory and
// the start with it. No download is larger (kMaxDownloadBytes).
constexpr size_t kMaxElementFileBytes = size_t{64} << 20;
// The bytes of the element file at path, as every reader of element files reads them: false, with
// the reason (ReadFileBytes), for a file that cannot be read or is larger than kMaxElementFileBytes.
bool ReadElementFileData(const wxString& path, std::string& bytes, std::string* reason);

// Reads every two-line element set of the file at path (any line ends) and appends an entry per set
// to entries; fileName is recorded in each. wantedNorad -1 takes every set, another number only the
// sets of that number. A line 1 and a line 2 make a set only when they carry the same catalogue
// number (in either order). False, with nothing appended, only when the file cannot be opened. When
// problems is given, lines that look like element-set lines but cannot be one (wrong length), sets
// left without their other line (told by their number and name) and a name that no set follows at
// the end of the file are recorded there. Lines of nothing but blanks, form feeds, vertical tabs, NUL bytes and end-of-file marks
// (Ctrl-Z) are empty lines, and those characters are blanks at either end of a line.
bool ReadTleFile(const wxString& path, const wxString& fileName, std::vector<SatFileEntryTLE>& entries,
                 int wantedNorad, ElementFileProblems* problems = nullptr);
// The same for the bytes of an element file held in memory (a download before it is saved).
bool ReadTleBytes(const std::string& bytes, const wxString& fileName, std::vector<SatFileEntryTLE>& entries,
                  int wantedNorad, ElementFileProblems* problems = nullptr);
// The same for the data lines of a Keplerian element table.
bool ReadKepFile(const wxString& path, const wxString& fileName, std::vector<SatFileEntryKep>& entries,
                 int wantedNorad);
bool ReadKepBytes(const std::string& bytes, const wxString& fileName, std::vector<SatFileEntryKep>& entries,
                  int wantedNorad);
// What reading one element file's bytes gave: the load reads each listed file with it and the
// download check a received body before it is saved, so that the two cannot disagree. Entries whose
// element set or table line cannot make a satellite (broken columns, values no orbit has) are
// reported and not appended; a file in which no set (no table line) was found at all is reported as
// a whole, before its lines.
struct ElementFileReading {
  bool table = false;               // read as a Keplerian table
  size_t found = 0;                 // sets (table lines) the reader found, before their values were checked
  size_t kept = 0;                  // of those, appended: each makes a satellite
  // Sets that were never found whole: a line of them cut short or without its partner. Each is
  // reported; a set both of whose lines are broken counts once.
  size_t lost = 0;
  ElementFileProblem firstSkipped;  // why the first one found was not kept
  // The last line of the file completes no element set (a line cut short, a line without its
  // partner, a name that no set follows): the file was most likely cut short. Never for a table,
  // whose lines each stand alone.
  bool endsEarly = false;
  ElementFileProblem endProblem;
};
ElementFileReading ReadElementFileBytes(const std::string& bytes, const wxString& fileName,
                                        std::vector<SatFileEntryTLE>& tles, std::vector<SatFileEntryKep>& keps,
                                        ElementFileProblems& problems);
// The same reading set by set: each entry that ReadElementFileBytes would append is handed to takeTle
// (takeKep) as soon as it is read, and nothing is collected, so that a caller that only needs to know
// what the file holds keeps one set at a time however large the file. Either may be empty.
ElementFileReading ReadElementFileSets(const std::string& bytes, const wxString& fileName,
                                       const std::function<void(const SatFileEntryTLE&)>& takeTle,
                                       const std::function<void(const SatFileEntryKep&)>& takeKep,
                                       ElementFileProblems& problems);

// The element file at path, read (ReadElementFileData) and its sets appended as ReadElementFileBytes
// appends them; a file that cannot be read is reported (UnreadFileText with "Can't open file"), and
// `read` (when given) set to whether it was read.
ElementFileReading LoadElementFile(const wxString& path, const wxString& fileName,
                                   std::vector<SatFileEntryTLE>& tles, std::vector<SatFileEntryKep>& keps,
                                   ElementFileProblems& problems, bool* read = nullptr);
// What the satellite database loads of the named files of the element directory, in their order:
// each file read by LoadElementFile, then a set met again dropped (DropRepeatedSets). Whatever lists
// the sets that a load would make satellites of reads them so.
void LoadElementFiles(const wxString& directory, const wxArrayString& names, std::vector<SatFileEntryTLE>& tles,
                      std::vector<SatFileEntryKep>& keps, ElementFileProblems& problems);

// The message that tells the user what a load left out, file by file (empty when nothing).
wxString FormatLoadProblemsMessage(const ElementFileProblems& problems);
// The same element set met again, in another file or twice in one (two lines equal to an earlier
// set's), is the same satellite: the later copies are removed, so that it is loaded, listed and
// searched once. Sets of the same satellite at other epochs stay, the element history is made of
// them. Returns how many were removed. A copy within one file is reported in `problems` (when given)
// as costing nothing, and no longer counted among the file's sets.
size_t DropRepeatedSets(std::vector<SatFileEntryTLE>& entries, ElementFileProblems* problems = nullptr);
// True for a Keplerian element table; false for a two-line element file and a file that cannot be
// opened.
bool IsKepFile(const wxString& path);
// The same test on the bytes of a file held in memory.
bool IsKepBytes(const std::string& bytes);

// Why an element file of this name cannot be loaded, or "" when it can. The list of loaded files is
// stored with "|" between the names and the user's catalogue keeps a name between bars, each read
// back with blanks at the ends removed: a name with "|", with a blank at either end or with a line
// break would come back as another name, and the satellites chosen from it would be lost. Both are
// UTF-8 text, so a name whose bytes are not UTF-8 cannot be kept either.
wxString ElementFileNameProblem(const wxString& name);

// The element directory and a file name joined with exactly one "/".
wxString ElementFilePath(const wxString& directory, const wxString& fileName);

// Finds the element set of the key in its file in directory; false when the file cannot be read or
// no longer holds it as a set the load would keep (out unchanged).
bool LookupTleEntry(const wxString& directory, const SatEntryInfo& key, SatFileEntryTLE& out);
bool LookupKepEntry(const wxString& directory, const SatEntryInfo& key, SatFileEntryKep& out);
// The same in the bytes of the key's file, read already.
bool FindTleEntry(const std::string& bytes, const SatEntryInfo& key, SatFileEntryTLE& out);
bool FindKepEntry(const std::string& bytes, const SatEntryInfo& key, SatFileEntryKep& out);
// Appends name, line 1 and line 2 (two-line) or the table line (Keplerian) when found.
bool GetTleElementLines(const wxString& directory, const SatEntryInfo& key, wxArrayString& lines);
bool GetKepElementLines(const wxString& directory, const SatEntryInfo& key, wxArrayString& lines);

// "DDMMYYYY" followed by "hhmmss" and an optional fraction of a second.
bool ParseKepDateTime(const std::string& text, DateTimeFields& out);
// 98067001 -> "1998-067001"; any number that is not eight digits long -> "".
wxString FormatKepDesignator(int designator);

