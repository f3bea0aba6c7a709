// Loading images and sounds through the file table; damaged files; the log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"
#include "platform/sound_check.h"
#include "archive/archive.h"

namespace {

using LoadTest = KitFixture;

constexpr uid_t NOBODY = 65534;

// What KitLogFailure answers to a start in the current folder by the user
// given: the kit starts in a child process that takes that user's identity
// first, when it is not ours. "(made)" when the log was made; none when the
// child could not become that user.
std::optional<std::string> logFailureOfAStartAs(uid_t user) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (user != geteuid() && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) _exit(2);
        KitUseHeadless(1, 0);
        useStdioFileSystem();
        if (KitInit() != 0) _exit(3);
        const std::string said = KitLogFailure() ? KitLogFailure() : "(made)";
        _exit(write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 4);
    }
    close(out[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
    if (WEXITSTATUS(status) == 2) return std::nullopt;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the kit started as user " << user;
    return said;
}

Bytes firstHalf(const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }

TEST_F(LoadTest, JpegLoadsThroughTheFileTable) {
    std::string path = addAsset("背景.jpg", flatJpeg(8, 6, 200, 100, 50));
    int img = LoadGraph(path.c_str());
    ASSERT_NE(img, -1);
    EXPECT_STREQ(KitHandlePath(img), path.c_str());
    DrawExtendGraph(0, 0, 8, 6, img, 1);
    uint32_t c = KitPixelRgb(3, 3);
    EXPECT_NEAR(static_cast<int>(c >> 16), 200, 2);
    EXPECT_NEAR(static_cast<int>((c >> 8) & 255), 100, 2);
    EXPECT_NEAR(static_cast<int>(c & 255), 50, 2);
    EXPECT_EQ(KitPixelRgb(8, 3), 0u);
}

TEST_F(LoadTest, BadImagesGiveMinusOneAndALogLine) {
    Bytes good = flatJpeg(32, 32, 10, 200, 30);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"半分.jpg", firstHalf(good)},
        {"壊れ.jpg", withGarbage(good, 200)},
        {"空.jpg", {}},
        {"文字.jpg", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"音.jpg", makeWav(100)},
    };
    for (const Case& c : cases) {
        std::string path = addAsset(c.name, c.bytes);
        EXPECT_EQ(LoadGraph(path.c_str()), -1) << c.name;
        EXPECT_NE(log().find(std::string("画像\\") + c.name), std::string::npos) << c.name;
    }
    EXPECT_EQ(LoadGraph(sjis("画像\\無い.jpg").c_str()), -1);
    EXPECT_NE(log().find("画像\\無い.jpg: file not found"), std::string::npos);
    EXPECT_EQ(LoadGraph(nullptr), -1);
}

TEST_F(LoadTest, OversizedJpegHeaderIsRefused) {
    Bytes jpeg = flatJpeg(16, 16, 1, 2, 3);
    // Patch the frame header (SOF0: FF C0, length, precision, height, width) to 60000 x 60000.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 0xEA;
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xEA;
            jpeg[i + 8] = 0x60;
            break;
        }
    }
    EXPECT_EQ(LoadGraph(addAsset("巨大.jpg", jpeg).c_str()), -1);
}

TEST_F(LoadTest, SoundsLoadPlayAndStop) {
    ASSERT_TRUE(KitAudioOpen());
    int wav = LoadSoundMem(addAsset("歩く音.wav", makeWav(4000)).c_str(), 3, -1);
    int mp3 = LoadSoundMem(addAsset("空の塔.mp3", makeMp3(22050)).c_str(), 3, -1);
    ASSERT_NE(wav, -1);
    ASSERT_NE(mp3, -1);
    EXPECT_NE(wav, mp3);
    EXPECT_STREQ(KitHandlePath(mp3), sjis("画像\\空の塔.mp3").c_str());
    EXPECT_EQ(ChangeVolumeSoundMem(128, wav), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PlaySoundMem(wav, KIT_PLAYTYPE_BACK), 0);
    EXPECT_EQ(PlaySoundMem(mp3, KIT_PLAYTYPE_LOOP), 0);
    EXPECT_EQ(StopSoundMem(mp3), 0);
    EXPECT_EQ(StopSoundMem(wav), 0);
    EXPECT_EQ(PlaySoundMem(-1, KIT_PLAYTYPE_BACK), -1);
    EXPECT_EQ(StopSoundMem(-1), -1);

    EXPECT_EQ(PlaySoundFile(sjis("画像\\歩く音.wav").c_str(), KIT_PLAYTYPE_BACK), 0);
    EXPECT_EQ(PlaySoundFile(sjis("画像\\空の塔.mp3").c_str(), KIT_PLAYTYPE_BACK), 0);
    ScreenFlip();
    EXPECT_EQ(PlaySoundFile(sjis("画像\\無い.wav").c_str(), KIT_PLAYTYPE_BACK), -1);
    ScreenFlip();

    KitFreeAllSounds();
    EXPECT_EQ(PlaySoundMem(wav, KIT_PLAYTYPE_BACK), -1);
    EXPECT_EQ(KitHandlePath(wav), nullptr);
}

