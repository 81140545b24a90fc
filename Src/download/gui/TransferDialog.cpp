#include "download/gui/TransferDialog.h"

#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>
#include <functional>

#include "core/SafeFormat.h"
#include "settings/SettingControls.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/FirmLayout.h"

namespace {
constexpr int kGaugeRange = 101;

wxString Tr(const char* key) { return TranslateKey(key); }

// The gauge's value where a job that did not complete stopped: the share of the file received by
// then. A reply that was no file (a refusal, a redirection, a page of the server's) brought none of
// it, and without its length nothing tells how far it came.
int StoppedAt(const wxCurlProgressBaseEvent* last, long responseCode) {
  if (!last || responseCode < 200 || responseCode > 299) return 0;
  const double total = last->GetTotalBytes();
  if (!(total > 0)) return 0;
  return static_cast<int>(std::min(100.0, std::max(0.0, last->GetTransferredBytes() / total * 100.0)));
}
}  // namespace

wxBEGIN_EVENT_TABLE(wxCurlTransferDialog, wxDialog)
  EVT_BUTTON(kTransferCloseButtonId, wxCurlTransferDialog::OnCloseButton)
  EVT_CLOSE(wxCurlTransferDialog::OnCloseWindow)
wxEND_EVENT_TABLE()


wxCurlTransferDialog::~wxCurlTransferDialog() {
  // The thread object stops and joins a worker that still runs.
  thread_.reset();
}

bool wxCurlTransferDialog::Create(const wxString& title, const wxString& message, wxWindow* parent, int style) {
  if (!wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
    return false;
  style_ = style;
  CreateControls(message);
  // The thread's events carry their own classes, so they are bound rather than listed in the table.
  Bind(wxCURL_BEGIN_PERFORM_EVENT, &wxCurlTransferDialog::OnBeginPerform, this, kTransferEventId);
  Bind(wxCURL_END_PERFORM_EVENT, &wxCurlTransferDialog::OnEndPerform, this, kTransferEventId);
  Bind(wxCURL_LOGIN_PERFORM_EVENT, &wxCurlTransferDialog::OnLoginPerform, this, kTransferEventId);
  Bind(wxCURL_LOGIN_FINISH_EVENT, &wxCurlTransferDialog::OnLoginFinish, this, kTransferEventId);
  Bind(wxCURL_SKIP_PERFORM_EVENT, &wxCurlTransferDialog::OnSkipPerform, this, kTransferEventId);
  return true;
}

wxStaticText* wxCurlTransferDialog::AddLabelRow(wxSizer* sizer, const wxString& caption) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* label = new wxStaticText(this, wxID_ANY, caption);
  label->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  auto* value = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(value, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  sizer->Add(row, 0, wxEXPAND);
  return value;
}

void wxCurlTransferDialog::CreateControls(const wxString& message) {
  auto* main = new wxBoxSizer(wxVERTICAL);
  source_ = AddLabelRow(main, Tr("DownloadDlg_src") + ":");
  file_ = AddLabelRow(main, Tr("DownloadDlg_file") + ":");

  auto* urlRow = new wxBoxSizer(wxHORIZONTAL);
  auto* urlLabel = new wxStaticText(this, wxID_ANY, Tr("DownloadDlg_url") + ":");
  urlLabel->SetFont(GetFont().Bold());
  url_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(500, -1),
                          wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
  urlRow->Add(urlLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  urlRow->Add(url_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  main->Add(urlRow, 0, wxEXPAND);

  if (style_ & wxCTDS_SPEED) speed_ = AddLabelRow(main, "Speed:");
  if (style_ & wxCTDS_SHOW_MESSAGE) message_ = AddLabelRow(main, message);
  if (style_ & wxCTDS_ELAPSED_TIME) elapsedTime_ = AddLabelRow(main, "Elapsed time:");
  if (style_ & wxCTDS_ESTIMATED_TIME) estimatedTime_ = AddLabelRow(main, "Estimated total time:");
  if (style_ & wxCTDS_REMAINING_TIME) remainingTime_ = AddLabelRow(main, "Estimated remaining time:");
  status_ = AddLabelRow(main, Tr("DownloadDlg_status") + ":");

  gauge_ = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(-1, 20), wxGA_HORIZONTAL);
  main->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

  main->AddSpacer(5);
  // Tall enough for a failed job's wrapped line and the skipped ones after it.
  list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 330),
                         wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxVSCROLL);
  KeepScrollBarsBesideContents(*list_);
  list_->AppendColumn(wxString());
  main->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
  main->AddSpacer(5);

  if (style_ & wxCTDS_BUTTONS) {
    main->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    if (style_ & wxCTDS_CAN_CLOSE) {
      buttons->Add(new wxButton(this, kTransferCloseButtonId, Tr("Common_close_btn")), 0, wxALL, 5);
      SetDialogKeys(this, wxID_NONE, kTransferCloseButtonId);
    }
    main->Add(buttons, 0, wxEXPAND);
  }
  SetSizerAndFit(main);
  main->SetSizeHints(this);
}

