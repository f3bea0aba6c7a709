// The back buffer, colours, image loading and stretched drawing.
#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "platform/image_decode.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

namespace {

constexpr size_t SCREEN_PIXELS = static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;

uint32_t rgbWord(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

uint32_t packRgb(int r, int g, int b, bool fullScreen) {
    if (fullScreen) {
        return static_cast<uint32_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    return rgbWord(r, g, b);
}

// A 0xRRGGBB word in the screen format asked for.
uint32_t packWord(uint32_t rgb, bool fullScreen) {
    return packRgb(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                   static_cast<int>(rgb & 255), fullScreen);
}

void convertToFullScreen(const std::vector<uint32_t>& pixels, std::vector<uint32_t>& out) {
    out.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) out[i] = packWord(pixels[i], true);
}

// The decoded pixels in full screen's format as well; false when the memory
// for them cannot be had.
bool convertDecoded(DecodedImage& d) {
    try {
        convertToFullScreen(d.pixels, d.fullScreenPixels);
    } catch (const std::bad_alloc&) {
        d.error = "out of memory";
        return false;
    }
    return true;
}

// A picture's bytes decoded, and converted to full screen's format when the
// kit is in it; on a worker, or headless on the caller. A failure is logged
// here, as soon as it is known, so that a picture the game never draws is
// logged too; memory running out is no fault of the picture and is logged as
// what it is.
DecodedImage decodePicture(const std::string& sjisPath, const std::vector<uint8_t>& bytes, bool fullScreen) {
    DecodedImage d;
    bool outOfMemory = false;
    d.ok = decodeJpeg(bytes.data(), bytes.size(), d.width, d.height, d.pixels, d.error, &outOfMemory);
    if (d.ok && fullScreen && !convertDecoded(d)) {
        d.ok = false;
        outOfMemory = true;
    }
    if (outOfMemory) {
        loadShortage(sjisToUtf8(sjisPath), d.error);
    } else if (!d.ok) {
        logUndecodable(sjisPath.c_str(), "a readable JPEG image", d.error);
    }
    return d;
}

// Takes the decoder's result into the image; false, the image dead, when the
// file was no picture (the worker has logged it) or the kit ended before it
// was decoded.
bool collectDecodedImage(Image& img) {
    if (!img.decoding.valid()) return img.live;
    DecodedImage decoded = resultOf(img.decoding).value_or(DecodedImage{});
    if (!decoded.ok) {
        img = Image{};
        return false;
    }
    img.width = decoded.width;
    img.height = decoded.height;
    img.pixels = std::move(decoded.pixels);
    img.fullScreenPixels = std::move(decoded.fullScreenPixels);
    return true;
}

int addImage(Image&& img) {
    kit.images.push_back(std::move(img));
    return HANDLE_IMAGE | static_cast<int>(kit.images.size() - 1);
}

bool imageSlotsLeft() { return kit.images.size() <= static_cast<size_t>(HANDLE_INDEX_MASK); }

Image* imageOf(int handle) {
    if ((handle & HANDLE_KIND_MASK) != HANDLE_IMAGE) return nullptr;
    size_t index = static_cast<size_t>(handle & HANDLE_INDEX_MASK);
    if (index >= kit.images.size() || !collectDecodedImage(kit.images[index])) return nullptr;
    return &kit.images[index];
}

const std::vector<uint32_t>& screenPixelsOf(Image& img) {
    if (!kit.fullScreen) return img.pixels;
    if (img.fullScreenPixels.empty()) convertToFullScreen(img.pixels, img.fullScreenPixels);
    return img.fullScreenPixels;
}

// Source index of each destination cell along one axis: cell i of an extent
// of n cells (counted from the far side when mirrored) samples at the centre,
// floor((i + 0.5) * srcSize / n). Only the cells from first to last-1 (already
// clipped) are filled.
void sampleIndices(int64_t start, int64_t n, bool mirrored, int srcSize, int first, int last, int* out) {
    int64_t twoN = 2 * n;
    for (int c = first; c < last; ++c) {
        int64_t i = c - start;
        if (mirrored) i = n - 1 - i;
        out[c - first] = static_cast<int>(((2 * i + 1) * srcSize) / twoN);
    }
}

// True when this draw repeats the last one with nothing drawn in between;
// else it becomes the last one.
bool sameAsLastPicture(int x1, int y1, int x2, int y2, int handle, int transparent) {
    KitState::LastPicture& last = kit.lastPicture;
    if (last.valid && last.x1 == x1 && last.y1 == y1 && last.x2 == x2 && last.y2 == y2 && last.handle == handle &&
        last.transparent == transparent)
        return true;
    last = {true, x1, y1, x2, y2, handle, transparent};
    return false;
}

void traceExtendGraph(int x1, int y1, int x2, int y2, int handle) {
    Image* img = imageOf(handle);
    TraceLine("DrawExtendGraph")
        .num("x1", x1)
        .num("y1", y1)
        .num("x2", x2)
        .num("y2", y2)
        .sjis("img", img && !img->path.empty() ? img->path.c_str() : nullptr)
        .emit();
}

}  // namespace

void setUpScreen() {
    kit.backBuffer.assign(SCREEN_PIXELS, 0);
    backBufferWritten();
}

// The headless kit waits for each picture as it asks for it, so it decodes
// on the caller's thread: a hand-off to a worker per picture would only cost
// the tests' many short starts their threads and switches.
void startImages() {
    if (kit.headless) return;
    int spare = static_cast<int>(std::thread::hardware_concurrency()) - 1;
    // The workers convert file names for the log, each with converters of its own.
    startTaskQueue(kit.imageWork, std::clamp(spare, 1, 4), endThreadConversions);
}

// Pictures still waiting for a worker are never decoded: no one will draw them.
void endImages() {
    stopTaskQueue(kit.imageWork);
    kit.images.clear();
}

uint32_t storedColor(uint32_t color) { return kit.fullScreen ? (color & 0xFFFFu) : color; }

uint32_t rawToRgb(uint32_t raw) {
    if (kit.fullScreen) {
        uint32_t r = (raw >> 11) & 31, g = (raw >> 5) & 63, b = raw & 31;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    return raw & 0xFFFFFFu;
}

uint32_t rgbToRaw(uint32_t rgb) { return packWord(rgb, kit.fullScreen); }

unsigned int GetColor(int red, int green, int blue) {
    return packRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255), kit.fullScreen);
}

