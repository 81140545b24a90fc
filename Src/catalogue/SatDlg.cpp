#include "catalogue/SatDlg.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/SatInfoDlg.h"
#include "download/gui/DownloadDlg.h"
#include "core/FileUtils.h"
#include "core/SafeFormat.h"
#include "core/SearchWait.h"
#include "core/TextFile.h"
#include "settings/BoolChoiceVar.h"
#include "settings/FirmLayout.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/Boxes.h"

namespace {

SatDlgHost& Host() {
  static SatDlgHost host;
  return host;
}

// Rows of the all list are updated every this many rows while they are added.
constexpr int kProgressStep = 150;

// The element set, whatever file holds it.
wxString SetText(const SatEntryInfo& k) {
  return wxString::Format("%d %d ", k.GetNorad(), k.GetElsetNumber()) + k.GetEpochText();
}

wxString KeyText(const SatEntryInfo& k) { return k.GetFileName() + wxUniChar(1) + SetText(k); }

// Only a setting that changed: the same files ticked, the dialog where it was, keep their lines as
// the file has them.
void Save(CVar* var) {
  if (var && g_options) var->SaveIfChanged(g_options);
}

std::vector<ITEM*> Rows(const BaseList& list) {
  std::vector<ITEM*> rows;
  rows.reserve(list.GetAllItemCount());
  for (int i = 0; i < list.GetAllItemCount(); ++i) rows.push_back(static_cast<ITEM*>(list.GetItemAt(i)));
  return rows;
}

}  // namespace

wxString FormatLoadProgress(double percent) {
  return FormatChecked(TranslateKey("satdlg_prgbar"), "%.0f %%", percent);
}

void SetSatDlgHost(SatDlgHost host) { Host() = std::move(host); }
SatDlgHost& GetSatDlgHost() { return Host(); }

wxString ElsetDirSetting(const wxString& chosen, const wxString& workingDir) {
  wxString path = chosen;
  wxString cwd = workingDir;
  while (cwd.length() > 1 && cwd.EndsWith("/")) cwd.RemoveLast();
  if (path == cwd) {
    path = "./";
  } else if (path.StartsWith(cwd == "/" ? cwd : cwd + "/", &path)) {
    // below the working directory: kept relative so that the working tree can move
    if (cwd == "/") path = "/" + path;
  }
  if (!path.EndsWith("/")) path += "/";
  return path;
}

wxBEGIN_EVENT_TABLE(CSatDlg, wxDialog)
  EVT_BUTTON(ID_SATDLG_OK, CSatDlg::OnOk)
  EVT_BUTTON(ID_SATDLG_APPLY, CSatDlg::OnApply)
  EVT_BUTTON(ID_SATDLG_CANCEL, CSatDlg::OnCancel)
  EVT_BUTTON(ID_SATDLG_FILES_BTN, CSatDlg::OnFilesButton)
  EVT_BUTTON(ID_SATDLG_ACTIVE_BTN, CSatDlg::OnActiveButton)
  EVT_MENU_RANGE(ID_SATDLG_INFO, ID_SATDLG_COLUMNS, CSatDlg::OnCommand)
  EVT_CHECKLISTBOX(ID_SATDLG_FILES, CSatDlg::OnFileToggled)
  EVT_TEXT(ID_SATDLG_FIND, CSatDlg::OnFindText)
  // Enter filters, as typing does: the field reads Enter, so that it never presses OK, which would end
  // the dialog and clear the calculations list.
  EVT_TEXT_ENTER(ID_SATDLG_FIND, CSatDlg::OnFindText)
  EVT_LIST_ITEM_RIGHT_CLICK(ID_SATDLG_ALL, CSatDlg::OnListRightClick)
  EVT_LIST_ITEM_RIGHT_CLICK(ID_SATDLG_ACTIVE, CSatDlg::OnListRightClick)
  EVT_LIST_ITEM_ACTIVATED(ID_SATDLG_ALL, CSatDlg::OnAllActivated)
  EVT_LIST_ITEM_ACTIVATED(ID_SATDLG_ACTIVE, CSatDlg::OnActiveActivated)
  EVT_SPLITTER_SASH_POS_CHANGED(ID_SATDLG_SPLITTER, CSatDlg::OnSash)
  EVT_CLOSE(CSatDlg::OnClose)
wxEND_EVENT_TABLE()

