#pragma once
// The satellite database dialog: which element files of the element directory are loaded, which
// satellites are active and on which element sets, and the files themselves (download, delete,
// another directory). Loaded files and the active list reach the database at OK or Apply; file
// operations act on the disk at once.
#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

#include "catalogue/SatList.h"
#include "satellites/SatDatabase.h"

class wxCheckListBox;
class wxSplitterWindow;
class wxSplitterEvent;
class wxStaticText;
class wxTextCtrl;
class wxButton;
class wxMenu;
class CChoiceVar;

enum SatDlgIds {
  ID_SATDLG_ALL = 20300,
  ID_SATDLG_ACTIVE = 20301,
  ID_SATDLG_FILES = 20302,
  ID_SATDLG_FIND = 20303,
  ID_SATDLG_OK = 20305,
  ID_SATDLG_FILES_BTN = 20311,
  ID_SATDLG_ACTIVE_BTN = 20312,
  ID_SATDLG_CANCEL = 20313,
  ID_SATDLG_APPLY = 20314,
  ID_SATDLG_INFO = 20315,
  ID_SATDLG_UPDATE_SEL = 20316,
  ID_SATDLG_ADD = 20317,
  ID_SATDLG_REMOVE = 20318,
  ID_SATDLG_DOWNLOAD = 20319,
  ID_SATDLG_CHECK_ALL = 20320,
  ID_SATDLG_UNCHECK_ALL = 20321,
  ID_SATDLG_DIRECTORY = 20322,
  ID_SATDLG_DELETE = 20323,
  ID_SATDLG_UPDATE_ALL = 20324,
  ID_SATDLG_CLEAR = 20325,
  ID_SATDLG_COLUMNS = 20326,
  ID_SATDLG_SPLITTER = 20327,
};

// What the dialog asks of the program around it. The main window installs it; each part left empty
// does nothing (night vision off, searches taken as stopped).
struct SatDlgHost {
  // Asks running searches to stop; the database's reload waits for them.
  std::function<void()> stopSearches;
  // After the database was reloaded: the views, the map, the selection and the calculations list
  // start afresh.
  std::function<void()> afterReload;
  std::function<bool()> nightVision;
  // The satellite columns changed (the map's lists take them).
  std::function<void()> columnsChanged;
  // Runs the download dialog in place of the real one; true when it downloaded something.
  std::function<bool(wxWindow* parent)> runDownloads;
  // Runs the column chooser on the variable; true when it ended with OK (the variable saved).
  std::function<bool(wxWindow* parent, CChoiceVar* var, const wxArrayString& keys)> chooseColumns;
  // A directory chosen by the user starting at the path; empty when none was chosen.
  std::function<wxString(wxWindow* parent, const wxString& start)> chooseDirectory;
  // A message box over `parent`, the dialog that raises it; returns the answer (wxOK, wxYES, wxNO).
  std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)> messageBox;
  // Runs a dialog that the database dialog opens (the satellite information); returns its code.
  std::function<int(wxDialog& dialog)> showModal;
};
void SetSatDlgHost(SatDlgHost host);
SatDlgHost& GetSatDlgHost();

// The text stored in ElsetDir for a chosen directory: relative to the working directory when it lies
// below it (a whole-component, case-sensitive prefix), absolute otherwise; always ending in "/".
wxString ElsetDirSetting(const wxString& chosen, const wxString& workingDir);

// The progress line while element files are read: the language's text with the percentage (a
// floating-point number), or a built-in one when the text takes another kind of value.
wxString FormatLoadProgress(double percent);

class CSatDlg : public wxDialog {
 public:
  CSatDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  ~CSatDlg() override;

  // Loaded files and active list into the database; false (nothing changed) when the database could
  // not be reloaded.
  bool ApplyChanges();
  // Writes the loaded files' setting and the user's list (Data/satellites.dat); false, after one
  // message box with each file and reason, when either could not be written. Cancel then gives up
  // what was applied and not written: the stored files and list are loaded again.
  bool SaveLists();
  void FillFileList();
  void LoadSatellites();
  void AddToActive(const std::vector<ITEM*>& rows);
  void RemoveFromActive(const std::vector<ITEM*>& rows);
  void ClearActive();
  // Every active row onto the newest element set of its satellite, duplicates removed.
  void UpdateAll();
  void UpdateSelected(const std::vector<ITEM*>& rows);
  void ShowInfo(const ITEM& row);
  void DeleteFiles(const wxArrayString& names);
  // Stores the directory in ElsetDir and lists its files.
  void SetElementDirectory(const wxString& chosen);
  void ReloadColumns();

