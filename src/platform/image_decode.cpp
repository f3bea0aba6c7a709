/*
 * Decodes JPEG bytes into 0xRRGGBB pixel words and encodes RGB rows as a PNG held in a byte
 * vector, turning the C libraries' jump-based error reporting into false returns. In decodeJpeg
 * every libjpeg error, and every warning, goes through jpegFail, which keeps the library's message
 * and jumps back to the setjmp at the top of decodeJpeg; that branch frees the decoder and
 * reports. encodePngRgb lands on libpng's own jump buffer the same way, and its write sink turns a
 * failed allocation into a libpng error.
 */
#include "platform/image_decode.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>

namespace {

// mgr must stay the first member: cinfo->err points at it, and jpegFail casts that pointer back to
// the whole struct to reach jump and message.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The message is formatted before the jump, so decodeJpeg can still report it once the library's
// frames are gone.
[[noreturn]] void jpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings mean damaged data (a truncated file among them): fail as well.
void jpegMessage(j_common_ptr cinfo, int level) {
    // Levels 0 and above are trace output and are dropped.
    if (level < 0) jpegFail(cinfo);
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint32_t>& pixels,
                std::string& error, bool* outOfMemory) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    err.message[0] = '\0';
    pixels.clear();
    if (outOfMemory) *outOfMemory = false;
    // A second return from setjmp comes from jpegFail. libjpeg stores the error code in msg_code
    // before it calls error_exit, so that code tells memory shortage apart from bad data.
    if (setjmp(err.jump)) {
        if (outOfMemory) *outOfMemory = err.mgr.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(&cinfo);
        error = err.message[0] ? err.message : "damaged JPEG data";
        pixels.clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Null or empty input is refused before libjpeg is given a source to read.
    if (!data || size == 0) {
        error = "empty file";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // All limits are checked on the header, before anything is allocated. The product is taken in
    // 64 bits: a 16384 x 16384 picture passes both side checks, but its 268,435,456 pixels exceed
    // MAX_IMAGE_PIXELS (33,554,432).
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > MAX_IMAGE_SIDE ||
        cinfo.image_height > MAX_IMAGE_SIDE ||
        static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > MAX_IMAGE_PIXELS) {
        error = "image too large";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    // Anything the decoder would not hand over as three samples a pixel is refused here, before
    // pixels is sized.
    if (cinfo.output_components != 3) {
        error = "not an RGB picture";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A failed resize throws in this function's own frame, not inside libjpeg, so it is caught
    // here and reported as memory running out.
    try {
        pixels.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        if (outOfMemory) *outOfMemory = true;
        error = "out of memory";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // One scan line of RGB888 at a time, in the decoder's own memory (freed
    // with it, also on a jump out of a damaged stream), packed into pixels.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width) * 3, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The destination row is taken before the read, because jpeg_read_scanlines advances
        // output_scanline.
        uint32_t* out = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * width;
        jpeg_read_scanlines(&cinfo, row, 1);
        const uint8_t* p = row[0];
        // Bytes 0x12 0x34 0x56 pack into the word 0x123456.
        for (int x = 0; x < width; ++x, p += 3) out[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

namespace {

// libpng's sink: the bytes go to the end of a vector. Running out of memory is
// told to libpng as its own error, so no exception crosses its C frames.
void appendPngBytes(png_structp png, png_bytep data, size_t size) {
    // This is &out, as passed to png_set_write_fn in encodePngRgb.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // png_error is called only after the catch block has ended, so its jump does not leave a
    // handler that is still running.
    if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

}  // namespace

bool encodePngRgb(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& out) {
    // After a failure, out may still hold the bytes written before it.
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp is reached only when both structs exist. A later png_error comes back here, and both
    // structs are freed before the false return.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Row y starts y * width * 3 bytes into rgb.
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

