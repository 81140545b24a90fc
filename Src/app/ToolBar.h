#pragma once
// The main window's tool column: picture buttons that send the ids of menu commands, with tooltips of
// its own. The toolkit's tooltips stay empty; a small pop-up with the tool's text appears left of the
// pointer once the pointer has rested on an enabled tool for more than 250 ms, and goes after
// 2000 ms, on a click, when the pointer leaves the tool or the column. It shows once per visit of a
// tool.
#include <wx/toolbar.h>

#include <cstdint>
#include <vector>

class wxPopupWindow;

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
  // Where a tool stands on the screen; empty when there is no such tool.
  wxRect GetToolScreenRect(int id) const;

  wxToolBarToolBase* GetHoveredTool() const { return m_hovered; }
  wxPopupWindow* GetTooltipPopup() const { return m_popup; }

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
  wxDECLARE_EVENT_TABLE();
};
