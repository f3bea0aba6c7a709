#include "archive/winfile.h"

#include "archive/archive_format.h"
#include "archive/archive_log.h"
#include "platform/file_functions.h"
#include "platform/sjis.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

WinCurrentDirectorySource currentDirectorySource = nullptr;

bool isSeparator(uint8_t b) { return b == '\\' || b == '/'; }

bool sameIgnoringAsciiCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (upperAscii(static_cast<uint8_t>(a[i])) != upperAscii(static_cast<uint8_t>(b[i]))) return false;
    return true;
}

// The name in directory dir that equals name but for ASCII case; the exact
// name when it exists or when nothing matches (the open then fails).
std::string matchComponent(const std::string& dir, const std::string& name) {
    std::string exact = dir + "/" + name;
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) {
        KitNoteFileShortage(errno);  // the name may be there in another case
        return name;
    }
    std::string best;
    while (dirent* e = readdir(d)) {
        if (sameIgnoringAsciiCase(name, e->d_name) && (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0))
            best = e->d_name;
    }
    closedir(d);
    return best.empty() ? name : best;
}

// A directory whose own name has no spelling in a Windows-form path (no
// Shift-JIS form, or a backslash or colon in it) cannot appear in one. The
// deepest such directory at or above the current one stands in for a drive of
// its own, D: on, so that the current directory below it keeps a spelling and
// the archive search runs from there; archives beside it or above it could
// only serve paths that cannot be spelled. A current directory whose spelling
// is too long for the archive search (WIN_LONGEST_CURRENT_DIRECTORY) stands in
// for a drive itself, the same way: the start folder is where the game's
// archive lies, and as a drive it leaves the whole of a search name to the
// paths inside it, however deep it lies. A directory keeps its letter for the
// run (until the drives are forgotten) and is logged once, when it gets it.
constexpr char FIRST_STAND_IN_DRIVE = 'D';
constexpr size_t STAND_IN_DRIVES = 'Z' - FIRST_STAND_IN_DRIVE + 1;
std::vector<std::string> standInDrives;  // native directories, D: first

// The Shift-JIS form of one directory name, when it can stand in a path.
bool spellName(const std::string& utf8Name, std::string& sjis) {
    if (!utf8ToSjisChecked(utf8Name, sjis)) return false;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(sjis.c_str());
    for (size_t i = 0; p[i]; ++i) {
        if (isSjisLead(p[i]) && p[i + 1]) ++i;
        else if (p[i] == '\\' || p[i] == ':') return false;
    }
    return true;
}

// The letter of the drive the native directory stands in for; false when all
// letters are taken. why says in the log why it stands in.
bool standInDriveFor(const std::string& nativeDir, const std::string& why, char& letter) {
    size_t index = 0;
    while (index < standInDrives.size() && standInDrives[index] != nativeDir) ++index;
    letter = static_cast<char>(FIRST_STAND_IN_DRIVE + index);
    if (index < standInDrives.size()) return true;
    if (index == STAND_IN_DRIVES) return false;
    standInDrives.push_back(nativeDir);
    std::string line = "files: " + nativeDir + " " + why + "; it stands in as drive " + letter +
                       ":, and archives are looked for only inside it, none named after it or a folder above it";
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';  // a folder's name does not break the log's lines
    archiveLogLine(line.c_str());
    return true;
}

// The current directory's native path, however long: getcwd reaches past
// PATH_MAX when its buffer is large enough.
bool nativeCurrentDirectory(std::string& dir) {
    constexpr size_t LONGEST = size_t{1} << 20;  // far beyond any folder a game starts in
    std::vector<char> buf(PATH_MAX + 1);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() >= LONGEST) return false;
        buf.resize(buf.size() * 2);
    }
    if (buf[0] != '/') return false;
    dir = buf.data();
    return true;
}

// The way to a stand-in drive's directory: from the current directory when
// that lies inside it ("." or "./../.."), so that a start folder deeper than
// PATH_MAX still opens its files by the drive, as it opens them by a relative
// path; else the directory's native path.
std::string wayToDrive(const std::string& nativeDir) {
    std::string current;
    bool inside = nativeCurrentDirectory(current) && current.compare(0, nativeDir.size(), nativeDir) == 0 &&
                  (current.size() == nativeDir.size() || current[nativeDir.size()] == '/');
    if (!inside) return nativeDir;
    std::string way(1, '.');
    for (size_t i = nativeDir.size(); i < current.size(); ++i)
        if (current[i] == '/') way += "/..";
    return way;
}

// The native directory a drive letter stands for ("" for C:, the root), as
// the way to it from here.
bool driveDirectory(uint8_t letter, std::string& nativeDir) {
    letter = upperAscii(letter);
    if (letter == 'C') {
        nativeDir.clear();
        return true;
    }
    size_t index = static_cast<size_t>(letter - FIRST_STAND_IN_DRIVE);
    if (letter < FIRST_STAND_IN_DRIVE || index >= standInDrives.size()) return false;
    nativeDir = wayToDrive(standInDrives[index]);
    return true;
}

// The native directory made of the first count names.
std::string nativeDirectory(const std::vector<std::string>& names, size_t count) {
    std::string dir;
    for (size_t i = 0; i < count; ++i) dir += "/" + names[i];
    return dir;
}

