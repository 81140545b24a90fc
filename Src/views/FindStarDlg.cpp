/*
 * Turns the name, designation or catalogue number typed into the dialog into a star and points the
 * view at it. The catalogue fixed at construction decides which number fields exist, and the
 * chosen method decides which controls are enabled. A search by name or designation first goes
 * through the cross-reference table to get the catalogue's own number, while a typed number is
 * range-checked and used directly. Both paths then look the star up and end in the same last step,
 * which computes its position and either reports a refusal or moves the view. The combo boxes
 * complete typed text, and a search reads the designation lists mainly by item index, so the order
 * of their items matters.
 */
#include "views/FindStarDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <locale>
#include <memory>
#include <stdexcept>

#include "astro/AstroEngine.h"
#include "astro/Star.h"
#include "astro/StarCatalog.h"
#include "astro/StarNames.h"
#include "core/TextUtils.h"
#include "settings/Var.h"
#include "views/SatellitePanel.h"
#include "views/ViewHost.h"
#include "settings/ControlSize.h"
#include "views/ViewCommands.h"

namespace {
wxString Tr(const char* key) { return TranslateKey(key); }

// Items run from 1 to this number, so an item's index plus one is its Flamsteed number.
constexpr int kFlamsteedMax = 254;
constexpr int kSuperscriptMax = 9;

// The user's locale for comparing letters; the classic one when the environment names one that is
// not installed.
const std::locale& UserLocale() {
  // Built once, on the first call. An empty name asks for the environment's locale, and the
  // constructor throws when that one is not available.
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

// The whole text (blanks around it aside) as a decimal integer within [low, high].
bool NumberIn(const wxString& text, int low, int high, int& out) {
  // A false result can still leave an out-of-range number in out, so callers must not use it then.
  // With a range of 1 to 9537, "9538" is refused.
  return WholeTextToInt(wxString(text).Strip(wxString::both), out) && out >= low && out <= high;
}

// The item index of the box's text: the chosen item, or the item the typed text names.
int ItemIndex(const wxComboBox* box) {
  // Typed text need not have set a selection, so it is looked up among the items, ignoring case.
  // Text matching no item gives wxNOT_FOUND, which callers must test before doing arithmetic on
  // the index.
  const int chosen = box->GetSelection();
  return chosen != wxNOT_FOUND ? chosen : box->FindString(box->GetValue());
}
}  // namespace

CComboBox::CComboBox(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, size, 0, nullptr, 0) {
  Bind(wxEVT_KEY_UP, &CComboBox::OnKeyUp, this);
}

void CComboBox::OnKeyUp(wxKeyEvent& event) {
  // A key that led to a completion is not passed on to further handlers; every other key is.
  if (!Complete(event.GetKeyCode())) event.Skip();
}

bool CComboBox::Complete(int keyCode) {
  // Printable characters only: editing and moving keys must not pull the completion back in.
  if (!((keyCode >= 32 && keyCode <= 126) || (keyCode >= 128 && keyCode <= 254))) return false;
  // Without a selection both values are the caret position. Only the text before it counts as
  // typed, so whatever follows, such as an earlier completion, is ignored.
  long from = 0, to = 0;
  GetSelection(&from, &to);
  const std::locale& locale = UserLocale();
  const wxString prefix = ToUpperLocale(GetValue().Left(static_cast<size_t>(from)), locale);
  if (prefix.empty()) return false;
  for (unsigned int i = 0; i < GetCount(); ++i) {
    if (ToUpperLocale(GetString(i).Left(prefix.length()), locale) != prefix) continue;
    // Selecting the item replaces the text with the whole item, and only then can the added part
    // be marked, as the length must be the new one. After "Sir" with an item "Sirius", characters
    // 3 to 6 are selected and the next letter typed replaces "ius".
    SetSelection(static_cast<int>(i));
    SetSelection(static_cast<long>(prefix.length()), static_cast<long>(GetValue().length()));
    return true;
  }
  return false;
}

CFindStarDlg::CFindStarDlg(wxWindow* parent, CSatellitePanel* view, wxWindowID id, const wxString& catalogue)
    : wxDialog(parent, id, Tr("findstardlg_title")), m_view(view) {
  // The catalogue must be settled before the controls are built, since it picks their captions and
  // number fields. Any name other than the two tested here means BSC.
  if (catalogue.IsSameAs("SKY2000", false)) {
    m_catalogue = Catalogue::kSky2000;
  } else if (catalogue.IsSameAs("TYCHO2", false)) {
    m_catalogue = Catalogue::kTycho2;
  } else {
    m_catalogue = Catalogue::kBsc;
  }
  BuildControls();
  UpdateControls();
}

void CFindStarDlg::BuildControls() {
  const wxString numberCaption =
      m_catalogue == Catalogue::kBsc ? "HR" : m_catalogue == Catalogue::kSky2000 ? "SAO" : "TYC";
  // The order must match the Method enum, because the radio box's selection index is compared with
  // its values.
  const wxString methods[4] = {Tr("sn_common"), Tr("sn_bayer"), Tr("sn_flamsteed"), numberCaption};
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new CFramedBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);

