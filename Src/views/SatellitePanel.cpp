// The view panel base: construction, the small operations the main window and the views call, and
// the view target.
#include "views/SatellitePanel.h"

#include <wx/image.h>

#include <algorithm>

#include "astro/AstroEngine.h"
#include "core/FileUtils.h"
#include "observations/Measurement.h"
#include "platform/gui/Picture.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/StarField.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

double CSatellitePanel::s_lastStatusTime = -1.0;

namespace {
// What the star-size settings answer when the view has no variable for them (their registered
// defaults).
constexpr int kDefaultStarK = 5;
constexpr int kDefaultStarSize = 5;

// A picture of the data folder as a BMP; a missing or unreadable file leaves the bitmap empty and is
// not reported.
void LoadBmp(wxBitmap& bitmap, const char* path) {
  const wxString resolved = ResolvePath(path);
  if (!wxFileExists(resolved)) return;
  LoadPicture(resolved, wxBITMAP_TYPE_BMP, bitmap);
}

// The drag cursor: black is transparent and the hot spot sits in the middle of the picture.
wxCursor LoadDragCursor() {
  const wxString resolved = ResolvePath("Bitmaps/dcur.bmp");
  if (!wxFileExists(resolved)) return wxCursor();
  wxImage image;
  // A missing and an unreadable picture both end in an invalid cursor, which callers can detect
  // with IsOk.
  if (!LoadPicture(resolved, wxBITMAP_TYPE_BMP, image)) return wxCursor();
  // The mask and the hot spot have to be set before the cursor is built, because wxCursor reads
  // them from the image in its constructor. A 32 x 32 picture gets its hot spot at (16, 16).
  image.SetMaskColour(0, 0, 0);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image.GetWidth() / 2);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() / 2);
  return wxCursor(image);
}
}  // namespace

// The menu entry covers a range of ids, so a context menu command has to lie between the two named
// ones to reach OnMenuCommand.
wxBEGIN_EVENT_TABLE(CSatellitePanel, wxPanel)
  EVT_MOUSEWHEEL(CSatellitePanel::OnMouseWheel)
  EVT_SIZE(CSatellitePanel::OnSize)
  EVT_KEY_DOWN(CSatellitePanel::OnKeyDown)
  EVT_KEY_UP(CSatellitePanel::OnKeyUp)
  EVT_CHAR(CSatellitePanel::OnChar)
  EVT_MENU_RANGE(kMenuAddToActive, kMenuDeselectMeasurement, CSatellitePanel::OnMenuCommand)
wxEND_EVENT_TABLE()

CSatellitePanel::CSatellitePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL),
      m_target(new ViewTarget),
      m_trackPoints(new TrackPointList),
      m_allLabels(new TrackLabelList),
      m_shownLabels(new TrackLabelList),
      m_solarSystem(new CSolarSystem(this, false, nullptr)) {
  LoadBmp(m_satBitmap, "Bitmaps/sat3.bmp");
  LoadBmp(m_selectedSatBitmap, "Bitmaps/satsel.bmp");
  LoadBmp(m_selectedStarBitmap, "Bitmaps/starsel.bmp");
  m_hud.reset(new CHud);
  m_dragCursor = LoadDragCursor();
}

// The explicit calls fix the order of the teardown, which would otherwise follow the reverse order
// of the member declarations. The satellite records are a raw array and would leak without
// FreeSatRecords.
CSatellitePanel::~CSatellitePanel() {
  ClearSatelliteLabels();
  FreeSatRecords();
  m_trackPoints->Clear();
  m_allLabels->Clear();
  m_shownLabels->ClearArray();
  m_hud.reset();
  m_starField.reset();
  m_solarSystem.reset();
  m_target.reset();
}