bool realCurrentDirectory(std::string& sjis) {
    std::string current;
    if (!nativeCurrentDirectory(current)) return false;
    // Each name spelt on its own; the deepest that cannot be starts a drive.
    std::vector<std::string> names, spelt;
    size_t unspelt = 0;  // one past the deepest name without a spelling
    for (const char* p = current.c_str() + 1; *p;) {
        const char* end = std::strchr(p, '/');
        if (!end) end = p + std::strlen(p);
        if (end > p) {
            names.emplace_back(p, end);
            spelt.emplace_back();
            if (!spellName(names.back(), spelt.back())) unspelt = names.size();
        }
        p = *end ? end + 1 : end;
    }
    std::string below;  // the names below the drive, each after a backslash
    for (size_t i = unspelt; i < spelt.size(); ++i) below += "\\" + spelt[i];
    size_t driveNames = unspelt;
    std::string why = "has no Shift-JIS spelling";
    if (2 + below.size() > WIN_LONGEST_CURRENT_DIRECTORY) {
        driveNames = names.size();
        below.clear();
        why = "has a Shift-JIS path of over " + std::to_string(WIN_LONGEST_CURRENT_DIRECTORY) +
              " bytes, too long for the archive search";
    }
    char drive = 'C';
    if (driveNames > 0 && !standInDriveFor(nativeDirectory(names, driveNames), why, drive)) return false;
    sjis = {drive, ':'};
    sjis += below;
    if (sjis.size() == 2) sjis.push_back('\\');
    return true;
}

}  // namespace

bool winPathToNative(const char* sjisPath, std::string& native) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(sjisPath);
    size_t len = std::strlen(sjisPath);
    if (len == 0 || len >= WIN_MAX_PATH) return false;
    size_t i = 0;
    std::string base = ".";  // the current directory, unless the path is rooted
    if (isSeparator(p[0]) && isSeparator(p[1])) return false;  // network path
    if (len >= 2 && p[1] == ':') {
        // "C:\x" is absolute; "C:x" is relative to the current directory.
        std::string driveDir;
        if (!driveDirectory(p[0], driveDir)) return false;
        i = 2;
        if (i < len && isSeparator(p[i])) {
            base.swap(driveDir);
            ++i;
        }
    } else if (isSeparator(p[0])) {
        // The root of the current directory's drive.
        char current[WIN_MAX_PATH];
        uint32_t currentLength = winGetCurrentDirectory(WIN_MAX_PATH, current);
        if (currentLength == 0 || currentLength >= WIN_MAX_PATH || !driveDirectory(static_cast<uint8_t>(current[0]), base))
            return false;
        i = 1;
    }
    native = base;
    while (i < len) {
        size_t start = i;
        while (i < len && !isSeparator(p[i])) {
            if (isSjisLead(p[i])) {
                if (i + 1 >= len) return false;  // a lead byte without its trail
                ++i;
            }
            ++i;
        }
        std::string component;
        if (i > start && !sjisToUtf8(std::string_view(sjisPath + start, i - start), component)) return false;
        if (i < len) ++i;  // the separator
        if (component.empty()) continue;
        if (component != "." && component != "..") component = matchComponent(native, component);
        native += "/" + component;
    }
    // Nothing but the root of drive C ("C:\" or "\"). One character appended,
    // which GCC's inliner at -O3 does not mistake for an overlapping copy as it
    // does an assignment from a literal.
    if (native.empty()) native.push_back('/');
    if (native.size() >= PATH_MAX) return false;
    return true;
}

WinHandle winOpenForReading(const char* sjisPath) {
    std::string native;
    if (!sjisPath || !winPathToNative(sjisPath, native)) return WIN_INVALID_HANDLE;
    // Non-blocking, so a FIFO with no writer cannot hang the open.
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        KitNoteFileShortage(errno);
        return WIN_INVALID_HANDLE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return WIN_INVALID_HANDLE;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool winGetFileSize(WinHandle h, uint64_t& size) {
    struct stat st;
    if (fstat(h, &st) != 0) return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool winSetFilePointer(WinHandle h, int64_t position) {
    if (position < 0) return false;
    return lseek(h, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

bool winReadFile(WinHandle h, void* buffer, uint64_t n, uint64_t& got) {
    got = 0;
    uint8_t* dst = static_cast<uint8_t*>(buffer);
    while (got < n) {
        uint64_t want = n - got;
        if (want > (1u << 30)) want = 1u << 30;
        ssize_t r = read(h, dst + got, static_cast<size_t>(want));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        got += static_cast<uint64_t>(r);
    }
    return true;
}

bool winCloseHandle(WinHandle h) { return h >= 0 && close(h) == 0; }

uint32_t winGetCurrentDirectory(uint32_t bufferSize, char* buffer) {
    std::string dir;
    bool ok = currentDirectorySource ? currentDirectorySource(dir) : realCurrentDirectory(dir);
    if (!ok || dir.empty() || dir.size() >= UINT32_MAX) return 0;
    uint32_t len = static_cast<uint32_t>(dir.size());
    if (!buffer || len + 1 > bufferSize) return len + 1;
    std::memcpy(buffer, dir.c_str(), len + 1);
    return len;
}

bool winSetCurrentDirectory(const char* sjisPath) {
    std::string native;
    if (!sjisPath || !winPathToNative(sjisPath, native)) return false;
    return chdir(native.c_str()) == 0;
}

void winSetCurrentDirectorySource(WinCurrentDirectorySource source) { currentDirectorySource = source; }

void winForgetStandInDrives() { standInDrives.clear(); }
