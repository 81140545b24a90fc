#pragma once
// Waiting in the GUI tests for what the toolkit does in its own time: a shown window gets its size,
// a refresh is painted, a worker's queued events are handled. On a loaded machine the X server and
// the worker threads may lag far behind, so the event loop runs until the awaited state is there,
// never for a fixed number of rounds.
#include <functional>

namespace kvtest {

// Runs the toolkit's events (display replies, queued and idle events) until done() holds or
// `seconds` have passed; returns done()'s last answer.
bool WaitUntil(const std::function<bool()>& done, double seconds = 30.0);

}  // namespace kvtest