int wxCurlTransferDialog::RunModal() {
  if (thread_ && !thread_->IsStarted() && !StartTransfer()) return GetReturnCode();
  PlaceCentred(this, CentreOver::Screen);
  return ShowModal();
}

bool wxCurlTransferDialog::StartTransfer() {
  if (!thread_) return true;
  if (int rc = thread_->StartThread()) {
    HandleThreadError(rc, thread_.get());
    thread_->Abort();
    EndModal(2);
    return false;
  }
  return true;
}

void wxCurlTransferDialog::EndModal(int code) {
  if (IsModal()) wxDialog::EndModal(code);
  else SetReturnCode(code);
  if (IsThreadRunning()) HandleThreadError(thread_->Wait(), thread_.get());
}

bool wxCurlTransferDialog::HandleThreadError(int code, wxCurlBaseThread* thread) {
  bool ok = false;
  wxString error;
  switch (code) {
    case kCurlThreadNoError:
    case kCurlThreadAborted:
      return true;
    case kCurlThreadRunning:
      error = "Insufficient resources for correct execution of the program.";
      break;
    case kCurlThreadNoTransfer:
      error = "The URL uses an unsupported protocol.";
      break;
    case kCurlThreadFailed:
      // The worker releases its transfer when it ends, so its error text is gone by now; the jobs'
      // own messages are in the list.
      error = "Network error: unknown";
      break;
    default:
      break;
  }
  // Over the window that started the transfer (this one may be closing already), so that the user is
  // back in it once the box goes.
  if (!error.empty())
    ShowSettingMessageBox(error, wxString(), wxOK | wxICON_ERROR, IsShown() ? this : GetParent());
  if (thread && thread->IsAlive()) thread->Abort();
  return ok;
}

namespace {

// The text broken into rows no wider than `width` pixels as `measure` gives them: at blanks, and
// within a word (a long URL) only where a word alone is wider. Rows after the first are indented.
wxArrayString WrapToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& measure) {
  const wxString indent = "    ";
  wxArrayString rows;
  wxString row;
  auto fits = [&](const wxString& t) { return measure(t) <= width; };
  size_t i = 0;
  while (i < text.length()) {
    // The next word with the blanks before it.
    size_t end = i;
    while (end < text.length() && text[end] == ' ') ++end;
    while (end < text.length() && text[end] != ' ') ++end;
    wxString piece = text.Mid(i, end - i);
    if (fits(row + piece)) {
      row += piece;
      i = end;
      continue;
    }
    if (!row.empty() && row != indent) {
      rows.Add(row);
      row = indent;
      piece.Trim(false);
      if (fits(row + piece)) {
        row += piece;
        i = end;
        continue;
      }
    } else {
      piece.Trim(false);
    }
    // A word wider than a whole row: as many characters as fit, the rest on the next row.
    size_t n = 1;
    while (n < piece.length() && fits(row + piece.Left(n + 1))) ++n;
    rows.Add(row + piece.Left(n));
    row = indent;
    const size_t skipped = (end - i) - piece.length();  // blanks trimmed off the piece
    i += skipped + n;
  }
  if (!row.empty() && row != indent) rows.Add(row);
  if (rows.empty()) rows.Add(text);
  return rows;
}

}  // namespace

