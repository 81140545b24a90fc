// The text font drawn into a real GL canvas, the picture read back and measured.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "GuiWait.h"
#include "TestSupport.h"
#include "platform/sowin/SoWin.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "views/GLTextFont.h"

namespace {

constexpr int kWidth = 400, kHeight = 160;

struct Box {
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
  bool Empty() const { return right < 0; }
  int Width() const { return right - left + 1; }
  int Height() const { return top - bottom + 1; }
};

// RGBA rows from the bottom, as GL reads them.
struct Image {
  std::vector<unsigned char> rgba;
  int Red(int x, int y) const { return rgba[4 * (static_cast<size_t>(y) * kWidth + x)]; }
  bool Lit(int x, int y) const {
    const unsigned char* p = &rgba[4 * (static_cast<size_t>(y) * kWidth + x)];
    return p[0] > 100 || p[1] > 100 || p[2] > 100;
  }
  Box Bounds() const {
    Box b;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Lit(x, y)) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.bottom = std::min(b.bottom, y);
          b.top = std::max(b.top, y);
        }
    return b;
  }
  bool operator==(const Image& o) const { return rgba == o.rgba; }
};

// One frame: pixel coordinates (origin lower left), a black background, white text unless the
// drawing sets a colour; the frame buffer is read right after the drawing.
struct Frame {
  std::function<void()> draw;
  Image image;
  int renders = 0;
};

void DrawAndReadBack(void* data, SoAction* action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  auto* frame = static_cast<Frame*>(data);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, kWidth, 0, kHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1, 1, 1);
  if (frame->draw) frame->draw();
  glFinish();
  frame->image.rgba.assign(static_cast<size_t>(4) * kWidth * kHeight, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame->image.rgba.data());
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  ++frame->renders;
}

class GLTextFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoWin::init("", "SoWin");
    frame_ = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(20, 20), wxSize(kWidth + 40, kHeight + 60));
    auto* panel = new wxPanel(frame_);
    frame_->Show();
    area_ = new SoWinRenderArea(panel, nullptr, true, true, true);
    area_->setStealFocus(false);
    area_->setSize(SbVec2s(kWidth, kHeight));
    root_ = new SoSeparator;
    root_->ref();
    root_->renderCaching = SoSeparator::OFF;
    callback_ = new SoCallback;
    callback_->setCallback(&DrawAndReadBack, &frame);
    root_->addChild(callback_);
    area_->setSceneGraph(root_);
    area_->show();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return frame.renders > 0; })) << "the canvas never drew";
  }

  void TearDown() override {
    delete area_;
    root_->unref();
    frame_->Destroy();
    wxTheApp->ProcessIdle();
  }

  // Draws one frame with `draw` inside the scene's render traversal and returns its picture.
  Image Render(std::function<void()> draw) {
    frame.draw = std::move(draw);
    const int before = frame.renders;
    callback_->touch();
    EXPECT_TRUE(kvtest::WaitUntil([&] { return frame.renders > before; })) << "no redraw";
    return frame.image;
  }

  Image Print(GLTextFont& font, const char* text, double x = 20, double y = 60, double scale = 1.0) {
    return Render([&font, text, x, y, scale] { font.Print(x, y, 0, text, scale); });
  }

  Frame frame;
  wxFrame* frame_ = nullptr;
  SoWinRenderArea* area_ = nullptr;
  SoSeparator* root_ = nullptr;
  SoCallback* callback_ = nullptr;
};

