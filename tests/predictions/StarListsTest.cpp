/*
 * Feeds comma-separated star entries to a SpecStarList with the shipped BSC catalogue behind it,
 * and compares the stars found and the entries reported as missing. The fixture copies the shipped
 * files before it builds the engine, and each case of the table parses into a new list. Stars are
 * compared by catalogue id in list order, so a right set in the wrong order fails too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../astro/StarTestSupport.h"
#include "astro/AstroEngine.h"
#include "predictions/StarLists.h"

namespace {

class SpecStarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"StarCatalogs/BSC/bsc.cat", "StarCatalogs/refs.dat", "StarCatalogs/cons.dat",
                          "Languages/english/connames.dat", "Languages/english/alp.dat",
                          "Languages/english/starnames.dat"})
      dir_.CopyShipped(f);
    AstroSettings s = startest::Switches(true, false, false);
    s.starNameType = "sn_common";
    engine_ = std::make_unique<CAstroEngine>(s);
    ASSERT_NE(engine_->GetBSC(), nullptr);
  }
  std::vector<wxString> Ids(const StarList& list) {
    std::vector<wxString> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list[i]->GetCatalogueId());
    return v;
  }
  startest::SkyDir dir_;
  std::unique_ptr<CAstroEngine> engine_;
};

TEST_F(SpecStarsTest, EntriesResolveAndMissingOnesAreReported) {
  STAR* sirius = engine_->GetBSC()->FindByHR(2491);
  STAR* vega = engine_->GetBSC()->FindByHR(7001);
  // May be null: unlike the two stars asserted below, this one only decides whether the SAO case
  // joins the table.
  STAR* bySao = engine_->GetBSC()->FindBySAO(151881);
  ASSERT_TRUE(sirius && vega);
  struct Case {
    const char* text;
    std::vector<wxString> stars;  // catalogue ids, SAO entries first, then HR, then names
    std::vector<wxString> notFound;
  };
  const wxString siriusId = sirius->GetCatalogueId(), vegaId = vega->GetCatalogueId();
  const wxString saoId = bySao ? bySao->GetCatalogueId() : wxString();
  // Missing entries come back in upper case. A number that reads but has no star is given bare, as
  // in HR 9999; text that gives no number or name is given in single quotes, as in 'HR X12'.
  std::vector<Case> cases = {
      {"", {}, {}},
      {" , ,", {}, {}},
      {"hr 7001", {vegaId}, {}},
      {"HR7001", {vegaId}, {}},
      {"vega, hr 2491", {siriusId, vegaId}, {}},
      {"hr 9999, sao 0", {}, {"HR 9999", "SAO 0"}},
      {"hr 2491, nosuchstar", {siriusId}, {"'NOSUCHSTAR'"}},
      // Typed catalogue numbers that do not read are reported, not lost.
      {"hr x12, sao", {}, {"'HR X12'", "'SAO'"}},
      // A name with the letters of a prefix is taken for a number.
      {"shrek", {}, {"'SHREK'"}},
  };
  if (bySao) cases.push_back({"Sao 151881, hr 7001", {saoId, vegaId}, {}});
  for (const Case& c : cases) {
    SpecStarList list;
    list.Parse(c.text, *engine_->GetBSC());
    EXPECT_EQ(Ids(list.GetStars()), c.stars) << c.text;
    std::vector<wxString> missing;
    for (const wxString& s : list.GetNotFound()) missing.push_back(s);
    EXPECT_EQ(missing, c.notFound) << c.text;
    EXPECT_TRUE(list.GetUnparsed().IsEmpty());
  }
}

}  // namespace
