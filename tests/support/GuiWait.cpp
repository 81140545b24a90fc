#include "GuiWait.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

namespace kvtest {

bool WaitUntil(const std::function<bool()>& done, double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!done()) {
    if (Clock::now() > deadline) return done();
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    // Leaves the processor to the display server and the workers being waited for.
    wxMilliSleep(2);
  }
  return true;
}

}  // namespace kvtest
