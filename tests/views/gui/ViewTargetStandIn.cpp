// The view target's bodies are not in the library yet, while every view holds a target. A weak
// stand-in for its destructor lets the views' tests link; the library's own definition takes over
// as soon as there is one.
#include "views/ViewTarget.h"

__attribute__((weak)) ViewTarget::~ViewTarget() {}
