#include "app/ToolBar.h"

#include <gtk/gtk.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/CommandIds.h"
#include "platform/base/TickCount.h"
#include "platform/gui/SystemColours.h"
#include "settings/ControlSize.h"

wxBEGIN_EVENT_TABLE(CToolBar, wxToolBar)
  EVT_IDLE(CToolBar::OnIdle)
  EVT_MENU(wxID_ANY, CToolBar::OnToolCommand)
wxEND_EVENT_TABLE()

const std::vector<ToolEntry>& ToolBarEntries() {
  static const std::vector<ToolEntry> tools = {
      {ID_ZOOM_IN, "bitmaps/zoomin.png", "mainfrm_menu_zoomin", false},
      {ID_ZOOM_OUT, "bitmaps/zoomout.png", "mainfrm_menu_zoomout", false},
      {ID_SIMULATION, "bitmaps/play.png", "mainfrm_menu_time_simulation", true},
      {ID_TIME_FORWARD, "bitmaps/forward.png", "mainfrm_menu_time_forw", false},
      {ID_TIME_BACK, "bitmaps/backward.png", "mainfrm_menu_time_back", false},
      {ID_CLOCK_TOOL, "bitmaps/clock.png", "mainfrm_menu_time", false},
      {ID_TIME_SLIDER, "bitmaps/tslider.png", "mainfrm_menu_time_tracking_mode", true},
      {ID_FOV, "bitmaps/binocular.png", "mainfrm_menu_fov", false},
      {ID_SAT_LABELS, "bitmaps/text.png", "mainfrm_toolbar_labels", true},
      {ID_LOCK_SAT, "bitmaps/lock.png", "mainfrm_toolbar_locksat", true},
      {ID_TRACK, "bitmaps/track.png", "mainfrm_toolbar_track", true},
      {ID_CONSTELLATIONS, "bitmaps/constel.png", "mainfrm_toolbar_showconstelations", true},
      {ID_EQ_MOUNT, "bitmaps/mount.png", "mainfrm_toolbar_eqmount", true},
      {ID_FLIP_VERTICAL, "bitmaps/flipver.png", "mainfrm_toolbar_flipver", true},
      {ID_FLIP_HORIZONTAL, "bitmaps/fliphor.png", "mainfrm_toolbar_fliphor", true},
      {ID_EQ_GRID, "bitmaps/eqgrid.png", "mainfrm_toolbar_eqgrid", true},
      {ID_HOR_GRID, "bitmaps/horgrid.png", "mainfrm_toolbar_horgrid", true},
      {ID_DISTANCE, "bitmaps/dist.png", "mainfrm_toolbar_distance", true},
      {ID_GUIDING, "bitmaps/guiding.png", "mainfrm_toolbar_guiding", true},
      {ID_OPTIONS, "bitmaps/parameters.png", "mainfrm_toolbar_options", false},
  };
  return tools;
}

CToolBar::CToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxToolBar(parent, id, pos, size, style) {
  Bind(wxEVT_MOTION, &CToolBar::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CToolBar::OnLeaveWindow, this);
  Bind(wxEVT_TOOL_ENTER, &CToolBar::OnToolEnter, this);
}

CToolBar::~CToolBar() {
  DestroyPopup();
  for (size_t i = 0; i < GetToolsCount(); ++i) {
    wxToolBarToolBase* tool = const_cast<wxToolBarToolBase*>(GetToolByPos(static_cast<int>(i)));
    delete tool->GetClientData();
    tool->SetClientData(nullptr);
  }
}

void CToolBar::DestroyPopup() {
  if (!m_popup) return;
  m_popup->Destroy();
  m_popup = nullptr;
}

void CToolBar::PointerOver(wxToolBarToolBase* tool) {
  if (tool && tool == m_hovered) return;
  m_hovered = tool;
  m_hoverTick = GetTickCount();
  if (m_popup && m_popup->IsShown()) DestroyPopup();
}

