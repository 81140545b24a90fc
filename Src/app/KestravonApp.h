#pragma once
// The application object: creates the options, the astronomy engine, the satellite database and the
// main window in that order, each failure ending the program with one box. The main window's
// destructor deletes them again.
#include <wx/app.h>
#include <wx/arrstr.h>

class wxWindow;

class KestravonApp : public wxApp {
 public:
  bool OnInit() override;
  void OnKeyDown(wxKeyEvent& event);

  // The whole start-up; false when the program has to end (its box has been shown then). Usable
  // from any running wx application (the tests start it from theirs).
  static bool StartUp();
  // Takes the splash down, then shows the text in an error box without parent.
  static void ShowStartupError(const wxString& text, wxWindow*& splash);
  // Each message followed by a line break, in one box.
  static void ShowStartupMessages(const wxArrayString& messages, wxWindow*& splash);

 private:
  wxDECLARE_EVENT_TABLE();
};

// Deletes the satellite database, the astronomy engine and the options object, in that order,
// clearing each global pointer.
void DeleteCoreObjects();
