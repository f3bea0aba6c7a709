/*
 * Gives the kit's tests a file table over stdio, test assets built with the asset generator's
 * encoders, file and environment helpers, and the fixture that starts and ends the kit. The file
 * table turns each Shift-JIS path into UTF-8 with forward slashes and opens it read-only in
 * binary. It hands back a 1-based index into a fixed array of 64 FILE pointers, so 0 means
 * failure, and every other table entry looks the pointer up again by that index. KitFixture::SetUp
 * registers that table before KitInit, and TearDown clears the kit's hooks and ends it before the
 * scratch directory is dropped.
 */
#include "kit_test_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assetgen/encoders.h"
#include "platform/file_functions.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/sjis.h"

namespace {

// Slot i holds the file for handle i + 1, and null marks a free slot.
constexpr int MAX_FILES = 64;
FILE* openFiles[MAX_FILES];

// Handle h maps to slot h - 1, so handle 1 is slot 0; 0, negatives and anything above 64 give
// null, and each caller then reports failure.
FILE* fileOf(FileHandle h) {
    int i = h - 1;
    return (i >= 0 && i < MAX_FILES) ? openFiles[i] : nullptr;
}

// The two int arguments are ignored. Backslashes become slashes, so "画像\a.jpg" opens as the
// relative path "画像/a.jpg". A directory or missing path returns 0 before a slot is taken;
// otherwise the first free slot is used, and a full table or a failed fopen also gives 0.
FileHandle stdioOpen(const char* sjisPath, int, int) {
    std::string path = sjisToUtf8(sjisPath);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    for (int i = 0; i < MAX_FILES; ++i) {
        if (openFiles[i]) continue;
        openFiles[i] = std::fopen(path.c_str(), "rb");
        return openFiles[i] ? i + 1 : 0;
    }
    return 0;
}

// The slot is cleared after closing so the next open can reuse it; an unknown handle gives -1 and
// leaves the array alone.
int stdioClose(FileHandle h) {
    FILE* f = fileOf(h);
    if (!f) return -1;
    std::fclose(f);
    openFiles[h - 1] = nullptr;
    return 0;
}

int64_t stdioTell(FileHandle h) {
    FILE* f = fileOf(h);
    return f ? std::ftell(f) : -1;
}

int stdioSeek(FileHandle h, int64_t offset, int origin) {
    FILE* f = fileOf(h);
    // Origin 2 is SEEK_END, 1 is SEEK_CUR, and any other value is SEEK_SET.
    int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
    return f && std::fseek(f, static_cast<long>(offset), whence) == 0 ? 0 : -1;
}

// Returns the count of whole items read, as fread does, not bytes; -1 only for an unknown handle.
int64_t stdioRead(void* buffer, size_t size, size_t count, FileHandle h) {
    FILE* f = fileOf(h);
    return f ? static_cast<int64_t>(std::fread(buffer, size, count, f)) : -1;
}

int stdioEof(FileHandle h) {
    FILE* f = fileOf(h);
    // Gives -1 both at end of file and for an unknown handle, 0 otherwise.
    return !f || std::feof(f) ? -1 : 0;
}

// idle always answers 1, setDir ignores the directory it is given, and getDir reports an empty
// directory in the caller's 256-byte buffer.
int stdioIdle(FileHandle) { return 1; }
int stdioSetDir(const char*) { return 0; }
int stdioGetDir(char* buffer256) {
    buffer256[0] = '\0';
    return 0;
}

void stdioStart(FileFunctionSet* t) {
    t->open = stdioOpen;
    t->close = stdioClose;
    t->tell = stdioTell;
    t->seek = stdioSeek;
    t->read = stdioRead;
    t->eof = stdioEof;
    t->idle = stdioIdle;
    t->setDir = stdioSetDir;
    t->getDir = stdioGetDir;
}

// Closes whatever the kit left open, so no handle carries into a later start.
void stdioEnd() {
    for (FILE*& f : openFiles) {
        if (f) std::fclose(f);
        f = nullptr;
    }
}

}  // namespace

