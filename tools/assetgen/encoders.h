// File encoders of the generator: JPEG pictures, WAV and MP3 sounds, all
// into memory.
#pragma once

#include "assetgen/raster.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Baseline JPEG, quality 95 and no chroma subsampling, so that blocks of pure
// black decode to exact 0. Empty on failure.
Bytes encodeJpeg(const Canvas& c);

// Mono 16-bit PCM.
Bytes encodeWav(const std::vector<int16_t>& samples, int sampleRate);
// Constant bit rate MP3 that starts with a LAME Info frame (encoder delay
// and padding, for gapless decoding) and holds no ID3 tag. Empty on failure.
Bytes encodeMp3(const std::vector<int16_t>& samples, int sampleRate, int kbps);
