// exit_timer WINDOW PID ACTION: does ACTION to a running program and prints
// the milliseconds from then until its X window WINDOW was gone (unmapped or
// destroyed) and until the process PID had ended, as "WINDOW_MS PROCESS_MS".
// ACTION is "close", a close request as a window manager's close button sends
// it (a WM_DELETE_WINDOW message; no window manager need run), or a command
// with its arguments run as it is (xdotool sending keys). Exit 1 when the
// window is not there, the action fails, or either is not gone within the
// time allowed (the environment's EXIT_TIMER_LIMIT_MS, else 10 s).
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool watchWindow(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);
    return true;
}

bool sendCloseRequest(Display* display, Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
    XFlush(display);
    return sent;
}

bool runCommand(char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process that has ended but not yet been waited for counts as gone.
bool processGone(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return true;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* end = read ? std::strrchr(line, ')') : nullptr;
    return !end || (end[1] == ' ' && end[2] == 'Z');
}

bool windowGoneEvent(Display* display, Window window) {
    bool gone = false;
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        if ((e.type == UnmapNotify && e.xunmap.window == window) ||
            (e.type == DestroyNotify && e.xdestroywindow.window == window)) {
            gone = true;
        }
    }
    return gone;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int timeLimitMs() {
    const char* limit = std::getenv("EXIT_TIMER_LIMIT_MS");
    return limit ? std::atoi(limit) : 10000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: exit_timer WINDOW PID close|COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("exit_timer: no X display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const pid_t pid = static_cast<pid_t>(std::atoi(argv[2]));
    if (!watchWindow(display, window)) {
        std::fprintf(stderr, "exit_timer: no window %s on screen\n", argv[1]);
        return 1;
    }
    const auto start = Clock::now();
    const bool acted = std::string(argv[3]) == "close" ? sendCloseRequest(display, window) : runCommand(argv + 3);
    if (!acted) {
        std::fputs("exit_timer: the action failed\n", stderr);
        return 1;
    }
    const double limit = timeLimitMs();
    double windowMs = -1, processMs = -1;
    while ((windowMs < 0 || processMs < 0) && msSince(start) < limit) {
        if (windowMs < 0 && windowGoneEvent(display, window)) windowMs = msSince(start);
        if (processMs < 0 && processGone(pid)) processMs = msSince(start);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    XCloseDisplay(display);
    if (windowMs < 0 || processMs < 0) {
        std::fprintf(stderr, "exit_timer: %s still there after %.0f ms\n", windowMs < 0 ? "the window" : "the process",
                     limit);
        return 1;
    }
    std::printf("%.0f %.0f\n", windowMs, processMs);
    return 0;
}
