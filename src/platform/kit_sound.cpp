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
#include <optional>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"
#include "platform/sound_check.h"

namespace {

constexpr int MIX_RATE = 44100;
constexpr int MIX_BUFFER_FRAMES = 1024;
// Headless output is never heard; a short buffer lets KitEnd close it at once
// instead of waiting out a long one.
constexpr int HEADLESS_BUFFER_FRAMES = 128;
// The silent output of a machine without a sound card is not heard either;
// its thread wakes once a buffer, so a long one keeps an idle game idle
// (under three wakes a second instead of forty-three); closing it waits out
// up to three of them, so the kit's end leaves it open (see endSound). Both
// outputs that are not heard run at the rate and in the one channel of the
// game's sounds, so a sound decodes without being resampled, takes a quarter
// of the memory and the mixer has half the samples to mix: a headless run,
// which decodes every sound at its start, starts a fifth sooner.
constexpr int GAME_SOUND_RATE = 22050;
struct OutputForm {
    int rate, channels, bufferFrames;
};
constexpr OutputForm HEARD_OUTPUT{MIX_RATE, 2, MIX_BUFFER_FRAMES};
constexpr OutputForm HEADLESS_OUTPUT{GAME_SOUND_RATE, 1, HEADLESS_BUFFER_FRAMES};
constexpr OutputForm SILENT_OUTPUT{GAME_SOUND_RATE, 1, 8192};
constexpr int MIXER_CHANNEL_COUNT = 32;
constexpr int FILE_CHANNEL = 0;  // reserved for PlaySoundFile

const char SOUND_EXPECTED[] = "a playable WAV or MP3 sound";

// Opens the mixer, with the kit's channels, on the audio driver running.
bool openMixerDevice(const OutputForm& form) {
    if (Mix_OpenAudio(form.rate, AUDIO_S16SYS, form.channels, form.bufferFrames) != 0) return false;
    Mix_AllocateChannels(MIXER_CHANNEL_COUNT);
    Mix_ReserveChannels(1);
    return true;
}

// Starts SDL's dummy audio driver too; on failure leaves none running.
bool openMixerOnDummyDriver(const OutputForm& form) {
    if (!initSubSystemOn(SDL_INIT_AUDIO, SDL_HINT_AUDIODRIVER, "dummy")) return false;
    if (openMixerDevice(form)) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Opening the device tries every sound system SDL knows, and on a machine
// without a sound card their libraries print errors straight to the
// terminal. They print into nothing while it opens; the kit says once, in its
// own words, that the game runs silently. A driver that started but found no
// device is left running: see startSound.
bool openDeviceQuietly() {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool hidden = saved >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixerDevice(HEARD_OUTPUT);
    if (hidden) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (saved >= 0) close(saved);
    if (nowhere >= 0) close(nowhere);
    return opened;
}

// The mixer's decoding of a whole file already checked; null when there is
// no output to decode for, or the data is damaged or holds no sound. Runs on
// the sound worker.
Mix_Chunk* mixerDecode(const std::vector<uint8_t>& bytes, std::string& error) {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        error = "no sound output";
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

// False, the reason logged against the file's path, when the bytes are no
// whole WAV or MP3.
bool looksLikeSound(const char* sjisPath, const std::vector<uint8_t>& bytes) {
    SoundCheck check = checkSoundData(bytes.data(), bytes.size());
    if (check == SoundCheck::Ok) return true;
    logUndecodable(sjisPath, SOUND_EXPECTED, soundCheckText(check));
    return false;
}

// Logs a file the mixer did not decode; memory running out is no fault of
// the file and is logged as what it is.
void logUndecoded(const char* sjisPath, const std::string& error) {
    if (saysOutOfMemory(error.c_str())) {
        loadShortage(sjisToUtf8(sjisPath), error);
    } else {
        logUndecodable(sjisPath, SOUND_EXPECTED, error);
    }
}

// A whole file checked, then decoded; null, the reason logged, when it is no sound.
Mix_Chunk* decodeSound(const char* sjisPath, const std::vector<uint8_t>& bytes) {
    if (!looksLikeSound(sjisPath, bytes)) return nullptr;
    std::string error;
    Mix_Chunk* chunk = mixerDecode(bytes, error);
    if (!chunk) logUndecoded(sjisPath, error);
    return chunk;
}

// Takes the worker's result into the sound; false, the sound dead, when the
// mixer could not decode it (the failure logged) or the kit ended before it
// was decoded.
bool collectDecodedSound(Sound& s) {
    if (!s.decoding.valid()) return s.live;
    std::optional<DecodedSound> decoded = resultOf(s.decoding);
    --kit.soundsDecoding;
    if (!decoded || !decoded->chunk) {
        if (decoded) logUndecoded(s.path.c_str(), decoded->error);
        s = Sound{};
        return false;
    }
    s.chunk = decoded->chunk;
    if (s.mixerVolume >= 0) Mix_VolumeChunk(s.chunk, s.mixerVolume);
    return true;
}

// Waits for the sound worker and takes in all it did: the silent output, and
// every sound decoded since. Each kit call that plays, stops or frees sounds
// comes here first, so the mixer is never used from two threads at once.
void awaitSoundWork() {
    if (kit.silentOutputOpening.valid()) {
        std::optional<bool> opened = resultOf(kit.silentOutputOpening);
        kit.audioOpen = opened.value_or(false);
        if (opened && !*opened) KitLogLine("sound: no sound output at all; every sound load fails");
    }
    if (kit.soundsDecoding == 0) return;
    for (Sound& s : kit.sounds) collectDecodedSound(s);
}

Sound* soundRecord(int handle) {
    if ((handle & HANDLE_KIND_MASK) != HANDLE_SOUND) return nullptr;
    size_t index = static_cast<size_t>(handle & HANDLE_INDEX_MASK);
    if (index >= kit.sounds.size() || !kit.sounds[index].live) return nullptr;
    return &kit.sounds[index];
}

Sound* soundOf(int handle) {
    awaitSoundWork();
    return soundRecord(handle);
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

namespace {

// SDL keeps an error text per thread, and the name converters one each; the
// worker gives its own back as it ends.
void endSoundWorker() {
    SDL_TLSCleanup();
    endThreadConversions();
}

}  // namespace

void startSound() {
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    Mix_Init(MIX_INIT_MP3);
    // Headless, each sound is waited for as it is loaded: it is decoded on
    // the caller's thread, as the pictures are.
    if (!kit.headless) startTaskQueue(kit.soundWork, 1, endSoundWorker);
    // SDL takes the memory for a thread's error text at the thread's first
    // error; when that is a failed allocation, the failure to take it recurses
    // until the stack is gone. The threads that decode, whose decoding may
    // fail for want of memory, take it now: the sound worker, and the caller,
    // which decodes the one-shots and renders the texts.
    SDL_ClearError();
    if (!kit.headless) queueTask(kit.soundWork, [] { SDL_ClearError(); });
    if (kit.headless) {
        kit.audioOpen = openMixerOnDummyDriver(HEADLESS_OUTPUT);
        KitLogLine(kit.audioOpen ? "sound: headless output" : "sound: no sound output at all; every sound load fails");
        // SDL's dummy output needs nothing but memory and a thread of its own.
        if (!kit.audioOpen) keepShortage("", std::string("no sound output could be opened: ") + SDL_GetError());
        return;
    }
    if (openDeviceQuietly()) {
        kit.audioOpen = true;
        KitLogLine("sound: ready");
        return;
    }
    // No device: keep going silently on SDL's dummy output, so sounds still
    // load and damaged files are still found.
    KitLogLine("sound: no audio device; the game runs silently");
    std::fputs("porom: no sound device; the game runs silently\n", stderr);
    kit.silentOutput = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        kit.audioOpen = openMixerOnDummyDriver(SILENT_OUTPUT);
        if (!kit.audioOpen) KitLogLine("sound: no sound output at all; every sound load fails");
        return;
    }
    // A driver that started and found no device takes up to a tenth of a
    // second to stop (ALSA's device watcher wakes that seldom), so the switch
    // to the dummy output is made beside the start; the sounds' decoding
    // queues behind it on the same worker.
    kit.silentOutputOpening =
        queueTask(kit.soundWork, [] { return SDL_AudioInit("dummy") == 0 && openMixerDevice(SILENT_OUTPUT); });
}

namespace {

void closeOutput() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mix_Quit();
}

}  // namespace

// Closing an output waits for SDL's audio thread to finish the buffer it
// sleeps through and then to sleep two more: at most 70 ms for the heard
// output, but 0.74 to 1.1 s for the silent one's long buffers, which would
// keep the game on screen after Esc. Nothing is heard from the silent output,
// so it is only silenced here and left open; the process's end takes it down,
// or the next start closes it first.
// Sounds still waiting for the worker are never decoded (no one will play
// them); only the one it is busy with is waited for.
void endSound() {
    stopTaskQueue(kit.soundWork);
    awaitSoundWork();
    if (kit.audioOpen) Mix_HaltChannel(-1);
    for (Sound& s : kit.sounds) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
    }
    kit.sounds.clear();
    for (auto& [path, chunk] : kit.fileChunks) Mix_FreeChunk(chunk);
    kit.fileChunks.clear();
    kit.pendingFileChunk = nullptr;
    kit.pendingFile = false;
    kit.pendingFileBytes.clear();
    if (kit.audioOpen && kit.silentOutput) {
        kit.silentOutputLeftOpen = true;
    } else if (kit.audioOpen) {
        closeOutput();
    } else {
        Mix_Quit();
    }
    kit.audioOpen = false;
    kit.silentOutput = false;
}

void closeSilentOutputLeftOpen() {
    if (!kit.silentOutputLeftOpen) return;
    closeOutput();
    kit.silentOutputLeftOpen = false;
}

bool KitAudioOpen() {
    awaitSoundWork();
    return kit.audioOpen;
}

const char* soundPathOf(int handle) {
    Sound* s = soundOf(handle);
    return s ? s->path.c_str() : nullptr;
}

// The file is read and looked at now; the mixer decodes it on the sound
// worker while the game goes on, and the first call that plays, stops or
// frees a sound waits for it. A file the mixer refuses then plays nothing, as
// the -1 it would have given. The headless kit waits at once and answers -1
// as before, so tests and replays see exactly what the game asked for.
int LoadSoundMem(const char* sjisPath, int, int) {
    if (!kit.running || kit.sounds.size() > static_cast<size_t>(HANDLE_INDEX_MASK)) return -1;
    std::vector<uint8_t> bytes;
    if (!readAssetFile(sjisPath, bytes) || !looksLikeSound(sjisPath, bytes)) return -1;
    Sound s;
    s.live = true;
    s.path = sjisPath;
    s.decoding = queueTask(kit.soundWork, [bytes = std::move(bytes)] {
        DecodedSound d;
        d.chunk = mixerDecode(bytes, d.error);
        return d;
    });
    ++kit.soundsDecoding;
    kit.sounds.push_back(std::move(s));
    if (kit.headless && !collectDecodedSound(kit.sounds.back())) {
        kit.sounds.pop_back();
        return -1;
    }
    return HANDLE_SOUND | static_cast<int>(kit.sounds.size() - 1);
}

// The set-up sets volumes right after loading: this waits for no decoding.
int ChangeVolumeSoundMem(int volume, int sound) {
    Sound* s = soundRecord(sound);
    if (!s) return -1;
    s->mixerVolume = mixerVolumeFor(volume);
    if (s->chunk) Mix_VolumeChunk(s->chunk, s->mixerVolume);
    return 0;
}

int PlaySoundMem(int sound, int playType, int) {
    if (tracing()) {
        Sound* s = soundOf(sound);
        TraceLine("PlaySoundMem").sjis("snd", s ? s->path.c_str() : nullptr).num("type", playType).emit();
    }
    Sound* s = soundOf(sound);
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
    int loops = playType == KIT_PLAYTYPE_LOOP ? -1 : 0;
    int ch = Mix_PlayChannel(-1, s->chunk, loops);
    s->channels[slot] = ch;
    return ch < 0 ? -1 : 0;
}

int StopSoundMem(int sound) {
    if (tracing()) traceSound("StopSoundMem", sound);
    Sound* s = soundOf(sound);
    if (!s) return -1;
    stopSoundPlays(*s);
    return 0;
}

int KitFreeAllSounds() {
    awaitSoundWork();
    for (Sound& s : kit.sounds) {
        if (!s.live) continue;
        stopSoundPlays(s);
        Mix_FreeChunk(s.chunk);
        s.chunk = nullptr;
        s.live = false;
    }
    return 0;
}

namespace {

// The sound a file already played decoded to; null the first time.
Mix_Chunk* decodedFileSound(const std::string& path) {
    for (const auto& [known, chunk] : kit.fileChunks)
        if (known == path) return chunk;
    return nullptr;
}

}  // namespace

// The file is read now (a missing file plays nothing and is logged at once);
// decoding and playing wait for the next flip, wait or message pump, so of
// several one-shots started in one frame only the last is ever decoded. The
// same file started again before then (a hit sound, once per target) is not
// read again: the bytes already read serve. A file that played before is
// neither read nor decoded again: the sound it decoded to plays.
int PlaySoundFile(const char* sjisPath, int playType) {
    if (tracing()) TraceLine("PlaySoundFile").sjis("path", sjisPath).emit();
    if (!kit.running) return -1;
    const char* path = sjisPath ? sjisPath : "";
    const bool samePath = kit.pendingFile && kit.pendingFilePath == path;
    kit.pendingFile = true;
    kit.pendingFileLoop = playType == KIT_PLAYTYPE_LOOP;
    if (samePath && (kit.pendingFileChunk || !kit.pendingFileBytes.empty())) return 0;
    kit.pendingFilePath = path;
    kit.pendingFileChunk = decodedFileSound(kit.pendingFilePath);
    if (kit.pendingFileChunk) {
        kit.pendingFileBytes.clear();
        return 0;
    }
    return readAssetFile(sjisPath, kit.pendingFileBytes) ? 0 : -1;
}

void flushPendingFileSound() {
    if (!kit.pendingFile) return;
    awaitSoundWork();
    kit.pendingFile = false;
    if (kit.audioOpen) Mix_HaltChannel(FILE_CHANNEL);
    Mix_Chunk* chunk = kit.pendingFileChunk;
    kit.pendingFileChunk = nullptr;
    if (!chunk) {
        if (kit.pendingFileBytes.empty()) return;  // a failed read: just the cut-off
        chunk = decodeSound(kit.pendingFilePath.c_str(), kit.pendingFileBytes);
        kit.pendingFileBytes.clear();
        if (!chunk) return;
        kit.fileChunks.emplace_back(kit.pendingFilePath, chunk);
    }
    Mix_PlayChannel(FILE_CHANNEL, chunk, kit.pendingFileLoop ? -1 : 0);
}