ViewFontInfo MakeViewFontInfo(const CFontVar* font) {
  ViewFontInfo info;
  // A view without a font variable gets the defaults of ViewFontInfo, so callers need no null test
  // of their own.
  if (!font) return info;
  info.face = font->GetFaceName();
  info.size = font->size;
  info.red = font->red;
  info.green = font->green;
  info.blue = font->blue;
  return info;
}

// Scales components from 0 to 255 into OpenGL's range of 0 to 1; 51, for example, becomes 0.2.
void ViewTextColor(const ViewFontInfo& info, int& size, double& r, double& g, double& b) {
  size = info.size;
  r = info.red / 255.0;
  g = info.green / 255.0;
  b = info.blue / 255.0;
}

// ---- What the solar system asks of its view ----

int CSatellitePanel::GetStarK1() const {
  // The subclass supplies the variable through a virtual getter, and the fallback applies only
  // when that returns null. A stored value of 0 is returned as it is.
  const CSpinVar* var = GetStarK1Var();
  return var ? var->value : kDefaultStarK;
}

int CSatellitePanel::GetStarK2() const {
  const CSpinVar* var = GetStarK2Var();
  return var ? var->value : kDefaultStarK;
}

int CSatellitePanel::GetStarSize() const {
  const CSpinVar* var = GetStarSizeVar();
  return var ? var->value : kDefaultStarSize;
}

// ---- Small operations ----

void CSatellitePanel::OnSize(wxSizeEvent& event) {
  if (!g_options) return;
  // Skip lets wxWidgets go on with its own handling of the size event, whether or not the view
  // uses it below.
  event.Skip();
  const ViewHost* host = GetViewHost();
  // Sizes that arrive before the scene is ready or while the main window is hidden are dropped,
  // not remembered.
  if (!IsSceneReady() || !host || !host->IsMainWindowShown()) return;
  const wxSize size = GetClientSize();
  // Stored before the calls below, since the refresh interval is computed from m_viewerHeight.
  // SetViewerSize comes last and passes the size on to the view's own drawing surface.
  m_viewerWidth = size.GetWidth();
  m_viewerHeight = size.GetHeight();
  CalcViewExtent();
  UpdateBodyRefreshInterval();
  SetViewerSize(m_viewerWidth, m_viewerHeight);
}

double CSatellitePanel::DegreesPerPixel() const {
  // The view size counts for at most 180 degrees: a view of 240 degrees on 900 pixels gives 0.2
  // degrees per pixel. A height of zero gives 0 instead of a division by zero.
  return m_viewerHeight > 0 ? std::min(m_viewSize, 180.0) / m_viewerHeight : 0.0;
}

void CSatellitePanel::UpdateBodyRefreshInterval() {
  if (m_viewerHeight == 0 || m_viewSize == 0.0) return;
  // The time (s) in which the sky, turning 15 degrees an hour, moves by a fifth of a pixel.
  m_bodyRefreshInterval = DegreesPerPixel() * 0.2 * 3600.0 / 15.0;
}

void CSatellitePanel::UpdateCenterRaDec() {
  if (!g_astroEngine) return;
  // The conversion depends on the time, so the result holds for the current frame only. Without
  // the engine the previous right ascension and declination stay.
  g_astroEngine->AltAzToRaDec(GetFrameTime(), m_centerAltitude, m_centerAzimuth, m_centerRa, m_centerDec, false);
}

void CSatellitePanel::NoteGuidedCentre() {
  ViewHost* host = GetViewHost();
  // The stored centre is renewed only in guiding mode, with m_guidedLook off and no satellite
  // locked; otherwise it keeps its last value.
  if (!m_guidedLook && !IsSatelliteLocked() && host && host->IsGuidingMode()) UpdateCenterRaDec();
}

void CSatellitePanel::LookAtAndUpdate(double elevation, double azimuth) {
  // The direction is changed first, so that the tick that follows works with the new one; the
  // frame time itself does not move.
  LookAt(elevation, azimuth, true);
  OnTimeChanged(GetFrameTime());
}

