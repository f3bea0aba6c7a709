#include "archive_writer.h"

#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_reader.h"
#include "lz_encoder.h"
#include "output_file.h"
#include "platform/sjis.h"
#include "printable.h"
#include "temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <new>
#include <set>

namespace fs = std::filesystem;

namespace {

// The reader's lookup key of a member name; false when the reader could never
// find the member (a backslash or a zero byte in the name, or too long a name).
bool lookupKey(const std::string& name, NameKey& key) {
    return makeNameKey(name.c_str(), &key) == static_cast<int>(name.size());
}

bool checkNames(const PackMember& dir, const std::string& where, std::string& error) {
    std::set<std::string> seen;
    for (const PackMember& m : dir.children) {
        NameKey key;
        if (!lookupKey(m.name, key)) {
            error = "name cannot be looked up in an archive: " + printable(sjisToUtf8(where + m.name));
            return false;
        }
        std::string folded(reinterpret_cast<const char*>(key.upperName), m.name.size());
        if (m.name.empty() || !seen.insert(folded).second) {
            error = "names collide when a-z are folded: " + printable(sjisToUtf8(where + m.name));
            return false;
        }
        if (m.isDirectory && !checkNames(m, where + m.name + "\\", error)) return false;
    }
    return true;
}

// The record of a name that checkNames has accepted.
void appendNameRecord(std::vector<uint8_t>& names, const std::string& name) {
    NameKey key;
    lookupKey(name, key);
    size_t at = names.size();
    names.resize(at + NAME_UPPER);
    writeLe16(names.data() + at + NAME_WORD_COUNT, key.wordCount);
    writeLe16(names.data() + at + NAME_BYTE_SUM, key.byteSum);
    names.insert(names.end(), key.upperName, key.upperName + static_cast<size_t>(key.wordCount) * 4);
    names.insert(names.end(), name.begin(), name.end());
    names.push_back(0);
}

// The longest member path the game can open. The whole path it opens, from
// the drive through the archive's folder to the member, stays below
// ARCHIVE_PATH_SIZE bytes, and the shortest such prefix is "C:\A\" (an archive
// A.DXA at the root).
constexpr size_t MAX_MEMBER_PATH = ARCHIVE_PATH_SIZE - 1 - 5;

// Files are told apart by device and inode, so a link to the archive being
// written is known for what it is.
struct FolderWalk {
    FileIdentity leaveOut;
    std::vector<std::string>* skipped;
};

const char* kindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::not_found: return "a link to nothing";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "neither a file nor a folder";
    }
}

// The tree of a folder, each level sorted; where is the folder's path in the
// archive (Shift-JIS, ending in a backslash, empty at the root). Names are
// checked for collisions by the caller.
bool readFolder(const std::string& utf8Folder, const std::string& where, FolderWalk& walk, PackMember& root,
                std::string& error) {
    root.isDirectory = true;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(fs::u8path(utf8Folder), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        error = "cannot read folder " + printable(utf8Folder) + ": " + ec.message();
        return false;
    }
    for (const fs::directory_entry& e : entries) {
        PackMember m;
        const std::string path = e.path().string();
        std::string utf8Name = e.path().filename().string();
        // A tool's temporary file is no member: one a pack killed outright
        // left behind, or one being written now.
        if (isTemporaryName(utf8Name)) {
            if (walk.skipped) walk.skipped->push_back(printable(path) + ": a temporary file of the tools");
            continue;
        }
        if (!utf8ToSjisChecked(utf8Name, m.name) || m.name.empty()) {
            error = "name is not valid Shift-JIS (CP932): " + printable(path);
            return false;
        }
        if (where.size() + m.name.size() > MAX_MEMBER_PATH) {
            error = "path longer than the game can open (" + std::to_string(MAX_MEMBER_PATH) +
                    " bytes in Shift-JIS): " + printable(path);
            return false;
        }
        // Links to files are packed as files; a link to a folder may loop
        // back into the tree, so it is refused.
        std::error_code typeError;
        fs::file_status status = e.status(typeError);
        if (typeError && status.type() != fs::file_type::not_found) {
            error = "cannot read " + printable(path) + ": " + typeError.message();
            return false;
        }
        if (fs::is_directory(status)) {
            if (e.is_symlink(typeError) || typeError) {
                error = "links to folders are not packed: " + printable(path);
                return false;
            }
            if (!readFolder(path, where + m.name + "\\", walk, m, error)) return false;
        } else if (fs::is_regular_file(status)) {
            if (walk.leaveOut.known && sameFile(identityOfFile(path), walk.leaveOut)) {
                if (walk.skipped) walk.skipped->push_back(printable(path) + ": the archive being written");
                continue;
            }
            if (!readWholeFile(path, MAX_MEMBER_SIZE, m.data, error)) return false;
        } else {
            if (walk.skipped) walk.skipped->push_back(printable(path) + ": " + kindOf(status.type()));
            continue;
        }
        root.children.push_back(std::move(m));
    }
    std::sort(root.children.begin(), root.children.end(),
              [](const PackMember& a, const PackMember& b) { return a.name < b.name; });
    return true;
}

