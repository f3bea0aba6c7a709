/*
 * These functions build deterministic benchmark bytes. randomBytes uses a fixed-seed mt19937,
 * literalHeavyBytes pastes short back-copies over those random bytes, and runHeavyBytes builds
 * long byte runs from a linear congruential step.
 */
#include "sample_bytes.h"

#include <random>

std::vector<uint8_t> literalHeavyBytes(size_t size) {
    std::vector<uint8_t> out = randomBytes(size);
    std::mt19937 rng(7);
    // One copy of 6 to 21 bytes in every 256 or so.
    for (size_t at = 4096; at + 32 < size; at += 192 + rng() % 128) {
        // The source starts before at − 32 and spans at most 21 bytes, so it always ends before
        // the copy's destination.
        size_t from = rng() % (at - 32);
        size_t length = 6 + rng() % 16;
        for (size_t i = 0; i < length; ++i) out[at + i] = out[from + i];
    }
    return out;
}

std::vector<uint8_t> runHeavyBytes(size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size + 512);
    uint32_t x = 99;
    while (out.size() < size) {
        x = x * 1103515245u + 12345u;
        out.insert(out.end(), 16 + (x >> 20) % 400, static_cast<uint8_t>(x >> 8));
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(x >> (i * 3)));
    }
    out.resize(size);
    return out;
}

std::vector<uint8_t> randomBytes(size_t size) {
    std::vector<uint8_t> out(size);
    std::mt19937 rng(12345);
    for (auto& b : out) b = static_cast<uint8_t>(rng() >> 24);
    return out;
}
