/*
 * Prepares a working directory through the source tree's setup script, run in a child bash, and
 * asks an X11 window to close by message, leaving its program to end itself.
 */
#include "ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

bool LayOutWorkingDirectory(const std::string& work) {
  const pid_t child = fork();
  if (child == -1) return false;
  if (child == 0) {
    // The paths go in as $1 and $2, after "bash" as $0, so spaces in them do no harm.
    execlp("bash", "bash", "-c", "KV_ROOT=\"$1\"; . \"$KV_ROOT/tools/setup.sh\" && kv_layout_workdir \"$2\"",
           "bash", KV_SOURCE_DIR, work.c_str(), static_cast<char*>(nullptr));
    // Reached only if bash could not be started; the parent then returns false.
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace apptest
