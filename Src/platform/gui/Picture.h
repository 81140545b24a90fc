#pragma once
// Pictures of the program's folders (tool and page icons, the map's Earth and bodies, the splash),
// read through the program's own file reader and decoded from memory: a named pipe in a picture's
// place is refused at once instead of holding the window that waits for it, and a picture that does
// not load says why.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <string>

// The picture of the type at path; false, with an empty picture and the reason, when the file
// cannot be read (the system's words, a missing file included) or holds no picture of that type.
bool LoadPicture(const wxString& path, wxBitmapType type, wxImage& image, std::string* reason = nullptr);
bool LoadPicture(const wxString& path, wxBitmapType type, wxBitmap& bitmap, std::string* reason = nullptr);
