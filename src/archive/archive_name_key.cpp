/*
 * Builds a name key from one path component, stopping at a backslash or the end. The name is
 * stored upper-cased with its pairs kept, its stored bytes are summed into 16 bits, and it is
 * zero-padded.
 */
#include "archive/archive_name_key.h"

#include "archive/archive_format.h"

#include <cstddef>
#include <cstring>

int makeNameKey(const char* name, NameKey* key) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(name);
    size_t n = 0;
    uint32_t sum = 0;
    while (p[n] && p[n] != '\\') {
        bool pair = isSjisLead(p[n]) && p[n + 1];
        size_t width = pair ? 2 : 1;
        if (n + width >= NAME_KEY_SIZE) return -1;  // no room for the zero padding
        key->upperName[n] = pair ? p[n] : upperAscii(p[n]);
        if (pair) key->upperName[n + 1] = p[n + 1];
        for (size_t i = 0; i < width; ++i) sum += key->upperName[n + i];
        n += width;
    }
    // At least one zero byte always follows: a 4-byte name pads to 8 bytes, two words, and an
    // empty one to a single word of zeros.
    size_t padded = (n / 4 + 1) * 4;
    std::memset(key->upperName + n, 0, padded - n);
    key->byteSum = static_cast<uint16_t>(sum);
    key->wordCount = static_cast<uint16_t>(padded / 4);
    return static_cast<int>(n);
}
