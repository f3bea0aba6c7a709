// The kit's file operations, aware of archives: an open that an archive
// serves reads the archive's member, any other reads the loose file, and both
// come back as one kind of handle.
#pragma once

#include "archive/archive_log.h"
#include "archive/archive_reader.h"
#include "platform/file_functions.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t FILE_HANDLE_TAG = 0xF0000000;

struct OpenFileRecord {
    int32_t inArchive = 0;  // 1: a member of an archive; 0: a loose file
    PlainFileOwner plainFile;
    int32_t archiveIndex = 0;
    ArchiveFile archiveFile;
};

// Registers the archive-aware file system with the kit; call before KitInit.
void useArchiveFileSystem();

// Empties both tables (closing whatever a previous run left open) and forgets
// the folders that stood in for drives, so a new start logs them anew; 0.
int initArchiveManager();
// Closes the archives that no open file holds; 0.
int endArchiveManager();
void installFileFunctions(FileFunctionSet* table);

FileHandle archiveAwareOpen(const char* path, int async, int unused);
int archiveAwareClose(FileHandle handle);
int64_t archiveAwareTell(FileHandle handle);
int archiveAwareSeek(FileHandle handle, int64_t offset, int origin);
// A member answers in bytes (possibly part of an element), a loose file in
// whole elements.
int64_t archiveAwareRead(void* buffer, size_t elementSize, size_t elementCount, FileHandle handle);
int archiveAwareEof(FileHandle handle);
int archiveAwareIdle(FileHandle handle);
int archiveAwareSetDir(const char* path);
int archiveAwareGetDir(char* buffer256);

// For tests: a number of record allocations to fail from now on.
void failRecordAllocations(int count);
