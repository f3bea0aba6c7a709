#include "assetgen/assetgen.h"

#include "assetgen/encoders.h"
#include "assetgen/pictures.h"
#include "assetgen/sounds.h"

#include <filesystem>

#include "output_file.h"
#include "printable.h"

namespace {

bool writeFile(const std::string& path, const Bytes& bytes, GenerateResult& result) {
    if (bytes.empty()) {
        result.error = "nothing was made for " + printable(path);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeWholeFile(path, text, result.error)) return false;
    ++result.files;
    result.bytes += bytes.size();
    return true;
}

}  // namespace

std::string assetFilePath(const std::string& outputDir, const char* utf8TablePath) {
    std::string relative = utf8TablePath;
    for (char& ch : relative)
        if (ch == '\\') ch = '/';
    return (std::filesystem::path(outputDir) / relative).string();
}

GenerateResult generateAssets(const std::string& outputDir) {
    GenerateResult result;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        const Bytes jpeg = encodeJpeg(paintPicture(static_cast<ImageId>(i)));
        if (!writeFile(assetFilePath(outputDir, IMAGE_PATHS_UTF8[i]), jpeg, result)) return result;
    }
    for (const SoundFile& file : distinctSoundFiles())
        if (!writeFile(assetFilePath(outputDir, file.utf8Path), encodeSoundFile(file), result)) return result;
    result.ok = true;
    return result;
}