CSatDlg::CSatDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                 long style)
    : wxDialog(parent, id, title, pos, size, style | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_catalog(new UserSatList) {
  SetTitle(TranslateKey("satdlg_title"));
  Freeze();
  if (g_satDatabase)
    for (int i = 0; i < g_satDatabase->GetCatalogCount(); ++i)
      m_catalog->Add(new UserSat(*g_satDatabase->GetCatalogItem(i)));

  auto* content = new CFramedBoxSizer(wxVERTICAL, this);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_splitter = new wxSplitterWindow(content->GetStaticBox(), ID_SATDLG_SPLITTER, wxDefaultPosition, wxSize(200, 100),
                                    wxSP_3D | wxSP_LIVE_UPDATE);
  m_splitter->SetMinimumPaneSize(20);
  wxWindow* left = CreateLeftPane(m_splitter);
  wxWindow* right = CreateRightPane(m_splitter);
  const int sash = g_options && g_options->SatDlgSplitter ? g_options->SatDlgSplitter->value : 200;
  m_splitter->SplitVertically(left, right, sash);
  row->Add(m_splitter, 1, wxEXPAND | wxALL, 5);
  content->Add(row, 1, wxEXPAND);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(content, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, ID_SATDLG_OK, TranslateKey("Common_ok_btn")), 0, wxTOP | wxRIGHT, 2);
  buttons->Add(new wxButton(this, ID_SATDLG_APPLY, TranslateKey("Common_apply_btn")), 0, wxTOP | wxRIGHT, 2);
  buttons->Add(new wxButton(this, ID_SATDLG_CANCEL, TranslateKey("Common_cancel_btn")), 0, wxTOP | wxRIGHT, 2);
  top->Add(buttons, 0, wxEXPAND);
  SetSizer(top);
  Layout();
  SetDialogKeys(this, ID_SATDLG_OK, ID_SATDLG_CANCEL);

  KeepStored(true, true);
  FillFileList();
  LoadSatellites();
  const bool night = Host().nightVision && Host().nightVision();
  m_allList->SetNightPalette(night);
  m_activeList->SetNightPalette(night);
  m_ready = true;
  Thaw();
}

CSatDlg::~CSatDlg() {
  m_catalog->Clear();
  m_allList->ClearFilter();
  m_activeList->ClearFilter();
  m_allList->DeleteAllItems();
  m_activeList->DeleteAllItems();
}

namespace {
// Pixels below which neither list nor its pane is made narrower.
constexpr int kNarrowestList = 100;
}  // namespace

