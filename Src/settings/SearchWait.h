#pragma once
// A search computes, on threads of its own, with what the program holds when it begins: the site, the
// time zone, the active list, the satellite filter, the flare mirrors and the satellites. A command
// that would change any of them while a search runs waits for it instead, and says so in a box: the
// status bar is where the search shows its progress, which would cover the words before they could be
// read.
#include <functional>

// Whether the command must wait now; when it must, the user has been told so with the translated
// words of `wordsKey`. The main window installs the answer; without one (a library tested on its own)
// nothing waits.
bool WaitsForRunningSearch(const char* wordsKey);

using SearchWaitCheck = std::function<bool(const char* wordsKey)>;
// Empty removes it.
void SetSearchWaitCheck(SearchWaitCheck check);
