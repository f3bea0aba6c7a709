/*
 * Supplies the archive tests with their inputs: Shift-JIS names converted from UTF-8, repeatable
 * pseudo-random bytes, scratch folders under /tmp, and member trees. makeArchive turns a tree into
 * an image in three fixed steps (build, apply patches, scramble), and entryOffset searches the
 * layout that build returned. TempDir optionally becomes the current directory and restores the
 * old one before deleting itself.
 */
#include "test_support.h"

#include "platform/sjis.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string sj(const char* utf8) {
    std::string out;
    // A failed conversion is reported without stopping the test, and whatever out holds is still
    // returned.
    EXPECT_TRUE(utf8ToSjisChecked(utf8, out)) << utf8;
    return out;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes patternBytes(size_t size, uint32_t seed) {
    Bytes out(size);
    // The +1 makes seed 0 start at 1 rather than 0; a zero state would stay zero under the
    // shift-xor steps below.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Each byte is the low 8 bits of the state after three shift-xor steps, so the same size
        // and seed always give the same bytes.
        b = static_cast<uint8_t>(x);
    }
    return out;
}

TempDir::TempDir(bool enter) {
    char pattern[] = "/tmp/porom-archive-XXXXXX";
    path = mkdtemp(pattern);
    // For example, /tmp/porom-archive-abc123 becomes C:\tmp\porom-archive-abc123.
    windowsPath = "C:" + path;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    if (enter) {
        char buf[PATH_MAX];
        // If getcwd fails, the destructor returns to / instead.
        previousDirectory = getcwd(buf, sizeof buf) ? buf : "/";
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
}

TempDir::~TempDir() {
    // previousDirectory is set only by an entering constructor. Leaving the folder comes before
    // removing it.
    if (!previousDirectory.empty()) {
        EXPECT_EQ(chdir(previousDirectory.c_str()), 0);
    }
    std::error_code ec;
    // Errors are put into ec, so a failed removal is ignored instead of throwing from the
    // destructor.
    fs::remove_all(fs::u8path(path), ec);
}

void TempDir::write(const std::string& relative, const Bytes& bytes) const {
    fs::path p = fs::u8path(path + "/" + relative);
    fs::create_directories(p.parent_path());
    // trunc overwrites an existing file, and empty bytes still create an empty file.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

PackMember fileMember(const char* utf8Name, Bytes data) {
    PackMember m;
    m.name = sj(utf8Name);
    m.data = std::move(data);
    return m;
}

PackMember dirMember(const char* utf8Name, std::vector<PackMember> children) {
    PackMember m;
    m.name = sj(utf8Name);
    m.isDirectory = true;
    m.children = std::move(children);
    return m;
}

PackMember rootMember(std::vector<PackMember> children) {
    PackMember m;
    m.isDirectory = true;
    m.children = std::move(children);
    return m;
}

Bytes makeArchive(const PackMember& root, const PackOptions& options, const std::vector<ArchivePatch>& patches,
                  ArchiveLayout* layoutOut) {
    Bytes image;
    ArchiveLayout layout;
    std::string error;
    EXPECT_TRUE(buildArchiveImage(root, options, image, layout, error)) << error;
    // Patches change the plain image before it is scrambled, so their offsets follow the
    // unscrambled layout.
    for (const ArchivePatch& p : patches) EXPECT_TRUE(applyPatch(image, p));
    scrambleArchiveImage(image, options);
    if (layoutOut) *layoutOut = layout;
    return image;
}

// Converts the path to Shift-JIS and returns the first entry with that name. If none matches, it
// records a failure and returns 0.
uint32_t entryOffset(const ArchiveLayout& layout, const char* utf8Path) {
    std::string path = sj(utf8Path);
    for (const auto& [name, at] : layout.entries)
        if (name == path) return at;
    ADD_FAILURE() << "no entry " << utf8Path;
    return 0;
}
