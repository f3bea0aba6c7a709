// Archive files: the key, the tables, name lookup, member reads and the table
// of open archives.
#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The two tables are compared byte for byte over ARCHIVE_KEY_SIZE bytes, so any change to how
// deriveArchiveKey builds a key fails here.
TEST(ArchiveKey, BuiltInValuesAreFixed) {
    const uint8_t derived[ARCHIVE_KEY_SIZE] = {0x3C, 0x1E, 0x99, 0x78, 0x59, 0xAA, 0x0F, 0x05, 0xC3, 0xFC, 0x47, 0x36};
    const uint8_t withString[ARCHIVE_KEY_SIZE] = {0x8F, 0x7B, 0x28, 0x21, 0x8C, 0x19, 0xBD, 0xDD, 0x09, 0x52, 0xAB, 0x6F};
    uint8_t key[ARCHIVE_KEY_SIZE];
    deriveArchiveKey(nullptr, key);
    EXPECT_EQ(0, std::memcmp(key, derived, sizeof key));
    deriveArchiveKey("", key);  // an empty string fills like none
    EXPECT_EQ(0, std::memcmp(key, derived, sizeof key));
    // A non-empty key string gives a table other than the one derived without a string, which is
    // why KeysAndVersions expects an archive packed with "porom" to open only when that string is
    // passed.
    deriveArchiveKey("porom", key);
    EXPECT_EQ(0, std::memcmp(key, withString, sizeof key));
    uint8_t fallback[ARCHIVE_KEY_SIZE];
    // fallbackArchiveKey takes no string; every byte of its table is checked, not only the first.
    fallbackArchiveKey(fallback);
    for (uint8_t b : fallback) EXPECT_EQ(b, 0xA5);
    // So that no archive reads "DX" under the wrong one of the two keys.
    EXPECT_NE(fallback[0], derived[0]);
    EXPECT_NE(fallback[1], derived[1]);
}

// Byte j of a buffer that starts at archive offset o must be XORed with key[(o + j) %
// ARCHIVE_KEY_SIZE]. For example, offset 5 and j 3 use key[8 % ARCHIVE_KEY_SIZE]. A read starting
// mid-archive therefore decodes the same as a pass from offset 0.
TEST(ArchiveKey, XorDependsOnlyOnTheAbsoluteOffset) {
    uint8_t key[ARCHIVE_KEY_SIZE];
    deriveArchiveKey(nullptr, key);
    Bytes data = patternBytes(64, 3);
    for (uint64_t offset = 0; offset < 30; ++offset) {
        // The lengths are 0, 7, 14, 21, 28 and 35, so zero-length calls and buffers that wrap past
        // the end of the key are both covered.
        for (size_t length = 0; length <= 40; length += 7) {
            // Each pass copies a fresh prefix of data, so every check is against untouched bytes.
            Bytes buf(data.begin(), data.begin() + static_cast<long>(length));
            xorArchiveKey(buf.data(), buf.size(), offset, key);
            for (size_t j = 0; j < length; ++j)
                ASSERT_EQ(buf[j], data[j] ^ key[(offset + j) % ARCHIVE_KEY_SIZE]) << offset << " " << length;
        }
    }
}

