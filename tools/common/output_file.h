// The one way the tools write a file: a run that fails or is interrupted
// leaves every file that was there as it was, and nothing beside it.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

#include "temporary_files.h"

// Which file a path names: device and inode of one that is there; of one to
// be made, device and inode of its folder and its name there. Two spellings
// of one file compare equal, through links and mounts alike.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string newName;   // the file to be made: its name in the folder above
};

bool sameFile(const FileIdentity& a, const FileIdentity& b);

// The regular file read at path ("-" = standard input); unknown for anything
// else (a device, a pipe, a path that is not there).
FileIdentity identityOfInput(const std::string& path);
// The regular file at path, "-" being a file of that name.
FileIdentity identityOfFile(const std::string& path);

// Notes the descriptors open now, at the start of main before anything is
// opened: the only ones /dev/fd/N and its kind may write through. A
// descriptor the tool opened itself (a temporary file, an input) is no
// output anyone asked for, and is refused as a shell refuses a closed one.
void noteInheritedDescriptors();

// One output of a tool.
// - /dev/stdout, /dev/stderr, /dev/stdin, /dev/fd/N and /proc/self/fd/N are
//   written through the descriptor the tool was started with, never reopened.
// - A regular file, or one not there yet, is written under a temporary name
//   in its own folder and put in place by commitOutputs: renamed over it,
//   keeping its owner, group and mode (the set-id bits are dropped where the
//   owner cannot be kept), or, where the file has several names, copied into
//   it so that every name shows the new bytes. A link is followed to the
//   file it names and stays a link; a link to nothing is refused, and so is
//   one in a sticky folder open to all that neither the user nor the
//   folder's owner made (whatever the machine's own setting for them).
// - Anything else (a device, a FIFO) is written in place.
// An existing file the user may not write is refused, as the shell does, and
// so is one that could not be replaced at commit (another user's file in a
// sticky folder) or whose old bytes could not be kept until then (a file of
// several names the user may not read). An output dropped without commit
// closes and removes its temporary file; so does a signal that ends the run
// (see endRunOnSignals).
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { discard(); }

    // Opens path for writing; false with a message naming it.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return way_ != Way::Closed; }
    const std::string& path() const { return path_; }
    const FileIdentity& identity() const { return identity_; }
    // True where the file is replaced at commit, false where written in place.
    bool writtenAside() const { return way_ == Way::Aside; }

    // False once a write has failed; the run then stops and fails.
    bool write(std::string_view data);
    // The message for a failed write: the file and why.
    std::string failure() const;
    // Closes without putting anything in place.
    void discard();

private:
    friend bool commitOutputs(std::span<OutputFile* const> outputs, std::string& error);
    enum class Way { Closed, Aside, InPlace };
    // How a file written aside was put in place, so that it can be taken back
    // while a later output fails.
    enum class Placed { Not, Renamed, Exchanged, LinkedAside, CopiedIn, ForGood };
    bool openThrough(int toolFd, std::string& why);
    bool openInPlace(int dirFd, const std::string& name, std::string& why);
    bool openAside(int dirFd, const std::string& name, const struct stat* existing, std::string& why);
    bool openOriginal(int dirFd, const std::string& name, std::string& why);
    bool flush();
    bool finish(std::string& error);
    bool place(std::string& error);
    bool copyIn(std::string& error);
    bool renameOver(const struct stat& st, std::string& error);
    void takeBack(std::string& error);
    void settle();

    std::string path_;  // as asked for
    Way way_ = Way::Closed;
    Placed placed_ = Placed::Not;
    int fd_ = -1;          // written: the file in place, or the temporary file
    int dirFd_ = -1;       // the folder of a file written aside
    std::string name_;     // its name there
    int originalFd_ = -1;  // the file it replaces, held open for writing (and reading where allowed)
    bool originalReadable_ = false;
    TemporaryFile temp_;
    TemporaryFile kept_;   // at commit: the replaced file's old bytes, or a second name of it
    FileIdentity identity_;
    std::string buffer_;
    int failedErrno_ = 0;  // of the first failed write
};

// Puts the outputs in place once every one has been written whole: all of
// them, or none. Where one cannot be put in place, those put in place before
// it are taken back, so every file is as it was before the run. A signal that
// comes while they are put in place waits for the end. Null entries and
// outputs not open are passed over. False with a message naming the one that
// failed.
bool commitOutputs(std::span<OutputFile* const> outputs, std::string& error);

// Writes a whole file at once through an OutputFile.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);
