#pragma once
// A window of messages that need no answer: each message is added with its time and the window is
// shown without taking the program's input, so nothing waits for the user. Closing it only hides it;
// it goes with its owner, before the parent window.
#include <wx/string.h>

#include <memory>

class wxFrame;
class wxTextCtrl;
class wxLogTextCtrl;

class CMessageLog {
 public:
  CMessageLog(wxFrame* parent, const wxString& title);
  ~CMessageLog();
  CMessageLog(const CMessageLog&) = delete;
  CMessageLog& operator=(const CMessageLog&) = delete;

  void Add(const wxString& text);
  // Everything added so far, one message a line.
  wxString GetText() const;
  // The log's own window; null until the first message.
  wxFrame* GetWindow() const { return m_window; }

 private:
  void Create();

  wxFrame* m_parent;
  wxString m_title;
  wxFrame* m_window = nullptr;
  wxTextCtrl* m_text = nullptr;
  std::unique_ptr<wxLogTextCtrl> m_target;
};
