// Shared helpers of the archive tests: temporary folders, Shift-JIS strings
// and archives built in memory.
#pragma once

#include "archive_writer.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Shift-JIS bytes of a UTF-8 literal.
std::string sj(const char* utf8);
Bytes bytesOf(const std::string& text);
Bytes patternBytes(size_t size, uint32_t seed);

// A fresh folder under /tmp, removed at the end; optionally the current
// directory while it lives.
struct TempDir {
    explicit TempDir(bool enter = true);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;          // native, UTF-8
    std::string windowsPath;   // Shift-JIS, "C:\tmp\..."
    std::string previousDirectory;
    // Writes a file below the folder (UTF-8 relative path with '/'), making folders.
    void write(const std::string& relative, const Bytes& bytes) const;
    std::string native(const std::string& relative) const { return path + "/" + relative; }
};

PackMember fileMember(const char* utf8Name, Bytes data);
PackMember dirMember(const char* utf8Name, std::vector<PackMember> children);
PackMember rootMember(std::vector<PackMember> children);

// The scrambled archive of a tree; patches are applied before scrambling.
Bytes makeArchive(const PackMember& root, const PackOptions& options = {}, const std::vector<ArchivePatch>& patches = {},
                  ArchiveLayout* layout = nullptr);
// The absolute offset of a member's file entry in a layout (path in UTF-8, '\' separated).
uint32_t entryOffset(const ArchiveLayout& layout, const char* utf8Path);
