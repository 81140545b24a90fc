#include "predictions/GUIPanel.h"

bool CGUIPanel::PreparePassesSearch(std::function<void(SearchContext&)>&, SearchSpan&, wxString&) { return false; }
