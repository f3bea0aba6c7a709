// A small software rasteriser for the placeholder pictures: an RGB buffer
// with filled shapes, gradients and a built-in 5 x 7 bitmap font.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};

struct Point {
    float x, y;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGB, row by row
};

Canvas makeCanvas(int width, int height, Rgb fill = BLACK);
Rgb getPixel(const Canvas& c, int x, int y);
void setPixel(Canvas& c, int x, int y, Rgb colour);

Rgb mix(Rgb a, Rgb b, float t);  // t 0 gives a, 1 gives b
Rgb scale(Rgb a, float factor);   // brightness, clamped

// Shapes are filled where the pixel centre lies inside.
void fillRect(Canvas& c, float x0, float y0, float x1, float y1, Rgb colour);
void fillGradientV(Canvas& c, float x0, float y0, float x1, float y1, Rgb top, Rgb bottom);
void fillGradientH(Canvas& c, float x0, float y0, float x1, float y1, Rgb left, Rgb right);
void fillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb colour);
// An ellipse lit from (lx, ly) (relative -1..1 inside the ellipse): colour
// runs from light at that point to dark at the far rim.
void fillShadedEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb light, Rgb dark, float lx = -0.4f,
                       float ly = -0.45f);
void fillPolygon(Canvas& c, const std::vector<Point>& points, Rgb colour);
void fillLine(Canvas& c, float x0, float y0, float x1, float y1, float thickness, Rgb colour);
// A ring of n spikes between inner radius r0 and outer radius r1.
void fillStar(Canvas& c, float cx, float cy, float r0, float r1, int spikes, float turn, Rgb colour);

// Text in the built-in font: each font pixel becomes a size x size square.
// Lower case is drawn as upper case; unknown characters as blanks.
int textWidth(std::string_view text, int size);
void drawText(Canvas& c, int x, int y, std::string_view text, int size, Rgb colour);
// Centred on cx, with a one-pixel-per-size outline for contrast.
void drawLabel(Canvas& c, int cx, int y, std::string_view text, int size, Rgb colour, Rgb outline);

// Sprites stand on pure black, which the game draws as transparent. The
// silhouette is snapped to the 8 x 8 blocks of the JPEG coder: a block with
// enough drawn pixels is kept whole (its gaps filled with the rim colour), any
// other block becomes pure black, so background blocks decode to exact 0 and
// no dark fringe appears. Every kept pixel is lifted clear of the colours a
// 16-bit screen would take for transparent.
void finishSprite(Canvas& c, Rgb rim);
// Pictures drawn opaque hold no near-black pixel at all.
void finishOpaque(Canvas& c);

// True when a pixel would be transparent on a 16-bit 5-6-5 screen.
inline bool isTransparent565(Rgb p) { return p.r < 8 && p.g < 4 && p.b < 8; }
