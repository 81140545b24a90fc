#include "settings/StringVar.h"

#include <pango/pangocairo.h>
#include <wx/choice.h>
#include <wx/fontenum.h>
#include <wx/fontutil.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/TextUtils.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

CStringVar::CStringVar(const wxString& name, const wxString& section, const wxString& value, bool inDialog,
                       const wxString& title)
    : m_title(title) {
  Init(name, section, VAR_STRING);
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CStringVar::Format() { return m_name + FieldText("title", m_title) + FieldText("value", value); }

bool CStringVar::Parse(const wxString& line) {
  wxString text;
  ReadFieldString(line, "value", text);
  ReadFieldString(line, "title", m_title);
  value = text;
  return true;
}

bool CStringVar::FromControl() {
  if (!m_text) return false;
  SetValue(m_text->GetValue());
  return true;
}

bool CStringVar::ToControl() {
  if (!m_text || m_text->GetValue() == value) return false;
  m_text->ChangeValue(value);
  return true;
}

wxStaticText* CStringVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

wxTextCtrl* CStringVar::CreateTextCtrl(wxWindow* parent, long style, const wxSize& size) {
  // The toolkit decides a field's height; a height given for another toolkit cuts the text.
  m_text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(size.x, -1), style);
  return m_text;
}

wxSizer* CStringVar::CreateRow(wxWindow* parent, long style, int width, int height) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  row->Add(CreateTextCtrl(parent, style, wxSize(width, -1)), 0, 0, 0);
  if (height > m_text->GetBestSize().y) m_text->SetMinSize(wxSize(width, height));
  return row;
}

CRadioVar::CRadioVar(const wxString& name, const wxString& section, int selection, bool inDialog) {
  Init(name, section, VAR_RADIO);
  SetValue(selection);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

CRadioVar::CRadioVar(const wxString& name, const wxString& section, int selection, bool inDialog, bool translate,
                     const wxString& title, const wxString* labels, int count)
    : m_translate(translate), m_title(title) {
  for (int i = 0; i < count; ++i) m_labels.Add(labels[i]);
  Init(name, section, VAR_RADIO);
  SetValue(selection);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CRadioVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("value", JoinStrings(m_labels, " ")) +
         FieldText("value2", FormatInt(selection)) + FieldText("flag", BoolText(m_translate));
}

namespace {
// A stored selection outside 1..count reads as the first label.
bool ReadSelection(const wxString& line, int count, int& selection) {
  wxString text;
  long v;
  if (!ReadFieldString(line, "value2", text)) return false;
  if (!TextToLong(text, v) || v < 0) {
    ReportBadField("value2", text, "Not a selection: ignored.");
    return false;
  }
  // Selection 1 without labels is what the program writes when the line has not given them yet.
  if ((v == 0 || v > count) && !(v == 1 && count == 0)) ReportBadField("value2", text, "No such entry: using 1.");
  selection = (v == 0 || v > count) ? 1 : static_cast<int>(v);
  return true;
}
}  // namespace

bool CRadioVar::Parse(const wxString& line) {
  if (!ReadFieldString(line, "title", m_title)) return false;
  if (m_labels.empty()) {
    wxString labels;
    if (!ReadFieldString(line, "value", labels)) return false;
    m_labels = Tokenize(labels, " ");
  }
  if (!ReadSelection(line, GetCount(), selection)) return false;
  return ReadFieldBool(line, "flag", m_translate);
}

bool CRadioVar::FromControl() {
  if (!m_control || m_labels.empty() || m_control->GetSelection() == wxNOT_FOUND) return false;
  SetValue(m_control->GetSelection() + 1);
  return true;
}

bool CRadioVar::ToControl() {
  if (!m_control || selection == m_control->GetSelection() + 1) return false;
  // A box without that entry (no labels at all, or a selection set in code) is left as it is.
  if (selection < 1 || selection > GetCount()) return false;
  m_control->SetSelection(selection - 1);
  return true;
}

wxRadioBox* CRadioVar::MakeRadioBox(wxWindow* parent) {
  wxArrayString shown;
  for (const wxString& label : m_labels) shown.Add(m_translate ? TranslateKey(label) : label);
  // The toolkit cannot make a box without buttons: one blank, disabled button stands in until
  // the labels are known.
  bool placeholder = shown.empty();
  if (placeholder) shown.Add(wxString());
  m_control = new wxRadioBox(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, shown, 0,
                             wxRA_SPECIFY_COLS);
  if (placeholder) m_control->Enable(false);
  return m_control;
}

wxSizer* CRadioVar::CreateRadioBox(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeRadioBox(parent), 0, wxLEFT, 0);
  return row;
}

