// The files a run writes, each held by an owner that closes it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// One output of a run. A regular file, or one not there yet, is written under
// a temporary name in its own folder and renamed into place by commit, so a
// run that fails leaves a file that was there as it was. A path that is not a
// regular file (/dev/stdout, /dev/full, a pipe) cannot be replaced that way
// and is written in place. Every write is checked; an output dropped without
// commit is closed and its temporary file removed.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Opens path (absolute) for writing; false with a message naming it. With
    // stream false the file is left closed for another writer to fill at
    // writePath().
    bool open(const std::string& path, std::string& error, bool stream = true);
    bool isOpen() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& writePath() const { return temp_.empty() ? target_ : temp_; }

    // False once a write has failed; the run then stops and fails.
    bool write(std::string_view data);
    // The message for a failed write: the file and why.
    std::string failure() const;
    // Closes and renames into place; false with a message naming the file.
    bool commit(std::string& error);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string path_;    // as asked for
    std::string target_;  // the file replaced: path_ with symbolic links followed
    std::string temp_;    // the temporary file; empty when written in place
    std::unique_ptr<std::FILE, Closer> file_;
    int failedErrno_ = 0;  // of the first failed write
};
