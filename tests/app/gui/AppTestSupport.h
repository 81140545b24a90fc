#pragma once
// A working directory laid out as the program runs in it, with the program started and closed inside
// it, and message boxes answered by the test.
#include <wx/string.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace apptest {

struct Box {
  wxString text;
  wxString caption;
  long style;
  bool splashShown;  // a splash window was on the screen when the box came
};

// A copy of the shipped working-directory tree; the process works inside it while the object lives.
// Boxes are recorded and answered with `answer`.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  std::string operator/(const std::string& name) const { return m_dir / name; }
  // Starts the program; true when the main window is up.
  bool Start();
  // Closes the main window (as the quit command does) and lets the toolkit destroy it.
  void Close();
  // After a failed start the process would end; the test deletes what was created instead.
  void CleanUpFailedStart();

  std::vector<Box> boxes;
  int answer;

 private:
  kvtest::TempDir m_dir{true};
};

// Runs the toolkit's event loop for that long (timers fire, idle events come).
void RunEventLoopFor(int milliseconds);

}  // namespace apptest
