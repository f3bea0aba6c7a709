// Damaged pictures and sounds: the JPEG decoder and the sound-file check must
// fail cleanly on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/sound_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::string error;
    if (decodeJpeg(data, size, width, height, pixels, error)) {
        if (pixels.size() != static_cast<size_t>(width) * height) __builtin_trap();
    }
    checkSoundData(data, size);
    return 0;
}
