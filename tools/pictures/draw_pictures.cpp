// kv_draw_pictures: the pictures of Bitmaps/.
//
//   kv_draw_pictures draw <Bitmaps dir> <font.ttf>     every picture drawn here
//   kv_draw_pictures bmp <icon.png> <out.bmp>          an icon laid on the page background as BMP
//   kv_draw_pictures jpeg <picture> <out.jpg> <quality>
//
// Every run writes the same bytes.
#include <wx/init.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Pictures.h"

namespace {

int Fail(const std::string& text) {
  std::cerr << "kv_draw_pictures: " << text << "\n";
  return 1;
}

// Writes through a temporary name so that a failed run leaves the old file.
bool Replace(const std::string& tmp, const std::string& path) { return std::rename(tmp.c_str(), path.c_str()) == 0; }

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return Fail("cannot initialise the toolkit");
  pictures::InitImageHandlers();
  const std::string cmd = argc > 1 ? argv[1] : "";
  std::string error;
  if (cmd == "draw" && argc == 4) {
    const std::string dir = argv[2];
    for (const pictures::Picture& p : pictures::DrawAll(argv[3])) {
      const std::string path = dir + "/" + p.name;
      // The temporary name keeps the extension: the encoder is chosen by type, not by name.
      const std::string tmp = dir + "/.tmp-" + p.name;
      if (!pictures::SavePicture(p, tmp, &error)) return Fail(error);
      if (!Replace(tmp, path)) return Fail("cannot rename " + tmp);
    }
    return 0;
  }
  if (cmd == "bmp" && argc == 4) {
    const std::string tmp = std::string(argv[3]) + ".tmp";
    if (!pictures::PngToBmp(argv[2], tmp, &error)) return Fail(error);
    return Replace(tmp, argv[3]) ? 0 : Fail("cannot rename " + tmp);
  }
  if (cmd == "jpeg" && argc == 5) {
    const std::string tmp = std::string(argv[3]) + ".tmp";
    if (!pictures::ToJpeg(argv[2], tmp, std::stoi(argv[4]), &error)) return Fail(error);
    return Replace(tmp, argv[3]) ? 0 : Fail("cannot rename " + tmp);
  }
  std::cerr << "usage: kv_draw_pictures draw <Bitmaps dir> <font.ttf>\n"
               "       kv_draw_pictures bmp <icon.png> <out.bmp>\n"
               "       kv_draw_pictures jpeg <picture> <out.jpg> <quality>\n";
  return 2;
}
