// Placeholder bodies until the layer protocol is written.
#include "views/GLLayer.h"

void CGLRenderLayer::notify(SoNotList*) {}
void CGLRenderLayer::doAction(SoAction*) {}
void CGLRenderLayer::getBoundingBox(SoGetBoundingBoxAction*) {}
void CGLRenderLayer::handleEvent(SoHandleEventAction*) {}
GLTextFont* CGLRenderLayer::GetTextFont() const { return nullptr; }