int ClearDrawScreen() {
    if (tracing()) TraceLine("ClearDrawScreen").emit();
    std::fill(kit.backBuffer.begin(), kit.backBuffer.end(), 0u);
    backBufferWritten();
    return kit.running ? 0 : -1;
}

// The file is read now and decoded beside the game, which only waits for a
// picture where it first draws it: the title shows before the rest of the
// set-up's pictures are done. In full screen the worker also converts it to
// the screen's format, so the first frame that draws it does not. A file that is no
// picture then draws nothing, as the -1 it would have given, and is logged as
// soon as the worker finds it out. The headless kit waits at once and answers
// -1 as before, so tests and replays see exactly what the game asked for.
int LoadGraph(const char* sjisPath, int) {
    if (!kit.running || !imageSlotsLeft()) return -1;
    std::vector<uint8_t> bytes;
    if (!readAssetFile(sjisPath, bytes)) return -1;
    Image img;
    img.live = true;
    img.path = sjisPath;
    img.decoding = queueTask(kit.imageWork, [bytes = std::move(bytes), path = img.path, fullScreen = kit.fullScreen] {
        return decodePicture(path, bytes, fullScreen);
    });
    int handle = addImage(std::move(img));
    if (kit.headless && !collectDecodedImage(kit.images.back())) {
        kit.images.pop_back();
        return -1;
    }
    return handle;
}

int KitCreateGraphFromRgb(const uint8_t* rgb, int width, int height) {
    if (!kit.running || !rgb || width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        !imageSlotsLeft()) {
        return -1;
    }
    Image img;
    img.live = true;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < img.pixels.size(); ++i, rgb += 3) img.pixels[i] = rgbWord(rgb[0], rgb[1], rgb[2]);
    return addImage(std::move(img));
}

// Handles stay unique for the whole run: a freed slot is never given out again.
int KitFreeAllImages() {
    for (Image& img : kit.images) img = Image{};
    return 0;
}

