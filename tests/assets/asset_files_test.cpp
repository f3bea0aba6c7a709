// The generated placeholder assets as the build leaves them in
// POROM_ASSET_DIR: every name the game asks for, each file in its format, the
// transparency rules the kit's drawing relies on, and byte-identical output
// from run to run.
#include "assetgen/assetgen.h"
#include "assetgen/pictures.h"
#include "assetgen/sounds.h"
#include "game/asset_tables.h"
#include "media_readers.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string ASSET_DIR = POROM_ASSET_DIR;

std::string imageFile(int i) { return assetFilePath(ASSET_DIR, IMAGE_PATHS_UTF8[i]); }

// Every file name the game's tables name, once each.
std::set<std::string> expectedFiles() {
    std::set<std::string> names;
    for (const char* p : IMAGE_PATHS_UTF8) names.insert(assetFilePath(ASSET_DIR, p));
    for (const SoundAsset& s : SOUND_ASSETS) names.insert(assetFilePath(ASSET_DIR, s.utf8Path));
    for (const char* p : ONE_SHOT_PATHS_UTF8) names.insert(assetFilePath(ASSET_DIR, p));
    return names;
}

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const DecodedJpeg& j, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * j.width + x) * 3;
    return {j.rgb[i], j.rgb[i + 1], j.rgb[i + 2]};
}
bool isZero(Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }
// Transparent on the 16-bit (5-6-5) full screen.
bool isTransparent565(Pixel p) { return p.r < 8 && p.g < 4 && p.b < 8; }

DecodedJpeg decodeImage(int i) { return decodeJpeg(readFileBytes(imageFile(i))); }

}  // namespace

TEST(AssetFiles, FolderHoldsExactlyTheNamedFiles) {
    const std::set<std::string> expected = expectedFiles();
    // 81 images and 20 sound files: three files are both loaded and played.
    EXPECT_EQ(expected.size(), 101u);
    EXPECT_EQ(distinctSoundFiles().size(), 20u);
    std::set<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(ASSET_DIR) / "画像"))
        found.insert(e.path().string());
    EXPECT_EQ(found, expected);
    for (const std::string& path : expected) {
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_GT(fs::file_size(path), 0u) << path;
        // The kit maps the game's Shift-JIS names onto UTF-8 file names.
        std::string sjis;
        EXPECT_TRUE(utf8ToSjisChecked(fs::path(path).filename().string(), sjis)) << path;
    }
}

TEST(AssetFiles, EveryImageDecodesAtItsSizeWithoutChromaSubsampling) {
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        const DecodedJpeg j = decodeImage(i);
        const PictureFormat format = pictureFormat(static_cast<ImageId>(i));
        ASSERT_TRUE(j.ok) << IMAGE_PATHS_UTF8[i];
        EXPECT_EQ(j.width, format.width) << IMAGE_PATHS_UTF8[i];
        EXPECT_EQ(j.height, format.height) << IMAGE_PATHS_UTF8[i];
        EXPECT_TRUE(j.fullChroma) << IMAGE_PATHS_UTF8[i];
    }
}

