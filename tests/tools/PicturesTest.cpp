// The drawn pictures: the shipped files are what the generator makes, in the forms the program
// loads them in.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Pictures.h"
#include "TestSupport.h"

namespace {

class PicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static wxInitializer init;
    pictures::InitImageHandlers();
  }
};

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

TEST_F(PicturesTest, ShippedDrawnPicturesAreTheGeneratorsOutputByteForByte) {
  kvtest::TempDir dir;
  std::set<std::string> names;
  for (const pictures::Picture& p : pictures::DrawAll(kvtest::ShippedPath("font.ttf"))) {
    EXPECT_TRUE(names.insert(p.name).second) << "drawn twice: " << p.name;
    std::string error;
    ASSERT_TRUE(pictures::SavePicture(p, dir / p.name, &error)) << error;
    const std::string shipped = kvtest::ReadFile(kvtest::ShippedPath("Bitmaps/" + p.name));
    EXPECT_FALSE(shipped.empty()) << p.name << " is not shipped";
    EXPECT_TRUE(shipped == kvtest::ReadFile(dir / p.name)) << p.name << " differs from the generator's output";
  }
}

TEST_F(PicturesTest, EveryPictureTheProgramOpensIsShippedInTheFormItIsLoadedAs) {
  wxLogNull quiet;
  enum Kind { kAlphaTexture, kRgbTexture, kPngIcon, kBmp, kJpeg };
  struct Case {
    const char* name;
    Kind kind;
  };
  const Case cases[] = {
      // Textures uploaded with alpha, and as plain RGB (an alpha channel would garble those).
      {"sun.png", kAlphaTexture}, {"mercury.png", kAlphaTexture}, {"venus.png", kAlphaTexture},
      {"mars.png", kAlphaTexture}, {"jupiter.png", kAlphaTexture}, {"saturn.png", kAlphaTexture},
      {"uranus.png", kAlphaTexture}, {"neptune.png", kAlphaTexture}, {"sat.png", kAlphaTexture},
      {"satSel.png", kAlphaTexture}, {"satP.png", kAlphaTexture}, {"meas.png", kAlphaTexture},
      {"grass.png", kAlphaTexture}, {"star1.png", kRgbTexture}, {"star2.png", kRgbTexture},
      {"star3.png", kRgbTexture}, {"starsel.png", kRgbTexture}, {"starselbig.png", kRgbTexture},
      {"sun_flare.png", kRgbTexture},
      // Map marks and the twenty toolbar pictures.
      {"sunmap.png", kPngIcon}, {"moonmap.png", kPngIcon}, {"home.png", kPngIcon},
      {"zoomin.png", kPngIcon}, {"zoomout.png", kPngIcon}, {"play.png", kPngIcon}, {"forward.png", kPngIcon},
      {"backward.png", kPngIcon}, {"clock.png", kPngIcon}, {"tslider.png", kPngIcon}, {"binocular.png", kPngIcon},
      {"text.png", kPngIcon}, {"lock.png", kPngIcon}, {"track.png", kPngIcon}, {"constel.png", kPngIcon},
      {"mount.png", kPngIcon}, {"flipver.png", kPngIcon}, {"fliphor.png", kPngIcon}, {"eqgrid.png", kPngIcon},
      {"horgrid.png", kPngIcon}, {"dist.png", kPngIcon}, {"guiding.png", kPngIcon}, {"parameters.png", kPngIcon},
      // BMP pictures.
      {"list.bmp", kBmp}, {"sky.bmp", kBmp}, {"chart.bmp", kBmp}, {"earth_t.bmp", kBmp}, {"sat3.bmp", kBmp},
      {"satsel.bmp", kBmp}, {"starsel.bmp", kBmp}, {"dcur.bmp", kBmp},
      // Photographs.
      {"splash.jpg", kJpeg}, {"earth.jpg", kJpeg}, {"moon.jpg", kJpeg},
  };
  for (const Case& c : cases) {
    const std::string path = kvtest::ShippedPath(std::string("Bitmaps/") + c.name);
    const wxBitmapType type = c.kind == kBmp ? wxBITMAP_TYPE_BMP : c.kind == kJpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(path, type)) << c.name;
    const int w = image.GetWidth(), h = image.GetHeight();
    switch (c.kind) {
      case kAlphaTexture:
        EXPECT_TRUE(image.HasAlpha()) << c.name;
        EXPECT_TRUE(PowerOfTwo(w) && PowerOfTwo(h)) << c.name;
        break;
      case kRgbTexture:
        EXPECT_FALSE(image.HasAlpha()) << c.name;
        EXPECT_TRUE(PowerOfTwo(w) && PowerOfTwo(h)) << c.name;
        break;
      case kPngIcon:
        EXPECT_TRUE(image.HasAlpha()) << c.name;
        EXPECT_LE(w, 32) << c.name;
        break;
      case kBmp:
        EXPECT_FALSE(image.HasAlpha()) << c.name;
        break;
      case kJpeg:
        break;
    }
  }
  // The map takes the top-left 16 x 8 pixels of the satellite icon; the notebook wants 16 x 16.
  wxImage icon;
  ASSERT_TRUE(icon.LoadFile(kvtest::ShippedPath("Bitmaps/sat3.bmp"), wxBITMAP_TYPE_BMP));
  EXPECT_GE(icon.GetWidth(), 16);
  EXPECT_GE(icon.GetHeight(), 8);
  for (const char* page : {"list.bmp", "sky.bmp", "chart.bmp", "earth_t.bmp"}) {
    wxImage p;
    ASSERT_TRUE(p.LoadFile(kvtest::ShippedPath(std::string("Bitmaps/") + page), wxBITMAP_TYPE_BMP));
    EXPECT_EQ(p.GetWidth(), 16) << page;
    EXPECT_EQ(p.GetHeight(), 16) << page;
  }
  wxImage earth, moon;
  ASSERT_TRUE(earth.LoadFile(kvtest::ShippedPath("Bitmaps/earth.jpg"), wxBITMAP_TYPE_JPEG));
  ASSERT_TRUE(moon.LoadFile(kvtest::ShippedPath("Bitmaps/moon.jpg"), wxBITMAP_TYPE_JPEG));
  EXPECT_EQ(earth.GetWidth(), 2048);
  EXPECT_EQ(earth.GetHeight(), 1024);
  EXPECT_EQ(moon.GetWidth(), 1024);
  EXPECT_EQ(moon.GetHeight(), 512);
}

