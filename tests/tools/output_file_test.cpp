// The tools' one way of writing a file, on what a shell test shows less well:
// modes, what a dropped output leaves, descriptors handed over, the names of
// one file, the temporary name, and a signal taken by another thread.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "output_file.h"
#include "temporary_files.h"

namespace fs = std::filesystem;

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/porom-output-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string at(const std::string& name) const { return dir_ + "/" + name; }
    // The names in a folder, sorted.
    std::vector<std::string> names(const std::string& folder = "") const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.empty() ? dir_ : folder)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string dir_;
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool commitOne(OutputFile& out, std::string& error) {
    OutputFile* const outputs[] = {&out};
    return commitOutputs(outputs, error);
}

TEST_F(OutputFileTest, ANewFileTakesTheModeTheUmaskAllows) {
    const mode_t old = umask(027);
    std::string error;
    EXPECT_TRUE(writeWholeFile(at("new.txt"), "porom", error)) << error;
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(at("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(contents(at("new.txt")), "porom");
    EXPECT_EQ(names(), std::vector<std::string>{"new.txt"});
}

// Writes of every size around the buffer's arrive whole and in order.
TEST_F(OutputFileTest, WritesOfAnySizeArriveInOrder) {
    for (size_t chunk : {1u, 4095u, 65535u, 65536u, 65537u, 300000u}) {
        OutputFile out;
        std::string error, expected;
        ASSERT_TRUE(out.open(at("big.bin"), error)) << error;
        for (int i = 0; i < 5; ++i) {
            std::string piece(chunk, static_cast<char>('a' + i));
            expected += piece;
            ASSERT_TRUE(out.write(piece));
        }
        ASSERT_TRUE(commitOne(out, error)) << error;
        EXPECT_EQ(contents(at("big.bin")), expected) << "chunks of " << chunk;
    }
}

// An output dropped without commit leaves the file as it was, or no file,
// and no temporary file either.
TEST_F(OutputFileTest, ADroppedOutputLeavesEverythingAsItWas) {
    put(at("old.txt"), "old");
    for (const char* name : {"old.txt", "new.txt"}) {
        {
            OutputFile out;
            std::string error;
            ASSERT_TRUE(out.open(at(name), error)) << error;
            ASSERT_TRUE(out.write(std::string(100000, 'x')));
            EXPECT_EQ(names().size(), 2u) << "the temporary file beside " << name;
        }
        EXPECT_EQ(names(), std::vector<std::string>{"old.txt"}) << name;
        EXPECT_EQ(contents(at("old.txt")), "old");
    }
}

// One output that cannot be finished puts none of the others in place.
TEST_F(OutputFileTest, OneFailedOutputPutsNoneInPlace) {
    put(at("a.txt"), "old a");
    OutputFile a, full, b;
    std::string error;
    ASSERT_TRUE(a.open(at("a.txt"), error) && full.open("/dev/full", error) && b.open(at("b.txt"), error)) << error;
    ASSERT_TRUE(a.write("new a") && full.write("lost") && b.write("new b"));
    OutputFile* const outputs[] = {&a, &full, &b};
    EXPECT_FALSE(commitOutputs(outputs, error));
    EXPECT_NE(error.find("\"/dev/full\": No space left on device"), std::string::npos) << error;
    a.discard();
    b.discard();
    EXPECT_EQ(contents(at("a.txt")), "old a");
    EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});
}

// The temporary file lies in the folder of the file it replaces (where a
// link leads, not where the link is), under a short hidden name.
TEST_F(OutputFileTest, TheTemporaryFileLiesBesideTheFileReplacedUnderAShortName) {
    fs::create_directory(at("real"));
    fs::create_directory(at("links"));
    put(at("real/x.txt"), "old");
    fs::create_symlink("../real/x.txt", at("links/x.txt"));
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.open(at("links/x.txt"), error)) << error;
    EXPECT_EQ(names(at("links")), std::vector<std::string>{"x.txt"});
    std::vector<std::string> beside = names(at("real"));
    ASSERT_EQ(beside.size(), 2u);
    EXPECT_EQ(beside[0][0], '.');
    EXPECT_LE(beside[0].size(), 15u);
    ASSERT_TRUE(out.write("new"));
    ASSERT_TRUE(commitOne(out, error)) << error;
    EXPECT_TRUE(fs::is_symlink(at("links/x.txt")));
    EXPECT_EQ(contents(at("real/x.txt")), "new");
    EXPECT_EQ(names(at("real")), std::vector<std::string>{"x.txt"});
}

