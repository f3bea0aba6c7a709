#include "output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "printable.h"

namespace {

constexpr size_t BUFFER_BYTES = 64 * 1024;
constexpr size_t MAX_LINKS_FOLLOWED = 40;  // as the kernel allows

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

// The descriptors open when the tool started, sorted.
std::vector<int>& inheritedDescriptors() {
    static std::vector<int> fds;
    return fds;
}

bool wasInherited(int fd) {
    const std::vector<int>& fds = inheritedDescriptors();
    return std::binary_search(fds.begin(), fds.end(), fd);
}

// The descriptor path stands for, or -1.
int descriptorNamed(const std::string& path) {
    for (const NamedDescriptor& named : NAMED_DESCRIPTORS) {
        if (path == named.path) return named.fd;
    }
    const std::string ownFolders[] = {"/proc/" + std::to_string(getpid()) + "/fd/",
                                      "/proc/" + std::to_string(getpid()) + "/task/" + std::to_string(gettid()) + "/fd/"};
    for (std::string_view folder : DESCRIPTOR_FOLDERS) {
        if (path.starts_with(folder)) return descriptorNumber(std::string_view(path).substr(folder.size()));
    }
    for (std::string_view folder : ownFolders) {
        if (path.starts_with(folder)) return descriptorNumber(std::string_view(path).substr(folder.size()));
    }
    return -1;
}

// What a path leads to once its links are followed.
struct Destination {
    enum Kind { Descriptor, Existing, New } kind = New;
    int fd = -1;      // Descriptor: the tool's own
    int dirFd = -1;   // Existing, New: the folder, owned by the caller
    std::string name;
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

// One name of a path still to be walked; link is the link whose text it
// came from, or -1 for the path as given.
struct Step {
    std::string name;
    int link = -1;
};

// Puts the names of path in front of the steps; a slash at the end asks for
// a folder.
void stepsInFront(std::deque<Step>& steps, std::string_view path, int link) {
    std::vector<Step> names;
    for (size_t at = 0; at < path.size();) {
        size_t slash = path.find('/', at);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > at) names.push_back({std::string(path.substr(at, slash - at)), link});
        at = slash + 1;
    }
    if (!path.empty() && path.back() == '/') names.push_back({".", link});
    steps.insert(steps.begin(), names.begin(), names.end());
}

// The kernel's rule for links in a sticky folder open to all, kept here
// whatever the machine's setting, since the tools follow links themselves:
// such a link is followed only when the user or the folder's owner made it.
// Anyone may plant one there, aimed at a file only its victim may write.
bool mayFollow(int dirFd, const struct stat& link) {
    struct stat folder;
    if (fstat(dirFd, &folder) != 0) return false;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// Replaces *fd by next, closing the old one.
void moveTo(int& fd, int next) {
    if (fd >= 0) close(fd);
    fd = next;
}

// Follows path to where the bytes would go, one name at a time and every
// link by hand, so that each is judged before it is taken; false with why.
bool findDestination(const std::string& path, Destination& to, std::string& why) {
    if (path.empty()) {
        why = "no path given";
        return false;
    }
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) {
        why = ec.message();
        return false;
    }
    if ((to.fd = descriptorNamed(std::filesystem::path(absolute).lexically_normal().string())) >= 0) {
        to.kind = Destination::Descriptor;
        return true;
    }
    std::deque<Step> steps;
    stepsInFront(steps, absolute, -1);
    std::vector<std::string> linkTexts;
    std::string walked;  // the folder reached, from the root, links taken
    int dirFd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<const int, DescriptorCloser> closer(&dirFd);
    while (dirFd >= 0 && !steps.empty()) {
        const Step step = steps.front();
        steps.pop_front();
        const bool last = steps.empty();
        if (step.name == "." || step.name == "..") {
            if (last) break;
            if (step.name == ".." && !walked.empty()) {
                moveTo(dirFd, openat(dirFd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                walked.erase(walked.rfind('/'));
            }
            continue;
        }
        const std::string here = walked + '/' + step.name;
        if (last && (to.fd = descriptorNamed(here)) >= 0) {
            to.kind = Destination::Descriptor;
            return true;
        }
        struct stat st;
        if (fstatat(dirFd, step.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A link to nothing is refused: what it names may be anywhere,
            // and a file made there by surprise is worse than a message.
            if (errno == ENOENT && step.link >= 0) {
                why = linkToNothing(linkTexts[static_cast<size_t>(step.link)]);
                return false;
            }
            if (errno != ENOENT || !last) {
                why = std::strerror(errno);
                return false;
            }
            to.kind = Destination::New;
        } else if (S_ISLNK(st.st_mode)) {
            if (linkTexts.size() >= MAX_LINKS_FOLLOWED) {
                why = std::strerror(ELOOP);
                return false;
            }
            if (!mayFollow(dirFd, st)) {
                why = "it leads through " + inQuotes(here) +
                      ", a link in a sticky folder open to all that neither you nor the folder's owner made";
                return false;
            }
            char text[PATH_MAX];
            const ssize_t n = readlinkat(dirFd, step.name.c_str(), text, sizeof text);
            if (n <= 0 || static_cast<size_t>(n) >= sizeof text) {
                why = std::strerror(n < 0 ? errno : ENAMETOOLONG);
                return false;
            }
            linkTexts.emplace_back(text, static_cast<size_t>(n));
            // Relative to the link's own folder, taken as the kernel takes it.
            stepsInFront(steps, linkTexts.back(), static_cast<int>(linkTexts.size() - 1));
            if (text[0] == '/') {
                moveTo(dirFd, ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                walked.clear();
            }
            continue;
        } else if (!last) {
            if (!S_ISDIR(st.st_mode)) {
                why = std::strerror(ENOTDIR);
                return false;
            }
            moveTo(dirFd, openat(dirFd, step.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            walked = here;
            continue;
        } else {
            to.kind = Destination::Existing;
            to.st = st;
        }
        to.dirFd = dirFd;
        dirFd = -1;
        to.name = step.name;
        return true;
    }
    if (dirFd < 0) {
        why = std::strerror(errno);
    } else {
        why = "it is a folder";  // the path ends in a folder's own name: ".", ".." or "/"
    }
    return false;
}

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.known = true;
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

// Whether the user may act for any file's owner, as root may.
bool actsForAnyOwner() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return geteuid() == 0;
    return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Whether a file may be renamed over the file st in dirFd. In a sticky
// folder only the file's owner, the folder's owner or one who may act for
// any owner may; known before the run, so that a run is not wasted on an
// output it cannot put in place.
bool mayReplace(int dirFd, const struct stat& st) {
    struct stat folder;
    if (fstat(dirFd, &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
    return st.st_uid == geteuid() || folder.st_uid == geteuid() || actsForAnyOwner();
}

// renameat2 with a flag the file system does not have.
bool flagUnknownHere(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

}  // namespace

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode && a.newName == b.newName;
}

FileIdentity identityOfFile(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return identityOf(st);
}

FileIdentity identityOfInput(const std::string& path) {
    struct stat st;
    if (path != "-") return identityOfFile(path);
    if (fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return identityOf(st);
}

void noteInheritedDescriptors() {
    std::vector<int> fds;
    if (DIR* folder = opendir("/proc/self/fd")) {
        const int own = dirfd(folder);
        while (const dirent* e = readdir(folder)) {
            const int fd = descriptorNumber(e->d_name);
            if (fd >= 0 && fd != own) fds.push_back(fd);
        }
        closedir(folder);
    } else {
        // No /proc: each number asked in turn, up to what the tool may hold.
        rlimit most{};
        const rlim_t top = getrlimit(RLIMIT_NOFILE, &most) == 0 ? std::min<rlim_t>(most.rlim_cur, 65536) : 1024;
        for (int fd = 0; static_cast<rlim_t>(fd) < top; ++fd) {
            if (fcntl(fd, F_GETFD) >= 0) fds.push_back(fd);
        }
    }
    std::sort(fds.begin(), fds.end());
    inheritedDescriptors() = std::move(fds);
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
    if (to.dirFd >= 0 && to.dirFd != dirFd_) close(to.dirFd);
    if (!opened) {
        discard();
        error = cannotWrite(path, why);
    }
    return opened;
}

bool OutputFile::openThrough(int toolFd, std::string& why) {
    if (!wasInherited(toolFd)) {
        why = std::strerror(EBADF);
        return false;
    }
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
        if (!openOriginal(dirFd, name, why)) return false;
    } else {
        // The temporary name is short, so only the final name can be too long.
        const long longest = fpathconf(dirFd, _PC_NAME_MAX);
        struct stat folder;
        if (longest > 0 && name.size() > static_cast<size_t>(longest)) {
            why = std::strerror(ENAMETOOLONG);
            return false;
        }
        if (fstat(dirFd, &folder) != 0) {
            why = std::strerror(errno);
            return false;
        }
        identity_ = identityOf(folder);
        identity_.newName = name;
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

// The file to be replaced, opened for writing as the shell would, so that a
// file the user may not write is refused now, and so is one that could not
// be renamed over. It is kept to copy into when it has several names, and
// then its old bytes are read first, to put back should another output fail.
bool OutputFile::openOriginal(int dirFd, const std::string& name, std::string& why) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    originalFd_ = openat(dirFd, name.c_str(), O_RDWR | flags);
    originalReadable_ = originalFd_ >= 0;
    if (originalFd_ < 0 && errno == EACCES) originalFd_ = openat(dirFd, name.c_str(), O_WRONLY | flags);
    struct stat st;
    if (originalFd_ < 0 || fstat(originalFd_, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (st.st_nlink > 1 && !originalReadable_) {
        why = "it has several names and may not be read, so its bytes could not be put back after a failure";
        return false;
    }
    if (st.st_nlink <= 1 && !mayReplace(dirFd, st)) {
        why = std::string(std::strerror(EPERM)) + ": it is another user's file in a sticky folder";
        return false;
    }
    identity_ = identityOf(st);
    return true;
}

void OutputFile::discard() {
    if (way_ == Way::Aside) {
        removeTemporary(dirFd_, temp_);
        removeTemporary(dirFd_, kept_);
    } else if (fd_ >= 0) {
        close(fd_);
    }
    for (int* fd : {&originalFd_, &dirFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    fd_ = -1;
    way_ = Way::Closed;
    placed_ = Placed::Not;
    originalReadable_ = false;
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

// The file written aside put in place, in a way that takeBack can undo;
// false with a message, the file as it was.
bool OutputFile::place(std::string& error) {
    if (way_ != Way::Aside) return true;
    struct stat st;
    if (originalFd_ >= 0 && fstat(originalFd_, &st) == 0 && st.st_nlink > 1) return copyIn(error);
    int err = EEXIST;
    for (int attempt = 0; attempt < 2 && err == EEXIST; ++attempt) {
        if (fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return renameOver(st, error);
        err = errno;
        if (err != ENOENT) break;
        // Never over a file made while the run went on: that one is replaced
        // as any other, so that it can be put back.
        if (renameat2(dirFd_, temp_.name, dirFd_, name_.c_str(), RENAME_NOREPLACE) == 0 ||
            (flagUnknownHere(errno) && renameat(dirFd_, temp_.name, dirFd_, name_.c_str()) == 0)) {
            placed_ = Placed::Renamed;
            return true;
        }
        err = errno;
    }
    error = cannotWrite(path_, std::strerror(err));
    return false;
}

// A file of several names: its old bytes kept aside, then the new ones
// copied into it, so that every name shows them.
bool OutputFile::copyIn(std::string& error) {
    int err = 0;
    if (!originalReadable_) {
        err = EACCES;
    } else if (!createTemporary(dirFd_, kept_) || !copyInto(kept_.fd, originalFd_)) {
        err = errno;
    } else if (!copyInto(originalFd_, temp_.fd)) {
        err = errno;
        copyInto(originalFd_, kept_.fd);
    } else {
        placed_ = Placed::CopiedIn;
        return true;
    }
    error = cannotWrite(path_, std::strerror(err));
    return false;
}

// The file written aside put over the old one st so that the old one can be
// put back: the two names exchanged, or, where the file system cannot
// exchange names, the old file given a second name first. Where it cannot
// have one either, it is replaced for good.
bool OutputFile::renameOver(const struct stat& st, std::string& error) {
    if (!S_ISREG(st.st_mode)) {
        // Something else took the name while the run went on: a link, a
        // device or a FIFO is never renamed over.
        error = cannotWrite(path_, "it is no longer a regular file");
        return false;
    }
    int err = 0;
    if (renameat2(dirFd_, temp_.name, dirFd_, name_.c_str(), RENAME_EXCHANGE) == 0) {
        placed_ = Placed::Exchanged;
    } else if (!flagUnknownHere(errno)) {
        err = errno;
    } else {
        const bool kept = linkTemporary(dirFd_, name_.c_str(), kept_);
        if (renameat(dirFd_, temp_.name, dirFd_, name_.c_str()) != 0) {
            err = errno;
        } else {
            placed_ = kept ? Placed::LinkedAside : Placed::ForGood;
        }
    }
    if (err == 0) return true;
    error = cannotWrite(path_, std::strerror(err));
    return false;
}

// Undoes place(), as another output could not be put in place; where the old
// file cannot be put back, says so after error.
void OutputFile::takeBack(std::string& error) {
    bool back = true;
    switch (placed_) {
        case Placed::Not: return;
        case Placed::Renamed: back = renameat(dirFd_, name_.c_str(), dirFd_, temp_.name) == 0; break;
        case Placed::Exchanged:
            back = renameat2(dirFd_, temp_.name, dirFd_, name_.c_str(), RENAME_EXCHANGE) == 0;
            break;
        case Placed::LinkedAside:
            back = renameat(dirFd_, kept_.name, dirFd_, name_.c_str()) == 0;
            if (back) {
                forgetTemporary(kept_);
                forgetTemporary(temp_);
            }
            break;
        case Placed::CopiedIn: back = copyInto(originalFd_, kept_.fd); break;
        case Placed::ForGood: back = false; break;
    }
    if (!back) {
        error += "; " + inQuotes(path_) + " could not be put back as it was: " +
                 (placed_ == Placed::ForGood ? "its file system can neither exchange names nor give a file two"
                                             : std::strerror(errno));
    }
    placed_ = Placed::Not;
}

// Every output is in place: what was kept to put back goes.
void OutputFile::settle() {
    if (placed_ == Placed::Renamed || placed_ == Placed::LinkedAside || placed_ == Placed::ForGood)
        forgetTemporary(temp_);
    discard();
}

bool commitOutputs(std::span<OutputFile* const> outputs, std::string& error) {
    for (OutputFile* out : outputs) {
        if (out && out->isOpen() && !out->finish(error)) return false;
    }
    SignalsHeld held;
    size_t placed = 0;
    while (placed < outputs.size() && (!outputs[placed] || !outputs[placed]->isOpen() || outputs[placed]->place(error)))
        ++placed;
    if (placed < outputs.size()) {
        while (placed-- > 0) {
            if (outputs[placed]) outputs[placed]->takeBack(error);
        }
        return false;
    }
    for (OutputFile* out : outputs) {
        if (out) out->settle();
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
