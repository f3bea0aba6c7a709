/*
 * Draws into a Canvas, a flat RGB byte buffer. Every shape ends in setPixel, which drops
 * coordinates outside the canvas. The fills share one coverage rule: spanRange and rowRange turn
 * float edges into the half-open range of pixel indices whose centres fall inside, clamped to the
 * canvas, so two shapes sharing an edge neither overlap nor leave a gap. Lines become a polygon
 * plus two discs, stars become polygons, and text becomes one fillRect per lit glyph bit. The
 * finish passes run last over the whole canvas: they snap sprites to blocks or lift near-black
 * pixels.
 */
#include "assetgen/raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Side of the square blocks finishSprite scans; the last block in a row or column is cut short
// when the canvas size is not a multiple of it.
constexpr int BLOCK = 8;
// A block needs this many drawn pixels (of 64) to stay part of a sprite.
constexpr int BLOCK_KEEP_PIXELS = 12;
// Darkest level a kept pixel may have in every channel at once.
constexpr uint8_t DARKEST = 24;

// Rounds half away from zero, then clamps to 0..255, so mix and scale saturate instead of
// wrapping: scaling a red of 200 by 1.5 gives 300, stored as 255.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Only exact zero in all three channels counts as undrawn, so finishSprite counts a pixel with any
// channel at 1 as drawn.
bool isBlack(Rgb p) { return p.r == 0 && p.g == 0 && p.b == 0; }

// A pixel with any channel already at DARKEST or above is left alone; otherwise each channel is
// raised to at least DARKEST, so {3, 30, 10} stays and {3, 20, 10} becomes {24, 24, 24}.
Rgb lifted(Rgb p) {
    if (p.r >= DARKEST || p.g >= DARKEST || p.b >= DARKEST) return p;
    return {std::max(p.r, DARKEST), std::max(p.g, DARKEST), std::max(p.b, DARKEST)};
}

// Pixel rows and columns whose centres lie in [a, b).
int firstCentre(float a) { return static_cast<int>(std::ceil(a - 0.5f)); }

// Takes its ends in either order: 1.2..3.7 gives from = ceil(0.7) = 1 and to = ceil(3.2) = 4, so
// columns 1 to 3, whose centres 1.5, 2.5 and 3.5 lie inside; clamped to 0..width, and from >= to
// means nothing to draw.
void spanRange(const Canvas& c, float x0, float x1, int& from, int& to) {
    from = std::max(0, firstCentre(std::min(x0, x1)));
    to = std::min(c.width, firstCentre(std::max(x0, x1)));
}

// The same centre rule for rows, clamped to the canvas height.
void rowRange(const Canvas& c, float y0, float y1, int& from, int& to) {
    from = std::max(0, firstCentre(std::min(y0, y1)));
    to = std::min(c.height, firstCentre(std::max(y0, y1)));
}

// 5 x 7 glyphs, one 5-bit row per byte, top row first.
struct Glyph {
    // The character this glyph draws; findGlyph compares against it after folding lower case, so
    // only upper-case letters need entries.
    char ch;
    // Bit 0x10 is the leftmost of the five columns, as drawText reads it.
    uint8_t rows[7];
};

// Searched linearly by findGlyph; a character absent here still takes its advance but draws
// nothing, so a new glyph needs only a new entry.
constexpr Glyph FONT[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
};

// Folds only ASCII a to z before the linear search; returns nullptr for any other character not in
// FONT.
const Glyph* findGlyph(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& g : FONT)
        if (g.ch == ch) return &g;
    return nullptr;
}

}  // namespace

// The byte count is computed in size_t, so width * height * 3 is not limited by int; each
// three-byte triple then gets the fill colour.
Canvas makeCanvas(int width, int height, Rgb fill) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < c.pixels.size(); i += 3) {
        c.pixels[i] = fill.r;
        c.pixels[i + 1] = fill.g;
        c.pixels[i + 2] = fill.b;
    }
    return c;
}

// Reads outside the canvas return BLACK, so callers need not check bounds themselves.
Rgb getPixel(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return BLACK;
    // Row-major, three bytes a pixel: (2, 1) on a 10-wide canvas starts at byte (1 * 10 + 2) * 3 =
    // 36.
    const size_t i = (static_cast<size_t>(y) * c.width + x) * 3;
    return {c.pixels[i], c.pixels[i + 1], c.pixels[i + 2]};
}