// makeNameKey returns the name's length up to a backslash or the end, or -1 when the name is too
// long. The word count fits length / 4 + 1, so the terminator always has room: "abc" gives 1 word
// and "abcd" gives 2.
TEST(NameKey, WordCountsAndLength) {
    NameKey key;
    EXPECT_EQ(makeNameKey("abc", &key), 3);
    EXPECT_EQ(key.wordCount, 1);
    EXPECT_EQ(std::memcmp(key.upperName, "ABC\0", 4), 0);
    // The sum is over the upper-cased bytes, 65 + 66 + 67 = 198.
    EXPECT_EQ(key.byteSum, 'A' + 'B' + 'C');
    EXPECT_EQ(makeNameKey("abcd", &key), 4);
    EXPECT_EQ(key.wordCount, 2);
    // The five bytes "abcde" need 5 / 4 + 1 = 2 words.
    EXPECT_EQ(makeNameKey("abcde\\f", &key), 5);  // up to the backslash
    EXPECT_EQ(key.wordCount, 2);
    // ソ (0x83 0x5C) keeps its trail byte; the lowercase-looking trail of ａ stays.
    std::string so = sj("ソa");
    // The lead byte 0x83 carries 0x5C as its trail, so neither byte ends the name. The length is
    // 3, and the ASCII a after the pair is still upper-cased.
    EXPECT_EQ(makeNameKey(so.c_str(), &key), 3);
    EXPECT_EQ(std::memcmp(key.upperName, "\x83\x5C" "A", 3), 0);
    std::string lone = "ab\x83";  // a lead byte at the end is taken alone
    EXPECT_EQ(makeNameKey(lone.c_str(), &key), 3);
    // 1023 bytes is the longest name accepted, giving 1023 / 4 + 1 = 256 words. One more byte is
    // refused with -1.
    std::string longName(1023, 'x');
    EXPECT_EQ(makeNameKey(longName.c_str(), &key), 1023);
    EXPECT_EQ(key.wordCount, 256);
    longName.push_back('x');
    EXPECT_EQ(makeNameKey(longName.c_str(), &key), -1);
}

struct ArchiveFixture : ::testing::Test {
    TempDir dir;
    // Resetting before and after each test keeps the shared table of open archives free of slots
    // left by another test.
    void SetUp() override { initArchiveManager(); }
    void TearDown() override { initArchiveManager(); }

    void writeArchive(const char* name, const Bytes& bytes) { dir.write(name, bytes); }

    // Reads until archiveFileRead returns 0, which happens once the member's end has been reached.
    static Bytes readAll(ArchiveFile& f) {
        Bytes out;
        uint8_t buf[777];
        while (int64_t n = archiveFileRead(&f, buf, sizeof buf)) out.insert(out.end(), buf, buf + n);
        return out;
    }
};

// The tree holds a plain name, an empty member, a Shift-JIS name one folder down and a 20000-byte
// member that repeats an 8-byte pattern, giving packing a highly repetitive input.
PackMember sampleTree() {
    Bytes repetitive;
    for (int i = 0; i < 20000; ++i) repetitive.push_back(static_cast<uint8_t>("dungeon "[i % 8]));
    return rootMember({
        fileMember("a.txt", bytesOf("hello, archive")),
        fileMember("Empty.bin", {}),
        dirMember("sub", {fileMember("背景.jpg", patternBytes(5000, 1)),
                          dirMember("deeper", {fileMember("x.dat", repetitive)})}),
    });
}

