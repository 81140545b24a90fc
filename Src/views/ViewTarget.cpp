// Placeholder body until the view target is written.
#include "views/ViewTarget.h"

ViewTarget::~ViewTarget() = default;
