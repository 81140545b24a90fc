#pragma once
// The about box and its link label.
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <functional>

// A static text that opens its own label as an address when clicked, with a hand cursor over it.
class CHyperStatic : public wxStaticText {
 public:
  CHyperStatic(wxWindow* parent, const wxString& label);
  // The browser call; tests replace it. Returns whether the launch succeeded (not reported).
  static std::function<bool(const wxString&)>& Launcher();

 private:
  void OnEnter(wxMouseEvent&);
  void OnLeave(wxMouseEvent&);
  void OnClick(wxMouseEvent&);
};

class CAboutDlg : public wxDialog {
 public:
  CAboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
  CHyperStatic* GetLink() const { return m_link; }

  static const char* const kVersion;
  static const char* const kAddress;

 private:
  wxSizer* CreateContent();
  CHyperStatic* m_link = nullptr;
};
