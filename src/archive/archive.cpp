/*
 * Implements the kit's file functions over a fixed table of open-file records. An open first asks
 * locateArchive whether some archive serves the path; if one does, the record reads that archive's
 * member and keeps a hold on the archive until it is closed, otherwise it wraps a loose file. A
 * handle is the slot index with FILE_HANDLE_TAG set, so 0 stays free to mean failure.
 * useArchiveFileSystem hands startFileSystem and endFileSystem to the kit, which set up and tear
 * down the manager around its run.
 */
#include "archive/archive.h"

#include "archive/archive_log.h"
#include "archive/archive_path.h"
#include "archive/winfile.h"

#include <cerrno>
#include <new>

// The one manager, also read and updated by locateArchive; constinit gives it its starting state
// before any code runs.
constinit ArchiveManager archiveManager;

namespace {

// Set by failRecordAllocations; each forced failure uses up one.
int allocationsToFail = 0;

std::unique_ptr<OpenFileRecord> newRecord() {
    if (allocationsToFail > 0) {
        --allocationsToFail;
        return nullptr;
    }
    // The nothrow new yields null when memory runs out, which the open treats the same as a forced
    // failure.
    return std::unique_ptr<OpenFileRecord>(new (std::nothrow) OpenFileRecord{});
}

// The open file a handle names, or null.
OpenFileRecord* recordOf(FileHandle handle) {
    // Only the tag bits are cleared and the rest is the slot: 0xF0000002 names slot 2, and a slot
    // past the table or an empty one gives null, so tell, seek, read and eof answer -1.
    uint32_t index = static_cast<uint32_t>(handle) & ~FILE_HANDLE_TAG;
    return index < static_cast<uint32_t>(MAX_OPEN_FILES) ? archiveManager.files[index].get() : nullptr;
}

// The record's member or loose file closes with it.
void closeRecord(int index) {
    // The slot must be filled, which archiveAwareClose checks first; the archive is released while
    // the record still holds its index.
    std::unique_ptr<OpenFileRecord>& r = archiveManager.files[index];
    if (r->inArchive) releaseArchive(r->archiveIndex);
    r.reset();
    --archiveManager.fileCount;
}

// The kit passes its function table here when it starts the file system.
void startFileSystem(FileFunctionSet* table) {
    initArchiveManager();
    installFileFunctions(table);
}

void endFileSystem() { endArchiveManager(); }

}  // namespace

void useArchiveFileSystem() { KitSetFileSystem(startFileSystem, endFileSystem); }

// Whatever a previous run left open closes as its slot is emptied.
int initArchiveManager() {
    archiveManager = ArchiveManager{};
    winForgetStandInDrives();
    return 0;
}

int endArchiveManager() { return purgeArchives(); }

void installFileFunctions(FileFunctionSet* table) {
    *table = FileFunctionSet{};
    // Any entry not set below keeps the value FileFunctionSet{} gave it.
    table->open = archiveAwareOpen;
    table->close = archiveAwareClose;
    table->tell = archiveAwareTell;
    table->seek = archiveAwareSeek;
    table->read = archiveAwareRead;
    table->eof = archiveAwareEof;
    table->idle = archiveAwareIdle;
    table->setDir = archiveAwareSetDir;
    table->getDir = archiveAwareGetDir;
}

