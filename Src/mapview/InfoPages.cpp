#include "mapview/InfoPages.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "mapview/InfoStorages.h"
#include "mapview/MapBottomPanel.h"
#include "views/ViewHost.h"

namespace {

// Selects the page's font and clears the page: the night palette while night vision is on, else the
// page's own background with the text colour left as it is.
void PrepareInfoPageDC(wxDC& dc, const wxFont& font, const wxColour& background) {
  dc.SetFont(font);
  const ViewHost* host = GetViewHost();
  if (host && host->IsNightVision()) {
    dc.SetBackground(wxBrush(wxColour(110, 0, 0)));
    dc.SetTextForeground(wxColour(192, 48, 48));
  } else {
    dc.SetBackground(wxBrush(background));
  }
  dc.Clear();
}

// Height (pixels) of one line of text in the font.
int LineHeight(const wxWindow* page, const wxFont& font) {
  int w = 0, h = 0;
  page->GetTextExtent("Ag", &w, &h, nullptr, nullptr, &font);
  return h;
}

// Height (pixels) of `lines` lines of text in the font, and at least the page's 200 pixels.
int LinesHeight(const wxWindow* page, const wxFont& font, int lines, int extra) {
  return std::max(200, lines * LineHeight(page, font) + extra);
}

// Height (pixels) of the shown lines of a storage.
int GroupHeight(wxDC& dc, const CControlStorage& items) {
  int right = 0, bottom = 0;
  DrawInfoItems(dc, items, 0, 0, right, bottom, false);
  return bottom;
}

// Room after the widest text, so that it does not touch the page's edge.
constexpr int kRightMargin = 10;
// Room between the identity lines and the groups, between two groups of a column and between columns.
constexpr int kGap = 10;

}  // namespace

bool CInfoPage::FitContents() {
  wxWindow* window = ContentsWindow();
  const int width = ContentsWidth();
  const wxSize min = window->GetMinSize();
  if (width <= min.GetWidth()) return false;
  window->SetMinSize(wxSize(width, min.GetHeight()));
  // The notebook and the panel around ask their pages again for the room they need.
  window->InvalidateBestSize();
  return true;
}

CSatInfoPanel::CSatInfoPanel(wxWindow* notebook, CMapBottomPanel* bottom)
    : CInfoPage(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_bottom(bottom),
      m_background(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
      m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)) {
  // The identity lines, and under them the place group beside the orbit group over the most lines the
  // brightness and size group shows.
  const int line = LineHeight(this, m_font);
  const int identity = bottom->GetIdentityItems().GetItemCount() * line;
  const int place = bottom->GetPositionItems().GetItemCount() * line;
  const int orbitAndBody = (bottom->GetElementItems().GetItemCount() + CPhysicalItems::kMostShown) * line + kGap;
  SetMinSize(wxSize(0, std::max(200, identity + kGap + std::max(place, orbitAndBody) + kGap / 2)));
  // The paint handler covers the whole client area.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CSatInfoPanel::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &CSatInfoPanel::OnEraseBackground, this);
  ResetColumns();
}

CSatInfoPanel::~CSatInfoPanel() = default;

void CSatInfoPanel::ResetColumns() { std::fill(std::begin(m_edges), std::end(m_edges), 0); }

int CSatInfoPanel::PlaceItems(wxDC& dc, bool draw) {
  int right = 0, bottom = 0;
  DrawInfoItems(dc, m_bottom->GetIdentityItems(), 0, 0, right, bottom, draw);
  m_placed[IDENTITY] = wxRect(0, 0, right, bottom);
  const int identityRight = right;
  const int top = bottom + kGap;
  // The page as laid out, or the height it asks for while it has none yet.
  const int height = std::max(GetClientSize().y, GetMinSize().y);
  const CControlStorage* groups[4] = {&m_bottom->GetPositionItems(), &m_bottom->GetElementItems(),
                                      &m_bottom->GetPhysicalItems(), &m_bottom->GetStateVectorItems()};
  int x = 0, y = top, widest = 0;
  for (int c = 0; c < 4; ++c) {
    if (y > top) {
      if (y + kGap + GroupHeight(dc, *groups[c]) <= height) {
        y += kGap;
      } else {
        // Right of every group so far, which all lie in this column or left of it.
        x = widest + kGap;
        y = top;
      }
    }
    DrawInfoItems(dc, *groups[c], x, y, right, bottom, draw);
    m_placed[POSITION + c] = bottom > 0 ? wxRect(x, y, right - x, bottom - y) : wxRect(x, y, 0, 0);
    m_edges[c] = std::max(m_edges[c], right);
    widest = std::max(widest, m_edges[c]);
    if (bottom > 0) y = bottom;
  }
  return std::max(identityRight, widest);
}

int CSatInfoPanel::ContentsWidth() {
  wxClientDC dc(this);
  dc.SetFont(m_font);
  return PlaceItems(dc, false) + kRightMargin;
}

void CSatInfoPanel::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  PrepareInfoPageDC(dc, m_font, m_background);
  PlaceItems(dc, true);
}

AstroPanel::AstroPanel(wxWindow* notebook, CMapBottomPanel* bottom)
    : CInfoPage(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_background(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
      m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      m_bottom(bottom) {
  // As wide as its longest line (FitContents), which the bottom panel measures after each update.
  SetMinSize(wxSize(0, LinesHeight(this, m_font, 14, 0)));
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &AstroPanel::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &AstroPanel::OnEraseBackground, this);
}

AstroPanel::~AstroPanel() = default;

void AstroPanel::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  PrepareInfoPageDC(dc, m_font, m_background);
  int right = 0, bottom = 0;
  DrawInfoItems(dc, m_bottom->GetSunMoonItems(), 0, 0, right, bottom);
}

int AstroPanel::ContentsWidth() {
  wxClientDC dc(this);
  dc.SetFont(m_font);
  int right = 0, bottom = 0;
  DrawInfoItems(dc, m_bottom->GetSunMoonItems(), 0, 0, right, bottom, false);
  return right + kRightMargin;
}
