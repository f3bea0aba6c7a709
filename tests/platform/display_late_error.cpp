// An error from the display that waits on SDL's connection to be read: kept
// apart, as the display library's names clash with the test library's.
#include <SDL.h>
#include <SDL_syswm.h>

bool queueLateDisplayError(SDL_Window* window) {
#if POROM_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 8;
    // Not flushed: the requests go out with the kit's next ones, at its end,
    // and nothing reads the answer before then.
    XSendEvent(display, gone, False, NoEventMask, &wake);
    return true;
#else
    (void)window;
    return false;
#endif
}
