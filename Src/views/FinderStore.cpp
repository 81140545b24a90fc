#include "views/FinderStore.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <utility>

#include "core/BootLog.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "settings/GridItem.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/Var.h"

namespace {
const char* const kEyepieceSection = "Eyepieces";
const char* const kCcdSection = "CCDs";
// Every digit a typed or stored number has (the file keeps ten): a row left alone reads back as the
// entry it shows, and an OK without a change leaves its line as it is.
const char* const kGridNumberFormat = "%.15g";
// Enough digits that a value typed in the dialog comes back unchanged, few enough to keep the file
// readable.
constexpr int kFilePrecision = 10;
const char* const kBlanks = " \t";

struct NumberField {
  const char* name;
  double* value;
  const NumberRange* range;  // null: any number (the reserved fields, which nothing reads)
};

NumberRange MakeRange(double lowest, double highest) {
  NumberRange range;
  range.Set(lowest, highest, RangeWords(lowest, highest, "degrees"));
  // A cell of the grid, not a field of a given width: the range alone decides.
  range.SetFieldless();
  return range;
}

wxString BoolField(bool value) { return IntToStdString(value ? 1 : 0); }
wxString NumberText(double value) { return DoubleToStdString(value, kFilePrecision); }

// status, the numbers, description, drawCenter, red, green, blue, alignType.
wxString JoinFields(const Finder& entry, std::initializer_list<double> numbers, const wxString& description) {
  wxArrayString fields;
  fields.Add(BoolField(entry.status));
  for (double v : numbers) fields.Add(NumberText(v));
  fields.Add(description);
  fields.Add(BoolField(entry.drawCenter));
  fields.Add(IntToStdString(entry.red));
  fields.Add(IntToStdString(entry.green));
  fields.Add(IntToStdString(entry.blue));
  fields.Add(IntToStdString(entry.alignType));
  return JoinStrings(fields, ", ");
}

unsigned char ColourByte(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

// Reads one line into the entry. Whatever the outcome, the colour (components not read count as 0)
// and the description are set once the line has the right number of fields. `why` says what was
// wrong.
bool ParseFinderLine(const wxString& line, Finder& entry, std::initializer_list<NumberField> numbers,
                     wxString& description, wxString* why) {
  std::vector<std::string> pieces = SplitStd(WxToStdString(line), ",");
  // The blank after each comma belongs to the separator, not to the next field.
  for (std::string& p : pieces) p.erase(0, std::min(p.find_first_not_of(kBlanks), p.size()));
  const size_t expected = numbers.size() + 7;
  if (pieces.size() != expected) {
    if (why) *why = wxString::Format("%d fields expected, %d found", static_cast<int>(expected),
                                     static_cast<int>(pieces.size()));
    return false;
  }
  const size_t descriptionIndex = numbers.size() + 1;
  int rgb[3] = {0, 0, 0};
  wxString fault;
  auto bad = [&](size_t index, const char* name, const char* kind) {
    fault = wxString::Format("field %d (%s) is not %s: [", static_cast<int>(index + 1), name, kind) +
            StdToWxString(LineForMessage(pieces[index])) + "]";
    return false;
  };
  auto parse = [&]() {
    bool flag = false;
    if (!ParseStdBool(pieces[0], flag)) return bad(0, "status", "0 or 1");
    entry.status = flag;
    size_t i = 1;
    for (const NumberField& n : numbers) {
      double v;
      if (!ParseStdDouble(pieces[i], v)) return bad(i, n.name, "a number");
      if (n.range && !n.range->Takes(v)) {
        // In the words every refused number is told with, the first one lowered for the sentence.
        wxString why = n.range->Why(v, "%g", "%g");
        if (!why.empty()) why[0] = wxTolower(why[0]);
        fault = wxString::Format("field %d (%s) is ", static_cast<int>(i + 1), n.name) + why + ": [" +
                StdToWxString(LineForMessage(pieces[i])) + "]";
        return false;
      }
      *n.value = v;
      ++i;
    }
    i = descriptionIndex + 1;
    if (!ParseStdBool(pieces[i], flag)) return bad(i, "drawCenter", "0 or 1");
    entry.drawCenter = flag;
    const char* const colourNames[3] = {"red", "green", "blue"};
    for (int c = 0; c < 3; ++c)
      if (!ParseStdInt(pieces[++i], rgb[c])) return bad(i, colourNames[c], "an integer");
    if (!ParseStdInt(pieces[++i], entry.alignType)) return bad(i, "alignType", "an integer");
    return true;
  };
  const bool ok = parse();
  entry.red = ColourByte(rgb[0]);
  entry.green = ColourByte(rgb[1]);
  entry.blue = ColourByte(rgb[2]);
  description = StdToWxString(pieces[descriptionIndex]);
  if (why) *why = fault;
  return ok;
}

bool ParseEyepiece(const wxString& line, Eyepiece& e, wxString* why) {
  return ParseFinderLine(line, e,
                         {{"field", &e.field, &FinderSizeRange()},
                          {"reserved1", &e.reserved1, nullptr},
                          {"reserved2", &e.reserved2, nullptr}},
                         e.description, why);
}

bool ParseCcd(const wxString& line, CCD& c, wxString* why) {
  return ParseFinderLine(line, c,
                         {{"width", &c.width, &FinderSizeRange()},
                          {"height", &c.height, &FinderSizeRange()},
                          {"rotation", &c.rotation, &FinderRotationRange()},
                          {"reserved", &c.reserved, nullptr}},
                         c.description, why);
}

template <typename Entry>
bool LoadList(const wxString& section, std::vector<Entry>& list, wxArrayString* messages,
              bool (*parse)(const wxString&, Entry&, wxString*)) {
  CIniFile* file = g_options ? g_options->GetIniFile(section) : nullptr;
  if (!file) return false;
  const wxString fileName = "Ini/" + section.Lower() + ".ini";
  SkippedLines skipped(fileName, messages, true);
  for (size_t i = 0; i < file->GetLineCount(); ++i) {
    wxString line = file->GetLine(i);
    line.Trim(true).Trim(false);
    if (line.empty() || IsCommentLine(line)) continue;
    Entry entry;
    wxString why;
    if (parse(line, entry, &why)) {
      list.push_back(entry);
      continue;
    }
    // The line gives no entry but stays in the file: say which and why, with its text, so that it
    // can be mended. The line cut to a length a message can show, its control characters (a NUL
    // would cut the text short in a box) written as \xNN.
    skipped.Skip(i + 1, [&] { return WhyWithLine(why, line); });
  }
  return true;
}

// The list goes into the buffer as records: comments and lines that give no entry stay, and an
// entry read from a line keeps that line as it stands.
template <typename Entry>
void SaveList(const wxString& section, const std::vector<Entry>& list,
              bool (*parse)(const wxString&, Entry&, wxString*)) {
  CIniFile* file = g_options ? g_options->GetIniFile(section) : nullptr;
  if (!file) return;
  std::vector<TextRecord> records;
  for (const Entry& entry : list) records.push_back(TextRecord{wxString(), entry.ToLine()});
  auto read = [parse](const wxString& raw, wxString& group, wxString& text) {
    wxString line = raw;
    line.Trim(true).Trim(false);
    Entry entry;
    if (line.empty() || IsCommentLine(line) || !parse(line, entry, nullptr)) return false;
    group.clear();
    text = entry.ToLine();
    return true;
  };
  MergeRecords(*file, wxArrayString(), records, read, false);
}
}  // namespace

const NumberRange& FinderSizeRange() {
  static const NumberRange range = MakeRange(0.0, 180.0);
  return range;
}

const NumberRange& FinderRotationRange() {
  static const NumberRange range = MakeRange(-360.0, 360.0);
  return range;
}

std::string DoubleToStdString(double value, int precision) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(precision);
  out << value;
  return out.str();
}

