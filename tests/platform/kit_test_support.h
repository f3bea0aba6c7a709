// Helpers for the kit's tests and benchmarks: a loose-file table over stdio,
// small encoders for test assets, and a headless kit in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scratch_dir.h"

using Bytes = std::vector<uint8_t>;

// Registers a file table that opens Shift-JIS Windows-style paths ("画像\a.jpg")
// as loose files relative to the current directory.
void useStdioFileSystem();

std::string sjis(const char* utf8);
// Test assets through the generator's own encoders: JPEG (quality 95, no
// chroma subsampling), mono 16-bit WAV and 64 kbit/s MP3 of a 440 Hz tone.
Bytes encodeJpeg(const uint8_t* rgb, int width, int height);
Bytes makeWav(int sampleCount, int rate = 22050);
Bytes makeMp3(int sampleCount, int rate = 22050);
// A w x h JPEG of one colour.
Bytes flatJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b);
// The bytes with everything from `from` on overwritten by a fixed pattern.
Bytes withGarbage(Bytes b, size_t from);
void writeFile(const std::string& utf8Path, const Bytes& bytes);
std::string readTextFile(const std::string& utf8Path);

// Sets one environment variable (unsets it, given null) until the end of the
// scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    bool wasSet;
    std::string before;
};

// A headless kit (seed 1) started in a fresh scratch directory that holds a
// folder "画像" for test assets; the kit is ended and the directory removed
// afterwards. With headless set to false before SetUp it is the window kit:
// the test is skipped where no display is named, and fails where the named
// display does not let the kit start.
class KitFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes bytes to 画像/<name> and returns the Shift-JIS path the game would use.
    std::string addAsset(const char* utf8Name, const Bytes& bytes);
    std::string log() const { return readTextFile(dir + "/Log.txt"); }
    virtual void beforeInit() {}

    std::optional<ScratchDir> scratch;  // the current directory from SetUp to TearDown
    std::string dir;
    bool headless = true;
    bool started = false;
};
