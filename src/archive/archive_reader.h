// Archive files: the table of open archives, the scrambled tables of one
// archive, name lookup and the members' bytes. Every offset, count and size
// read from a file is checked against the file and its table block before use.
#pragma once

#include "archive/archive_key.h"
#include "archive/plain_file.h"

#include <cstdint>

constexpr int MAX_OPEN_ARCHIVES = 512;
constexpr int MAX_OPEN_FILES = 512;
constexpr int ARCHIVE_PATH_SIZE = 256;
constexpr int NAME_KEY_SIZE = 1024;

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
    ArchiveHeader header;
    PlainFile* source;     // open for the archive's whole life
    uint8_t* tableBlock;   // the whole unscrambled table block
    uint64_t fileSize;
    uint32_t fileTable;    // offsets in the table block; the name table is at 0
    uint32_t dirTable;
    uint32_t nameTable;
    uint32_t currentDir;   // offset in the directory table; the root between walks
    uint8_t key[ARCHIVE_KEY_SIZE];
};

struct ArchiveSlot {
    int32_t refCount;  // open members holding the archive; 0 = cached
    ArchiveState state;
    char path[ARCHIVE_PATH_SIZE];
};

struct ArchiveFile {
    ArchiveState* archive;
    const uint8_t* entry;  // in the archive's table block
    uint8_t* decoded;      // a packed member's whole contents; null when stored
    int32_t atEnd;
    int64_t position;      // 0 .. dataSize
    uint64_t dataSize;
    uint64_t dataStart;    // absolute file offset of a stored member's bytes
};

struct NameKey {
    uint8_t upperName[NAME_KEY_SIZE];
    uint16_t byteSum;
    uint16_t wordCount;
};

struct OpenFileRecord;

struct ArchiveManager {
    ArchiveSlot* archives[MAX_OPEN_ARCHIVES];
    int32_t archiveCount;
    OpenFileRecord* files[MAX_OPEN_FILES];
    int32_t fileCount;
    char lastArchivePath[ARCHIVE_PATH_SIZE];
    int32_t lastPrefixLength;
    int32_t lastArchiveIndex;
};

extern ArchiveManager archiveManager;

int acquireArchive(const char* path, int slotHint);
int releaseArchive(int slot);
int purgeArchives();

int openArchiveFile(ArchiveState* state, const char* path, const char* keyString);
int closeArchiveState(ArchiveState* state);
// Reads length bytes as one element at the file's position and unscrambles
// them as lying at offset (-1: the file's position). 0, or -1 on a short read.
int readUnscrambled(void* buffer, uint64_t length, PlainFile* file, const uint8_t key[ARCHIVE_KEY_SIZE], int64_t offset);

// Length of the name read (up to its end or a backslash), or -1 when it does
// not fit a key.
int makeNameKey(const char* name, NameKey* key);
int enterSubdirectory(ArchiveState* state, const NameKey* key);
int changeArchiveDir(ArchiveState* state, const char* path);
const uint8_t* findFileEntry(ArchiveState* state, const char* innerPath);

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
