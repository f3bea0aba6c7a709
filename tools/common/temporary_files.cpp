#include "temporary_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

// Signals that end a program by default and that a program may catch. Those
// of a fault (SIGSEGV, SIGABRT, ...) are left alone: a crash stays a crash.
const int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
                              SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXFSZ, SIGSTKFLT};

sigset_t makeEndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ENDING_SIGNALS) sigaddset(&set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
    return set;
}

const sigset_t& endingSignals() {
    static const sigset_t set = makeEndingSignalSet();
    return set;
}

// The files a signal removes. Changed only with the signals held on the
// thread that takes them, so the handler never sees one half written.
struct Slot {
    int dirFd;
    char name[sizeof TemporaryFile::name];
    volatile sig_atomic_t used;
};
constexpr int SLOT_COUNT = 512;
Slot slots[SLOT_COUNT];

// The thread that writes the files; 0 until endRunOnSignals.
volatile pid_t writerThread = 0;

// Ends the tool by sig itself, as if it had never been caught, so the caller
// sees the signal and stops too. Its core, where it dumps one, would show
// only this handler: none is dumped. Only calls safe in a handler.
[[noreturn]] void endBySignal(int sig) {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(sig, &byDefault, nullptr);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    raise(sig);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    // Not reached unless the signal could not end the tool.
    _exit(128 + sig);
}

void onEndingSignal(int sig) {
    if (writerThread != 0 && gettid() != writerThread) {
        // Taken by a worker thread: the writer may be changing the slots, so
        // it is the one to end the run, once its signals are free again.
        const int saved = errno;
        tgkill(getpid(), writerThread, sig);
        errno = saved;
        return;
    }
    for (Slot& slot : slots) {
        if (slot.used) unlinkat(slot.dirFd, slot.name, 0);
    }
    endBySignal(sig);
}

// ".porom-" and eight letters or digits: short enough for any folder that
// holds the name it stands in for.
const char NAME_PREFIX[] = ".porom-";
const char NAME_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t NAME_RANDOM = 8;

void makeName(char (&name)[sizeof TemporaryFile::name]) {
    static uint64_t counter = 0;
    uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        bits = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
               (static_cast<uint64_t>(getpid()) << 40);
    }
    bits += ++counter * 0x9E3779B97F4A7C15ULL;
    size_t at = 0;
    for (const char* p = NAME_PREFIX; *p; ++p) name[at++] = *p;
    for (size_t i = 0; i < NAME_RANDOM; ++i) {
        name[at++] = NAME_LETTERS[bits % (sizeof NAME_LETTERS - 1)];
        bits /= sizeof NAME_LETTERS - 1;
    }
    name[at] = '\0';
}

int freeSlot() {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (!slots[i].used) return i;
    }
    return -1;
}

}  // namespace

SignalsHeld::SignalsHeld() { pthread_sigmask(SIG_BLOCK, &endingSignals(), &saved_); }

SignalsHeld::~SignalsHeld() {
    const int saved = errno;
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    errno = saved;
}

void endRunOnSignals() {
    writerThread = gettid();
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    action.sa_mask = endingSignals();
    action.sa_flags = SA_RESTART;
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        struct sigaction old {};
        if (sigismember(&endingSignals(), sig) != 1 || sigaction(sig, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL) sigaction(sig, &action, nullptr);
    }
}

namespace {

// Makes a file of a new name in dirFd through make (which sets the
// descriptor kept, -1 for none, and is false with errno set) and registers it.
template <typename Make>
bool makeTemporary(int dirFd, TemporaryFile& temp, Make make) {
    SignalsHeld held;
    const int slot = freeSlot();
    if (slot < 0) {
        errno = EMFILE;
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        makeName(temp.name);
        int fd = -1;
        if (make(temp.name, fd)) {
            Slot& s = slots[slot];
            s.dirFd = dirFd;
            for (size_t i = 0; i < sizeof s.name; ++i) s.name[i] = temp.name[i];
            s.used = 1;
            temp.fd = fd;
            temp.slot = slot;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

bool createTemporary(int dirFd, TemporaryFile& temp) {
    return makeTemporary(dirFd, temp, [dirFd](const char* name, int& fd) {
        fd = openat(dirFd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
}

bool linkTemporary(int dirFd, const char* name, TemporaryFile& temp) {
    return makeTemporary(dirFd, temp, [dirFd, name](const char* second, int&) {
        return linkat(dirFd, name, dirFd, second, 0) == 0;
    });
}

bool isTemporaryName(std::string_view name) {
    const std::string_view prefix = NAME_PREFIX;
    if (name.size() != prefix.size() + NAME_RANDOM || !name.starts_with(prefix)) return false;
    return name.substr(prefix.size()).find_first_not_of(NAME_LETTERS) == std::string_view::npos;
}

void forgetTemporary(TemporaryFile& temp) {
    SignalsHeld held;
    if (temp.slot >= 0) slots[temp.slot].used = 0;
    temp.slot = -1;
    if (temp.fd >= 0) close(temp.fd);
    temp.fd = -1;
}

void removeTemporary(int dirFd, TemporaryFile& temp) {
    SignalsHeld held;
    if (temp.slot >= 0) unlinkat(dirFd, temp.name, 0);
    forgetTemporary(temp);
}