TEST_F(LoadTest, BadSoundsGiveMinusOneAndALogLine) {
    Bytes wav = makeWav(4000);
    Bytes mp3 = makeMp3(22050);
    Bytes badFormat = wav;
    badFormat[20] = 0x55;  // an unknown encoding tag
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"半分.wav", firstHalf(wav)},   {"形式.wav", badFormat},       {"頭だけ.wav", Bytes(wav.begin(), wav.begin() + 30)},
        {"半分.mp3", firstHalf(mp3)},   {"壊れ.mp3", withGarbage(mp3, 0)}, {"空.mp3", {}},
        {"画像.mp3", flatJpeg(8, 8, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        std::string path = addAsset(c.name, c.bytes);
        EXPECT_EQ(LoadSoundMem(path.c_str(), 3, -1), -1) << c.name;
        EXPECT_NE(log().find(std::string("画像\\") + c.name), std::string::npos) << c.name;
    }
    EXPECT_EQ(LoadSoundMem(sjis("画像\\無い.wav").c_str(), 3, -1), -1);
    EXPECT_NE(log().find("画像\\無い.wav: file not found"), std::string::npos);

    // PlaySoundFile reports an undecodable file in the log when it would play it.
    PlaySoundFile(addAsset("再生.mp3", firstHalf(mp3)).c_str(), KIT_PLAYTYPE_BACK);
    ScreenFlip();
    EXPECT_NE(log().find("画像\\再生.mp3"), std::string::npos);
}

// Of the one-shots started in one frame only the last is decoded and heard:
// a damaged file cut off by a later call in the same frame is never decoded.
TEST_F(LoadTest, OnlyTheLastOneShotOfAFrameIsDecoded) {
    std::string first = addAsset("先.wav", firstHalf(makeWav(4000)));
    std::string last = addAsset("後.wav", firstHalf(makeWav(4000)));
    PlaySoundFile(first.c_str(), KIT_PLAYTYPE_BACK);
    PlaySoundFile(last.c_str(), KIT_PLAYTYPE_BACK);
    EXPECT_EQ(log().find("後.wav"), std::string::npos) << "decoded at the flip, not at the call";
    ScreenFlip();
    EXPECT_EQ(log().find("先.wav"), std::string::npos);
    EXPECT_NE(log().find("後.wav: not a playable"), std::string::npos);
    // Waiting or pumping messages also starts a pending one-shot.
    PlaySoundFile(first.c_str(), KIT_PLAYTYPE_BACK);
    WaitTimer(10);
    EXPECT_NE(log().find("先.wav: not a playable"), std::string::npos);
}

// A hit sound is started once per target: the same file again before the
// flip is not read again (here it is gone from the disk by then); after the
// flip it is read afresh.
// Before the flip the bytes already read serve; once it has played, the
// sound it decoded to does: the file is not read again for the run. A file
// that never played is still read, and its absence logged, each time.
TEST_F(LoadTest, TheSameOneShotAgainIsNotReadAgain) {
    std::string hit = addAsset("打.wav", makeWav(4000));
    std::string miss = sjis("画像\\空振り.wav");
    EXPECT_EQ(PlaySoundFile(hit.c_str(), KIT_PLAYTYPE_BACK), 0);
    std::filesystem::remove(dir + "/画像/打.wav");
    EXPECT_EQ(PlaySoundFile(hit.c_str(), KIT_PLAYTYPE_BACK), 0);
    ScreenFlip();
    EXPECT_EQ(PlaySoundFile(miss.c_str(), KIT_PLAYTYPE_BACK), -1);
    EXPECT_EQ(PlaySoundFile(hit.c_str(), KIT_PLAYTYPE_BACK), 0);
    ScreenFlip();
    EXPECT_EQ(PlaySoundFile(miss.c_str(), KIT_PLAYTYPE_BACK), -1);
    ScreenFlip();
    EXPECT_EQ(log().find("打.wav"), std::string::npos);
    const std::string text = log();
    const size_t first = text.find("画像\\空振り.wav: file not found");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("画像\\空振り.wav: file not found", first + 1), std::string::npos);
}

