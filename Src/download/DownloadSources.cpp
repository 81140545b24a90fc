/*
 * Turns fixed tables of downloadable files plus the user's settings into the work list of one
 * download run. BuildDownloadRows makes a DownloadItem for each row of a page, and MakeDownloadJob
 * turns a chosen item into a DownloadJob that a source inside TleDataSet can hold.
 * ApplyDownloadSettings puts the proxy, CA file and login into that same request, which has to
 * happen before the download thread takes its copy. Nothing here touches the network; the only
 * disk access is the removal of the session cookie file.
 */
#include "download/DownloadSources.h"

#include "core/FileUtils.h"

#include <wx/filefn.h>

const char* const kSpaceTrackCookieFile = "spacetrack-cookies";

DownloadJob::DownloadJob(const wxString& caption, const wxString& url, const wxString& fileName,
                         const wxString& baseName, int unpackType, const wxString& directory,
                         bool deleteOlder, DownloadContent content)
    : url_(url),
      fileName_(fileName),
      baseName_(baseName),
      caption_(caption),
      directory_(directory),
      unpackType_(unpackType),
      deleteOlder_(deleteOlder),
      content_(content) {}

wxString DownloadJob::GetPath() const { return JoinPath(directory_, fileName_); }

// Depends on SetLogin having run, so asking before ApplyDownloadSettings refuses. The message
// means something only after a false result, since a later success does not clear it.
bool SpaceTrackData::IsReady() {
  if (!user_.empty() && !password_.empty()) return true;
  SetMessage("DownloadDlg_nouser");
  return false;
}

// One job in any source is enough. Readiness is not considered, so a request can have jobs while
// its Space-Track login is still missing.
bool TleDataSet::HasJobs() const {
  return !spaceTrack_.GetJobs().empty() || !celesTrack_.GetJobs().empty() ||
         !tolvane_.GetJobs().empty();
}

// The zero padding matters: base "geo" on 7 March 2024 gives "geo_2024_03_07.txt". IsDatedCopyName
// accepts only a ten-character date with underscores at positions 4 and 7, so an unpadded name
// would never be found when older copies are deleted.
wxString DatedFileName(const wxString& baseName, const DateTimeFields& date) {
  return wxString::Format("%s_%04d_%02d_%02d.txt", baseName, date.year, date.month, date.day);
}

DownloadItem::DownloadItem(const wxString& sourceLabel, const wxString& baseName,
                           const wxString& directory, const wxString& url, int unpackType, bool dated,
                           DownloadContent content)
    : DownloadItem(sourceLabel, baseName, directory, url, unpackType, dated, GetLocalNow(), content) {}

// An undated item is saved under its bare base name, with no date and no extension added.
DownloadItem::DownloadItem(const wxString& sourceLabel, const wxString& baseName,
                           const wxString& directory, const wxString& url, int unpackType, bool dated,
                           const DateTimeFields& date, DownloadContent content)
    : sourceLabel_(sourceLabel),
      baseName_(baseName),
      fileName_(dated ? DatedFileName(baseName, date) : baseName),
      url_(url),
      directory_(directory),
      unpackType_(unpackType),
      dated_(dated),
      content_(content) {}

DownloadJob MakeDownloadJob(const DownloadItem& item, const wxString& rowCaption, bool deleteOld) {
  // The base name travels along with the file name because DeleteOlderCopies finds sibling copies
  // by the first and spares the new file by the second. An undated item has one fixed name that
  // each save replaces, so it has no older copies to delete.
  return DownloadJob(item.GetSourceName() + " - " + rowCaption, item.GetUrl(), item.GetFileName(),
                     item.GetBaseName(), item.GetUnpackType(), item.GetDirectory(),
                     item.IsDated() && deleteOld, item.GetContent());
}

wxString ElementDirectoryWithSeparator(const wxString& dir) {
  wxString d = dir;
  // "elements" becomes "elements/", and "elements/" stays as it is. An empty directory becomes
  // "/".
  if (!d.EndsWith("/")) d += "/";
  return d;
}