// Writes outside the canvas are ignored, which every fill relies on as its last guard.
void setPixel(Canvas& c, int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    const size_t i = (static_cast<size_t>(y) * c.width + x) * 3;
    c.pixels[i] = colour.r;
    c.pixels[i + 1] = colour.g;
    c.pixels[i + 2] = colour.b;
}

// t is clamped first, so gradients never extrapolate; the channels promote to int, so a darker b
// works: mixing 200 towards 0 at t = 0.25 gives 150.
Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t), clampByte(a.b + (b.b - a.b) * t)};
}

// Channels above 255 after scaling saturate rather than wrap.
Rgb scale(Rgb a, float factor) { return {clampByte(a.r * factor), clampByte(a.g * factor), clampByte(a.b * factor)}; }

// Corners may come in any order; fillRect(c, 0, 0, 2.4, 1) covers columns 0 and 1 of row 0, since
// only those centres lie inside.
void fillRect(Canvas& c, float x0, float y0, float x1, float y1, Rgb colour) {
    int xa, xb, ya, yb;
    spanRange(c, x0, x1, xa, xb);
    rowRange(c, y0, y1, ya, yb);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) setPixel(c, x, y, colour);
}

// Each row takes one colour, sampled at its centre's fraction of the height: four rows from y0 = 0
// use t = 0.125, 0.375, 0.625 and 0.875, never exactly top or bottom.
void fillGradientV(Canvas& c, float x0, float y0, float x1, float y1, Rgb top, Rgb bottom) {
    int xa, xb, ya, yb;
    spanRange(c, x0, x1, xa, xb);
    rowRange(c, y0, y1, ya, yb);
    // At least 1, so a zero-height rectangle does not divide by zero.
    const float span = std::max(1.0f, std::fabs(y1 - y0));
    for (int y = ya; y < yb; ++y) {
        const Rgb colour = mix(top, bottom, (y + 0.5f - std::min(y0, y1)) / span);
        for (int x = xa; x < xb; ++x) setPixel(c, x, y, colour);
    }
}

// Runs column by column so that each column's colour is computed once.
void fillGradientH(Canvas& c, float x0, float y0, float x1, float y1, Rgb left, Rgb right) {
    int xa, xb, ya, yb;
    spanRange(c, x0, x1, xa, xb);
    rowRange(c, y0, y1, ya, yb);
    const float span = std::max(1.0f, std::fabs(x1 - x0));
    for (int x = xa; x < xb; ++x) {
        const Rgb colour = mix(left, right, (x + 0.5f - std::min(x0, x1)) / span);
        for (int y = ya; y < yb; ++y) setPixel(c, x, y, colour);
    }
}

// Passes the same colour as light and dark, so every pixel inside gets exactly that colour.
void fillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb colour) {
    fillShadedEllipse(c, cx, cy, rx, ry, colour, colour);
}

// Tests each pixel centre in the bounding box against the unit circle in radius-scaled
// coordinates. The shade is the distance from the light point divided by 1 + its distance from the
// centre, which is the farthest any rim point can be from it. With the light at the centre, the
// centre gets d = 0 and the rim d = 1.
void fillShadedEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb light, Rgb dark, float lx, float ly) {
    // Zero or negative radii draw nothing, which also keeps the divisions below finite.
    if (rx <= 0 || ry <= 0) return;
    int xa, xb, ya, yb;
    spanRange(c, cx - rx, cx + rx, xa, xb);
    rowRange(c, cy - ry, cy + ry, ya, yb);
    for (int y = ya; y < yb; ++y) {
        for (int x = xa; x < xb; ++x) {
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) continue;
            const float d = std::hypot(dx - lx, dy - ly) / (1.0f + std::hypot(lx, ly));
            setPixel(c, x, y, mix(light, dark, d));
        }
    }
}

