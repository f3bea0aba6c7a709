// Loads that failed for want of descriptors or memory. The game cannot tell
// them from a missing file and plays on; a run that has to come out the same
// every time must know, since the same run with enough of both would differ.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/file_functions.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

namespace {

// Noted by the file system on the thread that opens, read back by the kit
// right after the open on the same thread.
thread_local int fileShortage = 0;

// Pictures are decoded on workers: the first shortage is kept under a lock.
std::mutex shortageMutex;
bool shortageSeen = false;
std::string shortageFile;
std::string shortageWhy;

}  // namespace

bool isShortageErrno(int errnoValue) { return errnoValue == EMFILE || errnoValue == ENFILE || errnoValue == ENOMEM; }

bool saysOutOfMemory(const char* libraryError) {
    if (!libraryError) return false;
    std::string lower = libraryError;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("out of memory") != std::string::npos;
}

void KitNoteFileShortage(int errnoValue) {
    if (isShortageErrno(errnoValue)) fileShortage = errnoValue;
}

int takeFileShortage() {
    const int noted = fileShortage;
    fileShortage = 0;
    return noted;
}

void keepShortage(const std::string& utf8File, const std::string& why) {
    std::lock_guard<std::mutex> lock(shortageMutex);
    if (shortageSeen) return;
    shortageSeen = true;
    shortageFile = utf8File;
    shortageWhy = why;
}

void loadShortage(const std::string& utf8File, const std::string& why) {
    const std::string line = utf8File + ": cannot load for want of resources: " + why;
    KitLogLine(line.c_str());
    keepShortage(utf8File, why);
}

void forgetLoadShortages() {
    std::lock_guard<std::mutex> lock(shortageMutex);
    shortageSeen = false;
    shortageFile.clear();
    shortageWhy.clear();
}

bool KitFirstLoadShortage(std::string& fileUtf8, std::string& why) {
    {
        std::lock_guard<std::mutex> lock(shortageMutex);
        if (shortageSeen) {
            fileUtf8 = shortageFile;
            why = shortageWhy;
            return true;
        }
    }
    // Without a converter no path can be spelled, so every load fails as if
    // its file were missing. The game's title is converted once for the
    // process: such a failure stays told for every later run.
    if (int converter = conversionShortage()) {
        fileUtf8.clear();
        why = std::string("no converter between Shift-JIS and UTF-8 could be opened: ") + std::strerror(converter);
        return true;
    }
    return false;
}
