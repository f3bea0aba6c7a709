#include "archive/archive_reader.h"

#include "archive/archive_format.h"
#include "archive/decoder.h"
#include "platform/file_functions.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Memory for bytes read from an archive; null when there is none to be had,
// which fails the open that asked for it rather than the game (the kit is
// told why).
std::unique_ptr<uint8_t[]> allocateBytes(uint64_t size) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!bytes) KitNoteFileShortage(ENOMEM);
    return bytes;
}

// The largest member and table block read into memory: the kit's own limit.
constexpr uint64_t ASSET_LIMIT = static_cast<uint64_t>(MAX_ASSET_BYTES);

bool blockHolds(const ArchiveState* s, uint64_t offset, uint64_t length) {
    return offset <= s->header.tableSize && length <= s->header.tableSize - offset;
}

uint32_t entrySize(const ArchiveState* s) { return archiveEntrySize(s->header.version); }

const uint8_t* dirRecord(const ArchiveState* s, uint32_t dirOffset) {
    uint64_t offset = static_cast<uint64_t>(s->dirTable) + dirOffset;
    return blockHolds(s, offset, DIR_RECORD_SIZE) ? s->tableBlock.get() + offset : nullptr;
}

// The entries of a directory, when they all lie inside the table block.
bool dirEntries(const ArchiveState* s, const uint8_t* dir, const uint8_t*& first, uint32_t& count) {
    count = readLe32(dir + DIR_ENTRY_COUNT);
    uint64_t offset = static_cast<uint64_t>(s->fileTable) + readLe32(dir + DIR_FIRST_ENTRY_OFFSET);
    if (!blockHolds(s, offset, static_cast<uint64_t>(count) * entrySize(s))) return false;
    first = s->tableBlock.get() + offset;
    return true;
}

bool isDirectoryEntry(const uint8_t* entry) { return (readLe32(entry + ENTRY_ATTRIBUTES) & ATTRIBUTE_DIRECTORY) != 0; }

// The name record of an entry, with its words inside the block; null if not.
const uint8_t* nameRecord(const ArchiveState* s, const uint8_t* entry) {
    uint64_t offset = static_cast<uint64_t>(s->nameTable) + readLe32(entry + ENTRY_NAME_OFFSET);
    if (!blockHolds(s, offset, NAME_UPPER)) return nullptr;
    const uint8_t* record = s->tableBlock.get() + offset;
    if (!blockHolds(s, offset + NAME_UPPER, static_cast<uint64_t>(readLe16(record + NAME_WORD_COUNT)) * 4)) return nullptr;
    return record;
}

bool nameEquals(const ArchiveState* s, const uint8_t* entry, const NameKey* key) {
    const uint8_t* record = nameRecord(s, entry);
    return record && readLe16(record + NAME_WORD_COUNT) == key->wordCount &&
           readLe16(record + NAME_BYTE_SUM) == key->byteSum &&
           std::memcmp(record + NAME_UPPER, key->upperName, static_cast<size_t>(key->wordCount) * 4) == 0;
}

// The first entry of the current directory that is (or is not) a directory and
// whose name equals the key; null when there is none.
const uint8_t* entryNamed(const ArchiveState* s, const NameKey* key, bool directory) {
    const uint8_t* dir = dirRecord(s, s->currentDir);
    const uint8_t* entry;
    uint32_t count;
    if (!dir || !dirEntries(s, dir, entry, count)) return nullptr;
    for (uint32_t i = 0; i < count; ++i, entry += entrySize(s))
        if (isDirectoryEntry(entry) == directory && nameEquals(s, entry, key)) return entry;
    return nullptr;
}

// Walks the backslash-separated directory names of path that lie before end.
int walkDirectories(ArchiveState* state, const char* path, const char* end) {
    NameKey key;
    while (path < end) {
        int n = makeNameKey(path, &key);
        if (n < 0 || enterSubdirectory(state, &key) != 0) return -1;
        path += n;
        if (*path == '\\') ++path;
    }
    return 0;
}

bool readHeader(PlainFile* f, const uint8_t key[ARCHIVE_KEY_SIZE], uint8_t raw[ARCHIVE_HEADER_SIZE]) {
    return plainSeek(f, 0, 0) == 0 && readUnscrambled(raw, ARCHIVE_HEADER_SIZE, f, key, -1) == 0 &&
           raw[0] == ARCHIVE_SIGNATURE_0 && raw[1] == ARCHIVE_SIGNATURE_1;
}

