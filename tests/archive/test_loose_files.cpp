// The Windows-file stand-in and the loose-file layer.
#include "archive/plain_file.h"
#include "archive/winfile.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// TempDir's folder is the current directory, and windowsPath holds its Windows spelling. The
// returned count excludes the terminator.
TEST(WinFile, CurrentDirectoryIsInWindowsForm) {
    TempDir dir;
    char buffer[WIN_MAX_PATH];
    uint32_t n = winGetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), dir.windowsPath);
    EXPECT_EQ(n, dir.windowsPath.size());
    // Too small a buffer: the size needed, nothing written.
    char small[4] = "xyz";
    // When the buffer is too small, the count includes the terminator: one more than the
    // successful call returned.
    EXPECT_EQ(winGetCurrentDirectory(sizeof small, small), dir.windowsPath.size() + 1);
    EXPECT_STREQ(small, "xyz");

    ASSERT_TRUE(winSetCurrentDirectory("C:\\"));
    winGetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "C:\\");
    // The folder is restored so that later relative paths resolve inside the temporary folder.
    ASSERT_TRUE(winSetCurrentDirectory(dir.windowsPath.c_str()));
    EXPECT_FALSE(winSetCurrentDirectory("no-such-folder"));
}

TEST(WinFile, PathsAreMatchedByComponentIgnoringAsciiCase) {
    TempDir dir;
    dir.write("画像/Sub/背景.jpg", bytesOf("bg"));
    // ソ and 表 end in the byte 0x5C, which is no separator.
    dir.write("ソ/表.txt", bytesOf("so"));
    // The cases cover both separators, ASCII case differences, doubled separators, ".", "..", the
    // full current-directory path, and a drive letter with no separator after it.
    const std::string cases[] = {
        sj("画像\\Sub\\背景.jpg"), sj("画像/SUB/背景.JPG"), sj("画像\\\\sub\\.\\背景.Jpg"),
        sj("画像\\sub\\..\\Sub\\背景.jpg"), dir.windowsPath + sj("\\画像\\SUB\\背景.JPG"),
        sj("c:画像\\sub\\背景.jpg"),
    };
    for (const std::string& path : cases) {
        WinHandle h = winOpenForReading(path.c_str());
        EXPECT_NE(h, WIN_INVALID_HANDLE) << path;
        winCloseHandle(h);
    }
    WinHandle h = winOpenForReading(sj("ソ\\表.TXT").c_str());
    ASSERT_NE(h, WIN_INVALID_HANDLE);
    uint64_t size = 0, got = 0;
    char buf[8] = {};
    EXPECT_TRUE(winGetFileSize(h, size));
    // A trailing 0x5C inside a character did not split the path, because the right two-byte file
    // was found.
    EXPECT_EQ(size, 2u);
    EXPECT_TRUE(winReadFile(h, buf, 8, got));
    EXPECT_EQ(got, 2u);
    EXPECT_STREQ(buf, "so");
    // A negative file pointer is refused.
    EXPECT_FALSE(winSetFilePointer(h, -1));
    winCloseHandle(h);
}

TEST(WinFile, BadPathsFailWithoutBlocking) {
    TempDir dir;
    dir.write("a.txt", bytesOf("a"));
    // Under POSIX, opening a FIFO that has no writer blocks a plain read-only open. The test would
    // hang if the open did not fail first.
    ASSERT_EQ(mkfifo((dir.path + "/pipe").c_str(), 0600), 0);
    mkdir((dir.path + "/folder").c_str(), 0700);
    const std::string tooLong = std::string(WIN_MAX_PATH, 'a');
    const std::string cases[] = {
        "",                                // empty
        "folder",                          // a directory
        "pipe",                            // a FIFO with no writer
        "missing.txt",                     // absent
        tooLong,                           // too long for the system
        std::string("\x81\x20.txt"),       // invalid Shift-JIS pair
        std::string("a\x81"),              // lead byte at the end
        "D:\\a.txt",                       // another drive
        "\\\\server\\share\\a.txt",        // a network path
    };
    for (const std::string& path : cases) {
        WinHandle h = winOpenForReading(path.c_str());
        EXPECT_EQ(h, WIN_INVALID_HANDLE) << path;
        if (h != WIN_INVALID_HANDLE) winCloseHandle(h);
    }
    // The loose-file layer refuses the FIFO as well.
    EXPECT_EQ(plainOpen("pipe"), nullptr);
}

