// The item tables of the three services, jobs made from checked rows and the request's contents.
#include "download/DownloadSources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A fixed date keeps the expected file names independent of the clock. The names below show how it
// is read: year 2011, month 3 and the fourth field, 9, as the day give 2011_03_09. The third
// field, 0 here, appears in no expected name.
const DateTimeFields kDay = {2011, 3, 0, 9, 23, 59, 0, 0};

// The directory is given without a trailing slash, so the expected "/home/obs/elsets/" shows that
// building the rows adds it. Two of the hosts carry a port, which must reach the URL unchanged.
// Login and proxy stay at their defaults; a test that needs them sets them on its own copy.
DownloadSettings Hosts() {
  DownloadSettings s;
  s.spaceTrackHost = "st.example:8443";
  s.celesTrackHost = "ct.example:8080";
  s.tolvaneHost = "tv.example";
  s.elementDir = "/home/obs/elsets";
  return s;
}

TEST(DownloadRows, PagesHoldTheirFixedItemsOnTheConfiguredHosts) {
  const DownloadSettings s = Hosts();
  auto st = BuildDownloadRows(DownloadPage::SpaceTrack, s, kDay);
  auto ct = BuildDownloadRows(DownloadPage::CelesTrack, s, kDay);
  auto tv = BuildDownloadRows(DownloadPage::Tolvane, s, kDay);
  // These sizes must hold before the table below binds references such as st[11], ct[35] and
  // tv[2], so a wrong count ends the test here instead of reading past a vector's end.
  ASSERT_EQ(st.size(), 12u);
  ASSERT_EQ(ct.size(), 36u);
  ASSERT_EQ(tv.size(), 3u);

  struct Row {
    // A reference into the vectors above, which therefore must not be resized or destroyed while
    // the table is in use.
    const DownloadRow& row;
    const char* caption;
    const char* url;
    const char* file;
    const char* dir;
    int unpack;
    bool dated;
  };
  // The first and last row of each page pin the order as well as the content. Between them stand
  // the rows that break the pattern.
  const Row rows[] = {
      {st[0], "Full Satellite Catalog", "https://st.example:8443/perl/dl.pl?ID=2", "catalog_2011_03_09.txt",
       "/home/obs/elsets/", kUnpackZlib, true},
      {st[11], "Special Interest Satellites", "https://st.example:8443/perl/dl.pl?ID=24",
       "spec_interest_2011_03_09.txt", "/home/obs/elsets/", kUnpackZlib, true},
      {ct[0], "Last 30 Days Launches", "http://ct.example:8080/NORAD/elements/tle-new.txt",
       "tle-new_2011_03_09.txt", "/home/obs/elsets/", kUnpackPlain, true},
      // Two remote names keep a capital letter that the file names do not.
      {ct[4], "Weather", "http://ct.example:8080/NORAD/elements/Weather.txt", "weather_2011_03_09.txt",
       "/home/obs/elsets/", kUnpackPlain, true},
      {ct[24], "Galileo", "http://ct.example:8080/NORAD/elements/Galileo.txt", "galileo_2011_03_09.txt",
       "/home/obs/elsets/", kUnpackPlain, true},
      {ct[35], "Other miscellaneous", "http://ct.example:8080/NORAD/elements/other.txt",
       "other_2011_03_09.txt", "/home/obs/elsets/", kUnpackPlain, true},
      {tv[0], "Tolvane - Classified Satellites", "http://tv.example/~tolvane/tles/classfd.zip",
       "classified_2011_03_09.txt", "/home/obs/elsets/", kUnpackZip, true},
      {tv[1], "Tolvane - Integrated tles", "http://tv.example/~tolvane/tles/inttles.zip",
       "int_2011_03_09.txt", "/home/obs/elsets/", kUnpackZip, true},
      // The magnitude and name file: undated, without extension, in Data/.
      {tv[2], "Tolvane - Satellites magnitudes", "http://tv.example/~tolvane/tles/tolvanenames.zip",
       "tolvanenames", "Data/", kUnpackZip, false},
  };
  for (const Row& r : rows) {
    // All rows share the same checks, so the trace names the row in a failure report.
    SCOPED_TRACE(r.caption);
    EXPECT_EQ(r.row.caption, r.caption);
    EXPECT_EQ(r.row.item.GetUrl(), r.url);
    EXPECT_EQ(r.row.item.GetFileName(), r.file);
    EXPECT_EQ(r.row.item.GetDirectory(), r.dir);
    EXPECT_EQ(r.row.item.GetUnpackType(), r.unpack);
    EXPECT_EQ(r.row.item.IsDated(), r.dated);
  }

  // Every caption is the key of its row: unique across the three pages.
  std::set<wxString> captions;
  // Going through pointers avoids copying the three vectors into the initializer list.
  for (const auto* page : {&st, &ct, &tv}) {
    for (const auto& row : *page) captions.insert(row.caption);
  }
  // 12 + 36 + 3 rows give 51. The set drops duplicates, so a caption used twice, even on different
  // pages, would leave fewer.
  EXPECT_EQ(captions.size(), 51u);
}

