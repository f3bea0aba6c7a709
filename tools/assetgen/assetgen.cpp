/*
 * Builds every image and every distinct sound file in memory, then writes them all below an output
 * directory. generateAssets pairs each table path, rewritten below outputDir, with its encoded
 * bytes. writeFiles opens an OutputFile for each entry and writes the bytes, then commits all of
 * them in one call. The file and byte totals in GenerateResult are added only after that commit
 * succeeds.
 */
#include "assetgen/assetgen.h"

#include "assetgen/encoders.h"
#include "assetgen/pictures.h"
#include "assetgen/sounds.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "output_file.h"
#include "printable.h"

namespace {

struct MadeFile {
    std::string path;
    Bytes bytes;
};

// Every file written aside, then all put in place at once: a run that fails
// leaves the folder's files as they were. Only the folders are made first.
bool writeFiles(const std::vector<MadeFile>& files, GenerateResult& result) {
    std::vector<std::unique_ptr<OutputFile>> outputs;
    for (const MadeFile& f : files) {
        // Empty bytes count as a failed encoding and stop the run before anything is committed.
        if (f.bytes.empty()) {
            result.error = "nothing was made for " + printable(f.path);
            return false;
        }
        std::error_code ec;
        // Any error from making the folder is ignored here; it shows up when open fails.
        std::filesystem::create_directories(std::filesystem::path(f.path).parent_path(), ec);
        auto out = std::make_unique<OutputFile>();
        if (!out->open(f.path, result.error)) return false;
        if (!out->write(std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()))) {
            result.error = out->failure();
            return false;
        }
        // Each output stays alive here until commitOutputs has handled the whole set.
        outputs.push_back(std::move(out));
    }
    std::vector<OutputFile*> all;
    for (const auto& out : outputs) all.push_back(out.get());
    if (!commitOutputs(all, result.error)) return false;
    // Counting only after the commit leaves files and bytes at zero whenever the run fails.
    for (const MadeFile& f : files) {
        ++result.files;
        result.bytes += f.bytes.size();
    }
    return true;
}

}  // namespace

std::string assetFilePath(const std::string& outputDir, const char* utf8TablePath) {
    std::string relative = utf8TablePath;
    // Backslashes become slashes, so each table segment becomes a real subfolder below outputDir.
    for (char& ch : relative)
        if (ch == '\\') ch = '/';
    return (std::filesystem::path(outputDir) / relative).string();
}

GenerateResult generateAssets(const std::string& outputDir) {
    std::vector<MadeFile> files;
    for (int i = 0; i < IMAGE_COUNT; ++i)
        files.push_back({assetFilePath(outputDir, IMAGE_PATHS_UTF8[i]), encodeJpeg(paintPicture(static_cast<ImageId>(i)))});
    for (const SoundFile& file : distinctSoundFiles())
        files.push_back({assetFilePath(outputDir, file.utf8Path), encodeSoundFile(file)});
    GenerateResult result;
    // result.error already holds the first failure reported by writeFiles.
    result.ok = writeFiles(files, result);
    return result;
}
