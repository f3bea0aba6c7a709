#include "view_assets.h"

#include "assetgen/encoders.h"
#include "game/asset_tables.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream o(path, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Fails on an empty encoding as well as on a write error.
    return !bytes.empty() && static_cast<bool>(o);
}

// Never black: black is transparent.
Rgb colourOf(int id) {
    // Each channel is 64 plus a remainder below 192, so it lies in 64..255; id 1 gives (101, 155,
    // 117).
    return {static_cast<uint8_t>(64 + (id * 37) % 192), static_cast<uint8_t>(64 + (id * 91) % 192),
            static_cast<uint8_t>(64 + (id * 53) % 192)};
}

bool writeJpeg(const fs::path& path, int id) { return writeBytes(path, encodeJpeg(makeCanvas(8, 8, colourOf(id)))); }

// 441 zero samples at 44100 per second, a hundredth of a second.
bool writeWav(const fs::path& path) { return writeBytes(path, encodeWav(std::vector<int16_t>(441), 44100)); }

bool isWav(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0; }

}  // namespace

// Only the part after the first backslash is kept; a path without a backslash is returned whole.
std::string utf8AssetName(const char* utf8Path) {
    std::string p = utf8Path;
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
        // Sound entries whose names do not end in .wav get no file.
        if (isWav(name) && !writeWav(assets / name)) return false;
    }
    for (int i = 0; i < ONE_SHOT_COUNT; ++i) {
        const std::string name = utf8AssetName(ONE_SHOT_PATHS_UTF8[i]);
        if (isWav(name) && !writeWav(assets / name)) return false;
    }
    return true;
}
