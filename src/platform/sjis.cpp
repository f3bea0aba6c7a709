#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One conversion through iconv; on an invalid sequence either fail or put '?'
// and skip one byte, so a damaged string never stops the game.
bool convert(const char* to, const char* from, std::string_view in, std::string& out, bool lenient) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[512];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (!lenient) { ok = false; break; }
        out.push_back('?');
        ++src;
        --srcLeft;
    }
    if (ok) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
    }
    iconv_close(cd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool sjisToUtf8(std::string_view sjis, std::string& out) { return convert("UTF-8", "CP932", sjis, out, false); }
bool utf8ToSjisChecked(std::string_view utf8, std::string& out) { return convert("CP932", "UTF-8", utf8, out, false); }

std::string sjisToUtf8(std::string_view sjis) {
    std::string out;
    convert("UTF-8", "CP932", sjis, out, true);
    return out;
}

std::string utf8ToSjis(std::string_view utf8) {
    std::string out;
    convert("CP932", "UTF-8", utf8, out, true);
    return out;
}
