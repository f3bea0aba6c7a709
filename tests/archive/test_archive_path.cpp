// Normalising asset paths and finding the archive that serves them.
#include "archive/archive.h"
#include "archive/archive_path.h"
#include "archive/winfile.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

std::string fakeDirectory;
bool fakeDirectorySource(std::string& out) {
    out = fakeDirectory;
    return !fakeDirectory.empty();
}

struct FakeCurrentDirectory {
    explicit FakeCurrentDirectory(const std::string& sjisDir) {
        fakeDirectory = sjisDir;
        winSetCurrentDirectorySource(fakeDirectorySource);
    }
    ~FakeCurrentDirectory() { winSetCurrentDirectorySource(nullptr); }
};

std::string normalised(const std::string& path) {
    char out[256];
    std::memset(out, 'X', sizeof out);
    if (makeAbsolutePath(path.c_str(), out) != 0) return "<fail>";
    return out;
}

TEST(MakeAbsolutePath, NormalisationTable) {
    struct Case {
        const char* currentDirectory;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\GAME", "画像/背景.JPG", "C:\\GAME\\画像\\背景.JPG"},
        {"C:\\GAME", ".\\画像\\背景.jpg", "C:\\GAME\\画像\\背景.JPG"},
        {"C:\\GAME", "画像//背景.jpg", "C:\\GAME\\画像\\背景.JPG"},
        {"C:\\GAME", "c:\\game\\画像\\背景.jpg", "C:\\GAME\\画像\\背景.JPG"},
        {"C:\\GAME", "..\\X\\a.jpg", "C:\\X\\A.JPG"},
        {"C:\\GAME", "..\\..\\..\\a.jpg", "C:\\A.JPG"},
        {"C:\\GAME", "画像\\..", "C:\\GAME"},
        {"C:\\GAME", "画像\\.", "C:\\GAME\\画像"},
        {"D:\\WORK", "\\a.jpg", "D:\\A.JPG"},
        {"C:\\GAME", "e:x.jpg", "E:\\X.JPG"},
        {"C:\\GAME", "c:sub", "C:\\SUB"},
        {"C:\\GAME", "\\\\SRV\\SHARE\\画像\\a.jpg", "\\\\SRV\\SHARE\\画像\\A.JPG"},
        {"C:\\GAME", "\\\\SRV\\..\\X", "\\\\X"},
        {"C:\\GAME", "\\\\SRV\\..\\..", ""},
        {"C:\\GAME", "//SRV/a.jpg", "\\\\SRV\\A.JPG"},
        {"C:\\GAME", "\\/SRV\\a.jpg", "C:\\SRV\\A.JPG"},  // a mixed pair is no network path
        {"C:\\GAME", "/\\SRV\\a.jpg", "C:\\SRV\\A.JPG"},
        {"c:\\game\\", "a.jpg", "C:\\GAME\\A.JPG"},  // the current directory is upper-cased, its final separator dropped
        {"C:\\", "a.jpg", "C:\\A.JPG"},
        // A trail byte 0x5C is no separator, neither for ".." nor at the end of the current directory.
        {"C:\\GAME", "ソ\\..\\a.jpg", "C:\\GAME\\A.JPG"},
        {"C:\\GAME", "画像\\表\\..", "C:\\GAME\\画像"},
        {"C:\\ソ", "a", "C:\\ソ\\A"},
        {"C:\\GAME", "ヂa", "C:\\GAME\\ヂA"},  // the trail byte 'a' of ヂ stays
    };
    for (const Case& c : cases) {
        FakeCurrentDirectory cwd(sj(c.currentDirectory));
        EXPECT_EQ(normalised(sj(c.path)), sj(c.expected)) << c.path << " in " << c.currentDirectory;
    }
}

TEST(MakeAbsolutePath, BoundsAndOddBytes) {
    FakeCurrentDirectory cwd("C:\\GAME");
    EXPECT_EQ(normalised("a\x83"), "C:\\GAME\\A\x83");  // a lead byte at the end is taken alone
    EXPECT_EQ(normalised(std::string(259, 'a')), "<fail>");  // component fits, the result does not
    EXPECT_EQ(normalised(std::string(260, 'a')), "<fail>");  // component too long
    std::string fits = std::string(200, 'a') + "\\" + std::string(46, 'b');  // 8 + 200 + 47 = 255 bytes
    EXPECT_EQ(normalised(fits).size(), 255u);
    EXPECT_EQ(normalised(fits + "b"), "<fail>");
    fakeDirectory = "";  // the current directory cannot be read
    EXPECT_EQ(normalised("a.jpg"), "<fail>");
    fakeDirectory = "C:\\" + std::string(260, 'D');
    EXPECT_EQ(normalised("a.jpg"), "<fail>");
}

