#include "app/MessageLog.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/time.h>

namespace {
// An open log alone does not keep the program running once the main window is gone.
class LogFrame : public wxFrame {
 public:
  using wxFrame::wxFrame;
  bool ShouldPreventAppExit() const override { return false; }
};
}  // namespace

CMessageLog::CMessageLog(wxFrame* parent, const wxString& title) : m_parent(parent), m_title(title) {}

CMessageLog::~CMessageLog() {
  m_target.reset();
  if (m_window) m_window->Destroy();
}

void CMessageLog::Create() {
  m_window = new LogFrame(m_parent, wxID_ANY, m_title, wxDefaultPosition, wxSize(480, 200),
                         wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
  m_text = new wxTextCtrl(m_window, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_text, 1, wxEXPAND);
  m_window->SetSizer(sizer);
  // Over the middle of the program's window, clear of its menu bar, rather than at the screen's corner.
  PlaceCentred(m_window);
  // Kept for the next message rather than destroyed.
  m_window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      m_window->Hide();
    } else {
      event.Skip();
    }
  });
  // It has no button: Escape goes as the close box goes, as it does in every other window of the program.
  CloseOnEscape(m_window);
  m_target = std::make_unique<wxLogTextCtrl>(m_text);
}

void CMessageLog::Add(const wxString& text) {
  if (!m_window) Create();
  // Straight to this window's target: the program's active log target may answer with a modal box.
  // A record made here carries no time until it is given one; the window prints it before the text.
  wxLogRecordInfo info(__FILE__, __LINE__, __func__, "kestravon");
  info.timestampMS = wxGetUTCTimeMillis().GetValue();
#if WXWIN_COMPATIBILITY_3_0
  info.timestamp = static_cast<time_t>(info.timestampMS / 1000);
#endif
  m_target->LogRecord(wxLOG_Message, text, info);
  if (!m_window->IsShown()) m_window->ShowWithoutActivating();
}

wxString CMessageLog::GetText() const { return m_text ? m_text->GetValue() : wxString(); }
