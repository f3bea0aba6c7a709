// Each sound is a short recipe over the synthesiser. The two music loops play
// together (the WAV quietly under the MP3), so they share key (A minor),
// tempo and length, and each ends where it began.
#include "assetgen/sounds.h"

#include "assetgen/synth.h"

#include <cstring>
#include <string_view>

namespace {

// The fraction of full scale toPcm normalises each effect to; the two music layers pass their own
// peaks.
constexpr float EFFECT_PEAK = 0.8f;
// 64 kbit/s: a lower rate leaves the first frame too small for the Info tag.
constexpr int MP3_KBPS = 64;

// ---- music -----------------------------------------------------------------
constexpr float BEAT = 60.0f / 150.0f;  // 150 beats a minute: 8,820 samples a beat
// Loop length in bars of four beats: musicBuffer makes 8 * 4 * 0.4 = 12.8 seconds.
constexpr int BARS = 8;

// MIDI note numbers: one bass note and three chord tones.
struct Chord {
    int bass;
    int tones[3];
};
// Am F C G Am F G E, the E leading back to the Am of the loop's start.
constexpr Chord PROGRESSION[BARS] = {{45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}},
                                     {43, {55, 59, 62}}, {45, {57, 60, 64}}, {41, {53, 57, 60}},
                                     {43, {55, 59, 62}}, {40, {56, 59, 64}}};

struct Note {
    float beat, length;
    int midi;
};
// The last note, at beat 31 for 1 beat, ends exactly at beat 32, the loop's end; addTone stops at
// the buffer's end, so anything later would be cut off.
constexpr Note MELODY[] = {
    {0, 1, 76},  {1, 1, 69},    {2, 1, 72},   {3, 1, 76},  {4, 2, 77},  {6, 1, 76},  {7, 1, 72},
    {8, 1.5f, 79}, {9.5f, 0.5f, 76}, {10, 1, 72}, {11, 1, 76}, {12, 3, 74}, {15, 1, 71}, {16, 1, 72},
    {17, 1, 76}, {18, 2, 81},   {20, 1, 81},  {21, 1, 79}, {22, 1, 77}, {23, 1, 72}, {24, 1, 74},
    {25, 1, 79}, {26, 1, 71},   {27, 1, 74},  {28, 2, 76}, {30, 1, 68}, {31, 1, 71},
};

// Both layers start from this, so their lengths agree to the sample.
Sound musicBuffer() { return makeSound(BARS * 4 * BEAT); }

// The quiet layer: soft pad chords and a bass on beats one and three.
std::vector<int16_t> bgmPad() {
    Sound s = musicBuffer();
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& ch = PROGRESSION[bar];
        // Each chord fills a whole bar of four beats.
        const float t0 = bar * 4 * BEAT;
        for (int tone : ch.tones) {
            addTone(s, t0, 4 * BEAT, midiHz(tone), midiHz(tone), Wave::Triangle, 0.16f, {0.25f, 3.0f});
            // A sine 0.3% sharp doubles each triangle and beats slowly against it: about 0.8 Hz
            // for note 60 at 261.6 Hz.
            addTone(s, t0, 4 * BEAT, midiHz(tone) * 1.003f, midiHz(tone) * 1.003f, Wave::Sine, 0.10f, {0.3f, 3.0f});
        }
        // Two bass notes a bar, each lasting two beats with a 0.5 s decay.
        for (int half = 0; half < 2; ++half)
            addTone(s, t0 + half * 2 * BEAT, 2 * BEAT, midiHz(ch.bass), midiHz(ch.bass), Wave::Sine, 0.5f, {0.01f, 0.5f});
    }
    // toPcm scales by this layer's own peak, so the amplitudes above only set levels within the
    // pad.
    return toPcm(s, 0.8f);
}

