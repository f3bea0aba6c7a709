// Damaged and hostile archives: every offset, count and size read from the
// file is checked before use, so damage fails cleanly (run under sanitizers).
#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Damage = std::function<void(const ArchiveLayout&, Bytes&)>;

Damage set32(std::function<uint64_t(const ArchiveLayout&)> where, uint32_t value) {
    return [=](const ArchiveLayout& l, Bytes& image) { writeLe32(image.data() + where(l), value); };
}
Damage header(uint32_t field, uint32_t value) {
    return set32([=](const ArchiveLayout&) { return field; }, value);
}
Damage entry(const char* path, uint32_t field, uint32_t value) {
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
    for (const HostileCase& c : cases) {
        PackOptions options;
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
        EXPECT_EQ(state.currentDir, 0u) << c.what;
        EXPECT_EQ(member == 0, c.outcome == Outcome::MemberReads) << c.what;
        if (member == 0) {
            Bytes out(4000);
            EXPECT_EQ(archiveFileRead(&f, out.data(), out.size()), 3000) << c.what;
            out.resize(3000);
            EXPECT_EQ(out, tree.children[0].data) << c.what;
            archiveFileClose(&f);
        }
        // Listing every member ends, also on a table that loops.
        int members = 0;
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
    writeLe32(image.data() + entryOffset(layout, "a") + ENTRY_DATA_OFFSET, 0);
    writeLe32(image.data() + entryOffset(layout, "b") + ENTRY_DATA_OFFSET, 0);
    scrambleArchiveImage(image, PackOptions{});
    dir.write("loop.dxa", image);
    ArchiveState state{};
    ASSERT_EQ(openArchiveFile(&state, "loop.dxa", nullptr), 0);
    int members = 0;
    forEachArchiveMember(&state, [](const char*, void* n) { ++*static_cast<int*>(n); }, &members);
    EXPECT_GT(members, 1000);
    EXPECT_LE(members, 1 << 16);
    ArchiveFile f{};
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
    dir.write("h.dxa", Bytes(image.begin(), image.begin() + 100));
    Bytes out(4000);
    EXPECT_EQ(archiveFileRead(&f, out.data(), out.size()), 0);
    EXPECT_EQ(archiveFileTell(&f), 0);
    archiveFileClose(&f);
    closeArchiveState(&state);
}

}  // namespace