std::vector<std::string> candidates;
void recordCandidate(const char* candidate) { candidates.emplace_back(candidate); }

TEST(LocateArchive, CandidatesFromTheShallowestDown) {
    struct Case {
        const char* path;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"画像\\背景.jpg", {"C:.DXA", "C:\\GAME.DXA", "C:\\GAME\\画像.DXA"}},
        {"\\\\SRV\\SHARE\\画像\\a.jpg", {"\\\\SRV.DXA", "\\\\SRV\\SHARE.DXA", "\\\\SRV\\SHARE\\画像.DXA"}},
        {"a.jpg", {"C:.DXA", "C:\\GAME.DXA"}},
        {"ソ\\a.jpg", {"C:.DXA", "C:\\GAME.DXA", "C:\\GAME\\ソ.DXA"}},  // the trail byte 0x5C splits nothing
    };
    FakeCurrentDirectory cwd("C:\\GAME");
    initArchiveManager();
    setArchiveCandidateObserver(recordCandidate);
    for (const Case& c : cases) {
        candidates.clear();
        int slot;
        EXPECT_EQ(locateArchive(sj(c.path).c_str(), &slot, nullptr, nullptr), -1) << c.path;
        std::vector<std::string> expected;
        for (const char* e : c.expected) expected.push_back(sj(e));
        EXPECT_EQ(candidates, expected) << c.path;
    }
    setArchiveCandidateObserver(nullptr);
}

struct LocateFixture : ::testing::Test {
    TempDir dir;
    std::string base;  // the folder's normalised form
    Bytes archive = makeArchive(rootMember({fileMember("a.jpg", bytesOf("member"))}));
    void SetUp() override {
        initArchiveManager();
        char out[256];
        ASSERT_EQ(makeAbsolutePath("", out), 0);
        base = out;
    }
    void TearDown() override { initArchiveManager(); }

    struct Found {
        int result;
        std::string archivePath;
        std::string innerPath;
    };
    Found locate(const std::string& path) {
        int slot = -1;
        char archivePath[256] = "untouched", innerPath[256] = "untouched";
        Found f{locateArchive(path.c_str(), &slot, archivePath, innerPath), archivePath, innerPath};
        if (f.result == 0) releaseArchive(slot);
        return f;
    }
};

TEST_F(LocateFixture, TheFolderArchiveServesItsFiles) {
    dir.write("画像.DXA", archive);
    Found f = locate(sj("画像\\背景.jpg"));
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.archivePath, base + sj("\\画像.DXA"));
    EXPECT_EQ(f.innerPath, sj("背景.JPG"));
    EXPECT_EQ(archiveManager.lastPrefixLength, static_cast<int>(base.size() + sj("\\画像").size()));

    // Remembered: deeper paths use it, siblings and the folder itself do not.
    f = locate(sj("画像\\sub\\a.jpg"));
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.innerPath, "SUB\\A.JPG");
    EXPECT_EQ(locate(sj("画像2\\a.jpg")).result, -1);
    Found folder = locate(sj("画像"));
    EXPECT_EQ(folder.result, -1);
    EXPECT_EQ(folder.archivePath, "untouched");
    EXPECT_EQ(std::string(archiveManager.lastArchivePath), base + sj("\\画像.DXA"));

    // Purged and removed: the remembered archive fails, and stays remembered.
    purgeArchives();
    std::remove((dir.path + "/画像.DXA").c_str());
    EXPECT_EQ(locate(sj("画像\\a.jpg")).result, -1);
    EXPECT_EQ(std::string(archiveManager.lastArchivePath), base + sj("\\画像.DXA"));
}

