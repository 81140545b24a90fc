#include "views/GLTextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/BootLog.h"
#include "core/TextFile.h"

namespace {

constexpr int kCodes = 256;
// Lines stand height / 0.73 pixels apart, room for the ascenders and descenders of both.
constexpr float kLineHeightFactor = 0.73f;
// What Printf draws at most, in bytes.
constexpr size_t kPrintfBuffer = 256;

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Releases FreeType's library and face however the build ends.
struct FreeTypeSession {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeSession() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

struct GlyphHolder {
  FT_Glyph glyph = nullptr;
  ~GlyphHolder() {
    if (glyph) FT_Done_Glyph(glyph);
  }
};

// The GL state every drawing call sets up, restored when it goes out of scope.
class TextState {
 public:
  explicit TextState(unsigned int listBase) {
    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glListBase(listBase);
    glGetFloatv(GL_MODELVIEW_MATRIX, m_modelView);
    glPushMatrix();
  }
  ~TextState() {
    glPopMatrix();
    glPopAttrib();
  }
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;

  // Puts the origin at (x, y, z) ahead of the caller's model-view matrix.
  void Origin(double x, double y, double z) const {
    glLoadIdentity();
    glTranslated(x, y, z);
    glMultMatrixf(m_modelView);
  }

 private:
  float m_modelView[16];
};

}  // namespace

GLTextFont::GLTextFont(const std::string& fileName) : m_fileName(fileName) {}

// The lists and textures belong to the view's GL context, which need not be current here; they go
// with the context.
GLTextFont::~GLTextFont() { delete[] m_textures; }

void GLTextFont::SetHeight(int pixels) {
  m_height = pixels;
  m_needsBuild = true;
}

void GLTextFont::Release() {
  if (m_listBase != 0) glDeleteLists(m_listBase, kCodes);
  if (m_textures) glDeleteTextures(kCodes, m_textures);
  m_listBase = 0;
  std::fill(std::begin(m_advances), std::end(m_advances), 0.0);
  std::fill(std::begin(m_ink), std::end(m_ink), Ink());
  m_descent = 0;
  delete[] m_textures;
  m_textures = nullptr;
}

void GLTextFont::Build() {
  Release();
  m_textures = new unsigned int[kCodes]();
  m_heightF = static_cast<float>(m_height);

  // Leave the caller's texture binding and unpack settings as they were.
  glPushAttrib(GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  try {
    // Read by the program's reader, which says why a file does not read and never waits on a pipe in
    // its place; the face reads from these bytes, which outlive it.
    std::string bytes, reason;
    if (!ReadFileBytes(m_fileName, bytes, &reason))
      throw std::runtime_error("cannot be read: " + UnreadFileReason(reason));
    FreeTypeSession ft;
    if (FT_Init_FreeType(&ft.library)) throw std::runtime_error("FT_Init_FreeType failed");
    const auto* data = reinterpret_cast<const FT_Byte*>(bytes.data());
    if (FT_New_Memory_Face(ft.library, data, static_cast<FT_Long>(bytes.size()), 0, &ft.face))
      throw std::runtime_error("FT_New_Face failed (there is probably a problemwith your font file)");
    // 1/64 points at 96 dots per inch.
    FT_Set_Char_Size(ft.face, m_height * 64, m_height * 64, 96, 96);

    m_listBase = glGenLists(kCodes);
    if (m_listBase == 0) throw std::runtime_error("glGenLists failed (no current OpenGL context?)");
    glGenTextures(kCodes, m_textures);
    // Glyph rows are tightly packed, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int c = 0; c < kCodes; ++c) MakeGlyph(ft.face, c);
  } catch (...) {
    glPopClientAttrib();
    glPopAttrib();
    Release();
    throw;
  }
  glPopClientAttrib();
  glPopAttrib();
  m_needsBuild = false;
}

void GLTextFont::MakeGlyph(void* facePtr, int code) {
  FT_Face face = static_cast<FT_Face>(facePtr);
  // Braces, the bar, the tilde and the upper half stay empty, except the degree sign of the labels.
  if (code >= 123 && code <= 191 && code != 176) return;
  // The upper 64 codes are the Cyrillic capitals and small letters in code-page order.
  const FT_ULong codePoint = code >= 192 ? static_cast<FT_ULong>(code) + 848 : static_cast<FT_ULong>(code);
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0) return;

  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) throw std::runtime_error("FT_Load_Glyph failed");
  GlyphHolder holder;
  if (FT_Get_Glyph(face->glyph, &holder.glyph)) throw std::runtime_error("FT_Get_Glyph failed");
  FT_Glyph_To_Bitmap(&holder.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
  if (holder.glyph->format != FT_GLYPH_FORMAT_BITMAP) return;
  const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(holder.glyph);
  const FT_Bitmap& bitmap = bitmapGlyph->bitmap;

  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  const int texWidth = NextPowerOfTwo(width);
  const int texHeight = NextPowerOfTwo(rows);
  // Luminance and alpha both the glyph's coverage, so that it blends in the current colour.
  std::vector<GLubyte> pixels(static_cast<size_t>(2) * texWidth * texHeight, 0);
  for (int j = 0; j < rows; ++j) {
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(j) * bitmap.pitch;
    for (int i = 0; i < width; ++i) {
      const size_t at = 2 * (static_cast<size_t>(i) + static_cast<size_t>(j) * texWidth);
      pixels[at] = pixels[at + 1] = src[i];
    }
  }
  glBindTexture(GL_TEXTURE_2D, m_textures[code]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
               pixels.data());

  const double s = static_cast<double>(width) / texWidth;
  const double t = static_cast<double>(rows) / texHeight;
  glNewList(m_listBase + code, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, m_textures[code]);
  glTranslated(bitmapGlyph->left, 0.0, 0.0);
  glPushMatrix();
  glTranslated(0.0, bitmapGlyph->top - rows, 0.0);
  glBegin(GL_QUADS);
  glTexCoord2d(0.0, t);
  glVertex2d(0.0, 0.0);
  glTexCoord2d(s, t);
  glVertex2d(width, 0.0);
  glTexCoord2d(s, 0.0);
  glVertex2d(width, rows);
  glTexCoord2d(0.0, 0.0);
  glVertex2d(0.0, rows);
  glEnd();
  glPopMatrix();
  glTranslated(static_cast<double>(face->glyph->advance.x >> 6), 0.0, 0.0);
  glEndList();
  m_advances[code] = bitmapGlyph->left + static_cast<double>(face->glyph->advance.x >> 6);
  m_descent = std::max(m_descent, rows - bitmapGlyph->top);
  if (width > 0 && rows > 0)
    m_ink[code] = Ink{static_cast<double>(bitmapGlyph->left), static_cast<double>(bitmapGlyph->top - rows),
                      static_cast<double>(bitmapGlyph->left + width), static_cast<double>(bitmapGlyph->top)};
}

bool GLTextFont::Ready() {
  if (!m_needsBuild) return m_listBase != 0;
  try {
    Build();
    m_error.clear();
  } catch (const std::exception& e) {
    // Drawing goes on without text until the height changes; a render traversal must not throw.
    m_needsBuild = false;
    m_error = e.what();
    if (!m_errorReported) {
      m_errorReported = true;
      AppendBootLog("Error:" + wxString::FromUTF8(m_fileName.c_str()) + ": " + wxString::FromUTF8(e.what()) +
                    "; the views draw no text.");
    }
    return false;
  }
  return true;
}

void GLTextFont::Print(double x, double y, double z, const char* text, double scale) {
  if (!text || !Ready()) return;
  TextState state(m_listBase);
  state.Origin(x, y, z);
  if (scale != 1.0) glScaled(scale, scale, scale);
  glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
}

double GLTextFont::Width(const char* text) {
  if (!text || !Ready()) return 0.0;
  double width = 0.0;
  for (const char* c = text; *c; ++c) width += m_advances[static_cast<unsigned char>(*c)];
  return width;
}

bool GLTextFont::Extent(const char* text, double scale, double& left, double& bottom, double& right,
                        double& top) {
  if (!text || !Ready()) return false;
  double pen = 0.0, l = 0.0, r = 0.0, b = 0.0, t = 0.0;
  bool inked = false;
  for (const char* c = text; *c; ++c) {
    const unsigned char code = static_cast<unsigned char>(*c);
    const Ink& ink = m_ink[code];
    if (ink.bottom <= ink.top) {
      if (!inked) {
        l = pen + ink.left;
        b = ink.bottom;
        t = ink.top;
      }
      l = std::min(l, pen + ink.left);
      r = std::max(r, pen + ink.right);
      b = std::min(b, ink.bottom);
      t = std::max(t, ink.top);
      inked = true;
    }
    pen += m_advances[code];
  }
  if (!inked) return false;
  left = l * scale;
  right = r * scale;
  bottom = b * scale;
  top = t * scale;
  return true;
}

double GLTextFont::WordSpace(double scale) {
  if (!Ready()) return 0.0;
  const double space = m_advances[static_cast<unsigned char>(' ')];
  if (!(space > 0.0)) return m_heightF / 4.0 * scale;
  const Ink& digit = m_ink[static_cast<unsigned char>('0')];
  const double bearings =
      digit.bottom <= digit.top ? m_advances[static_cast<unsigned char>('0')] - (digit.right - digit.left) : 0.0;
  return (space + std::max(bearings, 0.0)) * scale;
}

int GLTextFont::Descent() { return Ready() ? m_descent : 0; }

void GLTextFont::Printf(double x, double y, const char* format, ...) {
  if (!Ready()) return;
  const float spacing = m_heightF / kLineHeightFactor;

  char text[kPrintfBuffer] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    // Longer results are cut to the buffer, never written past it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }

  TextState state(m_listBase);
  const char* line = text;
  for (int i = 0;; ++i) {
    const char* end = std::strchr(line, '\n');
    const size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
    state.Origin(x, y - i * spacing, 0.0);
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, line);
    if (!end) break;
    line = end + 1;
  }
}

std::string ToGLFontText(const wxString& text) {
  // The font's codes 192-255 are Cyrillic letters: the Latin-1 letters there ("Boötes") are drawn as
  // their plain letters instead of as Cyrillic ones.
  static const char kLatin1Letters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  std::string out;
  out.reserve(text.length());
  for (wxUniChar c : text) {
    const wxUint32 v = c.GetValue();
    if (v >= 192 && v < 256) {
      out += kLatin1Letters[v - 192];
    } else if (v < 256) {
      out += static_cast<char>(v);
    } else if (v >= 0x410 && v <= 0x44F) {
      out += static_cast<char>(v - 0x410 + 192);
    } else {
      out += '?';
    }
  }
  return out;
}