// A file of several names is written in place at commit: every name shows
// the new bytes, a longer old file is cut to the new length.
TEST_F(OutputFileTest, EveryNameOfAFileShowsTheNewBytes) {
    put(at("one"), std::string(200000, 'o'));
    fs::create_hard_link(at("one"), at("two"));
    std::string error;
    ASSERT_TRUE(writeWholeFile(at("one"), "short", error)) << error;
    EXPECT_EQ(contents(at("one")), "short");
    EXPECT_EQ(contents(at("two")), "short");
    EXPECT_EQ(fs::hard_link_count(at("one")), 2u);
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "two"}));
}

// A descriptor the tool holds is written through, at its own offset, and
// stays open for the tool.
TEST_F(OutputFileTest, ADescriptorIsWrittenThroughAndStaysOpen) {
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        OutputFile out;
        std::string error;
        ASSERT_TRUE(out.open(folder + std::to_string(pipeFds[1]), error)) << error;
        EXPECT_FALSE(out.writtenAside());
        ASSERT_TRUE(out.write("through"));
        ASSERT_TRUE(commitOne(out, error)) << error;
        EXPECT_EQ(fcntl(pipeFds[1], F_GETFD), 0) << "the tool's descriptor was closed";
        close(pipeFds[1]);
        char got[16] = {};
        EXPECT_EQ(read(pipeFds[0], got, sizeof got), 7);
        EXPECT_STREQ(got, "through");
        close(pipeFds[0]);
    }
}

// What cannot be written is refused when opened, naming the path and why,
// and leaves nothing behind.
TEST_F(OutputFileTest, WhatCannotBeWrittenIsRefusedWithTheReason) {
    fs::create_directory(at("folder"));
    fs::create_symlink("nowhere/x", at("dangling"));
    fs::create_symlink("loop", at("loop"));
    const int readOnly = open("/dev/null", O_RDONLY);
    const int closed = dup(readOnly);
    close(closed);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {at("folder"), "it is a folder"},
        {at("folder/"), "it is a folder"},
        {at("folder/.."), "it is a folder"},
        {at("dangling"), "it is a link to \"nowhere/x\", which is not there"},
        {at("loop"), "Too many levels of symbolic links"},
        {at("none/x.txt"), "No such file or directory"},
        {at(std::string(256, 'n')), "File name too long"},
        {"/dev/fd/" + std::to_string(closed), "Bad file descriptor"},
        {"/dev/fd/" + std::to_string(readOnly), "it is open for reading only"},
        {"", "no path given"},
    };
    for (const auto& c : cases) {
        OutputFile out;
        std::string error;
        EXPECT_FALSE(out.open(c.path, error)) << c.path;
        EXPECT_FALSE(out.isOpen());
        EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    }
    close(readOnly);
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "folder", "loop"}));
}

// Two spellings of one file are one file: a file that is there by device
// and inode, one to be made by its resolved folder and name.
TEST_F(OutputFileTest, SpellingsOfOneFileAreOneFile) {
    put(at("x"), "x");
    put(at("y"), "y");
    fs::create_directory(at("sub"));
    fs::create_symlink("x", at("link"));
    fs::create_hard_link(at("x"), at("hard"));
    fs::create_directory_symlink("sub", at("sublink"));
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {at("x"), at("./x"), true},          {at("x"), at("link"), true},
        {at("x"), at("hard"), true},         {at("x"), at("sub/../x"), true},
        {at("x"), at("y"), false},           {at("new"), at("sub/../new"), true},
        {at("sub/new"), at("sublink/new"), true}, {at("new"), at("sub/new"), false},
        {at("x"), "/dev/null", false},
    };
    for (const auto& c : cases) {
        OutputFile a, b;
        std::string error;
        ASSERT_TRUE(a.open(c.a, error) && b.open(c.b, error)) << error;
        EXPECT_EQ(sameFile(a.identity(), b.identity()), c.same) << c.a << " and " << c.b;
    }
    OutputFile x;
    std::string error;
    ASSERT_TRUE(x.open(at("link"), error)) << error;
    EXPECT_TRUE(sameFile(identityOfInput(at("hard")), x.identity()));
    // Only a regular file read is known: a device or a pipe is no file to keep.
    EXPECT_FALSE(identityOfInput("/dev/null").known);
    EXPECT_FALSE(identityOfInput(at("none")).known);
}

// A signal that ends the run removes the temporary files, whichever thread
// takes it, and the tool exits with 128 + its number.
TEST_F(OutputFileTest, ASignalTakenByAnotherThreadEndsTheRunWithoutItsFiles) {
    put(at("old.txt"), "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        endRunOnSignals();
        OutputFile a, b;
        std::string error;
        if (!a.open(at("old.txt"), error) || !b.open(at("new.txt"), error) || !a.write("new")) _exit(1);
        std::thread worker([] { pthread_kill(pthread_self(), SIGTERM); });
        worker.join();
        for (;;) pause();  // the signal passed to this thread ends the run
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(names(), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(contents(at("old.txt")), "old");
}

}  // namespace
