// Placeholder bodies until the text drawer is written.
#include "views/GLTextFont.h"

GLTextFont::GLTextFont(const std::string& fileName) : m_fileName(fileName) {}
GLTextFont::~GLTextFont() { delete[] m_textures; }
void GLTextFont::SetHeight(int pixels) {
  m_height = pixels;
  m_needsBuild = true;
}
void GLTextFont::Print(double, double, double, const char*, double) {}
void GLTextFont::Printf(double, double, const char*, ...) {}
