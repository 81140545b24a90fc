#pragma once
// What can be downloaded and what one download run is asked to do: the three element services as
// download sources, their fixed item tables, the jobs made from checked items and the request
// (TleDataSet) that the download thread copies and runs.
#include "core/JulianDate.h"

#include <wx/string.h>

#include <vector>

// How a job's received bytes are turned into the saved file.
enum DownloadUnpackType {
  kUnpackPlain = 1,  // the bytes as they are (every value other than 2 and 3 behaves the same)
  kUnpackZlib = 2,   // a zlib or gzip stream, the kind detected from its header
  kUnpackZip = 3,    // the first entry of a zip archive
};

// What a downloaded file is, and so which of the program's readers must take it before it replaces
// the file on disk.
enum class DownloadContent {
  ElementFile,    // two-line element sets (or a Keplerian table) for the element directory
  MagnitudeFile,  // the magnitude and name file of the satellite database
};

// Settings a download run reads. The caller fills it from the options object (section
// "DownloadDlg" and the element directory) so that this code does not depend on it.
struct DownloadSettings {
  // Hosts of the three services, each "name" or "name:port"; the schemes are fixed per service.
  wxString spaceTrackHost = "www.space-track.org";
  wxString celesTrackHost = "celestrak.org";
  wxString tolvaneHost;
  wxString user;
  wxString password;
  wxString proxy;  // "host:port"
  bool useProxy = false;
  bool deleteOld = false;
  wxString elementDir;  // absolute element directory
  // PEM file of trusted certificate authorities; empty uses the system store.
  wxString caFile;
};

// Transfer limits of a run. A transfer that cannot connect within the connect time-out, or that
// receives fewer than lowSpeedLimit bytes per second for lowSpeedTime seconds, fails.
struct TransferLimits {
  long connectTimeoutSec = 30;
  long lowSpeedLimit = 1;  // bytes per second
  long lowSpeedTimeSec = 60;
};

// Texts the worker reports in. They are translated on the GUI thread and handed over with the
// request, since the translation table is not safe to read from another thread.
struct DownloadTexts {
  wxString wrongLogin = "Wrong user name or password";
  wxString fileSaveFail = "The file could not be saved";  // the disk did not take it
  wxString fileRefused = "The received file was refused";  // it did not unpack or read as its file
};

class DownloadJob {
 public:
  DownloadJob() = default;
  DownloadJob(const wxString& caption, const wxString& url, const wxString& fileName,
              const wxString& baseName, int unpackType, const wxString& directory, bool deleteOlder,
              DownloadContent content = DownloadContent::ElementFile);

  const wxString& GetUrl() const { return url_; }
  const wxString& GetFileName() const { return fileName_; }
  const wxString& GetBaseName() const { return baseName_; }
  const wxString& GetCaption() const { return caption_; }
  const wxString& GetDirectory() const { return directory_; }
  int GetUnpackType() const { return unpackType_; }
  bool GetDeleteOlder() const { return deleteOlder_; }
  DownloadContent GetContent() const { return content_; }
  // The directory joined with the file name.
  wxString GetPath() const;

 private:
  wxString url_;
  wxString fileName_;
  wxString baseName_;
  wxString caption_;
  wxString directory_;
  int unpackType_ = kUnpackPlain;
  bool deleteOlder_ = false;
  DownloadContent content_ = DownloadContent::ElementFile;
};

// An abstract download source. Sources live by value inside a TleDataSet.
class TleData {
 public:
  virtual ~TleData() = default;
  virtual wxString GetName() const = 0;
  // Whether the source may run its jobs; a refusal leaves a translation key as the message.
  virtual bool IsReady() { return true; }

  const std::vector<DownloadJob>& GetJobs() const { return jobs_; }
  void AddJob(const DownloadJob& job) { jobs_.push_back(job); }
  wxString GetMessage() const { return message_; }

 protected:
  void SetMessage(const wxString& key) { message_ = key; }

 private:
  std::vector<DownloadJob> jobs_;
  wxString message_;
};

class SpaceTrackData : public TleData {
 public:
  wxString GetName() const override { return "SpaceTrack"; }
  bool IsReady() override;
  void SetLogin(const wxString& user, const wxString& password) {
    user_ = user;
    password_ = password;
  }
  const wxString& GetUser() const { return user_; }
  const wxString& GetPassword() const { return password_; }