// Scanline fill with the even-odd rule: each row's centre line is crossed with every edge,
// including the closing edge from the last point to the first; the crossings are sorted and filled
// in pairs. Fewer than three points draw nothing.
void fillPolygon(Canvas& c, const std::vector<Point>& points, Rgb colour) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int ya, yb;
    rowRange(c, minY, maxY, ya, yb);
    std::vector<float> crossings;
    for (int y = ya; y < yb; ++y) {
        const float sy = y + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Lower end included and upper excluded, so a vertex on the scanline is counted once,
            // and horizontal edges never pass, which also avoids dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // With an odd number of crossings, the last one is left unpaired and unused.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int xa, xb;
            spanRange(c, crossings[i], crossings[i + 1], xa, xb);
            for (int x = xa; x < xb; ++x) setPixel(c, x, y, colour);
        }
    }
}

// A rectangle offset by half the thickness along the segment's normal, with a round disc on each
// end; a zero-length line is a single disc of diameter thickness.
void fillLine(Canvas& c, float x0, float y0, float x1, float y1, float thickness, Rgb colour) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const float r = thickness / 2;
    if (len > 0) {
        // The unit normal scaled to half the thickness: from (0, 0) to (10, 0) with thickness 4 it
        // is (0, 2).
        const float nx = -(y1 - y0) / len * r;
        const float ny = (x1 - x0) / len * r;
        fillPolygon(c, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
    }
    fillEllipse(c, x0, y0, r, r, colour);
    fillEllipse(c, x1, y1, r, r, colour);
}

// Makes 2 * spikes points alternating outer radius r1 (even i) and inner r0, pi / spikes apart
// from angle turn: 5 spikes give 10 points 36 degrees apart, with a tip at turn. Fewer than two
// spikes give under three points, which fillPolygon ignores.
void fillStar(Canvas& c, float cx, float cy, float r0, float r1, int spikes, float turn, Rgb colour) {
    std::vector<Point> pts;
    const float pi = 3.14159265f;
    for (int i = 0; i < spikes * 2; ++i) {
        const float a = turn + pi * i / spikes;
        const float r = (i % 2 == 0) ? r1 : r0;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    fillPolygon(c, pts, colour);
}

// Each character advances 6 font pixels (5 columns and a gap) times size, minus the trailing gap:
// "AB" at size 2 is 2 * 6 * 2 - 2 = 22.
int textWidth(std::string_view text, int size) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * size - size;
}

void drawText(Canvas& c, int x, int y, std::string_view text, int size, Rgb colour) {
    for (char ch : text) {
        if (const Glyph* g = findGlyph(ch)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col))
                        fillRect(c, x + col * size, y + row * size, x + (col + 1) * size, y + (row + 1) * size, colour);
        }
        // Advances even for characters without a glyph, matching textWidth.
        x += 6 * size;
    }
}

// Stamps the text in the outline colour at the eight offsets one size step away, then draws the
// main colour on top; reversing the order would hide the text under its outline.
void drawLabel(Canvas& c, int cx, int y, std::string_view text, int size, Rgb colour, Rgb outline) {
    const int x = cx - textWidth(text, size) / 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) drawText(c, x + dx * size, y + dy * size, text, size, outline);
    drawText(c, x, y, text, size, colour);
}

// Works block by block: first counts the non-black pixels, then either clears the whole block or
// fills its black pixels with rim and lifts every pixel. Blocks do not overlap, so one block's
// writes never change another block's count.
void finishSprite(Canvas& c, Rgb rim) {
    for (int by = 0; by < c.height; by += BLOCK) {
        for (int bx = 0; bx < c.width; bx += BLOCK) {
            const int ex = std::min(c.width, bx + BLOCK);
            const int ey = std::min(c.height, by + BLOCK);
            int drawn = 0;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) drawn += isBlack(getPixel(c, x, y)) ? 0 : 1;
            // A block with 11 drawn pixels is erased and one with 12 is kept, its other 52 taking
            // the rim colour; partial edge blocks must reach the same count with fewer pixels.
            const bool keep = drawn >= BLOCK_KEEP_PIXELS;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    const Rgb p = getPixel(c, x, y);
                    if (!keep)
                        setPixel(c, x, y, BLACK);
                    else
                        setPixel(c, x, y, lifted(isBlack(p) ? rim : p));
                }
            }
        }
    }
}

// Lifts every pixel with no block test, so afterwards no pixel has all three channels below
// DARKEST.
void finishOpaque(Canvas& c) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) setPixel(c, x, y, lifted(getPixel(c, x, y)));
}