TEST_F(GLTextFontTest, DrawsTheTextAtItsOriginInTheCurrentColour) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  const Image image = Render([&] {
    glColor3f(1, 0, 0);
    font.Print(30, 50, 0, "HIH");
  });
  const Box box = image.Bounds();
  ASSERT_FALSE(box.Empty()) << "no glyph drawn";
  // Capital letters stand on the baseline at the origin, beginning at its left bearing.
  EXPECT_EQ(box.bottom, 50);
  EXPECT_NEAR(box.left, 32, 2);
  EXPECT_NEAR(box.Height(), 14, 2) << "cap height of a 14 pt font at 96 dpi";
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    EXPECT_EQ(image.rgba[i + 1], 0);
    EXPECT_EQ(image.rgba[i + 2], 0);
    if (image.rgba[i + 1] || image.rgba[i + 2]) break;
  }
  // The caller's matrix carries the text: moved by it, the text moves with it.
  const Image moved = Render([&] {
    glTranslatef(100, 20, 0);
    font.Print(30, 50, 0, "HIH");
  });
  EXPECT_EQ(moved.Bounds().left, box.left + 100);
  EXPECT_EQ(moved.Bounds().bottom, box.bottom + 20);
}

// A text's width is where the pen stands after it: the rest of a text printed there continues it
// pixel for pixel. The descent reaches the lowest pixel of a 'g' or a 'y'.
TEST_F(GLTextFontTest, WidthIsWhereTheNextTextGoesOnAndDescentReachesTheLowestGlyph) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  double head = 0, whole = 0, tail = 0, empty = -1;
  int descent = 0;
  const Image joined = Render([&] {
    head = font.Width("Az: 2");
    tail = font.Width("00\xb0 jy");
    whole = font.Width("Az: 200\xb0 jy");
    empty = font.Width("");
    descent = font.Descent();
    font.Print(20, 60, 0, "Az: 200\xb0 jy");
  });
  EXPECT_EQ(empty, 0.0);
  EXPECT_GT(head, 30.0);
  EXPECT_DOUBLE_EQ(whole, head + tail);
  const Image split = Render([&] {
    font.Print(20, 60, 0, "Az: 2");
    font.Print(20 + head, 60, 0, "00\xb0 jy");
  });
  EXPECT_TRUE(joined == split) << "the second part does not start where the first ended";
  EXPECT_EQ(joined.Bounds().bottom, 60 - descent);

  GLTextFont missing("/nonexistent/font.ttf");
  Render([&] {
    whole = missing.Width("Az");
    descent = missing.Descent();
  });
  EXPECT_EQ(whole, 0.0);
  EXPECT_EQ(descent, 0);
}

// What a text covers, as the text placer measures it, is where its pixels are drawn: at both scales
// the views draw with, the picture lies within the measured box and reaches its top, bottom and
// left and right sides. A text that draws nothing, or a font that cannot be built, measures nothing.
TEST_F(GLTextFontTest, TheExtentIsWhereTheTextIsDrawn) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  const struct {
    const char* text;
    double scale;
  } cases[] = {{"18:54:00", 1.0}, {"Set 18:54:36", 1.0}, {"120\xb0", 0.8}, {"7h", 0.8}, {"jAy", 1.0}, {"N", 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double left = 0, bottom = 0, right = 0, top = 0;
    bool measured = false;
    const Image image = Render([&] {
      measured = font.Extent(c.text, c.scale, left, bottom, right, top);
      font.Print(20, 60, 0, c.text, c.scale);
    });
    ASSERT_TRUE(measured);
    const Box drawn = image.Bounds();
    ASSERT_FALSE(drawn.Empty());
    // Pixel (x, y) covers x..x+1: the drawn pixels lie in the box, blending may leave its last row or
    // column of coverage unlit.
    EXPECT_GE(drawn.left, 20 + left - 1);
    EXPECT_LE(drawn.right + 1, 20 + right + 1);
    EXPECT_GE(drawn.bottom, 60 + bottom - 1);
    EXPECT_LE(drawn.top + 1, 60 + top + 1);
    EXPECT_NEAR(drawn.bottom, 60 + bottom, 1.5);
    EXPECT_NEAR(drawn.top + 1, 60 + top, 1.5);
    // The thin ring of a shrunk degree sign stays dim at its rim: the sides are held more loosely.
    EXPECT_NEAR(drawn.left, 20 + left, 1.5);
    EXPECT_NEAR(drawn.right + 1, 20 + right, c.scale < 1.0 ? 4.0 : 1.5);
  }
  double left = 0, bottom = 0, right = 0, top = 0;
  bool blank = true, missingFont = true;
  GLTextFont missing("/nonexistent/font.ttf");
  Render([&] {
    blank = font.Extent("  ", 1.0, left, bottom, right, top);
    missingFont = missing.Extent("Az", 1.0, left, bottom, right, top);
  });
  EXPECT_FALSE(blank);
  EXPECT_FALSE(missingFont);
}