CRadioButVar::CRadioButVar(const wxString& name, const wxString& section, int selection, bool inDialog,
                           const wxString& title, const wxString& buttonTitle, const wxString* labels, int count,
                           bool translate)
    : CRadioVar(name, section, selection, inDialog, translate, title, labels, count), m_buttonTitle(buttonTitle) {
  Init(name, section, VAR_RADIOBUT);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CRadioButVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("title2", m_buttonTitle) +
         FieldText("value", JoinStrings(m_labels, " ")) + FieldText("value2", FormatInt(selection)) +
         FieldText("flag", BoolText(m_translate));
}

bool CRadioButVar::Parse(const wxString& line) { return ReadSelection(line, GetCount(), selection); }

wxSizer* CRadioButVar::CreateRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeRadioBox(parent), 0, wxRIGHT, 1);
  m_button = new CButtonCtrl(parent, wxID_ANY, TranslateKey(m_buttonTitle));
  m_button->SetVar(this);
  row->Add(m_button, 0, wxALIGN_CENTER_VERTICAL, 0);
  return row;
}

namespace {
const char* const kFontSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36"};
const int kFontSizeCount = 14;
}  // namespace

wxString FontSizeText(int index) {
  if (index < 0 || index >= kFontSizeCount) return wxString();
  return kFontSizes[index];
}

int FontSizeFromIndex(int index) {
  int v = 0;
  if (!TextToInt(FontSizeText(index), v)) return 0;
  return v;
}

CFontVar::CFontVar(const wxString& name, const wxString& section, const wxFont& font, bool fixedPitch,
                   bool faceEditable, bool inDialog) {
  Init(name, section, VAR_FONT);
  SetFont(font);
  m_fixedPitch = fixedPitch;
  m_faceEditable = faceEditable;
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxFont CFontVar::GetFont() const {
  // A fixed-pitch font without a face of its own is the system's fixed-width face: text laid out in
  // columns of characters (the result lists) only lines up in one.
  const wxFontFamily family = m_fixedPitch ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_DEFAULT;
  return wxFont(size, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, m_faceName, wxFONTENCODING_DEFAULT);
}

wxString CFontVar::GetFaceInUse() const {
  const wxFont font = GetFont();
  const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
  if (!info || !info->description) return font.IsOk() ? font.GetFaceName() : wxString();
  // Asked of the font map the toolkit draws with: it answers with the family it loads for the request.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFont* loaded = pango_font_map_load_font(map, context, info->description);
  wxString family;
  if (loaded) {
    PangoFontDescription* described = pango_font_describe(loaded);
    if (const char* name = pango_font_description_get_family(described)) family = wxString::FromUTF8(name);
    pango_font_description_free(described);
    g_object_unref(loaded);
  }
  g_object_unref(context);
  return family.empty() ? font.GetFaceName() : family;
}

void CFontVar::SetFont(const wxFont& font) {
  if (!font.IsOk()) return;
  SetSize(font.GetPointSize());
  SetFaceName(font.GetFaceName());
}

void CFontVar::SetRGB(int r, int g, int b) {
  Store(red, r);
  Store(green, g);
  Store(blue, b);
}

void CFontVar::GetRGB(int& r, int& g, int& b) const {
  r = red;
  g = green;
  b = blue;
}

int CFontVar::IndexOfSize() const {
  for (int i = 0; i < kFontSizeCount; ++i)
    if (FontSizeFromIndex(i) == size) return i;
  return 0;
}

wxString CFontVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) + FieldText("faceName", m_faceName) +
         FieldText("color", wxString::Format("%d %d %d", red, green, blue)) + FieldText("size", FormatInt(size));
}

bool CFontVar::Parse(const wxString& line) {
  if (!ReadFieldString(line, "title", m_title)) return false;
  ReadFieldString(line, "tooltip", m_tooltip);
  if (m_faceEditable && !ReadFieldString(line, "faceName", m_faceName)) return false;
  if (!ReadFieldInt(line, "size", size)) return false;
  if (size < 8 || size > 36) {
    ReportBadField("size", FormatInt(size), "Outside 8..36: using 8.");
    size = 8;
  }
  return ReadFieldRgb(line, "color", red, green, blue);
}