TEST(KitSoundCheck, Mp3FramesMustBeWhole) {
    Bytes mp3 = makeMp3(22050);
    EXPECT_EQ(checkSoundData(mp3.data(), mp3.size()), SoundCheck::Ok);
    EXPECT_EQ(checkSoundData(mp3.data(), mp3.size() - 1), SoundCheck::Truncated);
    Bytes text(100, 'a');
    EXPECT_EQ(checkSoundData(text.data(), text.size()), SoundCheck::NotSound);
    EXPECT_EQ(checkSoundData(nullptr, 0), SoundCheck::NotSound);
}

TEST(KitSoundVolume, AttenuationInHundredthsOfADecibel) {
    EXPECT_EQ(mixerVolumeFor(255), 128);
    EXPECT_EQ(mixerVolumeFor(0), 0);
    EXPECT_EQ(mixerVolumeFor(-5), 0);
    EXPECT_EQ(mixerVolumeFor(128), 91);  // -2.99 dB
    EXPECT_EQ(mixerVolumeFor(200), 113);  // -1.05 dB
    EXPECT_EQ(mixerVolumeFor(1), 8);     // -24.06 dB
}

TEST_F(LoadTest, LogIsRewrittenAtEachStartInTheStartDirectory) {
    LoadGraph(sjis("画像\\無い.jpg").c_str());
    std::string first = log();
    EXPECT_NE(first.find("kit start"), std::string::npos);
    EXPECT_NE(first.find("無い.jpg"), std::string::npos);
    KitEnd();
    ASSERT_EQ(KitInit(), 0);
    std::filesystem::create_directory("elsewhere");
    ASSERT_EQ(chdir("elsewhere"), 0);
    KitLogLine("a line of the game");
    ASSERT_EQ(chdir(".."), 0);
    std::string second = log();
    EXPECT_EQ(second.find("無い.jpg"), std::string::npos);
    EXPECT_NE(second.find("a line of the game\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("elsewhere/Log.txt"));
}

// The log says once a run when the first picture went to the screen, the
// sign a script driving the game waits for before it sends keys.
TEST_F(LoadTest, TheFirstPictureShownIsLoggedOnceARun) {
    const std::string line = "screen: first picture shown\n";
    EXPECT_EQ(log().find(line), std::string::npos) << "nothing shown yet";
    ScreenFlip();
    ScreenFlip();
    const std::string after = log();
    ASSERT_NE(after.find(line), std::string::npos) << after;
    EXPECT_EQ(after.find(line), after.rfind(line)) << after;
    KitEnd();
    ASSERT_EQ(KitInit(), 0);
    EXPECT_EQ(log().find(line), std::string::npos) << "a new run, nothing shown yet";
    ScreenFlip();
    EXPECT_NE(log().find(line), std::string::npos);
}

// A Log.txt that is a link is deleted and the log made anew beside it: the
// file the link points at is left as it was.
class LogLinkTest : public KitFixture {
    void beforeInit() override {
        writeFile("victim.txt", Bytes{'k', 'e', 'e', 'p'});
        ASSERT_EQ(symlink("victim.txt", "Log.txt"), 0);
        ASSERT_EQ(symlink("gone.txt", "elsewhere.txt"), 0);
    }
};

TEST_F(LogLinkTest, ALinkNamedLogTxtIsReplacedNotWrittenThrough) {
    KitLogLine("a line of the game");
    EXPECT_EQ(readTextFile("victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink("Log.txt"));
    EXPECT_NE(log().find("kit start"), std::string::npos);
    EXPECT_NE(log().find("a line of the game\n"), std::string::npos);
    // A link to nothing is no more followed than one to a file.
    KitEnd();
    ASSERT_EQ(rename("elsewhere.txt", "Log.txt"), 0);
    ASSERT_EQ(KitInit(), 0);
    EXPECT_FALSE(std::filesystem::exists("gone.txt"));
    EXPECT_NE(log().find("kit start"), std::string::npos);
}

// Where Log.txt cannot be made anew the kit runs without a log, keeps the
// reason for the game to tell, and leaves what is there as it was. A
// read-only Log.txt in a folder the player may write is no obstacle: it is
// deleted and made anew like any other.
TEST(KitLog, AFolderOrFileThatCannotBeReplacedIsToldWhy) {
    struct Case {
        const char* name;
        bool logIsAFolder;
        bool oldLogReadOnly;
        const char* failure;  // null: the log was made
    } cases[] = {
        {"a new folder", false, false, nullptr},
        {"an old read-only Log.txt", false, true, nullptr},
        {"a folder named Log.txt", true, false, "Is a directory"},
    };
    for (const Case& c : cases) {
        ScratchDir here;
        if (c.logIsAFolder) {
            std::filesystem::create_directory("Log.txt");
            writeFile("Log.txt/keep.txt", Bytes{'k'});
        } else {
            writeFile("Log.txt", Bytes{'o', 'l', 'd'});
            if (c.oldLogReadOnly) std::filesystem::permissions("Log.txt", std::filesystem::perms::owner_read);
        }
        KitUseHeadless(1, 0);
        useStdioFileSystem();
        ASSERT_EQ(KitInit(), 0) << c.name << ": the kit starts all the same";
        EXPECT_EQ(KitLogFailure() ? std::string(KitLogFailure()) : "(made)", c.failure ? c.failure : "(made)")
            << c.name;
        KitLogLine("a line of the game");
        KitEnd();
        if (c.logIsAFolder) {
            EXPECT_EQ(readTextFile("Log.txt/keep.txt"), "k") << c.name;
        } else {
            EXPECT_NE(readTextFile("Log.txt").find("kit start\n"), std::string::npos) << c.name;
            EXPECT_NE(readTextFile("Log.txt").find("a line of the game\n"), std::string::npos) << c.name;
        }
    }
}

// Started by a player who may not write the start folder, the kit cannot
// delete the old Log.txt there nor make a new one: it says why, and the old
// one stays as it was. Root may write any folder, so a test run as root
// starts the kit as another user, in a process of its own.
TEST(KitLog, AFolderThePlayerMayNotWriteIsToldWhy) {
    ScratchDir here;
    writeFile("Log.txt", Bytes{'o', 'l', 'd'});
    namespace fs = std::filesystem;
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::optional<std::string> failure = logFailureOfAStartAs(geteuid() == 0 ? NOBODY : geteuid());
    fs::permissions(".", fs::perms::owner_all);
    if (!failure) GTEST_SKIP() << "cannot start the kit as a user other than root";
    EXPECT_EQ(*failure, "Permission denied");
    EXPECT_EQ(readTextFile("Log.txt"), "old");
}

class NoFileSystemTest : public KitFixture {
    void beforeInit() override { KitSetFileSystem(nullptr, nullptr); }
};

TEST_F(NoFileSystemTest, LoadsFailWithALogLine) {
    EXPECT_EQ(KitFileFunctions(), nullptr);
    EXPECT_EQ(LoadGraph(sjis("画像\\背景.jpg").c_str()), -1);
    EXPECT_EQ(LoadSoundMem(sjis("画像\\音.wav").c_str(), 3, -1), -1);
    EXPECT_NE(log().find("画像\\背景.jpg: cannot load: no file system"), std::string::npos);
}

TEST_F(LoadTest, FreeingAllImagesAndKitEndFreesEverything) {
    int img = LoadGraph(addAsset("a.jpg", flatJpeg(2, 2, 255, 255, 255)).c_str());
    ASSERT_NE(img, -1);
    KitFreeAllImages();
    EXPECT_EQ(DrawExtendGraph(0, 0, 2, 2, img, 1), -1);
    EXPECT_EQ(KitHandlePath(img), nullptr);
    int again = LoadGraph(sjis("画像\\a.jpg").c_str());
    EXPECT_NE(again, -1);
    EXPECT_NE(again, img) << "a freed handle is not given out again";
}

}  // namespace

namespace {

class ArchiveFileSystemTest : public KitFixture {
    void beforeInit() override { useArchiveFileSystem(); }
};

// The game's own file layer: loose files read whole, in elements.
TEST_F(ArchiveFileSystemTest, ImagesAndSoundsLoadThroughTheGamesFileLayer) {
    std::vector<uint8_t> rgb(4 * 4 * 3, 180);
    int img = LoadGraph(addAsset("背景.jpg", encodeJpeg(rgb.data(), 4, 4)).c_str());
    EXPECT_NE(img, -1);
    EXPECT_NE(LoadSoundMem(addAsset("雷.wav", makeWav(2000)).c_str(), 3, -1), -1);
    EXPECT_NE(LoadSoundMem(addAsset("クイズ.mp3", makeMp3(4000)).c_str(), 3, -1), -1);
    EXPECT_EQ(LoadGraph(sjis("画像\\無い.jpg").c_str()), -1);
    EXPECT_NE(log().find("画像\\無い.jpg: file not found"), std::string::npos);
}

// While one lives, no descriptor can be opened: the soft limit is lowered to
// the lowest free one. The converters the kit needs are opened first, as the
// set-up of a real run has done long before it could run short.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp() {
        sjisToUtf8(sjis("画像"));
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = open("/", O_PATH | O_CLOEXEC);
        close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorsUsedUp() { setrlimit(RLIMIT_NOFILE, &saved_); }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

private:
    rlimit saved_{};
};

struct Shortage {
    bool told = false;
    std::string file, why;
};

Shortage firstShortage() {
    Shortage s;
    s.told = KitFirstLoadShortage(s.file, s.why);
    return s;
}

// A load that fails for want of descriptors or memory is told apart from a
// missing or bad file: logged as what it is and kept for the tools, the first
// of the run; the game still gets -1 and plays on. Pictures and sounds loaded
// at the set-up and one-shots read when played alike; a new start forgets it.
TEST_F(ArchiveFileSystemTest, ALoadShortOfDescriptorsOrMemoryIsToldApartFromAMissingFile) {
    const std::string picture = addAsset("背景.jpg", flatJpeg(4, 4, 1, 2, 3));
    const std::string sound = addAsset("雷.wav", makeWav(2000));
    const std::string oneShot = addAsset("打.wav", makeWav(2000));
    EXPECT_EQ(LoadGraph(sjis("画像\\無い.jpg").c_str()), -1);
    EXPECT_EQ(LoadGraph(addAsset("壊れ.jpg", Bytes{'n', 'o'}).c_str()), -1);
    EXPECT_FALSE(firstShortage().told) << "a missing or bad file is no shortage";

    const std::string noDescriptor = std::strerror(EMFILE), noMemory = std::strerror(ENOMEM);
    struct Case {
        const char* name;
        bool descriptors;  // else memory
        std::function<bool()> load;  // true when the game got its -1
        const char* file;
        const std::string& why;
    } cases[] = {
        {"a picture without a descriptor", true, [&] { return LoadGraph(picture.c_str()) == -1; }, "画像\\背景.jpg",
         noDescriptor},
        {"a sound without memory", false, [&] { return LoadSoundMem(sound.c_str(), 3, -1) == -1; }, "画像\\雷.wav",
         noMemory},
        {"a one-shot without a descriptor", true,
         [&] { return PlaySoundFile(oneShot.c_str(), KIT_PLAYTYPE_BACK) == -1; }, "画像\\打.wav", noDescriptor},
    };
    for (const Case& c : cases) {
        KitEnd();
        ASSERT_EQ(KitInit(), 0);
        EXPECT_FALSE(firstShortage().told) << c.name << ": a new start forgets the last run's";
        bool failed;
        if (c.descriptors) {
            DescriptorsUsedUp limit;
            failed = c.load();
        } else {
            failRecordAllocations(1);
            failed = c.load();
            failRecordAllocations(0);
        }
        EXPECT_TRUE(failed) << c.name;
        const Shortage s = firstShortage();
        EXPECT_TRUE(s.told) << c.name;
        EXPECT_EQ(s.file, c.file) << c.name;
        EXPECT_EQ(s.why, c.why) << c.name;
        EXPECT_NE(log().find(std::string(c.file) + ": cannot load for want of resources: " + c.why), std::string::npos)
            << c.name << ": " << log();
        EXPECT_EQ(log().find(std::string(c.file) + ": file not found"), std::string::npos) << c.name;
        // Once there is enough again the same file loads, and the first stays told.
        EXPECT_TRUE(!c.load()) << c.name;
        EXPECT_EQ(firstShortage().file, c.file) << c.name;
    }
}

// A font file that is there but cannot be opened for want of a descriptor is
// a shortage too, not a face without a file.
TEST_F(LoadTest, AFontThatCannotBeOpenedForWantOfADescriptorIsAShortage) {
    if (access("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", R_OK) != 0) GTEST_SKIP() << "no IPAGothic";
    {
        DescriptorsUsedUp limit;
        DrawString(0, 0, "A", 0xFFFFFF, 0);
    }
    const Shortage s = firstShortage();
    ASSERT_TRUE(s.told);
    EXPECT_EQ(s.file.rfind("/usr/share/fonts/", 0), 0u) << s.file;
    EXPECT_EQ(s.why, std::strerror(EMFILE));
}

}  // namespace