// The tune: a lead melody over plucked arpeggios and a soft off-beat tick.
std::vector<int16_t> bgmTune() {
    Sound s = musicBuffer();
    // Lead notes carry 12 cents of vibrato at 5.5 Hz.
    for (const Note& n : MELODY)
        addTone(s, n.beat * BEAT, n.length * BEAT, midiHz(n.midi), midiHz(n.midi), Wave::Triangle, 0.35f,
                {0.02f, 1.2f}, 12, 5.5f);
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& ch = PROGRESSION[bar];
        for (int step = 0; step < 8; ++step) {
            // Eight half-beat steps cycle through the chord tones in the order 0, 1, 2, 0, 1, 2,
            // 0, 1; steps 4 to 7 sound an octave higher.
            const int tone = ch.tones[step % 3] + (step >= 4 ? 12 : 0);
            addTone(s, (bar * 4 + step * 0.5f) * BEAT, 0.5f * BEAT, midiHz(tone), midiHz(tone), Wave::Sine, 0.16f,
                    {0.003f, 0.12f});
        }
        // Each tick falls half a beat after its beat and has its own seed, 1 to 32 over the loop,
        // so no two ticks share a noise pattern.
        for (int beat = 0; beat < 4; ++beat)
            addNoise(s, (bar * 4 + beat + 0.5f) * BEAT, 0.06f, 6000, 6000, 0.12f, {0.001f, 0.015f},
                     static_cast<uint32_t>(bar * 4 + beat + 1), 3000);
    }
    // Normalised separately from the pad, to 0.35 of full scale against the pad's 0.8.
    return toPcm(s, 0.35f);
}

