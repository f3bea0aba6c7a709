/*
 * Wraps a native handle as a PlainFile whose position and end flag are kept here rather than asked
 * of the system. The size is read once at open, so reads are clamped to it and a file that grows
 * later is not seen growing. A seek moves both the handle and the kept position, and a read
 * advances the kept position by the bytes actually read.
 */
#include "archive/plain_file.h"

#include "platform/file_functions.h"

#include <cerrno>
#include <new>

PlainFile* plainOpen(const char* sjisPath) {
    WinHandle h = winOpenForReading(sjisPath);
    if (h == WIN_INVALID_HANDLE) return nullptr;
    uint64_t size = 0;
    if (!winGetFileSize(h, size)) {
        winCloseHandle(h);
        return nullptr;
    }
    PlainFile* file = new (std::nothrow) PlainFile{h, 0, 0, size};
    // On failure the handle is closed and null returned.
    if (!file) {
        KitNoteFileShortage(ENOMEM);
        winCloseHandle(h);
    }
    return file;
}

int plainClose(PlainFile* file) {
    bool closed = winCloseHandle(file->handle);
    delete file;
    return closed ? 0 : -1;
}

int64_t plainTell(const PlainFile* file) { return static_cast<int64_t>(file->position); }

int plainSeek(PlainFile* file, int64_t offset, int origin) {
    int64_t base = origin == 1 ? static_cast<int64_t>(file->position) : origin == 2 ? static_cast<int64_t>(file->size) : 0;
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target) || !winSetFilePointer(file->handle, target)) return -1;
    file->position = static_cast<uint64_t>(target);
    file->atEnd = 0;
    return 0;
}

uint64_t plainRead(void* buffer, uint64_t elementSize, uint64_t elementCount, PlainFile* file) {
    if (elementSize == 0) return 0;
    // A position past the end (after a seek there) reads like the end.
    if (file->position >= file->size) {
        file->atEnd = 1;
        return 0;
    }
    uint64_t left = file->size - file->position;
    // Only whole elements are read: size 10, position 3, element 4 leaves 7 bytes, so one element
    // of 4 bytes.
    if (elementCount > left / elementSize) elementCount = left / elementSize;
    if (elementCount == 0) {
        file->atEnd = 1;
        return 0;
    }
    uint64_t got = 0;
    bool ok = winReadFile(file->handle, buffer, elementSize * elementCount, got);
    // The position follows the bytes read even when a read stops inside an element; the result
    // counts only whole elements, and 0 when the read failed.
    file->position += got;
    return ok ? got / elementSize : 0;
}

int plainEof(const PlainFile* file) { return file->atEnd ? -1 : 0; }