FileHandle archiveAwareOpen(const char* path, int, int) {
    ArchiveManager& m = archiveManager;
    if (m.fileCount >= MAX_OPEN_FILES) {
        archiveLogLine("同時に開けるファイルの数が限界を超えました");
        // 0 is the failure handle; no slot or count changes.
        return 0;
    }
    // fileCount counts the filled slots, so below MAX_OPEN_FILES this search stops at an empty one
    // inside the table.
    int index = 0;
    while (m.files[index]) ++index;
    std::unique_ptr<OpenFileRecord> r = newRecord();
    if (!r) {
        KitNoteFileShortage(ENOMEM);
        archiveLogLine("ファイルの情報を格納するメモリの確保に失敗しました");
        return 0;
    }
    char innerPath[ARCHIVE_PATH_SIZE];
    bool opened;
    // A 0 from locateArchive means an archive serves the path, and that archive is now held at
    // r->archiveIndex.
    if (path && locateArchive(path, &r->archiveIndex, nullptr, innerPath) == 0) {
        // A serving archive that lacks the member fails the open: the loose
        // file is not tried.
        r->inArchive = 1;
        opened = archiveFileOpen(&r->archiveFile, &m.archives[r->archiveIndex]->state, innerPath) == 0;
        // The hold is given back at once, since the record is freed on return and no close will
        // follow.
        if (!opened) releaseArchive(r->archiveIndex);
    } else {
        r->inArchive = 0;
        // A null path opens nothing and fails the open.
        r->plainFile.reset(path ? plainOpen(path) : nullptr);
        opened = r->plainFile != nullptr;
    }
    if (!opened) return 0;
    // Only a successful open takes a slot and counts, so a failed one leaves the table as it was.
    m.files[index] = std::move(r);
    ++m.fileCount;
    // Slot 3, for example, becomes the handle 0xF0000003.
    return static_cast<FileHandle>(FILE_HANDLE_TAG | static_cast<uint32_t>(index));
}

int archiveAwareClose(FileHandle handle) {
    // An unknown handle fails with -1 and changes nothing.
    if (!recordOf(handle)) return -1;
    closeRecord(static_cast<int>(static_cast<uint32_t>(handle) & ~FILE_HANDLE_TAG));
    return 0;
}

int64_t archiveAwareTell(FileHandle handle) {
    OpenFileRecord* r = recordOf(handle);
    if (!r) return -1;
    return r->inArchive ? archiveFileTell(&r->archiveFile) : plainTell(r->plainFile.get());
}

int archiveAwareSeek(FileHandle handle, int64_t offset, int origin) {
    OpenFileRecord* r = recordOf(handle);
    if (!r) return -1;
    return r->inArchive ? archiveFileSeek(&r->archiveFile, offset, origin) : plainSeek(r->plainFile.get(), offset, origin);
}

int64_t archiveAwareRead(void* buffer, size_t elementSize, size_t elementCount, FileHandle handle) {
    OpenFileRecord* r = recordOf(handle);
    if (!r) return -1;
    if (!r->inArchive) return static_cast<int64_t>(plainRead(buffer, elementSize, elementCount, r->plainFile.get()));
    // More than any member holds reads up to the member's end.
    uint64_t bytes;
    // Sizes whose product does not fit, such as 2^33 by 2^32, are taken as UINT64_MAX.
    if (__builtin_mul_overflow(static_cast<uint64_t>(elementSize), static_cast<uint64_t>(elementCount), &bytes))
        bytes = UINT64_MAX;
    return archiveFileRead(&r->archiveFile, buffer, bytes);
}

int archiveAwareEof(FileHandle handle) {
    OpenFileRecord* r = recordOf(handle);
    if (!r) return -1;
    return r->inArchive ? archiveFileEof(&r->archiveFile) : plainEof(r->plainFile.get());
}

// Every handle reports 1, whatever it names.
int archiveAwareIdle(FileHandle) { return 1; }

int archiveAwareSetDir(const char* path) {
    // The result of the change is not checked; the call always answers 0.
    winSetCurrentDirectory(path);
    return 0;
}

int archiveAwareGetDir(char* buffer256) {
    // A directory that cannot be read or is too long leaves the buffer empty
    // rather than unset.
    uint32_t length = winGetCurrentDirectory(ARCHIVE_PATH_SIZE, buffer256);
    // A length of ARCHIVE_PATH_SIZE or more counts as too long.
    if (length == 0 || length >= static_cast<uint32_t>(ARCHIVE_PATH_SIZE)) buffer256[0] = '\0';
    return 0;
}

// The count replaces any earlier one; 0 stops the forced failures.
void failRecordAllocations(int count) { allocationsToFail = count; }
