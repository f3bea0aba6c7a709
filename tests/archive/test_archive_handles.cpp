// The kit's file operations: handles, archive members and loose files.
#include "archive/archive.h"
#include "archive/archive_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// logLines collects every line the archive code logs through the sink. It is cleared in SetUp, so
// each test sees only its own lines.
std::vector<std::string> logLines;
void captureLog(const char* utf8) { logLines.emplace_back(utf8); }

// A handle is FILE_HANDLE_TAG ORed with its entry index, so entry 0 yields the tag alone. The same
// pattern shows in the TAG | 1 and TAG | 300 expectations and in the & 0xFFF mask used to read the
// entry back.
constexpr FileHandle FIRST_HANDLE = static_cast<FileHandle>(FILE_HANDLE_TAG);

struct HandleFixture : ::testing::Test {
    TempDir dir;
    FileFunctionSet table{};
    void SetUp() override {
        initArchiveManager();
        installFileFunctions(&table);
        logLines.clear();
        setArchiveLogSink(captureLog);
        dir.write("ten.bin", bytesOf("0123456789"));
        dir.write("画像/背景.jpg", bytesOf("loose backdrop"));
        dir.write("packs/画像.DXA", makeArchive(rootMember({fileMember("ten.bin", bytesOf("0123456789")),
                                                            fileMember("other.jpg", bytesOf("x"))})));
    }
    // TearDown removes the sink, stops the injected allocation failures and initialises the
    // manager again, so open handles and cached archives do not leak into the next test.
    void TearDown() override {
        setArchiveLogSink(nullptr);
        failRecordAllocations(0);
        initArchiveManager();
    }
    FileHandle open(const std::string& path) { return table.open(path.c_str(), 0, 1); }
};

TEST_F(HandleFixture, TableSlots) {
    EXPECT_EQ(table.open, archiveAwareOpen);
    EXPECT_EQ(table.read, archiveAwareRead);
    EXPECT_EQ(table.getDir, archiveAwareGetDir);
    EXPECT_EQ(table.findFirst, nullptr);
    EXPECT_EQ(table.idle(12345), 1);
}

TEST_F(HandleFixture, HandlesTakeTheFirstFreeEntry) {
    FileHandle a = open("ten.bin");
    FileHandle b = open("ten.bin");
    EXPECT_EQ(a, FIRST_HANDLE);
    EXPECT_EQ(b, static_cast<FileHandle>(FILE_HANDLE_TAG | 1));
    EXPECT_EQ(table.close(a), 0);
    // Closing twice fails because the freed entry no longer names a file. The next open reuses
    // entry 0, leaving two files open.
    EXPECT_EQ(table.close(a), -1);
    EXPECT_EQ(open("ten.bin"), FIRST_HANDLE);
    EXPECT_EQ(archiveManager.fileCount, 2);
}

TEST_F(HandleFixture, At512OpenFilesTheNextOpenLogsAndFails) {
    std::vector<FileHandle> handles;
    for (int i = 0; i < MAX_OPEN_FILES; ++i) {
        // The opens alternate between the packed member and the loose file, so both kinds fill the
        // table.
        handles.push_back(open(i % 2 ? "ten.bin" : sj("packs\\画像\\ten.bin")));
        ASSERT_NE(handles.back(), 0) << i;
    }
    // One open past the limit returns 0 and logs a single line. After entry 300 is closed, the
    // next open takes exactly that entry and logs nothing more.
    EXPECT_EQ(open("ten.bin"), 0);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "同時に開けるファイルの数が限界を超えました");
    EXPECT_EQ(table.close(handles[300]), 0);
    EXPECT_EQ(open("ten.bin"), static_cast<FileHandle>(FILE_HANDLE_TAG | 300));
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(HandleFixture, NoMemoryForTheRecordLogsAndFails) {
    // Only one allocation is made to fail: the following open succeeds and still gets entry 0, so
    // the failed attempt held no entry.
    failRecordAllocations(1);
    EXPECT_EQ(open("ten.bin"), 0);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "ファイルの情報を格納するメモリの確保に失敗しました");
    EXPECT_EQ(open("ten.bin"), FIRST_HANDLE);
}

TEST_F(HandleFixture, HandlesThatNameNothing) {
    char buf[4];
    // These handles are entry 0 with nothing open, entry index 512, a value without the tag, and
    // zero. Every operation on each of them returns -1.
    const FileHandle bad[] = {FIRST_HANDLE, static_cast<FileHandle>(FILE_HANDLE_TAG | 512), 0x0FFFFFFF, 0};
    for (FileHandle h : bad) {
        EXPECT_EQ(table.close(h), -1);
        EXPECT_EQ(table.tell(h), -1);
        EXPECT_EQ(table.seek(h, 0, 0), -1);
        EXPECT_EQ(table.read(buf, 1, 1, h), -1);
        EXPECT_EQ(table.eof(h), -1);
    }
}

TEST_F(HandleFixture, AServingArchiveDecidesAlone) {
    // The archive lacks 背景.JPG: the loose file is not tried.
    dir.write("画像.DXA", makeArchive(rootMember({fileMember("other.jpg", bytesOf("x"))})));
    EXPECT_EQ(open(sj("画像\\背景.jpg")), 0);
    EXPECT_EQ(archiveManager.fileCount, 0);
    EXPECT_EQ(archiveManager.archives[archiveManager.lastArchiveIndex]->refCount, 0);
    FileHandle h = open(sj("画像\\OTHER.jpg"));
    EXPECT_NE(h, 0);
    table.close(h);
    EXPECT_EQ(logLines.size(), 0u);
}

