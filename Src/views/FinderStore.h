#pragma once
// The observer's finder equipment: the eyepieces and CCD cameras whose fields the views outline
// around their centre. The main window owns one store; it is filled from Ini/eyepieces.ini and
// Ini/ccds.ini (the options object's buffers of the sections "Eyepieces" and "CCDs") when the window
// is built, edited by the finder dialog, and written back into the same buffers, which reach the disk
// whenever the options object writes its ini files.
//
// One entry per line, fields joined by ", ":
//   eyepiece: status, field, reserved1, reserved2, description, drawCenter, red, green, blue, alignType
//   CCD:      status, width, height, rotation, reserved, description, drawCenter, red, green, blue, alignType
// Angles are degrees. A description cannot hold a comma (it would split its line).
#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

class GridItem;
class NumberRange;

// One entry of either list. Entries are values: lists hold copies.
class Finder {
 public:
  virtual ~Finder() = default;

  // The entry's line of its list file.
  virtual wxString ToLine() const = 0;
  // Binds the editable members to one grid row: "status" (check box), the numbers ("%g"),
  // "description".
  virtual void BindToGrid(GridItem& item) = 0;

  unsigned char red = 255, green = 0, blue = 0;
  bool drawCenter = false;
  bool status = false;  // drawn only when set
  // 1: a CCD frame is laid out along right ascension and declination; otherwise along altitude and
  // azimuth. Eyepieces keep it too.
  int alignType = 0;

 protected:
  Finder() = default;
  Finder(const Finder&) = default;
  Finder& operator=(const Finder&) = default;
};

class Eyepiece : public Finder {
 public:
  wxString ToLine() const override;
  void BindToGrid(GridItem& item) override;
  // Fills this entry from one line; false when the line is not a valid eyepiece line (members read
  // before the faulty field keep what was read).
  bool ParseEyepieceLine(const wxString& line);

  double field = 0.0;  // diameter of the circle, degrees
  // Kept from and written to the list file; nothing else reads them.
  double reserved1 = 0.0, reserved2 = 0.0;
  wxString description;
};

class CCD : public Finder {
 public:
  wxString ToLine() const override;
  void BindToGrid(GridItem& item) override;
  bool ParseCcdLine(const wxString& line);

  double width = 0.0, height = 0.0;  // degrees
  double rotation = 0.0;             // degrees, about the view centre
  double reserved = 0.0;
  wxString description;
};

using EyepieceList = std::vector<Eyepiece>;
using CcdList = std::vector<CCD>;

class CFinderStore {
 public:
  // Loads both lists from their buffers.
  CFinderStore();
  CFinderStore(const CFinderStore&) = delete;
  CFinderStore& operator=(const CFinderStore&) = delete;

  // Writes each list that changed since it was loaded or last saved into its buffer, where comments
  // and lines that give no entry stay, and writes its file; false, with the failures in `error` (file
  // and reason), when a changed list could not be written. An unchanged list is not written.
  bool Save(wxString* error = nullptr);
  // Puts back each list as it was loaded or last saved when it holds anything else (an edit whose
  // save failed, which the user then cancelled); true when a list changed.
  bool TakeBackUnsaved();

  EyepieceList& GetEyepieces() { return m_eyepieces; }
  const EyepieceList& GetEyepieces() const { return m_eyepieces; }
  CcdList& GetCcds() { return m_ccds; }
  const CcdList& GetCcds() const { return m_ccds; }
  // One text per line that gave no entry at loading, with its file, line number and text; the same
  // texts went to the boot log.
  const wxArrayString& GetMessages() const { return m_messages; }

 private:
  EyepieceList m_eyepieces;
  CcdList m_ccds;
  // Each list as it was loaded or last saved (compared by its lines).
  EyepieceList m_storedEyepieces;
  CcdList m_storedCcds;
  wxArrayString m_messages;
};

// False only when the section's buffer cannot be had (the list is then left as it was). Lines that
// do not parse give no entry; each one is described in `messages` (when given) and in the boot log.
bool LoadEyepieces(const wxString& section, EyepieceList& list, wxArrayString* messages = nullptr);
bool LoadCcds(const wxString& section, CcdList& list, wxArrayString* messages = nullptr);
// One line per entry in the section's buffer: an entry read from a line keeps it as it stands,
// comments and lines that give no entry stay, others go where the list's first line was (at the end
// of a buffer without one); nothing without a buffer.
void SaveEyepieces(const wxString& section, const EyepieceList& list);
void SaveCcds(const wxString& section, const CcdList& list);

// What an entry's numbers take, in degrees: the field of an eyepiece and each side of a CCD frame are
// at most a hemisphere across, and a frame turns at most a whole turn either way. A line of the list
// files with a number outside is left out and told, and a grid cell holding one is refused.
const NumberRange& FinderSizeRange();
const NumberRange& FinderRotationRange();

// The value with `precision` significant digits in the shortest form ("%.*g").
std::string DoubleToStdString(double value, int precision);
