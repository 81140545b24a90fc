/*
 * Builds the event table window, turns typed dates into events, jumps the main window to an event
 * and runs the countdown over the list. Changes of m_events go through ChangeList, which halts the
 * countdown thread and starts it again on fresh times. The shown rows are a separate copy:
 * RefillList rebuilds them in the order of m_events, so that a row number is also an event index,
 * and SelectRow and GoToEvent rely on that. The countdown thread reaches the Notify button only
 * through a queued call on the GUI thread.
 */
#include "app/EventDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "app/AppMessages.h"
#include "app/KestravonFrame.h"
#include "app/TimeSliderDlg.h"
#include "core/JulianDate.h"
#include "core/TypedDate.h"
#include "satellites/SatDatabase.h"
#include "settings/Options.h"
#include "settings/Var.h"
#include "views/SatellitePanel.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/FirmLayout.h"

namespace {
const char* const kFieldTips[6] = {"Common_year_tooltip", "Common_month_tooltip", "Common_day_tooltip",
                                   "Common_hour_tooltip", "Common_minute_tooltip", "Common_second_tooltip"};
}  // namespace

// The lambda runs at once, while `hooks` still exists, and replaces any runningChanged the caller
// supplied. The queued call ignores the flag it is given and asks IsRunning when it is handled:
// after a quick stop and start, a late "ended" notice then still shows the button pressed.
CEventDlg::CEventDlg(KestravonFrame* frame, CCountdown::Hooks hooks)
    : wxDialog(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 400),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_frame(frame),
      m_countdown([this, &hooks] {
        // The countdown thread only queues a look at its state; it never waits for this thread, which
        // may itself be waiting for the countdown to end.
        hooks.runningChanged = [this](bool) { CallAfter([this] { SetNotifyButton(m_countdown.IsRunning()); }); };
        return hooks;
      }()) {
  // The layout comes first, because FillFields writes into the text fields made there.
  BuildLayout();
  SetTitle(TranslateKey("Eventdlg_title"));
  if (m_frame) FillFields(m_frame->GetTime());
}

// Stop waits for the thread while the dialog is still whole; the thread's hook calls CallAfter on
// this object.
CEventDlg::~CEventDlg() { m_countdown.Stop(); }

