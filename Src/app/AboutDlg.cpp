/*
 * Builds the about box: a framed column with a picture, the version text and a clickable address,
 * above a single OK button. The dialog's constructor has CreateContent make the column first, then
 * adds the button and fits the window, so the picture and fonts are already set when sizes are
 * measured. A click on the link label passes the label's own text to the function held by
 * Launcher, by default the system browser.
 */
#include "app/AboutDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <functional>

#include "core/FileUtils.h"
#include "platform/gui/Picture.h"
#include "settings/Options.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

const char* const CAboutDlg::kVersion = "2.4.1, 12 December 2026";
const char* const CAboutDlg::kAddress = "https://www.example.org/kestravon/";

// The function-local static is built at the first call and returned by reference, so assigning to
// the result changes the launch for each link label from then on.
std::function<bool(const wxString&)>& CHyperStatic::Launcher() {
  static std::function<bool(const wxString&)> launch = [](const wxString& url) { return wxLaunchDefaultBrowser(url); };
  return launch;
}

CHyperStatic::CHyperStatic(wxWindow* parent, const wxString& label)
    : wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0) {
  Bind(wxEVT_ENTER_WINDOW, &CHyperStatic::OnEnter, this);
  Bind(wxEVT_LEAVE_WINDOW, &CHyperStatic::OnLeave, this);
  Bind(wxEVT_LEFT_DOWN, &CHyperStatic::OnClick, this);
}

void CHyperStatic::OnEnter(wxMouseEvent&) { SetCursor(wxCursor(wxCURSOR_HAND)); }
void CHyperStatic::OnLeave(wxMouseEvent&) { SetCursor(wxCursor(wxCURSOR_ARROW)); }
void CHyperStatic::OnClick(wxMouseEvent&) { Launcher()(GetLabel()); }

CAboutDlg::CAboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, size) {
  auto* main = new wxBoxSizer(wxVERTICAL);
  main->Add(CreateContent(), 1, wxEXPAND | wxALL, 2);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  main->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  // Fitting sets the window to the sizer's minimum, so a size passed to the constructor does not
  // last.
  SetSizerAndFit(main);
  SetDialogKeys(this, wxID_OK, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
}

wxSizer* CAboutDlg::CreateContent() {
  auto* frame = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* box = frame->GetStaticBox();
  wxBitmap picture;  // a missing picture leaves the area empty
  LoadPicture(ResolvePath("Bitmaps/splash.jpg"), wxBITMAP_TYPE_JPEG, picture);
  frame->Add(new wxStaticBitmap(box, wxID_ANY, picture.IsOk() ? picture : wxNullBitmap), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  wxFont font(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  wxString text = wxString("Kestravon, version ") + kVersion +
                  "\nSatellites, flares and transits for the observer.\n"
                  "Earth image courtesy of NASA (Visible Earth).";
  auto* lines = new wxStaticText(box, wxID_ANY, text);
  lines->SetFont(font);
  frame->Add(lines, 0, wxALIGN_LEFT | wxLEFT, 5);

  // The box owns the label as its child window; m_link is a plain pointer for GetLink and ends
  // with the dialog.
  m_link = new CHyperStatic(box, kAddress);
  m_link->SetFont(font);
  m_link->SetForegroundColour(wxColour(0, 0, 255));
  frame->Add(m_link, 0, wxALIGN_LEFT | wxLEFT | wxTOP, 5);
  return frame;
}