  m_method = new wxRadioBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 4, methods, 1,
                            wxRA_SPECIFY_COLS);
  box->Add(m_method, 0, wxEXPAND | wxALL, 5);

  if (m_catalogue == Catalogue::kTycho2) {
    // TYC1 - TYC2 - TYC3, each number under its caption.
    auto* grid = new wxFlexGridSizer(2, 5, 2, 4);
    // The grid has five columns: three fields with two dashes between them. The caption row fills
    // the dash columns with empty cells so that each caption stays above its field.
    const int widths[3] = {45, 45, 30};
    for (int i = 0; i < 3; ++i) {
      auto* caption = new wxStaticText(this, wxID_ANY, wxString::Format("TYC%d", i + 1));
      m_tycCaptions.push_back(caption);
      grid->Add(caption, 0, wxALIGN_CENTER_HORIZONTAL);
      if (i < 2) grid->AddSpacer(0);
    }
    for (int i = 0; i < 3; ++i) {
      m_tyc[i] = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(widths[i], -1));
      grid->Add(m_tyc[i], 0, wxALIGN_CENTER_VERTICAL);
      if (i < 2) {
        auto* dash = new wxStaticText(this, wxID_ANY, "-");
        m_tycCaptions.push_back(dash);
        grid->Add(dash, 0, wxALIGN_CENTER_VERTICAL);
      }
    }
    box->Add(grid, 0, wxALL, 5);
  } else {
    // Only one kind of number field is ever created. Here the three Tycho fields stay null, and in
    // the branch above m_number does, which later code tests to tell them apart.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_numberCaption = new wxStaticText(this, wxID_ANY, numberCaption);
    m_number = new wxTextCtrl(this, wxID_ANY, wxString());
    row->Add(m_numberCaption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(m_number, 1, wxALIGN_CENTER_VERTICAL);
    box->Add(row, 0, wxEXPAND | wxALL, 5);
  }

  // Without an engine or its names the lists below stay empty, yet the dialog still opens and can
  // search by number.
  const CStarNames* names = g_astroEngine ? g_astroEngine->GetNames() : nullptr;
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  m_nameCaption = new wxStaticText(this, wxID_ANY, Tr("sn_common_s"));
  m_name = new CComboBox(this, wxID_ANY, wxSize(200, -1));
  if (names) m_name->Append(names->GetStarNames());
  nameRow->Add(m_nameCaption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  nameRow->Add(m_name, 1, wxALIGN_CENTER_VERTICAL);
  box->Add(nameRow, 0, wxEXPAND | wxALL, 5);

  auto* designation = new wxBoxSizer(wxHORIZONTAL);
  m_letter = new CComboBox(this, wxID_ANY, wxSize(110, -1));
  m_superscript = new CComboBox(this, wxID_ANY, wxSize(70, -1));
  // The dash at index 0 stands for no superscript, which makes each item's index equal to its
  // superscript: "2" is at index 2.
  m_superscript->Append("-");
  for (int i = 1; i <= kSuperscriptMax; ++i) m_superscript->Append(wxString::Format("%d", i));
  m_superscript->SetSelection(0);
  m_constellation = new CComboBox(this, wxID_ANY, wxSize(150, -1));
  if (names) m_constellation->Append(names->GetConstellationNames());
  if (m_constellation->GetCount() > 0) m_constellation->SetSelection(0);
  designation->Add(m_letter, 0, wxRIGHT, 4);
  designation->Add(m_superscript, 0, wxRIGHT, 4);
  designation->Add(m_constellation, 1);
  box->Add(designation, 0, wxEXPAND | wxALL, 5);
  top->Add(box, 1, wxEXPAND | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* find = new wxButton(this, ID_FIND, Tr("Findstardlg_find"));
  find->SetDefault();
  buttons->Add(find, 0, wxALL, 2);
  // This id has the value of wxID_CANCEL, so wxDialog itself closes the dialog on it and no
  // handler is bound here.
  buttons->Add(new wxButton(this, ID_CLOSE, Tr("Common_close_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, &CFindStarDlg::OnFind, this, ID_FIND);
  m_method->Bind(wxEVT_RADIOBOX, &CFindStarDlg::OnMethod, this);
}

// Runs after construction and on every change of method. It needs all controls of the catalogue to
// exist already.
void CFindStarDlg::UpdateControls() {
  const int method = m_method->GetSelection();
  const bool designation = method == kBayer || method == kFlamsteed;
  m_letter->Enable(designation);
  m_constellation->Enable(designation);
  m_superscript->Enable(method == kBayer);
  m_name->Enable(method == kCommonName);
  m_nameCaption->Enable(method == kCommonName);
  if (m_number) {
    m_number->Enable(method == kNumber);
    m_numberCaption->Enable(method == kNumber);
  }
  for (wxTextCtrl* field : m_tyc)
    if (field) field->Enable(method == kNumber);
  for (wxStaticText* caption : m_tycCaptions) caption->Enable(method == kNumber);

  // Bayer and Flamsteed share this box, so its items are replaced on each switch and the first one
  // is chosen again. Freezing avoids repainting while up to 254 items are added.
  if (designation) {
    m_letter->Freeze();
    m_letter->Clear();
    if (method == kBayer) {
      if (g_astroEngine && g_astroEngine->GetNames()) m_letter->Append(g_astroEngine->GetNames()->GetGreekLetterNames());
    } else {
      for (int i = 1; i <= kFlamsteedMax; ++i) m_letter->Append(wxString::Format("%d", i));
    }
    if (m_letter->GetCount() > 0) m_letter->SetSelection(0);
    m_letter->Thaw();
  }
  if (method == kNumber) {
    (m_number ? m_number : m_tyc[0])->SetFocus();
  } else if (method == kCommonName) {
    m_name->SetFocus();
  }
}

void CFindStarDlg::OnMethod(wxCommandEvent&) { UpdateControls(); }

void CFindStarDlg::OnFind(wxCommandEvent&) { Find(); }

void CFindStarDlg::ShowMessage(const wxString& key) {
  ShowMessageBox(TranslateKey(key), Tr("msgbox_error_title"), wxOK | wxICON_INFORMATION, this);
}

// Hands the outcome back so that a caller can show the message and return in one statement.
CFindStarDlg::Outcome CFindStarDlg::Report(Outcome outcome, const char* key) {
  ShowMessage(key);
  return outcome;
}

// Names are resolved first, then the catalogue is checked, and only then is a typed number read. A
// catalogue that is not loaded is therefore reported even when the number is wrong too.
CFindStarDlg::Outcome CFindStarDlg::Find() {
  const int method = m_method->GetSelection();
  const CStarNames* names = g_astroEngine ? g_astroEngine->GetNames() : nullptr;
  // Stays null for a number search and for a name or designation that is not found; the code below
  // tells these apart by the method.
  const StarCrossRef* ref = nullptr;
  if (names) {
    const wxString constellation = m_constellation->GetValue();
    if (method == kCommonName) {
      ref = names->FindByName(m_name->GetValue());
    } else if (method == kBayer) {
      // The letter list starts at 1 and the superscript list at 0, so only the letter index is
      // raised by one. The third letter with superscript "2" gives indexes 2 and 2 and is searched
      // as 3 and 2.
      const int letter = ItemIndex(m_letter), superscript = ItemIndex(m_superscript);
      if (letter != wxNOT_FOUND && superscript != wxNOT_FOUND)
        ref = names->FindByBayer(letter + 1, superscript, constellation, false, true);
    } else if (method == kFlamsteed) {
      const int number = ItemIndex(m_letter);
      if (number != wxNOT_FOUND) ref = names->FindByFlamsteed(number + 1, constellation, false, true);
    }
  }

  // A catalogue that is switched on can still have failed to load: say so rather than "not found".
  if (!g_astroEngine) return Report(Outcome::kNoCatalogue, "Findstardlg_nocatalog_string");
  if (m_catalogue == Catalogue::kTycho2) {
    CTycho2StarCat* tycho = g_astroEngine->GetTycho2();
    if (!tycho || !tycho->IsLoaded()) return Report(Outcome::kNoCatalogue, "Findstardlg_nocatalog_string");
    // The zeros remain when the name was not found or its cross-reference has no Tycho number, and
    // the look-up is then made with 0, 0, 0.
    int tyc[3] = {0, 0, 0};
    if (ref) {
      if (ref->tychoSet) {
        tyc[0] = ref->tyc1;
        tyc[1] = ref->tyc2;
        tyc[2] = ref->tyc3;
      }
    } else if (method == kNumber) {
      wxString text[3];
      for (int i = 0; i < 3; ++i) text[i] = m_tyc[i]->GetValue().Strip(wxString::both);
      // An empty first or second field ends the search silently, before any range check could call
      // it a wrong number.
      if (text[0].empty() || text[1].empty()) return Outcome::kNothing;
      const int high[3] = {9537, 12121, 3};
      for (int i = 0; i < 3; ++i)
        if (!NumberIn(text[i], 1, high[i], tyc[i])) return Report(Outcome::kWrongNumber, "msgbox_wrongnum");
    }
    // The catalogue makes a star of its own for each look-up; the view's target keeps a copy.
    std::unique_ptr<STAR> star(tycho->FindByTYC(tyc[0], tyc[1], tyc[2]));
    return ShowStar(star.get());
  }

  // The two getters return different types, so both are cast to the common base to fit one
  // conditional expression. A null pointer stays null and is caught by the next test.
  CStarCat* catalogue = m_catalogue == Catalogue::kBsc ? static_cast<CStarCat*>(g_astroEngine->GetBSC())
                                                       : static_cast<CStarCat*>(g_astroEngine->GetSky2000());
  if (!catalogue || !catalogue->IsLoaded()) return Report(Outcome::kNoCatalogue, "Findstardlg_nocatalog_string");
  const bool bsc = m_catalogue == Catalogue::kBsc;
  // Zero means no number: an unknown name or a missing cross-reference skips the look-up and ends
  // as not found.
  int number = 0;
  if (ref) {
    // Cross-references without the catalogue's number name no star of it.
    number = bsc ? ref->hr : (ref->saoSet ? ref->sao : 0);
  } else if (method == kNumber) {
    if (!NumberIn(m_number->GetValue(), 1, bsc ? 10000 : 300000, number))
      return Report(Outcome::kWrongNumber, "msgbox_wrongnum");
  }
  // Unlike the Tycho-2 star, this one is not freed here.
  STAR* star = nullptr;
  if (number > 0) star = bsc ? catalogue->FindByHR(number) : catalogue->FindBySAO(number);
  return ShowStar(star);
}

// Callers have already checked g_astroEngine, which is used here without a test. A null star is
// accepted and reported as not found.
CFindStarDlg::Outcome CFindStarDlg::ShowStar(STAR* star) {
  if (!star) return Report(Outcome::kNotFound, "Findstardlg_notfound_string");
  const double jd = GetFrameTime();
  // The altitude and azimuth read below must belong to the frame time, so the update has to come
  // first. An altitude of exactly 0 counts as not shown.
  g_astroEngine->UpdateStar(jd, star);
  if (star->altitude <= 0.0) return Report(Outcome::kBelowHorizon, "Findstardlg_notshown_string");
  // The star is passed by reference and a Tycho-2 one is destroyed soon after this method returns,
  // so no pointer to it may be kept. Without a view the outcome is still kShown.
  if (m_view) {
    m_view->SetTargetStar(*star);
    m_view->LookAtAndUpdate(star->altitude, star->azimuth);
  }
  return Outcome::kShown;
}

int RunFindStarDialog(wxWindow* frame, CSatellitePanel* activeView, const wxString& catalogue) {
  if (!activeView) return 0;
  CFindStarDlg dlg(frame, activeView, wxID_ANY, catalogue);
  // Placed before ShowModal, which returns only once the dialog is closed. All searches run inside
  // that call, so the view must live at least as long.
  PlaceCentred(&dlg, CentreOver::Screen);
  return dlg.ShowModal();
}
