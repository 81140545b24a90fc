#pragma once
// The event table: the user's list of moments to watch for, with the countdown that sounds them.
#include <wx/dialog.h>

#include <memory>

#include "app/EventCountdown.h"

class KestravonFrame;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;
class wxToggleButton;

enum {
  ID_EVENT_LIST = 25300,
  ID_EVENT_GOTO = 25302,
  ID_EVENT_CLEAR = 25303,
  ID_EVENT_ADD = 25304,
  ID_EVENT_REMOVE = 25305,
  ID_EVENT_NOTIFY = 25306,
};

class CEventDlg : public wxDialog {
 public:
  // `hooks` lets tests replace the clock and the sounds.
  CEventDlg(KestravonFrame* frame, CCountdown::Hooks hooks = CCountdown::DefaultHooks());
  // Stops the countdown before the list goes.
  ~CEventDlg() override;

  // Adds an event (nothing when the same satellite at the same time is held); a running countdown
  // goes on with the new list.
  void AddEvent(double time, int satellite, double viewEl, double viewAz);
  void RefillList();
  void StartBeeper();
  void StopBeeper();
  bool IsBeeperRunning() const { return m_countdown.IsRunning(); }

  const CEventList& GetEvents() const { return m_events; }
  int GetSelectedRow() const { return m_selected; }
  wxListCtrl* GetList() const { return m_list; }
  wxToggleButton* GetNotifyButton() const { return m_notify; }
  wxTextCtrl* GetField(int i) const { return m_fields[i]; }  // 0 year .. 5 second
  // Handlers, reachable by the tests as the buttons reach them.
  void AddFromFields();
  void RemoveSelected();
  void ClearEvents();
  void SelectRow(int row);
  void GoToEvent(int row);

 private:
  void BuildLayout();
  void FillFields(double jd);
  // Runs a change of the list with the countdown stopped around it, started again when it ran.
  template <typename Change>
  void ChangeList(Change change);
  // Shown state of the toggle; only on the GUI thread.
  void SetNotifyButton(bool on);

  void OnOk(wxCommandEvent&);
  void OnNotifyToggle(wxCommandEvent&);
  void OnItemSelected(wxListEvent& event);
  void OnItemActivated(wxListEvent& event);

  KestravonFrame* m_frame;
  CEventList m_events;
  CCountdown m_countdown;
  wxListCtrl* m_list = nullptr;
  wxTextCtrl* m_fields[6] = {};
  wxToggleButton* m_notify = nullptr;
  int m_selected = -1;
};
