// What the display reports once the kit's window is going.
//
// SDL wakes a wait for messages by sending the window an event over a second
// connection to the display. The display may carry out that send after it
// has destroyed the window on the first, and then answers with an error; the
// library reads the answer only when SDL closes that connection at the end,
// and its own handler then ends the process with status 1: a normal end
// would fail. SDL puts back the handler it found at its start just before it
// closes the connections, so the kit's handler is put in place before SDL
// starts, and stays.
#include <atomic>
#include <cstdio>

#include "platform/file_functions.h"
#include "platform/kit_internal.h"

#if POROM_HAVE_X11
#include <X11/Xlib.h>

namespace {

XErrorHandler libraryHandler = nullptr;
std::atomic<bool> windowGoing{false};

// While the window is there an error is the library's to report, as ever.
int handleDisplayError(Display* display, XErrorEvent* e) {
    if (!windowGoing) return libraryHandler ? libraryHandler(display, e) : 0;
    char line[160];
    std::snprintf(line, sizeof line, "display: error %d of request %d once the window was going; ignored",
                  static_cast<int>(e->error_code), static_cast<int>(e->request_code));
    KitLogLine(line);
    return 0;
}

}  // namespace

void watchDisplayErrors() {
    windowGoing = false;
    if (libraryHandler) return;  // in place since the first start
    libraryHandler = XSetErrorHandler(handleDisplayError);
}

void ignoreLateDisplayErrors() { windowGoing = true; }
void stopIgnoringLateDisplayErrors() { windowGoing = false; }

#else

void watchDisplayErrors() {}
void ignoreLateDisplayErrors() {}
void stopIgnoringLateDisplayErrors() {}

#endif