// A sprite's background decodes to exact black and nothing of its silhouette
// comes near it: every 8 x 8 block is either all 0 or holds no pixel that a
// 16-bit screen would drop, so there is neither a halo nor a hole.
TEST(AssetFiles, SpritesStandOnExactBlackWithSolidSilhouettes) {
    int sprites = 0;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        if (pictureFormat(static_cast<ImageId>(i)).kind != PictureKind::Sprite) continue;
        ++sprites;
        const DecodedJpeg j = decodeImage(i);
        ASSERT_TRUE(j.ok) << IMAGE_PATHS_UTF8[i];
        EXPECT_TRUE(isZero(pixelAt(j, 0, 0)) && isZero(pixelAt(j, j.width - 1, 0)) &&
                    isZero(pixelAt(j, 0, j.height - 1)) && isZero(pixelAt(j, j.width - 1, j.height - 1)))
            << IMAGE_PATHS_UTF8[i] << ": corners must be transparent";
        int solidBlocks = 0, mixedBlocks = 0;
        for (int by = 0; by < j.height; by += 8) {
            for (int bx = 0; bx < j.width; bx += 8) {
                int zero = 0, dropped = 0, count = 0;
                for (int y = by; y < std::min(by + 8, j.height); ++y)
                    for (int x = bx; x < std::min(bx + 8, j.width); ++x, ++count) {
                        zero += isZero(pixelAt(j, x, y));
                        dropped += isTransparent565(pixelAt(j, x, y));
                    }
                if (zero == count) continue;
                ++solidBlocks;
                if (dropped != 0) ++mixedBlocks;
            }
        }
        EXPECT_GT(solidBlocks, 4) << IMAGE_PATHS_UTF8[i] << ": empty sprite";
        EXPECT_EQ(mixedBlocks, 0) << IMAGE_PATHS_UTF8[i] << ": transparent pixels at the edge or inside";
    }
    EXPECT_GT(sprites, 50);
}

// Backgrounds, walls, the panel, the info page, the view frame and the
// screens cover what lies below them everywhere, in 32-bit and 16-bit colour.
TEST(AssetFiles, OpaquePicturesHoldNoTransparentPixel) {
    const ImageId mustBeOpaque[] = {imgViewFrame, imgPanel, imgInfoPage, imgTitle, imgBgCorridor, imgSlotEmpty};
    for (ImageId id : mustBeOpaque) EXPECT_EQ(pictureFormat(id).kind, PictureKind::Opaque) << IMAGE_PATHS_UTF8[id];
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        if (pictureFormat(static_cast<ImageId>(i)).kind != PictureKind::Opaque) continue;
        const DecodedJpeg j = decodeImage(i);
        ASSERT_TRUE(j.ok) << IMAGE_PATHS_UTF8[i];
        int dropped = 0;
        for (int y = 0; y < j.height; ++y)
            for (int x = 0; x < j.width; ++x) dropped += isTransparent565(pixelAt(j, x, y));
        EXPECT_EQ(dropped, 0) << IMAGE_PATHS_UTF8[i];
    }
}

// The title screen stretches its picture to 680 pixels, so the screen's 640
// columns show its left 640/680: the tower and its name stand there, and the
// part cut off holds nothing but sky and grass, one colour a row.
TEST(AssetFiles, TitlePictureDrawsNothingInThePartCutOff) {
    const Canvas title = paintPicture(imgTitle);
    const int shown = title.width * 640 / 680;
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    int label = 0, windows = 0;
    for (int y = 0; y < title.height; ++y) {
        for (int x = 0; x < shown; ++x) {
            label += same(getPixel(title, x, y), WHITE);
            windows += same(getPixel(title, x, y), Rgb{250, 230, 140});
        }
        for (int x = shown + 1; x < title.width; ++x)
            EXPECT_TRUE(same(getPixel(title, x, y), getPixel(title, shown, y))) << "x " << x << " y " << y;
    }
    EXPECT_GT(label, 0) << "the tower's name is not on screen";
    EXPECT_GT(windows, 0) << "the tower is not on screen";
}

TEST(AssetFiles, WavFilesAreMonoPcmAndAudible) {
    for (const SoundFile& f : distinctSoundFiles()) {
        if (isMp3Path(f.utf8Path)) continue;
        const WavInfo w = parseWav(readFileBytes(assetFilePath(ASSET_DIR, f.utf8Path)));
        ASSERT_TRUE(w.ok) << f.utf8Path;
        EXPECT_EQ(w.format, 1) << f.utf8Path;
        EXPECT_EQ(w.channels, 1) << f.utf8Path;
        EXPECT_EQ(w.bitsPerSample, 16) << f.utf8Path;
        EXPECT_TRUE(w.sampleRate == 22050 || w.sampleRate == 44100) << f.utf8Path;
        const double secs = static_cast<double>(w.samples.size()) / w.sampleRate;
        EXPECT_GT(secs, 0.05) << f.utf8Path;
        EXPECT_LE(secs, 16.0) << f.utf8Path;
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << f.utf8Path;
    }
}