// ---- effects ----------------------------------------------------------------
std::vector<int16_t> hit() {
    Sound s = makeSound(0.22f);
    // The noise's low-pass falls from 5 kHz to 800 Hz, under a sine dropping from 180 to 60 Hz,
    // both with short decays.
    addNoise(s, 0, 0.22f, 5000, 800, 1.0f, {0.001f, 0.05f}, 1);
    addTone(s, 0, 0.2f, 180, 60, Wave::Sine, 0.9f, {0.001f, 0.06f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> magic() {
    Sound s = makeSound(0.7f);
    const int notes[] = {72, 76, 79, 84, 88};
    // Notes start 80 ms apart and each is shorter by the same step, so all five end together at
    // 0.7 s.
    for (int i = 0; i < 5; ++i)
        addTone(s, i * 0.08f, 0.7f - i * 0.08f, midiHz(notes[i]), midiHz(notes[i]), Wave::Sine, 0.35f, {0.005f, 0.18f}, 20, 9);
    addNoise(s, 0, 0.7f, 9000, 9000, 0.12f, {0.2f, 0.2f}, 2, 4000);
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> special() {
    Sound s = makeSound(1.3f);
    // A 1e9 s decay means the level never audibly falls, so the rising sweep has only its 0.5 s
    // attack and the final 10 ms fade; the impact begins at 0.7 s, where the rise ends.
    addTone(s, 0, 0.7f, 110, 880, Wave::Saw, 0.35f, {0.5f, 1e9f}, 30, 12);
    addNoise(s, 0, 0.7f, 300, 6000, 0.3f, {0.6f, 1e9f}, 3);
    addTone(s, 0.7f, 0.6f, 90, 40, Wave::Sine, 1.0f, {0.002f, 0.25f});
    addNoise(s, 0.7f, 0.6f, 4000, 300, 0.9f, {0.002f, 0.2f}, 4);
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> confine() {
    Sound s = makeSound(1.6f);
    addTone(s, 0, 1.6f, 880, 110, Wave::Sine, 0.4f, {0.05f, 0.8f}, 60, 7);
    // Starts slightly above the first sweep, so the two beat against each other as they fall.
    addTone(s, 0, 1.6f, 932, 117, Wave::Sine, 0.4f, {0.05f, 0.8f}, 60, 6);
    addTone(s, 0.1f, 1.5f, 220, 55, Wave::Triangle, 0.3f, {0.2f, 0.7f});
    // Applied after every layer, so it shapes the whole mix: depth 0.5 swings the gain between 1
    // and 0.5 nine times a second.
    tremolo(s, 9, 0.5f);
    return toPcm(s, EFFECT_PEAK);
}

// Fire loops under the finisher, so it crackles evenly from end to end.
std::vector<int16_t> changeFire() {
    Sound s = makeSound(1.5f);
    addNoise(s, 0, 1.5f, 900, 900, 0.8f, {0.03f, 1e9f}, 5, 60);
    // Fourteen crackles at 0.05 + i * 0.1 s, the last at 1.35 s, with seeds 10 to 23.
    for (int i = 0; i < 14; ++i) addNoise(s, 0.05f + i * 0.1f, 0.03f, 7000, 3000, 0.6f, {0.001f, 0.008f}, 10 + i, 1500);
    addTone(s, 0, 1.5f, 70, 70, Wave::Saw, 0.15f, {0.05f, 1e9f}, 40, 3);
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> changeWater() {
    Sound s = makeSound(1.5f);
    addNoise(s, 0, 1.5f, 1200, 1200, 0.3f, {0.05f, 1e9f}, 6, 200);
    for (int i = 0; i < 12; ++i) {
        // Spreads drop pitches over 400 to 899 Hz without randomness: i = 1 gives 537 Hz and i = 4
        // gives 400 + 548 % 500 = 448 Hz; each drop then slides up 2.2 times.
        const float f = 400.0f + static_cast<float>((i * 137) % 500);
        addTone(s, i * 0.12f, 0.09f, f, f * 2.2f, Wave::Sine, 0.5f, {0.004f, 0.04f});
    }
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> thunder() {
    Sound s = makeSound(1.6f);
    addNoise(s, 0, 0.15f, 9000, 3000, 1.0f, {0.001f, 0.04f}, 7);
    addNoise(s, 0.02f, 1.58f, 500, 120, 1.0f, {0.05f, 0.5f}, 8);
    addTone(s, 0, 1.2f, 60, 35, Wave::Sine, 0.5f, {0.03f, 0.4f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> finisherEnd() {
    Sound s = makeSound(2.0f);
    addTone(s, 0, 0.5f, 80, 30, Wave::Sine, 1.0f, {0.002f, 0.25f});
    addNoise(s, 0, 0.8f, 3000, 200, 0.7f, {0.002f, 0.25f}, 9);
    // Five triangle tones held together from 0.15 s to the end of the 2 s buffer.
    for (int tone : {57, 64, 69, 73, 76})
        addTone(s, 0.15f, 1.85f, midiHz(tone), midiHz(tone), Wave::Triangle, 0.22f, {0.02f, 0.8f}, 8, 5);
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> footstep() {
    Sound s = makeSound(0.12f);
    addNoise(s, 0, 0.12f, 700, 300, 1.0f, {0.002f, 0.03f}, 11);
    addTone(s, 0, 0.1f, 110, 70, Wave::Sine, 0.6f, {0.002f, 0.03f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> rocket() {
    Sound s = makeSound(1.3f);
    addNoise(s, 0, 0.6f, 400, 5000, 0.7f, {0.3f, 1e9f}, 12, 100);
    addTone(s, 0, 0.6f, 200, 800, Wave::Saw, 0.2f, {0.3f, 1e9f});
    addNoise(s, 0.6f, 0.7f, 3000, 150, 1.0f, {0.002f, 0.25f}, 13);
    addTone(s, 0.6f, 0.6f, 70, 30, Wave::Sine, 0.9f, {0.002f, 0.2f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> sword() {
    Sound s = makeSound(0.28f);
    addNoise(s, 0, 0.28f, 1500, 8000, 1.0f, {0.09f, 0.06f}, 14, 1000);
    addTone(s, 0.05f, 0.2f, 2400, 1800, Wave::Sine, 0.15f, {0.01f, 0.06f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> laser() {
    Sound s = makeSound(0.5f);
    addTone(s, 0, 0.5f, 1800, 200, Wave::Square, 0.6f, {0.002f, 0.2f}, 100, 30);
    addTone(s, 0, 0.5f, 1810, 205, Wave::Saw, 0.3f, {0.002f, 0.2f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> airShot() {
    Sound s = makeSound(0.45f);
    addNoise(s, 0, 0.45f, 600, 6000, 1.0f, {0.15f, 0.1f}, 15, 300);
    addTone(s, 0, 0.4f, 300, 1200, Wave::Sine, 0.2f, {0.1f, 0.1f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> drainBox() {
    Sound s = makeSound(0.6f);
    addTone(s, 0, 0.15f, 220, 220, Wave::Square, 0.4f, {0.002f, 0.05f});
    addTone(s, 0.1f, 0.5f, midiHz(81), midiHz(81), Wave::Sine, 0.3f, {0.01f, 0.15f}, 30, 12);
    addTone(s, 0.15f, 0.45f, midiHz(88), midiHz(88), Wave::Sine, 0.25f, {0.01f, 0.12f}, 30, 12);
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> quiz() {
    Sound s = makeSound(2.0f);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addTone(s, i * 0.12f, 0.14f, midiHz(run[i]), midiHz(run[i]), Wave::Square, 0.3f, {0.003f, 0.1f});
    for (int tone : {72, 76, 79, 84})
        addTone(s, 0.6f, 1.4f, midiHz(tone), midiHz(tone), Wave::Square, 0.16f, {0.01f, 0.6f}, 15, 6);
    addTone(s, 0.6f, 1.4f, midiHz(48), midiHz(48), Wave::Triangle, 0.4f, {0.01f, 0.6f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> stock() {
    Sound s = makeSound(0.2f);
    addTone(s, 0, 0.07f, midiHz(88), midiHz(88), Wave::Square, 0.4f, {0.002f, 0.05f});
    addTone(s, 0.06f, 0.14f, midiHz(95), midiHz(95), Wave::Square, 0.4f, {0.002f, 0.06f});
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> bossClaw() {
    Sound s = makeSound(0.7f);
    // Three scrapes 60 ms apart, with seeds 16 to 18.
    for (int i = 0; i < 3; ++i) addNoise(s, i * 0.06f, 0.3f, 2000, 9000, 0.7f, {0.03f, 0.06f}, 16 + i, 800);
    addTone(s, 0, 0.7f, 90, 55, Wave::Saw, 0.5f, {0.05f, 0.3f}, 50, 18);
    return toPcm(s, EFFECT_PEAK);
}

std::vector<int16_t> bossTornado() {
    Sound s = makeSound(1.6f);
    addNoise(s, 0, 1.6f, 300, 2500, 1.0f, {0.3f, 1.5f}, 19, 80);
    addNoise(s, 0, 1.6f, 2500, 400, 0.5f, {0.4f, 1.5f}, 20, 500);
    tremolo(s, 6, 0.6f);
    return toPcm(s, EFFECT_PEAK);
}

// Entry i makes the sound for SOUND_ASSETS[i], so this order must follow that table.
constexpr std::vector<int16_t> (*SOUND_MAKERS[SOUND_COUNT])() = {
    bgmPad, bgmTune, changeFire, changeWater, thunder, finisherEnd, footstep,
};

// Follows ONE_SHOT_PATHS_UTF8 in the same way; changeFire, changeWater and thunder also appear in
// the array above.
constexpr std::vector<int16_t> (*ONE_SHOT_MAKERS[ONE_SHOT_COUNT])() = {
    hit,   magic,   special, confine, changeFire, rocket,   sword,    laser,
    changeWater, thunder, airShot, drainBox, quiz, stock, bossClaw, bossTornado,
};

}  // namespace

// Case-sensitive suffix test: "x.MP3" is not MP3, and paths under four bytes never are.
bool isMp3Path(const char* utf8Path) {
    const std::string_view p(utf8Path);
    return p.size() >= 4 && p.substr(p.size() - 4) == ".mp3";
}

// Skips a path already listed, compared with strcmp, so for a path in both tables the loaded-sound
// maker is the one kept.
std::vector<SoundFile> distinctSoundFiles() {
    std::vector<SoundFile> files;
    auto add = [&](const char* path, std::vector<int16_t> (*make)()) {
        for (const SoundFile& f : files)
            if (std::strcmp(f.utf8Path, path) == 0) return;
        files.push_back({path, make});
    };
    for (int i = 0; i < SOUND_COUNT; ++i) add(SOUND_ASSETS[i].utf8Path, SOUND_MAKERS[i]);
    for (int i = 0; i < ONE_SHOT_COUNT; ++i) add(ONE_SHOT_PATHS_UTF8[i], ONE_SHOT_MAKERS[i]);
    return files;
}

Bytes encodeSoundFile(const SoundFile& file) {
    // The maker runs afresh on every call, so each file's sound is synthesised when it is encoded.
    const std::vector<int16_t> pcm = file.make();
    return isMp3Path(file.utf8Path) ? encodeMp3(pcm, SAMPLE_RATE, MP3_KBPS) : encodeWav(pcm, SAMPLE_RATE);
}
