/*
 * Holds one replaceable check for the whole program and answers false while none is installed.
 */
#include "core/SearchWait.h"

#include <utility>

namespace {
SearchWaitCheck& Check() {
  static SearchWaitCheck check;
  return check;
}
}  // namespace

bool WaitsForRunningSearch(const char* wordsKey) { return Check() && Check()(wordsKey); }

void SetSearchWaitCheck(SearchWaitCheck check) { Check() = std::move(check); }
