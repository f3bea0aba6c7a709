#include "output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "printable.h"

namespace {

constexpr size_t BUFFER_BYTES = 64 * 1024;
constexpr int MAX_LINKS_FOLLOWED = 40;  // as the kernel allows

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "cannot write " + inQuotes(path) + ": " + why;
}

// The paths that stand for a descriptor of the tool itself. Opened anew they
// would be a new file (a shell's redirection replaced, a /dev/stdout made),
// so they are written through the descriptor instead.
struct NamedDescriptor {
    const char* path;
    int fd;
};
const NamedDescriptor NAMED_DESCRIPTORS[] = {{"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};
const char* const DESCRIPTOR_FOLDERS[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"};

// A descriptor number: digits alone, no sign, within an int.
int descriptorNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9) return -1;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The descriptor path stands for, or -1.
int descriptorNamed(const std::string& path) {
    for (const NamedDescriptor& named : NAMED_DESCRIPTORS) {
        if (path == named.path) return named.fd;
    }
    const std::string ownFolder = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (std::string_view folder : DESCRIPTOR_FOLDERS) {
        if (path.starts_with(folder)) return descriptorNumber(std::string_view(path).substr(folder.size()));
    }
    if (path.starts_with(ownFolder)) return descriptorNumber(std::string_view(path).substr(ownFolder.size()));
    return -1;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + '/' + name;
}

// What a path leads to once its links are followed.
struct Destination {
    enum Kind { Descriptor, Existing, New } kind = New;
    int fd = -1;      // Descriptor: the tool's own
    int dirFd = -1;   // Existing, New: the folder, owned by the caller
    std::string name;
    std::string resolved;  // New: the folder resolved, then the name
    struct stat st {};     // Existing
};

struct DescriptorCloser {
    void operator()(const int* fd) const {
        if (*fd >= 0) close(*fd);
    }
};

std::string linkToNothing(const std::string& linkText) {
    return "it is a link to " + inQuotes(linkText) + ", which is not there";
}

// Follows path to where the bytes would go; false with why.
bool findDestination(const std::string& path, Destination& to, std::string& why) {
    if (path.empty()) {
        why = "no path given";
        return false;
    }
    std::error_code ec;
    std::string at = std::filesystem::absolute(path, ec).string();
    if (ec) {
        why = ec.message();
        return false;
    }
    std::string linkText;  // of the last link followed
    for (int hops = 0; hops <= MAX_LINKS_FOLLOWED; ++hops) {
        if ((to.fd = descriptorNamed(std::filesystem::path(at).lexically_normal().string())) >= 0) {
            to.kind = Destination::Descriptor;
            return true;
        }
        const size_t slash = at.rfind('/');
        const std::string folder = at.substr(0, slash + 1), name = at.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") {
            struct stat st;
            why = stat(at.c_str(), &st) != 0 ? std::strerror(errno) : S_ISDIR(st.st_mode) ? "it is a folder" : "not a file";
            return false;
        }
        std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr), &std::free);
        if (!real) {
            why = errno == ENOENT && hops > 0 ? linkToNothing(linkText) : std::strerror(errno);
            return false;
        }
        const std::string resolved = joinPath(real.get(), name);
        if ((to.fd = descriptorNamed(resolved)) >= 0) {
            to.kind = Destination::Descriptor;
            return true;
        }
        int dirFd = ::open(real.get(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) {
            why = std::strerror(errno);
            return false;
        }
        std::unique_ptr<const int, DescriptorCloser> closer(&dirFd);
        if (fstatat(dirFd, name.c_str(), &to.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                why = std::strerror(errno);
                return false;
            }
            // A link to nothing is refused: what it names may be anywhere,
            // and a file made there by surprise is worse than a message.
            if (hops > 0) {
                why = linkToNothing(linkText);
                return false;
            }
            to.kind = Destination::New;
            to.resolved = resolved;
        } else if (S_ISLNK(to.st.st_mode)) {
            char text[PATH_MAX];
            const ssize_t n = readlinkat(dirFd, name.c_str(), text, sizeof text);
            if (n < 0 || static_cast<size_t>(n) >= sizeof text) {
                why = n < 0 ? std::strerror(errno) : std::strerror(ENAMETOOLONG);
                return false;
            }
            linkText.assign(text, static_cast<size_t>(n));
            // Relative to the link's own folder, taken as the kernel takes it.
            at = linkText.front() == '/' ? linkText : joinPath(real.get(), linkText);
            continue;
        } else {
            to.kind = Destination::Existing;
        }
        to.dirFd = dirFd;
        dirFd = -1;
        to.name = name;
        return true;
    }
    why = std::strerror(ELOOP);
    return false;
}

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.known = true;
    id.regular = S_ISREG(st.st_mode);
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The replacement gets the replaced file's owner, group and mode. Giving a
// file away takes root; where the owner cannot be kept, a set-user-id or
// set-group-id bit would lend our own rights to whoever runs the file, so
// they are dropped. The mode is set last: changing the owner clears them.
void keepOwnerAndMode(int fd, const struct stat& st) {
    mode_t mode = st.st_mode & 07777;
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        if (fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
    }
    fchmod(fd, mode);
}

