// A look at a sound file's bytes before it is decoded: is it a WAV or an MP3,
// and is an MP3 whole? (MP3 decoders quietly play what they get, so a file cut
// short would otherwise load as a shorter sound.)
#pragma once

#include <cstddef>
#include <cstdint>

enum class SoundCheck { Ok, NotSound, Truncated };

SoundCheck checkSoundData(const uint8_t* data, size_t size);
const char* soundCheckText(SoundCheck check);
