// The temporary files a tool writes before it puts them in place, and the
// signals that end a run: an interrupted run leaves none of them behind.
#pragma once

#include <signal.h>

#include <string_view>

// From now on every signal that would end the tool and can be caught
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, ...) removes the temporary
// files still registered and then ends the tool by that signal, its default
// action restored, so a caller (a shell loop, make) sees the tool killed by
// it, not a plain exit; no core is dumped. A signal the tool was started
// with ignored, or that already has a handler, is left as it is. Called at
// the start of main, on the thread that writes the files; a signal that
// reaches another thread is passed to it.
void endRunOnSignals();

// A file of a unique short name in a folder, created for this run alone.
struct TemporaryFile {
    int fd = -1;     // open for reading and writing
    int slot = -1;   // its place among the files a signal removes
    char name[16] = {};
};

// Creates an empty file (mode 0600) of a new name in the folder dirFd, never
// through a link or over a file that is there; it is removed on a signal
// until forgotten. False with errno set.
bool createTemporary(int dirFd, TemporaryFile& temp);

// Gives the file name in the folder dirFd a second, temporary name there,
// removed on a signal until forgotten; temp.fd stays -1. False with errno set.
bool linkTemporary(int dirFd, const char* name, TemporaryFile& temp);

// True for a name createTemporary makes: a file a tool left when it was
// killed outright, or one it is writing now.
bool isTemporaryName(std::string_view name);

// The file was renamed into place: a signal no longer removes that name.
void forgetTemporary(TemporaryFile& temp);

// Closes and removes the file and forgets it. Does nothing to one forgotten.
void removeTemporary(int dirFd, TemporaryFile& temp);

// While one lives, the signals above wait on this thread, so a change that
// must be whole (registering a file, putting outputs in place) is made in
// one piece; they are taken when it ends.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;  // the thread's signal mask before
};
