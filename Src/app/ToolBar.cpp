#include "app/ToolBar.h"

#include <gtk/gtk.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "app/CommandIds.h"
#include "platform/base/TickCount.h"
#include "platform/gui/SystemColours.h"
#include "settings/ControlSize.h"

namespace {

// Tool buttons drawn close around their 22-pixel pictures: with the theme's least button height and
// padding a column of twenty is taller than a maximised window on a 1366 x 768 screen has room for.
const char kButtonStyle[] = "button { min-height: 0; min-width: 0; padding: 2px 4px; }";

const char kOverflowEntryId[] = "kestravon-overflow-entry";

extern "C" gboolean OnCreateMenuProxy(GtkToolItem* item, gpointer bar) {
  return static_cast<CToolBar*>(bar)->MakeOverflowEntry(item) ? TRUE : FALSE;
}

// As a click on the tool's own button: a check tool changes its state, and the toolkit reports it as
// it reports the user's click.
extern "C" void OnOverflowEntryActivated(GtkMenuItem*, gpointer item) {
  GtkWidget* button = gtk_bin_get_child(GTK_BIN(item));
  if (GTK_IS_BUTTON(button)) gtk_button_clicked(GTK_BUTTON(button));
}

void StyleButton(GtkWidget* button, GtkCssProvider* style) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(button), GTK_STYLE_PROVIDER(style),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void FindArrow(GtkWidget* child, gpointer arrow) {
  if (GTK_IS_BUTTON(child)) *static_cast<GtkWidget**>(arrow) = child;
}

// The toolkit shows its overflow arrow while it places the column's tools, too late for the arrow to
// be placed in the same turn: a column that had room for every tool and was made shorter would show a
// one-pixel arrow. The column is placed again once that turn is over.
extern "C" void OnArrowShown(GtkWidget*, gpointer bar) {
  auto* column = static_cast<CToolBar*>(bar);
  column->CallAfter([column] { gtk_widget_queue_resize(GTK_WIDGET(column->GTKGetToolbar())); });
}

}  // namespace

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
  m_buttonStyle = gtk_css_provider_new();
  gtk_css_provider_load_from_data(m_buttonStyle, kButtonStyle, -1, nullptr);
  // The overflow arrow, the one child the toolkit's column has of its own, is drawn as the tools are:
  // with the theme's padding it would be wider than they are.
  GtkWidget* arrow = nullptr;
  if (GtkToolbar* toolbar = GTKGetToolbar()) gtk_container_forall(GTK_CONTAINER(toolbar), FindArrow, &arrow);
  if (arrow) {
    StyleButton(arrow, m_buttonStyle);
    g_signal_connect(arrow, "show", G_CALLBACK(OnArrowShown), this);
  }
}

CToolBar::~CToolBar() {
  DestroyPopup();
  for (size_t i = 0; i < GetToolsCount(); ++i) {
    wxToolBarToolBase* tool = const_cast<wxToolBarToolBase*>(GetToolByPos(static_cast<int>(i)));
    delete tool->GetClientData();
    tool->SetClientData(nullptr);
  }
  g_object_unref(m_buttonStyle);
}

bool CToolBar::DoInsertTool(size_t pos, wxToolBarToolBase* tool) {
  if (!wxToolBar::DoInsertTool(pos, tool)) return false;
  GtkToolbar* toolbar = GTKGetToolbar();
  GtkToolItem* item = toolbar ? gtk_toolbar_get_nth_item(toolbar, static_cast<int>(pos)) : nullptr;
  if (!GTK_IS_TOOL_BUTTON(item)) return true;  // a separator or a control
  if (GtkWidget* button = gtk_bin_get_child(GTK_BIN(item))) StyleButton(button, m_buttonStyle);
  // The toolkit's own entry would show the tool's label and a picture only of the toolkit's kinds:
  // these tools have neither.
  g_signal_connect(item, "create-menu-proxy", G_CALLBACK(OnCreateMenuProxy), this);
  return true;
}

bool CToolBar::Realize() {
  const bool realized = wxToolBar::Realize();
  InvalidateBestSize();
  const wxSize all = GetBestSize();
  // The toolkit asks for no more than its padding while its overflow arrow is hidden: the least
  // column has room for one row, where the arrow stands when none of the tools fits.
  GtkToolbar* toolbar = GTKGetToolbar();
  const bool vertical = IsVertical();
  int least = 0, row = 0;
  if (vertical)
    gtk_widget_get_preferred_height(GTK_WIDGET(toolbar), &least, nullptr);
  else
    gtk_widget_get_preferred_width(GTK_WIDGET(toolbar), &least, nullptr);
  for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
    int size = 0;
    GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, i));
    if (vertical)
      gtk_widget_get_preferred_height(item, &size, nullptr);
    else
      gtk_widget_get_preferred_width(item, &size, nullptr);
    row = std::max(row, size);
  }
  SetMinSize(vertical ? wxSize(all.x, least + row) : wxSize(least + row, all.y));
  return realized;
}

bool CToolBar::MakeOverflowEntry(GtkToolItem* item) {
  GtkToolbar* toolbar = GTKGetToolbar();
  const int pos = toolbar ? gtk_toolbar_get_item_index(toolbar, item) : -1;
  const wxToolBarToolBase* tool =
      pos >= 0 && static_cast<size_t>(pos) < GetToolsCount() ? GetToolByPos(pos) : nullptr;
  if (!tool || !tool->IsButton()) return false;
  const auto* storage = dynamic_cast<const CTooltipStorage*>(tool->GetClientData());
  GtkWidget* entry = tool->CanBeToggled() ? gtk_check_menu_item_new() : gtk_menu_item_new();
  // Set before the entry is connected: a changed check state activates the entry.
  if (tool->CanBeToggled()) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), tool->IsToggled());
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  const wxBitmap picture = tool->GetNormalBitmap();
  if (picture.IsOk())
    gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_pixbuf(picture.GetPixbuf()), FALSE, FALSE, 0);
  GtkWidget* label = gtk_label_new((storage ? storage->GetText() : tool->GetLabel()).utf8_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(entry), row);
  gtk_widget_show_all(entry);
  g_signal_connect(entry, "activate", G_CALLBACK(OnOverflowEntryActivated), item);
  // The tool item keeps the entry, and its sensitivity in step with its own.
  gtk_tool_item_set_proxy_menu_item(item, kOverflowEntryId, entry);
  return true;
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
  // A tool left out for want of room keeps the place it had last.
  if (!window || !gtk_widget_get_mapped(GTK_WIDGET(item))) return wxRect();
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
