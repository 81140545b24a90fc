#pragma once
// The main window's tool column: picture buttons that send the ids of menu commands, with tooltips of
// its own. The toolkit's tooltips stay empty; a small pop-up with the tool's text appears left of the
// pointer once the pointer has rested on an enabled tool for more than 250 ms, and goes after
// 2000 ms, on a click, when the pointer leaves the tool or the column. It shows once per visit of a
// tool.
//
// The column is drawn tighter than the toolkit's own tool buttons, so that all its tools stand in a
// window maximised on a screen of 1280 x 720. Given less room than its tools need, it shows what fits
// and the toolkit's overflow arrow: the arrow's menu names each tool left out with its tooltip text and
// picture, and choosing one runs the tool's command as a click on the tool does.
#include <wx/toolbar.h>

#include <cstdint>
#include <vector>

class wxPopupWindow;
typedef struct _GtkCssProvider GtkCssProvider;
typedef struct _GtkToolItem GtkToolItem;

// A tool's tooltip text, kept as the tool's client data; the toolbar owns it.
class CTooltipStorage : public wxObject {
 public:
  explicit CTooltipStorage(const wxString& text) : m_text(text) {}
  wxString GetText() const { return m_text; }

 private:
  wxString m_text;
};

// The tools top to bottom: command id, picture (relative to the working directory), tooltip key and
// whether the tool keeps a pressed state.
struct ToolEntry {
  int id;
  const char* picture;
  const char* tooltipKey;
  bool check;
};
const std::vector<ToolEntry>& ToolBarEntries();

class CToolBar : public wxToolBar {
 public:
  static constexpr std::uint32_t kShowAfterMs = 250;
  static constexpr std::uint32_t kHideAfterMs = 2000;

  CToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~CToolBar() override;

  // Its least size is the overflow arrow's: a column shorter than its tools keeps the rest in the
  // arrow's menu. Its best size stays that of all its tools.
  bool Realize() override;

  // The pointer moved over the column: the tool under it becomes the hovered one.
  void OnMouseMove(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  // Shows the due tooltip, hides one that has been up long enough.
  void OnIdle(wxIdleEvent& event);
  // A tool was clicked: its tooltip goes, the command goes on to the main window.
  void OnToolCommand(wxCommandEvent& event);
  // Builds the pop-up (hidden) with the text; returns its size.
  wxSize CreateTooltipPopup(const wxString& text);

  // The tool under a point of the screen; null between tools and outside the column.
  wxToolBarToolBase* FindToolAtScreen(const wxPoint& screen) const;
  // Where a tool stands on the screen; empty when there is no such tool or it is left out of the
  // column for want of room.
  wxRect GetToolScreenRect(int id) const;

  // The overflow menu's entry of the tool at that place of the toolkit's column, made anew each time
  // the menu opens; false for a place that holds no tool.
  bool MakeOverflowEntry(GtkToolItem* item);

  wxToolBarToolBase* GetHoveredTool() const { return m_hovered; }
  wxPopupWindow* GetTooltipPopup() const { return m_popup; }

 protected:
  bool DoInsertTool(size_t pos, wxToolBarToolBase* tool) override;

 private:
  // The toolkit reports the pointer entering and leaving each tool; it counts as a pointer movement.
  void OnToolEnter(wxCommandEvent& event);
  void PointerOver(wxToolBarToolBase* tool);
  void DestroyPopup();

  wxToolBarToolBase* m_hovered = nullptr;
  // Millisecond counter readings; -1 when none is due or shown.
  std::int64_t m_hoverTick = -1;
  std::int64_t m_shownTick = -1;
  wxPopupWindow* m_popup = nullptr;
  // The tighter look of the tool buttons, given to each as it is added.
  GtkCssProvider* m_buttonStyle = nullptr;
  wxDECLARE_EVENT_TABLE();
};