 private:
  wxString user_;
  wxString password_;
};

class CelesTrackData : public TleData {
 public:
  wxString GetName() const override { return "CelesTrack"; }
};

class TolvaneData : public TleData {
 public:
  wxString GetName() const override { return "Tolvane"; }
};

// The request of one download run.
class TleDataSet {
 public:
  void SetProxy(const wxString& proxy) { proxy_ = proxy; }
  const wxString& GetProxy() const { return proxy_; }
  void SetCaFile(const wxString& path) { caFile_ = path; }
  const wxString& GetCaFile() const { return caFile_; }
  void SetLimits(const TransferLimits& limits) { limits_ = limits; }
  const TransferLimits& GetLimits() const { return limits_; }
  void SetTexts(const DownloadTexts& texts) { texts_ = texts; }
  const DownloadTexts& GetTexts() const { return texts_; }

  bool HasJobs() const;
  SpaceTrackData& GetSpaceTrack() { return spaceTrack_; }
  CelesTrackData& GetCelesTrack() { return celesTrack_; }
  TolvaneData& GetTolvane() { return tolvane_; }
  const SpaceTrackData& GetSpaceTrack() const { return spaceTrack_; }
  const CelesTrackData& GetCelesTrack() const { return celesTrack_; }
  const TolvaneData& GetTolvane() const { return tolvane_; }

 private:
  SpaceTrackData spaceTrack_;
  CelesTrackData celesTrack_;
  TolvaneData tolvane_;
  wxString proxy_;
  wxString caFile_;
  TransferLimits limits_;
  DownloadTexts texts_;
};

// One checkable file of a service.
class DownloadItem {
 public:
  // The file name of a dated item takes today's local date.
  DownloadItem(const wxString& sourceLabel, const wxString& baseName, const wxString& directory,
               const wxString& url, int unpackType, bool dated,
               DownloadContent content = DownloadContent::ElementFile);
  DownloadItem(const wxString& sourceLabel, const wxString& baseName, const wxString& directory,
               const wxString& url, int unpackType, bool dated, const DateTimeFields& date,
               DownloadContent content = DownloadContent::ElementFile);

  const wxString& GetSourceName() const { return sourceLabel_; }
  const wxString& GetBaseName() const { return baseName_; }
  const wxString& GetFileName() const { return fileName_; }
  const wxString& GetUrl() const { return url_; }
  const wxString& GetDirectory() const { return directory_; }
  int GetUnpackType() const { return unpackType_; }
  bool IsDated() const { return dated_; }
  DownloadContent GetContent() const { return content_; }

 private:
  wxString sourceLabel_;
  wxString baseName_;
  wxString fileName_;
  wxString url_;
  wxString directory_;
  int unpackType_;
  bool dated_;
  DownloadContent content_;
};

// "<base>_YYYY_MM_DD.txt".
wxString DatedFileName(const wxString& baseName, const DateTimeFields& date);

// The job of a checked row: caption "<source label> - <row caption>"; older copies are deleted only
// for dated items and with deleteOld on.
DownloadJob MakeDownloadJob(const DownloadItem& item, const wxString& rowCaption, bool deleteOld);

enum class DownloadPage { SpaceTrack, CelesTrack, Tolvane };

// One row of a service's page: its caption and its item.
struct DownloadRow {
  wxString caption;
  DownloadItem item;
};

// The rows of a page in their fixed order, with URLs on the configured host and file names dated
// with the given local date.
std::vector<DownloadRow> BuildDownloadRows(DownloadPage page, const DownloadSettings& settings,
                                           const DateTimeFields& date);

// The element directory with a trailing "/".
wxString ElementDirectoryWithSeparator(const wxString& dir);

// Cookie file of a Space-Track session, relative to the working directory. libcurl writes it when
// the run's transfer is cleaned up; RemoveSessionCookieFile deletes it after the run.
extern const char* const kSpaceTrackCookieFile;
void RemoveSessionCookieFile();

// Copies the transfer settings into a request: the proxy (only with useProxy on), the CA file and
// the Space-Track login.
void ApplyDownloadSettings(TleDataSet& request, const DownloadSettings& settings);