// Texts placed side by side are kept a word space apart: the gap a space leaves between the ink of
// two numbers, measured on "0 0" as drawn, at two sizes of the face and at both scales the views
// draw with; nothing without a font.
TEST_F(GLTextFontTest, TheWordSpaceIsTheGapASpaceLeavesBetweenTwoNumbers) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  for (int height : {14, 28}) {
    font.SetHeight(height);
    for (double scale : {1.0, 0.8}) {
      SCOPED_TRACE(testing::Message() << height << " px at " << scale);
      double space = 0, advance = 0;
      const Image image = Render([&] {
        space = font.WordSpace(scale);
        advance = font.Width(" ") * scale;
        font.Print(20, 60, 0, "0 0", scale);
      });
      // The widest run of black columns between the first inked column and the last one.
      std::vector<bool> lit(kWidth, false);
      for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight && !lit[x]; ++y) lit[x] = image.Red(x, y) > 0;
      const int first = static_cast<int>(std::find(lit.begin(), lit.end(), true) - lit.begin());
      const int last = kWidth - 1 - static_cast<int>(std::find(lit.rbegin(), lit.rend(), true) - lit.rbegin());
      ASSERT_LT(first, last);
      int gap = 0, run = 0;
      for (int x = first; x <= last; ++x) {
        run = lit[x] ? 0 : run + 1;
        gap = std::max(gap, run);
      }
      // Shrunk, the gap falls on whole pixels.
      EXPECT_NEAR(space, gap, 1.0);
      EXPECT_GT(space, advance) << "less than the space's own advance";
    }
  }
  GLTextFont missing("/nonexistent/font.ttf");
  double none = -1;
  Render([&] { none = missing.WordSpace(1.0); });
  EXPECT_EQ(none, 0.0);
}

// Each glyph is the font's own bitmap, pixel for pixel, placed by its bearings on the baseline; one
// pixel wide glyphs (the exclamation mark at 6 pixels) included.
TEST_F(GLTextFontTest, GlyphsAreTheFontsBitmapsInPlace) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, kvtest::ShippedPath("font.ttf").c_str(), 0, &face), 0);

  struct Case {
    int height;
    unsigned char code;
    unsigned long codePoint;
  };
  for (const Case& c : {Case{6, '!', '!'}, Case{7, ':', ':'}, Case{14, 'g', 'g'}, Case{14, 'W', 'W'},
                        Case{14, 0xB0, 0xB0}, Case{20, 0xC6, 0x416}}) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " at " << c.height);
    FT_Set_Char_Size(face, c.height * 64, c.height * 64, 96, 96);
    ASSERT_EQ(FT_Load_Char(face, c.codePoint, FT_LOAD_DEFAULT), 0);
    ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    ASSERT_GT(bitmap.rows, 0u);

    GLTextFont font(kvtest::ShippedPath("font.ttf"));
    font.SetHeight(c.height);
    const char text[2] = {static_cast<char>(c.code), 0};
    const int x0 = 20, y0 = 60;
    const Image image = Print(font, text, x0, y0);
    int wrong = 0;
    for (int r = 0; r < static_cast<int>(bitmap.rows); ++r)
      for (int i = 0; i < static_cast<int>(bitmap.width); ++i) {
        // Coverage is both the glyph's grey and its alpha: blended over black it comes out squared.
        const int want = bitmap.buffer[r * bitmap.pitch + i] * bitmap.buffer[r * bitmap.pitch + i] / 255;
        const int got = image.Red(x0 + face->glyph->bitmap_left + i, y0 + face->glyph->bitmap_top - 1 - r);
        if (std::abs(want - got) > 3) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "of " << bitmap.width * bitmap.rows << " pixels";
    Box expected;
    expected.left = x0 + face->glyph->bitmap_left;
    expected.top = y0 + face->glyph->bitmap_top - 1;
    const Box box = image.Bounds();
    EXPECT_GE(box.left, expected.left);
    EXPECT_LE(box.top, expected.top);
    EXPECT_GE(box.bottom, expected.top - static_cast<int>(bitmap.rows) + 1);
    EXPECT_LE(box.right, expected.left + static_cast<int>(bitmap.width) - 1);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST_F(GLTextFontTest, CodeMapping) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  const Image x = Print(font, "x");
  ASSERT_FALSE(x.Bounds().Empty());
  EXPECT_TRUE(Print(font, "{x}") == x) << "braces must neither draw nor advance";
  for (const char* empty : {"~", "|", "\xA9", "\xBF", "\x7B\x7D"})
    EXPECT_TRUE(Print(font, empty).Bounds().Empty()) << "code " << static_cast<int>(static_cast<unsigned char>(*empty));

  const Box twelve = Print(font, "12").Bounds();
  const Box degrees = Print(font, "12\xB0").Bounds();
  EXPECT_GT(degrees.right, twelve.right + 3) << "the degree sign draws after the digits";
  EXPECT_GT(degrees.top, twelve.top - 3) << "and stands high";

  // The upper codes are the Cyrillic letters: 192 is the capital A, 255 the small ya.
  const Image cyrillicA = Print(font, "\xC0");
  EXPECT_EQ(cyrillicA.Bounds().Width(), Print(font, "A").Bounds().Width());
  EXPECT_FALSE(Print(font, "\xFF").Bounds().Empty());
}

