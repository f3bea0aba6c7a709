// The table of file operations through which the kit reads every asset byte.
// The asset archive fills it at KitInit; the kit never opens an asset itself.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest file the kit reads whole into memory. No asset of the game comes
// near it; a larger size is a damaged or hostile file. The file system checks
// sizes against it too, so that it never unpacks or allocates what the kit
// would refuse anyway.
constexpr int64_t MAX_ASSET_BYTES = 256LL * 1024 * 1024;

// A file handle of the table; 0 means the open failed.
using FileHandle = int32_t;

struct FileFunctionSet {
    FileHandle (*open)(const char* sjisPath, int async, int unused);
    int (*close)(FileHandle h);
    int64_t (*tell)(FileHandle h);
    int (*seek)(FileHandle h, int64_t offset, int origin);  // origin 0 start, 1 position, 2 end
    // Archive members answer in bytes, loose files in whole elements; callers
    // that read one element of n bytes get n or nothing from both.
    int64_t (*read)(void* buffer, size_t elementSize, size_t elementCount, FileHandle h);
    int (*eof)(FileHandle h);  // -1 at the end, else 0
    int (*idle)(FileHandle h);
    int (*setDir)(const char* sjisPath);
    int (*getDir)(char* buffer256);
    void* findFirst;  // never called here
    void* findNext;
    void* findClose;
};

// The file system the kit installs at KitInit and takes down at KitEnd:
// start fills the table (it runs before the kit reads anything), end releases
// whatever the file system still holds.
using FileSystemStart = void (*)(FileFunctionSet* table);
using FileSystemEnd = void (*)();
void KitSetFileSystem(FileSystemStart start, FileSystemEnd end);

// The table in force (between KitInit and KitEnd), for the kit's loaders.
const FileFunctionSet* KitFileFunctions();

// The file system says so when an operation failed for want of descriptors or
// memory rather than because the file is missing or bad: the errno it got
// (EMFILE, ENFILE, ENOMEM; any other is passed over). The kit asks after an
// open that failed, on the thread that opened, and logs that load as short of
// resources instead of as not found.
void KitNoteFileShortage(int errnoValue);

// Appends one line to the kit's Log.txt (UTF-8 text, no newline needed).
void KitLogLine(const char* utf8Text);
