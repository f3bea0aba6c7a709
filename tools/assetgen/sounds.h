// The placeholder sounds: one recipe per loaded sound and per one-shot sound
// file, and the list of distinct files (three files serve both tables).
#pragma once

#include "assetgen/encoders.h"
#include "game/asset_tables.h"

#include <vector>

struct SoundFile {
    const char* utf8Path;  // as in the asset tables
    std::vector<int16_t> (*make)();
};

// Loaded sounds in table order, then the one-shot files not already listed.
std::vector<SoundFile> distinctSoundFiles();
bool isMp3Path(const char* utf8Path);
// The file's bytes: WAV (mono, 16-bit, SAMPLE_RATE) or MP3 by its extension.
Bytes encodeSoundFile(const SoundFile& file);
