/*
 * Lets the user tick element files of three services and downloads the ticked ones in a modal run.
 * Option values travel both ways: the constructor creates the controls and copies the options into
 * them, and the handlers and the destructor read the controls back. Each page keeps a check list
 * and a vector of items that share one index, from which a click on Download builds a fresh
 * request. That request goes to a progress dialog, whose worker thread does the transfers while
 * this dialog waits. The destructor settles whether the login is kept and saves the settings.
 */
#include "download/gui/DownloadDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "download/gui/TransferDialog.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "settings/ControlSize.h"
#include "settings/FirmLayout.h"
#include "settings/DialogKeys.h"

// wxID_ANY routes the click of every check box in the dialog to OnCheckBox, as command events
// climb from the pages to the dialog; the handler picks out the one it serves.
wxBEGIN_EVENT_TABLE(CDownloadDlg, wxDialog)
  EVT_BUTTON(kDownloadDlgDownloadId, CDownloadDlg::OnDownload)
  EVT_BUTTON(kDownloadDlgCheckAllSpaceTrackId, CDownloadDlg::OnCheckAllSpaceTrack)
  EVT_BUTTON(kDownloadDlgUncheckAllSpaceTrackId, CDownloadDlg::OnUncheckAllSpaceTrack)
  EVT_BUTTON(kDownloadDlgCheckAllCelesTrackId, CDownloadDlg::OnCheckAllCelesTrack)
  EVT_BUTTON(kDownloadDlgUncheckAllCelesTrackId, CDownloadDlg::OnUncheckAllCelesTrack)
  EVT_BUTTON(kDownloadDlgCheckAllTolvaneId, CDownloadDlg::OnCheckAllTolvane)
  EVT_BUTTON(kDownloadDlgUncheckAllTolvaneId, CDownloadDlg::OnUncheckAllTolvane)
  EVT_CHECKBOX(wxID_ANY, CDownloadDlg::OnCheckBox)
wxEND_EVENT_TABLE()

DownloadSettings DownloadSettingsFromOptions(COptions& options) {
  // Reads the options, not the controls, so a caller that wants what the user has just typed must
  // call FromControl on those settings first, as OnDownload does.
  DownloadSettings s;
  s.spaceTrackHost = options.SpaceTrackHost->GetValue();
  s.celesTrackHost = options.CelesTrackHost->GetValue();
  s.tolvaneHost = options.TolvaneHost->GetValue();
  s.user = options.SpaceTrack_User->GetValue();
  s.password = options.SpaceTrack_Password->GetValue();
  s.proxy = options.Proxy->GetValue();
  s.useProxy = options.UseProxy->value;
  s.deleteOld = options.DeleteOld->value;
  s.elementDir = options.GetElsetDirPath();
  s.caFile = StoredPath(options.CaFile->GetValue());
  return s;
}

namespace {
// Indexes into pages_, which has room for exactly these three.
enum { kSpaceTrack = 0, kCelesTrack = 1, kTolvane = 2 };

wxString Tr(const wxString& key) { return g_options->Translate(key); }

// A translated text for the worker, or its built-in English when the language lacks the key.
wxString TextOr(const wxString& key, const wxString& fallback) {
  wxString text = Tr(key);
  return text.empty() ? fallback : text;
}
}  // namespace