// The toolkit's own search of a tool by position is missing on this platform: the tools' places are
// read from their widgets.
wxRect CToolBar::GetToolScreenRect(int id) const {
  const int pos = GetToolPos(id);
  GtkToolbar* toolbar = GTKGetToolbar();
  if (pos == wxNOT_FOUND || !toolbar) return wxRect();
  GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, pos);
  GdkWindow* window = item ? gtk_widget_get_window(GTK_WIDGET(item)) : nullptr;
  if (!window || !gtk_widget_get_visible(GTK_WIDGET(item))) return wxRect();
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(item), &a);
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x + a.x, y + a.y, a.width, a.height);
}

wxToolBarToolBase* CToolBar::FindToolAtScreen(const wxPoint& screen) const {
  for (size_t i = 0; i < GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(i));
    if (!tool->IsSeparator() && GetToolScreenRect(tool->GetId()).Contains(screen))
      return const_cast<wxToolBarToolBase*>(tool);
  }
  return nullptr;
}

void CToolBar::OnMouseMove(wxMouseEvent& event) {
  PointerOver(FindToolAtScreen(wxGetMousePosition()));
  event.Skip();
}

void CToolBar::OnToolEnter(wxCommandEvent& event) {
  // -1: the pointer left the tool for an empty spot of the column.
  PointerOver(event.GetInt() == wxID_ANY ? nullptr : FindById(event.GetInt()));
  event.Skip();
}

void CToolBar::OnLeaveWindow(wxMouseEvent& event) {
  // The toolkit also reports leaving the column's own window for one of its tools: only a pointer
  // outside the column leaves it.
  if (GetScreenRect().Contains(wxGetMousePosition())) {
    event.Skip();
    return;
  }
  if (m_popup && m_popup->IsShown()) DestroyPopup();
  m_hoverTick = -1;
  m_shownTick = -1;
  m_hovered = nullptr;
  event.Skip();
}

void CToolBar::OnIdle(wxIdleEvent& event) {
  event.Skip();
  const std::uint32_t now = GetTickCount();
  if (m_popup) {
    if (TickDiff(now, static_cast<std::uint32_t>(m_shownTick)) > kHideAfterMs && m_popup->IsShown()) DestroyPopup();
    return;
  }
  if (m_hoverTick == -1) return;
  if (TickDiff(now, static_cast<std::uint32_t>(m_hoverTick)) <= kShowAfterMs) return;
  // A disabled tool keeps the hover tick: once enabled under a resting pointer, it shows its text.
  if (!m_hovered || !m_hovered->IsEnabled()) return;
  const wxPoint pointer = wxGetMousePosition();
  auto* storage = dynamic_cast<CTooltipStorage*>(m_hovered->GetClientData());
  if (!storage) return;
  const wxSize size = CreateTooltipPopup(storage->GetText());
  MoveOnScreen(m_popup, wxPoint(pointer.x - size.GetWidth() - 5, pointer.y));
  m_popup->Show();
  m_shownTick = now;
  m_hoverTick = -1;
}

void CToolBar::OnToolCommand(wxCommandEvent& event) {
  if (m_popup && m_popup->IsShown()) DestroyPopup();
  m_hoverTick = -1;
  m_shownTick = -1;
  event.Skip();  // on to the main window, which runs the command
}

wxSize CToolBar::CreateTooltipPopup(const wxString& text) {
  DestroyPopup();
  m_popup = new wxPopupWindow(wxGetTopLevelParent(this), wxBORDER_SIMPLE);
  // The elements are packed as wxColour packs its RGB value.
  m_popup->SetForegroundColour(wxColour(kvcolours::GetSysColour(kvcolours::kTooltipText)));
  m_popup->SetBackgroundColour(wxColour(kvcolours::GetSysColour(kvcolours::kTooltipBackground)));
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(3, 1);
  auto* label = new wxStaticText(m_popup, wxID_ANY, text);
  label->SetForegroundColour(m_popup->GetForegroundColour());
  label->SetBackgroundColour(m_popup->GetBackgroundColour());
  sizer->Add(label, 0, wxTOP | wxBOTTOM, 1);
  sizer->Add(3, 1);
  m_popup->SetSizer(sizer);
  sizer->Fit(m_popup);
  m_popup->Layout();
  return m_popup->GetSize();
}
