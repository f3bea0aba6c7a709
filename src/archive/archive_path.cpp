/*
 * Turns a path into one absolute, upper-cased, backslash-separated form, then searches it for an
 * archive that serves it. makeAbsolutePath resolves the path against the current directory,
 * dropping "." and applying "..". locateArchive tries each leading run of components with ".DXA"
 * added, and remembers the archive it finds, so later paths below the same directory skip the
 * search. Both read Shift-JIS pairs whole, so a trail byte of 0x5C is never taken for a separator
 * and is never upper-cased.
 */
#include "archive/archive_path.h"

#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "archive/winfile.h"

#include <cstring>

namespace {

constexpr size_t NORMALISED_SIZE = ARCHIVE_PATH_SIZE;
// The current directory leaves its room in these names.
static_assert(WIN_LONGEST_CURRENT_DIRECTORY + WIN_ROOM_FOR_RELATIVE_PATHS == NORMALISED_SIZE - 1);
// A longer component fails the whole path.
constexpr size_t MAX_COMPONENT = 259;
constexpr char ARCHIVE_EXTENSION[] = ".DXA";

// Set by tests to see each candidate archive path before it is tried.
ArchiveCandidateObserver candidateObserver = nullptr;

bool isSeparator(uint8_t b) { return b == '\\' || b == '/'; }

// A bounded string under construction; once too long it stays failed.
struct PathBuilder {
    // PathBuilder{} starts with an empty, zero-terminated text.
    char text[NORMALISED_SIZE];
    size_t length;
    bool overflow;

    void append(const char* bytes, size_t n) {
        // The >= keeps room for the terminating zero; after one append that does not fit, every
        // later append is ignored, even a short one.
        if (overflow || length + n >= NORMALISED_SIZE) {
            overflow = true;
            return;
        }
        std::memcpy(text + length, bytes, n);
        length += n;
        text[length] = '\0';
    }
};

// Position of the last backslash or colon that is not the trail byte of a
// Shift-JIS pair; -1 if none.
long lastCut(const char* s, size_t length) {
    long found = -1;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
    for (size_t i = 0; i < length; ++i) {
        // The trail byte of a pair is skipped, so it can never be the cut.
        if (isSjisLead(p[i]) && i + 1 < length) ++i;
        else if (p[i] == '\\' || p[i] == ':') found = static_cast<long>(i);
    }
    return found;
}

// True only when the last byte is a separator that is not a trail byte; an empty string gives
// false.
bool endsWithSeparator(const char* s, size_t length) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
    for (size_t i = 0; i < length; ++i) {
        if (isSjisLead(p[i]) && i + 1 < length) ++i;
        else if (i + 1 == length) return isSeparator(p[i]);
    }
    return false;
}

void applyComponent(PathBuilder& result, const char* component, size_t n) {
    // Applied to the text built so far: "C:\A\B" with ".." becomes "C:\A", then "C:"; a further
    // ".." finds only the colon and changes nothing, so a path never climbs above its root.
    if (n == 1 && component[0] == '.') return;
    if (n == 2 && component[0] == '.' && component[1] == '.') {
        long cut = lastCut(result.text, result.length);
        if (cut >= 0 && result.text[cut] == '\\') {
            result.length = static_cast<size_t>(cut);
            result.text[result.length] = '\0';
        }
        return;
    }
    result.append("\\", 1);
    result.append(component, n);
}

// The end of the component that starts at i: the next backslash that is not a
// trail byte, or the end.
size_t componentEnd(const uint8_t* p, size_t i) {
    while (p[i] && p[i] != '\\') i += (isSjisLead(p[i]) && p[i + 1]) ? 2 : 1;
    // The check on p[i + 1] keeps a lead byte at the very end from stepping past the terminator.
    return i;
}

void copyOut(char* out, const char* text) {
    // A null out means the caller does not want that part.
    if (out) std::memcpy(out, text, std::strlen(text) + 1);
}

}  // namespace