void CSatellitePanel::CenterOnSatellite(int satellite, double jd, bool refresh) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount()) return;
  SatCalcResult result;
  // A bad index or a failed calculation leaves the view where it was.
  if (!g_satDatabase->CalcSatAt(satellite, jd, kCalcLook, &result)) return;
  // A satellite below the horizon is looked for on the horizon at its own azimuth: elevation -12
  // becomes 0.
  LookAt(std::max(result.elevation, 0.0), result.azimuth, refresh);
}

void CSatellitePanel::GetDistanceEnds(double& startAlt, double& startAz, double& endAlt, double& endAz) const {
  startAlt = m_distStartAlt;
  startAz = m_distStartAz;
  endAlt = m_distEndAlt;
  endAz = m_distEndAz;
}

// Takes ownership and deletes the previous field, so the pointer must come from new and belong to
// nobody else.
void CSatellitePanel::SetStarField(CStarsProto* field) { m_starField.reset(field); }

void CSatellitePanel::NoteLoadedPlace() { m_loadedPlace = CurrentPlace(); }

bool CSatellitePanel::IsAtLoadedPlace() const {
  const Place now = CurrentPlace();
  // Compared exactly, without a tolerance: the noted values are a copy of the view's own, so an
  // unmoved view matches and the smallest move does not. False as long as no place has been noted.
  return m_loadedPlace && m_loadedPlace->altitude == now.altitude && m_loadedPlace->azimuth == now.azimuth &&
         m_loadedPlace->size == now.size;
}

SatViewRecord* CSatellitePanel::FindCandidate(int satellite) const {
  if (!m_satRecords || satellite < 0) return nullptr;
  // Searches only the first m_candidateCount records, not the whole array. The pointer returned
  // leads into the array and is no longer valid after FreeSatRecords.
  for (int i = 0; i < m_candidateCount; ++i)
    if (m_satRecords[i].satIndex == satellite) return &m_satRecords[i];
  return nullptr;
}

void CSatellitePanel::FreeSatRecords() {
  delete[] m_satRecords;
  // The null pointer makes a second call harmless, and it is also what stops FindCandidate,
  // because m_candidateCount is not reset here.
  m_satRecords = nullptr;
  m_satRecordCount = 0;
}

// ---- The view target ----

void CSatellitePanel::SetTargetStar(const STAR& star) { m_target->SetStar(&star); }

void CSatellitePanel::SetTargetStars(const STAR& first, const STAR& second) {
  m_target->SetStar(&first);
  m_target->SetSecondStar(&second);
}

void CSatellitePanel::SetTargetBody(CPlanet* body) { m_target->SetBody(body); }

void CSatellitePanel::SetTargetBodyById(int body) {
  CPlanet* found = m_solarSystem ? m_solarSystem->FindBody(body) : nullptr;
  // An unknown body id leaves the current target in place and does not clear it.
  if (found) m_target->SetBody(found);
}

void CSatellitePanel::SetTargetMeasurement(const MeasRecord& measurement) { m_target->SetMeasurement(&measurement); }

void CSatellitePanel::ClearTarget() {
  m_target->SetStar(nullptr);
  m_target->SetBody(nullptr);
  // The head-up display holds its own target text, which would stay on the screen if only the
  // target were emptied.
  if (m_hud) m_hud->SetTargetText(wxString());
}

// A pair does not count as a single star, so this and HasTargetStarPair are never true together.
bool CSatellitePanel::HasTargetStar() const { return m_target->GetStar() && !m_target->GetSecondStar(); }
bool CSatellitePanel::HasTargetStarPair() const { return m_target->GetStar() && m_target->GetSecondStar(); }
bool CSatellitePanel::HasTargetBody() const { return m_target->GetBody() != nullptr; }
bool CSatellitePanel::HasTargetMeasurement() const { return m_target->GetMeasurement() != nullptr; }