int DrawExtendGraph(int x1, int y1, int x2, int y2, int image, int transparent) {
    if (tracing()) traceExtendGraph(x1, y1, x2, y2, image);
    Image* img = imageOf(image);
    if (!img || !kit.running) return -1;
    int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    int64_t w = std::abs(static_cast<int64_t>(x2) - x1), h = std::abs(static_cast<int64_t>(y2) - y1);
    if (w == 0 || h == 0) return 0;
    int cx0 = static_cast<int>(std::max<int64_t>(left, 0));
    int cx1 = static_cast<int>(std::min<int64_t>(left + w, SCREEN_WIDTH));
    int cy0 = static_cast<int>(std::max<int64_t>(top, 0));
    int cy1 = static_cast<int>(std::min<int64_t>(top + h, SCREEN_HEIGHT));
    if (cx0 >= cx1 || cy0 >= cy1) return 0;
    // A hit shown once per attacker draws the same spark hundreds of times
    // in a row; the first already left every pixel as the rest would.
    if (sameAsLastPicture(x1, y1, x2, y2, image, transparent)) return 0;

    int cols[SCREEN_WIDTH];
    int rows[SCREEN_HEIGHT];
    sampleIndices(left, w, x2 < x1, img->width, cx0, cx1, cols);
    sampleIndices(top, h, y2 < y1, img->height, cy0, cy1, rows);
    const std::vector<uint32_t>& src = screenPixelsOf(*img);
    int n = cx1 - cx0;
    // One source row is sampled once into a row of destination width, then
    // laid over the screen: the second loop is a plain masked copy, or a
    // plain copy where the row has no transparent pixel, or nothing where it
    // has nothing else.
    uint32_t sampled[SCREEN_WIDTH];
    int sampledRow = -1;
    int clearPixels = 0;  // pixels of the sampled row that are 0
    for (int y = cy0; y < cy1; ++y) {
        int row = rows[y - cy0];
        if (row != sampledRow) {
            const uint32_t* s = src.data() + static_cast<size_t>(row) * img->width;
            clearPixels = 0;
            for (int j = 0; j < n; ++j) {
                sampled[j] = s[cols[j]];
                clearPixels += sampled[j] == 0;
            }
            sampledRow = row;
        }
        uint32_t* d = kit.backBuffer.data() + static_cast<size_t>(y) * SCREEN_WIDTH + cx0;
        if (!transparent || clearPixels == 0) {
            std::memcpy(d, sampled, static_cast<size_t>(n) * sizeof(uint32_t));
        } else if (clearPixels < n) {
            for (int j = 0; j < n; ++j) d[j] = sampled[j] ? sampled[j] : d[j];
        }
    }
    return 0;
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int filled) {
    if (tracing()) {
        TraceLine("DrawBox").num("x1", x1).num("y1", y1).num("x2", x2).num("y2", y2).num("color", color).emit();
    }
    if (!kit.running) return -1;
    if (x2 <= x1 || y2 <= y1) return 0;
    backBufferWritten();
    uint32_t c = storedColor(color);
    auto fill = [c](int ax, int ay, int bx, int by) {
        ax = std::clamp(ax, 0, SCREEN_WIDTH);
        ay = std::max(ay, 0);
        bx = std::clamp(bx, ax, SCREEN_WIDTH);
        by = std::min(by, SCREEN_HEIGHT);
        for (int y = ay; y < by; ++y) {
            uint32_t* d = kit.backBuffer.data() + static_cast<size_t>(y) * SCREEN_WIDTH;
            std::fill(d + ax, d + bx, c);
        }
    };
    if (filled) {
        fill(x1, y1, x2, y2);
    } else {  // the one-pixel outline of the same rectangle
        fill(x1, y1, x2, y1 + 1);
        fill(x1, y2 - 1, x2, y2);
        fill(x1, y1, x1 + 1, y2);
        fill(x2 - 1, y1, x2, y2);
    }
    return 0;
}

int64_t KitPixelRaw(int x, int y) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT || kit.backBuffer.empty()) return -1;
    return kit.backBuffer[static_cast<size_t>(y) * SCREEN_WIDTH + x];
}

uint32_t KitPixelRgb(int x, int y) {
    int64_t raw = KitPixelRaw(x, y);
    return raw < 0 ? 0 : rawToRgb(static_cast<uint32_t>(raw));
}

namespace {

// The back buffer as 0xRR 0xGG 0xBB bytes, rows top down; empty before KitInit.
std::vector<uint8_t> backBufferRgb() {
    std::vector<uint8_t> rgb;
    if (kit.backBuffer.empty()) return rgb;
    rgb.resize(SCREEN_PIXELS * 3);
    for (size_t i = 0; i < SCREEN_PIXELS; ++i) {
        uint32_t c = rawToRgb(kit.backBuffer[i]);
        rgb[i * 3] = static_cast<uint8_t>(c >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(c);
    }
    return rgb;
}

}  // namespace

int KitScreenPng(std::vector<uint8_t>& png) {
    const std::vector<uint8_t> rgb = backBufferRgb();
    if (rgb.empty()) return -1;
    return encodePngRgb(rgb.data(), SCREEN_WIDTH, SCREEN_HEIGHT, png) ? 0 : -1;
}

const char* KitHandlePath(int handle) {
    if (Image* img = imageOf(handle)) return img->path.empty() ? nullptr : img->path.c_str();
    return soundPathOf(handle);
}
