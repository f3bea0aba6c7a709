// Builds archive files: a tree of members laid out as header, data area and
// table block, then scrambled with the archive key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackMember {
    std::string name;  // Shift-JIS, as stored
    bool isDirectory = false;
    std::vector<uint8_t> data;
    std::vector<PackMember> children;
};

enum class PackKey { Derived, Fallback, String };

struct PackOptions {
    int version = 3;          // 0 to 3; below 2 every member is stored
    bool forcePack = false;   // pack even where it does not save bytes
    bool storeAll = false;    // never pack
    PackKey key = PackKey::Derived;
    std::string keyString;    // for PackKey::String
};

// Absolute offsets of the parts of an archive, for patching fields.
struct ArchiveLayout {
    uint32_t dataOffset = 0;
    uint32_t tableOffset = 0;
    uint32_t fileTableOffset = 0;  // absolute
    uint32_t dirTableOffset = 0;   // absolute
    uint32_t entrySize = 0;
    // Absolute offset of each member's file entry, in table order, with the
    // member's path ("SUB\A.JPG", Shift-JIS).
    std::vector<std::pair<std::string, uint32_t>> entries;
};

// The most bytes a member may hold (its size field is 32 bits wide).
constexpr uint64_t MAX_MEMBER_SIZE = UINT32_MAX;

// Reads a folder (UTF-8 names on disk) into a tree, in byte order of the
// Shift-JIS names. Fails, naming the file, on a name that is not valid CP932,
// on two names of one folder that differ only in the case of a-z, on a path
// longer than the game can open, on a member larger than MAX_MEMBER_SIZE
// (known from its size before it is read) and on a file that cannot be read.
// The file leaveOut (a native path; the archive being written) is never packed,
// whatever name it has in the folder, and neither is a temporary file of the
// tools (one a killed run left). What is not a regular file or a folder
// (FIFOs, devices, sockets, dangling links) is skipped and told in skipped,
// one line each.
bool loadFolder(const std::string& utf8Folder, PackMember& root, std::string& error,
                const std::string& leaveOut = "", std::vector<std::string>* skipped = nullptr);

// The whole of a regular file, when it is no larger than limit; otherwise
// false with a message naming the file. Never blocks on a FIFO.
bool readWholeFile(const std::string& nativePath, uint64_t limit, std::vector<uint8_t>& bytes, std::string& error);

// The archive unscrambled; fails when names collide or sizes do not fit.
bool buildArchiveImage(const PackMember& root, const PackOptions& options, std::vector<uint8_t>& image,
                       ArchiveLayout& layout, std::string& error);
void scrambleArchiveImage(std::vector<uint8_t>& image, const PackOptions& options);

// Field patch: little-endian value of 1, 2 or 4 bytes at an absolute offset.
struct ArchivePatch {
    uint64_t offset;
    int size;
    uint32_t value;
};
bool applyPatch(std::vector<uint8_t>& image, const ArchivePatch& patch);
