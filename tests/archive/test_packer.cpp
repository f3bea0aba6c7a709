// porom-pack: what it refuses, and its switches end to end.
#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive/archive_reader.h"
#include "archive_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

TEST(PackFolder, ReadsNestedFoldersInNameOrder) {
    TempDir dir;
    dir.write("src/b.txt", bytesOf("b"));
    dir.write("src/a.txt", bytesOf("a"));
    dir.write("src/画像/背景.jpg", bytesOf("bg"));
    dir.write("src/empty", {});
    PackMember root;
    std::string error;
    ASSERT_TRUE(loadFolder(dir.native("src"), root, error)) << error;
    ASSERT_EQ(root.children.size(), 4u);
    EXPECT_EQ(root.children[0].name, "a.txt");
    EXPECT_EQ(root.children[2].name, "empty");
    EXPECT_TRUE(root.children[2].data.empty());
    EXPECT_EQ(root.children[3].name, sj("画像"));
    ASSERT_TRUE(root.children[3].isDirectory);
    EXPECT_EQ(root.children[3].children[0].data, bytesOf("bg"));
}

// A member holds its bytes and no more, whether its size was known before it
// was read or, as in /proc, only at its end: packing many small files must
// not cost a read buffer each.
TEST(PackFolder, AMemberKeepsNoMoreThanItsBytes) {
    TempDir dir;
    dir.write("empty", {});
    dir.write("small", bytesOf("porom"));
    const std::string paths[] = {dir.native("empty"), dir.native("small"), "/proc/self/cmdline"};
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(readWholeFile(path, MAX_MEMBER_SIZE, bytes, error)) << path << ": " << error;
        EXPECT_EQ(bytes.capacity(), bytes.size()) << path;
    }
}

