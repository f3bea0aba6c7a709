// Damaged and hostile archives: every offset, count and size read from the
// file is checked before use, so damage fails cleanly (run under sanitizers).
#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "archive/decoder.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

namespace {

using Damage = std::function<void(const ArchiveLayout&, Bytes&)>;

// Wraps a 32-bit little-endian write at an offset that is computed from the layout only when the
// damage is applied. The layout is known only after the image is built.
Damage set32(std::function<uint64_t(const ArchiveLayout&)> where, uint32_t value) {
    return [=](const ArchiveLayout& l, Bytes& image) { writeLe32(image.data() + where(l), value); };
}
Damage header(uint32_t field, uint32_t value) {
    return set32([=](const ArchiveLayout&) { return field; }, value);
}
Damage entry(const char* path, uint32_t field, uint32_t value) {
    // The path is copied into a std::string owned by the lambda, which runs after this function
    // returns.
    std::string p = path;
    return set32([=](const ArchiveLayout& l) { return entryOffset(l, p.c_str()) + field; }, value);
}
Damage rootDir(uint32_t field, uint32_t value) {
    return set32([=](const ArchiveLayout& l) { return l.dirTableOffset + field; }, value);
}
// A field of a packed member's own block header (a.bin's data lies first).
Damage block(uint32_t field, uint32_t value) {
    return set32([=](const ArchiveLayout& l) { return l.dataOffset + field; }, value);
}

// NoArchive means openArchiveFile fails. MemberFails means the archive opens but archiveFileOpen
// refuses the member. MemberReads means the member's 3,000 bytes come back intact.
enum class Outcome { NoArchive, MemberFails, MemberReads };

struct HostileCase {
    const char* what;
    bool stored;
    Damage damage;
    const char* member;
    Outcome outcome;
};

PackMember hostileTree() {
    Bytes text;
    for (int i = 0; i < 3000; ++i) text.push_back(static_cast<uint8_t>("abcabd"[i % 6]));
    return rootMember({fileMember("a.bin", text), dirMember("sub", {fileMember("b.bin", text)})});
}

void noDamage(const ArchiveLayout&, Bytes&) {}

TEST(HostileArchives, DamageFailsCleanly) {
    const HostileCase cases[] = {
        {"intact, packed", false, noDamage, "SUB\\B.BIN", Outcome::MemberReads},
        {"intact, stored", true, noDamage, "A.BIN", Outcome::MemberReads},
        // The header.
        {"table size past the file", false, header(HEADER_TABLE_SIZE, 0xFFFFFFF0), "A.BIN", Outcome::NoArchive},
        {"table offset past the file", false, header(HEADER_TABLE_OFFSET, 0x7FFFFFFF), "A.BIN", Outcome::NoArchive},
        {"table offset + size wraps 32 bits", false,
         [](const ArchiveLayout&, Bytes& i) {
             // 0xFFFFFFF0 + 0x20 = 0x1_0000_0010. Kept to 32 bits this is 0x10, which would pass a
             // bounds check done in 32 bits.
             writeLe32(i.data() + HEADER_TABLE_OFFSET, 0xFFFFFFF0);
             writeLe32(i.data() + HEADER_TABLE_SIZE, 0x20);
         },
         "A.BIN", Outcome::NoArchive},
        {"data offset past the file", false, header(HEADER_DATA_OFFSET, 0x7FFFFFFF), "A.BIN", Outcome::NoArchive},
        {"file table outside the block", false, header(HEADER_FILE_TABLE_OFFSET, 0xFFFFFFFF), "A.BIN", Outcome::NoArchive},
        {"no room for the root record", false, header(HEADER_DIR_TABLE_OFFSET, 0xFFFFFFF8), "A.BIN", Outcome::NoArchive},
        {"truncated table block", false, [](const ArchiveLayout&, Bytes& i) { i.erase(i.end() - 5, i.end()); }, "A.BIN",
         Outcome::NoArchive},
        {"truncated header", false, [](const ArchiveLayout&, Bytes& i) { i.resize(ARCHIVE_HEADER_SIZE - 1); },
         "A.BIN", Outcome::NoArchive},
        // The tables.
        {"entry count past the block", false, rootDir(DIR_ENTRY_COUNT, 0xFFFFFFFF), "A.BIN", Outcome::MemberFails},
        {"entry count * size wraps 32 bits", false, rootDir(DIR_ENTRY_COUNT, 0x40000000), "A.BIN", Outcome::MemberFails},
        {"first entry past the block", false, rootDir(DIR_FIRST_ENTRY_OFFSET, 0xFFFFFF00), "A.BIN", Outcome::MemberFails},
        {"name offset past the block", false, entry("a.bin", ENTRY_NAME_OFFSET, 0xFFFFFFF0), "A.BIN", Outcome::MemberFails},
        {"name word count past the block", false,
         [](const ArchiveLayout& l, Bytes& i) { writeLe16(i.data() + l.tableOffset + NAME_WORD_COUNT, 0xFFFF); },
         "A.BIN", Outcome::MemberFails},
        {"sub-directory record past the table", false, entry("sub", ENTRY_DATA_OFFSET, 0xFFFFFFF0), "SUB\\B.BIN",
         Outcome::MemberFails},
        {"sub-directory that is the root again", false, entry("sub", ENTRY_DATA_OFFSET, 0), "SUB\\SUB\\SUB\\A.BIN",
         Outcome::MemberReads},
        // Stored members.
        {"stored data offset past the file", true, entry("a.bin", ENTRY_DATA_OFFSET, 0x7FFFFFFF), "A.BIN",
         Outcome::MemberFails},
        {"stored size past the file", true, entry("a.bin", ENTRY_DATA_SIZE, 0x7FFFFFFF), "A.BIN", Outcome::MemberFails},
        {"stored offset + size wraps 32 bits", true,
         [](const ArchiveLayout& l, Bytes& i) {
             // 0xFFFFFFFF + 0x10 wraps to 0xF in 32 bits, an end that lies before the start.
             writeLe32(i.data() + entryOffset(l, "a.bin") + ENTRY_DATA_OFFSET, 0xFFFFFFFF);
             writeLe32(i.data() + entryOffset(l, "a.bin") + ENTRY_DATA_SIZE, 0x10);
         },
         "A.BIN", Outcome::MemberFails},
        // Packed members.
        {"packed size below a block header", false, entry("a.bin", ENTRY_PACKED_SIZE, 8), "A.BIN", Outcome::MemberFails},
        {"packed size past the file", false, entry("a.bin", ENTRY_PACKED_SIZE, 0x7FFFFFF0), "A.BIN", Outcome::MemberFails},
        {"member size unlike the block's", false, entry("a.bin", ENTRY_DATA_SIZE, 2999), "A.BIN", Outcome::MemberFails},
        {"member size beyond any expansion", false, entry("a.bin", ENTRY_DATA_SIZE, 0xFFFFFFFF), "A.BIN",
         Outcome::MemberFails},
        {"block's decoded size unlike the member's", false, block(PACKED_DECODED_SIZE, 2999), "A.BIN",
         Outcome::MemberFails},
        {"block's encoded size past the packed size", false, block(PACKED_ENCODED_SIZE, 0xFFFF), "A.BIN",
         Outcome::MemberFails},
        {"block's stream cut short", false, block(PACKED_ENCODED_SIZE, 12), "A.BIN", Outcome::MemberFails},
    };
    TempDir dir;
    initArchiveManager();
    // Each case builds a fresh image. The damage is written before scrambleArchiveImage, so the
    // layout offsets refer to the unscrambled bytes.
    for (const HostileCase& c : cases) {
        PackOptions options;
        // The stored cases store every member. The others force packing, so the block-header
        // damage lands on a real packed block.
        options.forcePack = !c.stored;
        options.storeAll = c.stored;
        PackMember tree = hostileTree();
        Bytes image;
        ArchiveLayout layout;
        std::string error;
        ASSERT_TRUE(buildArchiveImage(tree, options, image, layout, error));
        c.damage(layout, image);
        scrambleArchiveImage(image, options);
        dir.write("h.dxa", image);

        ArchiveState state{};
        int opened = openArchiveFile(&state, "h.dxa", nullptr);
        EXPECT_EQ(opened == 0, c.outcome != Outcome::NoArchive) << c.what;
        if (opened != 0) continue;
        ArchiveFile f{};
        int member = archiveFileOpen(&f, &state, c.member);
        // Whether archiveFileOpen succeeds or not, the state's current directory ends at the root
        // (0). A failed lookup must not leave it inside a sub-directory.
        EXPECT_EQ(state.currentDir, 0u) << c.what;
        EXPECT_EQ(member == 0, c.outcome == Outcome::MemberReads) << c.what;
        if (member == 0) {
            Bytes out(4000);
            // The 4,000-byte request is larger than the member, so the result must be exactly its
            // 3,000 bytes.
            EXPECT_EQ(archiveFileRead(&f, out.data(), out.size()), 3000) << c.what;
            out.resize(3000);
            EXPECT_EQ(out, tree.children[0].data) << c.what;
            archiveFileClose(&f);
        }
        // Listing every member ends, also on a table that loops.
        int members = 0;
        // The count goes through the void* context. The bound of 1 << 16 holds even where "sub"
        // points back at the root.
        forEachArchiveMember(&state, [](const char*, void* n) { ++*static_cast<int*>(n); }, &members);
        EXPECT_LE(members, 1 << 16) << c.what;
        closeArchiveState(&state);
    }
}

TEST(HostileArchives, ListingATableThatBranchesIntoItselfEnds) {
    // Two sub-directories that are the root again: 2^depth paths, cut off by
    // the walk's budget.
    TempDir dir;
    PackMember tree = rootMember({dirMember("a", {}), dirMember("b", {}), fileMember("c", bytesOf("c"))});
    Bytes image;
    ArchiveLayout layout;
    std::string error;
    ASSERT_TRUE(buildArchiveImage(tree, PackOptions{}, image, layout, error));
    // Data offset 0 makes both "a" and "b" the root record again. Each level of the walk therefore
    // doubles the number of paths.
    writeLe32(image.data() + entryOffset(layout, "a") + ENTRY_DATA_OFFSET, 0);
    writeLe32(image.data() + entryOffset(layout, "b") + ENTRY_DATA_OFFSET, 0);
    scrambleArchiveImage(image, PackOptions{});
    dir.write("loop.dxa", image);
    ArchiveState state{};
    ASSERT_EQ(openArchiveFile(&state, "loop.dxa", nullptr), 0);
    int members = 0;
    forEachArchiveMember(&state, [](const char*, void* n) { ++*static_cast<int*>(n); }, &members);
    // More than 1,000 members shows the walk follows the loops many levels deep. At most 1 << 16
    // shows that it stops.
    EXPECT_GT(members, 1000);
    EXPECT_LE(members, 1 << 16);
    ArchiveFile f{};
    // A path through a, b and a again still resolves, because each of them is the root, and ends
    // at "c".
    EXPECT_EQ(archiveFileOpen(&f, &state, "A\\B\\A\\C"), 0);
    archiveFileClose(&f);
    closeArchiveState(&state);
}

TEST(HostileArchives, ATruncatedStoredMemberReadsNothingPastTheFile) {
    // The file shrinks after the archive was opened: reads return what is there.
    TempDir dir;
    initArchiveManager();
    PackOptions stored;
    stored.storeAll = true;
    Bytes image = makeArchive(hostileTree(), stored);
    dir.write("h.dxa", image);
    ArchiveState state{};
    ASSERT_EQ(openArchiveFile(&state, "h.dxa", nullptr), 0);
    ArchiveFile f{};
    ASSERT_EQ(archiveFileOpen(&f, &state, "A.BIN"), 0);
    // The archive is rewritten as its first 100 bytes after the member is open. The member's data
    // now lies past the end of the file.
    dir.write("h.dxa", Bytes(image.begin(), image.begin() + 100));
    Bytes out(4000);
    // The read delivers nothing, and the position stays at 0 rather than advancing by the bytes
    // requested.
    EXPECT_EQ(archiveFileRead(&f, out.data(), out.size()), 0);
    EXPECT_EQ(archiveFileTell(&f), 0);
    archiveFileClose(&f);
    closeArchiveState(&state);
}

// Members and table blocks larger than the kit reads.

constexpr uint64_t LIMIT = static_cast<uint64_t>(MAX_ASSET_BYTES);

// A packed block that really unpacks to size zero bytes (size 5 or more): one
// literal, then references of the longest length at distance 1. A few hundred
// kilobytes stand for hundreds of megabytes.
Bytes runOfZerosBlock(uint64_t size) {
    // Escape 0xFF is above every code the loop writes (at most 0xFC), so each code is taken
    // unchanged and no literal needs doubling.
    const uint8_t escape = 0xFF;
    Bytes block(PACKED_HEADER_SIZE, 0);
    block[PACKED_ESCAPE_CODE] = escape;
    block.push_back(0);
    // left counts the bytes still to produce after the single literal zero.
    for (uint64_t left = size - 1; left > 0;) {
        uint64_t length = left > PACKED_MAX_MATCH ? PACKED_MAX_MATCH : left;
        // A remainder that is not zero but is shorter than a reference is avoided. The length is
        // cut so that exactly PACKED_MIN_MATCH bytes remain for the last reference. With size 5,
        // left is 4, the length is 4 and the extra length is 0, so the tokens are FF 00 00.
        if (left - length != 0 && left - length < PACKED_MIN_MATCH) length = left - PACKED_MIN_MATCH;
        uint64_t extra = length - PACKED_MIN_MATCH;
        // Extra-length bits 0 to 4 go to code bits 3 to 7, and bit 2 says that a byte with the
        // higher bits follows. The low two bits stay 0, which means one distance byte.
        uint8_t code = static_cast<uint8_t>((extra & 31) << 3);
        block.insert(block.end(), {escape, static_cast<uint8_t>(code | (extra >> 5 ? 4 : 0))});
        if (extra >> 5) block.push_back(static_cast<uint8_t>(extra >> 5));
        block.push_back(0);  // one distance byte: distance 1
        left -= length;
    }
    writeLe32(block.data() + PACKED_DECODED_SIZE, static_cast<uint32_t>(size));
    writeLe32(block.data() + PACKED_ENCODED_SIZE, static_cast<uint32_t>(block.size()));
    return block;
}

// Peak resident memory of this process so far, in bytes.
uint64_t peakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, hence the factor of 1024.
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

// big.dxa, an archive of one member, big.jpg, stated at statedSize: its bytes
// are stored, or a packed block stated at blockSize; a hole after them fills
// the file up to what the member or its block claims.
void writeBigMember(const TempDir& dir, const Bytes& bytes, uint64_t statedSize, uint64_t blockSize) {
    PackOptions stored;
    stored.storeAll = true;
    Bytes image;
    ArchiveLayout layout;
    std::string error;
    ASSERT_TRUE(buildArchiveImage(rootMember({fileMember("big.jpg", bytes)}), stored, image, layout, error));
    uint32_t at = entryOffset(layout, "big.jpg");
    // The member is built as stored with small bytes. Only its entry's stated size, and for packed
    // cases its packed size, are patched to the large claims.
    ASSERT_TRUE(applyPatch(image, {at + ENTRY_DATA_SIZE, 4, static_cast<uint32_t>(statedSize)}));
    if (blockSize) {
        ASSERT_TRUE(applyPatch(image, {at + ENTRY_PACKED_SIZE, 4, static_cast<uint32_t>(blockSize)}));
    }
    scrambleArchiveImage(image, stored);
    dir.write("big.dxa", image);
    // The member's data starts at dataOffset, so the file must reach dataOffset plus the claimed
    // size. truncate lengthens it with a hole that takes no disk space or memory.
    uint64_t claimed = layout.dataOffset + (blockSize ? blockSize : statedSize);
    if (claimed > image.size()) {
        ASSERT_EQ(truncate(dir.native("big.dxa").c_str(), static_cast<off_t>(claimed)), 0);
    }
}

TEST(HostileArchives, MembersLargerThanTheKitReadsAreToldButNeverUnpacked) {
    struct Case {
        const char* what;
        uint64_t size;
        bool packed;
        uint64_t blockClaim;  // the packed block's stated size; 0: its own
        bool readable;
    };
    const Case cases[] = {
        {"packed, unpacking to 512 MB", 512u << 20, true, 0, false},
        {"packed, unpacking to one byte over the limit", LIMIT + 1, true, 0, false},
        {"packed into a block one byte over the limit", 100000, true, LIMIT + 1, false},
        {"stored, one byte over the limit", LIMIT + 1, false, 0, false},
        {"stored, at the limit", LIMIT, false, 0, true},
    };
    // The blocks are what they claim, so an unpacking reader would pay for them.
    for (uint64_t size : {uint64_t{5}, uint64_t{8200}, uint64_t{100000}}) {
        // The generator is checked at small sizes first, so the large blocks below are known to
        // truly expand to their stated sizes.
        Bytes small = runOfZerosBlock(size), out(size, 1);
        EXPECT_EQ(decodePacked(small.data(), small.size(), out.data(), out.size()), static_cast<int64_t>(size));
        EXPECT_EQ(out, Bytes(size, 0)) << size;
    }
    TempDir dir;
    initArchiveManager();
    const uint64_t peakBefore = peakMemory();
    for (const Case& c : cases) {
        Bytes bytes = c.packed ? runOfZerosBlock(c.size) : bytesOf("stored");
        // Stored cases pass block size 0. Packed cases pass the overriding claim if one is given,
        // otherwise the generated block's own length.
        writeBigMember(dir, bytes, c.size, !c.packed ? 0 : c.blockClaim ? c.blockClaim : bytes.size());
        ArchiveState state{};
        ASSERT_EQ(openArchiveFile(&state, "big.dxa", nullptr), 0) << c.what;
        ArchiveFile f{};
        ASSERT_EQ(archiveFileOpen(&f, &state, "BIG.JPG"), 0) << c.what;
        // The kit learns the size before it reads, and refuses by it.
        archiveFileSeek(&f, 0, 2);
        EXPECT_EQ(archiveFileTell(&f), static_cast<int64_t>(c.size)) << c.what;
        archiveFileSeek(&f, -16, 2);
        uint8_t tail[16];
        // Only the stored member at exactly LIMIT yields its last 16 bytes. Every larger member
        // reads nothing and sets the end flag.
        EXPECT_EQ(archiveFileRead(&f, tail, sizeof tail), c.readable ? 16 : 0) << c.what;
        EXPECT_EQ(archiveFileEof(&f), c.readable ? 0 : -1) << c.what;
        archiveFileClose(&f);
        closeArchiveState(&state);
    }
    // Unpacking a packed member, or reading its block, would have taken its
    // size in memory.
    EXPECT_LT(peakMemory() - peakBefore, uint64_t{64} << 20);
}

TEST(HostileArchives, TableBlocksLargerThanTheKitReadsAreRefusedInASparseFile) {
    // The table block lies in the file, whose tail is a hole: the file's size
    // alone does not bound what the block would take.
    const uint64_t sizes[] = {LIMIT + 1, 1u << 30};
    TempDir dir;
    for (uint64_t size : sizes) {
        ArchiveLayout layout;
        // The table size field is patched to the oversized value before the image is scrambled.
        Bytes image = makeArchive(hostileTree(), {}, {{HEADER_TABLE_SIZE, 4, static_cast<uint32_t>(size)}}, &layout);
        dir.write("t.dxa", image);
        // Extending the file to tableOffset + size makes the table fit inside the file's size. The
        // refusal must therefore come from the size limit, not from the file being too short.
        ASSERT_EQ(truncate(dir.native("t.dxa").c_str(), static_cast<off_t>(layout.tableOffset + size)), 0);
        ArchiveState state{};
        EXPECT_EQ(openArchiveFile(&state, "t.dxa", nullptr), -1) << size;
        // The state's table block pointer stays null, so no buffer was kept for the oversized
        // table.
        EXPECT_FALSE(state.tableBlock) << size;
    }
}

}  // namespace
