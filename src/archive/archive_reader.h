// Archive files: the table of open archives, the scrambled tables of one
// archive, name lookup and the members' bytes. Every offset, count and size
// read from a file is checked against the file and its table block before use.
// What an archive or a member holds (its open file, its table block, a packed
// member's contents, the slots of the table) is held by owners that close and
// free it when they go; closing only empties them.
#pragma once

#include "archive/archive_key.h"
#include "archive/archive_name_key.h"
#include "archive/plain_file.h"

#include <cstdint>
#include <memory>

constexpr int MAX_OPEN_ARCHIVES = 512;
constexpr int MAX_OPEN_FILES = 512;
constexpr int ARCHIVE_PATH_SIZE = 256;

struct ArchiveHeader {
    uint16_t signature;
    uint16_t version;
    uint32_t tableSize;
    uint32_t dataOffset;
    uint32_t tableOffset;
    uint32_t fileTableOffset;
    uint32_t dirTableOffset;
};

struct ArchiveState {
    ArchiveHeader header{};
    PlainFileOwner source;                  // open for the archive's whole life
    std::unique_ptr<uint8_t[]> tableBlock;  // the whole unscrambled table block
    uint64_t fileSize = 0;
    uint32_t fileTable = 0;   // offsets in the table block; the name table is at 0
    uint32_t dirTable = 0;
    uint32_t nameTable = 0;
    uint32_t currentDir = 0;  // offset in the directory table; the root between walks
    uint8_t key[ARCHIVE_KEY_SIZE] = {};
};

struct ArchiveSlot {
    int32_t refCount = 0;  // open members holding the archive; 0 = cached
    ArchiveState state;
    char path[ARCHIVE_PATH_SIZE] = {};
};

struct ArchiveFile {
    ArchiveState* archive = nullptr;
    const uint8_t* entry = nullptr;       // in the archive's table block
    std::unique_ptr<uint8_t[]> decoded;   // a packed member's whole contents; null when stored
    int32_t atEnd = 0;
    int64_t position = 0;   // 0 .. dataSize
    uint64_t dataSize = 0;
    uint64_t dataStart = 0;  // absolute file offset of a stored member's bytes
    // Stated larger than any file the kit reads: its size is told, its bytes
    // are never unpacked nor read.
    bool tooLarge = false;
};

struct OpenFileRecord;  // one open file of the kit's file table (archive.h)

// The tables of open archives and open files. An empty slot is null; a filled
// one owns its archive or file, which closes when the slot is emptied.
struct ArchiveManager {
    std::unique_ptr<ArchiveSlot> archives[MAX_OPEN_ARCHIVES];
    int32_t archiveCount = 0;
    std::unique_ptr<OpenFileRecord> files[MAX_OPEN_FILES];
    int32_t fileCount = 0;
    char lastArchivePath[ARCHIVE_PATH_SIZE] = {};
    int32_t lastPrefixLength = 0;
    int32_t lastArchiveIndex = 0;
};

// Defined beside the file table (archive.cpp), where an open file is a
// complete type.
extern ArchiveManager archiveManager;

int acquireArchive(const char* path, int slotHint);
int releaseArchive(int slot);
int purgeArchives();

int openArchiveFile(ArchiveState* state, const char* path, const char* keyString);
// Closes the file, frees the table block and empties the state; 0.
int closeArchiveState(ArchiveState* state);
// Reads length bytes as one element at the file's position and unscrambles
// them as lying at offset (-1: the file's position). 0, or -1 on a short read.
int readUnscrambled(void* buffer, uint64_t length, PlainFile* file, const uint8_t key[ARCHIVE_KEY_SIZE], int64_t offset);

int enterSubdirectory(ArchiveState* state, const NameKey* key);
int changeArchiveDir(ArchiveState* state, const char* path);
const uint8_t* findFileEntry(ArchiveState* state, const char* innerPath);

// A member stated larger than MAX_ASSET_BYTES (or packed into a larger block)
// opens and tells its size, but is never unpacked and reads nothing: the kit
// refuses it by that size, with nothing allocated for it.
int archiveFileOpen(ArchiveFile* file, ArchiveState* state, const char* innerPath);
int64_t archiveFileRead(ArchiveFile* file, void* buffer, uint64_t count);
int archiveFileSeek(ArchiveFile* file, int64_t offset, int origin);
int64_t archiveFileTell(const ArchiveFile* file);
int archiveFileEof(const ArchiveFile* file);
int archiveFileClose(ArchiveFile* file);

// Calls visit with the inner path (upper case) of every file member, walking at
// most 32 directories deep; for tools and fuzzing.
using ArchiveMemberVisitor = void (*)(const char* innerPath, void* user);
void forEachArchiveMember(ArchiveState* state, ArchiveMemberVisitor visit, void* user);