TEST(PackFolder, RefusesNamesTheArchiveCannotHold) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
    };
    const Case cases[] = {
        {"names equal when a-z are folded", {"Ab.txt", "aB.TXT"}},
        {"folders equal when a-z are folded", {"sub/x", "SUB/y"}},
        {"a name outside CP932", {"smile😀.txt"}},
        {"a backslash the reader would take for a separator", {"a\\b.txt"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const char* f : c.files) dir.write(std::string("src/") + f, bytesOf("x"));
        PackMember root;
        std::string error;
        EXPECT_FALSE(loadFolder(dir.native("src"), root, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A link to a folder may loop back into the tree: refused, not followed.
    for (const char* target : {".", "..", "sub"}) {
        TempDir dir;
        dir.write("src/sub/a.txt", bytesOf("x"));
        ASSERT_EQ(symlink(target, dir.native("src/link").c_str()), 0);
        PackMember root;
        std::string error;
        EXPECT_FALSE(loadFolder(dir.native("src"), root, error)) << target;
        EXPECT_NE(error.find("link"), std::string::npos) << target;
    }
    // Full-width letters are not folded: Ａ and ａ may stand side by side.
    TempDir dir;
    dir.write("src/Ａ.txt", bytesOf("x"));
    dir.write("src/ａ.txt", bytesOf("y"));
    PackMember root;
    std::string error;
    EXPECT_TRUE(loadFolder(dir.native("src"), root, error)) << error;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PackTool, SwitchesEndToEnd) {
    TempDir dir;
    Bytes text;
    for (int i = 0; i < 4000; ++i) text.push_back(static_cast<uint8_t>("porom "[i % 6]));
    dir.write("src/sub/a.txt", text);
    struct Case {
        const char* switches;
        int exitCode;
        bool opens;
        bool packed;
    };
    const Case cases[] = {
        {"", 0, true, true},
        {"--store", 0, true, false},
        {"--archive-version 1", 0, true, false},
        {"--archive-version 4", 2, false, false},
        {"--archive-version x", 2, false, false},
        {"--fallback-key --force-pack", 0, true, true},
        {"--key secret", 0, false, false},
        {"--patch header+2:2=4", 0, false, false},
        {"--patch 'entry[sub/a.txt]+36:4=3999'", 0, true, false},  // opens; the member does not
        {"--patch dirs+8:4=99", 0, true, false},
        {"--patch entry[missing]+0:4=1", 2, false, false},
        {"--patch 999999:4=1", 2, false, false},  // past the end of the archive
        // Offsets that would wrap round to the bytes before their base.
        {"--patch files+-1:1=1", 2, false, false},
        {"--patch files+18446744073709551615:1=1", 2, false, false},
        {"--patch ' 12:1=1'", 2, false, false},
        {"--bogus", 2, false, false},
    };
    initArchiveManager();
    for (const Case& c : cases) {
        std::remove("out.dxa");
        std::string command = std::string("'") + POROM_PACK_PATH + "' " + c.switches + " src out.dxa 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.switches;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.switches;
        ArchiveState state{};
        bool opened = openArchiveFile(&state, "out.dxa", nullptr) == 0;
        EXPECT_EQ(opened, c.opens) << c.switches;
        if (!opened) continue;
        ArchiveFile f{};
        bool memberOpens = archiveFileOpen(&f, &state, "SUB\\A.TXT") == 0;
        bool damaged = std::string(c.switches).find("patch") != std::string::npos;
        EXPECT_EQ(memberOpens, !damaged) << c.switches;
        if (memberOpens) {
            EXPECT_EQ(f.decoded != nullptr, c.packed) << c.switches;
            Bytes out(5000);
            EXPECT_EQ(archiveFileRead(&f, out.data(), out.size()), 4000) << c.switches;
            out.resize(4000);
            EXPECT_EQ(out, text) << c.switches;
            archiveFileClose(&f);
        }
        closeArchiveState(&state);
    }
    // --if-changed leaves an identical archive alone.
    ASSERT_EQ(std::system((std::string("'") + POROM_PACK_PATH + "' src out.dxa").c_str()), 0);
    Bytes first = readFile("out.dxa");
    ASSERT_EQ(std::system((std::string("'") + POROM_PACK_PATH + "' --if-changed src out.dxa").c_str()), 0);
    EXPECT_EQ(readFile("out.dxa"), first);
}

// Every number of a --patch is read as written, in decimal or in hex after
// 0x; a size other than 1, 2 or 4 and a value that does not fit its size are
// refused with the reason, before anything is written. Patched, the archive
// differs from the unpatched one first at the offset asked for.
TEST(PackTool, PatchNumbersAreReadAsWritten) {
    TempDir dir;
    dir.write("src/sub/a.txt", bytesOf("porom porom porom"));
    const std::string pack = std::string("'") + POROM_PACK_PATH + "' ";
    ASSERT_EQ(std::system((pack + "src plain.dxa").c_str()), 0);
    const Bytes plain = readFile("plain.dxa");
    ArchiveLayout layout;
    makeArchive(rootMember({dirMember("sub", {fileMember("a.txt", bytesOf("porom porom porom"))})}), {}, {}, &layout);
    const long files = static_cast<long>(layout.fileTableOffset);
    struct Case {
        const char* patch;
        int exitCode;
        long firstChanged;  // offset of the first byte that differs; -1: refused
        const char* reason;
    };
    const Case cases[] = {
        {"010:1=165", 0, 10, ""},  // not octal 8
        {"0x10:1=165", 0, 16, ""},
        {"0X1f:1=0xA5", 0, 31, ""},
        {"0:1=255", 0, 0, ""},
        {"0:2=65535", 0, 0, ""},
        {"0:4=4294967295", 0, 0, ""},
        {"files+010:1=165", 0, files + 10, ""},
        {"0:4294967297=65", 2, -1, "size"},  // would wrap round to 1
        {"0:3=1", 2, -1, "size"},
        {"0:0=1", 2, -1, "size"},
        {"0:1=256", 2, -1, "does not fit in 1 byte"},
        {"0:1=300", 2, -1, "does not fit in 1 byte"},
        {"0:2=65536", 2, -1, "does not fit in 2 bytes"},
        {"0:4=4294967296", 2, -1, "does not fit in 4 bytes"},
        {"0:1=18446744073709551616", 2, -1, "not a number"},
        {"0:1=-1", 2, -1, "not a number"},
        {"0:1= 1", 2, -1, "not a number"},
        {"0x:1=1", 2, -1, "neither a number"},
        {"1e3:1=1", 2, -1, "neither a number"},
        {"files+0x:1=1", 2, -1, "not a number"},
        {"999999:1=1", 2, -1, "outside"},
        {"0:1", 2, -1, "WHERE:SIZE=VALUE"},
    };
    for (const Case& c : cases) {
        std::remove("out.dxa");
        const std::string command = pack + "--patch '" + c.patch + "' src out.dxa 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.patch;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.patch;
        const Bytes err = readFile("err.txt");
        const std::string message(err.begin(), err.end());
        if (c.exitCode != 0) {
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.patch << ": " << message;
            EXPECT_NE(message.find(std::string("\"") + c.patch + "\""), std::string::npos) << message;
            EXPECT_FALSE(std::ifstream("out.dxa").good()) << c.patch << ": an archive was written";
            continue;
        }
        const Bytes patched = readFile("out.dxa");
        ASSERT_EQ(patched.size(), plain.size()) << c.patch;
        long first = -1;
        for (size_t i = 0; i < plain.size() && first < 0; ++i)
            if (patched[i] != plain[i]) first = static_cast<long>(i);
        EXPECT_EQ(first, c.firstChanged) << c.patch;
    }
}

}  // namespace