  CSatList* GetAllList() const { return m_allList; }
  CSatList* GetActiveList() const { return m_activeList; }
  wxCheckListBox* GetFileList() const { return m_fileList; }
  wxTextCtrl* GetFindText() const { return m_findText; }
  wxStaticText* GetDirectoryLabel() const { return m_dirLabel; }
  const UserSatList& GetWorkingCatalog() const { return *m_catalog; }
  bool IsChanged() const { return m_changed; }
  ITEM* ActiveRow(int i) const { return static_cast<ITEM*>(m_activeList->GetItemAt(i)); }
  ITEM* AllRow(int i) const { return static_cast<ITEM*>(m_allList->GetItemAt(i)); }
  // The pop-up menu of a list for the rows (null without rows); the caller owns it.
  wxMenu* CreateRowMenu(bool allList, const std::vector<ITEM*>& rows) const;
  // The rows the row commands act on (the pop-up menu's selection).
  void SetMenuRows(const std::vector<ITEM*>& rows) { m_menuRows = rows; }

 private:
  wxWindow* CreateLeftPane(wxWindow* parent);
  wxWindow* CreateRightPane(wxWindow* parent);
  CSatList* CreateList(wxWindow* parent, wxWindowID id);
  wxArrayString ColumnKeys() const;
  wxArrayString CheckedFiles() const;
  // Takes the tick off files whose names the element-file list and the catalogue cannot keep, and
  // says so.
  void UncheckUnusableFiles();
  bool FindNewestElements(ITEM* row, const std::vector<ITEM*>* sameNorad);
  void ActiveListChanged(bool refreshAll);
  void StoreActiveList();
  int Box(const wxString& text, const wxString& caption, long style);
  // Keeps where and how large the user left the dialog.
  void SaveGeometry();
  // Ends the dialog with the code, keeping its place first.
  void End(int code);
  // ApplyChanges with the files given.
  bool ApplyFiles(const wxArrayString& files);
  // The files' setting, the database's list or both, as they are now, count as stored.
  void KeepStored(bool files, bool catalogue);
  // After a failed SaveLists: the stored files and list in force again. False, with the dialog's list
  // as it was, when they could not be put in force (a running search).
  bool TakeBackUnsaved();
  // The download dialog, modally; true when it downloaded something.
  bool RunDownloads();

  void OnOk(wxCommandEvent&);
  void OnApply(wxCommandEvent&);
  void OnCancel(wxCommandEvent&);
  void OnFilesButton(wxCommandEvent&);
  void OnActiveButton(wxCommandEvent&);
  void OnCommand(wxCommandEvent& event);
  void OnFileToggled(wxCommandEvent&);
  void OnFindText(wxCommandEvent&);
  void OnListRightClick(wxListEvent& event);
  void OnAllActivated(wxListEvent& event);
  void OnActiveActivated(wxListEvent& event);
  void OnSash(wxSplitterEvent& event);
  void OnClose(wxCloseEvent&);

  CSatList* m_allList = nullptr;
  CSatList* m_activeList = nullptr;
  wxTextCtrl* m_findText = nullptr;
  wxCheckListBox* m_fileList = nullptr;
  wxButton* m_filesButton = nullptr;
  wxButton* m_activeButton = nullptr;
  wxSplitterWindow* m_splitter = nullptr;
  wxStaticText* m_dirLabel = nullptr;
  bool m_ready = false;
  bool m_changed = false;
  std::unique_ptr<UserSatList> m_catalog;
  std::vector<ITEM*> m_menuRows;
  // The loaded files and the user's list as their files hold them, and whether those in force differ.
  wxArrayString m_storedFiles;
  std::vector<SatEntryInfo> m_storedCatalog;
  bool m_unsaved = false;

  wxDECLARE_EVENT_TABLE();
};
