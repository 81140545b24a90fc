// Placeholder bodies until the star field is written.
#include "views/StarField.h"

void VisibleStarList::Reserve(int) {}
void VisibleStarList::Add(const VisibleStarRec&) {}
void VisibleStarList::Clear() {}
CStarsProto::CStarsProto(CSatellitePanel* owner) : m_owner(owner) {}
CStarsProto::~CStarsProto() {}
void CStarsProto::UpdateStars(double, double, double, double, double) {}
bool CStarsProto::CalcStarBrightness(STAR*, float&, float&, double&) { return false; }
bool CStarsProto::FindNearestStar(double, double, STAR*&, double&) const { return false; }
wxString CStarsProto::FormatStarLabel(STAR*) const { return wxString(); }
CStarsCoin::CStarsCoin(CSky* sky, CSatellitePanel* owner)
    : CStarsProto(owner), m_sky(sky), m_node(new CGLStarsSet(owner, &GetVisibleStars())) {}
double CStarsCoin::GetSkyLuminance(const XYZ&) { return 0.0; }
CGLStarsSet::CGLStarsSet(CSatellitePanel* owner, const VisibleStarList* list) : CGLRenderLayer(owner), m_list(list) {}
CGLStarsSet::~CGLStarsSet() {}
void CGLStarsSet::GLRender(SoGLRenderAction*) {}
