// porom-pack: packs a folder into an archive the game reads in its place.
//   porom-pack [options] FOLDER ARCHIVE
#include "archive/archive_format.h"
#include "archive_writer.h"
#include "lz_encoder.h"
#include "output_file.h"
#include "platform/sjis.h"
#include "printable.h"
#include "temporary_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

const char USAGE[] =
    "usage: porom-pack [options] FOLDER ARCHIVE\n"
    "  --archive-version N   format version 0 to 3 (default 3; below 2 nothing is packed)\n"
    "  --key STRING          scramble with a key string instead of the built-in key\n"
    "  --fallback-key        scramble with the fallback key\n"
    "  --force-pack          pack every non-empty member, even where it saves nothing\n"
    "  --store               pack nothing\n"
    "  --patch WHERE:SIZE=VALUE\n"
    "                        before scrambling, write VALUE (SIZE 1, 2 or 4 bytes,\n"
    "                        little-endian) at WHERE: an offset, or BASE+OFFSET with\n"
    "                        BASE header, data, table, files, dirs or entry[PATH]\n"
    "                        (the file entry of member PATH, e.g. entry[sub/a.jpg]);\n"
    "                        every number in decimal, or in hex after 0x\n"
    "  --if-changed          leave ARCHIVE untouched when its bytes would not change\n"
    "       porom-pack --block FILE OUTPUT\n"
    "  writes the packed block of one file alone (decoder fixtures)\n";

// A number as written: decimal digits, or hex digits after 0x. strtoull
// alone would take "-1" as the largest number (an offset of "files+-1" would
// wrap round to the byte before the file table) and "010" as octal 8; a sign,
// a space and a number past 64 bits are refused instead.
bool parseNumber(const std::string& text, uint64_t& value) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = hex ? 16 : 10;
    if (text.empty()) return false;
    value = 0;
    for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        if (value > (UINT64_MAX - digit) / base) return false;
        value = value * base + digit;
    }
    return true;
}

bool findEntry(const ArchiveLayout& layout, const std::string& utf8Path, uint64_t& offset) {
    std::string path;
    if (!utf8ToSjisChecked(utf8Path, path)) return false;
    for (char& c : path)
        if (c == '/') c = '\\';
    for (const auto& [name, at] : layout.entries)
        if (name == path) return offset = at, true;
    return false;
}

// The offset a WHERE names: a number, or BASE+OFFSET with BASE a part of the
// archive or the entry of a member; false with the reason.
bool parseWhere(const std::string& where, const ArchiveLayout& layout, uint64_t& offset, std::string& why) {
    // A member's name may hold a '+' of its own: the offset follows its ']'.
    const size_t nameEnd = where.rfind(']');
    const size_t plus = where.find('+', nameEnd == std::string::npos ? 0 : nameEnd);
    const std::string base = plus == std::string::npos ? where : where.substr(0, plus);
    uint64_t add = 0;
    if (plus != std::string::npos && !parseNumber(where.substr(plus + 1), add)) {
        why = "the offset after + is not a number";
        return false;
    }
    const std::pair<const char*, uint64_t> parts[] = {{"header", 0},
                                                      {"data", layout.dataOffset},
                                                      {"table", layout.tableOffset},
                                                      {"files", layout.fileTableOffset},
                                                      {"dirs", layout.dirTableOffset}};
    bool named = false;
    for (const auto& [name, at] : parts) {
        if (base != name) continue;
        offset = at;
        named = true;
    }
    if (!named && base.rfind("entry[", 0) == 0 && base.back() == ']') {
        if (!findEntry(layout, base.substr(6, base.size() - 7), offset)) {
            why = "the archive holds no member " + printable(base.substr(6, base.size() - 7));
            return false;
        }
    } else if (!named && !parseNumber(base, offset)) {
        why = "the place is neither a number nor header, data, table, files, dirs or entry[PATH]";
        return false;
    }
    if (add > UINT64_MAX - offset) {
        why = "the offset lies past 64 bits";
        return false;
    }
    offset += add;
    return true;
}

// WHERE:SIZE=VALUE against the layout of the built archive; false with the
// reason. The size is 1, 2 or 4 bytes and the value fits in it.
bool parsePatch(const std::string& text, const ArchiveLayout& layout, ArchivePatch& patch, std::string& why) {
    const size_t eq = text.rfind('=');
    const size_t colon = eq == std::string::npos ? eq : text.rfind(':', eq);
    if (colon == std::string::npos) {
        why = "expected WHERE:SIZE=VALUE";
        return false;
    }
    uint64_t size, value, offset;
    if (!parseNumber(text.substr(colon + 1, eq - colon - 1), size) || (size != 1 && size != 2 && size != 4)) {
        why = "the size is 1, 2 or 4 bytes";
        return false;
    }
    if (!parseNumber(text.substr(eq + 1), value)) {
        why = "the value is not a number";
        return false;
    }
    if (value >> (8 * size) != 0) {
        why = "the value does not fit in " + std::to_string(size) + (size == 1 ? " byte" : " bytes");
        return false;
    }
    if (!parseWhere(text.substr(0, colon), layout, offset, why)) return false;
    patch = ArchivePatch{offset, static_cast<int>(size), static_cast<uint32_t>(value)};
    return true;
}