void useStdioFileSystem() { KitSetFileSystem(stdioStart, stdioEnd); }

std::string sjis(const char* utf8) { return utf8ToSjis(utf8); }

// Copies width * height * 3 bytes of packed RGB, computed in size_t; a 2 x 2 picture takes 12
// bytes.
Bytes encodeJpeg(const uint8_t* rgb, int width, int height) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.pixels.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
    return encodeJpeg(c);
}

namespace {

// Sample i is 8000 * sin(2π·440·i / rate), a 440 Hz sine well inside the int16 range; at 22050 Hz
// one cycle is about 50 samples.
std::vector<int16_t> tone(int sampleCount, int rate) {
    std::vector<int16_t> s(static_cast<size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    return s;
}

}  // namespace

Bytes makeWav(int sampleCount, int rate) { return encodeWav(tone(sampleCount, rate), rate); }

Bytes makeMp3(int sampleCount, int rate) { return encodeMp3(tone(sampleCount, rate), rate, 64); }

Bytes flatJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    // One r, g, b triple per pixel; an 8 x 8 picture gives 192 bytes.
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    return encodeJpeg(rgb.data(), w, h);
}

// b is taken by value, so the caller's bytes stay as they were. Each byte from index from onward
// is set from its own index, so the pattern is the same on every run, and a from at or past the
// size changes nothing.
Bytes withGarbage(Bytes b, size_t from) {
    for (size_t i = from; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
    return b;
}

void writeFile(const std::string& utf8Path, const Bytes& bytes) {
    std::ofstream f(utf8Path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A missing or unreadable file gives an empty string.
std::string readTextFile(const std::string& utf8Path) {
    std::ifstream f(utf8Path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

namespace {

// setenv with overwrite 1 replaces any current value; null removes the variable instead.
void setOrUnset(const std::string& name, const char* value) {
    if (value) {
        setenv(name.c_str(), value, 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace

// The old value is copied into before, because setenv may invalidate the pointer getenv gave.
// wasSet keeps a variable set to an empty value apart from one that was unset.
ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name), wasSet(std::getenv(name) != nullptr) {
    if (wasSet) before = std::getenv(name);
    setOrUnset(this->name, value);
}

ScopedEnv::~ScopedEnv() { setOrUnset(name, wasSet ? before.c_str() : nullptr); }

void KitFixture::SetUp() {
    // dir is the fresh scratch directory; addAsset writes under it and log() reads Log.txt from
    // it.
    dir = scratch.emplace().path();
    std::filesystem::create_directory(dir + "/画像");
    if (headless) KitUseHeadless(1, 0);
    useStdioFileSystem();
    // Runs after the file table is registered and before KitInit, the point where a subclass can
    // swap the font file or capture stderr.
    beforeInit();
    int init = KitInit();
    if (!headless && init != 0) {
        // Skipped only where no display is named at all; a display that is
        // named but will not serve is a fault to see, not a test to skip.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display for the window kit";
        FAIL() << "the window kit did not start on display " << display << ":\n" << log();
    }
    // The headless kit's failure is caught here; started stays false on any failure, so TearDown
    // skips KitEnd.
    ASSERT_EQ(init, 0);
    started = true;
}

void KitFixture::TearDown() {
    // Each callback is cleared before the kit ends, so none can still reach a test's members, such
    // as TraceTest's lines.
    KitSetTraceSink(nullptr, nullptr);
    KitSetInputHook(nullptr, nullptr);
    KitSetFlipHook(nullptr, nullptr);
    KitReleaseAllKeys();
    if (started) KitEnd();
    // The scratch directory goes last, after KitEnd is done with the log in it.
    scratch.reset();
}

// The file is written at the UTF-8 path dir/画像/<name>, while the returned name is relative,
// backslash-separated and Shift-JIS; stdioOpen turns it back into 画像/<name>.
std::string KitFixture::addAsset(const char* utf8Name, const Bytes& bytes) {
    writeFile(dir + "/画像/" + utf8Name, bytes);
    return sjis((std::string("画像\\") + utf8Name).c_str());
}
