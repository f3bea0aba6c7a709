// Loose files: opened for reading, read in whole elements like a stream of
// records, with the size taken once at open and the position kept here.
#pragma once

#include "archive/winfile.h"

#include <cstdint>
#include <memory>

struct PlainFile {
    WinHandle handle;
    int32_t atEnd;      // a read found nothing more; cleared only by a seek
    uint64_t position;  // of the next read
    uint64_t size;
};

// Null when the file cannot be opened.
PlainFile* plainOpen(const char* sjisPath);
// 0, or -1 when the handle would not close; the PlainFile is freed either way.
int plainClose(PlainFile* file);
int64_t plainTell(const PlainFile* file);
// origin 0 from the start, 1 from the position, 2 from the end (others: from
// the start). 0, or -1 when the move is refused (a negative position). A
// position past the end is accepted.
int plainSeek(PlainFile* file, int64_t offset, int origin);
// Reads whole elements only; returns how many were read. Fewer bytes left than
// one element: nothing is read, the end flag is set, 0.
uint64_t plainRead(void* buffer, uint64_t elementSize, uint64_t elementCount, PlainFile* file);
int plainEof(const PlainFile* file);

// Holds an open loose file and closes it when the holder goes.
struct PlainFileCloser {
    void operator()(PlainFile* file) const { plainClose(file); }
};
using PlainFileOwner = std::unique_ptr<PlainFile, PlainFileCloser>;