// Writes all of data, at offset unless it is -1; false with errno set.
bool writeAll(int fd, const char* data, size_t size, off_t offset = -1) {
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, size) : pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor we were handed may not block: wait until it takes more.
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, -1);
            continue;
        }
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        if (offset >= 0) offset += n;
    }
    return true;
}

// Copies the whole of from into to, over what it held; false with errno set.
// The room is taken first, so a full disk stops the copy before it has
// changed a byte.
bool copyInto(int to, int from) {
    struct stat st;
    if (fstat(from, &st) != 0) return false;
    if (st.st_size > 0 && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, st.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        return false;
    char block[BUFFER_BYTES];
    for (off_t at = 0; at < st.st_size;) {
        const ssize_t n = pread(from, block, sizeof block, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        if (!writeAll(to, block, static_cast<size_t>(n), at)) return false;
        at += n;
    }
    return ftruncate(to, st.st_size) == 0;
}

}  // namespace

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (!a.known || !b.known || a.newPath.empty() != b.newPath.empty()) return false;
    if (!a.newPath.empty()) return a.newPath == b.newPath;
    return a.device == b.device && a.inode == b.inode;
}

FileIdentity identityOfInput(const std::string& path) {
    struct stat st;
    const int found = path == "-" ? fstat(STDIN_FILENO, &st) : stat(path.c_str(), &st);
    if (found != 0 || !S_ISREG(st.st_mode)) return {};
    return identityOf(st);
}

bool OutputFile::open(const std::string& path, std::string& error) {
    discard();
    path_ = path;
    Destination to;
    std::string why;
    bool opened = findDestination(path, to, why);
    if (opened) {
        switch (to.kind) {
            case Destination::Descriptor: opened = openThrough(to.fd, why); break;
            case Destination::New: opened = openAside(to.dirFd, to.name, nullptr, why); break;
            case Destination::Existing:
                if (S_ISDIR(to.st.st_mode)) {
                    why = "it is a folder";
                    opened = false;
                } else if (S_ISREG(to.st.st_mode)) {
                    opened = openAside(to.dirFd, to.name, &to.st, why);
                } else {
                    opened = openInPlace(to.dirFd, to.name, why);
                }
                break;
        }
    }
    if (opened && to.kind == Destination::New) identity_.newPath = to.resolved;
    if (to.dirFd >= 0 && to.dirFd != dirFd_) close(to.dirFd);
    if (!opened) {
        discard();
        error = cannotWrite(path, why);
    }
    return opened;
}

