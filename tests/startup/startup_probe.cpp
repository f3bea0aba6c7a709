// startup_probe DIR COMMAND [ARGS...]: starts COMMAND in DIR on the X display
// and prints the milliseconds from launch until the centre of the screen
// shows anything but the black of an empty screen (start Xvfb with -br), that
// is until the program's window holds its first picture. Then it ends the
// program. Exit 1 when no picture came within 20 seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct ScreenCentre {
    Display* display;
    Window root;
    int x, y;
};

unsigned long centrePixel(const ScreenCentre& s) {
    XImage* image = XGetImage(s.display, s.root, s.x, s.y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// Polls until the centre is (or is no longer) black; false after the timeout.
bool waitForCentre(const ScreenCentre& s, bool black, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if ((centrePixel(s) == 0) == black) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return false;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: startup_probe DIR COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("startup_probe: no X display\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    const ScreenCentre s{display, RootWindow(display, screen), DisplayWidth(display, screen) / 2,
                   DisplayHeight(display, screen) / 2};
    if (!waitForCentre(s, true, std::chrono::seconds(5))) {
        std::fputs("startup_probe: the screen is not empty (start Xvfb with -br)\n", stderr);
        return 1;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        if (chdir(argv[1]) != 0) _exit(127);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    if (child < 0) return 1;
    const bool shown = waitForCentre(s, false, std::chrono::seconds(20));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    stop(child);
    if (!shown) {
        std::fprintf(stderr, "startup_probe: %s showed nothing\n", argv[2]);
        return 1;
    }
    std::printf("%.1f\n", ms);
    XCloseDisplay(display);
    return 0;
}