// read(2) that goes on after a signal; -1 with errno on a fault.
ssize_t readSome(int fd, uint8_t* to, size_t size) {
    for (;;) {
        ssize_t got = ::read(fd, to, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Closes a file descriptor when it goes out of scope.
struct DescriptorCloser {
    void operator()(const int* fd) const { ::close(*fd); }
};

}  // namespace

bool readWholeFile(const std::string& nativePath, uint64_t limit, std::vector<uint8_t>& bytes, std::string& error) {
    // Not blocking when the name turns out to be a FIFO: only a regular file is read.
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + printable(nativePath) + ": " + std::strerror(errno);
        return false;
    }
    std::unique_ptr<const int, DescriptorCloser> closer(&fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + printable(nativePath) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot read " + printable(nativePath) + ": not a regular file";
        return false;
    }
    const std::string tooLarge = printable(nativePath) + " is larger than " + std::to_string(limit) + " bytes";
    if (static_cast<uint64_t>(st.st_size) > limit) {
        error = tooLarge;
        return false;
    }
    try {
        // The file is read into a buffer of the size it states; a file may grow
        // while it is read, and some (those of /proc) claim 0 bytes and hold
        // more, so the end is then found through a buffer on the stack: a
        // member costs what it holds, not a probe's worth more.
        bytes.assign(static_cast<size_t>(st.st_size), 0);
        size_t have = 0;
        while (have < bytes.size()) {
            ssize_t got = readSome(fd, bytes.data() + have, bytes.size() - have);
            if (got < 0) {
                error = "cannot read " + printable(nativePath) + ": " + std::strerror(errno);
                return false;
            }
            if (got == 0) break;
            have += static_cast<size_t>(got);
        }
        bytes.resize(have);
        uint8_t chunk[65536];
        for (;;) {
            ssize_t got = readSome(fd, chunk, sizeof chunk);
            if (got < 0) {
                error = "cannot read " + printable(nativePath) + ": " + std::strerror(errno);
                return false;
            }
            if (got == 0) break;
            if (static_cast<uint64_t>(got) > limit - bytes.size()) {
                error = tooLarge;
                return false;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        if (bytes.capacity() != bytes.size()) bytes.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read " + printable(nativePath);
        return false;
    }
    return true;
}

bool loadFolder(const std::string& utf8Folder, PackMember& root, std::string& error, const std::string& leaveOut,
                std::vector<std::string>* skipped) {
    FolderWalk walk{identityOfFile(leaveOut), skipped};
    return readFolder(utf8Folder, "", walk, root, error) && checkNames(root, "", error);
}

bool buildArchiveImage(const PackMember& root, const PackOptions& options, std::vector<uint8_t>& image,
                       ArchiveLayout& layout, std::string& error) {
    if (options.version < 0 || options.version > ARCHIVE_MAX_VERSION) {
        error = "version must be 0 to 3";
        return false;
    }
    if (!checkNames(root, "", error)) return false;
    const uint32_t entrySize = archiveEntrySize(static_cast<uint32_t>(options.version));
    const bool mayPack = options.version >= 2 && !options.storeAll;

    std::vector<uint8_t> data, names, files, dirs;
    struct Pending {
        const PackMember* dir;
        uint32_t recordOffset;
        uint32_t parentOffset;
        uint32_t ownEntry;
        std::string path;
    };
    std::deque<Pending> queue{{&root, 0, DIR_NO_PARENT, DIR_NO_PARENT, ""}};
    uint32_t nextDirRecord = DIR_RECORD_SIZE;
    std::vector<std::pair<std::string, uint32_t>> entryOffsets;  // relative to the file table
    while (!queue.empty()) {
        Pending p = queue.front();
        queue.pop_front();
        uint32_t first = static_cast<uint32_t>(files.size());
        uint8_t record[DIR_RECORD_SIZE];
        writeLe32(record + DIR_RESERVED, p.ownEntry);
        writeLe32(record + DIR_PARENT_OFFSET, p.parentOffset);
        writeLe32(record + DIR_ENTRY_COUNT, static_cast<uint32_t>(p.dir->children.size()));
        writeLe32(record + DIR_FIRST_ENTRY_OFFSET, first);
        dirs.resize(std::max<size_t>(dirs.size(), p.recordOffset + DIR_RECORD_SIZE));
        std::copy(record, record + DIR_RECORD_SIZE, dirs.begin() + p.recordOffset);
        for (const PackMember& m : p.dir->children) {
            uint32_t entryAt = static_cast<uint32_t>(files.size());
            files.resize(files.size() + entrySize, 0);
            uint8_t* e = files.data() + entryAt;
            writeLe32(e + ENTRY_NAME_OFFSET, static_cast<uint32_t>(names.size()));
            appendNameRecord(names, m.name);
            entryOffsets.emplace_back(p.path + m.name, entryAt);
            if (m.isDirectory) {
                writeLe32(e + ENTRY_ATTRIBUTES, ATTRIBUTE_DIRECTORY);
                writeLe32(e + ENTRY_DATA_OFFSET, nextDirRecord);
                if (entrySize == ENTRY_SIZE) writeLe32(e + ENTRY_PACKED_SIZE, ENTRY_STORED);
                queue.push_back({&m, nextDirRecord, p.recordOffset, entryAt, p.path + m.name + "\\"});
                nextDirRecord += DIR_RECORD_SIZE;
                continue;
            }
            if (m.data.size() > UINT32_MAX) {
                error = "member too large: " + printable(sjisToUtf8(p.path + m.name));
                return false;
            }
            writeLe32(e + ENTRY_ATTRIBUTES, ATTRIBUTE_ARCHIVE);
            writeLe32(e + ENTRY_DATA_OFFSET, static_cast<uint32_t>(data.size()));
            writeLe32(e + ENTRY_DATA_SIZE, static_cast<uint32_t>(m.data.size()));
            std::vector<uint8_t> packed;
            if (mayPack && !m.data.empty()) {
                packed = encodePacked(m.data.data(), m.data.size());
                if (!options.forcePack && packed.size() >= m.data.size()) packed.clear();
            }
            if (entrySize == ENTRY_SIZE)
                writeLe32(e + ENTRY_PACKED_SIZE, packed.empty() ? ENTRY_STORED : static_cast<uint32_t>(packed.size()));
            const std::vector<uint8_t>& bytes = packed.empty() ? m.data : packed;
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
    }

    uint64_t total = ARCHIVE_HEADER_SIZE + data.size() + names.size() + files.size() + dirs.size();
    if (total > UINT32_MAX) {
        error = "archive larger than 4 GB";
        return false;
    }
    layout = ArchiveLayout{};
    layout.dataOffset = ARCHIVE_HEADER_SIZE;
    layout.tableOffset = static_cast<uint32_t>(ARCHIVE_HEADER_SIZE + data.size());
    uint32_t fileTable = static_cast<uint32_t>(names.size());
    uint32_t dirTable = static_cast<uint32_t>(names.size() + files.size());
    layout.fileTableOffset = layout.tableOffset + fileTable;
    layout.dirTableOffset = layout.tableOffset + dirTable;
    layout.entrySize = entrySize;
    for (auto& [path, at] : entryOffsets) layout.entries.emplace_back(path, layout.fileTableOffset + at);

    image.assign(ARCHIVE_HEADER_SIZE, 0);
    image[0] = ARCHIVE_SIGNATURE_0;
    image[1] = ARCHIVE_SIGNATURE_1;
    writeLe16(image.data() + HEADER_VERSION, static_cast<uint16_t>(options.version));
    writeLe32(image.data() + HEADER_TABLE_SIZE, static_cast<uint32_t>(names.size() + files.size() + dirs.size()));
    writeLe32(image.data() + HEADER_DATA_OFFSET, layout.dataOffset);
    writeLe32(image.data() + HEADER_TABLE_OFFSET, layout.tableOffset);
    writeLe32(image.data() + HEADER_FILE_TABLE_OFFSET, fileTable);
    writeLe32(image.data() + HEADER_DIR_TABLE_OFFSET, dirTable);
    image.insert(image.end(), data.begin(), data.end());
    image.insert(image.end(), names.begin(), names.end());
    image.insert(image.end(), files.begin(), files.end());
    image.insert(image.end(), dirs.begin(), dirs.end());
    return true;
}

void scrambleArchiveImage(std::vector<uint8_t>& image, const PackOptions& options) {
    uint8_t key[ARCHIVE_KEY_SIZE];
    if (options.key == PackKey::Fallback) fallbackArchiveKey(key);
    else deriveArchiveKey(options.key == PackKey::String ? options.keyString.c_str() : nullptr, key);
    xorArchiveKey(image.data(), image.size(), 0, key);
}

bool applyPatch(std::vector<uint8_t>& image, const ArchivePatch& patch) {
    if ((patch.size != 1 && patch.size != 2 && patch.size != 4) || patch.offset > image.size() ||
        image.size() - patch.offset < static_cast<uint64_t>(patch.size))
        return false;
    for (int i = 0; i < patch.size; ++i) image[patch.offset + static_cast<uint64_t>(i)] = static_cast<uint8_t>(patch.value >> (8 * i));
    return true;
}