TEST_F(LocateFixture, ShallowerCandidatesComeFirst) {
    dir.write("game/画像.DXA", archive);
    dir.write("game.DXA", bytesOf("not an archive, only a file with the name of one"));
    Found f = locate(sj("game\\画像\\a.jpg"));
    EXPECT_EQ(f.result, 0) << "a non-archive candidate is skipped";
    EXPECT_EQ(f.innerPath, "A.JPG");

    initArchiveManager();
    dir.write("game.DXA", makeArchive(rootMember({fileMember("other", {})})));
    f = locate(sj("game\\画像\\a.jpg"));
    EXPECT_EQ(f.result, 0) << "a valid shallower archive wins";
    EXPECT_EQ(f.archivePath, base + "\\GAME.DXA");
    EXPECT_EQ(f.innerPath, sj("画像\\A.JPG"));
}

TEST_F(LocateFixture, NothingServes) {
    dir.write("画像.DXA", archive);
    const std::string cases[] = {
        "a.jpg",                                 // a bare name: only the current directory's folders
        sj("画像"),                              // the file name itself is never a candidate
        "\\\\SRV\\SHARE\\a.jpg",                 // no network archives here
        std::string(120, 'd') + "\\" + std::string(130, 'e'),  // too long to normalise
    };
    for (const std::string& path : cases) EXPECT_EQ(locate(path).result, -1) << path;
    EXPECT_EQ(archiveManager.lastPrefixLength, 0);
}

TEST_F(LocateFixture, ATrailByte5CIsPartOfItsCharacter) {
    // ソ is 0x83 0x5C: the search takes the whole character, so ソ.DXA serves ソ\a.jpg.
    dir.write("ソ.DXA", archive);
    Found f = locate(sj("ソ\\a.jpg"));
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.archivePath, base + sj("\\ソ.DXA"));
    EXPECT_EQ(f.innerPath, "A.JPG");
}

// Start folders whose names Shift-JIS cannot spell: the deepest such folder
// stands in for a drive of its own.

std::vector<std::string> logLines;
void captureLog(const char* utf8) { logLines.emplace_back(utf8); }

struct UnspeltFolderFixture : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        initArchiveManager();
        logLines.clear();
        setArchiveLogSink(captureLog);
    }
    void TearDown() override {
        setArchiveLogSink(nullptr);
        setArchiveCandidateObserver(nullptr);
        initArchiveManager();
    }
    // Makes the folder (UTF-8, '/' separated, below the temporary one) and
    // makes it the current directory.
    void enter(const std::string& relative) {
        std::filesystem::create_directories(std::filesystem::u8path(dir.native(relative)));
        ASSERT_EQ(chdir(dir.native(relative).c_str()), 0) << relative;
    }
    static std::string currentDirectory() {
        char buffer[WIN_MAX_PATH];
        uint32_t n = winGetCurrentDirectory(WIN_MAX_PATH, buffer);
        return n > 0 && n < WIN_MAX_PATH ? buffer : "<fail>";
    }
    // The native path a Windows-form path leads to, made absolute: a drive
    // that holds the current directory is reached from it.
    static std::string native(const std::string& sjisPath) {
        std::string out;
        if (!winPathToNative(sjisPath.c_str(), out)) return "<fail>";
        return std::filesystem::weakly_canonical(out).string();  // UTF-8 bytes on POSIX
    }
};

TEST_F(UnspeltFolderFixture, TheDeepestFolderWithoutASpellingIsADrive) {
    struct Case {
        const char* folder;     // entered, below the temporary folder
        const char* drive;      // the folder that stands in as D:, or "" for none
        const char* windows;    // the current directory's Windows form (UTF-8); C: forms follow the temporary folder
    };
    const Case cases[] = {
        {"café", "café", "D:\\"},
        {"café/game", "café", "D:\\game"},
        {"📦", "📦", "D:\\"},
        {"😀/café/x/下の階", "😀/café", "D:\\x\\下の階"},  // the deepest, not the first
        {"café/ソ", "café", "D:\\ソ"},                  // a trail byte 0x5C is spelt as before
        {"a\\b", "a\\b", "D:\\"},                       // a backslash would split the name
        {"a:b/c", "a:b", "D:\\c"},                       // and a colon would read as a drive
        {"ソ/x", "", "\\ソ\\x"},
        {"plain", "", "\\plain"},
    };
    for (const Case& c : cases) {
        initArchiveManager();
        logLines.clear();
        enter(c.folder);
        bool standsIn = *c.drive != 0;
        std::string expected = (standsIn ? "" : dir.windowsPath) + sj(c.windows);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(currentDirectory(), expected) << c.folder;
        if (standsIn) {
            // The drive and the paths on it lead back to the folders.
            EXPECT_EQ(native("D:\\"), dir.native(c.drive)) << c.folder;
            EXPECT_EQ(native(sj(c.windows)), dir.native(c.folder)) << c.folder;
            ASSERT_EQ(logLines.size(), 1u) << c.folder;  // once, however often the directory is read
            EXPECT_EQ(logLines[0], "files: " + dir.native(c.drive) +
                                       " has no Shift-JIS spelling; it stands in as drive D:, and archives are "
                                       "looked for only inside it, none named after it or a folder above it");
        } else {
            EXPECT_EQ(native("D:\\"), "<fail>") << c.folder;
            EXPECT_TRUE(logLines.empty()) << c.folder;
        }
    }
}

