/*
 * Keeps the page's text lines and paints them through a virtual list control, which asks for the
 * text and colours of a row when it needs them. Painting, marking, activation and saving all take
 * row numbers through Rows(), which switches between the model's lines and the filtered subset.
 * Code that changes which rows exist must therefore also set the control's item count. Line widths
 * are collected as lines arrive and decide how far the single column reaches beyond the view.
 */
#include "predictions/GUIList.h"

#include <algorithm>

#include "core/FileUtils.h"

CGUIList::CGUIList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : BaseList(parent, id, false, pos, size,
               wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxVSCROLL | wxBORDER_STATIC),
      m_attr(new wxItemAttr) {
  InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT);
  m_fixedWidth = HasFixedWidthFace();
}

wxSize CGUIList::DoGetBestClientSize() const {
  wxSize best = BaseList::DoGetBestClientSize();
  best.y = kLeastLines * GetCharHeight();
  return best;
}

bool CGUIList::HasFixedWidthFace() const {
  // Measured, not taken from the font's family: a font asked for as fixed-width is drawn in whatever
  // face the machine finds for it, which may be a proportional one.
  return GetTextExtent("iiiiiiii").x == GetTextExtent("MMMMMMMM").x;
}

const std::vector<BASEITEM*>& CGUIList::Rows() const {
  return m_filterActive ? m_shown : Model().Shown();
}

int CGUIList::GetRowCount() const { return static_cast<int>(Rows().size()); }

void CGUIList::Append(CGUIListLine* line) {
  // A line written under a find text makes every line visible again.
  if (m_filterActive) ClearFilter();
  AddItem(line);
  // With no filter active, a line's index is also its row number. The count is raised before the
  // redraw so that the new row exists for the control.
  long last = GetAllItemCount() - 1;
  SetItemCount(GetAllItemCount());
  const int widest = m_widest;
  NoteWidth(line->text);
  if (m_widest > widest) FitColumn(m_viewWidth);
  RefreshItem(last);
}

void CGUIList::NoteWidth(const wxString& text) {
  // Measuring is slow next to everything else a line costs; with a fixed-width face only a line
  // longer than every one before can be wider.
  if (m_fixedWidth && text.length() <= m_longestMeasured) return;
  m_longestMeasured = std::max(m_longestMeasured, text.length());
  m_widest = std::max(m_widest, GetTextExtent(text).x);
}

void CGUIList::MeasureAll() {
  m_widest = 0;
  m_longestMeasured = 0;
  m_fixedWidth = HasFixedWidthFace();
  // Goes over the model's lines, not Rows(), so the column keeps its width while a filter hides
  // the longest line.
  for (BASEITEM* item : Model().Shown()) NoteWidth(static_cast<CGUIListLine*>(item)->text);
}

void CGUIList::FitColumn(int viewWidth) {
  m_viewWidth = viewWidth;
  SetColumnWidth(0, std::max(viewWidth, m_widest > 0 ? m_widest + kFitPadding : 0));
}

bool CGUIList::SetFont(const wxFont& font) {
  const bool changed = BaseList::SetFont(font);
  // The stored widths are pixels of the previous font, so none of them can be kept.
  MeasureAll();
  FitColumn(m_viewWidth);
  return changed;
}

// The number counts shown rows: under a filter, the same number can mean another line. The range
// check also covers the moment when m_shown is already empty but the control still has its old
// count.
CGUIListLine* CGUIList::GetLine(long row) const {
  const auto& rows = Rows();
  if (row < 0 || row >= static_cast<long>(rows.size())) return nullptr;
  return static_cast<CGUIListLine*>(rows[row]);
}

wxString CGUIList::GetLineText(long row) const {
  CGUIListLine* line = GetLine(row);
  return line ? line->text : wxString();
}

void CGUIList::ClearFilter() {
  m_shown.clear();
  m_filterActive = false;
  SetItemCount(GetAllItemCount());
}

void CGUIList::ApplyFilter(const wxString& findText) {
  // Goes to the top while the old count still holds, before the list may become shorter than the
  // present scroll position.
  if (GetItemCount() > 0) EnsureVisible(0);
  wxString text = findText.Upper();
  text.Trim(true).Trim(false);
  m_shown.clear();
  if (text.empty()) {
    m_filterActive = false;
    SetItemCount(GetAllItemCount());
    if (GetItemCount() > 0) EnsureVisible(0);
    Refresh();
    return;
  }
  bool reverse = text.StartsWith("!");
  if (reverse) text.Remove(0, 1);
  for (BASEITEM* item : Model().Shown()) {
    auto* line = static_cast<CGUIListLine*>(item);
    if (!line->HasEvent()) {
      m_shown.push_back(line);
      continue;
    }
    bool contains = line->text.Upper().Find(text) != wxNOT_FOUND;
    // For a line containing "ISS", the find text "iss" keeps it (true != false) and "!iss" hides
    // it (true != true).
    if (contains != reverse) m_shown.push_back(line);
  }
  m_filterActive = true;
  SetItemCount(static_cast<long>(m_shown.size()));
  Refresh();
}

void CGUIList::DeleteAll() {
  // These pointers are borrowed from lines the list owns, so they are dropped before the lines are
  // deleted.
  m_shown.clear();
  m_filterActive = false;
  DeleteAllItems();
  MeasureAll();
  FitColumn(m_viewWidth);
}

void CGUIList::SetMarkedBackground(const wxColour& colour) {
  for (BASEITEM* item : Model().Shown()) {
    auto* line = static_cast<CGUIListLine*>(item);
    if (line->marked) line->background = colour;
  }
}

void CGUIList::ToggleMark(long row, const wxColour& highlight) {
  CGUIListLine* line = GetLine(row);
  if (!line) return;
  if (line->HasEvent()) {
    line->marked = !line->marked;
    // Unmarking leaves the colour in the line; OnGetItemAttr uses it only while the mark is set.
    if (line->marked) line->background = highlight;
  }
  RefreshItem(row);
}

void CGUIList::ScrollToLine(long row) {
  if (GetItemCount() == 0) return;
  wxRect rect;
  int height = GetItemRect(0, rect) ? rect.GetHeight() : 0;
  if (row <= 0) {
    EnsureVisible(0);
    ScrollList(0, -GetItemCount() * (height > 0 ? height : 20));
    return;
  }
  // Position of the row relative to the top of the view, less one row.
  if (height <= 0 || !GetItemRect(row, rect)) return;
  // With rows 16 pixels high and the view at the top, row 10 lies at 160; scrolling by 144 puts
  // row 9 first. A row above the view has a negative position and scrolls the list back.
  ScrollList(0, rect.GetY() - height);
}

bool CGUIList::SaveToFile(const wxString& path, wxString* error) const {
  wxArrayString lines;
  for (BASEITEM* item : Rows()) lines.Add(static_cast<CGUIListLine*>(item)->text);
  return WriteLinesAtomic(path, lines, error);
}

wxString CGUIList::OnGetItemText(long item, long) const { return GetLineText(item); }

wxItemAttr* CGUIList::OnGetItemAttr(long item) const {
  CGUIListLine* line = GetLine(item);
  if (!line) return nullptr;
  // One attribute object serves every row and is overwritten by each call, so a returned pointer
  // describes only the latest row. Plain lines ignore their own colour and follow the page's
  // current one.
  m_attr->SetTextColour(line->HasEvent() && line->textColour.IsOk() ? line->textColour : m_plainColour);
  m_attr->SetBackgroundColour(line->marked && line->background.IsOk() ? line->background : m_background);
  return m_attr.get();
}
