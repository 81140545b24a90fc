// Placeholder bodies of the view panel base until it is written: construction, small operations and
// the view target.
#include "views/SatellitePanel.h"

#include "views/StarField.h"

double CSatellitePanel::s_lastStatusTime = -1.0;

wxBEGIN_EVENT_TABLE(CSatellitePanel, wxPanel)
wxEND_EVENT_TABLE()

CSatellitePanel::CSatellitePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL),
      m_hud(new CHud),
      m_target(new ViewTarget),
      m_constellationSegments(new XYZArray),
      m_milkyWaySegments(new XYZArray),
      m_trackPoints(new TrackPointList),
      m_allLabels(new TrackLabelList),
      m_shownLabels(new TrackLabelList),
      m_solarSystem(new CSolarSystem(this, false, nullptr)) {}

CSatellitePanel::~CSatellitePanel() {
  m_trackPoints->Clear();
  m_allLabels->Clear();
  m_shownLabels->ClearArray();
  FreeSatRecords();
}

int CSatellitePanel::GetStarK1() const { return 0; }
int CSatellitePanel::GetStarK2() const { return 0; }
int CSatellitePanel::GetStarSize() const { return 0; }
void CSatellitePanel::OnSize(wxSizeEvent&) {}
void CSatellitePanel::UpdateBodyRefreshInterval() {}
void CSatellitePanel::UpdateCenterRaDec() {}
void CSatellitePanel::LookAtAndUpdate(double, double) {}
void CSatellitePanel::CenterOnSatellite(int, double, bool) {}
void CSatellitePanel::SetTargetStar(const STAR&) {}
void CSatellitePanel::SetTargetStars(const STAR&, const STAR&) {}
void CSatellitePanel::SetTargetBody(CPlanet*) {}
void CSatellitePanel::SetTargetBodyById(int) {}
void CSatellitePanel::SetTargetMeasurement(const MeasRecord&) {}
void CSatellitePanel::ClearTarget() {}
bool CSatellitePanel::HasTargetStar() const { return false; }
bool CSatellitePanel::HasTargetStarPair() const { return false; }
bool CSatellitePanel::HasTargetBody() const { return false; }
bool CSatellitePanel::HasTargetMeasurement() const { return false; }
void CSatellitePanel::GetDistanceEnds(double& a, double& b, double& c, double& d) const {
  a = m_distStartAlt;
  b = m_distStartAz;
  c = m_distEndAlt;
  d = m_distEndAz;
}
void CSatellitePanel::SetStarField(CStarsProto* field) { m_starField.reset(field); }
SatViewRecord* CSatellitePanel::FindCandidate(int) const { return nullptr; }
void CSatellitePanel::FreeSatRecords() {
  delete[] m_satRecords;
  m_satRecords = nullptr;
  m_satRecordCount = 0;
}