void CEventDlg::BuildLayout() {
  auto* frameSizer = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* box = frameSizer->GetStaticBox();
  m_list = new wxListCtrl(box, ID_EVENT_LIST, wxDefaultPosition, wxSize(300, 400),
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxVSCROLL);
  KeepScrollBarsBesideContents(*m_list);
  m_list->AppendColumn(TranslateKey("EventDlg_header1_static"), wxLIST_FORMAT_LEFT);
  m_list->AppendColumn(TranslateKey("EventDlg_header2_static"), wxLIST_FORMAT_LEFT);
  frameSizer->Add(m_list, 1, wxEXPAND | wxALL, 5);

  auto* dateRow = new wxBoxSizer(wxHORIZONTAL);
  for (int i = 0; i < 6; ++i) {
    bool year = i == 0;
    // Wide enough for four and two digits in the toolkit's own font and field padding.
    wxSize size = year ? box->GetTextExtent("00000") : box->GetTextExtent("000");
    // Room for the field's borders and padding beside the measured digits; the height of -1 leaves
    // that to the toolkit.
    size.IncBy(24, 0);
    size.SetHeight(-1);
    // Enter adds the date typed, as the Add button beside the fields does, and leaves the dialog open.
    m_fields[i] = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, size, wxTE_PROCESS_ENTER);
    m_fields[i]->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { AddFromFields(); });
    m_fields[i]->SetMaxLength(year ? 4 : 2);
    m_fields[i]->SetToolTip(TranslateKey(kFieldTips[i]));
    dateRow->Add(m_fields[i], 0, wxRIGHT, 2);
  }
  dateRow->Add(new wxButton(box, ID_EVENT_ADD, TranslateKey("Eventdlg_add_btn")), 0, wxLEFT, 5);
  frameSizer->Add(dateRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  m_notify = new wxToggleButton(box, ID_EVENT_NOTIFY, TranslateKey("Eventdlg_notify_btn"));
  // The countdown is the source of the button's state, here as in SetNotifyButton.
  m_notify->SetValue(m_countdown.IsRunning());
  buttonRow->Add(m_notify, 0, wxRIGHT, 3);
  buttonRow->Add(new wxButton(box, ID_EVENT_GOTO, TranslateKey("Eventdlg_goto_btn")), 0, wxRIGHT, 3);
  buttonRow->Add(new wxButton(box, ID_EVENT_REMOVE, TranslateKey("Eventdlg_remove_btn")), 0, wxRIGHT, 3);
  buttonRow->Add(new wxButton(box, ID_EVENT_CLEAR, TranslateKey("Eventdlg_clear_btn")), 0);
  frameSizer->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);

  auto* okRow = new wxBoxSizer(wxHORIZONTAL);
  okRow->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 3);
  okRow->Add(new wxButton(this, wxID_CANCEL, TranslateKey("Common_cancel_btn")), 0, wxALL, 3);

  auto* main = new wxBoxSizer(wxVERTICAL);
  main->Add(frameSizer, 1, wxEXPAND | wxALL, 3);
  main->Add(okRow, 0, wxALIGN_RIGHT);
  SetSizerAndFit(main);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);

  Bind(wxEVT_BUTTON, &CEventDlg::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClearEvents(); }, ID_EVENT_CLEAR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddFromFields(); }, ID_EVENT_ADD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); }, ID_EVENT_REMOVE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoToEvent(m_selected); }, ID_EVENT_GOTO);
  Bind(wxEVT_TOGGLEBUTTON, &CEventDlg::OnNotifyToggle, this, ID_EVENT_NOTIFY);
  Bind(wxEVT_LIST_ITEM_SELECTED, &CEventDlg::OnItemSelected, this, ID_EVENT_LIST);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &CEventDlg::OnItemActivated, this, ID_EVENT_LIST);
}

// Takes a UT Julian date and shows it as local time, zero-padded: 5 March 2024, 07:04:09 local
// gives 2024, 03, 05, 07, 04, 09. ChangeValue, unlike SetValue, sends no text event.
void CEventDlg::FillFields(double jd) {
  DateTimeFields f = JdToLocalDateTimeFields(jd);
  const int values[6] = {f.year, f.month, f.day, f.hour, f.minute, f.second};
  for (int i = 0; i < 6; ++i) m_fields[i]->ChangeValue(wxString::Format(i == 0 ? "%04d" : "%02d", values[i]));
}

template <typename Change>
void CEventDlg::ChangeList(Change change) {
  // Read before the stop, since afterwards there would be no telling whether to start again.
  // StartBeeper then takes the times anew, so the thread sees the changed list.
  bool ran = m_countdown.IsRunning();
  if (ran) StopBeeper();
  change();
  if (ran) StartBeeper();
}

void CEventDlg::AddEvent(double time, int satellite, double viewEl, double viewAz) {
  // EventRecord takes the view angles before the satellite, unlike this method's parameters. The
  // shown rows are not touched; AddFromFields calls RefillList after this for that reason.
  ChangeList([&] { m_events.Add(EventRecord{time, viewEl, viewAz, satellite}); });
}

void CEventDlg::AddFromFields() {
  // Month 13 is not January of the next year, nor hour 99 four days later: a date that does not exist
  // adds nothing, and the user is told what the fields take.
  wxString texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = m_fields[i]->GetValue();
  DateTimeFields f;
  if (!ReadTypedDate(texts, 6, f)) {
    ShowTypedDateMessage(this);
    return;
  }
  // A typed moment has no satellite (-1) and no view direction of its own, so both angles are
  // zero.
  AddEvent(LocalDateTimeFieldsToJd(f), -1, 0.0, 0.0);
  RefillList();
}

void CEventDlg::RemoveSelected() {
  // With nothing selected m_selected is -1, which RemoveAt refuses, so the list stays as it was.
  ChangeList([&] { m_events.RemoveAt(m_selected); });
  RefillList();
}

