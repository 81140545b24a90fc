#pragma once
// Helpers shared by the catalogue dialogs that show element-set lines.
#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/string.h>

class wxTextCtrl;

// 12 points, bold, the toolkit's fixed-pitch family (every platform has one).
wxFont MakeFixedPitchFont();

// Appends the lines to the control ("\n" between them, none after the last) and asks for a minimum
// size that shows them: the last line's width plus 40 pixels (at most 750), and the line count times
// the line height plus 10 pixels.
void ShowElementLines(wxTextCtrl* text, const wxArrayString& lines);

// Most a minimum width of an element-lines control may be, in pixels.
constexpr int kElementLinesMaxWidth = 750;