void wxCurlTransferDialog::AppendListLine(const wxString& text) {
  results_.Add(text);
  // The room a row has: the list without its scroll bar and the row's margins.
  const int room = list_->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list_) - 16;
  const wxArrayString rows =
      room < 100 ? wxArrayString(1, &text)
                 : WrapToWidth(text, room, [this](const wxString& t) { return list_->GetTextExtent(t).x; });
  for (const wxString& row : rows) list_->InsertItem(list_->GetItemCount(), row);
  list_->SetColumnWidth(0, wxLIST_AUTOSIZE);
  list_->EnsureVisible(list_->GetItemCount() - 1);
}

bool wxCurlTransferDialog::IsThreadRunning() const { return thread_ && thread_->IsAlive(); }

wxString wxCurlTransferDialog::GetStatusText() const { return status_->GetLabel(); }
wxString wxCurlTransferDialog::GetSourceText() const { return source_->GetLabel(); }
wxString wxCurlTransferDialog::GetFileText() const { return file_->GetLabel(); }
wxString wxCurlTransferDialog::GetUrlText() const { return url_->GetLabel(); }

wxArrayString wxCurlTransferDialog::GetListRows() const {
  wxArrayString rows;
  for (long i = 0; i < list_->GetItemCount(); ++i) rows.Add(list_->GetItemText(i));
  return rows;
}

void wxCurlTransferDialog::OnLoginPerform(wxCurlLoginPerformEvent& event) {
  url_->SetLabel(wxString());
  source_->SetLabel(event.GetSourceName());
  file_->SetLabel(wxString());
  status_->SetLabel(Tr("DownloadDlg_connect") + "...");
  if (speed_) speed_->SetLabel(wxString());
}

void wxCurlTransferDialog::OnLoginFinish(wxCurlLoginFinishEvent& event) {
  url_->SetLabel(wxString());
  source_->SetLabel(event.GetSourceName());
  file_->SetLabel(wxString());
  if (!event.GetMessage().empty()) {
    status_->SetLabel(event.GetMessage());
    AppendListLine(Tr("DownloadDlg_loginfail") + " - " + event.GetSourceName() + " - " + event.GetMessage());
    // Refused at the door: nothing of the source's files came.
    gauge_->SetValue(0);
  } else {
    status_->SetLabel(Tr("DownloadDlg_loginsuccess"));
  }
  if (speed_) speed_->SetLabel(wxString());
}

void wxCurlTransferDialog::OnBeginPerform(wxCurlBeginPerformEvent& event) {
  const DownloadJob& job = event.GetJob();
  url_->SetLabel(job.GetUrl());
  source_->SetLabel(job.GetCaption());
  file_->SetLabel(job.GetFileName());
  status_->SetLabel(Tr("DownloadDlg_download") + "...");
  if (speed_) speed_->SetLabel(wxString());
  // The share received is this job's from now on.
  lastProgress_.reset();
  gauge_->Pulse();
}

void wxCurlTransferDialog::UpdateLabels(const wxCurlProgressBaseEvent& event) {
  if (thread_ && thread_->IsAborting()) {
    status_->SetLabel(Tr("DownloadDlg_aborted"));
    return;
  }
  const double total = event.GetTotalBytes();
  const double percent = total > 0 ? event.GetTransferredBytes() / total * 100.0 : 0.0;
  if (total == 0 || percent == 0)
    gauge_->Pulse();
  else
    gauge_->SetValue(static_cast<int>(std::min(percent, 100.0)));
  if (elapsedTime_) elapsedTime_->SetLabel(event.GetElapsedTime().Format());
  if (remainingTime_) remainingTime_->SetLabel(event.GetEstimatedRemainingTime().Format());
  if (estimatedTime_) estimatedTime_->SetLabel(event.GetEstimatedTotalTime().Format());
  status_->SetLabel(Tr("DownloadDlg_download") + "...");
}