void closeSlot(int i) {
    archiveManager.archives[i].reset();
    --archiveManager.archiveCount;
}

struct MemberWalk {
    ArchiveState* state;
    ArchiveMemberVisitor visit;
    void* user;
    char path[ARCHIVE_PATH_SIZE];
    uint32_t budget;  // entries still to look at; a table may loop
};

void walkDirectory(MemberWalk& w, uint32_t dirOffset, size_t pathLength, int depth) {
    const uint8_t* dir = dirRecord(w.state, dirOffset);
    const uint8_t* entry;
    uint32_t count;
    if (!dir || depth > 32 || !dirEntries(w.state, dir, entry, count)) return;
    for (uint32_t i = 0; i < count; ++i, entry += entrySize(w.state)) {
        if (w.budget == 0) return;
        --w.budget;
        const uint8_t* record = nameRecord(w.state, entry);
        if (!record) continue;
        size_t maxName = static_cast<size_t>(readLe16(record + NAME_WORD_COUNT)) * 4;
        size_t nameLength = strnlen(reinterpret_cast<const char*>(record + NAME_UPPER), maxName);
        if (pathLength + nameLength + 2 > sizeof w.path) continue;
        std::memcpy(w.path + pathLength, record + NAME_UPPER, nameLength);
        w.path[pathLength + nameLength] = '\0';
        if (isDirectoryEntry(entry)) {
            w.path[pathLength + nameLength] = '\\';
            walkDirectory(w, readLe32(entry + ENTRY_DATA_OFFSET), pathLength + nameLength + 1, depth + 1);
        } else {
            w.visit(w.path, w.user);
        }
    }
}

}  // namespace

int acquireArchive(const char* path, int slotHint) {
    ArchiveManager& m = archiveManager;
    if (!path || strnlen(path, ARCHIVE_PATH_SIZE) >= static_cast<size_t>(ARCHIVE_PATH_SIZE)) return -1;
    if (slotHint >= 0 && slotHint < MAX_OPEN_ARCHIVES && m.archives[slotHint] &&
        std::strcmp(m.archives[slotHint]->path, path) == 0) {
        ++m.archives[slotHint]->refCount;
        return slotHint;
    }
    int emptySlot = -1;
    for (int i = 0, seen = 0; i < MAX_OPEN_ARCHIVES && seen < m.archiveCount; ++i) {
        if (!m.archives[i]) {
            emptySlot = i;
            continue;
        }
        ++seen;
        if (std::strcmp(m.archives[i]->path, path) == 0) {
            ++m.archives[i]->refCount;
            return i;
        }
    }
    if (m.archiveCount >= MAX_OPEN_ARCHIVES) {
        purgeArchives();
        if (m.archiveCount >= MAX_OPEN_ARCHIVES) return -1;
        emptySlot = -1;
    }
    for (int i = 0; emptySlot < 0 && i < MAX_OPEN_ARCHIVES; ++i)
        if (!m.archives[i]) emptySlot = i;

    ArchiveState state{};
    if (openArchiveFile(&state, path, nullptr) != 0) return -1;
    std::unique_ptr<ArchiveSlot> slot(new (std::nothrow) ArchiveSlot{});
    if (!slot) {
        KitNoteFileShortage(ENOMEM);
        return -1;  // the state closes the archive as it goes
    }
    slot->state = std::move(state);
    slot->refCount = 1;
    std::strcpy(slot->path, path);
    m.archives[emptySlot] = std::move(slot);
    ++m.archiveCount;
    return emptySlot;
}

int releaseArchive(int slot) {
    if (slot < 0 || slot >= MAX_OPEN_ARCHIVES || !archiveManager.archives[slot]) return -1;
    ArchiveSlot* s = archiveManager.archives[slot].get();
    if (s->refCount <= 0) return -1;
    --s->refCount;
    return 0;
}

int purgeArchives() {
    int filled = archiveManager.archiveCount;
    for (int i = 0, seen = 0; i < MAX_OPEN_ARCHIVES && seen < filled; ++i) {
        if (!archiveManager.archives[i]) continue;
        ++seen;
        if (archiveManager.archives[i]->refCount <= 0) closeSlot(i);
    }
    return 0;
}