int makeAbsolutePath(const char* path, char out[256]) {
    char current[WIN_MAX_PATH];
    uint32_t currentLength = winGetCurrentDirectory(WIN_MAX_PATH, current);
    if (currentLength == 0 || currentLength >= WIN_MAX_PATH) return -1;
    // The current directory is upper-cased the same way as the components, so both sides of later
    // comparisons use one spelling.
    for (size_t i = 0; i < currentLength; ++i) {
        uint8_t b = static_cast<uint8_t>(current[i]);
        if (isSjisLead(b) && i + 1 < currentLength) ++i;
        else current[i] = static_cast<char>(upperAscii(b));
    }

    const uint8_t* p = reinterpret_cast<const uint8_t*>(path);
    PathBuilder result{};
    size_t i = 0;
    // A network path starts with two equal separators; a mixed pair is a
    // separator at the root followed by an empty component.
    if (isSeparator(p[0]) && p[1] == p[0]) {
        result.append("\\", 1);
        i = 2;
    } else if (isSeparator(p[0])) {
        // Root-relative: only the current drive's first two bytes are kept, so "\A" under
        // "C:\GAME" becomes "C:\A".
        result.append(current, currentLength < 2 ? currentLength : 2);
        i = 1;
    } else if (p[0] && p[1] == ':') {
        char drive[2] = {static_cast<char>(upperAscii(p[0])), ':'};
        result.append(drive, 2);
        // The rest is resolved from the drive's root: "d:x" becomes "D:\X".
        i = (p[2] == '\\') ? 3 : 2;
    } else {
        size_t n = currentLength;
        // A current directory of "C:\" gives "C:", so appending "\X" makes "C:\X" without a
        // doubled separator.
        if (endsWithSeparator(current, n)) --n;
        result.append(current, n);
    }

    char component[MAX_COMPONENT + 1];
    size_t n = 0;
    bool componentTooLong = false;
    for (;; ++i) {
        uint8_t b = p[i];
        if (b == 0 || isSeparator(b)) {
            // Runs of separators give empty components, which are skipped.
            if (n > 0) applyComponent(result, component, n);
            n = 0;
            if (b == 0) break;
            continue;
        }
        // A lead byte keeps its trail byte, even a 0x5C or a letter; a lead
        // byte at the very end is taken alone.
        bool pair = isSjisLead(b) && p[i + 1];
        size_t width = pair ? 2 : 1;
        if (n + width > MAX_COMPONENT) {
            componentTooLong = true;
            break;
        }
        component[n] = static_cast<char>(pair ? b : upperAscii(b));
        if (pair) component[n + 1] = static_cast<char>(p[++i]);
        n += width;
    }
    if (componentTooLong || result.overflow) return -1;
    // result.length is below NORMALISED_SIZE, so out must hold that many bytes.
    std::memcpy(out, result.text, result.length);
    out[result.length] = '\0';
    return 0;
}

int locateArchive(const char* path, int* slot, char* archivePath, char* innerPath) {
    ArchiveManager& m = archiveManager;
    char normalised[NORMALISED_SIZE];
    if (makeAbsolutePath(path, normalised) != 0) return -1;
    const size_t length = std::strlen(normalised);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(normalised);

    // The archive found last serves every path below its directory.
    size_t remembered = static_cast<size_t>(m.lastPrefixLength);
    // The byte after the remembered prefix must be a backslash, so with the prefix "C:\DATA\IMG",
    // "C:\DATA\IMGX\A" does not match; remembered < length keeps an inner path to return.
    if (remembered != 0 && remembered < length && std::memcmp(normalised, m.lastArchivePath, remembered) == 0 &&
        normalised[remembered] == '\\') {
        int found = acquireArchive(m.lastArchivePath, m.lastArchiveIndex);
        // If the remembered archive cannot be acquired, the lookup ends with -1 rather than
        // starting a fresh search.
        if (found < 0) return -1;
        *slot = found;
        copyOut(archivePath, m.lastArchivePath);
        // "C:\DATA\IMG\A.PNG" under the prefix "C:\DATA\IMG" gives the inner path "A.PNG".
        copyOut(innerPath, normalised + remembered + 1);
        return 0;
    }

    PathBuilder prefix{};
    size_t i = 0;
    // A network path keeps both leading backslashes in the prefix.
    if (p[0] == '\\' && p[1] == '\\') {
        prefix.append("\\\\", 2);
        i = 2;
    }
    for (;;) {
        size_t end = componentEnd(p, i);
        // The last component is never tried as an archive: for "C:\DATA\IMG\A.PNG" the candidates
        // are "C:.DXA", "C:\DATA.DXA" and "C:\DATA\IMG.DXA", and then the search fails with -1. An
        // empty component also ends it.
        if (end == i || p[end] == 0) return -1;
        prefix.append(normalised + i, end - i);
        PathBuilder candidate = prefix;
        candidate.append(ARCHIVE_EXTENSION, sizeof ARCHIVE_EXTENSION - 1);
        if (candidate.overflow) return -1;
        if (candidateObserver) candidateObserver(candidate.text);
        int found = acquireArchive(candidate.text, -1);
        if (found >= 0) {
            std::memcpy(m.lastArchivePath, candidate.text, candidate.length + 1);
            // The prefix length stored here excludes ".DXA", which is what the match above
            // compares against.
            m.lastPrefixLength = static_cast<int32_t>(prefix.length);
            m.lastArchiveIndex = found;
            *slot = found;
            copyOut(archivePath, m.lastArchivePath);
            copyOut(innerPath, normalised + end + 1);
            return 0;
        }
        // The separator readies the prefix for the next component.
        prefix.append("\\", 1);
        i = end + 1;
    }
}

// Null stops the reports.
void setArchiveCandidateObserver(ArchiveCandidateObserver observer) { candidateObserver = observer; }
