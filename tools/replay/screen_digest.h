// A digest of the back buffer: a hash of its raw pixel values, so that a
// recorded run can pin what the screen showed without depending on how an
// image file would encode it.
#pragma once

#include <cstdint>
#include <string>

// FNV-1a (64 bits) over every pixel of the 640 x 480 back buffer, row by row,
// each raw pixel value taken as four bytes, low byte first.
uint64_t screenDigest();

// 16 lower-case hex digits.
std::string digestHex(uint64_t digest);
