// Made-up inputs for the packer and decoder benchmarks, the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Mostly bytes that repeat nothing, with a short copy of earlier bytes now
// and then, at any distance: most of the stream stays literals.
std::vector<uint8_t> literalHeavyBytes(size_t size);
// Runs of one byte, 16 to 415 long, between eight bytes of noise.
std::vector<uint8_t> runHeavyBytes(size_t size);
// Bytes without any structure, as in a JPEG's or an MP3's body.
std::vector<uint8_t> randomBytes(size_t size);
