#pragma once
// Windows that follow the pointer (a drag, a measurement that stretches with it) need every place
// the pointer passes, the last one above all. The toolkit asks the window system for motion hints on
// its windows and in its pointer grabs: after a hint it drops the motions it has not asked for, and a
// pointer that comes to rest just after it is never reported where it stopped. GUI thread only.
class wxWindow;

// From now on, and whenever the window is made again on the screen, its motions come unhinted.
void ReportEveryPointerMotion(wxWindow* window);

// Captures the mouse for the window (wxWindow::CaptureMouse, released with ReleaseMouse), with every
// motion reported while the capture holds.
void CapturePointerUnhinted(wxWindow* window);