TEST_F(UnspeltFolderFixture, ArchivesAreFoundInsideTheDrive) {
    dir.write("café/game/画像.DXA", makeArchive(rootMember({fileMember("背景.jpg", bytesOf("backdrop"))})));
    enter("café/game");
    candidates.clear();
    setArchiveCandidateObserver(recordCandidate);
    int slot = -1;
    char archivePath[256], innerPath[256];
    ASSERT_EQ(locateArchive(sj("画像\\背景.jpg").c_str(), &slot, archivePath, innerPath), 0);
    releaseArchive(slot);
    EXPECT_EQ(std::string(archivePath), sj("D:\\GAME\\画像.DXA"));
    EXPECT_EQ(std::string(innerPath), sj("背景.JPG"));
    EXPECT_EQ(candidates, (std::vector<std::string>{"D:.DXA", "D:\\GAME.DXA", sj("D:\\GAME\\画像.DXA")}));

    // Through the kit's file operations, as the game reads it.
    FileFunctionSet table{};
    installFileFunctions(&table);
    FileHandle h = table.open(sj("画像\\背景.jpg").c_str(), 0, 1);
    ASSERT_NE(h, 0);
    char bytes[16] = {};
    EXPECT_EQ(table.read(bytes, 1, sizeof bytes, h), 8);
    EXPECT_EQ(std::string(bytes), "backdrop");
    EXPECT_EQ(table.close(h), 0);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(UnspeltFolderFixture, EachFolderKeepsItsDriveForTheRun) {
    enter("café");
    EXPECT_EQ(currentDirectory(), "D:\\");
    enter("📦/sub");
    EXPECT_EQ(currentDirectory(), "E:\\sub");
    EXPECT_EQ(native("D:\\x"), dir.native("café/x")) << "the first drive still names its folder";
    EXPECT_EQ(native("\\x"), dir.native("📦/x")) << "a rooted path is on the current drive";
    EXPECT_EQ(native("F:\\x"), "<fail>");
    EXPECT_EQ(archiveAwareSetDir("d:\\"), 0);
    EXPECT_EQ(currentDirectory(), "D:\\");
    EXPECT_EQ(logLines.size(), 2u);

    // A new start forgets the drives and logs again.
    initArchiveManager();
    enter("📦");
    EXPECT_EQ(currentDirectory(), "D:\\");
    EXPECT_EQ(logLines.size(), 3u);

    // Up to Z:; a folder past that has no current directory to give, so no
    // archive is looked for, and it is not logged.
    for (char drive = 'E'; drive <= 'Z'; ++drive) {
        enter("é" + std::string(1, drive));
        EXPECT_EQ(currentDirectory(), std::string(1, drive) + ":\\");
    }
    enter("é\n");
    EXPECT_EQ(currentDirectory(), "<fail>");
    EXPECT_EQ(logLines.size(), 3u + 22u);
}

TEST_F(UnspeltFolderFixture, AFolderNameCannotBreakTheLogsLines) {
    enter("é\nfake line");
    EXPECT_EQ(currentDirectory(), "D:\\");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].find('\n'), std::string::npos);
    EXPECT_NE(logLines[0].find("é?fake line"), std::string::npos);
}


// Start folders too deep for the search's 256-byte names: the start folder
// stands in for a drive of its own, as one without a spelling does.