// One line on standard error. Every name in it was escaped where it was put
// in, so a file's name cannot forge a line of its own.
void tell(const std::string& message) { std::fprintf(stderr, "porom-pack: %s\n", message.c_str()); }

std::string_view asText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes the archive into out and puts it in place; false once told why.
bool finishArchive(OutputFile& out, const std::vector<uint8_t>& bytes) {
    std::string error;
    OutputFile* const outputs[] = {&out};
    if (!out.write(asText(bytes))) {
        tell(out.failure());
        return false;
    }
    if (!commitOutputs(outputs, error)) {
        tell(error);
        return false;
    }
    return true;
}

bool sameAsFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> old;
    std::string ignored;
    return readWholeFile(path, bytes.size(), old, ignored) && old == bytes;
}

// Packs once the options are read; the exit status.
int pack(const PackOptions& options, const std::vector<std::string>& patches, bool ifChanged, bool blockOnly,
         const std::string& input, const std::string& output) {
    std::string error;
    if (blockOnly) {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(input, MAX_MEMBER_SIZE, bytes, error)) {
            tell(error);
            return 1;
        }
        if (!writeWholeFile(output, asText(encodePacked(bytes.data(), bytes.size())), error)) {
            tell(error);
            return 1;
        }
        return 0;
    }
    PackMember root;
    std::vector<uint8_t> image;
    ArchiveLayout layout;
    std::vector<std::string> skipped;
    bool loaded = loadFolder(input, root, error, output, &skipped);
    for (const std::string& line : skipped) tell("skipped " + line);
    // The archive's file is opened once the folder has been read (so its
    // temporary file is not found there), and before the long work of packing.
    OutputFile out;
    if (!loaded || !out.open(output, error) || !buildArchiveImage(root, options, image, layout, error)) {
        tell(error);
        return 1;
    }
    for (const std::string& text : patches) {
        ArchivePatch patch;
        std::string why;
        if (parsePatch(text, layout, patch, why) && !applyPatch(image, patch))
            why = "it lies outside the archive's " + std::to_string(image.size()) + " bytes";
        if (!why.empty()) {
            tell("bad patch " + inQuotes(text) + ": " + why);
            return 2;
        }
    }
    scrambleArchiveImage(image, options);
    if (ifChanged && sameAsFile(output, image)) return 0;
    return finishArchive(out, image) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    noteInheritedDescriptors();
    endRunOnSignals();
    PackOptions options;
    std::vector<std::string> patches, positional;
    bool ifChanged = false, blockOnly = false;
    // Everything is read before anything is written: a misspelt option never
    // leaves an archive behind.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool takesValue = a == "--archive-version" || a == "--key" || a == "--patch";
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "porom-pack: option %s needs a value\n%s", a.c_str(), USAGE);
            return 2;
        }
        if (a == "--archive-version") {
            uint64_t version;
            if (!parseNumber(argv[++i], version) || version > ARCHIVE_MAX_VERSION) {
                std::fprintf(stderr, "porom-pack: version must be 0 to %d\n", ARCHIVE_MAX_VERSION);
                return 2;
            }
            options.version = static_cast<int>(version);
        } else if (a == "--key") {
            options.key = PackKey::String;
            options.keyString = argv[++i];
        } else if (a == "--fallback-key") {
            options.key = PackKey::Fallback;
        } else if (a == "--force-pack") {
            options.forcePack = true;
        } else if (a == "--store") {
            options.storeAll = true;
        } else if (a == "--patch") {
            patches.push_back(argv[++i]);
        } else if (a == "--if-changed") {
            ifChanged = true;
        } else if (a == "--block") {
            blockOnly = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            tell("unknown option " + printable(a));
            std::fputs(USAGE, stderr);
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // Nothing is written before everything is read and built, so a failure
    // leaves no archive behind; memory running out is one such failure.
    try {
        return pack(options, patches, ifChanged, blockOnly, positional[0], positional[1]);
    } catch (const std::bad_alloc&) {
        tell("not enough memory to pack " + printable(positional[0]));
        return 1;
    }
}
