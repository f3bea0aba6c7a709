// Drives a running program's X window from outside and waits for what should
// follow, for a time bound only against a hang (the environment's
// EXIT_TIMER_LIMIT_MS, else 10 s):
//   exit_timer WINDOW PID ACTION...
//     does ACTION and prints the milliseconds from then until the X window
//     WINDOW was gone (unmapped or destroyed) and until the process PID had
//     ended, as "WINDOW_MS PROCESS_MS";
//   exit_timer --redrawn WINDOW PID ACTION...
//     waits until the window shows a picture (anything but one flat colour),
//     does ACTION and prints the milliseconds until the window showed another
//     picture: the program read the action and drew what followed.
// ACTION is "close", a close request as a window manager's close button sends
// it (a WM_DELETE_WINDOW message; no window manager need run), or a command
// with its arguments run as it is (xdotool sending keys). Exit 1 when the
// window is not there, the action fails, or what should follow did not come
// within the bound (or the program ended while a redraw was awaited).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

bool act(Display* display, Window window, char** action) {
    const bool acted = std::string(action[0]) == "close" ? sendCloseRequest(display, window) : runCommand(action);
    if (!acted) std::fputs("exit_timer: the action failed\n", stderr);
    return acted;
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

// The window's pixels as the display holds them; empty when it cannot be read
// (the window is gone).
std::vector<char> windowPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<char> pixels(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
}

// One flat colour: nothing drawn yet (or a cleared screen). Four bytes are a
// pixel at 24 or 32 bits, two at 16: flat either way when all are alike.
bool flat(const std::vector<char>& picture) {
    const size_t pixel = 4;
    for (size_t i = pixel; i + pixel <= picture.size(); i += pixel) {
        if (std::memcmp(&picture[i], &picture[0], pixel) != 0) return false;
    }
    return true;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double timeLimitMs() {
    const char* limit = std::getenv("EXIT_TIMER_LIMIT_MS");
    return limit ? std::atoi(limit) : 10000;
}

void nap(int microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

int timeTheEnd(Display* display, Window window, pid_t pid, char** action) {
    const auto start = Clock::now();
    if (!act(display, window, action)) return 1;
    const double limit = timeLimitMs();
    double windowMs = -1, processMs = -1;
    while ((windowMs < 0 || processMs < 0) && msSince(start) < limit) {
        if (windowMs < 0 && windowGoneEvent(display, window)) windowMs = msSince(start);
        if (processMs < 0 && processGone(pid)) processMs = msSince(start);
        nap(500);
    }
    if (windowMs < 0 || processMs < 0) {
        std::fprintf(stderr, "exit_timer: %s still there after %.0f ms\n", windowMs < 0 ? "the window" : "the process",
                     limit);
        return 1;
    }
    std::printf("%.0f %.0f\n", windowMs, processMs);
    return 0;
}

// The picture before the action is read once the window holds one; the
// action is then answered by the next picture the program draws. A grab is a
// whole window's pixels, so the polls are spaced a few milliseconds apart.
int awaitRedraw(Display* display, Window window, pid_t pid, char** action) {
    const double limit = timeLimitMs();
    const auto start = Clock::now();
    std::vector<char> before = windowPicture(display, window);
    while (!before.empty() && flat(before) && msSince(start) < limit) {
        nap(5000);
        before = windowPicture(display, window);
    }
    if (before.empty() || flat(before)) {
        std::fputs("exit_timer: the window shows no picture\n", stderr);
        return 1;
    }
    const auto acted = Clock::now();
    if (!act(display, window, action)) return 1;
    while (msSince(acted) < limit) {
        if (processGone(pid)) {
            std::fputs("exit_timer: the program ended instead of drawing\n", stderr);
            return 1;
        }
        std::vector<char> now = windowPicture(display, window);
        if (!now.empty() && now != before) {
            std::printf("%.0f\n", msSince(acted));
            return 0;
        }
        nap(5000);
    }
    std::fprintf(stderr, "exit_timer: the window showed the same picture for %.0f ms\n", limit);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool redrawn = argc > 1 && std::string(argv[1]) == "--redrawn";
    char** args = argv + (redrawn ? 2 : 1);
    if (argc - (redrawn ? 2 : 1) < 3) {
        std::fputs("usage: exit_timer [--redrawn] WINDOW PID close|COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("exit_timer: no X display\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Window window = std::strtoul(args[0], nullptr, 0);
    const pid_t pid = static_cast<pid_t>(std::atoi(args[1]));
    if (!watchWindow(display, window)) {
        std::fprintf(stderr, "exit_timer: no window %s on screen\n", args[0]);
        XCloseDisplay(display);
        return 1;
    }
    const int result =
        redrawn ? awaitRedraw(display, window, pid, args + 2) : timeTheEnd(display, window, pid, args + 2);
    XCloseDisplay(display);
    return result;
}