wxWindow* CSatDlg::CreateLeftPane(wxWindow* parent) {
  auto* pane = new CFirmPanel(parent);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_dirLabel = new wxStaticText(pane, wxID_ANY, g_options ? g_options->GetElsetDirPath() : wxString());
  sizer->Add(m_dirLabel, 0, wxEXPAND);
  m_fileList = new wxCheckListBox(pane, ID_SATDLG_FILES, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
  sizer->Add(m_fileList, 1, wxEXPAND | wxRIGHT, 2);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  m_filesButton = new wxButton(pane, ID_SATDLG_FILES_BTN, TranslateKey("satdlg_operations_btn"));
  buttons->Add(m_filesButton, 0, wxTOP, 3);
  sizer->Add(buttons, 0, wxEXPAND);
  sizer->Add(5, 5);
  pane->SetSizer(sizer);
  return pane;
}

CSatList* CSatDlg::CreateList(wxWindow* parent, wxWindowID id) {
  auto* list = new CSatList(parent, id, false, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_VIRTUAL | wxVSCROLL);
  list->CreateColumns(ColumnKeys());
  // The columns scroll: their total width is no reason to crowd out the other list.
  list->SetMinSize(wxSize(kNarrowestList, 100));
  return list;
}

wxWindow* CSatDlg::CreateRightPane(wxWindow* parent) {
  // The two lists share the pane through a splitter of their own: their many columns would otherwise
  // leave one of them a sliver.
  auto* lists = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxSP_3D | wxSP_LIVE_UPDATE);
  lists->SetMinimumPaneSize(kNarrowestList);
  lists->SetSashGravity(0.5);

  auto* allPane = new CFirmPanel(lists);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(new wxStaticText(allPane, wxID_ANY, TranslateKey("satdlg_allsat_static")), 0);
  m_allList = CreateList(allPane, ID_SATDLG_ALL);
  all->Add(m_allList, 1, wxEXPAND);
  m_findText = new wxTextCtrl(allPane, ID_SATDLG_FIND, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  m_findText->SetToolTip(TranslateKey("satdlg_find_tooltip"));
  all->Add(m_findText, 0, wxEXPAND | wxTOP, 3);
  all->AddSpacer(7);
  allPane->SetSizer(all);

  auto* activePane = new CFirmPanel(lists);
  auto* active = new wxBoxSizer(wxVERTICAL);
  active->Add(new wxStaticText(activePane, wxID_ANY, TranslateKey("satdlg_active_static")), 0);
  m_activeList = CreateList(activePane, ID_SATDLG_ACTIVE);
  active->Add(m_activeList, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  m_activeButton = new wxButton(activePane, ID_SATDLG_ACTIVE_BTN, TranslateKey("satdlg_operations_btn"));
  buttons->Add(m_activeButton, 0, wxTOP, 3);
  active->Add(buttons, 0, wxEXPAND);
  active->AddSpacer(5);
  activePane->SetSizer(active);

  lists->SplitVertically(allPane, activePane);
  // Half each once the dialog has its size (the splitter is far smaller while it is built); the
  // gravity keeps the shares as the dialog is resized.
  CallAfter([lists] { lists->SetSashPosition(lists->GetClientSize().GetWidth() / 2); });
  return lists;
}

wxArrayString CSatDlg::ColumnKeys() const {
  wxArrayString keys;
  if (g_options && g_options->SatColumns) keys = g_options->SatColumns->GetItems();
  // A list without columns shows nothing at all.
  return keys.empty() ? DefaultSatColumnKeys() : keys;
}

int CSatDlg::Box(const wxString& text, const wxString& caption, long style) {
  return ShowOrAnswerBox(Host().messageBox, text, caption, style, this);
}

wxArrayString CSatDlg::CheckedFiles() const {
  // The files loaded already keep their order and the newly ticked ones follow: where two files hold
  // the same set, the file it is loaded from stays the same.
  wxArrayString ticked, names;
  for (unsigned i = 0; i < m_fileList->GetCount(); ++i)
    if (m_fileList->IsChecked(i)) ticked.Add(m_fileList->GetString(i));
  const wxArrayString loaded = g_options && g_options->LoadTles ? g_options->LoadTles->GetItems() : wxArrayString();
  for (const wxString& n : loaded)
    if (ticked.Index(n, true) != wxNOT_FOUND && names.Index(n, true) == wxNOT_FOUND) names.Add(n);
  for (const wxString& n : ticked)
    if (names.Index(n, true) == wxNOT_FOUND) names.Add(n);
  return names;
}

void CSatDlg::FillFileList() {
  m_fileList->Clear();
  const wxString path = g_options ? g_options->GetElsetDirPath() : wxString("./tle");
  wxArrayString names;
  wxDir dir;
  {
    wxLogNull quiet;
    if (!wxDir::Exists(path) || !dir.Open(path)) {
      Box("Failed to find directory " + path + ": " + wxString::FromUTF8(UnreadFileReason(FolderRefusal(path))),
          wxMessageBoxCaptionStr, wxOK);
      return;
    }
  }
  wxString name;
  // A save cut short leaves a temporary file, which is no element file of the user's.
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
    if (!IsAtomicWriteTempName(name)) names.Add(name);
  // Listed by name so that the user finds a file where he expects it.
  names.Sort();
  const wxArrayString loaded = g_options && g_options->LoadTles ? g_options->LoadTles->GetItems() : wxArrayString();
  for (const wxString& n : names) {
    int i = m_fileList->Append(n);
    if (loaded.Index(n, true) != wxNOT_FOUND) m_fileList->Check(i);
  }
}

void CSatDlg::LoadSatellites() {
  m_findText->ChangeValue(wxString());
  for (CSatList* list : {m_allList, m_activeList}) {
    list->ClearFilter();
    if (list->GetItemCount() > 0) list->EnsureVisible(0);
    list->DeleteAllItems();
  }
  std::vector<SatFileEntryTLE> tles;
  std::vector<SatFileEntryKep> keps;
  const wxString dir = g_options ? g_options->GetElsetDirPath() : wxString("./tle");
  const wxArrayString checked = CheckedFiles();
  {
    CProgressBox progress(wxString(), FormatLoadProgress(0), 100, this, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    progress.SetSize(300, 120);
    // Listed exactly as the database loads them, through its own reader: a set listed here that the
    // load refuses (broken columns) could be made active and saved, and would then name nothing.
    // What the load leaves out is told when the dialog's choice is applied.
    ElementFileProblems told;
    LoadElementFiles(dir, checked, tles, keps, told);
  }
  const size_t total = tles.size() + keps.size();
  if (total > 0) {
    CProgressBox progress(wxString(), "0", static_cast<int>(total), this, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    progress.SetSize(300, 120);
    int added = 0, sinceUpdate = 0;
    SatEntryInfo key;
    wxString name, designator;
    auto add = [&](const SatFileEntry& e, int source) {
      if (++sinceUpdate > kProgressStep) {
        progress.Update(added, FormatLoadProgress(100.0 * added / total));
        sinceUpdate = 0;
      }
      if (e.GetInfo(key, name, designator)) m_allList->AddItem(new ITEM(-1, key, name, designator, source));
      ++added;
    };
    for (const auto& e : tles) add(e, kRowTle);
    for (const auto& e : keps) add(e, kRowKep);
  }
  m_allList->SortByColumn(0);

  std::unordered_map<wxString, ITEM*> byKey;
  for (ITEM* r : Rows(*m_allList)) byKey.emplace(KeyText(r->key), r);
  std::unordered_map<wxString, ITEM*> bySet;
  for (int i = 0; i < m_catalog->Count(); ++i) {
    const SatEntryInfo& key = m_catalog->Item(i)->key;
    auto found = byKey.find(KeyText(key));
    ITEM* sameSet = nullptr;
    // A set of a checked file that is listed once, from the file where it was met first, as the
    // database loads it. The entry uses that row and keeps its own key, as the database's does.
    if (found == byKey.end() && checked.Index(key.GetFileName(), true) != wxNOT_FOUND) {
      if (bySet.empty())
        for (ITEM* r : Rows(*m_allList)) bySet.emplace(SetText(r->key), r);
      auto same = bySet.find(SetText(key));
      if (same != bySet.end()) sameSet = same->second;
    }
    if (sameSet && !sameSet->partner) {
      ITEM* copy = MakeActiveCopy(*sameSet);
      copy->key = key;
      m_activeList->AddItem(copy);
    } else if (found != byKey.end() && !found->second->partner) {
      m_activeList->AddItem(MakeActiveCopy(*found->second));
    } else {
      auto* row = new ITEM(-1, key, wxString(), wxString(), kRowCatalogOnly);
      row->kind = 2;
      m_activeList->AddItem(row);
    }
  }
  for (CSatList* list : {m_allList, m_activeList}) {
    list->SetItemCount(list->GetAllItemCount());
    list->Refresh();
    list->FitColumnWidthsFrozen();
  }
}

void CSatDlg::StoreActiveList() {
  m_catalog->Clear();
  for (ITEM* r : Rows(*m_activeList)) m_catalog->Add(new UserSat(r->key));
}

void CSatDlg::ActiveListChanged(bool refreshAll) {
  if (refreshAll) m_allList->Refresh();
  m_activeList->Model().ForgetCellTexts();
  m_activeList->SetItemCount(m_activeList->GetAllItemCount());
  m_activeList->Refresh();
  if (m_activeList->GetItemCount() > 0) m_activeList->EnsureVisible(0);
  m_activeList->FitColumnWidths();
  StoreActiveList();
}

void CSatDlg::AddToActive(const std::vector<ITEM*>& rowsIn) {
  const std::vector<ITEM*> rows(rowsIn);
  for (ITEM* r : rows) {
    if (r->partner || r->kind != 1) continue;
    m_activeList->AddItem(MakeActiveCopy(*r));
  }
  ActiveListChanged(true);
}

void CSatDlg::RemoveFromActive(const std::vector<ITEM*>& rowsIn) {
  // The rows may be the list's own selection, which removing rows changes.
  for (ITEM* active : ActiveCopiesOf(rowsIn)) {
    UnlinkPartner(*active);
    m_activeList->RemoveItem(active);
    delete active;
  }
  ActiveListChanged(true);
}

void CSatDlg::ClearActive() {
  for (ITEM* r : Rows(*m_allList)) r->partner = nullptr;
  m_allList->Refresh();
  m_activeList->ClearFilter();
  m_activeList->DeleteAllItems();
  m_activeList->SetItemCount(0);
  m_activeList->Refresh();
  StoreActiveList();
}

bool CSatDlg::FindNewestElements(ITEM* row, const std::vector<ITEM*>* sameNorad) {
  double threshold = row->partner ? row->epoch : 0.0;
  ITEM* candidate = nullptr;
  auto consider = [&](ITEM* r) {
    if (r->GetNorad() == row->GetNorad() && r->epoch > threshold) {
      candidate = r;
      threshold = r->epoch;
    }
  };
  if (sameNorad)
    for (ITEM* r : *sameNorad) consider(r);
  else
    for (ITEM* r : Rows(*m_allList)) consider(r);
  if (!candidate) return false;
  row->SetEntry(candidate->key);
  row->SetNames(candidate->name, candidate->designator);
  if (row->partner && row->partner->partner == row) row->partner->partner = nullptr;
  row->partner = candidate;
  candidate->partner = row;
  return true;
}

void CSatDlg::UpdateAll() {
  if (m_activeList->GetAllItemCount() == 0) {
    Box(TranslateKey("msgbox_noselsat"), wxString(), wxOK | wxICON_INFORMATION);
    return;
  }
  std::unordered_map<int, std::vector<ITEM*>> byNorad;
  for (ITEM* r : Rows(*m_allList)) byNorad[r->GetNorad()].push_back(r);
  static const std::vector<ITEM*> kNone;
  bool changed = false;
  for (ITEM* r : Rows(*m_activeList)) {
    auto found = byNorad.find(r->GetNorad());
    changed |= FindNewestElements(r, found == byNorad.end() ? &kNone : &found->second);
  }
  // Rows that now carry the same element set: the first keeps it, the others that are bound to a
  // loaded set go.
  std::unordered_map<wxString, ITEM*> firstOfKey;
  std::vector<ITEM*> doomed;
  for (ITEM* r : Rows(*m_activeList)) {
    auto ins = firstOfKey.emplace(KeyText(r->key), r);
    if (!ins.second && r->partner) doomed.push_back(r);
  }
  for (ITEM* r : doomed) {
    m_activeList->RemoveItem(r);
    delete r;
  }
  if (!changed && doomed.empty()) return;
  // Each loaded set points back at the one active row that uses it.
  for (ITEM* r : Rows(*m_allList)) r->partner = nullptr;
  for (ITEM* r : Rows(*m_activeList))
    if (r->partner) r->partner->partner = r;
  ActiveListChanged(true);
}

void CSatDlg::UpdateSelected(const std::vector<ITEM*>& rowsIn) {
  const std::vector<ITEM*> rows(rowsIn);
  bool changed = false;
  for (ITEM* r : rows) changed |= FindNewestElements(r, nullptr);
  if (changed) {
    ActiveListChanged(true);
  } else if (rows.size() == 1) {
    Box(TranslateKey(rows[0]->partner ? "msgbox_alreadylatest" : "msgbox_updatesat"), wxString(),
        wxOK | wxICON_INFORMATION);
  }
}

void CSatDlg::ShowInfo(const ITEM& row) {
  const wxString dir = g_options ? g_options->GetElsetDirPath() : wxString("./tle");
  std::string bytes;
  if (!ReadElementFileData(ElementFilePath(dir, row.GetFileName()), bytes, nullptr)) return;
  std::unique_ptr<CSGP4_SDP4> sat;
  if (IsKepBytes(bytes)) {
    SatFileEntryKep entry;
    if (FindKepEntry(bytes, row.key, entry)) sat = CSatDatabase::CreateFromKep(entry);
  } else {
    SatFileEntryTLE entry;
    if (FindTleEntry(bytes, row.key, entry) && g_satDatabase) sat = g_satDatabase->CreateFromTle(entry);
  }
  if (!sat) return;
  if (g_satDatabase) sat->SetStdMagnitude(g_satDatabase->GetStdMagnitude(sat->GetNoradNumber()));
  sat->Init(g_options && g_options->SgpModel ? g_options->SgpModel->selection : 1);
  CSatInfoDlg dlg(this, wxID_ANY, wxString());
  dlg.SetSatellite(*sat, sat->GetEpoch());
  PlaceCentred(&dlg);
  if (Host().showModal)
    Host().showModal(dlg);
  else
    dlg.ShowModal();
}

void CSatDlg::DeleteFiles(const wxArrayString& names) {
  if (names.empty()) return;
  // Defaults to No, as every question that deletes.
  const int answer = Box(FormatChecked(TranslateKey("satdlg_deletebox_txt"), "%d", static_cast<int>(names.size())),
                         TranslateKey("satdlg_deletebox_title"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
  if (answer != wxYES) return;
  const wxString dir = g_options ? g_options->GetElsetDirPath() : wxString("./tle");
  for (const wxString& name : names) {
    const wxString path = ElementFilePath(dir, name);
    wxLogNull quiet;  // a file that is already gone is no error
    if (wxFileExists(path)) wxRemoveFile(path);
  }
  FillFileList();
  LoadSatellites();
}

void CSatDlg::SetElementDirectory(const wxString& chosen) {
  if (!g_options || !g_options->ElsetDir) return;
  g_options->ElsetDir->SetValue(ElsetDirSetting(chosen, wxGetCwd()));
  Save(g_options->ElsetDir);
  FillFileList();
  LoadSatellites();
  m_dirLabel->SetLabel(g_options->GetElsetDirPath());
}

void CSatDlg::ReloadColumns() {
  for (CSatList* list : {m_allList, m_activeList}) {
    list->ClearColumns();
    list->CreateColumns(ColumnKeys());
    list->Refresh();
    list->FitColumnWidths();
  }
  if (Host().columnsChanged) Host().columnsChanged();
}

bool CSatDlg::ApplyChanges() { return ApplyFiles(CheckedFiles()); }

bool CSatDlg::ApplyFiles(const wxArrayString& files) {
  if (!g_satDatabase) return false;
  // The satellites and the active list are a running search's inputs: asked before anything changes,
  // so that a refusal leaves the files' setting, the satellites, the list and their files as they are,
  // and the dialog as the user left it.
  if (WaitsForRunningSearch(searchwait::kDatabaseBusy)) return false;
  const bool wasChanged = m_changed;
  m_changed = true;
  wxArrayString previous;
  // The files' setting reaches its buffer and its file together, at SaveLists.
  if (g_options && g_options->LoadTles) {
    previous = g_options->LoadTles->GetItems();
    g_options->LoadTles->SetItems(files);
  }
  // A search computes with the satellites that the reload replaces: it is asked to stop, and the
  // reload waits for it and changes nothing if it does not end.
  if (Host().stopSearches) Host().stopSearches();
  if (!g_satDatabase->ReloadElements() && g_satDatabase->IsBusy()) {
    if (g_options && g_options->LoadTles) g_options->LoadTles->SetItems(previous);
    m_changed = wasChanged;
    Box(TranslateKey(searchwait::kDatabaseBusy), wxString(), wxOK | wxICON_WARNING);
    return false;
  }
  // A reload that found no element directory (the database said so) leaves no satellites: the
  // catalogue and the views still start afresh, as every index is stale. The model and the list go in
  // without asking again: asked above, and a refusal now would leave the list on the replaced
  // satellites.
  g_satDatabase->PutSgpModel();
  std::vector<UserSat> entries;
  for (int i = 0; i < m_catalog->Count(); ++i) entries.emplace_back(m_catalog->Item(i)->key);
  g_satDatabase->PutCatalog(entries);
  if (Host().afterReload) Host().afterReload();
  // What the reload left out of the ticked files (broken sets, a file that could not be read).
  const wxString problems = FormatLoadProblemsMessage(g_satDatabase->GetLoadProblems());
  if (!problems.empty()) Box(problems, wxMessageBoxCaptionStr, wxOK | wxICON_WARNING);
  return true;
}

bool CSatDlg::SaveLists() {
  // The loaded files and the user's list are on disk when the user has asked for them; a file that
  // could not be written is said, and the dialog stays open with the lists (a Cancel then takes them
  // back).
  wxString error;
  CVar* files = g_options ? g_options->LoadTles : nullptr;
  const bool filesSaved = !files || g_options->SaveChanged({files}, &error);
  const bool catalogueSaved = !g_satDatabase || g_satDatabase->SaveCatalog(CSatDatabase::kCatalogPath, &error);
  KeepStored(filesSaved, catalogueSaved);
  m_unsaved = !(filesSaved && catalogueSaved);
  if (!m_unsaved) return true;
  Box(error, TranslateKey("msgbox_error_title"), wxOK | wxICON_ERROR);
  return false;
}

void CSatDlg::KeepStored(bool files, bool catalogue) {
  if (files) m_storedFiles = g_options && g_options->LoadTles ? g_options->LoadTles->GetItems() : wxArrayString();
  if (catalogue) {
    m_storedCatalog.clear();
    if (g_satDatabase)
      for (int i = 0; i < g_satDatabase->GetCatalogCount(); ++i)
        m_storedCatalog.push_back(g_satDatabase->GetCatalogItem(i)->key);
  }
}

bool CSatDlg::TakeBackUnsaved() {
  if (!m_unsaved) return true;
  // The files and the list an OK or Apply put in force and could not store are given up: the
  // satellites are loaded again from the stored ones. Refused as an Apply can be (a running search),
  // the dialog keeps its list.
  // Copies by value: the dialog's list owns its items, a second list of pointers would not.
  std::vector<UserSat> working;
  for (int i = 0; i < m_catalog->Count(); ++i) working.push_back(*m_catalog->Item(i));
  m_catalog->Clear();
  for (const SatEntryInfo& key : m_storedCatalog) m_catalog->Add(new UserSat(key));
  if (!ApplyFiles(m_storedFiles)) {
    m_catalog->Clear();
    for (const UserSat& sat : working) m_catalog->Add(new UserSat(sat));
    return false;
  }
  m_unsaved = false;
  if (g_options && g_options->LoadTles) {
    g_options->ForgetUnsaved(g_options->LoadTles);
    g_options->LoadTles->SetUnchanged();
  }
  return true;
}

void CSatDlg::OnOk(wxCommandEvent&) {
  if (!ApplyChanges()) return;
  g_satDatabase->ShowSatCountStatus();
  g_satDatabase->CatalogChanged();
  if (!SaveLists()) return;
  End(wxID_OK);
}

void CSatDlg::OnApply(wxCommandEvent&) {
  if (!ApplyChanges()) return;
  LoadSatellites();
  SaveLists();
}

void CSatDlg::OnCancel(wxCommandEvent&) {
  // What could not be given up stays, with the dialog, until the user cancels again.
  if (!TakeBackUnsaved()) return;
  if (m_changed) {
    if (g_satDatabase) {
      g_satDatabase->ShowSatCountStatus();
      g_satDatabase->CatalogChanged();
    }
    End(wxID_OK);
  } else {
    End(wxID_CANCEL);
  }
}

void CSatDlg::OnClose(wxCloseEvent&) {
  wxCommandEvent cancel;
  OnCancel(cancel);
}

void CSatDlg::OnFilesButton(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(ID_SATDLG_DOWNLOAD, TranslateKey("Satdlg_loadsite_btn"));
  menu.Append(ID_SATDLG_DIRECTORY, TranslateKey("satdlg_dir_btn"));
  menu.AppendSeparator();
  menu.Append(ID_SATDLG_CHECK_ALL, TranslateKey("satdlg_checkall_btn"));
  menu.Append(ID_SATDLG_UNCHECK_ALL, TranslateKey("satdlg_uncheckall_btn"));
  menu.AppendSeparator();
  menu.Append(ID_SATDLG_DELETE, TranslateKey("Satdlg_delete_btn"));
  wxArrayInt selected;
  menu.Enable(ID_SATDLG_DELETE, m_fileList->GetSelections(selected) > 0);
  menu.Enable(ID_SATDLG_CHECK_ALL, m_fileList->GetCount() > 0);
  menu.Enable(ID_SATDLG_UNCHECK_ALL, m_fileList->GetCount() > 0);
  wxWindow* button = m_filesButton;
  PopupMenuThenSend(*button->GetParent(), menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
}

void CSatDlg::OnActiveButton(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(ID_SATDLG_UPDATE_ALL, TranslateKey("Satdlg_update_btn"));
  menu.Append(ID_SATDLG_CLEAR, TranslateKey("Satdlg_clear_btn"));
  menu.AppendSeparator();
  menu.Append(ID_SATDLG_COLUMNS, TranslateKey("ColumnsDlg_title"));
  wxWindow* button = m_activeButton;
  PopupMenuThenSend(*button->GetParent(), menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
}

wxMenu* CSatDlg::CreateRowMenu(bool allList, const std::vector<ITEM*>& rows) const {
  const int count = static_cast<int>(rows.size());
  if (count == 0) return nullptr;
  const ITEM* first = rows[0];
  wxString title;
  if (count > 1)
    title = wxString::Format("%d satellites", count);
  else if (allList || first->partner)
    title = first->name;
  else
    title = wxString::Format("Sat. #%d", first->GetNorad());
  auto* menu = new wxMenu(title);
  menu->Append(ID_SATDLG_INFO, TranslateKey("mainfrm_menu_showsatinfo"));
  if (!allList) menu->Append(ID_SATDLG_UPDATE_SEL, TranslateKey("mainfrm_menu_updatesat"));
  menu->AppendSeparator();
  menu->Append(ID_SATDLG_ADD, TranslateKey("mainfrm_menu_addtoactive"));
  menu->Append(ID_SATDLG_REMOVE, TranslateKey("mainfrm_menu_rmfrmactive"));
  if (allList) {
    menu->Enable(ID_SATDLG_INFO, count == 1);
    menu->Enable(ID_SATDLG_ADD, count > 1 || !first->partner);
    menu->Enable(ID_SATDLG_REMOVE, count == 1 && first->partner);
  } else {
    menu->Enable(ID_SATDLG_INFO, count == 1 && first->partner);
    menu->Enable(ID_SATDLG_ADD, false);
    menu->Enable(ID_SATDLG_REMOVE, true);
  }
  return menu;
}

void CSatDlg::OnListRightClick(wxListEvent& event) {
  auto* list = event.GetId() == ID_SATDLG_ALL ? m_allList : m_activeList;
  std::vector<BASEITEM*>* selection = nullptr;
  if (list->GetSelectedItems(selection) == 0) return;
  m_menuRows.clear();
  for (BASEITEM* b : *selection) m_menuRows.push_back(static_cast<ITEM*>(b));
  std::unique_ptr<wxMenu> menu(CreateRowMenu(list == m_allList, m_menuRows));
  PopupMenuThenSend(*this, *menu);
}

void CSatDlg::OnCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_SATDLG_INFO:
      if (!m_menuRows.empty()) ShowInfo(*m_menuRows[0]);
      break;
    case ID_SATDLG_UPDATE_SEL:
      if (!m_menuRows.empty()) UpdateSelected(m_menuRows);
      break;
    case ID_SATDLG_ADD:
      if (!m_menuRows.empty()) AddToActive(m_menuRows);
      break;
    case ID_SATDLG_REMOVE:
      if (!m_menuRows.empty()) RemoveFromActive(m_menuRows);
      break;
    case ID_SATDLG_DOWNLOAD:
      if (RunDownloads()) {
        if (g_satDatabase) g_satDatabase->LoadNames();
        FillFileList();
        LoadSatellites();
      }
      break;
    case ID_SATDLG_DIRECTORY: {
      const wxString start = g_options ? g_options->GetElsetDirPath() : wxString();
      wxString chosen;
      if (Host().chooseDirectory) {
        chosen = Host().chooseDirectory(this, start);
      } else {
        // Titled by the command that opened it, without the dots of the menu item.
        wxString title = TranslateKey("satdlg_dir_btn");
        while (title.EndsWith(".")) title.RemoveLast();
        wxDirDialog chooser(this, BoxTitle(title, this), start);
        PlaceCentred(&chooser);
        if (chooser.ShowModal() == wxID_OK) chosen = chooser.GetPath();
      }
      if (!chosen.empty()) SetElementDirectory(chosen);
      break;
    }
    case ID_SATDLG_CHECK_ALL:
    case ID_SATDLG_UNCHECK_ALL:
      for (unsigned i = 0; i < m_fileList->GetCount(); ++i) m_fileList->Check(i, event.GetId() == ID_SATDLG_CHECK_ALL);
      UncheckUnusableFiles();
      LoadSatellites();
      m_fileList->SetFocus();
      break;
    case ID_SATDLG_DELETE: {
      wxArrayInt selected;
      wxArrayString names;
      m_fileList->GetSelections(selected);
      for (int i : selected) names.Add(m_fileList->GetString(i));
      DeleteFiles(names);
      break;
    }
    case ID_SATDLG_UPDATE_ALL:
      UpdateAll();
      break;
    case ID_SATDLG_CLEAR:
      ClearActive();
      break;
    case ID_SATDLG_COLUMNS:
      if (g_options && g_options->SatColumns && Host().chooseColumns &&
          Host().chooseColumns(this, g_options->SatColumns, DefaultSatColumnKeys()))
        ReloadColumns();
      break;
    default:
      break;
  }
}

bool CSatDlg::RunDownloads() {
  if (Host().runDownloads) return Host().runDownloads(this);
  CDownloadDlg dlg(this);
  PlaceCentred(&dlg);
  dlg.ShowModal();
  return dlg.HasDownloaded();
}

void CSatDlg::OnFileToggled(wxCommandEvent&) {
  UncheckUnusableFiles();
  LoadSatellites();
}

void CSatDlg::UncheckUnusableFiles() {
  wxString refused;
  for (unsigned i = 0; i < m_fileList->GetCount(); ++i) {
    if (!m_fileList->IsChecked(i)) continue;
    const wxString name = m_fileList->GetString(i);
    const wxString problem = ElementFileNameProblem(name);
    if (problem.empty()) continue;
    m_fileList->Check(i, false);
    // A control character of the name (a line break) is shown as \xNN, not acted on.
    refused += "\n\"" + EscapeControlCharacters(name) + "\": " + problem;
  }
  if (!refused.empty())
    Box("These element files cannot be loaded; rename them to load them:" + refused, wxMessageBoxCaptionStr,
        wxOK | wxICON_WARNING);
}

void CSatDlg::OnFindText(wxCommandEvent&) { m_allList->ApplyFilter(m_findText->GetValue()); }

void CSatDlg::OnAllActivated(wxListEvent& event) {
  ITEM* row = static_cast<ITEM*>(m_allList->Model().GetShownItemAt(static_cast<int>(event.GetIndex())));
  if (row) AddToActive({row});
}

void CSatDlg::OnActiveActivated(wxListEvent& event) {
  ITEM* row = static_cast<ITEM*>(m_activeList->Model().GetShownItemAt(static_cast<int>(event.GetIndex())));
  if (row) RemoveFromActive({row});
}

void CSatDlg::SaveGeometry() {
  if (!m_ready || !g_options || !IsShown()) return;
  const bool maximized = IsMaximized();
  if (g_options->SatDlgMaximized && g_options->SatDlgMaximized->value != maximized) {
    g_options->SatDlgMaximized->SetValue(maximized);
    Save(g_options->SatDlgMaximized);
  }
  if (maximized) return;
  // Only the user's own moves and sizes are kept, each alone: the place the program gave it (centred
  // over the main window when none was saved) and the size it was shown at are no choice of his. Taken
  // as it closes, after whatever the window manager did to it while it came.
  const wxRect r = GetRect();
  std::vector<std::pair<CIntVar*, int>> values;
  if (MovedSincePlaced(this)) values.insert(values.end(), {{g_options->SatDlgXPos, r.x}, {g_options->SatDlgYPos, r.y}});
  if (SizedSincePlaced(this))
    values.insert(values.end(), {{g_options->SatDlgWidth, r.width}, {g_options->SatDlgHeight, r.height}});
  for (const auto& v : values)
    if (v.first && v.first->value != v.second) {
      v.first->SetValue(v.second);
      Save(v.first);
    }
}

void CSatDlg::End(int code) {
  SaveGeometry();
  EndModalOrHide(this, code);
}

void CSatDlg::OnSash(wxSplitterEvent& event) {
  if (m_ready && g_options && g_options->SatDlgSplitter) {
    g_options->SatDlgSplitter->SetValue(m_splitter->GetSashPosition());
    Save(g_options->SatDlgSplitter);
  }
  event.Skip();
}