TEST_F(GLTextFontTest, PrintfDrawsLinesOneSpacingApart) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  const Box one = Render([&] { font.Printf(20, 120, "H"); }).Bounds();
  const Box two = Render([&] { font.Printf(20, 120, "%s\n%c", "H", 'H'); }).Bounds();
  EXPECT_EQ(two.top, one.top);
  // 14 / 0.73 = 19.2 pixels down to the second baseline.
  EXPECT_NEAR(one.bottom - two.bottom, 19.18, 1.0);
  EXPECT_EQ(two.left, one.left);

  EXPECT_TRUE(Render([&] { font.Printf(20, 60, "%s=%d%c", "az", 45, '\xB0'); }) ==
              Render([&] { font.Print(20, 60, 0, "az=45\xB0"); }));
  EXPECT_TRUE(Render([&] { font.Printf(20, 60, "H\n"); }) == Render([&] { font.Print(20, 60, 0, "H"); }))
      << "a trailing line feed adds an empty line";
  EXPECT_TRUE(Render([&] { font.Printf(20, 60, nullptr); }).Bounds().Empty());
}

// Formatting never writes past its buffer: a long result is cut to 255 bytes. Braces neither draw nor
// advance, so the 255th byte lands at the origin and anything after it would show.
TEST_F(GLTextFontTest, PrintfCutsLongResults) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  const std::string longText = std::string(254, '{') + "H" + std::string(800, 'I');
  const Image cut = Render([&] { font.Printf(20, 60, "%s", longText.c_str()); });
  ASSERT_FALSE(cut.Bounds().Empty());
  EXPECT_TRUE(cut == Print(font, "H"));
}