namespace {
// The size an entry of the size choice names; 0 for no entry (nothing selected).
int EntrySize(const wxChoice* choice, int index) {
  int v = 0;
  if (index < 0 || index >= static_cast<int>(choice->GetCount()) || !TextToInt(choice->GetString(index), v)) return 0;
  return v;
}

// The entry of a size; one is put among the sizes in order when the list lacks it (a size the user
// wrote into the file), so that the choice shows the size stored and, left alone, keeps it.
int EntryOfSize(wxChoice* choice, int size) {
  unsigned at = 0;
  for (; at < choice->GetCount(); ++at) {
    const int entry = EntrySize(choice, static_cast<int>(at));
    if (entry == size) return static_cast<int>(at);
    if (entry > size) break;
  }
  return choice->Insert(FormatInt(size), at);
}
}  // namespace

bool CFontVar::FromControl() {
  if (m_colourBox) SetColour(m_colourBox->GetBackgroundColour());
  // A size choice with nothing selected keeps the size.
  if (m_sizeChoice && m_sizeChoice->GetSelection() != wxNOT_FOUND)
    SetSize(EntrySize(m_sizeChoice, m_sizeChoice->GetSelection()));
  // The face shown as it was stays as stored: no face (the default) is not turned into a name.
  if (m_faceChoice && m_faceEditable && m_faceChoice->GetSelection() != wxNOT_FOUND &&
      m_faceChoice->GetStringSelection() != m_shownFace)
    SetFaceName(m_faceChoice->GetStringSelection());
  return true;
}

bool CFontVar::ToControl() {
  bool changed = false;
  if (m_colourBox && m_colourBox->GetBackgroundColour() != GetColour()) {
    m_colourBox->SetColour(GetColour());
    changed = true;
  }
  if (m_sizeChoice && EntrySize(m_sizeChoice, m_sizeChoice->GetSelection()) != size) {
    m_sizeChoice->SetSelection(EntryOfSize(m_sizeChoice, size));
    changed = true;
  }
  if (m_faceChoice && m_faceEditable) {
    // A face that is not installed, or none at all, is shown as the face the text is drawn in.
    wxString face = m_faceName;
    if (face.empty() || m_faceChoice->FindString(face, true) == wxNOT_FOUND) face = GetFaceInUse();
    if (!face.empty() && m_faceChoice->FindString(face, true) == wxNOT_FOUND) m_faceChoice->Append(face);
    if (m_faceChoice->GetStringSelection() != face) {
      m_faceChoice->SetSelection(m_faceChoice->FindString(face, true));
      changed = true;
    }
    m_shownFace = m_faceChoice->GetStringSelection();
  }
  return changed;
}

wxSizer* CFontVar::CreatePanel(wxWindow* parent) {
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey(m_title));
  auto* frame = new CFramedBoxSizer(box, wxHORIZONTAL);
  m_colourBox = new ColorBox(box, this);
  frame->Add(m_colourBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
  sizeRow->Add(new wxStaticText(box, wxID_ANY, TranslateKey("options_fontSize_static")), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  m_sizeChoice = new wxChoice(box, wxID_ANY);
  m_sizeChoice->Freeze();
  for (int i = 0; i < kFontSizeCount; ++i) m_sizeChoice->Append(FontSizeText(i));
  m_sizeChoice->Thaw();
  sizeRow->Add(m_sizeChoice, 0, wxRIGHT, 5)->SetMinSize(m_sizeChoice->GetBestSize());
  frame->Add(sizeRow, 0, wxALIGN_CENTER_VERTICAL, 0);
  if (m_faceEditable) {
    auto* faceRow = new wxBoxSizer(wxHORIZONTAL);
    faceRow->Add(new wxStaticText(box, wxID_ANY, TranslateKey("options_fontName_static")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_faceChoice = new wxChoice(box, wxID_ANY);
    wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, m_fixedPitch);
    faces.Sort();
    m_faceChoice->Freeze();
    m_faceChoice->Append(faces);
    m_faceChoice->Thaw();
    faceRow->Add(m_faceChoice, 0, wxRIGHT, 5)->SetMinSize(m_faceChoice->GetBestSize());
    frame->Add(faceRow, 0, 0, 0);
  }
  return frame;
}
