// Text: Shift-JIS strings converted to UTF-8 and drawn with SDL_ttf, blended
// onto the back buffer in the given colour.
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

namespace {

constexpr const char* DEFAULT_FACE_UTF8 = "ＭＳ ゴシック";
constexpr int DEFAULT_FONT_SIZE = 16;
constexpr int FORMAT_BUFFER = 1024;
constexpr size_t MAX_CACHED_TEXTS = 512;
constexpr int MAX_FONT_SIZE = 512;

// Where the faces the game asks for are found on this system.
const char* const GOTHIC_FILES[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
const char* const LATIN_BOLD_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

struct FaceFiles {
    const char* faceUtf8;
    const char* const* files;
    size_t fileCount;
};

const FaceFiles FACES[] = {
    {DEFAULT_FACE_UTF8, GOTHIC_FILES, std::size(GOTHIC_FILES)},
    {" Bookshelf Symbol 7", LATIN_BOLD_FILES, std::size(LATIN_BOLD_FILES)},
};

// One rendered string: its coverage, 0..255 per pixel.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

struct TextState {
    bool ttfReady = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts;  // (face index, size); null: no font file
    std::map<std::string, TextMask> masks;           // key: face, size and text
    bool missingLogged[std::size(FACES)] = {};
    bool shortageLogged = false;  // a text undrawn for want of memory; said once a run
};

TextState text;
const char* fontFileOverride = nullptr;

int faceIndexOf(const std::string& faceUtf8) {
    for (size_t i = 0; i < std::size(FACES); ++i) {
        if (faceUtf8 == FACES[i].faceUtf8) return static_cast<int>(i);
    }
    return 0;  // unknown faces fall back to the default
}

// One font file at one size; null when it is not there or cannot be used. A
// file that is there but could not be opened or read for want of descriptors
// or memory is logged as such.
TTF_Font* openFontFile(const char* file, int size) {
    if (access(file, R_OK) != 0) return nullptr;
    errno = 0;
    SDL_RWops* stream = SDL_RWFromFile(file, "rb");
    if (!stream) {
        const int why = errno;
        if (isShortageErrno(why)) loadShortage(file, std::strerror(why));
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontRW(stream, 1, size);
    if (!font && saysOutOfMemory(TTF_GetError())) loadShortage(file, TTF_GetError());
    return font;
}

TTF_Font* fontFor(int face, int size) {
    auto key = std::make_pair(face, size);
    auto it = text.fonts.find(key);
    if (it != text.fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (text.ttfReady && fontFileOverride) {
        font = openFontFile(fontFileOverride, size);
    } else if (text.ttfReady) {
        for (size_t i = 0; i < FACES[face].fileCount && !font; ++i) font = openFontFile(FACES[face].files[i], size);
    }
    if (!font && !text.missingLogged[face]) {
        text.missingLogged[face] = true;
        std::string line = std::string("font: no file for the face \"") + FACES[face].faceUtf8 + "\"; its text is not drawn";
        KitLogLine(line.c_str());
    }
    text.fonts[key] = font;
    return font;
}

// A text the font library could not render; when memory ran out, the text
// goes undrawn for want of it, which is kept as a shortage and logged once (it
// is tried again each time it is drawn).
const TextMask* notRendered() {
    if (!saysOutOfMemory(SDL_GetError())) return nullptr;
    const std::string why = std::string("a text could not be drawn: ") + SDL_GetError();
    if (!text.shortageLogged) {
        text.shortageLogged = true;
        KitLogLine(("text: cannot draw for want of resources: " + why).c_str());
    }
    keepShortage("", why);
    return nullptr;
}

const TextMask* maskFor(int face, int size, const std::string& utf8) {
    std::string key = std::to_string(face) + ':' + std::to_string(size) + ':' + utf8;
    auto it = text.masks.find(key);
    if (it != text.masks.end()) return &it->second;
    TTF_Font* font = fontFor(face, size);
    if (!font) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return notRendered();
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return notRendered();
    TextMask mask;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.alpha.resize(static_cast<size_t>(mask.width) * mask.height);
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < mask.width; ++x) mask.alpha[static_cast<size_t>(y) * mask.width + x] = row[x] >> 24;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (text.masks.size() >= MAX_CACHED_TEXTS) text.masks.clear();
    return &text.masks.emplace(std::move(key), std::move(mask)).first->second;
}

uint32_t blend(uint32_t under, uint32_t over, uint32_t alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t a = (under >> shift) & 255, b = (over >> shift) & 255;
        out |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    return out;
}

void drawMask(int x, int y, const TextMask& mask, uint32_t color) {
    backBufferWritten();
    uint32_t stored = storedColor(color);
    uint32_t colorRgb = rawToRgb(color);
    for (int my = 0; my < mask.height; ++my) {
        int sy = y + my;
        if (sy < 0 || sy >= SCREEN_HEIGHT) continue;
        uint32_t* row = kit.backBuffer.data() + static_cast<size_t>(sy) * SCREEN_WIDTH;
        for (int mx = 0; mx < mask.width; ++mx) {
            int sx = x + mx;
            if (sx < 0 || sx >= SCREEN_WIDTH) continue;
            uint32_t a = mask.alpha[static_cast<size_t>(my) * mask.width + mx];
            if (a == 0) continue;
            if (a == 255) {
                row[sx] = stored;
            } else if (kit.fullScreen) {
                row[sx] = rgbToRaw(blend(rawToRgb(row[sx]), colorRgb, a));
            } else {
                // In the window the screen holds 0xRRGGBB itself: no conversion
                // either way.
                row[sx] = blend(row[sx] & 0xFFFFFFu, colorRgb, a);
            }
        }
    }
}

int drawUtf8(int x, int y, const std::string& utf8, unsigned int color) {
    int size = kit.fontSize;
    if (tracing()) {
        TraceLine("DrawString")
            .num("x", x)
            .num("y", y)
            .str("text", utf8)
            .num("color", color)
            .num("size", size)
            .str("face", kit.fontFaceUtf8)
            .emit();
    }
    if (!kit.running) return -1;
    if (utf8.empty() || size <= 0 || size > MAX_FONT_SIZE) return 0;
    const TextMask* mask = maskFor(faceIndexOf(kit.fontFaceUtf8), size, utf8);
    if (mask) drawMask(x, y, *mask, color);
    return 0;
}

}  // namespace

void resetText() {
    kit.fontSize = DEFAULT_FONT_SIZE;
    kit.fontFaceUtf8 = DEFAULT_FACE_UTF8;
    text.ttfReady = TTF_WasInit() || TTF_Init() == 0;
    if (!text.ttfReady) KitLogLine("font: the font library did not start; text is not drawn");
}

void endText() {
    for (auto& [key, font] : text.fonts) {
        if (font) TTF_CloseFont(font);
    }
    text = TextState{};
    if (TTF_WasInit()) TTF_Quit();
}

void overrideFontFile(const char* path) { fontFileOverride = path; }

int DrawString(int x, int y, const char* sjisText, unsigned int color, unsigned int) {
    return drawUtf8(x, y, sjisText ? sjisToUtf8(sjisText) : std::string(), color);
}

int DrawFormatString(int x, int y, unsigned int color, const char* sjisFormat, ...) {
    char buffer[FORMAT_BUFFER];
    buffer[0] = '\0';
    if (sjisFormat) {
        va_list args;
        va_start(args, sjisFormat);
        std::vsnprintf(buffer, sizeof buffer, sjisFormat, args);
        va_end(args);
    }
    return drawUtf8(x, y, sjisToUtf8(buffer), color);
}

int SetFontSize(int size) {
    kit.fontSize = size;
    return 0;
}

int ChangeFont(const char* sjisFaceName, int) {
    kit.fontFaceUtf8 = sjisFaceName ? sjisToUtf8(sjisFaceName) : std::string(DEFAULT_FACE_UTF8);
    return 0;
}
