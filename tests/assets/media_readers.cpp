/*
 * Reads test media back for checking. JPEG goes through libjpeg into packed RGB, and the sampling
 * factors are recorded as it decodes. WAV data is split into RIFF chunks and yields 16-bit
 * samples. MP3 data is walked frame by frame from the headers alone, and then the first frame's
 * Info and LAME data refine the sample count. readInfoFrame relies on walkMp3 having already
 * counted frames.
 */
#include "media_readers.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

// A path that cannot be opened gives an empty vector, which the decoders below reject.
std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// mgr comes first, so the pointer libjpeg keeps in cinfo->err can be cast back to the whole struct
// to reach jump.
struct ErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return, so it jumps back to the setjmp in runDecoder with the
// value 1.
void onJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1); }

// Runs libjpeg; kept free of objects with destructors because of the jump.
bool runDecoder(const std::vector<uint8_t>& bytes, DecodedJpeg& out, jpeg_decompress_struct& cinfo, ErrorJump& err) {
    // Errors go to the standard manager, except that fatal ones jump instead of exiting.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    // Reached a second time only through the jump: the decoder is torn down and false is returned,
    // with out possibly filled in part.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // RGB output is requested whatever colour space the file stores, so each pixel takes 3 bytes.
    cinfo.out_color_space = JCS_RGB;
    // Each component must be sampled 1 by 1 for fullChroma to stay true. A 4:2:0 file has luma at
    // 2 by 2, so it clears the flag.
    out.fullChroma = true;
    for (int i = 0; i < cinfo.num_components; ++i)
        if (cinfo.comp_info[i].h_samp_factor != 1 || cinfo.comp_info[i].v_samp_factor != 1) out.fullChroma = false;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    // Each call decodes one scanline straight into its row of out.rgb and advances
    // output_scanline.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &out.rgb[static_cast<size_t>(cinfo.output_scanline) * out.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Little-endian value of n bytes. For example, bytes 10 27 (hex) with n 2 give 0x2710 = 10000. The
// caller must keep at + n within b.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// The Info frame of a constant-rate file: after the header and the side
// information (9 bytes mono, 17 stereo on MPEG-2; 17 and 32 on MPEG-1) stand
// "Info" or "Xing", the flags, the optional fields, then the LAME extension
// whose bytes 21 to 23 hold the encoder delay and padding, 12 bits each.
void readInfoFrame(const std::vector<uint8_t>& b, Mp3Info& info, long long perFrame) {
    if (b.size() < 4) return;
    const bool mpeg1 = ((b[1] >> 3) & 3) == 3;
    const bool mono = (b[3] >> 6) == 3;
    // For example, MPEG-1 stereo puts the tag at 4 + 32 = 36.
    size_t at = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (at + 8 > b.size() || (std::memcmp(&b[at], "Info", 4) != 0 && std::memcmp(&b[at], "Xing", 4) != 0)) return;
    const uint32_t flags = (uint32_t{b[at + 4]} << 24) | (uint32_t{b[at + 5]} << 16) | (uint32_t{b[at + 6]} << 8) | b[at + 7];
    // Each flag bit that is set skips its optional field. For example, flags 15 skip 4 + 4 + 100 +
    // 4 bytes beyond the 8 of tag and flags.
    at += 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (at + 24 > b.size() || std::memcmp(&b[at], "LAME", 4) != 0) return;
    info.infoFrame = true;
    // Three bytes hold two 12-bit numbers. For example, 24 00 90 (hex) give a delay of 576 and
    // padding of 144.
    info.encoderDelay = (b[at + 21] << 4) | (b[at + 22] >> 4);
    info.encoderPadding = ((b[at + 22] & 0x0F) << 8) | b[at + 23];
    // frames - 1 leaves out the Info frame, which walkMp3 counted. For example, 100 frames of 1152
    // with 576 and 144 give 99 × 1152 − 720 = 113328.
    info.decodedSamples = (info.frames - 1) * perFrame - info.encoderDelay - info.encoderPadding;
}

}  // namespace

DecodedJpeg decodeJpeg(const std::vector<uint8_t>& bytes) {
    DecodedJpeg out;
    if (bytes.empty()) return out;
    jpeg_decompress_struct cinfo;
    ErrorJump err;
    // cinfo and err live here so that nothing with a destructor lies between the setjmp and the
    // longjmp.
    out.ok = runDecoder(bytes, out, cinfo, err);
    return out;
}

WavInfo parseWav(const std::vector<uint8_t>& b) {
    WavInfo w;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return w;
    // The RIFF size must be exactly the file size minus 8. For example, a 1044-byte file must
    // declare 1036, so any extra or missing byte rejects it.
    if (le(b, 4, 4) + 8 != b.size()) return w;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le(b, at + 4, 4);
        // A chunk that overruns the buffer ends the walk, and w is returned as it stands.
        if (at + 8 + size > b.size()) return w;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            w.format = static_cast<int>(le(b, at + 8, 2));
            w.channels = static_cast<int>(le(b, at + 10, 2));
            w.sampleRate = static_cast<int>(le(b, at + 12, 4));
            w.bitsPerSample = static_cast<int>(le(b, at + 22, 2));
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && haveFormat && w.bitsPerSample == 16) {
            // An odd last byte of the data is dropped.
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(le(b, at + 8 + i, 2)));
            w.ok = true;
        }
        // A chunk of odd size is followed by one pad byte.
        at += 8 + size + (size & 1);
    }
    return w;
}

Mp3Info walkMp3(const std::vector<uint8_t>& b) {
    // Layer III bit rates (kbit/s) of MPEG-1 and of MPEG-2 / 2.5.
    static const int RATES_V1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static const int RATES_V2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
    static const int FREQ_V1[3] = {44100, 48000, 32000};
    Mp3Info info;
    size_t at = 0;
    long long samples = 0;
    // Each pass checks one 4-byte header and jumps by the computed frame length. Any byte that is
    // not a frame start ends the walk with ok false.
    while (at + 4 <= b.size()) {
        const uint8_t h1 = b[at + 1], h2 = b[at + 2];
        if (b[at] != 0xFF || (h1 & 0xE0) != 0xE0) return info;
        const int version = (h1 >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (h1 >> 1) & 3;    // 1 layer III
        const int rateIndex = h2 >> 4, freqIndex = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
        // Rejects version value 1, any layer but III, and frequency index 3.
        if (version == 1 || layer != 1 || freqIndex == 3) return info;
        const int kbps = version == 3 ? RATES_V1[rateIndex] : RATES_V2[rateIndex];
        if (kbps <= 0) return info;
        // For example, index 0 gives 44100 on MPEG-1, 22050 on MPEG-2 and 11025 on MPEG-2.5.
        const int freq = FREQ_V1[freqIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        const int perFrame = version == 3 ? 1152 : 576;
        // For example, MPEG-1 at 128 kbit/s and 44100 Hz gives 144 × 128000 / 44100 = 417 bytes,
        // or 418 with padding.
        const size_t length = static_cast<size_t>(perFrame / 8 * kbps * 1000 / freq + padding);
        // Every frame must have the first frame's sample rate.
        if (info.sampleRate != 0 && info.sampleRate != freq) return info;
        info.sampleRate = freq;
        samples += perFrame;
        ++info.frames;
        at += length;
    }
    // ok requires the last frame to end exactly at the end of the bytes. The raw total set here
    // may be replaced by readInfoFrame with the delay and padding taken off.
    info.ok = at == b.size() && info.frames > 0;
    info.decodedSamples = samples;
    readInfoFrame(b, info, samples / info.frames);
    return info;
}
