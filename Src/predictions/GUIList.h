#pragma once
// The one-column list of the calculations page: header, rule and message lines (plain lines) and one
// line per found event (result lines). Virtual: it keeps the lines and answers the toolkit's requests
// for the rows it paints. A find text shows a subset; plain lines stay visible under any find text.
#include <wx/colour.h>

#include <memory>
#include <vector>

#include "settings/BaseList.h"

class CSearchEvent;

struct CGUIListLine : public BASEITEM {
  CGUIListLine(const wxString& text, const wxColour& colour, std::shared_ptr<const CSearchEvent> event)
      : textColour(colour), text(text), event(std::move(event)) {}
  bool HasEvent() const { return event != nullptr; }

  wxColour textColour;  // result lines: chosen by the search; plain lines: the list's font colour then
  wxColour background;  // unset until the line is first marked
  bool marked = false;
  wxString text;
  std::shared_ptr<const CSearchEvent> event;  // the line's own copy; null for a plain line
};

class CGUIList : public BaseList {
 public:
  CGUIList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize);

  void CreateColumns(const wxArrayString&) override {}

  // The list owns the line from now on. Refreshes only the new row; does not scroll. The column grows
  // to a line wider than it.
  void Append(CGUIListLine* line);
  // The column is as wide as the view, or as the widest line when that is wider: the list then
  // scrolls sideways to the end of every line.
  void FitColumn(int viewWidth);
  int GetWidestLine() const { return m_widest; }
  bool SetFont(const wxFont& font) override;
  // The line of a shown row; null outside the rows.
  CGUIListLine* GetLine(long row) const;
  wxString GetLineText(long row) const;
  int GetLineCount() const { return GetAllItemCount(); }
  int GetRowCount() const;
  void ClearFilter();
  // Upper-cased, trimmed text; a leading "!" keeps the result lines that do not contain it.
  void ApplyFilter(const wxString& findText);
  bool IsFilterActive() const { return m_filterActive; }
  void DeleteAll();
  // Every marked line gets the colour as its background.
  void SetMarkedBackground(const wxColour& colour);
  // Toggles the mark of a result line (a plain line keeps none); the row is redrawn either way.
  void ToggleMark(long row, const wxColour& highlight);
  // Row index - 1 becomes the first visible row (index 0: the top).
  void ScrollToLine(long row);
  // Writes the shown rows, one text line each, through a temporary file renamed over the target.
  bool SaveToFile(const wxString& path, wxString* error) const;

  // Colours the rows take from the page's settings.
  void SetPlainTextColour(const wxColour& c) { m_plainColour = c; }
  void SetRowBackground(const wxColour& c) { m_background = c; }

  wxString OnGetItemText(long item, long column) const override;
  wxItemAttr* OnGetItemAttr(long item) const override;

 protected:
  // The toolkit's list asks for ten lines of its font (at the shipped 14 points, more than a 600-pixel
  // screen leaves the page for the list once the search pages under it have their room): this one asks
  // for a few lines, takes the height the page has left and scrolls.
  wxSize DoGetBestClientSize() const override;

 private:
  static constexpr int kLeastLines = 4;
  const std::vector<BASEITEM*>& Rows() const;
  // Measures the line when it may be wider than the widest so far.
  void NoteWidth(const wxString& text);
  void MeasureAll();
  // Whether the list's font is drawn in a face whose letters are all as wide.
  bool HasFixedWidthFace() const;

  std::vector<BASEITEM*> m_shown;
  bool m_filterActive = false;
  wxColour m_plainColour = *wxBLACK;
  wxColour m_background = *wxWHITE;
  std::unique_ptr<wxItemAttr> m_attr;
  int m_viewWidth = 100;
  // In pixels, with the list's font; the number of characters of the longest line measured.
  int m_widest = 0;
  size_t m_longestMeasured = 0;
  bool m_fixedWidth = false;
};
