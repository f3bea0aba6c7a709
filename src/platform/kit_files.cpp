// The table of file operations through which every asset byte is read, and
// the kit's log file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/file_functions.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

namespace {

// The log file, open for the whole run (-1: none), and the lock its writers take.
int logFile = -1;
std::mutex logMutex;
// Why the log could not be made; empty when it was.
std::string logFailure;

std::string currentDirectory() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return ".";
    return buf;
}

}  // namespace

void KitSetFileSystem(FileSystemStart start, FileSystemEnd end) {
    kit.fsStart = start;
    kit.fsEnd = end;
}

const FileFunctionSet* KitFileFunctions() { return kit.filesInstalled ? &kit.files : nullptr; }

void installFileSystem() {
    forgetLoadShortages();  // a new run's loads
    kit.files = FileFunctionSet{};
    kit.filesInstalled = false;
    if (!kit.fsStart) {
        KitLogLine("files: no file system registered; every load fails");
        return;
    }
    kit.fsStart(&kit.files);
    kit.filesInstalled = kit.files.open && kit.files.close && kit.files.tell && kit.files.seek && kit.files.read;
    if (!kit.filesInstalled) KitLogLine("files: the file system left the table incomplete; every load fails");
}

void removeFileSystem() {
    if (kit.fsEnd) kit.fsEnd();
    kit.files = FileFunctionSet{};
    kit.filesInstalled = false;
}

// The log lives in the directory the kit started in, whatever the current
// directory is later: it stays open from the start on. A Log.txt already there
// is deleted and the file made anew, never opened through a link of that name
// (which would write into whatever the link points at); when it cannot be
// made, the kit runs without a log and keeps the reason for the game to tell.
void startLog() {
    std::string path = currentDirectory() + "/Log.txt";
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile >= 0) ::close(logFile);
    const int unlinkError = ::unlink(path.c_str()) == 0 ? 0 : errno;
    logFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0644);
    if (logFile >= 0) {
        logFailure.clear();
        return;
    }
    int why = errno;
    // The old Log.txt is still there: why it could not be deleted is why no
    // new one could be made (a folder the player may not write, a folder of
    // that name).
    if (why == EEXIST && unlinkError != 0 && unlinkError != ENOENT) why = unlinkError;
    logFailure = std::strerror(why);
}

const char* KitLogFailure() { return logFailure.empty() ? nullptr : logFailure.c_str(); }

// Pictures are decoded, and their failures logged, on worker threads: each
// line goes out whole in one write, under a lock.
void KitLogLine(const char* utf8Text) {
    if (!utf8Text) return;
    std::string line = std::string(utf8Text) + "\n";
    std::lock_guard<std::mutex> lock(logMutex);
    for (size_t done = 0; logFile >= 0 && done < line.size();) {
        ssize_t n = ::write(logFile, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

namespace {

enum class ReadResult { Ok, NotFound, Failed, ShortOfResources };

// Room for a whole file; false when the memory cannot be had.
bool makeRoom(std::vector<uint8_t>& out, size_t size) {
    try {
        out.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Open, seek to the end, tell the size, rewind, read it whole, close. An open
// that failed for want of descriptors or memory, or a buffer that could not be
// had, leaves the errno that says so in shortage.
ReadResult readWhole(const char* sjisPath, std::vector<uint8_t>& out, int& shortage) {
    out.clear();
    if (!sjisPath || !kit.filesInstalled) return ReadResult::NotFound;
    const FileFunctionSet& t = kit.files;
    takeFileShortage();  // one noted by an earlier call is not this one's
    FileHandle h = t.open(sjisPath, 0, 1);
    if (h == 0) {
        shortage = takeFileShortage();
        return shortage ? ReadResult::ShortOfResources : ReadResult::NotFound;
    }
    ReadResult result = ReadResult::Failed;
    int64_t size = -1;
    if (t.seek(h, 0, 2) == 0) size = t.tell(h);
    if (size > 0 && size <= MAX_ASSET_BYTES && t.seek(h, 0, 0) == 0) {
        if (!makeRoom(out, static_cast<size_t>(size))) {
            shortage = ENOMEM;
            result = ReadResult::ShortOfResources;
        } else {
            int64_t got = t.read(out.data(), static_cast<size_t>(size), 1, h);
            // Loose files answer in elements (1), archive members in bytes.
            if (got == 1 || got == size) result = ReadResult::Ok;
        }
    }
    t.close(h);
    if (result != ReadResult::Ok) out.clear();
    return result;
}

void logLoadFailure(const char* sjisPath, const std::string& why) {
    std::string line = sjisPath ? sjisToUtf8(sjisPath) : std::string("(null)");
    line += ": ";
    line += why;
    KitLogLine(line.c_str());
}

}  // namespace

bool readAssetFile(const char* sjisPath, std::vector<uint8_t>& out) {
    int shortage = 0;
    ReadResult result = readWhole(sjisPath, out, shortage);
    if (result == ReadResult::Ok) return true;
    if (!kit.filesInstalled) {
        logLoadFailure(sjisPath, "cannot load: no file system");
    } else if (result == ReadResult::ShortOfResources) {
        loadShortage(sjisToUtf8(sjisPath), std::strerror(shortage));
    } else {
        logLoadFailure(sjisPath, result == ReadResult::NotFound ? "file not found" : "file could not be read");
    }
    return false;
}

void logUndecodable(const char* sjisPath, const char* expected, const std::string& why) {
    logLoadFailure(sjisPath, std::string("not ") + expected + " (" + why + ")");
}
