/*
 * Writes small asset files into a 画像 folder below a given directory, so the view tests can run
 * without generated assets. Each image table entry gets an 8x8 JPEG of one colour derived from its
 * index. Each sound or one-shot entry whose name ends in .wav gets a short silent WAV.
 * utf8AssetName turns a table path into a bare file name, and writeViewTestAssets stops at the
 * first failure.
 */
#include "view_assets.h"

#include "game/asset_tables.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool writeJpeg(const fs::path& path, int id) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Never black: black is transparent.
    unsigned char row[8 * 3];
    for (int x = 0; x < 8; ++x) {
        // Each channel is 64 + (id*k)%192, so it stays within 64..255; for example, id 1 gives
        // (101, 155, 117).
        row[3 * x] = static_cast<unsigned char>(64 + (id * 37) % 192);
        row[3 * x + 1] = static_cast<unsigned char>(64 + (id * 91) % 192);
        row[3 * x + 2] = static_cast<unsigned char>(64 + (id * 53) % 192);
    }
    JSAMPROW rows[1] = {row};
    // The same row is written 8 times, so the whole picture is one flat colour.
    for (int y = 0; y < 8; ++y) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

bool writeWav(const fs::path& path) {
    std::ofstream o(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t samples = 441;
    o.write("RIFF", 4);
    // The RIFF size counts the bytes after this field: 36 header bytes plus 441*2 data bytes,
    // which is 918.
    u32(36 + samples * 2);
    o.write("WAVE", 4);
    o.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    // The format is 44100 Hz mono 16-bit PCM, so the byte rate is 88200 and the block align is 2;
    // 441 zero samples make 10 ms of silence.
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
    return static_cast<bool>(o);
}

// The name must be longer than four characters, so a name of just ".wav" is rejected.
bool isWav(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0; }

}  // namespace

std::string utf8AssetName(const char* utf8Path) {
    std::string p = utf8Path;
    // Only the text after the first backslash is kept; a path with no backslash is returned whole.
    size_t slash = p.find('\\');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool writeViewTestAssets(const std::string& dir) {
    const fs::path assets = fs::path(dir) / "画像";
    std::error_code ec;
    fs::create_directories(assets, ec);
    if (ec) return false;
    for (int i = 0; i < IMAGE_COUNT; ++i)
        if (!writeJpeg(assets / utf8AssetName(IMAGE_PATHS_UTF8[i]), i)) return false;
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const std::string name = utf8AssetName(SOUND_ASSETS[i].utf8Path);
        // Entries that are not .wav are skipped and get no file.
        if (isWav(name) && !writeWav(assets / name)) return false;
    }
    for (int i = 0; i < ONE_SHOT_COUNT; ++i) {
        const std::string name = utf8AssetName(ONE_SHOT_PATHS_UTF8[i]);
        if (isWav(name) && !writeWav(assets / name)) return false;
    }
    return true;
}
