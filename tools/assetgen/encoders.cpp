/*
 * Turns a canvas into JPEG bytes through libjpeg's memory destination, and 16-bit mono samples
 * into either a WAV file built byte by byte or a constant-rate MP3 made by LAME. Two small helpers
 * write little-endian integers and four-letter tags for the WAV header. Each encoder returns a new
 * byte vector. The MP3 path returns an empty one when LAME fails to start, to encode, or to hand
 * back its Info frame.
 */
#include "assetgen/encoders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <lame/lame.h>

namespace {

constexpr int JPEG_QUALITY = 95;

// Writes the low `bytes` bytes of value, least significant first; e.g. value 0x2C with bytes 4
// gives 2C 00 00 00.
void putLe(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters and no terminator, so tag must hold at least four.
void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

Bytes encodeJpeg(const Canvas& c) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself and reports its length in size; the bytes are
    // copied out and the buffer released with std::free at the end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(c.width);
    cinfo.image_height = static_cast<JDIMENSION>(c.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, JPEG_QUALITY, TRUE);
    // Sampling factor 1 on every component keeps chroma at full resolution; this must come after
    // jpeg_set_defaults, which would otherwise set its own factors.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Canvas pixels are packed RGB rows of width * 3 bytes, so row y starts at y * width * 3;
        // e.g. width 128, scanline 2 starts at byte 768.
        JSAMPROW row = const_cast<JSAMPROW>(&c.pixels[static_cast<size_t>(cinfo.next_scanline) * c.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    // Two bytes per sample; e.g. 22050 samples give 44100 data bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data; e.g. 44100 data bytes give 44136, in a file of 44144 bytes.
    putLe(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, static_cast<uint32_t>(sampleRate), 4);
    // Byte rate is the sample rate times the 2-byte block of one mono 16-bit sample; e.g. 22050 Hz
    // gives 44100.
    putLe(out, static_cast<uint32_t>(sampleRate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    putTag(out, "data");
    putLe(out, dataBytes, 4);
    // The cast to uint16_t keeps the two's-complement bits, so negative samples are written
    // correctly as two little-endian bytes.
    for (int16_t s : samples) putLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

Bytes encodeMp3(const std::vector<int16_t>& samples, int sampleRate, int kbps) {
    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 5);
    // The Info frame carries the encoder delay and padding, so that decoders
    // give back exactly the samples put in and a loop keeps its length.
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return {};
    }
    const int count = static_cast<int>(samples.size());
    // Worst case of the encoder: 1.25 x samples + 7,200 bytes, and a flush.
    Bytes out(static_cast<size_t>(count) * 5 / 4 + 7200 + 16384);
    std::vector<int16_t> pcm = samples;  // lame wants writable input
    // The same samples are passed as both channel arguments; n is the number of MP3 bytes written,
    // or negative on failure.
    const int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), count, out.data(), static_cast<int>(out.size()));
    // The flush writes after the first n bytes into the remaining space; when encoding already
    // failed it is skipped and -1 sends the result to the clearing branch.
    const int tail = n < 0 ? -1 : lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    if (tail < 0) {
        out.clear();
    } else {
        out.resize(static_cast<size_t>(n + tail));
        // The Info frame was reserved as the first frame; fill it in.
        unsigned char tag[2880];
        // A zero size, or a tag longer than the encoded stream, gives an empty result instead of a
        // stream with an unfilled first frame.
        const size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof tag);
        if (tagBytes == 0 || tagBytes > out.size())
            out.clear();
        else
            std::copy(tag, tag + tagBytes, out.begin());
    }
    lame_close(lame);
    return out;
}
