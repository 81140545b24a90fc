#pragma once
// The calculations page of the main window's notebook.
#include "predictions/GUIPanel.h"

using CCalcPage = CGUIPanel;
