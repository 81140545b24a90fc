// The window tests measure their texts in the faces of the packages the project installs and in no
// other, whatever the machine has: what fits in a test fits on every machine that runs it.
#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/fontenum.h>

#include <set>
#include <string>
#include <vector>

TEST(TestFaces, OnlyThePackagedFacesAreOffered) {
  wxArrayString faces = wxFontEnumerator::GetFacenames();
  faces.Sort();
  // The toolkit lists its generic names beside the faces.
  const std::set<std::string> generic = {"Monospace", "Sans", "Serif", "System-ui"};
  std::vector<std::string> seen;
  for (const wxString& face : faces)
    if (!generic.count(face.utf8_string())) seen.push_back(face.utf8_string());
  EXPECT_EQ(seen, (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}));
}
