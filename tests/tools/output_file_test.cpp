// The tools' one way of writing a file, on what a shell test shows less well:
// modes, what a dropped output leaves, descriptors handed over, the names of
// one file, the temporary name, outputs taken back, links and files of other
// users in sticky folders, and signals.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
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

constexpr uid_t OTHER_USER = 65534;

// Runs body in a child process and returns its exit status: for what must
// not touch the test itself (another user's rights, a mount namespace).
template <typename Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
        noteInheritedDescriptors();  // as if the tool had been handed the pipe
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
    noteInheritedDescriptors();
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

// Only the descriptors the tool was started with are written through: one
// it opened itself, such as the temporary file of another output, is no
// output anyone asked for, and is refused as a shell refuses a closed one.
TEST_F(OutputFileTest, ADescriptorTheToolOpenedItselfIsRefused) {
    noteInheritedDescriptors();
    std::vector<int> held;
    for (int fd = 0; fd < 256; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0) held.push_back(fd);
    }
    OutputFile dump;
    std::string error;
    ASSERT_TRUE(dump.open(at("a.json"), error)) << error;
    const int input = open("/dev/null", O_RDWR);
    int opened = 0;
    for (int fd = 0; fd < 256; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 || std::find(held.begin(), held.end(), fd) != held.end()) continue;
        ++opened;
        for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
            OutputFile trace;
            EXPECT_FALSE(trace.open(folder + std::to_string(fd), error)) << folder << fd;
            EXPECT_NE(error.find("Bad file descriptor"), std::string::npos) << error;
        }
    }
    EXPECT_GE(opened, 2) << "the temporary file and the input";
    close(input);
    ASSERT_TRUE(dump.write("dump"));
    ASSERT_TRUE(commitOne(dump, error)) << error;
    EXPECT_EQ(contents(at("a.json")), "dump");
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

// A file to be made is known by its folder and its name, so the same
// folder mounted at a second place names the same new file.
TEST_F(OutputFileTest, ANewFileIsOneFileThroughTwoMountsOfItsFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    fs::create_directory(at("sub"));
    fs::create_directory(at("sub2"));
    const int status = inChild([this] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(at("sub").c_str(), at("sub2").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return 77;
        OutputFile a, b, c;
        std::string error;
        if (!a.open(at("sub/x.json"), error) || !b.open(at("sub2/x.json"), error) || !c.open(at("sub2/y.json"), error))
            return 2;
        return sameFile(a.identity(), b.identity()) && !sameFile(a.identity(), c.identity()) ? 0 : 1;
    });
    if (status == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(status, 0);
}

// A signal that ends the run removes the temporary files, whichever thread
// takes it, and the tool ends killed by that signal, so a caller stops too.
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
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended with exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(names(), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(contents(at("old.txt")), "old");
}

// Signals whose default dumps a core end the tool by the signal too, but
// without a core: it would show only the handler that removed the files.
TEST_F(OutputFileTest, ASignalThatWouldDumpACoreEndsTheRunWithoutOne) {
    for (int sig : {SIGQUIT, SIGXFSZ, SIGINT, SIGPIPE}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(1);
            const rlimit anyCore{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_CORE, &anyCore);
            endRunOnSignals();
            OutputFile out;
            std::string error;
            if (!out.open(at("new.txt"), error)) _exit(1);
            raise(sig);
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig) << ": exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_FALSE(WCOREDUMP(status)) << strsignal(sig);
        EXPECT_EQ(names(), std::vector<std::string>{}) << strsignal(sig);
    }
}