namespace {

struct SpaceTrackEntry {
  int id;
  // Start of the saved file's name and the key by which older copies are matched. After a change
  // here, copies saved under the former name are no longer deleted.
  const char* baseName;
  const char* caption;
};

const SpaceTrackEntry kSpaceTrackEntries[] = {
    {2, "catalog", "Full Satellite Catalog"},
    {4, "geo", "Geosynchronous Satellites"},
    {6, "navigation", "Navigation Satellites"},
    {8, "weather", "Weather Satellites"},
    {10, "iridium", "Iridium Satellites"},
    {12, "orbcomm", "Orbcomm Satellites"},
    {14, "globalstar", "Globalstar Satellites"},
    {16, "intelsat", "Intelsat Satellites"},
    {18, "inmarsat", "Inmarsat Satellites"},
    {20, "amateur", "Amateur Satellites"},
    {22, "visible", "Visible Satellites"},
    // Split so that the source scan for translation keys does not take the name for one.
    {24, "spec_" "interest", "Special Interest Satellites"},
};

struct NamedEntry {
  // Kept apart from baseName because the spelling in the URL can differ from the local one:
  // "Weather" is requested but saved as "weather" plus the date.
  const char* remoteName;
  const char* baseName;
  const char* caption;
};

const NamedEntry kCelesTrackEntries[] = {
    {"tle-new", "tle-new", "Last 30 Days Launches"},
    {"visual", "visual", "100 (or so) Brightest"},
    {"stations", "stations", "International Space Station"},
    {"1999-025", "1999-025", "FENGYUN 1C Debris"},
    {"Weather", "weather", "Weather"},
    {"noaa", "noaa", "NOAA"},
    {"goes", "goes", "GOES"},
    {"resource", "resource", "Earth Resources"},
    {"sarsat", "sarsat", "Search & Rescue (SARSAT)"},
    {"dmc", "dmc", "Disaster Monitoring"},
    {"tdrss", "tdrss", "Tracking and Data Relay Satellite System (TDRSS)"},
    {"geo", "geo", "Geostationary"},
    {"intelsat", "intelsat", "Intelsat"},
    {"gorizont", "gorizont", "Gorizont"},
    {"raduga", "raduga", "Raduga"},
    {"molniya", "molniya", "Molniya"},
    {"iridium", "iridium", "Iridium"},
    {"orbcomm", "orbcomm", "Orbcomm"},
    {"globalstar", "globalstar", "Globalstar"},
    {"amateur", "amateur", "Amateur Radio"},
    {"x-comm", "x-comm", "Experimental"},
    {"other-comm", "other-comm", "Other communications"},
    {"gps-ops", "gps-ops", "GPS Operational"},
    {"glo-ops", "glo-ops", "Glonass Operational"},
    {"Galileo", "galileo", "Galileo"},
    {"sbas", "sbas", "Satellite-Based Augmentation System (WAAS/EGNOS/MSAS)"},
    {"nnss", "nnss", "Navy Navigation Satellite System (NNSS)"},
    {"musson", "musson", "Russian LEO Navigation"},
    {"science", "science", "Space & Earth Science"},
    {"geodetic", "geodetic", "Geodetic"},
    {"engineering", "engineering", "Engineering"},
    {"education", "education", "Education"},
    {"military", "military", "Miscellaneous Military"},
    {"radar", "radar", "Radar Calibration"},
    {"cubesat", "cubesat", "CubeSats"},
    {"other", "other", "Other miscellaneous"},
};

}  // namespace

std::vector<DownloadRow> BuildDownloadRows(DownloadPage page, const DownloadSettings& settings,
                                           const DateTimeFields& date) {
  // A page value that matches no case returns this list empty.
  std::vector<DownloadRow> rows;
  const wxString elsetDir = ElementDirectoryWithSeparator(settings.elementDir);
  switch (page) {
    case DownloadPage::SpaceTrack:
      for (const auto& e : kSpaceTrackEntries) {
        wxString url = wxString::Format("https://%s/perl/dl.pl?ID=%d", settings.spaceTrackHost, e.id);
        // The unpack type must fit what the service sends. A reply that is not a zlib or gzip
        // stream fails in InflateZlibOrGzip and nothing is saved.
        rows.push_back({e.caption, DownloadItem("SpaceTrack", e.baseName, elsetDir, url,
                                                kUnpackZlib, true, date)});
      }
      break;
    case DownloadPage::CelesTrack:
      for (const auto& e : kCelesTrackEntries) {
        wxString url = wxString::Format("http://%s/NORAD/elements/%s.txt", settings.celesTrackHost,
                                        e.remoteName);
        rows.push_back({e.caption, DownloadItem("Celestrak", e.baseName, elsetDir, url,
                                                kUnpackPlain, true, date)});
      }
      break;
    case DownloadPage::Tolvane: {
      // Unlike the other two hosts, this one has no default, so the settings must supply it.
      const wxString base = "http://" + settings.tolvaneHost + "/~tolvane/tles/";
      rows.push_back({"Tolvane - Classified Satellites",
                      DownloadItem("Tolvane", "classified", elsetDir, base + "classfd.zip",
                                   kUnpackZip, true, date)});
      rows.push_back({"Tolvane - Integrated tles",
                      DownloadItem("Tolvane", "int", elsetDir, base + "inttles.zip", kUnpackZip,
                                   true, date)});
      // Undated and kept in "Data/" rather than the element directory, so each download replaces
      // the same file. The content kind sends the text to CheckMagnitudeText; with the default it
      // would be judged as element sets.
      rows.push_back({"Tolvane - Satellites magnitudes",
                      DownloadItem("Tolvane", "tolvanenames", "Data/", base + "tolvanenames.zip",
                                   kUnpackZip, false, date, DownloadContent::MagnitudeFile)});
      break;
    }
  }
  return rows;
}

void ApplyDownloadSettings(TleDataSet& request, const DownloadSettings& settings) {
  // With the proxy off an empty string is stored, so a request used before does not keep its
  // earlier proxy.
  request.SetProxy(settings.useProxy ? settings.proxy : wxString());
  request.SetCaFile(settings.caFile);
  request.GetSpaceTrack().SetLogin(settings.user, settings.password);
}

// Call it once the worker has ended: the thread's OnExit deletes the transfer, and that is when
// the cookie file is written. Removed earlier, the file would come back.
void RemoveSessionCookieFile() {
  if (wxFileExists(kSpaceTrackCookieFile)) wxRemoveFile(kSpaceTrackCookieFile);
}
