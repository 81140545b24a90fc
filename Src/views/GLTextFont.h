#pragma once
// Text drawn in an OpenGL context for the overlay layers: the glyphs of one TrueType file rendered
// with FreeType into one texture and one display list per 8-bit character code, built lazily in the
// first drawing call after a change so that they are made in the view's GL context.
//
// Codes 192-255 draw the Cyrillic letters U+0410-U+044F; codes 123-191 draw nothing, except 176, the
// degree sign.
//
// A font that cannot be built (a missing or broken file) draws nothing: the drawing calls run inside
// the scene's render traversal and must not throw. The failure is written to the boot log once and
// kept as the error text; a new height tries the file again.
#include <wx/string.h>

#include <string>

class GLTextFont {
 public:
  explicit GLTextFont(const std::string& fileName);
  ~GLTextFont();
  GLTextFont(const GLTextFont&) = delete;
  GLTextFont& operator=(const GLTextFont&) = delete;

  // Glyph height in pixels (14 until set); the glyphs are built again at the next drawing.
  void SetHeight(int pixels);
  int GetHeight() const { return m_height; }
  // Draws an 8-bit text with its origin at (x, y, z) of the current drawing coordinates, in the
  // current colour.
  void Print(double x, double y, double z, const char* text, double scale = 1.0);
  // printf-style; the result (at most 255 bytes) is drawn line by line, each line height / 0.73 below
  // the one before.
  void Printf(double x, double y, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 4, 5)))
#endif
      ;

  // How far a text moves the pen (pixels at scale 1), and how far the font's glyphs reach below the
  // baseline; both 0 when there is nothing to draw with. They build the glyphs when needed, so they
  // belong in a drawing call, like Print.
  double Width(const char* text);
  int Descent();
  // What a text printed at the origin covers at `scale`: the box round the ink of its glyphs (a
  // space at either end takes none). False, with nothing written, when there is nothing to draw
  // with or the text draws nothing.
  bool Extent(const char* text, double scale, double& left, double& bottom, double& right, double& top);
  // The gap a space leaves between the ink of two words at `scale`: the space's advance and the side
  // bearings of a digit on either side of it (the texts the views place mostly begin and end with
  // one), a quarter of the height for a font without a space; 0 when there is nothing to draw with.
  double WordSpace(double scale);

  // Builds the glyphs in the current GL context, releasing earlier ones first. Throws
  // std::runtime_error with FreeType's failure; nothing of the failed build is kept.
  void Build();
  // The text of the last failed build; empty when the glyphs were built.
  const std::string& GetError() const { return m_error; }
  // First of the 256 display lists; 0 while no glyphs exist.
  unsigned int GetListBase() const { return m_listBase; }

 private:
  // Builds when needed; false when there is nothing to draw with.
  bool Ready();
  void Release();
  void MakeGlyph(void* face, int code);

  bool m_needsBuild = true;
  int m_height = 14;
  std::string m_fileName;
  float m_heightF = 14.0f;
  unsigned int* m_textures = nullptr;  // 256 names once built
  unsigned int m_listBase = 0;
  double m_advances[256] = {};  // pen movement of each code's list
  // Each code's ink relative to the pen where its list starts; bottom above top for a code without.
  struct Ink {
    double left = 0.0, bottom = 1.0, right = 0.0, top = 0.0;
  };
  Ink m_ink[256];
  int m_descent = 0;
  std::string m_error;
  bool m_errorReported = false;
};

// The bytes the GL text font draws for a text: Latin-1 characters as themselves (the degree sign is
// 176) except the accented letters, which become their plain letters, the Cyrillic letters U+0410 to
// U+044F as 192 to 255, anything else as '?'.
std::string ToGLFontText(const wxString& text);
