/*
 * Reads a picture file whole into memory and decodes it there; the bitmap overload converts the
 * image overload's result.
 */
#include "platform/gui/Picture.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "core/TextFile.h"

bool LoadPicture(const wxString& path, wxBitmapType type, wxImage& image, std::string* reason) {
  image = wxImage();
  std::string bytes, why;
  if (!ReadFileBytes(path, bytes, &why)) {
    if (reason) *reason = UnreadFileReason(why);
    return false;
  }
  wxLogNull quiet;  // the reason goes to the caller, who tells it or not
  // The stream does not copy bytes, which must outlive the decoding.
  wxMemoryInputStream in(bytes.data(), bytes.size());
  if (!image.LoadFile(in, type) || !image.IsOk()) {
    image = wxImage();
    if (reason) *reason = "it holds no picture of its type";
    return false;
  }
  if (reason) reason->clear();
  return true;
}

// Empties bitmap first, so a failed load does not leave the caller's earlier picture in it.
bool LoadPicture(const wxString& path, wxBitmapType type, wxBitmap& bitmap, std::string* reason) {
  bitmap = wxBitmap();
  wxImage image;
  if (!LoadPicture(path, type, image, reason)) return false;
  bitmap = wxBitmap(image);
  return bitmap.IsOk();
}