TEST_F(HandleFixture, WithoutArchiveTheLooseFileOpens) {
    FileHandle h = open(sj("画像\\背景.jpg"));
    ASSERT_NE(h, 0);
    char buf[32] = {};
    EXPECT_EQ(table.read(buf, 1, 14, h), 14);
    EXPECT_STREQ(buf, "loose backdrop");
    table.close(h);
}

TEST_F(HandleFixture, TooLongForTheArchiveSearchOpensTheLooseFile) {
    // The two folder names together run to 230 characters, and at that length the archive search
    // is skipped even though d1.DXA would serve.
    std::string d1(120, 'd'), d2(110, 'e');
    dir.write(d1 + "/" + d2 + "/b.txt", bytesOf("deep"));
    dir.write(d1 + ".DXA", makeArchive(rootMember({})));  // would serve, if the path fitted
    FileHandle h = open(d1 + "\\" + d2 + "\\b.txt");
    EXPECT_NE(h, 0);
    table.close(h);
}

TEST_F(HandleFixture, MembersCountBytesLooseFilesCountElements) {
    FileHandle member = open(sj("packs\\画像\\ten.bin"));
    FileHandle loose = open("ten.bin");
    ASSERT_NE(member, 0);
    ASSERT_NE(loose, 0);
    ASSERT_TRUE(archiveManager.files[static_cast<uint32_t>(member) & 0xFFF]->inArchive);
    char buf[1000];
    // For the member, read returns bytes: 10 of the 12 asked. For the loose file it returns whole
    // elements: 3 elements of 3 bytes.
    EXPECT_EQ(table.read(buf, 3, 4, member), 10);
    EXPECT_EQ(table.read(buf, 3, 4, loose), 3);
    table.seek(member, 0, 0);
    table.seek(loose, 0, 0);
    EXPECT_EQ(table.read(buf, 1000, 1, member), 10);
    EXPECT_EQ(table.read(buf, 1000, 1, loose), 0);
    EXPECT_EQ(table.eof(loose), -1);
    EXPECT_EQ(table.tell(loose), 0);
    // Past the end: a member clamps, a loose file does not.
    EXPECT_EQ(table.seek(member, 100, 0), 0);
    EXPECT_EQ(table.tell(member), 10);
    EXPECT_EQ(table.seek(loose, 100, 0), 0);
    EXPECT_EQ(table.tell(loose), 100);
    EXPECT_EQ(table.seek(loose, -1, 0), -1);
    // The sound loader's pattern: size by seek to the end, then the whole as one element.
    for (FileHandle h : {member, loose}) {
        EXPECT_EQ(table.seek(h, 0, 2), 0);
        int64_t size = table.tell(h);
        EXPECT_EQ(size, 10);
        EXPECT_EQ(table.seek(h, 0, 0), 0);
        std::memset(buf, 0, sizeof buf);
        // Reading the whole file as one element returns 10 (bytes) for the member and 1 (element)
        // for the loose file.
        EXPECT_EQ(table.read(buf, static_cast<size_t>(size), 1, h), h == member ? 10 : 1);
        EXPECT_STREQ(buf, "0123456789");
        EXPECT_EQ(table.close(h), 0);
    }
}

TEST_F(HandleFixture, TheSameMemberTwiceHasTwoPositions) {
    FileHandle a = open(sj("packs\\画像\\ten.bin"));
    FileHandle b = open(sj("packs\\画像\\TEN.BIN"));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    char buf[4];
    table.read(buf, 1, 4, a);
    EXPECT_EQ(table.tell(a), 4);
    EXPECT_EQ(table.tell(b), 0);
    int slot = archiveManager.lastArchiveIndex;
    EXPECT_EQ(archiveManager.archives[slot]->refCount, 2);
    table.close(a);
    table.close(b);
    // The refCount drops to 0 while archiveCount stays 1: the archive stays cached until
    // endArchiveManager closes it.
    EXPECT_EQ(archiveManager.archives[slot]->refCount, 0);  // cached, still open
    EXPECT_EQ(archiveManager.archiveCount, 1);
    endArchiveManager();
    EXPECT_EQ(archiveManager.archiveCount, 0);
}

TEST_F(HandleFixture, CurrentDirectoryOperations) {
    char buf[256];
    // setDir returns 0 even for a folder that does not exist. After setDir("C:\\"), getDir reports
    // back that exact string.
    EXPECT_EQ(table.getDir(buf), 0);
    EXPECT_EQ(std::string(buf), dir.windowsPath);
    EXPECT_EQ(table.setDir("C:\\"), 0);
    table.getDir(buf);
    EXPECT_STREQ(buf, "C:\\");
    EXPECT_EQ(table.setDir("no such folder"), 0);  // always 0
    EXPECT_EQ(table.setDir(dir.windowsPath.c_str()), 0);
    table.getDir(buf);
    EXPECT_EQ(std::string(buf), dir.windowsPath);
}

}  // namespace
