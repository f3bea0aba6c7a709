/*
 * Builds mono sounds in a float buffer: makeSound allocates silence, addTone and addNoise add
 * layers at any start time, tremolo scales the whole mix, and toPcm normalises and converts to
 * 16-bit last. Layers simply add, so values may exceed 1 until toPcm rescales the mix by its peak.
 * Both add functions share the envelope and the rounding of the start to a sample, and they drop
 * anything past the buffer's end.
 */
#include "assetgen/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TWO_PI = 6.28318531f;
constexpr float END_FADE = 0.010f;

// Sine and triangle reach ±1; square and saw stop at ±0.7.
float waveAt(Wave w, float phase) {  // phase in turns, 0..1
    switch (w) {
        case Wave::Sine: return std::sin(TWO_PI * phase);
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 0.7f : -0.7f;
        case Wave::Saw: return (2.0f * phase - 1.0f) * 0.7f;
    }
    return 0;
}

float envelopeAt(const Envelope& e, float t, float dur) {
    // A linear ramp over the attack, then decay from 1: attack 0.01 s and decay 0.1 s give about
    // 0.37 at t = 0.11 s.
    float a = t < e.attack ? t / e.attack : std::exp(-(t - e.attack) / e.decay);
    if (t > dur - END_FADE) a *= std::max(0.0f, (dur - t) / END_FADE);
    return a;
}

int firstSample(float start) { return static_cast<int>(std::lround(start * SAMPLE_RATE)); }

// 32-bit xorshift with shifts 13, 17 and 5; a zero state would stay zero.
uint32_t xorshift(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

Sound makeSound(float secs) {
    Sound s;
    s.samples.assign(static_cast<size_t>(std::lround(secs * SAMPLE_RATE)), 0.0f);
    return s;
}

float seconds(const Sound& s) { return static_cast<float>(s.samples.size()) / SAMPLE_RATE; }

float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

void addTone(Sound& s, float start, float dur, float f0, float f1, Wave wave, float amp, Envelope env,
             float vibratoCents, float vibratoHz) {
    const int from = firstSample(start);
    const int count = static_cast<int>(std::lround(dur * SAMPLE_RATE));
    float phase = 0;
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(from + i);
        if (at >= s.samples.size()) break;
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        // Exponential glide: halfway through a 110 to 880 Hz sweep the tone is at about 311 Hz.
        float f = f0 * std::pow(f1 / f0, t / dur);
        if (vibratoCents != 0) f *= std::pow(2.0f, vibratoCents / 1200.0f * std::sin(TWO_PI * vibratoHz * t));
        s.samples[at] += amp * envelopeAt(env, t, dur) * waveAt(wave, phase);
        // The phase accumulates frequency, so sweeps and vibrato stay continuous with no jumps.
        phase += f / SAMPLE_RATE;
        phase -= std::floor(phase);
    }
}

void addNoise(Sound& s, float start, float dur, float c0, float c1, float amp, Envelope env, uint32_t seed, float hp) {
    const int from = firstSample(start);
    const int count = static_cast<int>(std::lround(dur * SAMPLE_RATE));
    uint32_t state = seed * 2654435761u + 12345u;
    float low = 0, slow = 0;
    const float hpCoef = hp > 0 ? 1.0f - std::exp(-TWO_PI * hp / SAMPLE_RATE) : 0.0f;
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(from + i);
        if (at >= s.samples.size()) break;
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float cutoff = c0 * std::pow(c1 / c0, t / dur);
        const float coef = 1.0f - std::exp(-TWO_PI * cutoff / SAMPLE_RATE);
        // The top 24 bits are mapped to [-1, 1).
        const float white = static_cast<float>(xorshift(state) >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        low += coef * (white - low);
        // slow follows the low-passed signal at hp Hz, and subtracting it leaves a high-pass; with
        // hp 0 the coefficient is 0, slow stays 0 and nothing is removed.
        slow += hpCoef * (low - slow);
        s.samples[at] += amp * envelopeAt(env, t, dur) * (low - slow);
    }
}

void tremolo(Sound& s, float hz, float depth) {
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        s.samples[i] *= 1.0f - depth * 0.5f * (1.0f + std::sin(TWO_PI * hz * t));
    }
}

std::vector<int16_t> toPcm(const Sound& s, float peak) {
    float top = 0;
    for (float v : s.samples) top = std::max(top, std::fabs(v));
    // A silent buffer gets gain 0 and all-zero output rather than a division by zero.
    const float gain = top > 0 ? peak * 32767.0f / top : 0.0f;
    std::vector<int16_t> out(s.samples.size());
    for (size_t i = 0; i < s.samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(s.samples[i] * gain), -32767L, 32767L));
    return out;
}