TEST_F(ArchiveFixture, RoundTripsEveryVersionStoredAndPacked) {
    PackMember tree = sampleTree();
    // Index 2 is "sub"; inside it, 0 is the Shift-JIS file and 1 is "deeper", whose child 0 is
    // x.dat.
    const Bytes& bg = tree.children[2].children[0].data;
    const Bytes& x = tree.children[2].children[1].children[0].data;
    struct Lookup {
        const char* path;
        Bytes expected;
    };
    const Lookup lookups[] = {
        {"a.txt", bytesOf("hello, archive")}, {"A.TXT", bytesOf("hello, archive")},
        {"EMPTY.BIN", {}},                   {"sub\\背景.jpg", bg},
        {"SUB\\背景.JPG", bg},               {"Sub\\DEEPER\\x.Dat", x},
    };
    // Versions 0 to 3 are each written once stored and once packed, eight archives in all.
    // storeAll and forcePack are always opposite.
    for (int version = 0; version <= 3; ++version) {
        for (bool pack : {false, true}) {
            PackOptions options;
            options.version = version;
            options.forcePack = pack;
            options.storeAll = !pack;
            writeArchive("t.dxa", makeArchive(tree, options));
            ArchiveState state{};
            // A null key string opens archives made with the default key.
            ASSERT_EQ(openArchiveFile(&state, "t.dxa", nullptr), 0) << version;
            for (const Lookup& l : lookups) {
                ArchiveFile f{};
                // Lookups fold case and split on backslashes, so mixed-case paths reach the same
                // members.
                ASSERT_EQ(archiveFileOpen(&f, &state, sj(l.path).c_str()), 0) << l.path << " v" << version;
                // A decoded buffer exists only for packed, non-empty members from version 2 on.
                EXPECT_EQ(f.decoded != nullptr, pack && version >= 2 && !l.expected.empty()) << l.path;
                EXPECT_EQ(readAll(f), l.expected) << l.path << " v" << version << " packed " << pack;
                // -1 here means the end was reached.
                EXPECT_EQ(archiveFileEof(&f), -1);
                archiveFileClose(&f);
            }
            // A lookup walks into subfolders without leaving the state in one.
            EXPECT_EQ(state.currentDir, 0u);
            closeArchiveState(&state);
        }
    }
}

TEST_F(ArchiveFixture, LookupsThatFindNothing) {
    PackMember tree = sampleTree();
    // The full-width name, and a file named SUBFILE at the root and inside sub, give lookups that
    // must treat a file as no folder.
    tree.children.push_back(fileMember("Ａ.txt", bytesOf("full-width")));
    tree.children.push_back(fileMember("SUBFILE", bytesOf("a file, not a folder")));
    tree.children[2].children.push_back(fileMember("SUBFILE", bytesOf("inner")));
    writeArchive("t.dxa", makeArchive(tree));
    ArchiveState state{};
    ASSERT_EQ(openArchiveFile(&state, "t.dxa", nullptr), 0);
    const char* missing[] = {
        "missing.txt", "SUB\\MISSING", "MISSING\\A.TXT", "A.TXT\\X", "SUBFILE\\X",
        "SUB",         "SUB\\",        "",               "ａ.txt",  "SUB\\DEEPER",
    };
    for (const char* path : missing) {
        ArchiveFile f{};
        // Failures include a file used as a folder, a folder opened as a file, a trailing
        // backslash, an empty name and full-width lower case, which does not fold.
        EXPECT_EQ(archiveFileOpen(&f, &state, sj(path).c_str()), -1) << path;
        // A failed lookup still leaves the current folder at the root.
        EXPECT_EQ(state.currentDir, 0u) << path;
    }
    ArchiveFile f{};
    EXPECT_EQ(archiveFileOpen(&f, &state, sj("Ａ.TXT").c_str()), 0);  // only a-z fold
    archiveFileClose(&f);
    closeArchiveState(&state);
}