CDownloadDlg::CDownloadDlg(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxDialog(parent, wxID_ANY, title, pos, size, style | wxRESIZE_BORDER | wxMAXIMIZE_BOX) {
  SetTitle(Tr("DownloadDlg_title"));
  // Must come before CreatePages, because CreatePage builds its rows from settings_.
  settings_ = DownloadSettingsFromOptions(*g_options);

  auto* main = new wxBoxSizer(wxVERTICAL);
  main->Add(CreatePages(), 1, wxEXPAND | wxALL, 2);
  auto* okRow = new wxBoxSizer(wxHORIZONTAL);
  okRow->AddStretchSpacer(1);
  okRow->Add(new wxButton(this, wxID_OK, Tr("Common_ok_btn")), 0, wxALL, 2);
  main->Add(okRow, 0, wxEXPAND | wxALL, 2);
  SetDialogKeys(this, wxID_OK, wxID_OK);

  COptions& o = *g_options;
  // ToControl has to follow CreatePages, where CreateRow makes the controls of these settings.
  o.SpaceTrack_User->ToControl();
  o.SpaceTrack_Password->ToControl();
  o.SpaceTrack_SaveLogin->ToControl();
  o.DeleteOld->ToControl();
  o.UseProxy->ToControl();
  o.Proxy->ToControl();
  // Sets the starting state of the proxy field; after this, OnCheckBox keeps it in step with the
  // check box.
  o.Proxy->GetTextCtrl()->Enable(o.UseProxy->value);

  // The lists give way on a screen too small for the whole dialog; they scroll anyway.
  SetSizer(main);
  const wxSize leastList(400, 100);
  FitWholeContents(*this, {{spaceTrackList_, leastList}, {celesTrackList_, leastList}, {tolvaneList_, leastList}});
}

wxSizer* CDownloadDlg::CreatePages() {
  COptions& o = *g_options;
  auto* box = new CFramedBoxSizer(wxVERTICAL, this, wxString());
  wxWindow* boxWindow = box->GetStaticBox();
  // Must be set before the CreatePage calls below, which use notebook_ as the parent of their
  // panels.
  notebook_ = new wxNotebook(boxWindow, wxID_ANY);
  notebook_->AddPage(CreatePage(DownloadPage::SpaceTrack, pages_[kSpaceTrack], kDownloadDlgCheckAllSpaceTrackId,
                                kDownloadDlgUncheckAllSpaceTrackId),
                     "Space-Track");
  notebook_->AddPage(CreatePage(DownloadPage::CelesTrack, pages_[kCelesTrack], kDownloadDlgCheckAllCelesTrackId,
                                kDownloadDlgUncheckAllCelesTrackId),
                     "CelesTrack");
  notebook_->AddPage(CreatePage(DownloadPage::Tolvane, pages_[kTolvane], kDownloadDlgCheckAllTolvaneId,
                                kDownloadDlgUncheckAllTolvaneId),
                     "Tolvane");
  // Second pointers to the lists that pages_ holds, for the getters and the button handlers. The
  // constructor also needs them set before it fits the layout.
  spaceTrackList_ = pages_[kSpaceTrack].list;
  celesTrackList_ = pages_[kCelesTrack].list;
  tolvaneList_ = pages_[kTolvane].list;
  box->Add(notebook_, 1, wxEXPAND);
  box->Add(5, 10);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(o.DeleteOld->CreateRow(boxWindow), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 50);
  row->Add(o.Proxy->CreateRow(boxWindow), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  row->Add(o.UseProxy->CreateRow(boxWindow), 0, wxALIGN_CENTER_VERTICAL);
  box->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
  box->Add(5, 10);
  box->Add(new wxButton(boxWindow, kDownloadDlgDownloadId, Tr("DownloadDlg_download")), 0,
           wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 2);
  return box;
}

// Fills out as well as returning the panel: row i of out.list belongs to out.items[i]. CollectJobs
// relies on this, so the list must not be sorted and a row must be added to or removed from both
// together.
wxPanel* CDownloadDlg::CreatePage(DownloadPage page, Page& out, int checkAllId, int uncheckAllId) {
  auto* panel = new wxPanel(notebook_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // 350 pixels is the wanted height; the constructor names 100 as the least a list may be given.
  out.list = new wxCheckListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 350));
  sizer->Add(out.list, 1, wxEXPAND | wxALL, 2);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer(1);
  buttons->Add(new wxButton(panel, checkAllId, Tr("satdlg_checkall_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(panel, uncheckAllId, Tr("satdlg_uncheckall_btn")), 0, wxALL, 2);
  sizer->Add(buttons, 0, wxEXPAND);
  sizer->Add(5, 10);
  if (page == DownloadPage::SpaceTrack) {
    COptions& o = *g_options;
    auto* login = new wxBoxSizer(wxHORIZONTAL);
    login->Add(o.SpaceTrack_User->CreateRow(panel, 0, 150, 22), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    login->Add(o.SpaceTrack_Password->CreateRow(panel, wxTE_PASSWORD, 150, 22), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    login->Add(o.SpaceTrack_SaveLogin->CreateRow(panel), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(login, 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->Add(5, 10);
  }
  // Dated names take the day the dialog opened.
  for (DownloadRow& row : BuildDownloadRows(page, settings_, GetLocalNow())) {
    out.list->Append(row.caption);
    out.items.push_back(row.item);
  }
  panel->SetSizer(sizer);
  return panel;
}

// The body runs before the base class destroys the child windows, so the controls can still be
// read here.
CDownloadDlg::~CDownloadDlg() {
  for (Page& p : pages_) p.items.clear();
  COptions& o = *g_options;
  o.SpaceTrack_SaveLogin->FromControl();
  o.UseProxy->FromControl();
  o.Proxy->FromControl();
  o.DeleteOld->FromControl();
  // The choice was read from its control above, so it is the current one that decides. Without it
  // the login is emptied in the options too, not just left unsaved, since OnDownload has put it
  // there for the run.
  if (o.SpaceTrack_SaveLogin->value) {
    o.SpaceTrack_User->FromControl();
    o.SpaceTrack_Password->FromControl();
  } else {
    o.SpaceTrack_User->SetValue(wxString());
    o.SpaceTrack_Password->SetValue(wxString());
  }
  // Holds each setting that was given a row in this dialog. One added to the pages belongs here as
  // well, or it would go unsaved and keep pointing at a destroyed control.
  CVar* const saved[] = {o.SpaceTrack_User, o.SpaceTrack_Password, o.SpaceTrack_SaveLogin,
                         o.DeleteOld,       o.UseProxy,            o.Proxy};
  for (CVar* var : saved) {
    // A setting the user left as it was keeps its line as the file has it; a login that is not to be
    // kept is emptied in the file too.
    var->SaveIfChanged(&o);
    // The controls go with this window.
    var->ForgetControls();
  }
}

void CDownloadDlg::CheckAll(wxCheckListBox* list, bool check) {
  for (unsigned i = 0; i < list->GetCount(); ++i) list->Check(i, check);
}

void CDownloadDlg::OnCheckAllSpaceTrack(wxCommandEvent&) { CheckAll(spaceTrackList_, true); }
void CDownloadDlg::OnUncheckAllSpaceTrack(wxCommandEvent&) { CheckAll(spaceTrackList_, false); }
void CDownloadDlg::OnCheckAllCelesTrack(wxCommandEvent&) { CheckAll(celesTrackList_, true); }
void CDownloadDlg::OnUncheckAllCelesTrack(wxCommandEvent&) { CheckAll(celesTrackList_, false); }
void CDownloadDlg::OnCheckAllTolvane(wxCommandEvent&) { CheckAll(tolvaneList_, true); }
void CDownloadDlg::OnUncheckAllTolvane(wxCommandEvent&) { CheckAll(tolvaneList_, false); }

void CDownloadDlg::OnCheckBox(wxCommandEvent& event) {
  COptions& o = *g_options;
  if (event.GetEventObject() != o.UseProxy->GetControl()) return;
  // Stores the choice at once, which is why OnDownload can test UseProxy without reading its
  // control again.
  o.UseProxy->FromControl();
  o.Proxy->GetTextCtrl()->Enable(o.UseProxy->value);
}

void CDownloadDlg::ShowMessage(const wxString& key) {
  ShowSettingMessageBox(Tr(key), Tr("DownloadDlg_download"), wxOK | wxICON_INFORMATION, this);
}

// Adds the page's ticked rows to source in row order: with rows 0 and 2 ticked, items 0 and 2
// become jobs. False means the user has been told why and the run must not start.
bool CDownloadDlg::CollectJobs(const Page& page, TleData& source) {
  // Taken from the option, so OnDownload reads the control before it calls this.
  const bool deleteOld = g_options->DeleteOld->value;
  for (unsigned i = 0; i < page.list->GetCount(); ++i) {
    if (page.list->IsChecked(i)) source.AddJob(MakeDownloadJob(page.items[i], page.list->GetString(i), deleteOld));
  }
  // Readiness counts only for a source that has jobs; a page with nothing ticked cannot hold up
  // the others.
  if (!source.GetJobs().empty() && !source.IsReady()) {
    ShowMessage(source.GetMessage());
    return false;
  }
  return true;
}

// Reads the controls into the options, checks them, gathers the jobs and runs them. Each early
// return drops the local request, so the next click starts again without leftover jobs.
void CDownloadDlg::OnDownload(wxCommandEvent&) {
  COptions& o = *g_options;
  o.DeleteOld->FromControl();
  if (o.UseProxy->value) {
    o.Proxy->FromControl();
    // With the proxy on, "localhost:3128" passes, while "localhost" or an empty field ends the
    // click with a message.
    if (!o.Proxy->GetValue().Contains(":")) {
      ShowMessage("DownloadDlg_invalidProxy");
      return;
    }
  }
  o.SpaceTrack_User->FromControl();
  o.SpaceTrack_Password->FromControl();

  TleDataSet request;
  // Takes the settings anew from the options, because settings_ dates from the opening of the
  // dialog and lacks a login or proxy entered since.
  ApplyDownloadSettings(request, DownloadSettingsFromOptions(o));
  // The worker must not read the translation table: its texts are translated here.
  DownloadTexts texts;
  // Each text is passed as its own fallback, so the built-in wording stays where the translation
  // is empty.
  texts.wrongLogin = TextOr("DownloadDlg_wronglogin", texts.wrongLogin);
  texts.fileSaveFail = TextOr("DownloadDlg_filesavefail", texts.fileSaveFail);
  texts.fileRefused = TextOr("DownloadDlg_filerefused", texts.fileRefused);
  request.SetTexts(texts);

  if (!CollectJobs(pages_[kSpaceTrack], request.GetSpaceTrack())) return;
  if (!CollectJobs(pages_[kCelesTrack], request.GetCelesTrack())) return;
  if (!CollectJobs(pages_[kTolvane], request.GetTolvane())) return;
  if (!request.HasJobs()) {
    ShowMessage("DownloadDlg_nofile");
    return;
  }
  // Returns only after the progress dialog is closed and deleted, so the worker is done before the
  // cookie file is removed.
  RunDownload(request);
  // libcurl wrote the session's cookie when the run's transfer was cleaned up; it is not kept.
  RemoveSessionCookieFile();
}

// Gives a new dialog that the caller must delete. The request is copied into its thread object,
// and the worker starts in RunModal.
wxCurlDownloadDialog* CDownloadDlg::CreateProgressDialog(const TleDataSet& request) {
  return new wxCurlDownloadDialog(request, Tr("DownloadDlg_title"), wxString(), this,
                                  wxCTDS_SIZE | wxCTDS_CAN_CLOSE | wxCTDS_AUTO_START);
}

void CDownloadDlg::RunDownload(const TleDataSet& request) {
  // Set before the run and whatever its outcome, because a run that fails or is stopped midway may
  // already have replaced some files.
  downloaded_ = true;
  wxCurlDownloadDialog* progress = CreateProgressDialog(request);
  // The return code is not needed here: the progress dialog itself lists how each job ended.
  progress->RunModal();
  // Deleting it joins the worker, which has ended by now (closing waits for a running one).
  delete progress;
}