wxString Eyepiece::ToLine() const { return JoinFields(*this, {field, reserved1, reserved2}, description); }

void Eyepiece::BindToGrid(GridItem& item) {
  item.AddBool("status", &status);
  item.AddDouble("field", &field, 1.0, kGridNumberFormat, &FinderSizeRange());
  item.AddString("description", &description);
}

bool Eyepiece::ParseEyepieceLine(const wxString& line) { return ParseEyepiece(line, *this, nullptr); }

wxString CCD::ToLine() const { return JoinFields(*this, {width, height, rotation, reserved}, description); }

void CCD::BindToGrid(GridItem& item) {
  item.AddBool("status", &status);
  item.AddDouble("width", &width, 1.0, kGridNumberFormat, &FinderSizeRange());
  item.AddDouble("height", &height, 1.0, kGridNumberFormat, &FinderSizeRange());
  item.AddDouble("rotation", &rotation, 1.0, kGridNumberFormat, &FinderRotationRange());
  item.AddString("description", &description);
}

bool CCD::ParseCcdLine(const wxString& line) { return ParseCcd(line, *this, nullptr); }

bool LoadEyepieces(const wxString& section, EyepieceList& list, wxArrayString* messages) {
  return LoadList<Eyepiece>(section, list, messages, ParseEyepiece);
}