// Each test opens a fresh ten-byte file "0123456789" and closes it in TearDown, expecting close to
// return 0.
struct PlainFixture : ::testing::Test {
    TempDir dir;
    PlainFile* f = nullptr;
    void SetUp() override {
        dir.write("ten.bin", bytesOf("0123456789"));
        f = plainOpen("ten.bin");
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override {
        if (f) {
            EXPECT_EQ(plainClose(f), 0);
        }
    }
};

TEST_F(PlainFixture, ReadsWholeElementsOnly) {
    char buf[16] = {};
    EXPECT_EQ(f->size, 10u);
    // Four 3-byte elements are asked for, but ten bytes hold only three whole ones. Nine bytes are
    // delivered.
    EXPECT_EQ(plainRead(buf, 3, 4, f), 3u);  // 9 bytes
    EXPECT_EQ(std::string(buf, 9), "012345678");
    EXPECT_EQ(plainTell(f), 9);
    EXPECT_EQ(plainEof(f), 0);
    EXPECT_EQ(plainRead(buf, 3, 3, f), 0u);  // the last byte is never delivered in threes
    EXPECT_EQ(plainEof(f), -1);
    // An element size of 0 delivers no elements.
    EXPECT_EQ(plainRead(buf, 0, 3, f), 0u);
    EXPECT_EQ(plainSeek(f, 9, 0), 0);
    EXPECT_EQ(plainEof(f), 0);  // a seek clears the flag
    EXPECT_EQ(plainRead(buf, 1, 1, f), 1u);
    EXPECT_EQ(buf[0], '9');
    EXPECT_EQ(plainRead(buf, 1, 1, f), 0u);
    EXPECT_EQ(plainEof(f), -1);
}

TEST_F(PlainFixture, OneElementLargerThanTheFileReadsNothing) {
    char buf[16] = "untouched";
    // Twelve bytes is more than the file holds, so nothing is copied and the position stays at 0.
    // The end flag is still set.
    EXPECT_EQ(plainRead(buf, 12, 1, f), 0u);
    EXPECT_STREQ(buf, "untouched");
    EXPECT_EQ(plainEof(f), -1);
    EXPECT_EQ(plainTell(f), 0);
}

TEST_F(PlainFixture, SeeksByOriginAndAcceptsPastTheEnd) {
    char buf[4];
    // Origin 0 is the start, 1 is the current position, and 2 is the end, so (0, 2) moves to 10.
    EXPECT_EQ(plainSeek(f, 0, 2), 0);
    EXPECT_EQ(plainTell(f), 10);
    EXPECT_EQ(plainSeek(f, -4, 1), 0);
    EXPECT_EQ(plainTell(f), 6);
    EXPECT_EQ(plainRead(buf, 2, 1, f), 1u);
    EXPECT_EQ(std::string(buf, 2), "67");
    EXPECT_EQ(plainSeek(f, 100, 0), 0);  // not clamped
    EXPECT_EQ(plainTell(f), 100);
    EXPECT_EQ(plainRead(buf, 1, 1, f), 0u);  // reads like the end
    EXPECT_EQ(plainEof(f), -1);
    EXPECT_EQ(plainSeek(f, -1, 0), -1);  // refused: position and flag unchanged
    EXPECT_EQ(plainTell(f), 100);
    EXPECT_EQ(plainEof(f), -1);
    // From position 100, adding INT64_MAX would overflow a signed 64-bit position, so the seek is
    // refused.
    EXPECT_EQ(plainSeek(f, INT64_MAX, 1), -1);  // overflow refused
}

}  // namespace
