// Sounds: WAV and MP3 read through the file table and decoded from memory by
// SDL_mixer; loaded sounds with three plays each, and the one sound that
// PlaySoundFile holds on a channel of its own.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sound_check.h"

namespace {

constexpr int MIX_RATE = 44100;
constexpr int MIX_BUFFER_FRAMES = 1024;
// Headless output is never heard; a short buffer lets KitEnd close it at once
// instead of waiting out a long one.
constexpr int HEADLESS_BUFFER_FRAMES = 128;
constexpr int MIXER_CHANNEL_COUNT = 32;
constexpr int FILE_CHANNEL = 0;  // reserved for PlaySoundFile

Sound* soundOf(int handle) {
    if ((handle & HANDLE_KIND_MASK) != HANDLE_SOUND) return nullptr;
    size_t index = static_cast<size_t>(handle & HANDLE_INDEX_MASK);
    if (index >= kit.sounds.size() || !kit.sounds[index].live) return nullptr;
    return &kit.sounds[index];
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_RATE, AUDIO_S16SYS, 2, kit.headless ? HEADLESS_BUFFER_FRAMES : MIX_BUFFER_FRAMES) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Opening the device tries every sound system SDL knows, and on a machine
// without a sound card their libraries print errors straight to the
// terminal. They print into nothing while it opens; the kit says once, in its
// own words, that the game runs silently.
bool openMixerQuietly() {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool hidden = saved >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
    bool opened = openMixer();
    if (hidden) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (saved >= 0) close(saved);
    if (nowhere >= 0) close(nowhere);
    return opened;
}

// Decodes a whole WAV or MP3 file; null when the data is damaged, cut short
// or holds no sound.
Mix_Chunk* decodeSoundBytes(const std::vector<uint8_t>& bytes, std::string& error) {
    if (!kit.audioOpen) {
        error = "no sound output";
        return nullptr;
    }
    SoundCheck check = checkSoundData(bytes.data(), bytes.size());
    if (check != SoundCheck::Ok) {
        error = soundCheckText(check);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = SDL_GetError();
        return nullptr;
    }
    if (chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        error = "no sound in the file";
        return nullptr;
    }
    return chunk;
}

// The same, with the reason for a failure logged against the file's path.
Mix_Chunk* decodeSound(const char* sjisPath, const std::vector<uint8_t>& bytes) {
    std::string error;
    Mix_Chunk* chunk = decodeSoundBytes(bytes, error);
    if (!chunk) logUndecodable(sjisPath, "a playable WAV or MP3 sound", error);
    return chunk;
}

void stopSoundPlays(Sound& s) {
    for (int& ch : s.channels) {
        if (ch >= 0 && Mix_Playing(ch) && Mix_GetChunk(ch) == s.chunk) Mix_HaltChannel(ch);
        ch = -1;
    }
}

void traceSound(const char* op, int handle) {
    Sound* s = soundOf(handle);
    TraceLine(op).sjis("snd", s ? s->path.c_str() : nullptr).emit();
}

}  // namespace

