#pragma once
// The pictures of Bitmaps/ that are drawn here rather than taken from an icon set: sprites of the
// sky and chart views, marks of the map, the drawn toolbar and page icons, the drag cursor and the
// splash.
#include <string>
#include <vector>

#include "Canvas.h"

namespace pictures {

enum class Format {
  PngRgba,  // textures uploaded with alpha, icons with transparency
  PngRgb,   // textures uploaded as RGB: black is "nothing" (drawn additively or modulated)
  Bmp,      // 24-bit; black is transparent where the program masks it
  Jpeg,
};

struct Picture {
  std::string name;  // file name under Bitmaps/
  Format format;
  Canvas canvas;
};

// Every drawn picture. The splash's lettering is rendered from the TrueType font at fontPath;
// without it the splash has no text.
std::vector<Picture> DrawAll(const std::string& fontPath);

// Encodes through the toolkit's image handlers; false with the reason on failure.
bool SavePicture(const Picture& p, const std::string& path, std::string* error);

// An icon with transparency laid on a plain background and stored as a 24-bit BMP (page icons of
// the notebook, which the program loads as BMP).
bool PngToBmp(const std::string& pngPath, const std::string& bmpPath, std::string* error);
// Re-encodes a picture as JPEG at the quality (0-100).
bool ToJpeg(const std::string& inPath, const std::string& jpegPath, int quality, std::string* error);

// Must be called once before saving or loading.
void InitImageHandlers();

}  // namespace pictures
