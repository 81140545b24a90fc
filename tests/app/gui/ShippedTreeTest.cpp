// The shipped working-directory tree as a whole: the program starts in a copy of it, and every file in it
// goes through the reader that reads it at run time without one message (boot-log line, toolkit log
// error or warning, reader failure, line left unread). A file that no reader takes must be named in the
// table of files whose readers are not built yet, so a new shipped file cannot slip by unread.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <Inventor/SbImage.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SoDB.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "ViewPages.h"
#include "GuiWait.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/ToolBar.h"
#include "astro/AstroEngine.h"
#include "astro/StarNames.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "mapview/MapPanel.h"
#include "views/GLTextFont.h"
#include "views/SkyView.h"
#include "observations/Measurement.h"
#include "satellites/ElementFiles.h"
#include "satellites/FlareMirrors.h"
#include "satellites/RadioFreqs.h"
#include "satellites/SatDatabase.h"
#include "satellites/Satellite.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "settings/BoolChoiceVar.h"
#include "settings/FilterVar.h"
#include "settings/IniFile.h"
#include "settings/LangTable.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/Var.h"
#include "views/FinderStore.h"

namespace fs = std::filesystem;

namespace {

// Files of data/ by their path below it, "/" separated; the documentation and the empty-folder
// markers are no data.
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  const fs::path root(kvtest::ShippedPath(""));
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name == ".gitkeep" || entry.path().extension() == ".md") continue;
    files.push_back(entry.path().lexically_relative(root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Lines that hold data: not blank and not starting with the file's comment mark.
int DataLines(const std::string& relative, const std::string& commentMark = std::string()) {
  int n = 0;
  for (const std::string& line : Lines(kvtest::ReadFile(relative))) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (!commentMark.empty() && line.compare(0, commentMark.size(), commentMark) == 0) continue;
    ++n;
  }
  return n;
}

int LinesStartingWith(const std::string& relative, const std::string& start) {
  int n = 0;
  for (const std::string& line : Lines(kvtest::ReadFile(relative))) n += line.compare(0, start.size(), start) == 0;
  return n;
}

std::string Stem(const std::string& relative) { return fs::path(relative).stem().string(); }
std::string FileName(const std::string& relative) { return fs::path(relative).filename().string(); }
std::string Folder(const std::string& relative) { return fs::path(relative).parent_path().filename().string(); }

std::string Expect(bool ok, const std::string& what) { return ok ? std::string() : what; }

template <class T>
std::string ExpectCount(T got, T wanted, const std::string& what) {
  if (got == wanted) return std::string();
  std::ostringstream s;
  s << what << ": " << got << ", wanted " << wanted;
  return s.str();
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// A picture through the program's own loading path: the name resolved against the working directory
// (either case of "Bitmaps/"), then decoded by the toolkit as the type the program asks for. The
// toolkit decodes a cut-off BMP or JPEG without a word, so their ends are checked first.
std::string LoadPicture(const std::string& relative, wxBitmapType type, const wxSize& size = wxDefaultSize) {
  const std::string bytes = kvtest::ReadFile(relative);
  if (type == wxBITMAP_TYPE_BMP && (bytes.size() < 6 || Le(bytes, 2, 4) != bytes.size()))
    return "BMP length differs from the file's";
  if (type == wxBITMAP_TYPE_JPEG && (bytes.size() < 4 || bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") != 0))
    return "JPEG without its end marker";
  wxBitmap picture;
  if (!picture.LoadFile(ResolvePath(wxString::FromUTF8(relative)), type)) return "does not load as its type";
  if (size != wxDefaultSize && picture.GetSize() != size) return "is not 16 x 16";
  return std::string();
}

// A picture as the scene's image reader reads it for the overlay layers' textures; "" when it holds
// pixels.
std::string ReadSceneImage(const wxString& path, int& components) {
  SoDB::init();
  SbImage image;
  if (!image.readFile(path.utf8_str().data())) return "does not read";
  SbVec2s size;
  if (!image.getValue(size, components) || size[0] <= 0 || size[1] <= 0) return "holds no pixels";
  return std::string();
}

// A texture of the sky and chart views through their loading path: the name resolved as above, then
// the scene's image reader, which is as silent about a cut-off JPEG.
std::string LoadTexturePicture(const std::string& relative) {
  const std::string bytes = kvtest::ReadFile(relative);
  const bool jpeg = fs::path(relative).extension() == ".jpg";
  if (jpeg && (bytes.size() < 4 || bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") != 0))
    return "JPEG without its end marker";
  int components = 0;
  const std::string problem = ReadSceneImage(ResolvePath(wxString::FromUTF8(relative)), components);
  if (!problem.empty()) return problem;
  return Expect(components >= 1 && components <= 4, "has an unusable number of components");
}

// A satellite sprite under the name the sprite layer asks for ("Bitmaps/" and the file name), read as
// the scene's image reader reads it: the layer uploads it with its alpha channel.
std::string SpriteProblem(const std::string& relative) {
  const wxString asked = "Bitmaps/" + wxString::FromUTF8(FileName(relative));
  const wxString path = ResolvePath(asked);
  if (path != wxString::FromUTF8(relative)) return "the layer's name resolves to " + path.utf8_string();
  int components = 0;
  const std::string problem = ReadSceneImage(path, components);
  if (!problem.empty()) return problem;
  return Expect(components == 4, "has no alpha channel");
}

wxBitmapType TypeByExtension(const std::string& relative) {
  const std::string ext = fs::path(relative).extension().string();
  if (ext == ".png") return wxBITMAP_TYPE_PNG;
  if (ext == ".jpg") return wxBITMAP_TYPE_JPEG;
  return wxBITMAP_TYPE_BMP;
}

// The sound layer hands the file to the desktop's sound service, which reads RIFF/WAVE files of PCM
// samples, 8 or 16 bits, mono or stereo. Checked chunk by chunk, so that a length running past the
// end of the file shows.
std::string WaveProblem(const std::string& relative) {
  const std::string b = kvtest::ReadFile(relative);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return "is no RIFF/WAVE file";
  if (Le(b, 4, 4) + 8 != b.size()) return "RIFF length differs from the file's";
  bool format = false, data = false;
  uint32_t frameBytes = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t length = Le(b, at + 4, 4);
    if (at + 8 + length > b.size()) return id + " chunk runs past the end";
    if (id == "fmt ") {
      if (length < 16) return "fmt chunk too short";
      const uint32_t tag = Le(b, at + 8, 2), channels = Le(b, at + 10, 2), rate = Le(b, at + 12, 4);
      const uint32_t align = Le(b, at + 20, 2), bits = Le(b, at + 22, 2);
      if (tag != 1) return "not PCM";
      if (channels < 1 || channels > 2 || rate == 0 || (bits != 8 && bits != 16)) return "unplayable sample format";
      frameBytes = channels * bits / 8;
      if (align != frameBytes) return "block alignment differs from the sample format";
      format = true;
    } else if (id == "data") {
      if (!format) return "data before fmt";
      if (length == 0 || length % frameBytes != 0) return "data is not a whole number of frames";
      data = true;
    }
    at += 8 + length + (length & 1);
  }
  return Expect(format && data, "fmt or data chunk missing");
}

// Files whose only readers are not built yet (none now; a file shipped ahead of its reader goes
// here). Every file listed must be shipped.
const std::map<std::string, std::string>& NotReadYet() {
  static const std::map<std::string, std::string> table;
  return table;
}

// The overlay font as the started sky view builds it in its own GL context, and every character the
// views draw with it (the degree sign and the Cyrillic letters) present in the file.
std::string FontProblem(const std::string& relative) {
  C3DPanel* sky = apptest::FindViewPage<C3DPanel>();
  if (!sky || !sky->GetTextFont()) return "the sky view holds no text font";
  g_mainFrame->GetNotebook()->SetSelection(g_mainFrame->GetNotebook()->FindPage(sky));
  GLTextFont* font = sky->GetTextFont();
  if (!kvtest::WaitUntil([&] { return font->GetListBase() != 0 || !font->GetError().empty(); }))
    return "the sky view never built its glyphs";
  if (!font->GetError().empty()) return font->GetError();
  FT_Library library;
  if (FT_Init_FreeType(&library)) return "no FreeType";
  FT_Face face;
  std::string problem;
  if (FT_New_Face(library, kvtest::ShippedPath(relative).c_str(), 0, &face)) {
    problem = "FreeType cannot open it";
  } else {
    std::vector<FT_ULong> wanted = {0xB0};
    for (FT_ULong c = 0x410; c <= 0x44F; ++c) wanted.push_back(c);
    for (FT_ULong c : wanted)
      if (FT_Get_Char_Index(face, c) == 0) problem = "no glyph for U+" + std::to_string(c);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return problem;
}

// One reader of the program: the files it takes and what it made of one of them ("" when all of it
// arrived).
struct Reader {
  std::string name;
  std::function<bool(const std::string&)> takes;
  std::function<std::string(const std::string&)> check;
};

// An element file read as the database dialog and the orbit evolution chart read one: every set taken.
std::string ReadsAsElementFile(const std::string& f) {
  std::vector<SatFileEntryTLE> entries;
  ElementFileProblems problems;
  if (!ReadTleFile(f, FileName(f), entries, -1, &problems)) return "does not open";
  if (!problems.empty()) return "problem: " + problems[0].Format().utf8_string();
  return ExpectCount(static_cast<int>(entries.size()), LinesStartingWith(f, "1 "), "element sets");
}

bool Under(const std::string& relative, const std::string& folder, const std::string& ext) {
  return relative.compare(0, folder.size(), folder) == 0 && fs::path(relative).extension() == ext &&
         relative.find('/', folder.size()) == std::string::npos;
}

bool Is(const std::string& relative, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return relative == n; });
}

bool InLanguageFolder(const std::string& relative, const char* file) {
  return relative.compare(0, 10, "Languages/") == 0 && FileName(relative) == file &&
         std::count(relative.begin(), relative.end(), '/') == 2;
}

// The readers, checked against the program started in the tree (g_options, g_astroEngine,
// g_satDatabase) or, for readers the start-up does not run, called on the file.
std::vector<Reader> Readers() {
  std::vector<Reader> r;
  // The options object's settings and the satellite filter's, which keeps its own.
  r.push_back({"settings",
               [](const std::string& f) {
                 return Under(f, "Ini/", ".ini") &&
                        !Is(f, {"Ini/eyepieces.ini", "Ini/ccds.ini", "Ini/ephemeris.ini", "Ini/orbitevolution.ini"});
               },
               [](const std::string& f) {
                 CSatFilterSettings filter(g_options);
                 std::vector<CVar*> all = {filter.inclination, filter.period,       filter.apogee,
                                           filter.perigee,     filter.eccentricity, filter.magnitudeKnown};
                 for (int i = 0; i < g_options->GetVarCount(); ++i) all.push_back(g_options->GetVar(i));
                 int vars = 0;
                 std::string problems;
                 for (CVar* var : all) {
                   if (var->GetSection().Lower().utf8_string() != Stem(f)) continue;
                   ++vars;
                   if (var->IsLineMissing() || !var->GetMessages().empty()) problems += var->GetName().utf8_string() + " ";
                 }
                 if (vars == 0) return std::string("no setting reads it");
                 return Expect(problems.empty(), "lines not read: " + problems);
               }});
  // The settings of the ephemeris and orbit evolution dialogs, which keep their own. Each of the two
  // files opens every form of both dialogs, so that either file missing is seen: opening reads every
  // line without a warning, and closing finds every line it writes already there.
  r.push_back({"dialog settings", [](const std::string& f) { return Is(f, {"Ini/ephemeris.ini", "Ini/orbitevolution.ini"}); },
               [](const std::string&) {
                 if (g_satDatabase->GetSatCount() == 0) return std::string("no satellite to open the dialogs with");
                 std::vector<CIniFile*> inis = {g_options->GetIniFile("Ephemeris"), g_options->GetIniFile("OrbitEvolution")};
                 std::vector<size_t> linesBefore;
                 for (CIniFile* ini : inis) linesBefore.push_back(ini ? ini->GetLineCount() : 0);
                 const size_t logBefore = Lines(kvtest::ReadFile(kBootLogName)).size();
                 const std::pair<wxDialog*, int> forms[] = {{new CEphemerisDlg(nullptr, -1, 2461387.5), wxID_OK},
                                                            {new CEphemerisDlg(nullptr, 0, 2461387.5), wxID_OK},
                                                            {new ElementsChartDlg(nullptr, 0), ID_CHART_CLOSE}};
                 for (const auto& [form, closeId] : forms) {
                   kvtest::Press(form, closeId);
                   form->Destroy();
                 }
                 std::string problems;
                 const std::vector<std::string> log = Lines(kvtest::ReadFile(kBootLogName));
                 for (size_t i = logBefore; i < log.size(); ++i) problems += "boot log: " + log[i] + "\n";
                 // What closing writes is the shipped line, byte for byte.
                 const char* shipped[] = {"Ini/ephemeris.ini", "Ini/orbitevolution.ini"};
                 for (size_t i = 0; i < inis.size(); ++i) {
                   if (!inis[i] || inis[i]->GetLineCount() != linesBefore[i]) {
                     problems += std::string(shipped[i]) + ": closing added lines\n";
                     continue;
                   }
                   const std::vector<std::string> lines = Lines(kvtest::ReadFile(shipped[i]));
                   for (size_t l = 0; l < lines.size() && l < inis[i]->GetLineCount(); ++l)
                     if (inis[i]->GetLine(l).utf8_string() != lines[l])
                       problems += std::string(shipped[i]) + " written as: " + inis[i]->GetLine(l).utf8_string() + "\n";
                 }
                 return problems;
               }});
  r.push_back({"language table", [](const std::string& f) { return InLanguageFolder(f, "lang.dat"); },
               [](const std::string& f) {
                 CLangTable table;
                 if (!table.Load(Folder(f))) return std::string("does not load");
                 if (!table.GetMessages().empty()) return "message: " + table.GetMessages()[0].utf8_string();
                 return ExpectCount(table.GetCount(), static_cast<size_t>(DataLines(f, "//")), "texts");
               }});
  // The star names of each language folder, with the shared cross-references.
  r.push_back({"star names",
               [](const std::string& f) {
                 return InLanguageFolder(f, "alp.dat") || InLanguageFolder(f, "connames.dat") ||
                        InLanguageFolder(f, "starnames.dat") || Is(f, {"StarCatalogs/refs.dat", "StarCatalogs/cons.dat"});
               },
               [](const std::string& f) {
                 const std::string language =
                     f.compare(0, 10, "Languages/") == 0 ? "Languages/" + Folder(f) + "/" : std::string("Languages/english/");
                 CStarNames names(std::string(), language);
                 if (!names.GetErrors().empty()) return "message: " + names.GetErrors()[0].utf8_string();
                 const std::string file = FileName(f);
                 if (file == "alp.dat") return ExpectCount(names.GetGreekLetterCount(), DataLines(f), "Greek letters");
                 if (file == "connames.dat" || file == "cons.dat")
                   return ExpectCount(names.GetConstellationCount(), DataLines(f), "constellations");
                 if (file == "starnames.dat")
                   return ExpectCount(static_cast<int>(names.GetStarNames().size()), DataLines(f), "star names");
                 return ExpectCount(names.GetHRRecordCount(), DataLines(f), "cross-references");
               }});
  r.push_back({"star catalogues",
               [](const std::string& f) {
                 return Is(f, {"StarCatalogs/zonesb.dat", "StarCatalogs/zoness.dat", "StarCatalogs/BSC/bsc.cat"});
               },
               [](const std::string& f) {
                 if (!g_astroEngine->HasZones()) return std::string("zone tables not loaded");
                 const catlayout::ZoneTables& zones = g_astroEngine->GetZoneTables();
                 const auto size = static_cast<size_t>(fs::file_size(f));
                 if (FileName(f) == "zonesb.dat") return ExpectCount(zones.ZoneCount() * catlayout::kZoneRecordSize, size, "zone bytes");
                 if (FileName(f) == "zoness.dat")
                   return ExpectCount(zones.SubZoneCount() * catlayout::kSubZoneRecordSize, size, "subzone bytes");
                 CBSCStarCat* bsc = g_astroEngine->GetBSC();
                 if (!bsc) return std::string("not loaded");
                 if (bsc->GetSkippedCount() != 0) return std::string("records skipped");
                 return ExpectCount(bsc->GetStarCount() * catlayout::kBscRecordSize, size, "star bytes");
               }});
  r.push_back({"constellation figures", [](const std::string& f) { return f == "Data/conlines.dat"; },
               [](const std::string& f) {
                 int ends = 0;
                 for (const auto& figure : g_astroEngine->GetConstellationFigures()) ends += figure->GetStarCount();
                 return ExpectCount(ends, 2 * DataLines(f), "segment ends on catalogue stars");
               }});
  r.push_back({"Milky Way outline", [](const std::string& f) { return f == "Data/Milkyway.sol"; },
               [](const std::string& f) {
                 size_t points = 0;
                 for (const auto& line : g_astroEngine->GetMilkyWay()) points += line.size();
                 return ExpectCount(points, static_cast<size_t>(DataLines(f, ";")), "points");
               }});
  // Element files of the list in the settings, read into the satellite database at start-up; the
  // others are there for the database dialog to add, and read as it reads them.
  r.push_back({"satellite database", [](const std::string& f) { return Under(f, "tle/", ".txt"); },
               [](const std::string& f) {
                 if (g_options->LoadTles->GetItems().Index(FileName(f)) == wxNOT_FOUND) return ReadsAsElementFile(f);
                 int sats = 0;
                 for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) sats += g_satDatabase->GetSat(i)->GetFileName() == FileName(f);
                 return ExpectCount(sats, LinesStartingWith(f, "1 "), "satellites");
               }});
  // Element histories, read by the orbit evolution chart.
  r.push_back({"element history", [](const std::string& f) { return Under(f, "tle/history/", ".txt"); },
               ReadsAsElementFile});
  r.push_back({"satellite magnitudes", [](const std::string& f) { return f == "Data/tolvanenames"; },
               [](const std::string& f) {
                 int known = 0;
                 for (const std::string& line : Lines(kvtest::ReadFile(f)))
                   known += !line.empty() && g_satDatabase->GetStdMagnitude(std::atoi(line.substr(0, 5).c_str())) < 999.0;
                 return ExpectCount(known, DataLines(f), "satellites with a magnitude");
               }});
  r.push_back({"flare mirrors", [](const std::string& f) { return f == "Data/flares.dat"; },
               [](const std::string& f) {
                 MirrorTable table;
                 if (!LoadMirrorFile(f, table)) return std::string("does not open");
                 size_t mirrors = 0;
                 for (const auto& e : table) mirrors += e.second.size();
                 return ExpectCount(mirrors, static_cast<size_t>(DataLines(f, "//")), "mirrors");
               }});
  r.push_back({"Iridium status list", [](const std::string& f) { return f == "Data/iridium_status.dat"; },
               [](const std::string& f) {
                 const IridiumStatusList& list = g_satDatabase->GetIridiumStatus();
                 if (!list.IsLoaded()) return std::string("not loaded");
                 return ExpectCount(list.entries.size(), static_cast<size_t>(DataLines(f, "//")), "entries");
               }});
  r.push_back({"radio frequencies", [](const std::string& f) { return f == "Data/freqs.dat"; },
               [](const std::string& f) {
                 FreqTable table;
                 if (!LoadFreqFile(f, table)) return std::string("does not open");
                 size_t rows = 0;
                 for (const auto& e : table) rows += e.second.size();
                 return ExpectCount(rows, static_cast<size_t>(DataLines(f, "//")), "frequencies");
               }});
  // The observing stations of imported measurements, read the way every import reads them. Lines
  // shorter than a station line are the file's explanations.
  r.push_back({"observing stations", [](const std::string& f) { return f == "Data/STATIONS.IN"; },
               [](const std::string& f) {
                 MeasSet set;
                 MeasLines messages;
                 if (!set.LoadLines(MeasLines(), messages)) return "message: " + messages[0];
                 int stationLines = 0;
                 for (const std::string& line : Lines(kvtest::ReadFile(f)))
                   stationLines += TrimStd(" \t\r\n", line).size() >= 35;
                 return ExpectCount(static_cast<int>(set.stations.size()), stationLines, "stations");
               }});
  r.push_back({"observer sites", [](const std::string& f) { return f == "Data/observer.dat"; },
               [](const std::string& f) {
                 CObserverList* sites = g_options->GetObserverList();
                 if (!sites->GetLoadMessages().empty()) return "message: " + sites->GetLoadMessages()[0].utf8_string();
                 return ExpectCount(sites->Count(), DataLines(f, "#"), "sites");
               }});
  r.push_back({"field-of-view presets", [](const std::string& f) { return f == "Data/fovpresets.dat"; },
               [](const std::string& f) {
                 if (!g_options->GetFovPresetMessages().empty())
                   return "message: " + g_options->GetFovPresetMessages()[0].utf8_string();
                 return ExpectCount(g_options->GetFovPresets()->Count(), DataLines(f, "#"), "presets");
               }});
  // The eyepieces and CCDs of the main window's finder equipment.
  r.push_back({"finder equipment", [](const std::string& f) { return Is(f, {"Ini/eyepieces.ini", "Ini/ccds.ini"}); },
               [](const std::string& f) {
                 const CFinderStore* store = g_mainFrame->GetFinderStore();
                 if (!store) return std::string("no store");
                 if (!store->GetMessages().empty()) return "message: " + store->GetMessages()[0].utf8_string();
                 const size_t entries = f == "Ini/eyepieces.ini" ? store->GetEyepieces().size() : store->GetCcds().size();
                 return ExpectCount(entries, static_cast<size_t>(DataLines(f, "#")), "entries");
               }});
  // The measurement layer's sprite, a texture with its alpha channel.
  r.push_back({"measurement sprite", [](const std::string& f) { return f == "Bitmaps/meas.png"; },
               [](const std::string& f) {
                 const std::string problem = LoadPicture(f, wxBITMAP_TYPE_PNG);
                 if (!problem.empty()) return problem;
                 wxImage image(ResolvePath(wxString::FromUTF8(f)), wxBITMAP_TYPE_PNG);
                 return Expect(image.HasAlpha(), "has no alpha channel");
               }});
  // Pictures the main window loads: the notebook's page icons (16 x 16 BMP) and the splash.
  r.push_back({"notebook page icons",
               [](const std::string& f) {
                 return Is(f, {"Bitmaps/list.bmp", "Bitmaps/sky.bmp", "Bitmaps/chart.bmp", "Bitmaps/earth_t.bmp"});
               },
               [](const std::string& f) { return LoadPicture(f, wxBITMAP_TYPE_BMP, wxSize(16, 16)); }});
  // The Sun, planet, glare, ring and Moon textures of the sky and chart views' body layers.
  r.push_back({"solar-system textures",
               [](const std::string& f) {
                 return Is(f, {"Bitmaps/sun.png", "Bitmaps/sun_flare.png", "Bitmaps/mercury.png", "Bitmaps/venus.png",
                               "Bitmaps/mars.png", "Bitmaps/jupiter.png", "Bitmaps/saturn.png", "Bitmaps/uranus.png",
                               "Bitmaps/neptune.png", "Bitmaps/starselbig.png", "Bitmaps/moon.jpg"});
               },
               [](const std::string& f) { return LoadTexturePicture(f); }});
  // The star field's sprites and selection ring, and the sky view's ground.
  r.push_back({"star and ground textures",
               [](const std::string& f) {
                 return Is(f, {"Bitmaps/star1.png", "Bitmaps/star2.png", "Bitmaps/star3.png", "Bitmaps/starsel.png",
                               "Bitmaps/grass.png"});
               },
               [](const std::string& f) { return LoadTexturePicture(f); }});
  // The view panels' satellite and selection markers and their drag cursor (BMP, black transparent).
  r.push_back({"view panel pictures",
               [](const std::string& f) {
                 return Is(f, {"Bitmaps/sat3.bmp", "Bitmaps/satsel.bmp", "Bitmaps/starsel.bmp", "Bitmaps/dcur.bmp"});
               },
               [](const std::string& f) { return LoadPicture(f, wxBITMAP_TYPE_BMP); }});
  // The tool column's pictures, addressed as "bitmaps/" (PNG); each makes its tool.
  r.push_back({"tool pictures",
               [](const std::string& f) {
                 return std::any_of(ToolBarEntries().begin(), ToolBarEntries().end(), [&](const ToolEntry& t) {
                   return "Bitmaps/" + std::string(t.picture).substr(8) == f;
                 });
               },
               [](const std::string& f) {
                 for (const ToolEntry& t : ToolBarEntries())
                   if ("Bitmaps/" + std::string(t.picture).substr(8) == f &&
                       !g_mainFrame->GetCommandToolBar()->FindById(t.id))
                     return std::string("no tool");
                 return LoadPicture(f, wxBITMAP_TYPE_PNG);
               }});
  // The map view's pictures: the Earth (the started map holds it whole), the Sun's and the Moon's
  // disks and the observer's home mark.
  r.push_back({"map pictures",
               [](const std::string& f) {
                 return Is(f, {"Bitmaps/earth.jpg", "Bitmaps/sunmap.png", "Bitmaps/moonmap.png", "Bitmaps/home.png"});
               },
               [](const std::string& f) {
                 if (f == "Bitmaps/earth.jpg") {
                   const CMapPanel* map = g_mainFrame->GetMapView();
                   if (!map || map->GetEarthImage().GetSize() != wxSize(2048, 1024))
                     return std::string("not held whole by the map");
                 }
                 return LoadPicture(f, TypeByExtension(f));
               }});
  r.push_back({"splash and about box", [](const std::string& f) { return f == "Bitmaps/splash.jpg"; },
               [](const std::string& f) { return LoadPicture(f, wxBITMAP_TYPE_JPEG); }});
  r.push_back({"satellite sprites",
               [](const std::string& f) { return Is(f, {"Bitmaps/sat.png", "Bitmaps/satSel.png", "Bitmaps/satP.png"}); },
               [](const std::string& f) { return SpriteProblem(f); }});
  r.push_back({"views' text font", [](const std::string& f) { return f == "font.ttf"; },
               [](const std::string& f) { return FontProblem(f); }});
  r.push_back({"countdown sounds", [](const std::string& f) { return Under(f, "Sound/", ".wav"); },
               [](const std::string& f) { return WaveProblem(f); }});
  return r;
}

TEST(ShippedTree, EveryFileIsReadByItsReaderWithoutAMessage) {
  apptest::WorkDir dir;
  kvtest::LogCatcher log;
  ASSERT_TRUE(dir.Start());
  for (const apptest::Box& box : dir.boxes) ADD_FAILURE() << "box: " << box.text;
  for (const wxString& message : g_options->GetMessages()) ADD_FAILURE() << "settings message: " << message;
  for (const ElementFileProblem& problem : g_satDatabase->GetLoadProblems()) ADD_FAILURE() << problem.Format();
  ASSERT_NE(g_mainFrame->GetNotebook()->GetImageList(), nullptr);
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetImageList()->GetImageCount(), 4);
  // The shipped settings propagate with the revised model, the one that follows the published
  // verification listing, although the program's own default stays the classic one.
  ASSERT_GT(g_satDatabase->GetSatCount(), 0);
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    if (g_satDatabase->GetSat(i)->GetModel() == kSgpRevised) continue;
    ADD_FAILURE() << g_satDatabase->GetSatName(i) << " propagates with model " << g_satDatabase->GetSat(i)->GetModel();
    break;
  }

  // The two large star catalogues are not shipped (users convert their own); the shipped settings
  // switch them on, so a line saying each is absent is what a fresh tree logs, and nothing else.
  const std::set<std::string> absent = {"StarCatalogs/Sky2000/", "StarCatalogs/Tycho2/"};
  for (const std::string& line : Lines(kvtest::ReadFile(kBootLogName))) {
    const bool aboutAbsent = std::any_of(absent.begin(), absent.end(), [&](const std::string& f) {
      return line.find(f) != std::string::npos && !fs::exists(kvtest::ShippedPath(f));
    });
    if (!aboutAbsent) ADD_FAILURE() << "boot log: " << line;
  }

  const std::vector<Reader> readers = Readers();
  const std::map<std::string, std::string>& notReadYet = NotReadYet();
  const std::vector<std::string> files = ShippedFiles();
  ASSERT_GT(files.size(), 50u);
  std::set<std::string> readerUsed;
  for (const std::string& f : files) {
    std::vector<const Reader*> takers;
    for (const Reader& reader : readers)
      if (reader.takes(f)) takers.push_back(&reader);
    auto listed = notReadYet.find(f);
    if (listed != notReadYet.end()) {
      if (!takers.empty()) ADD_FAILURE() << f << " is read by the " << takers[0]->name << " but listed as " << listed->second;
      // Still a picture the toolkit decodes, in the form its reader will ask for.
      if (f.compare(0, 8, "Bitmaps/") == 0) {
        EXPECT_EQ(LoadPicture(f, TypeByExtension(f)), "") << f;
      }
      continue;
    }
    if (takers.size() != 1) {
      ADD_FAILURE() << f << ": taken by " << takers.size() << " readers; each shipped file needs its reader or a "
                    << "line in the table of files whose readers are not built yet";
      continue;
    }
    readerUsed.insert(takers[0]->name);
    EXPECT_EQ(takers[0]->check(f), "") << f << " (" << takers[0]->name << ")";
  }
  for (const auto& [f, reason] : notReadYet)
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), f)) << f << " is listed but not shipped";
  for (const Reader& reader : readers) EXPECT_EQ(readerUsed.count(reader.name), 1u) << reader.name << " read nothing";

  EXPECT_EQ(log.text, "");
}

}  // namespace