int readUnscrambled(void* buffer, uint64_t length, PlainFile* file, const uint8_t key[ARCHIVE_KEY_SIZE], int64_t offset) {
    uint64_t at = offset < 0 ? static_cast<uint64_t>(plainTell(file)) : static_cast<uint64_t>(offset);
    if (length == 0) return 0;
    if (plainRead(buffer, length, 1, file) != 1) return -1;
    xorArchiveKey(buffer, length, at, key);
    return 0;
}

int openArchiveFile(ArchiveState* state, const char* path, const char* keyString) {
    if (state->source) return -1;
    ArchiveState s{};
    s.source.reset(plainOpen(path));
    if (!s.source) return -1;
    PlainFile* f = s.source.get();
    s.fileSize = f->size;
    uint8_t raw[ARCHIVE_HEADER_SIZE];
    deriveArchiveKey(keyString, s.key);
    bool ok = readHeader(f, s.key, raw);
    if (!ok) {
        fallbackArchiveKey(s.key);
        ok = readHeader(f, s.key, raw);
    }
    if (ok) {
        ArchiveHeader& h = s.header;
        h.signature = readLe16(raw + HEADER_SIGNATURE);
        h.version = readLe16(raw + HEADER_VERSION);
        h.tableSize = readLe32(raw + HEADER_TABLE_SIZE);
        h.dataOffset = readLe32(raw + HEADER_DATA_OFFSET);
        h.tableOffset = readLe32(raw + HEADER_TABLE_OFFSET);
        h.fileTableOffset = readLe32(raw + HEADER_FILE_TABLE_OFFSET);
        h.dirTableOffset = readLe32(raw + HEADER_DIR_TABLE_OFFSET);
        // The table block, read whole into memory, must lie in the file, be
        // no larger than the largest file the kit reads, and hold the root's
        // record. A file may be sparse: its size alone bounds nothing.
        ok = h.version <= ARCHIVE_MAX_VERSION && static_cast<uint64_t>(h.tableOffset) + h.tableSize <= s.fileSize &&
             h.tableSize <= ASSET_LIMIT &&
             h.dataOffset <= s.fileSize && h.fileTableOffset <= h.tableSize &&
             static_cast<uint64_t>(h.dirTableOffset) + DIR_RECORD_SIZE <= h.tableSize;
    }
    if (ok) s.tableBlock = allocateBytes(s.header.tableSize);
    ok = ok && s.tableBlock && plainSeek(f, s.header.tableOffset, 0) == 0 &&
         readUnscrambled(s.tableBlock.get(), s.header.tableSize, f, s.key, -1) == 0;
    if (!ok) return -1;  // s closes the file and frees the block as it goes
    s.nameTable = 0;
    s.fileTable = s.header.fileTableOffset;
    s.dirTable = s.header.dirTableOffset;
    s.currentDir = 0;
    *state = std::move(s);
    return 0;
}

int closeArchiveState(ArchiveState* state) {
    *state = ArchiveState{};
    return 0;
}

int enterSubdirectory(ArchiveState* state, const NameKey* key) {
    const uint8_t* entry = entryNamed(state, key, true);
    if (!entry) return -1;
    uint32_t target = readLe32(entry + ENTRY_DATA_OFFSET);
    if (!dirRecord(state, target)) return -1;
    state->currentDir = target;
    return 0;
}

int changeArchiveDir(ArchiveState* state, const char* path) {
    return walkDirectories(state, path, path + std::strlen(path));
}

const uint8_t* findFileEntry(ArchiveState* state, const char* innerPath) {
    const uint32_t root = state->currentDir;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(innerPath);
    const uint8_t* lastSeparator = nullptr;
    for (size_t i = 0; p[i]; ++i) {
        if (isSjisLead(p[i]) && p[i + 1]) ++i;
        else if (p[i] == '\\') lastSeparator = p + i;
    }
    const char* dirsEnd = reinterpret_cast<const char*>(lastSeparator);
    bool walked = !dirsEnd || walkDirectories(state, innerPath, dirsEnd) == 0;
    const char* name = dirsEnd ? dirsEnd + 1 : innerPath;
    NameKey key;
    const uint8_t* found = nullptr;
    if (walked && *name && makeNameKey(name, &key) >= 0) found = entryNamed(state, &key, false);
    state->currentDir = root;
    return found;
}