TEST_F(ArchiveFixture, ReadsAndSeeksStayInsideTheMember) {
    // Stored and packed members must clamp reads and seeks the same way.
    for (bool pack : {false, true}) {
        PackOptions options;
        options.forcePack = pack;
        writeArchive("t.dxa", makeArchive(rootMember({fileMember("ten", bytesOf("0123456789"))}), options));
        ArchiveState state{};
        ASSERT_EQ(openArchiveFile(&state, "t.dxa", nullptr), 0);
        ArchiveFile f{};
        ASSERT_EQ(archiveFileOpen(&f, &state, "TEN"), 0);
        char buf[8];
        EXPECT_EQ(archiveFileRead(&f, buf, 4), 4);
        EXPECT_EQ(archiveFileRead(&f, buf, 4), 4);
        EXPECT_EQ(archiveFileRead(&f, buf, 4), 2);
        EXPECT_EQ(std::string(buf, 2), "89");
        // Reaching the last byte does not set the end flag. Only a read that returns 0 does, as
        // the next two checks show.
        EXPECT_EQ(archiveFileEof(&f), 0);
        EXPECT_EQ(archiveFileRead(&f, buf, 4), 0);
        EXPECT_EQ(archiveFileEof(&f), -1);
        EXPECT_EQ(archiveFileRead(&f, buf, 4), 0);
        // Origin 0 is the start, 1 the current position and 2 the end. A seek past the end is
        // clamped to 10, returns 0 and clears the end flag.
        EXPECT_EQ(archiveFileSeek(&f, 20, 0), 0);
        EXPECT_EQ(archiveFileEof(&f), 0);
        EXPECT_EQ(archiveFileTell(&f), 10);
        // Before the start clamps to 0. From the end, 10 - 3 = 7, and from the current position, 7
        // - 2 = 5.
        archiveFileSeek(&f, -5, 0);
        EXPECT_EQ(archiveFileTell(&f), 0);
        archiveFileSeek(&f, -3, 2);
        EXPECT_EQ(archiveFileTell(&f), 7);
        archiveFileSeek(&f, -2, 1);
        EXPECT_EQ(archiveFileTell(&f), 5);
        // The clamps hold at INT64_MAX and INT64_MIN as well.
        archiveFileSeek(&f, INT64_MAX, 1);
        EXPECT_EQ(archiveFileTell(&f), 10);
        archiveFileSeek(&f, INT64_MIN, 2);
        EXPECT_EQ(archiveFileTell(&f), 0);
        EXPECT_EQ(archiveFileRead(&f, buf, 3), 3);
        EXPECT_EQ(std::string(buf, 3), "012");
        archiveFileClose(&f);
        closeArchiveState(&state);
    }
}

// Two members of one state are read in turn, 100 bytes at a time for 30 rounds, so each
// ArchiveFile must keep its own position: 30 × 100 = 3000 bytes each.
TEST_F(ArchiveFixture, MembersOfOneArchiveReadAlternately) {
    Bytes a = patternBytes(3000, 11), b = patternBytes(3000, 12);
    PackOptions stored;
    stored.storeAll = true;
    writeArchive("t.dxa", makeArchive(rootMember({fileMember("a", a), fileMember("b", b)}), stored));
    ArchiveState state{};
    ASSERT_EQ(openArchiveFile(&state, "t.dxa", nullptr), 0);
    ArchiveFile fa{}, fb{};
    ASSERT_EQ(archiveFileOpen(&fa, &state, "A"), 0);
    ASSERT_EQ(archiveFileOpen(&fb, &state, "B"), 0);
    Bytes ra, rb;
    uint8_t buf[100];
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(archiveFileRead(&fa, buf, 100), 100);
        ra.insert(ra.end(), buf, buf + 100);
        ASSERT_EQ(archiveFileRead(&fb, buf, 100), 100);
        rb.insert(rb.end(), buf, buf + 100);
    }
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
    archiveFileClose(&fa);
    archiveFileClose(&fb);
    closeArchiveState(&state);
}

