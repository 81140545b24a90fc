#pragma once
// The main window's commands that act on the views and the display: the drawing switches, zoom,
// mount and flips, daylight, the limiting magnitude, the satellite sources and tools, the
// field-of-view presets, the clock tool, night vision and the find-satellite and filter dialogs.
#include <wx/gdicmn.h>

#include <functional>

class KestravonFrame;
class wxMenu;

void InstallFrameCommands(KestravonFrame& frame);

// Pops a menu up over the main window at a point of its client area. Tests put their own in place
// of the toolkit's (which waits for the user); empty restores it.
using FramePopupHook = std::function<void(wxMenu& menu, const wxPoint& at)>;
void SetFramePopupHook(FramePopupHook hook);