TEST(AssetFiles, Mp3FilesAreChainsOfLayer3Frames) {
    int mp3s = 0;
    for (const SoundFile& f : distinctSoundFiles()) {
        if (!isMp3Path(f.utf8Path)) continue;
        ++mp3s;
        const std::vector<uint8_t> bytes = readFileBytes(assetFilePath(ASSET_DIR, f.utf8Path));
        ASSERT_GE(bytes.size(), 4u) << f.utf8Path;
        EXPECT_EQ(bytes[0], 0xFF) << f.utf8Path;
        EXPECT_EQ(bytes[1] & 0xE0, 0xE0) << f.utf8Path;
        const Mp3Info m = walkMp3(bytes);
        EXPECT_TRUE(m.ok) << f.utf8Path;
        EXPECT_TRUE(m.infoFrame) << f.utf8Path;
        EXPECT_GT(m.decodedSamples, m.sampleRate / 2) << f.utf8Path;
    }
    EXPECT_EQ(mp3s, 3);
}

// The two music loops play together: the same length to the sample, 8 to 16
// seconds, so that they never drift apart however often they loop.
TEST(AssetFiles, MusicLoopsShareTheirLength) {
    const WavInfo pad = parseWav(readFileBytes(assetFilePath(ASSET_DIR, SOUND_ASSETS[sndBgmSkyTower].utf8Path)));
    const Mp3Info tune = walkMp3(readFileBytes(assetFilePath(ASSET_DIR, SOUND_ASSETS[sndBgmSkyTower2].utf8Path)));
    ASSERT_TRUE(pad.ok);
    ASSERT_TRUE(tune.ok);
    const double padSeconds = static_cast<double>(pad.samples.size()) / pad.sampleRate;
    EXPECT_GE(padSeconds, 8.0);
    EXPECT_LE(padSeconds, 16.0);
    EXPECT_TRUE(tune.infoFrame);
    EXPECT_EQ(tune.sampleRate, pad.sampleRate);
    EXPECT_EQ(tune.decodedSamples, static_cast<long long>(pad.samples.size()));
}

TEST(AssetFiles, GenerationIsDeterministic) {
    const fs::path dir = fs::temp_directory_path() / ("porom-assets-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const GenerateResult result = generateAssets(dir.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, 101);
    for (const std::string& built : expectedFiles()) {
        const std::string fresh = (dir / fs::path(built).lexically_relative(ASSET_DIR)).string();
        EXPECT_EQ(readFileBytes(fresh), readFileBytes(built)) << built;
    }
    fs::remove_all(dir);
}

// A run that cannot write one of its files puts none in place: the files of
// an earlier run stay as they were, and nothing is left beside them.
TEST(AssetFiles, ARunThatFailsChangesNoFile) {
    const fs::path dir = fs::temp_directory_path() / ("porom-assets-fail-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string first = assetFilePath(dir.string(), IMAGE_PATHS_UTF8[0]);
    fs::create_directories(fs::path(first).parent_path());
    std::ofstream(first, std::ios::binary) << "old";
    // The last file's name is taken by a folder: it cannot be written.
    const SoundFile last = distinctSoundFiles().back();
    fs::create_directories(fs::path(assetFilePath(dir.string(), last.utf8Path)) / "in-the-way");
    const GenerateResult result = generateAssets(dir.string());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(fs::path(assetFilePath(dir.string(), last.utf8Path)).filename().string()),
              std::string::npos)
        << result.error;
    EXPECT_EQ(readFileBytes(first), (std::vector<uint8_t>{'o', 'l', 'd'}));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 4u) << "画像, its one old file, and the folder in the way with what it holds";
    fs::remove_all(dir);
}