TEST(DownloadRows, DatedNamesPadTheDateAndTheDirectoryGetsOneSeparator) {
  EXPECT_EQ(DatedFileName("catalog", {2011, 3, 0, 9}), "catalog_2011_03_09.txt");
  // The year is padded as well, to four digits: 987 becomes 0987, while the two-digit month 12
  // stays as it is.
  EXPECT_EQ(DatedFileName("geo", {987, 12, 0, 1}), "geo_0987_12_01.txt");
  for (const char* dir : {"/home/obs/elsets", "/home/obs/elsets/"}) {
    // Both spellings must end in exactly one slash, because the directory is later joined to the
    // file name as plain text.
    EXPECT_EQ(ElementDirectoryWithSeparator(dir), "/home/obs/elsets/") << dir;
  }
  // An item made without a date takes today's.
  DownloadItem today("Celestrak", "noaa", "/e/", "http://h/NORAD/elements/noaa.txt", kUnpackPlain, true);
  EXPECT_EQ(today.GetFileName(), DatedFileName("noaa", GetLocalNow()));
}

TEST(DownloadJobs, JobsTakeTheItemAndDeleteOlderCopiesOnlyForDatedItems) {
  auto tv = BuildDownloadRows(DownloadPage::Tolvane, Hosts(), kDay);
  auto st = BuildDownloadRows(DownloadPage::SpaceTrack, Hosts(), kDay);
  const struct {
    // A reference again, so tv and st have to outlive the table.
    const DownloadRow& row;
    bool deleteOld;
    const char* caption;
    bool deleteOlder;
  } cases[] = {
      {st[0], true, "SpaceTrack - Full Satellite Catalog", true},
      {st[0], false, "SpaceTrack - Full Satellite Catalog", false},
      {tv[0], true, "Tolvane - Tolvane - Classified Satellites", true},
      {tv[2], true, "Tolvane - Tolvane - Satellites magnitudes", false},
  };
  for (const auto& c : cases) {
    // The caption is the source's name, " - " and the row's caption, which is why Tolvane shows up
    // twice in its jobs. The delete flag survives only if the item is dated: tv[2] asks for
    // deletion and still gets false.
    DownloadJob job = MakeDownloadJob(c.row.item, c.row.caption, c.deleteOld);
    EXPECT_EQ(job.GetCaption(), c.caption);
    // The first two cases share a caption, so the message adds the requested flag to tell them
    // apart.
    EXPECT_EQ(job.GetDeleteOlder(), c.deleteOlder) << c.caption << " " << c.deleteOld;
    EXPECT_EQ(job.GetUrl(), c.row.item.GetUrl());
    EXPECT_EQ(job.GetFileName(), c.row.item.GetFileName());
    EXPECT_EQ(job.GetBaseName(), c.row.item.GetBaseName());
    EXPECT_EQ(job.GetUnpackType(), c.row.item.GetUnpackType());
    // No separator is put between the two parts; the path is right because the directory already
    // ends in one, as in "Data/" + "tolvanenames".
    EXPECT_EQ(job.GetPath(), c.row.item.GetDirectory() + c.row.item.GetFileName());
  }
}

TEST(DownloadRequest, SpaceTrackNeedsBothLoginFields) {
  const struct {
    const char* user;
    const char* password;
    bool ready;
  } cases[] = {{"obs", "pw", true}, {"obs", "", false}, {"", "pw", false}, {"", "", false}};
  for (const auto& c : cases) {
    SpaceTrackData source;
    source.SetLogin(c.user, c.password);
    EXPECT_EQ(source.IsReady(), c.ready) << c.user << "/" << c.password;
    // The message is the same whichever field is missing, and it is empty once both are filled.
    EXPECT_EQ(source.GetMessage(), c.ready ? "" : "DownloadDlg_nouser");
  }
  // The other two sources are ready as constructed, with no login set.
  EXPECT_TRUE(CelesTrackData().IsReady());
  EXPECT_TRUE(TolvaneData().IsReady());
}

TEST(DownloadRequest, SettingsAndJobsTravelWithACopyOfTheRequest) {
  DownloadSettings s = Hosts();
  s.user = "obs";
  s.password = "pw";
  s.proxy = "proxy.example:3128";
  s.caFile = "/etc/private-ca.pem";

  TleDataSet request;
  EXPECT_FALSE(request.HasJobs());
  ApplyDownloadSettings(request, s);
  EXPECT_EQ(request.GetProxy(), "");  // a proxy text is used only with the proxy switched on
  s.useProxy = true;
  // The same request takes the settings a second time. The first call left the proxy empty, so the
  // proxy text expected in the copy comes from this one.
  ApplyDownloadSettings(request, s);
  auto tv = BuildDownloadRows(DownloadPage::Tolvane, s, kDay);
  // The getter gives access to the source inside the request, so the job lands in the request
  // itself, and one job in one source is enough for HasJobs.
  request.GetTolvane().AddJob(MakeDownloadJob(tv[1].item, tv[1].caption, false));
  EXPECT_TRUE(request.HasJobs());

  // Everything after this line is read from the copy, and through const access, so login, proxy,
  // certificate file and jobs must all have been carried over.
  const TleDataSet copy = request;
  EXPECT_EQ(copy.GetProxy(), "proxy.example:3128");
  EXPECT_EQ(copy.GetCaFile(), "/etc/private-ca.pem");
  EXPECT_EQ(copy.GetSpaceTrack().GetUser(), "obs");
  EXPECT_EQ(copy.GetSpaceTrack().GetPassword(), "pw");
  // Guards the index in the next check.
  ASSERT_EQ(copy.GetTolvane().GetJobs().size(), 1u);
  EXPECT_EQ(copy.GetTolvane().GetJobs()[0].GetFileName(), "int_2011_03_09.txt");
  // The job added to one source must not turn up in another.
  EXPECT_TRUE(copy.GetCelesTrack().GetJobs().empty());
}

}  // namespace