// Where one output cannot be put in place at commit (here its name became a
// link while the run went on), those put in place before it are taken back:
// a file replaced, a file of two names copied into and a file made are all
// as they were before the run, and nothing is left beside them.
TEST_F(OutputFileTest, AnOutputThatCannotBePutInPlaceTakesBackTheOthers) {
    const struct {
        const char* what;
        std::vector<std::string> before;  // the names there, "old" in each
        std::string first;                // the output put in place first
    } cases[] = {
        {"a file replaced", {"a.txt"}, "a.txt"},
        {"a file of two names", {"a.txt", "a2.txt"}, "a.txt"},
        {"a file made", {}, "made.txt"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        for (const std::string& name : c.before) {
            if (name == "a2.txt") {
                fs::create_hard_link(at("a.txt"), at(name));
            } else {
                put(at(name), "old");
            }
        }
        put(at("b.txt"), "old b");
        put(at("elsewhere.txt"), "elsewhere");
        OutputFile first, second;
        std::string error;
        ASSERT_TRUE(first.open(at(c.first), error) && second.open(at("b.txt"), error)) << error;
        ASSERT_TRUE(first.write("new") && second.write("new b"));
        fs::remove(at("b.txt"));
        fs::create_symlink("elsewhere.txt", at("b.txt"));
        OutputFile* const outputs[] = {&first, &second};
        EXPECT_FALSE(commitOutputs(outputs, error)) << c.what;
        EXPECT_NE(error.find("no longer a regular file"), std::string::npos) << c.what << ": " << error;
        first.discard();
        second.discard();
        for (const std::string& name : c.before) EXPECT_EQ(contents(at(name)), "old") << c.what << ": " << name;
        EXPECT_EQ(contents(at("elsewhere.txt")), "elsewhere") << c.what;
        std::vector<std::string> expected = c.before;
        expected.insert(expected.end(), {"b.txt", "elsewhere.txt"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names(), expected) << c.what;
    }
}

// In a sticky folder only a file's owner, the folder's owner or root may
// rename over a file: another user's file is refused when opened, before the
// run, not after it. Written in place, as a file of several names is, it
// needs only the right to write it, and to read it, so that its old bytes
// can be put back should another output fail.
TEST_F(OutputFileTest, AnotherUsersFileInAStickyFolderIsRefusedBeforeTheRun) {
    if (geteuid() != 0) GTEST_SKIP() << "another user's rights need root";
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    fs::create_directory(at("shared"));
    ASSERT_EQ(chmod(at("shared").c_str(), 01777), 0);
    const struct {
        const char* name;
        mode_t mode;      // 0: not there
        bool twoNames;
        uid_t owner;
        const char* refusal;  // nullptr: written
    } cases[] = {
        {"roots", 0666, false, 0, "Operation not permitted: it is another user's file in a sticky folder"},
        {"roots2", 0666, true, 0, nullptr},
        {"writeOnly2", 0622, true, 0, "it has several names and may not be read"},
        {"mine", 0666, false, OTHER_USER, nullptr},
        {"new", 0, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = at("shared/") + c.name;
        if (c.mode != 0) {
            put(path, "old");
            ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
            ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
            if (c.twoNames) fs::create_hard_link(path, path + ".link");
        }
        const int status = inChild([&] {
            if (setgroups(0, nullptr) != 0 || setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
                setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0)
                return 3;
            OutputFile out;
            std::string error, ignored;
            if (!out.open(path, error)) return c.refusal && error.find(c.refusal) != std::string::npos ? 1 : 4;
            return out.write("new") && commitOne(out, ignored) ? 0 : 5;
        });
        EXPECT_EQ(status, c.refusal ? 1 : 0) << c.name;
        EXPECT_EQ(contents(path), c.refusal ? "old" : "new") << c.name;
        if (c.twoNames) {
            EXPECT_EQ(contents(path + ".link"), contents(path)) << c.name;
        }
    }
    EXPECT_EQ(names(at("shared")).size(), 7u) << "temporary files left";
}

// A link in a sticky folder open to all is followed only when the user or
// the folder's owner made it, as the last name or as a folder on the way,
// whatever the machine's own setting: anyone may plant a link there.
TEST_F(OutputFileTest, ALinkOfAnotherUserInAStickyFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "links of other users need root";
    fs::create_directory(at("target"));
    fs::create_directory(at("S"));
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder open to all", 01777, 0, OTHER_USER, false},
        {"the user's own link in another user's folder", 01777, OTHER_USER, 0, true},
        {"a link of the folder's owner", 01777, OTHER_USER, OTHER_USER, true},
        {"another user's link in a sticky folder not open to all", 01775, 0, OTHER_USER, true},
        {"another user's link in a folder open to all, not sticky", 0777, 0, OTHER_USER, true},
    };
    const struct {
        const char* path;
        const char* link;  // the link it leads through
    } paths[] = {{"S/out", "S/out"}, {"S/dir/file", "S/dir"}};
    fs::create_symlink("../target/file", at("S/out"));
    fs::create_symlink("../target", at("S/dir"));
    for (const auto& c : cases) {
        ASSERT_EQ(chown(at("S").c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(chmod(at("S").c_str(), c.folderMode), 0);
        for (const auto& p : paths) ASSERT_EQ(lchown(at(p.link).c_str(), c.linkOwner, c.linkOwner), 0);
        for (const auto& p : paths) {
            put(at("target/file"), "root's");
            OutputFile out;
            std::string error;
            EXPECT_EQ(out.open(at(p.path), error), c.followed) << c.what << ": " << p.path << ": " << error;
            if (c.followed) {
                ASSERT_TRUE(out.write("new") && commitOne(out, error)) << error;
                EXPECT_EQ(contents(at("target/file")), "new") << c.what << ": " << p.path;
            } else {
                EXPECT_NE(error.find("\"" + at(p.link) + "\", a link in a sticky folder"), std::string::npos)
                    << c.what << ": " << error;
                EXPECT_EQ(contents(at("target/file")), "root's") << c.what << ": " << p.path;
            }
        }
    }
    EXPECT_EQ(names(at("target")), std::vector<std::string>{"file"});
}

// The tools' temporary names are known for what they are, so that a file a
// killed run left is never taken for one of the user's.
TEST_F(OutputFileTest, TheTemporaryNamesAreKnown) {
    TemporaryFile temp;
    const int dirFd = open(dir_.c_str(), O_PATH | O_DIRECTORY);
    ASSERT_TRUE(createTemporary(dirFd, temp));
    EXPECT_TRUE(isTemporaryName(temp.name)) << temp.name;
    removeTemporary(dirFd, temp);
    close(dirFd);
    for (const char* name : {".porom-", ".porom-abcdefg", ".porom-abcdefghi", ".porom-abc-efgh", "porom-abcdefgh", "x.porom-abcdefgh"})
        EXPECT_FALSE(isTemporaryName(name)) << name;
}

}  // namespace
