/*
 * Builds the 12-byte archive key and applies it. deriveArchiveKey repeats the key string, or a
 * fixed fill when there is none, over the twelve positions and runs each byte through that
 * position's transform; fallbackArchiveKey fills every byte with one value. xorArchiveKey XORs
 * data with the key in step with absolute file offsets, so a buffer read from any offset lines up
 * with the key, and applying it twice restores the data.
 */
#include "archive/archive_key.h"

#include <cstring>

namespace {

// The fill used before the transforms when the key string is null or empty.
constexpr uint8_t KEY_FILL = 0xC3;
// Differs from the first two bytes of the derived key, so an archive never
// reads "DX" under the wrong one of the two.
constexpr uint8_t FALLBACK_FILL = 0xA5;

struct KeyTransform {
    bool complement;
    uint8_t rotateLeft;
    uint8_t xorMask;
};

// One entry per key position, applied in order: complement when set, then rotate left, then XOR
// with the mask.
constexpr KeyTransform KEY_TRANSFORMS[ARCHIVE_KEY_SIZE] = {
    {true, 0, 0x00},  {false, 3, 0x00}, {false, 0, 0x5A}, {true, 1, 0x00},
    {false, 5, 0x21}, {true, 0, 0x96},  {false, 2, 0x00}, {false, 7, 0xE4},
    {true, 4, 0x00},  {false, 0, 0x3F}, {true, 6, 0x48},  {false, 1, 0xB1},
};

uint8_t rotl8(uint8_t v, unsigned n) {
    // Only the low three bits count; a shift of 0 returns the byte unchanged.
    n &= 7;
    return n == 0 ? v : static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}

}  // namespace

void deriveArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]) {
    size_t len = keyString ? std::strlen(keyString) : 0;
    for (int i = 0; i < ARCHIVE_KEY_SIZE; ++i)
        key[i] = len == 0 ? KEY_FILL : static_cast<uint8_t>(keyString[static_cast<size_t>(i) % len]);
    for (int i = 0; i < ARCHIVE_KEY_SIZE; ++i) {
        const KeyTransform& t = KEY_TRANSFORMS[i];
        uint8_t b = key[i];
        if (t.complement) b = static_cast<uint8_t>(~b);
        b = rotl8(b, t.rotateLeft);
        key[i] = static_cast<uint8_t>(b ^ t.xorMask);
    }
}

void fallbackArchiveKey(uint8_t key[ARCHIVE_KEY_SIZE]) { std::memset(key, FALLBACK_FILL, ARCHIVE_KEY_SIZE); }

void xorArchiveKey(void* buffer, size_t length, uint64_t offset, const uint8_t key[ARCHIVE_KEY_SIZE]) {
    uint8_t* p = static_cast<uint8_t*>(buffer);
    size_t j = 0;
    // The key position of the buffer's first byte.
    unsigned k = static_cast<unsigned>(offset % ARCHIVE_KEY_SIZE);
    // Up to a key boundary byte by byte, then whole keys as three words.
    while (j < length && k != 0) {
        p[j++] ^= key[k];
        k = (k + 1) % ARCHIVE_KEY_SIZE;
    }
    uint32_t w[3];
    // The key and each chunk are copied as bytes, so the word XOR matches the byte XOR on any byte
    // order and needs no aligned buffer.
    std::memcpy(w, key, sizeof w);
    for (; length - j >= ARCHIVE_KEY_SIZE; j += ARCHIVE_KEY_SIZE) {
        uint32_t v[3];
        std::memcpy(v, p + j, sizeof v);
        v[0] ^= w[0];
        v[1] ^= w[1];
        v[2] ^= w[2];
        std::memcpy(p + j, v, sizeof v);
    }
    // The tail starts at key position 0. With offset 10 and length 30, bytes 0 and 1 take key 10
    // and 11, bytes 2 to 25 go as two whole keys, and bytes 26 to 29 take key 0 to 3.
    for (k = 0; j < length; ++j, ++k) p[j] ^= key[k];
}