void CEventDlg::ClearEvents() {
  ChangeList([&] { m_events.Clear(); });
  RefillList();
}

void CEventDlg::RefillList() {
  m_list->DeleteAllItems();
  // Rows may now stand for other events, so an old selection must not survive into Remove or Go
  // to.
  m_selected = -1;
  for (int i = 0; i < m_events.Count(); ++i) {
    const EventRecord& e = m_events.At(i);
    long row = m_list->InsertItem(i, FormatLocalDateTime(e.time));
    wxString name;
    // The stored index is checked at both ends because the database may be absent or have changed
    // size; the name column then stays empty.
    if (e.satellite >= 0 && g_satDatabase && e.satellite < g_satDatabase->GetSatCount())
      name = g_satDatabase->GetSatName(e.satellite);
    m_list->SetItem(row, 1, name);
    m_list->SetItemData(row, i);
  }
  FitListColumns(m_list);
}

// Records the row for Remove and Go to, and copies its time into the fields, where it can be
// edited and added as a further event. It does not highlight the row in the list control.
void CEventDlg::SelectRow(int row) {
  if (row < 0 || row >= m_events.Count()) return;
  m_selected = row;
  FillFields(m_events.At(row).time);
}

void CEventDlg::GoToEvent(int row) {
  if (row < 0 || row >= m_events.Count() || !m_frame) return;
  // A copy, so that the record stays valid through the calls below even if the list changes.
  const EventRecord e = m_events.At(row);
  m_frame->SetTime(e.time);
  // An open time slider is given the same time, so that it agrees with the frame.
  if (CDynamicDlg* slider = m_frame->GetTimeSlider()) slider->SetTime(e.time);
  if (m_frame->IsTimeRunning()) {
    // A running clock would move the view away at once: it is stopped, and the view left alone.
    m_frame->StopTimeRun();
    return;
  }
  ViewPanel* view = m_frame->GetActiveViewPanel();
  if (!view) return;
  // An index from before a reload of the database may name no satellite now.
  const int satellite = g_satDatabase && e.satellite < g_satDatabase->GetSatCount() ? e.satellite : -1;
  // The active view need not be a satellite panel; only such a panel can be turned to the stored
  // direction. The steps after it apply to either kind.
  if (CSatellitePanel* panel = m_frame->GetActiveSatellitePanel()) panel->LookAt(e.viewEl, e.viewAz, true);
  view->SelectSatellite(satellite);
  // Caches are dropped before the time change, so that the view recomputes with the new selection
  // and direction.
  view->ResetCaches();
  view->OnTimeChanged(e.time);
  if (satellite < 0) m_frame->SetStatusText("", 1);
}

void CEventDlg::StartBeeper() {
  // On success the countdown's own hook updates the button; a thread that could not be created
  // sends no notice, so the button is released here.
  if (!m_countdown.Start(m_events.Times())) SetNotifyButton(false);
}

void CEventDlg::StopBeeper() { m_countdown.Stop(); }

void CEventDlg::SetNotifyButton(bool on) {
  // SetValue sends no toggle event, so this cannot lead back into OnNotifyToggle. The null test
  // covers a call before the layout exists.
  if (m_notify && m_notify->GetValue() != on) m_notify->SetValue(on);
}

// Ends the modal loop only. A running countdown goes on until it is stopped or the dialog is
// destroyed.
void CEventDlg::OnOk(wxCommandEvent&) { EndModal(0); }

void CEventDlg::OnNotifyToggle(wxCommandEvent&) {
  // The button has already changed when this runs, so its value is what the user wants. With an
  // empty list it springs back and no thread starts.
  if (m_notify->GetValue()) {
    if (m_events.Count() == 0)
      m_notify->SetValue(false);
    else
      StartBeeper();
  } else {
    StopBeeper();
  }
}

void CEventDlg::OnItemSelected(wxListEvent& event) { SelectRow(static_cast<int>(event.GetIndex())); }

void CEventDlg::OnItemActivated(wxListEvent& event) { GoToEvent(static_cast<int>(event.GetIndex())); }
