// The table of file operations through which every asset byte is read, and
// the kit's log file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/file_functions.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

namespace {

// No asset of the game comes near this; a larger size is a damaged file.
constexpr int64_t MAX_ASSET_BYTES = 256LL * 1024 * 1024;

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
// directory is later.
void startLog() {
    kit.logPath = currentDirectory() + "/Log.txt";
    if (FILE* f = std::fopen(kit.logPath.c_str(), "wb")) std::fclose(f);
}

void KitLogLine(const char* utf8Text) {
    if (kit.logPath.empty() || !utf8Text) return;
    FILE* f = std::fopen(kit.logPath.c_str(), "ab");
    if (!f) return;
    std::fputs(utf8Text, f);
    std::fputc('\n', f);
    std::fclose(f);
}

namespace {

enum class ReadResult { Ok, NotFound, Failed };

// Open, seek to the end, tell the size, rewind, read it whole, close.
ReadResult readWhole(const char* sjisPath, std::vector<uint8_t>& out) {
    out.clear();
    if (!sjisPath || !kit.filesInstalled) return ReadResult::NotFound;
    const FileFunctionSet& t = kit.files;
    FileHandle h = t.open(sjisPath, 0, 1);
    if (h == 0) return ReadResult::NotFound;
    ReadResult result = ReadResult::Failed;
    int64_t size = -1;
    if (t.seek(h, 0, 2) == 0) size = t.tell(h);
    if (size > 0 && size <= MAX_ASSET_BYTES && t.seek(h, 0, 0) == 0) {
        out.resize(static_cast<size_t>(size));
        int64_t got = t.read(out.data(), static_cast<size_t>(size), 1, h);
        // Loose files answer in elements (1), archive members in bytes.
        if (got == 1 || got == size) result = ReadResult::Ok;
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
    ReadResult result = readWhole(sjisPath, out);
    if (result == ReadResult::Ok) return true;
    if (!kit.filesInstalled) {
        logLoadFailure(sjisPath, "cannot load: no file system");
    } else {
        logLoadFailure(sjisPath, result == ReadResult::NotFound ? "file not found" : "file could not be read");
    }
    return false;
}

void logUndecodable(const char* sjisPath, const char* expected, const std::string& why) {
    logLoadFailure(sjisPath, std::string("not ") + expected + " (" + why + ")");
}