int archiveFileOpen(ArchiveFile* file, ArchiveState* state, const char* innerPath) {
    const uint8_t* entry = findFileEntry(state, innerPath);
    if (!entry) return -1;
    ArchiveFile f{};
    f.archive = state;
    f.entry = entry;
    f.dataSize = readLe32(entry + ENTRY_DATA_SIZE);
    f.dataStart = static_cast<uint64_t>(state->header.dataOffset) + readLe32(entry + ENTRY_DATA_OFFSET);
    uint32_t packedSize = state->header.version >= 2 ? readLe32(entry + ENTRY_PACKED_SIZE) : ENTRY_STORED;
    bool stored = packedSize == ENTRY_STORED;
    // A stored member's bytes must lie in the file; a packed member's block
    // must lie in the file and be able to decode to the member's size.
    bool fits = stored ? f.dataStart + f.dataSize <= state->fileSize
                       : packedSize >= PACKED_HEADER_SIZE && f.dataStart + packedSize <= state->fileSize &&
                             f.dataSize <= (packedSize - PACKED_HEADER_SIZE) * PACKED_MAX_EXPANSION;
    if (!fits) return -1;
    // One larger than the kit reads is refused by the kit once it has told
    // the size: unpacking it first would only cost its memory and time.
    f.tooLarge = f.dataSize > ASSET_LIMIT || (!stored && packedSize > ASSET_LIMIT);
    if (stored || f.tooLarge) {
        *file = std::move(f);
        return 0;
    }
    // A packed member is unpacked whole now, and only when it decodes to
    // exactly the member's size.
    std::unique_ptr<uint8_t[]> block = allocateBytes(packedSize);
    f.decoded = allocateBytes(f.dataSize);
    PlainFile* source = state->source.get();
    bool ok = block && f.decoded && plainSeek(source, static_cast<int64_t>(f.dataStart), 0) == 0 &&
              readUnscrambled(block.get(), packedSize, source, state->key, -1) == 0 &&
              decodePacked(block.get(), packedSize, f.decoded.get(), f.dataSize) == static_cast<int64_t>(f.dataSize);
    if (!ok) return -1;
    *file = std::move(f);
    return 0;
}

int64_t archiveFileRead(ArchiveFile* file, void* buffer, uint64_t count) {
    if (file->atEnd) return 0;
    if (file->tooLarge) {
        file->atEnd = 1;  // a reader that waits for the end gets it at once
        return 0;
    }
    uint64_t position = static_cast<uint64_t>(file->position);
    if (position >= file->dataSize) {
        file->atEnd = 1;
        return 0;
    }
    uint64_t take = count < file->dataSize - position ? count : file->dataSize - position;
    if (take == 0) return 0;
    if (file->decoded) {
        std::memcpy(buffer, file->decoded.get() + position, take);
    } else {
        // Members of one archive share its file and its position.
        PlainFile* source = file->archive->source.get();
        int64_t at = static_cast<int64_t>(file->dataStart + position);
        if (plainTell(source) != at && plainSeek(source, at, 0) != 0) return 0;
        if (readUnscrambled(buffer, take, source, file->archive->key, -1) != 0) return 0;
    }
    file->atEnd = 0;
    file->position += static_cast<int64_t>(take);
    return static_cast<int64_t>(take);
}

int archiveFileSeek(ArchiveFile* file, int64_t offset, int origin) {
    int64_t size = static_cast<int64_t>(file->dataSize);
    int64_t base = origin == 1 ? file->position : origin == 2 ? size : 0;
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
    file->position = target < 0 ? 0 : target > size ? size : target;
    file->atEnd = 0;
    return 0;
}

int64_t archiveFileTell(const ArchiveFile* file) { return file->position; }

int archiveFileEof(const ArchiveFile* file) { return file->atEnd ? -1 : 0; }

int archiveFileClose(ArchiveFile* file) {
    *file = ArchiveFile{};
    return 0;
}

void forEachArchiveMember(ArchiveState* state, ArchiveMemberVisitor visit, void* user) {
    MemberWalk w{state, visit, user, {}, 1u << 16};
    walkDirectory(w, 0, 0, 0);
}
