#pragma once
// The dialog in which the user picks element files of the three services, enters the Space-Track
// login, the delete-older choice and the proxy, and starts a download run.
#include "download/DownloadSources.h"

#include <wx/dialog.h>

#include <vector>

class COptions;
class wxCheckListBox;
class wxNotebook;
class wxPanel;
class wxCurlDownloadDialog;

// The download settings as the options object holds them (section "DownloadDlg" and the element
// directory).
DownloadSettings DownloadSettingsFromOptions(COptions& options);

// Command ids of the dialog's buttons.
enum {
  kDownloadDlgDownloadId = 10001,
  kDownloadDlgCheckAllSpaceTrackId = 10002,
  kDownloadDlgUncheckAllSpaceTrackId = 10003,
  kDownloadDlgCheckAllCelesTrackId = 10004,
  kDownloadDlgUncheckAllCelesTrackId = 10005,
  kDownloadDlgCheckAllTolvaneId = 10006,
  kDownloadDlgUncheckAllTolvaneId = 10007,
  kDownloadDlgOkId = 5100,
};

// Reads and writes its settings through g_options, which must exist. The caller runs it modally,
// asks HasDownloaded afterwards (a run may have written element files and Data/tolvanenames) and
// destroys it; the settings are stored into their ini buffer when it is destroyed.
class CDownloadDlg : public wxDialog {
 public:
  CDownloadDlg(wxWindow* parent, const wxString& title = wxString(), const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  ~CDownloadDlg() override;

  bool HasDownloaded() const { return downloaded_; }

  wxCheckListBox* GetSpaceTrackList() const { return spaceTrackList_; }
  wxCheckListBox* GetCelesTrackList() const { return celesTrackList_; }
  wxCheckListBox* GetTolvaneList() const { return tolvaneList_; }
  wxNotebook* GetNotebook() const { return notebook_; }

  void OnDownload(wxCommandEvent& event);
  void OnCheckAllSpaceTrack(wxCommandEvent& event);
  void OnUncheckAllSpaceTrack(wxCommandEvent& event);
  void OnCheckAllCelesTrack(wxCommandEvent& event);
  void OnUncheckAllCelesTrack(wxCommandEvent& event);
  void OnCheckAllTolvane(wxCommandEvent& event);
  void OnUncheckAllTolvane(wxCommandEvent& event);
  void OnCheckBox(wxCommandEvent& event);

 protected:
  // One page's check list and the items of its rows, in row order.
  struct Page {
    wxCheckListBox* list = nullptr;
    std::vector<DownloadItem> items;
  };

  // Shows one of the dialog's messages (a translation key).
  virtual void ShowMessage(const wxString& key);
  // The progress dialog a run takes place in; creating it starts the run.
  virtual wxCurlDownloadDialog* CreateProgressDialog(const TleDataSet& request);
  void RunDownload(const TleDataSet& request);

 private:
  wxSizer* CreatePages();
  wxPanel* CreatePage(DownloadPage page, Page& out, int checkAllId, int uncheckAllId);
  bool CollectJobs(const Page& page, TleData& source);
  static void CheckAll(wxCheckListBox* list, bool check);

  Page pages_[3];
  wxCheckListBox* spaceTrackList_ = nullptr;
  wxCheckListBox* tolvaneList_ = nullptr;
  wxCheckListBox* celesTrackList_ = nullptr;
  wxNotebook* notebook_ = nullptr;
  bool downloaded_ = false;
  DownloadSettings settings_;

  wxDECLARE_EVENT_TABLE();
};
