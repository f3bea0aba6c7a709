#include "archive_writer.h"

#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_reader.h"
#include "lz_encoder.h"
#include "platform/sjis.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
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
            error = "name cannot be looked up in an archive: " + sjisToUtf8(where + m.name);
            return false;
        }
        std::string folded(reinterpret_cast<const char*>(key.upperName), m.name.size());
        if (m.name.empty() || !seen.insert(folded).second) {
            error = "names collide when a-z are folded: " + sjisToUtf8(where + m.name);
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

// The tree of a folder, each level sorted; names are checked by the caller.
bool readFolder(const std::string& utf8Folder, PackMember& root, std::string& error) {
    root.isDirectory = true;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(fs::u8path(utf8Folder), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        error = "cannot read folder " + utf8Folder;
        return false;
    }
    for (const fs::directory_entry& e : entries) {
        PackMember m;
        std::string utf8Name = e.path().filename().string();
        if (!utf8ToSjisChecked(utf8Name, m.name) || m.name.empty()) {
            error = "name is not valid Shift-JIS (CP932): " + utf8Name;
            return false;
        }
        // Links to files are packed as files; a link to a folder may loop
        // back into the tree, so it is refused.
        std::error_code typeError;
        fs::file_status status = e.status(typeError);
        if (status.type() == fs::file_type::not_found) continue;  // a dangling link
        if (typeError) {
            error = "cannot read " + e.path().string();
            return false;
        }
        if (fs::is_directory(status)) {
            if (e.is_symlink(typeError) || typeError) {
                error = "links to folders are not packed: " + e.path().string();
                return false;
            }
            if (!readFolder(e.path().string(), m, error)) return false;
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(e.path(), std::ios::binary);
            m.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) {
                error = "cannot read " + e.path().string();
                return false;
            }
        } else {
            continue;
        }
        root.children.push_back(std::move(m));
    }
    std::sort(root.children.begin(), root.children.end(),
              [](const PackMember& a, const PackMember& b) { return a.name < b.name; });
    return true;
}

}  // namespace

bool loadFolder(const std::string& utf8Folder, PackMember& root, std::string& error) {
    return readFolder(utf8Folder, root, error) && checkNames(root, "", error);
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
                error = "member too large: " + sjisToUtf8(p.path + m.name);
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
