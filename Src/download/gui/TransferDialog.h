#pragma once
// The modal window a download run takes place in: it starts the download thread, shows the
// current job, a gauge and one result line per finished job or failed login, and can stop the run.
#include "download/CurlTransfer.h"
#include "download/DownloadThread.h"

#include <wx/dialog.h>

#include <memory>

class wxGauge;
class wxListCtrl;
class wxStaticText;

// Style bits of the transfer dialog.
enum {
  wxCTDS_ELAPSED_TIME = 1 << 0,
  wxCTDS_ESTIMATED_TIME = 1 << 1,
  wxCTDS_REMAINING_TIME = 1 << 2,
  wxCTDS_SPEED = 1 << 3,
  wxCTDS_SHOW_MESSAGE = 1 << 4,
  wxCTDS_SIZE = 1 << 5,  // kept for the callers; shows nothing
  wxCTDS_CAN_ABORT = 1 << 6,
  wxCTDS_CAN_START = 1 << 7,
  wxCTDS_CAN_PAUSE = 1 << 8,
  wxCTDS_CAN_CLOSE = 1 << 9,
  wxCTDS_AUTO_START = 1 << 10,  // kept for the callers: the thread starts when RunModal shows the dialog
  wxCTDS_BUTTONS = 0xFC0,       // bits 6 to 11: a button row below the list
};

// Id of the close button, and the id the download thread's events carry.
constexpr int kTransferCloseButtonId = 6000;
constexpr int kTransferEventId = 6004;

class wxCurlTransferDialog : public wxDialog {
 public:
  wxCurlTransferDialog() = default;
  ~wxCurlTransferDialog() override;

  bool Create(const wxString& title, const wxString& message, wxWindow* parent, int style);
  // Starts the thread, unless it was started before, then shows the dialog modally. The thread starts
  // here, with the dialog whole (a class derived from it is built by now), and not when the dialog is
  // created: its events wait in the queue until the modal loop handles them. A thread that cannot
  // start is said in a box, and the dialog is not shown (result 2).
  int RunModal();
  // The toolkit's end of the modal loop, then the thread is joined when it still runs.
  void EndModal(int code) override;
  // Logs what a thread result code means; false for a failure.
  bool HandleThreadError(int code, wxCurlBaseThread* thread = nullptr);
  // Appends one result. A result wider than the list is wrapped at blanks onto indented rows, so that
  // the end of a line (a failure's reason) is read without scrolling sideways.
  void AppendListLine(const wxString& text);

  wxCurlBaseThread* GetThread() const { return thread_.get(); }
  bool IsThreadRunning() const;
  bool IsTransferComplete() const { return transferComplete_; }
  int GetResultCode() const { return resultCode_; }
  // What the window shows, for callers that check a run.
  wxString GetStatusText() const;
  wxString GetSourceText() const;
  wxString GetFileText() const;
  wxString GetUrlText() const;
  // The results, one whole text each; GetListRows gives the rows they were wrapped onto.
  wxArrayString GetListLines() const { return results_; }
  wxArrayString GetListRows() const;
  wxListCtrl* GetList() const { return list_; }
  wxGauge* GetGauge() const { return gauge_; }

  // Handlers; the event table calls them.
  void OnBeginPerform(wxCurlBeginPerformEvent& event);
  void OnEndPerform(wxCurlEndPerformEvent& event);
  void OnSkipPerform(wxCurlSkipPerformEvent& event);
  void OnLoginPerform(wxCurlLoginPerformEvent& event);
  void OnLoginFinish(wxCurlLoginFinishEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

 protected:
  void CreateControls(const wxString& message);
  wxStaticText* AddLabelRow(wxSizer* sizer, const wxString& caption);
  // False, with the failure said and the result set, when the thread could not start.
  bool StartTransfer();
  void UpdateLabels(const wxCurlProgressBaseEvent& event);
  // Close button or window close: asks before stopping a running thread.
  void CloseDialog();
  // Whether the user wants a running download stopped.
  virtual bool ConfirmStop();

  std::unique_ptr<wxCurlBaseThread> thread_;
  std::unique_ptr<wxCurlProgressBaseEvent> lastProgress_;
  bool transferComplete_ = false;
  int style_ = 0;
  bool verbose_ = false;
  int resultCode_ = 1;
  wxStaticText* url_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxStaticText* file_ = nullptr;
  wxStaticText* source_ = nullptr;
  wxStaticText* speed_ = nullptr;
  wxStaticText* message_ = nullptr;
  wxGauge* gauge_ = nullptr;
  wxListCtrl* list_ = nullptr;
  wxArrayString results_;
  wxStaticText* elapsedTime_ = nullptr;
  wxStaticText* remainingTime_ = nullptr;
  wxStaticText* estimatedTime_ = nullptr;

 private:
  wxDECLARE_EVENT_TABLE();
};

class wxCurlDownloadDialog : public wxCurlTransferDialog {
 public:
  wxCurlDownloadDialog() = default;
  wxCurlDownloadDialog(const TleDataSet& request, const wxString& title, const wxString& message,
                       wxWindow* parent, int style);
  bool Create(const TleDataSet& request, const wxString& title, const wxString& message, wxWindow* parent,
              int style);

  void OnDownload(wxCurlDownloadEvent& event);

 private:
  // Local clock of the last label refresh, in whole seconds (ms); the first report refreshes at once.
  long long lastRefreshMs_ = 0;
};
