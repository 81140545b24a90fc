#pragma once
// The program run as a process of its own, as a user starts it: its working directory laid out by
// the shell function ./run uses, and its windows closed as the window system asks.
#include <X11/Xlib.h>

#include <string>

namespace apptest {

// Lays the shipped tree out in `work` with tools/setup.sh's kv_layout_workdir.
bool LayOutWorkingDirectory(const std::string& work);

// What the window system sends when the user clicks a window's close box.
void AskToClose(Display* display, Window window);

}  // namespace apptest
