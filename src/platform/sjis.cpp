#include "platform/sjis.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Opening a converter costs more than most conversions, so each direction
// keeps one open per thread and resets its shift state before every use.
struct Converter {
    const char* to = nullptr;
    const char* from = nullptr;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
};

// The converters of one thread. Nothing is registered to run as the thread
// ends, since that registration itself can fail for want of memory and glibc
// then aborts the program; a worker that converts closes its own with
// endThreadConversions, and the main thread's stay open to the end.
struct ConverterCache {
    Converter slots[2];
};
thread_local ConverterCache threadCache;

std::atomic<int> firstShortage{0};

// Why iconv_open failed. The C library says only that it knows no such
// conversion (EINVAL) when it could not open its tables or modules; a
// descriptor that cannot be had either then tells the real reason.
int whyNoConverter() {
    const int why = errno;
    if (why != EINVAL) return why;
    const int probe = open("/", O_PATH | O_CLOEXEC);
    if (probe < 0) return errno;
    close(probe);
    return why;
}

void noteShortage(int why) {
    if (why != EMFILE && why != ENFILE && why != ENOMEM) return;
    int none = 0;
    firstShortage.compare_exchange_strong(none, why);
}

iconv_t converterFor(const char* to, const char* from) {
    for (Converter& c : threadCache.slots) {
        if (c.to && std::strcmp(c.to, to) == 0 && std::strcmp(c.from, from) == 0) {
            iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
            return c.cd;
        }
    }
    for (Converter& c : threadCache.slots) {
        if (c.to) continue;
        c.cd = iconv_open(to, from);
        if (c.cd == reinterpret_cast<iconv_t>(-1)) {
            noteShortage(whyNoConverter());
            return c.cd;
        }
        c.to = to;
        c.from = from;
        return c.cd;
    }
    return reinterpret_cast<iconv_t>(-1);
}

// One conversion through iconv; on an invalid sequence either fail or put '?'
// and skip one byte, so a damaged string never stops the game.
bool convert(const char* to, const char* from, std::string_view in, std::string& out, bool lenient) {
    out.clear();
    iconv_t cd = converterFor(to, from);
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
    if (!ok) out.clear();
    return ok;
}

}  // namespace

int conversionShortage() { return firstShortage.load(); }

void endThreadConversions() {
    for (Converter& c : threadCache.slots) {
        if (c.to) iconv_close(c.cd);
        c = Converter{};
    }
}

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