TEST_F(ArchiveFixture, KeysAndVersions) {
    PackMember tree = rootMember({fileMember("a", bytesOf("abc"))});
    PackOptions fallback;
    fallback.key = PackKey::Fallback;
    PackOptions keyed;
    keyed.key = PackKey::String;
    keyed.keyString = "porom";
    PackOptions version4;
    struct KeyCase {
        const char* what;
        Bytes archive;
        const char* keyString;
        bool opens;
    };
    // The override sets the header's version field to 4, past the 0 to 3 that round-trip above.
    Bytes v4 = makeArchive(tree, version4, {{HEADER_VERSION, 2, 4}});
    const KeyCase cases[] = {
        {"built-in key", makeArchive(tree), nullptr, true},
        {"fallback key", makeArchive(tree, fallback), nullptr, true},
        {"key string, opened without it", makeArchive(tree, keyed), nullptr, false},
        {"key string, opened with it", makeArchive(tree, keyed), "porom", true},
        {"version 4", v4, nullptr, false},
        {"not an archive", bytesOf("plain text, long enough to hold a header"), nullptr, false},
        {"shorter than a header", bytesOf("DX"), nullptr, false},
    };
    for (const KeyCase& c : cases) {
        writeArchive("k.dxa", c.archive);
        ArchiveState state{};
        ASSERT_EQ(openArchiveFile(&state, "k.dxa", c.keyString), c.opens ? 0 : -1) << c.what;
        if (!c.opens) {
            // A failed open leaves no source, so the state needs no closing.
            EXPECT_EQ(state.source, nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(openArchiveFile(&state, "k.dxa", c.keyString), -1) << "an open state is refused";
        ArchiveFile f{};
        ASSERT_EQ(archiveFileOpen(&f, &state, "A"), 0) << c.what;
        EXPECT_EQ(readAll(f), bytesOf("abc")) << c.what;
        archiveFileClose(&f);
        closeArchiveState(&state);
    }
}

TEST_F(ArchiveFixture, TableOfOpenArchivesHolds512) {
    Bytes archive = makeArchive(rootMember({fileMember("a", bytesOf("abc"))}));
    // Built by appending: GCC 12 at -O3 takes a literal put before a number's
    // text for an overlapping copy.
    auto name = [](int i) { return std::string("a").append(std::to_string(i)).append(".dxa"); };
    for (int i = 0; i <= MAX_OPEN_ARCHIVES; ++i) writeArchive(name(i).c_str(), archive);
    // Free slots are handed out in order from 0 when no hint is given (-1).
    for (int i = 0; i < MAX_OPEN_ARCHIVES; ++i) ASSERT_EQ(acquireArchive(name(i).c_str(), -1), i);
    EXPECT_EQ(archiveManager.archiveCount, MAX_OPEN_ARCHIVES);
    // All held: no room, even after a purge.
    EXPECT_EQ(acquireArchive(name(MAX_OPEN_ARCHIVES).c_str(), -1), -1);
    // The same name again, by hint and by scan, adds a reference.
    EXPECT_EQ(acquireArchive(name(7).c_str(), 7), 7);
    // Hint 3 names the wrong slot, so a scan finds 7. After three acquires the count is 3.
    EXPECT_EQ(acquireArchive(name(7).c_str(), 3), 7);
    EXPECT_EQ(archiveManager.archives[7]->refCount, 3);
    // One cached archive held by none is purged to make room.
    EXPECT_EQ(releaseArchive(100), 0);
    // Slot 100's count is already 0, so a second release fails.
    EXPECT_EQ(releaseArchive(100), -1);
    // The unheld archive in slot 100 is dropped and its slot reused, so the count stays at the
    // maximum.
    EXPECT_EQ(acquireArchive(name(MAX_OPEN_ARCHIVES).c_str(), -1), 100);
    EXPECT_EQ(archiveManager.archiveCount, MAX_OPEN_ARCHIVES);
    // Indexes outside 0 to MAX_OPEN_ARCHIVES - 1 are refused.
    EXPECT_EQ(releaseArchive(-1), -1);
    EXPECT_EQ(releaseArchive(MAX_OPEN_ARCHIVES), -1);
    // A file that cannot be opened takes no slot.
    EXPECT_EQ(acquireArchive("missing.dxa", -1), -1);
    // Slot 7 was acquired three times: these two releases and the loop bring it to 0.
    releaseArchive(7);
    releaseArchive(7);
    for (int i = 0; i < MAX_OPEN_ARCHIVES; ++i) releaseArchive(i);
    // With every count at 0, the purge empties the table.
    purgeArchives();
    EXPECT_EQ(archiveManager.archiveCount, 0);
    EXPECT_EQ(releaseArchive(0), -1);  // empty slot
}

}  // namespace