int mixerVolumeFor(int volume) {
    if (volume <= 0) return 0;
    if (volume >= 255) return MIX_MAX_VOLUME;
    // Hundredths of a decibel, truncated, as the volume scale is defined.
    int attenuation = static_cast<int>(1000.0 * std::log10(volume / 255.0));
    double gain = std::pow(10.0, attenuation / 2000.0);
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

void startSound() {
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    Mix_Init(MIX_INIT_MP3);
    kit.audioOpen = kit.headless ? openMixer() : openMixerQuietly();
    bool silent = false;
    if (!kit.audioOpen && !kit.headless) {
        // No device: keep going silently on SDL's dummy output, so sounds
        // still load and damaged files are still found.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        kit.audioOpen = openMixer();
        silent = true;
        KitLogLine("sound: no audio device; the game runs silently");
        std::fputs("porom: no sound device; the game runs silently\n", stderr);
    }
    if (!kit.audioOpen) {
        KitLogLine("sound: no sound output at all; every sound load fails");
        return;
    }
    Mix_AllocateChannels(MIXER_CHANNEL_COUNT);
    Mix_ReserveChannels(1);
    if (!silent) KitLogLine(kit.headless ? "sound: headless output" : "sound: ready");
}

void endSound() {
    if (kit.audioOpen) Mix_HaltChannel(-1);
    for (Sound& s : kit.sounds) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
    }
    kit.sounds.clear();
    if (kit.fileChunk) Mix_FreeChunk(kit.fileChunk);
    kit.fileChunk = nullptr;
    kit.pendingFile = false;
    kit.pendingFileBytes.clear();
    if (kit.audioOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
    kit.audioOpen = false;
}

bool KitAudioOpen() { return kit.audioOpen; }

const char* soundPathOf(int handle) {
    Sound* s = soundOf(handle);
    return s ? s->path.c_str() : nullptr;
}

int LoadSoundMem(const char* sjisPath, int, int) {
    if (!kit.running) return -1;
    std::vector<uint8_t> bytes;
    if (!readAssetFile(sjisPath, bytes)) return -1;
    Mix_Chunk* chunk = decodeSound(sjisPath, bytes);
    if (!chunk) return -1;
    if (kit.sounds.size() > static_cast<size_t>(HANDLE_INDEX_MASK)) {
        Mix_FreeChunk(chunk);
        return -1;
    }
    Sound s;
    s.live = true;
    s.path = sjisPath;
    s.chunk = chunk;
    kit.sounds.push_back(s);
    return HANDLE_SOUND | static_cast<int>(kit.sounds.size() - 1);
}

int ChangeVolumeSoundMem(int volume, int soundHandle) {
    Sound* s = soundOf(soundHandle);
    if (!s) return -1;
    Mix_VolumeChunk(s->chunk, mixerVolumeFor(volume));
    return 0;
}

int PlaySoundMem(int soundHandle, int playType, int) {
    if (tracing()) {
        Sound* s = soundOf(soundHandle);
        TraceLine("PlaySoundMem").sjis("snd", s ? s->path.c_str() : nullptr).num("type", playType).emit();
    }
    Sound* s = soundOf(soundHandle);
    if (!s) return -1;
    // A free play of this sound if there is one, else the oldest is restarted.
    int slot = -1;
    for (int i = 0; i < SOUND_PLAYS && slot < 0; ++i) {
        int ch = s->channels[i];
        if (ch < 0 || !Mix_Playing(ch) || Mix_GetChunk(ch) != s->chunk) slot = i;
    }
    if (slot < 0) {
        slot = s->nextPlay;
        Mix_HaltChannel(s->channels[slot]);
    }
    s->nextPlay = (slot + 1) % SOUND_PLAYS;
    int loops = playType == DX_PLAYTYPE_LOOP ? -1 : 0;
    int ch = Mix_PlayChannel(-1, s->chunk, loops);
    s->channels[slot] = ch;
    return ch < 0 ? -1 : 0;
}

int StopSoundMem(int soundHandle) {
    if (tracing()) traceSound("StopSoundMem", soundHandle);
    Sound* s = soundOf(soundHandle);
    if (!s) return -1;
    stopSoundPlays(*s);
    return 0;
}

int InitSoundMem() {
    for (Sound& s : kit.sounds) {
        if (!s.live) continue;
        stopSoundPlays(s);
        Mix_FreeChunk(s.chunk);
        s.chunk = nullptr;
        s.live = false;
    }
    return 0;
}

// The file is read now (a missing file plays nothing and is logged at once);
// decoding and playing wait for the next flip, wait or message pump, so of
// several one-shots started in one frame only the last is ever decoded.
int PlaySoundFile(const char* sjisPath, int playType) {
    if (tracing()) TraceLine("PlaySoundFile").sjis("path", sjisPath).emit();
    if (!kit.running) return -1;
    kit.pendingFile = true;
    kit.pendingFilePath = sjisPath ? sjisPath : "";
    kit.pendingFileLoop = playType == DX_PLAYTYPE_LOOP;
    return readAssetFile(sjisPath, kit.pendingFileBytes) ? 0 : -1;
}

void flushPendingFileSound() {
    if (!kit.pendingFile) return;
    kit.pendingFile = false;
    if (kit.audioOpen) Mix_HaltChannel(FILE_CHANNEL);
    if (kit.fileChunk) Mix_FreeChunk(kit.fileChunk);
    kit.fileChunk = nullptr;
    if (kit.pendingFileBytes.empty()) return;  // a failed read: just the cut-off
    kit.fileChunk = decodeSound(kit.pendingFilePath.c_str(), kit.pendingFileBytes);
    kit.pendingFileBytes.clear();
    if (!kit.fileChunk) return;
    Mix_PlayChannel(FILE_CHANNEL, kit.fileChunk, kit.pendingFileLoop ? -1 : 0);
}
