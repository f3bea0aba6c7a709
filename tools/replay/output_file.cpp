/*
 * Gives each run output a temporary file beside its target, created by mkstemp, and renames it
 * over the target on commit, so a failed run leaves an existing file untouched. A path that exists
 * but is not a regular file is opened and written in place. Calls go open, then any number of
 * writes, then commit. The first failed write's errno is kept and turns every later write and the
 * commit into a failure. An output destroyed without a successful commit has its temporary file
 * removed.
 */
#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "printable.h"

namespace {

std::string cannotWrite(const std::string& path, int err) {
    return "cannot write " + inQuotes(path) + ": " + std::strerror(err);
}

// The mode a new file gets: the file's own if it was there, else what the
// user's umask allows.
mode_t modeFor(const struct stat* existing) {
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits.
    if (existing) return existing->st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and then put back at once.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
    // The stream is closed before the temporary file is unlinked.
    file_.reset();
    if (!temp_.empty()) unlink(temp_.c_str());
}

bool OutputFile::open(const std::string& path, std::string& error, bool stream) {
    path_ = target_ = path;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto real = std::filesystem::canonical(path, ec);
        if (!ec) target_ = real.string();
    }
    struct stat st;
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = "cannot write " + inQuotes(path) + ": it is a folder";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        file_.reset(std::fopen(target_.c_str(), "wb"));
        if (!file_) {
            error = cannotWrite(path, errno);
            return false;
        }
        if (!stream) file_.reset();
        return true;
    }
    std::filesystem::path target(target_);
    // The temporary file sits in the target's own folder because rename cannot move a file across
    // filesystems.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = cannotWrite(path, errno);
        return false;
    }
    temp_ = pattern;
    fchmod(fd, modeFor(exists ? &st : nullptr));
    if (!stream) {
        close(fd);
        return true;
    }
    file_.reset(fdopen(fd, "wb"));
    if (!file_) {
        error = cannotWrite(path, errno);
        close(fd);
        return false;
    }
    return true;
}

bool OutputFile::write(std::string_view data) {
    // Later writes are refused so that failedErrno_ keeps the cause of the first failure.
    if (failedErrno_ != 0) return false;
    errno = 0;
    if (!file_ || std::fwrite(data.data(), 1, data.size(), file_.get()) != data.size()) {
        // A short fwrite need not set errno, and with no open file there is no errno to report;
        // EIO covers both cases.
        failedErrno_ = file_ && errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

std::string OutputFile::failure() const { return cannotWrite(path_, failedErrno_ ? failedErrno_ : EIO); }

bool OutputFile::commit(std::string& error) {
    int err = failedErrno_;
    if (file_) {
        errno = 0;
        if (std::fflush(file_.get()) != 0 && err == 0) err = errno ? errno : EIO;
        // release hands the stream to fclose so that the Closer does not close it a second time.
        if (std::fclose(file_.release()) != 0 && err == 0) err = errno ? errno : EIO;
    }
    if (err == 0 && !temp_.empty()) {
        // When rename fails, temp_ stays set and the destructor unlinks the temporary file.
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
            err = errno;
        } else {
            temp_.clear();
        }
    }
    if (err != 0) {
        error = cannotWrite(path_, err);
        return false;
    }
    return true;
}
