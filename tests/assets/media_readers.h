// Independent readers of the generated files, for the tests: a JPEG decoder
// on libjpeg, a WAV header reader and an MP3 frame walker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> readFileBytes(const std::string& path);

struct DecodedJpeg {
    bool ok = false;
    int width = 0, height = 0;
    bool fullChroma = false;  // every component sampled 1 x 1
    std::vector<uint8_t> rgb;
};
DecodedJpeg decodeJpeg(const std::vector<uint8_t>& bytes);

struct WavInfo {
    bool ok = false;
    int format = 0, channels = 0, sampleRate = 0, bitsPerSample = 0;
    std::vector<int16_t> samples;
};
WavInfo parseWav(const std::vector<uint8_t>& bytes);

struct Mp3Info {
    bool ok = false;  // the whole file is a chain of valid layer III frames
    int frames = 0;
    int sampleRate = 0;
    // From the LAME Info frame, when the first frame is one: what a gapless
    // decoder drops at the start and at the end.
    bool infoFrame = false;
    int encoderDelay = 0, encoderPadding = 0;
    long long decodedSamples = 0;  // after those are dropped
};
Mp3Info walkMp3(const std::vector<uint8_t>& bytes);
