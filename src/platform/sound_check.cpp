#include "platform/sound_check.h"

#include <cstring>

namespace {

// Kilobits per second by [MPEG-1 or not][layer 1..3][index 1..14].
constexpr int BITRATES[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
// Samples per second by [version bits 0 (2.5), 2 (2), 3 (1)][index].
constexpr int SAMPLE_RATES[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

constexpr size_t FRAME_HEADER = 4;
constexpr size_t ID3V2_HEADER = 10;

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Length in bytes of the MP3 frame whose header starts at p; 0 when p holds
// no valid header, SIZE_MAX for a free-format frame (length unknown).
size_t frameLength(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    int version = (p[1] >> 3) & 3;
    int layerBits = (p[1] >> 1) & 3;
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    if (bitrateIndex == 0) return SIZE_MAX;
    int layer = 4 - layerBits;  // 1, 2 or 3
    bool mpeg1 = version == 3;
    long bitrate = BITRATES[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000L;
    long rate = SAMPLE_RATES[version][rateIndex];
    int padding = (p[2] >> 1) & 1;
    if (layer == 1) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    if (layer == 3 && !mpeg1) return static_cast<size_t>(72 * bitrate / rate + padding);
    return static_cast<size_t>(144 * bitrate / rate + padding);
}

// The stream length an encoder's Xing/Info header promises, 0 when absent.
size_t promisedStreamBytes(const uint8_t* frame, size_t frameBytes) {
    for (size_t i = FRAME_HEADER; i + 16 <= frameBytes && i < 64; ++i) {
        if (std::memcmp(frame + i, "Xing", 4) != 0 && std::memcmp(frame + i, "Info", 4) != 0) continue;
        uint32_t flags = bigEndian32(frame + i + 4);
        size_t field = i + 8;
        if (flags & 1) field += 4;  // frame count
        if (!(flags & 2) || field + 4 > frameBytes) return 0;
        return bigEndian32(frame + field);
    }
    return 0;
}

SoundCheck checkMp3(const uint8_t* data, size_t size) {
    size_t pos = 0;
    if (size >= ID3V2_HEADER && std::memcmp(data, "ID3", 3) == 0) {
        size_t tag = (size_t{data[6] & 0x7Fu} << 21) | (size_t{data[7] & 0x7Fu} << 14) |
                     (size_t{data[8] & 0x7Fu} << 7) | (data[9] & 0x7Fu);
        pos = ID3V2_HEADER + tag + ((data[5] & 0x10) ? ID3V2_HEADER : 0);
        if (pos >= size) return SoundCheck::Truncated;
    }
    while (pos + FRAME_HEADER <= size && frameLength(data + pos) == 0) ++pos;
    if (pos + FRAME_HEADER > size) return SoundCheck::NotSound;
    size_t first = pos;
    size_t len = frameLength(data + pos);
    if (len == SIZE_MAX) return SoundCheck::Ok;  // free format: cannot walk it
    if (first + len <= size) {
        size_t promised = promisedStreamBytes(data + first, len);
        if (promised > 0 && size - first < promised) return SoundCheck::Truncated;
    }
    // Walk the frames: the last one must end inside the file. What follows
    // the frames (a tag, padding) is left to the decoder.
    while (pos + FRAME_HEADER <= size) {
        len = frameLength(data + pos);
        if (len == 0 || len == SIZE_MAX) break;
        if (pos + len > size) return SoundCheck::Truncated;
        pos += len;
    }
    if (pos < size && size - pos < FRAME_HEADER && data[pos] == 0xFF) return SoundCheck::Truncated;
    return SoundCheck::Ok;
}

}  // namespace

SoundCheck checkSoundData(const uint8_t* data, size_t size) {
    if (!data || size < 12) return SoundCheck::NotSound;
    // WAV: the decoder itself refuses a cut-short file (strict truncation).
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return SoundCheck::Ok;
    return checkMp3(data, size);
}

const char* soundCheckText(SoundCheck check) {
    switch (check) {
        case SoundCheck::Ok: return "ok";
        case SoundCheck::NotSound: return "neither WAV nor MP3 data";
        case SoundCheck::Truncated: return "the file is cut short";
    }
    return "?";
}