// The sky view's ground maps the grass picture's rows by t = ((a + 86) / 98.2)^2.5 at rows of points
// 10 degrees apart, the top row at +5 degrees, on a sphere of radius 20 lifted by 0.2; t runs evenly
// along the straight edge between the -5 and +5 degree rows, which crosses the true horizon at the
// height of the eye. Every texel row the filter reads for a direction at or above 0 degrees must be
// transparent, and every row read below half a degree down opaque.
TEST_F(PicturesTest, TheGrassIsTransparentWhereTheGroundMapsItAboveTheHorizon) {
  wxLogNull quiet;
  wxImage grass;
  ASSERT_TRUE(grass.LoadFile(kvtest::ShippedPath("Bitmaps/grass.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(grass.HasAlpha());
  const int h = grass.GetHeight(), w = grass.GetWidth();
  const double pi = 3.14159265358979323846, deg = pi / 180.0;
  auto rule = [](double a) { return std::pow(std::max((a + 86.0) / 98.2, 0.0), 2.5); };
  // Texture row t of the direction at altitude a (degrees) between the rows at -5 and +5.
  auto textureRow = [&](double a) {
    const double distance = 20.0 * std::cos(5.0 * deg), low = -20.0 * std::sin(5.0 * deg) + 0.2,
                 high = 20.0 * std::sin(5.0 * deg) + 0.2;
    const double f = (distance * std::tan(a * deg) - low) / (high - low);
    return rule(-5.0) + f * (rule(5.0) - rule(-5.0));
  };
  // Least and greatest alpha of the two texel rows the linear filter blends at t (any column), the
  // first texture row being the picture's bottom row.
  auto alphas = [&](double t, int& least, int& most) {
    const double u = t * h - 0.5;
    least = 255;
    most = 0;
    for (int k : {0, 1}) {
      const int row = ((static_cast<int>(std::floor(u)) + k) % h + h) % h;
      for (int x = 0; x < w; x += 17) {
        const int a = grass.GetAlpha(x, h - 1 - row);
        least = std::min(least, a);
        most = std::max(most, a);
      }
    }
  };
  int least, most;
  for (double a = 0.0; a <= 5.0; a += 0.02) {
    alphas(textureRow(a), least, most);
    ASSERT_EQ(most, 0) << "the ground covers the sky at altitude " << a;
  }
  for (double a = -0.5; a >= -5.0; a -= 0.02) {
    alphas(textureRow(a), least, most);
    ASSERT_EQ(least, 255) << "the ground lets the sky through at altitude " << a;
  }
  // Lower rings lie wholly below the horizon, down to the nadir, where the filter wraps round to the
  // picture's top row.
  for (double a : {-15.0, -45.0, -85.0, -90.0}) {
    alphas(rule(a), least, most);
    EXPECT_EQ(least, 255) << "altitude " << a;
  }
}

TEST_F(PicturesTest, CursorRimNeverFadesToTheTransparentBlack) {
  // Black is the drag cursor's mask colour: a dark but not black pixel next to the shape would show
  // as a speckled fringe.
  wxImage cursor;
  ASSERT_TRUE(cursor.LoadFile(kvtest::ShippedPath("Bitmaps/dcur.bmp"), wxBITMAP_TYPE_BMP));
  int shape = 0;
  for (int y = 0; y < cursor.GetHeight(); ++y)
    for (int x = 0; x < cursor.GetWidth(); ++x) {
      const int r = cursor.GetRed(x, y), g = cursor.GetGreen(x, y), b = cursor.GetBlue(x, y);
      if (r == 0 && g == 0 && b == 0) continue;
      ++shape;
      EXPECT_GE(r, 38) << x << "," << y;
    }
  EXPECT_GT(shape, 100);
}
