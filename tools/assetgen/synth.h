// A small sound synthesiser for the placeholder effects and music: tones with
// pitch sweeps, filtered noise, envelopes, all mixed into one mono buffer.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SAMPLE_RATE = 22050;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, then an exponential decay with the given time constant; every
// sound also fades out over its last 10 ms so it ends without a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 1e9f;  // seconds to fall to 1/e
};

struct Sound {
    std::vector<float> samples;
};

Sound makeSound(float seconds);
float seconds(const Sound& s);

// A tone from start for dur seconds, sliding exponentially from f0 to f1 Hz;
// vibrato in cents at vibratoHz.
void addTone(Sound& s, float start, float dur, float f0, float f1, Wave wave, float amp, Envelope env,
             float vibratoCents = 0, float vibratoHz = 5);
// Noise through a one-pole low-pass whose cut-off slides from c0 to c1 Hz; a
// high-pass at hp Hz (0: none) removes the rumble.
void addNoise(Sound& s, float start, float dur, float c0, float c1, float amp, Envelope env, uint32_t seed,
              float hp = 0);
// Amplitude wobble of the whole sound (tremolo), depth 0..1.
void tremolo(Sound& s, float hz, float depth);

float midiHz(float note);

// Scales the sound to the given peak (of full scale) and converts it.
std::vector<int16_t> toPcm(const Sound& s, float peak);
