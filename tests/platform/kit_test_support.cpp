#include "kit_test_support.h"

#include <jpeglib.h>
#include <lame/lame.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_functions.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/sjis.h"

namespace {

constexpr int MAX_FILES = 64;
FILE* openFiles[MAX_FILES];

FILE* fileOf(FileHandle h) {
    int i = h - 1;
    return (i >= 0 && i < MAX_FILES) ? openFiles[i] : nullptr;
}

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
    int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
    return f && std::fseek(f, static_cast<long>(offset), whence) == 0 ? 0 : -1;
}

int64_t stdioRead(void* buffer, size_t size, size_t count, FileHandle h) {
    FILE* f = fileOf(h);
    return f ? static_cast<int64_t>(std::fread(buffer, size, count, f)) : -1;
}

int stdioEof(FileHandle h) {
    FILE* f = fileOf(h);
    return !f || std::feof(f) ? -1 : 0;
}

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

void stdioEnd() {
    for (FILE*& f : openFiles) {
        if (f) std::fclose(f);
        f = nullptr;
    }
}

}  // namespace

void useStdioFileSystem() { KitSetFileSystem(stdioStart, stdioEnd); }

std::string sjis(const char* utf8) { return utf8ToSjis(utf8); }

Bytes encodeJpeg(const uint8_t* rgb, int width, int height, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    for (int i = 0; i < c.num_components; ++i) {  // 4:4:4, no chroma subsampling
        c.comp_info[i].h_samp_factor = 1;
        c.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(c.next_scanline) * width * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    Bytes bytes(out, out + outSize);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

namespace {

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<int16_t> tone(int sampleCount, int rate) {
    std::vector<int16_t> s(static_cast<size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    return s;
}

}  // namespace

Bytes makeWav(int sampleCount, int rate) {
    Bytes b;
    uint32_t dataBytes = static_cast<uint32_t>(sampleCount) * 2;
    putTag(b, "RIFF");
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t s : tone(sampleCount, rate)) put16(b, static_cast<uint16_t>(s));
    return b;
}

Bytes makeMp3(int sampleCount, int rate) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 1);
    lame_init_params(lame);
    std::vector<int16_t> pcm = tone(sampleCount, rate);
    Bytes out(static_cast<size_t>(sampleCount) * 5 / 4 + 7200 + 8192);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), sampleCount, out.data(), static_cast<int>(out.size()));
    int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    out.resize(static_cast<size_t>(n + m));
    // The Xing/Info frame at the start gets its final counts.
    Bytes tag(4096);
    size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    lame_close(lame);
    return out;
}

void writeFile(const std::string& utf8Path, const Bytes& bytes) {
    std::ofstream f(utf8Path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string readTextFile(const std::string& utf8Path) {
    std::ifstream f(utf8Path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void KitFixture::SetUp() {
    char buf[4096];
    previousDir = getcwd(buf, sizeof buf) ? buf : ".";
    char pattern[] = "/tmp/porom-kit-XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::create_directory(dir + "/画像");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    KitUseHeadless(1, 0);
    useStdioFileSystem();
    beforeInit();
    ASSERT_EQ(KitInit(), 0);
    started = true;
}

void KitFixture::TearDown() {
    KitSetTraceSink(nullptr, nullptr);
    KitSetInputHook(nullptr, nullptr);
    KitSetFlipHook(nullptr, nullptr);
    KitReleaseAllKeys();
    if (started) KitEnd();
    if (chdir(previousDir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previousDir;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::string KitFixture::addAsset(const char* utf8Name, const Bytes& bytes) {
    writeFile(dir + "/画像/" + utf8Name, bytes);
    return sjis((std::string("画像\\") + utf8Name).c_str());
}