// Folder names of one repeated character, at most 100 bytes each (UTF-8,
// '/' separated), whose Windows form adds up from `from` to exactly `to` bytes
// (a backslash and a name each); an odd byte left for 下 takes an 'a'.
std::string foldersAddingUpTo(size_t from, size_t to, const char* utf8Char) {
    const size_t width = sj(utf8Char).size();
    std::string path;
    while (from + 1 < to) {
        size_t room = std::min<size_t>(to - from - 1, 100);
        if (to - from - 1 - room == 1) --room;  // never leave a backslash alone
        std::string name;
        size_t bytes = 0;
        for (; bytes + width <= room; bytes += width) name += utf8Char;
        for (; bytes < room; ++bytes) name += 'a';
        path += (path.empty() ? "" : "/") + name;
        from += 1 + room;
    }
    return path;
}

std::string deepReason() {
    return "has a Shift-JIS path of over " + std::to_string(WIN_LONGEST_CURRENT_DIRECTORY) +
           " bytes, too long for the archive search";
}

TEST_F(UnspeltFolderFixture, ATooDeepStartFolderIsADriveAndItsArchiveIsFound) {
    const size_t base = dir.windowsPath.size();
    const size_t fits = WIN_LONGEST_CURRENT_DIRECTORY;
    const std::string justFits = foldersAddingUpTo(base, fits, "a");
    const std::string oneOver = foldersAddingUpTo(base, fits + 1, "a");
    const std::string cafeFits = "café/" + foldersAddingUpTo(2, fits, "a");  // below the drive café is
    const std::string cafeOver = "café/" + foldersAddingUpTo(2, fits + 1, "a");
    struct Case {
        std::string folder;  // entered, below the temporary folder
        std::string drive;   // the folder that stands in as D:, or "" for none
        std::string reason;  // its log line's reason
    };
    const Case cases[] = {
        {justFits, "", ""},
        {oneOver, oneOver, deepReason()},
        {foldersAddingUpTo(base, fits, "下"), "", ""},  // measured in Shift-JIS bytes, not UTF-8
        {foldersAddingUpTo(base, 1000, "a"), foldersAddingUpTo(base, 1000, "a"), deepReason()},
        {cafeFits, "café", "has no Shift-JIS spelling"},
        {cafeOver, cafeOver, deepReason()},  // the start folder, and café is not named
        {oneOver + "/café", oneOver + "/café", "has no Shift-JIS spelling"},
    };
    const Bytes archive = makeArchive(rootMember({fileMember("コメントポロムついに.jpg", bytesOf("comment"))}));
    const std::string longest = sj("画像\\コメントポロムついに.jpg");  // the longest path the game opens
    for (const Case& c : cases) {
        initArchiveManager();
        logLines.clear();
        dir.write(c.folder + "/画像.DXA", archive);
        enter(c.folder);
        const std::string where = c.folder.substr(0, 40) + "... (" + std::to_string(c.folder.size()) + " bytes)";
        const std::string current = currentDirectory();
        if (c.drive.empty()) {
            std::string folder = sj(c.folder.c_str());
            std::replace(folder.begin(), folder.end(), '/', '\\');  // 0x2F is never a trail byte
            EXPECT_EQ(current, dir.windowsPath + "\\" + folder);
            EXPECT_EQ(current.size(), fits) << where;
        } else if (c.drive == c.folder) {
            EXPECT_EQ(current, "D:\\") << where;
        } else {
            EXPECT_EQ(current.substr(0, 3), "D:\\") << where;
            EXPECT_EQ(current.size(), fits) << where;
        }

        candidates.clear();
        setArchiveCandidateObserver(recordCandidate);
        int slot = -1;
        char archivePath[256], innerPath[256];
        ASSERT_EQ(locateArchive(longest.c_str(), &slot, archivePath, innerPath), 0) << where;
        releaseArchive(slot);
        EXPECT_EQ(std::string(archivePath), normalised(sj("画像.DXA"))) << where;
        EXPECT_EQ(std::string(innerPath), sj("コメントポロムついに.JPG")) << where;
        if (c.drive == c.folder) {
            EXPECT_EQ(candidates, (std::vector<std::string>{"D:.DXA", sj("D:\\画像.DXA")})) << where;
        }

        if (c.drive.empty()) {
            EXPECT_TRUE(logLines.empty()) << where;
            continue;
        }
        EXPECT_EQ(native("D:\\"), dir.native(c.drive)) << where;
        ASSERT_EQ(logLines.size(), 1u) << where;
        EXPECT_EQ(logLines[0], "files: " + dir.native(c.drive) + " " + c.reason +
                                   "; it stands in as drive D:, and archives are looked for only inside it, none "
                                   "named after it or a folder above it");
    }
}

}  // namespace
