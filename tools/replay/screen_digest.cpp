/*
 * Hashes the screen with 64-bit FNV-1a, feeding every pixel's four raw bytes low byte first, row
 * by row.
 */
#include "screen_digest.h"

#include <cstdio>

#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr uint64_t FNV_PRIME = 0x100000001b3ULL;

}  // namespace

uint64_t screenDigest() {
    uint64_t h = FNV_OFFSET;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            uint32_t raw = static_cast<uint32_t>(KitPixelRaw(x, y));
            for (int b = 0; b < 4; ++b) {
                h ^= (raw >> (8 * b)) & 0xFFu;
                h *= FNV_PRIME;
            }
        }
    }
    return h;
}

std::string digestHex(uint64_t digest) {
    char text[17];
    // Zero-padded to 16 hex digits, with one more char for the terminating NUL.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
