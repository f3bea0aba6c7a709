// Drawing in a design space of its own: a Pen maps design coordinates onto a
// canvas (scale, offset, optional left-right mirror), so one figure can be
// drawn at any place and size.
#pragma once

#include "assetgen/raster.h"

#include <string_view>
#include <vector>

struct Pen {
    Canvas* canvas;
    float ox = 0, oy = 0;  // canvas position of design (0, 0)
    float sx = 1, sy = 1;  // canvas pixels per design unit
    bool mirror = false;   // design x grows to the left
    float mirrorWidth = 0;  // design width mirrored about

    Point at(float x, float y) const {
        const float dx = mirror ? mirrorWidth - x : x;
        return {ox + dx * sx, oy + y * sy};
    }
    void rect(float x0, float y0, float x1, float y1, Rgb c) const {
        const Point a = at(x0, y0), b = at(x1, y1);
        fillRect(*canvas, a.x, a.y, b.x, b.y, c);
    }
    void gradientV(float x0, float y0, float x1, float y1, Rgb top, Rgb bottom) const {
        const Point a = at(x0, y0), b = at(x1, y1);
        fillGradientV(*canvas, a.x, a.y, b.x, b.y, top, bottom);
    }
    void ellipse(float cx, float cy, float rx, float ry, Rgb c) const {
        const Point p = at(cx, cy);
        fillEllipse(*canvas, p.x, p.y, rx * sx, ry * sy, c);
    }
    void shaded(float cx, float cy, float rx, float ry, Rgb light, Rgb dark, float lx = -0.4f, float ly = -0.45f) const {
        const Point p = at(cx, cy);
        fillShadedEllipse(*canvas, p.x, p.y, rx * sx, ry * sy, light, dark, mirror ? -lx : lx, ly);
    }
    void poly(std::vector<Point> pts, Rgb c) const {
        for (Point& p : pts) p = at(p.x, p.y);
        fillPolygon(*canvas, pts, c);
    }
    void line(float x0, float y0, float x1, float y1, float thickness, Rgb c) const {
        const Point a = at(x0, y0), b = at(x1, y1);
        fillLine(*canvas, a.x, a.y, b.x, b.y, thickness * (sx + sy) / 2, c);
    }
    void star(float cx, float cy, float r0, float r1, int spikes, float turn, Rgb c) const {
        const Point p = at(cx, cy);
        fillStar(*canvas, p.x, p.y, r0 * sx, r1 * sx, spikes, turn, c);
    }
};

// A pen that draws a design of size (dw, dh) into the canvas box (x, y, w, h).
inline Pen penInto(Canvas& c, float x, float y, float w, float h, float dw, float dh, bool mirror = false) {
    Pen p{&c};
    p.ox = x;
    p.oy = y;
    p.sx = w / dw;
    p.sy = h / dh;
    p.mirror = mirror;
    p.mirrorWidth = dw;
    return p;
}
inline Pen plainPen(Canvas& c) { return Pen{&c}; }