void wxCurlTransferDialog::OnEndPerform(wxCurlEndPerformEvent& event) {
  if (lastProgress_) UpdateLabels(*lastProgress_);
  transferComplete_ = true;
  const long code = event.GetResponseCode();
  // A 2xx reply whose body was refused (cut short, broken archive) or could not be saved is a failure too.
  resultCode_ = code >= 200 && code <= 299 && event.GetMessage().empty() ? 0 : 2;
  // Full for a job done; one that failed or was stopped shows where it stopped.
  const bool done = resultCode_ == 0 && !(thread_ && thread_->IsAborting());
  gauge_->SetValue(done ? kGaugeRange : StoppedAt(lastProgress_.get(), code));
  if (speed_) speed_->SetLabel(wxString());

  const DownloadJob& job = event.GetJob();
  const wxString target = " - " + job.GetUrl() + " -> " + job.GetFileName();
  wxString key;
  wxString line;
  if (thread_ && thread_->IsAborting()) {
    key = Tr("DownloadDlg_aborted");
    line = key + target;
  } else if (event.GetMessage().empty()) {
    key = Tr("DownloadDlg_complete");
    line = key + target;
    // Saved, yet not all of it will load: the user learns it here, not from a short list later.
    if (!event.GetNote().empty()) line += " - " + event.GetNote();
  } else {
    key = Tr("DownloadDlg_failed");
    line = key + target + " - " + event.GetMessage();
  }
  AppendListLine(line);
  status_->SetLabel(key);
}

void wxCurlTransferDialog::OnSkipPerform(wxCurlSkipPerformEvent& event) {
  const DownloadJob& job = event.GetJob();
  const wxString why =
      event.GetCause() == wxCurlSkipPerformEvent::kAfterRefusedLogin
          ? Tr("DownloadDlg_skippedlogin")
          : FormatChecked(Tr("DownloadDlg_skippedjob"), "not tried, as \"%s\" failed before it",
                          event.GetFailedCaption());
  AppendListLine(Tr("DownloadDlg_skipped") + " - " + job.GetUrl() + " -> " + job.GetFileName() + " - " + why);
}

bool wxCurlTransferDialog::ConfirmStop() {
  return ShowSettingMessageBox(Tr("DownloadDlg_stop_msg"), wxString(), wxYES_NO, this) == wxYES;
}

void wxCurlTransferDialog::CloseDialog() {
  if (IsThreadRunning()) {
    if (!ConfirmStop()) return;
    // Stops even a stalled transfer: the worker checks the flag from libcurl's progress callback.
    thread_->Abort();
    EndModal(1);
    return;
  }
  EndModal(transferComplete_ ? resultCode_ : 1);
}

void wxCurlTransferDialog::OnCloseButton(wxCommandEvent&) { CloseDialog(); }

void wxCurlTransferDialog::OnCloseWindow(wxCloseEvent&) { CloseDialog(); }

wxCurlDownloadDialog::wxCurlDownloadDialog(const TleDataSet& request, const wxString& title,
                                           const wxString& message, wxWindow* parent, int style) {
  Create(request, title, message, parent, style);
}

bool wxCurlDownloadDialog::Create(const TleDataSet& request, const wxString& title, const wxString& message,
                                  wxWindow* parent, int style) {
  if (!wxCurlTransferDialog::Create(title, wxString(), parent, style)) return false;
  Bind(wxCURL_DOWNLOAD_EVENT, &wxCurlDownloadDialog::OnDownload, this, kTransferEventId);
  thread_ = std::make_unique<wxCurlDownloadThread>(request, this, kTransferEventId);
  return true;
}

void wxCurlDownloadDialog::OnDownload(wxCurlDownloadEvent& event) {
  const long long now = wxGetLocalTimeMillis().GetValue() / 1000 * 1000;
  if (now - lastRefreshMs_ > 200) {
    UpdateLabels(event);
    lastRefreshMs_ = now;
  }
  lastProgress_.reset(static_cast<wxCurlProgressBaseEvent*>(event.Clone()));
}