bool OutputFile::openThrough(int toolFd, std::string& why) {
    const int flags = fcntl(toolFd, F_GETFL);
    struct stat st;
    if (flags < 0 || fstat(toolFd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        why = "it is open for reading only";
        return false;
    }
    fd_ = fcntl(toolFd, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) {
        why = std::strerror(errno);
        return false;
    }
    way_ = Way::InPlace;
    identity_ = identityOf(st);
    return true;
}

bool OutputFile::openInPlace(int dirFd, const std::string& name, std::string& why) {
    fd_ = openat(dirFd, name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    way_ = Way::InPlace;
    identity_ = identityOf(st);
    return true;
}

bool OutputFile::openAside(int dirFd, const std::string& name, const struct stat* existing, std::string& why) {
    if (existing) {
        // Opened for writing as the shell would, so a file the user may not
        // write is refused now; kept to copy into when it has several names.
        originalFd_ = openat(dirFd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (originalFd_ < 0 || fstat(originalFd_, &st) != 0) {
            why = std::strerror(errno);
            return false;
        }
        identity_ = identityOf(st);
    } else {
        // The temporary name is short, so only the final name can be too long.
        const long longest = fpathconf(dirFd, _PC_NAME_MAX);
        if (longest > 0 && name.size() > static_cast<size_t>(longest)) {
            why = std::strerror(ENAMETOOLONG);
            return false;
        }
        identity_.known = identity_.regular = true;
    }
    if (!createTemporary(dirFd, temp_)) {
        why = std::strerror(errno);
        return false;
    }
    if (existing) {
        keepOwnerAndMode(temp_.fd, *existing);
    } else {
        fchmod(temp_.fd, newFileMode());
    }
    way_ = Way::Aside;
    fd_ = temp_.fd;
    dirFd_ = dirFd;
    name_ = name;
    return true;
}

void OutputFile::discard() {
    if (way_ == Way::Aside) {
        removeTemporary(dirFd_, temp_);
    } else if (fd_ >= 0) {
        close(fd_);
    }
    for (int* fd : {&originalFd_, &dirFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    fd_ = -1;
    way_ = Way::Closed;
    name_.clear();
    identity_ = {};
    buffer_.clear();
    buffer_.shrink_to_fit();
    failedErrno_ = 0;
}

bool OutputFile::flush() {
    if (failedErrno_ == 0 && !buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size()))
        failedErrno_ = errno;
    buffer_.clear();
    return failedErrno_ == 0;
}

bool OutputFile::write(std::string_view data) {
    if (failedErrno_ != 0 || way_ == Way::Closed) {
        if (failedErrno_ == 0) failedErrno_ = EBADF;
        return false;
    }
    if (buffer_.size() + data.size() <= BUFFER_BYTES) {
        buffer_.append(data);
        return true;
    }
    if (!flush()) return false;
    if (data.size() < BUFFER_BYTES) {
        buffer_.append(data);
    } else if (!writeAll(fd_, data.data(), data.size())) {
        failedErrno_ = errno;
    }
    return failedErrno_ == 0;
}

std::string OutputFile::failure() const { return cannotWrite(path_, std::strerror(failedErrno_ ? failedErrno_ : EIO)); }

// Every byte written; a file in place is closed, since its last error may
// come only then.
bool OutputFile::finish(std::string& error) {
    bool ok = flush();
    if (ok && way_ == Way::InPlace) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0 && errno != EINTR) {
            failedErrno_ = errno;
            ok = false;
        }
    }
    if (!ok) error = failure();
    return ok;
}

// The file written aside put in place.
bool OutputFile::place(std::string& error) {
    if (way_ != Way::Aside) return true;
    struct stat st;
    int err = 0;
    if (originalFd_ >= 0 && fstat(originalFd_, &st) == 0 && st.st_nlink > 1) {
        if (!copyInto(originalFd_, temp_.fd)) err = errno;
    } else if (fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        // Something else took the name while the run went on: a link, a
        // device or a FIFO is never renamed over.
        error = cannotWrite(path_, "it is no longer a regular file");
        return false;
    } else if (renameat(dirFd_, temp_.name, dirFd_, name_.c_str()) != 0) {
        err = errno;
    } else {
        forgetTemporary(temp_);
    }
    if (err != 0) {
        error = cannotWrite(path_, std::strerror(err));
        return false;
    }
    discard();
    return true;
}

bool commitOutputs(std::span<OutputFile* const> outputs, std::string& error) {
    for (OutputFile* out : outputs) {
        if (out && out->isOpen() && !out->finish(error)) return false;
    }
    SignalsHeld held;
    for (OutputFile* out : outputs) {
        if (out && out->isOpen() && !out->place(error)) return false;
    }
    for (OutputFile* out : outputs) {
        if (out) out->discard();
    }
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (!out.open(path, error)) return false;
    if (!out.write(bytes)) {
        error = out.failure();
        return false;
    }
    OutputFile* const outputs[] = {&out};
    return commitOutputs(outputs, error);
}