bool LoadCcds(const wxString& section, CcdList& list, wxArrayString* messages) {
  return LoadList<CCD>(section, list, messages, ParseCcd);
}

void SaveEyepieces(const wxString& section, const EyepieceList& list) { SaveList(section, list, ParseEyepiece); }
void SaveCcds(const wxString& section, const CcdList& list) { SaveList(section, list, ParseCcd); }

namespace {
template <typename Entry>
std::vector<wxString> LinesOf(const std::vector<Entry>& list) {
  std::vector<wxString> lines;
  for (const Entry& entry : list) lines.push_back(entry.ToLine());
  return lines;
}

// The user asked for this save: a list that changed is on disk now, and a failure is his to hear of.
// A list as it was loaded or last saved is left alone, so that a file that could not be read (its list
// came up empty) holds up no save of the other list.
// A list that could not be written is not left in its buffer either: no later write (another
// window's save, the end of the program) may take there what the user may still cancel.
template <typename Entry>
bool SaveChangedList(const wxString& section, const std::vector<Entry>& list, std::vector<Entry>& stored,
                     void (*save)(const wxString&, const std::vector<Entry>&), wxString* error) {
  if (LinesOf(list) == LinesOf(stored)) return true;
  CIniFile* buffer = g_options->GetIniFile(section);
  const wxArrayString before = buffer ? buffer->GetLines() : wxArrayString();
  save(section, list);
  if (!g_options->FlushIniFile(section, error)) {
    if (buffer) buffer->SetLines(before);
    return false;
  }
  stored = list;
  return true;
}

// The list as it was loaded or last saved, when it holds anything else; false when it did not.
template <typename Entry>
bool TakeBackList(std::vector<Entry>& list, const std::vector<Entry>& stored) {
  if (LinesOf(list) == LinesOf(stored)) return false;
  list = stored;
  return true;
}
}  // namespace

CFinderStore::CFinderStore() {
  LoadEyepieces(kEyepieceSection, m_eyepieces, &m_messages);
  LoadCcds(kCcdSection, m_ccds, &m_messages);
  m_storedEyepieces = m_eyepieces;
  m_storedCcds = m_ccds;
}

bool CFinderStore::Save(wxString* error) {
  if (!g_options) return false;
  const bool eyepieces = SaveChangedList(kEyepieceSection, m_eyepieces, m_storedEyepieces, SaveEyepieces, error);
  const bool ccds = SaveChangedList(kCcdSection, m_ccds, m_storedCcds, SaveCcds, error);
  return eyepieces && ccds;
}

bool CFinderStore::TakeBackUnsaved() {
  const bool eyepieces = TakeBackList(m_eyepieces, m_storedEyepieces);
  const bool ccds = TakeBackList(m_ccds, m_storedCcds);
  return eyepieces || ccds;
}