TEST_F(GLTextFontTest, SetHeightRebuildsAtTheNewSizeAndReleasesTheOldGlyphs) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  const Box small = Print(font, "H").Bounds();
  const unsigned int firstBase = font.GetListBase();
  ASSERT_NE(firstBase, 0u);

  font.SetHeight(28);
  const Box large = Print(font, "H").Bounds();
  EXPECT_NEAR(static_cast<double>(large.Height()) / small.Height(), 2.0, 0.15);
  EXPECT_NEAR(static_cast<double>(large.Width()) / small.Width(), 2.0, 0.3);

  // Scaling at the call draws the 14-pixel glyphs' shape at twice the size as well.
  font.SetHeight(14);
  const Box scaled = Print(font, "H", 20, 60, 2.0).Bounds();
  EXPECT_NEAR(static_cast<double>(scaled.Height()) / small.Height(), 2.0, 0.15);

  // Each rebuild gives its lists back: an earlier list range is either reused or gone.
  std::vector<unsigned int> bases{firstBase, font.GetListBase()};
  for (int height : {10, 12, 16, 18}) {
    font.SetHeight(height);
    Print(font, "H");
    bases.push_back(font.GetListBase());
  }
  const unsigned int current = font.GetListBase();
  std::vector<int> stale;
  Render([&] {
    for (unsigned int base : bases)
      if (base != current && glIsList(base + 'H')) stale.push_back(static_cast<int>(base));
  });
  EXPECT_TRUE(stale.empty()) << stale.size() << " list ranges left behind";
}

// The layers draw on after their text with their own state: the text must leave it as it found it.
TEST_F(GLTextFontTest, DrawingLeavesTheCallersStateAlone) {
  GLTextFont font(kvtest::ShippedPath("font.ttf"));
  float before[16] = {}, after[16] = {};
  GLint source = 0, destination = 0;
  GLboolean depthTest = GL_FALSE, texturing = GL_TRUE, blending = GL_FALSE;
  Render([&] {
    glTranslatef(3, 4, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    font.Print(20, 60, 0, "A", 2.0);
    font.Printf(20, 60, "A\nB\nC");
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    texturing = glIsEnabled(GL_TEXTURE_2D);
    blending = glIsEnabled(GL_BLEND);
  });
  EXPECT_TRUE(std::equal(before, before + 16, after));
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE);
  EXPECT_TRUE(depthTest);
  EXPECT_FALSE(texturing);
  EXPECT_TRUE(blending);
}

// A broken file, or one that does not read, must not take the view down: the font draws nothing,
// says why once (in the system's words where the file does not read), and leaves the GL state fit for
// what is drawn after it. A pipe in the file's place is refused at once, not waited on.
TEST_F(GLTextFontTest, BrokenOrUnreadFontDrawsNothingAndTellsOnce) {
  kvtest::TempDir dir(true);
  ASSERT_TRUE(kvtest::WriteFile(dir / "broken.ttf", std::string(2000, '\x5a')));
  // A good font, which the superuser would read: the read check plays one of mode 0200.
  ASSERT_TRUE(kvtest::WriteFile(dir / "unreadable.ttf", kvtest::ReadFile(kvtest::ShippedPath("font.ttf"))));
  kvtest::UnreadableFile unreadable(dir / "unreadable.ttf");
  kvtest::NamedPipe pipe(dir / "pipe.ttf");
  GLTextFont good(kvtest::ShippedPath("font.ttf"));
  const Image goodAlone = Print(good, "Hello");

  const struct {
    std::string name, error;
  } cases[] = {
      {dir / "broken.ttf", "FT_New_Face failed (there is probably a problemwith your font file)"},
      {dir / "missing.ttf", "cannot be read: No such file or directory"},
      {dir / "unreadable.ttf", "cannot be read: Permission denied"},
      {dir / "pipe.ttf", "cannot be read: it is not a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLTextFont broken(c.name);
    for (int pass = 0; pass < 2; ++pass) {
      const Image image = Render([&] {
        broken.Print(20, 60, 0, "Hello");
        broken.Printf(20, 60, "%s", "Hello");
        good.Print(20, 60, 0, "Hello");
      });
      EXPECT_TRUE(image == goodAlone) << "pass " << pass;
    }
    EXPECT_EQ(broken.GetError(), c.error);
    EXPECT_EQ(broken.GetListBase(), 0u);
  }
  const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
  for (const auto& c : cases) {
    const std::string line = "Error:" + c.name + ": " + c.error + "; the views draw no text.\n";
    size_t lines = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << "one line per font, not one per drawing:\n" << log;
  }
}

}  // namespace
