// Decoding of the game's JPEG images, safe against damaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pictures larger than this are refused as damaged.
constexpr int MAX_IMAGE_SIDE = 16384;
constexpr int64_t MAX_IMAGE_PIXELS = 32LL * 1024 * 1024;

// Fills width, height and pixels (one 0xRRGGBB word a pixel, rows top down:
// the window's own screen format, so a picture is kept once). On failure
// returns false and says why in error; a truncated or damaged stream fails
// rather than giving a grey-filled picture. Memory running out fails too, and
// sets outOfMemory when given: the picture itself may be sound.
bool decodeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint32_t>& pixels,
                std::string& error, bool* outOfMemory = nullptr);

// Encodes rgb (3 bytes a pixel) as an 8-bit RGB PNG. False on failure.
bool encodePngRgb(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& png);
