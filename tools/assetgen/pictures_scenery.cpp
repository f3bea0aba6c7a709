// Corridor backgrounds, walls, doors and pipes, the panel, the frame, the
// title and the pictures that are loaded but never shown.
#include "assetgen/painters.h"

#include <cmath>

namespace {

// Each pair is a near and a far tone that a surface blends between with depth. open is the colour
// of the hall seen where a side wall is missing.
struct Tones {
    Rgb ceilingNear, ceilingFar, floorNear, floorFar, wallNear, wallFar, open;
};

constexpr Tones DUNGEON{{84, 92, 124}, {44, 48, 70}, {140, 110, 80}, {66, 54, 44},
                        {134, 130, 150}, {70, 68, 84}, {52, 52, 72}};
constexpr Tones EMBER{{124, 70, 64}, {64, 36, 40}, {150, 100, 70}, {70, 44, 36},
                      {160, 110, 100}, {80, 50, 50}, {70, 40, 44}};

// The corridor seen from the near end: the far opening spans x viewX0..viewX1
// of the 460-pixel view and the rows of the far wall of a one-cell corridor;
// a side without its wall opens into the hall.
void corridorScene(Canvas& c, float viewX0, float viewX1, bool leftWall, bool rightWall, const Tones& t,
                   const char* label) {
    // s is used for both width and height, so the scene is laid out as a square.
    const float s = fw(c);
    // The far opening is given in a 460-pixel reference view and scaled to s. For s 230 and the
    // corridor's 190..270, it spans x 95..135 and y 95..135.
    const float fx0 = s * viewX0 / 460, fx1 = s * viewX1 / 460;
    const float fy0 = s * 190 / 460, fy1 = s * 270 / 460, vx = s / 2, vy = s / 2;
    // The open tone and the pillar row are painted first; ceiling, floor and walls then cover them
    // where they exist.
    fillRect(c, 0, 0, s, s, t.open);
    // Far hall beyond the open sides: a row of pillars.
    for (float x = 6; x < s; x += 28) fillRect(c, x, fy0, x + 10, fy1, mix(t.open, t.wallNear, 0.4f));
    // Where a wall is missing, the ceiling and floor edges run to the canvas border instead of
    // converging on the far opening.
    const float cl = leftWall ? fx0 : 0, cr = rightWall ? fx1 : s;
    // Ceiling and floor, shaded from near to far.
    for (int y = 0; y < static_cast<int>(fy0); ++y) {
        // k runs from 0 at the top row to nearly 1 at fy0. Each row spans from cl·k to s − (s −
        // cr)·k, so the band narrows from the full width to the opening.
        const float k = y / fy0;
        fillRect(c, cl * k, y, s - (s - cr) * k, y + 1, mix(t.ceilingNear, t.ceilingFar, k));
    }
    for (int y = static_cast<int>(fy1); y < c.height; ++y) {
        // On the floor, k is 1 at fy1 and falls to 0 at the bottom row, so near rows are wide and
        // get the near tone.
        const float k = (s - y) / (s - fy1);
        fillRect(c, cl * k, y, s - (s - cr) * k, y + 1, mix(t.floorNear, t.floorFar, k));
    }
    // Floor joints running to the vanishing point.
    for (float xb = -s; xb <= 2 * s; xb += s / 6) {
        // Each joint starts at x xb on the bottom row and meets the far floor row fy1 along a line
        // through the vanishing point (vx, vy). For s 460, xb 0 gives xt = 230 − 230·40/230 = 190,
        // exactly the far left corner. Starting at −s and stopping at 2s lets the outer joints
        // reach the canvas corners.
        const float xt = vx + (xb - vx) * (fy1 - vy) / (s - vy);
        fillLine(c, xb, s, xt, fy1, 1.5f, mix(t.floorFar, t.floorNear, 0.3f));
    }
    fillRect(c, fx0, fy0, fx1, fy1, t.wallFar);
    auto wall = [&](bool left) {
        const float x0 = left ? 0 : s, x1 = left ? fx0 : fx1;
        // The wall is cut into 64 vertical slices. Each is a quad from the near edge (full height)
        // toward the far edge (fy0..fy1), shaded by its near side, which gives a stepped gradient.
        for (int i = 0; i < 64; ++i) {
            const float k0 = i / 64.0f, k1 = (i + 1) / 64.0f;
            const float a = x0 + (x1 - x0) * k0, b = x0 + (x1 - x0) * k1;
            fillPolygon(c, {{a, fy0 * k0}, {b, fy0 * k1}, {b, s - (s - fy1) * k1}, {a, s - (s - fy1) * k0}},
                        mix(t.wallNear, t.wallFar, k0));
        }
        for (int row = 1; row < 8; ++row) {
            // The seven course lines join y s·row/8 at the near edge to the matching fraction of
            // fy0..fy1 at the far edge.
            const float yn = s * row / 8, yf = fy0 + (fy1 - fy0) * row / 8;
            fillLine(c, x0, yn, x1, yf, 1.5f, mix(t.wallFar, OUTLINE, 0.3f));
        }
    };
    if (leftWall) wall(true);
    if (rightWall) wall(false);
    // Top right: the KO counter covers the lower left, the serious-mode slot
    // the upper left.
    drawText(c, c.width - 4 - textWidth(label, 1), 4, label, 1, mix(t.ceilingNear, WHITE, 0.5f));
}

void bricks(Canvas& c, float x0, float y0, float x1, float y1, Rgb light, Rgb dark, Rgb mortar, int rows) {
    fillRect(c, x0, y0, x1, y1, mortar);
    // Bricks are twice as wide as they are tall. Odd rows start half a brick to the left, so the
    // joints alternate.
    const float bh = (y1 - y0) / rows, bw = bh * 2;
    for (int r = 0; r < rows; ++r) {
        const float y = y0 + r * bh;
        for (float x = x0 - (r % 2) * bw / 2; x < x1; x += bw) {
            // seed is a fraction from 0 to 1 taken from the brick's x and row. It varies each
            // brick's shade without any random state, so the same call always gives the same
            // picture.
            const float seed = std::fmod(std::fabs(x * 7.3f + r * 13.1f), 1.0f);
            // Each brick is clipped to x0..x1 and inset 2 pixels on every side, leaving mortar
            // lines between bricks.
            fillGradientV(c, std::max(x, x0) + 2, y + 2, std::min(x + bw, x1) - 2, y + bh - 2, mix(light, dark, seed * 0.4f),
                          mix(light, dark, 0.5f + seed * 0.4f));
        }
    }
}

// Small and in a corner: walls are seen up to five times enlarged.
void wallLabel(Canvas& c, const char* label) { drawLabel(c, 4 + textWidth(label, 1) / 2, 4, label, 1, WHITE, OUTLINE); }

void greyBricks(Canvas& c) { bricks(c, 0, 0, fw(c), fh(c), Rgb{170, 166, 176}, Rgb{100, 96, 110}, Rgb{60, 58, 70}, 12); }

void archWall(Canvas& c, Rgb light, Rgb dark, const char* label, bool mirrored) {
    bricks(c, 0, 0, fw(c), fh(c), light, dark, scale(dark, 0.6f), 12);
    const float w = fw(c), cx = mirrored ? w * 0.62f : w * 0.38f;
    // The doorway is a circle plus a rectangle below its centre, which together make a
    // round-topped arch down to the bottom edge. The five thin dark bars over it are planks.
    fillEllipse(c, cx, fh(c) * 0.45f, w * 0.22f, w * 0.22f, Rgb{110, 72, 44});
    fillRect(c, cx - w * 0.22f, fh(c) * 0.45f, cx + w * 0.22f, fh(c), Rgb{110, 72, 44});
    for (int i = -2; i <= 2; ++i) fillRect(c, cx + i * w * 0.08f - 1, fh(c) * 0.3f, cx + i * w * 0.08f + 1, fh(c), Rgb{80, 50, 30});
    // The knob moves to the opposite side of the arch when mirrored.
    fillEllipse(c, cx + (mirrored ? -1 : 1) * w * 0.14f, fh(c) * 0.7f, 5, 5, Rgb{230, 200, 80});
    wallLabel(c, label);
}

void crestWall(Canvas& c, Rgb light, Rgb dark, const char* label, bool mirrored) {
    bricks(c, 0, 0, fw(c), fh(c), light, dark, scale(dark, 0.6f), 12);
    const float w = fw(c), cx = mirrored ? w * 0.6f : w * 0.4f;
    fillPolygon(c, {{cx - 30, 50}, {cx + 30, 50}, {cx + 30, 90}, {cx, 120}, {cx - 30, 90}}, Rgb{180, 40, 50});
    // With a start angle of −1.57, about −π/2, the five-pointed star has a point straight up.
    fillStar(c, cx, 80, 6, 16, 5, -1.57f, Rgb{250, 210, 80});
    fillLine(c, w * 0.1f, 20, w * 0.3f, 70, 3, scale(dark, 0.5f));
    fillLine(c, w * 0.3f, 70, w * 0.2f, 110, 3, scale(dark, 0.5f));
    wallLabel(c, label);
}

void hallWall(Canvas& c, Rgb banner, const char* label) {
    bricks(c, 0, 0, fw(c), fh(c), Rgb{150, 156, 180}, Rgb{90, 94, 120}, Rgb{56, 58, 76}, 8);
    for (int i = 0; i < 4; ++i) {
        // The four pillars are spread evenly from x 24 to w − 24. For w 240 they stand at 24, 88,
        // 152 and 216, and each banner hangs 24..56 pixels to the pillar's right.
        const float x = 24 + i * (fw(c) - 48) / 3;
        fillGradientH(c, x - 14, 0, x + 14, fh(c), Rgb{200, 200, 216}, Rgb{110, 110, 130});
        fillRect(c, x + 24, 16, x + 56, 80, banner);
        fillPolygon(c, {{x + 24, 80}, {x + 40, 96}, {x + 56, 80}}, banner);
    }
    wallLabel(c, label);
}

// Doors and pipes carry no label: the right wall shows them mirrored.
// Outline of a picture on the left wall: the wall between the near edge (x 0,
// full height) and the far edge (x w, the middle half).
float wallTop(float x, float w, float h) { return 0.25f * h * x / w; }
// At x 0 the wall spans 0..h; at x w it spans h/4..3h/4. Shapes whose corners follow these lines
// look fixed to the receding wall.
float wallBottom(float x, float w, float h) { return h - 0.25f * h * x / w; }

void house(Canvas& c, Rgb walls, Rgb roof, const char* label) {
    const float w = fw(c), h = fh(c);
    fillGradientV(c, 0, 0, w, h, Rgb{140, 200, 250}, Rgb{220, 240, 250});
    fillRect(c, 0, h * 0.8f, w, h, Rgb{90, 160, 80});
    fillRect(c, w * 0.2f, h * 0.4f, w * 0.8f, h * 0.85f, walls);
    fillPolygon(c, {{w * 0.12f, h * 0.42f}, {w * 0.5f, h * 0.12f}, {w * 0.88f, h * 0.42f}}, roof);
    fillRect(c, w * 0.44f, h * 0.6f, w * 0.56f, h * 0.85f, Rgb{120, 80, 50});
    fillRect(c, w * 0.26f, h * 0.5f, w * 0.38f, h * 0.62f, Rgb{250, 240, 170});
    fillRect(c, w * 0.62f, h * 0.5f, w * 0.74f, h * 0.62f, Rgb{250, 240, 170});
    drawLabel(c, c.width / 2, 10, label, 2, WHITE, OUTLINE);
}

void town(Canvas& c, Rgb skyTop, Rgb skyBottom, Rgb houses, Rgb windows, const char* label) {
    const float w = fw(c), h = fh(c);
    fillGradientV(c, 0, 0, w, h, skyTop, skyBottom);
    // Each of the eight houses gets a roof height as a fraction of the picture height, and a
    // 2-pixel gap to its right neighbour.
    const float tops[] = {0.5f, 0.38f, 0.56f, 0.3f, 0.46f, 0.6f, 0.4f, 0.52f};
    for (int i = 0; i < 8; ++i) {
        const float x0 = w * i / 8, x1 = w * (i + 1) / 8 - 2;
        // Every third house in turn is blended 0, 12 or 24 percent toward the lower sky colour for
        // depth.
        fillRect(c, x0, h * tops[i], x1, h, mix(houses, skyBottom, (i % 3) * 0.12f));
        fillPolygon(c, {{x0 - 2, h * tops[i]}, {(x0 + x1) / 2, h * tops[i] - 16}, {x1 + 2, h * tops[i]}}, scale(houses, 0.7f));
        for (float y = h * tops[i] + 10; y < h - 16; y += 20) fillRect(c, x0 + 8, y, x0 + 16, y + 8, windows);
    }
    drawLabel(c, c.width / 2, 10, label, 2, WHITE, OUTLINE);
}

void comment(Canvas& c, const char* text) {
    const float w = fw(c), h = fh(c);
    fillRect(c, 0, 0, w, h, Rgb{60, 70, 110});
    // The pale ellipse fills the dark plate, leaving a 6- and 8-pixel border, and forms a speech
    // bubble.
    fillEllipse(c, w / 2, h / 2, w / 2 - 6, h / 2 - 8, Rgb{250, 250, 240});
    drawText(c, 20, 10, "POROM:", 1, Rgb{250, 250, 240});
    drawLabel(c, c.width / 2, c.height / 2 - 10, text, 3, Rgb{200, 40, 40}, Rgb{250, 250, 240});
}

void slotPlate(Canvas& c, Rgb edge, Rgb face, const char* line1, const char* line2, Rgb text) {
    fillRect(c, 0, 0, fw(c), fh(c), edge);
    fillGradientV(c, 4, 4, fw(c) - 4, fh(c) - 4, mix(face, WHITE, 0.2f), scale(face, 0.7f));
    // A single line is centred at y 25. With a second line, the first moves up to y 12 and the
    // second goes at y 36.
    drawLabel(c, c.width / 2, line2 ? 12 : 25, line1, 2, text, OUTLINE);
    if (line2) drawLabel(c, c.width / 2, 36, line2, 2, text, OUTLINE);
}

}  // namespace

void paintBgCorridor(Canvas& c) { corridorScene(c, 190, 270, true, true, DUNGEON, "CORRIDOR"); }
// The hall has no side walls and a wide far opening. Each half-hall keeps only the wall on its own
// side.
void paintBgHall(Canvas& c) { corridorScene(c, 110, 350, false, false, DUNGEON, "HALL"); }
void paintBgHallRight(Canvas& c) { corridorScene(c, 190, 440, true, false, DUNGEON, "HALL R"); }
void paintBgHallLeft(Canvas& c) { corridorScene(c, 20, 270, false, true, DUNGEON, "HALL L"); }
void paintBattle02(Canvas& c) { corridorScene(c, 190, 270, true, true, EMBER, "BATTLE 02"); }

void paintEncounterBackdrop(Canvas& c) {
    const float s = fw(c);
    fillRect(c, 0, 0, s, fh(c), Rgb{110, 20, 30});
    // The two many-pointed stars, one inside the other, form a burst centred on the picture.
    fillStar(c, s / 2, fh(c) / 2, s * 0.2f, s * 0.9f, 18, 0, Rgb{200, 60, 40});
    fillStar(c, s / 2, fh(c) / 2, s * 0.1f, s * 0.5f, 12, 0.2f, Rgb{250, 150, 60});
    drawLabel(c, c.width / 2, 20, "ENCOUNTER!", 2, WHITE, OUTLINE);
}

void paintWallN0Z1(Canvas& c) {
    greyBricks(c);
    wallLabel(c, "N0Z1");
}

void paintWallN0Z2(Canvas& c) {
    greyBricks(c);
    const float w = fw(c);
    fillRect(c, w / 2 - 4, 70, w / 2 + 4, 110, Rgb{110, 80, 50});
    fillEllipse(c, w / 2, 58, 12, 18, Rgb{250, 150, 40});
    fillEllipse(c, w / 2, 62, 6, 10, Rgb{255, 240, 150});
    wallLabel(c, "N0Z2");
}

void paintWallN1Z1(Canvas& c) { hallWall(c, Rgb{60, 90, 190}, "HALL N1Z1"); }
void paintWallN1Z2(Canvas& c) { hallWall(c, Rgb{190, 50, 60}, "HALL N1Z2"); }

void paintWallN1Z3(Canvas& c) {
    bricks(c, 0, 0, fw(c), fh(c), Rgb{150, 170, 130}, Rgb{80, 100, 70}, Rgb{50, 64, 44}, 12);
    // The six green ellipses are moss patches, placed on three heights in turn.
    for (int i = 0; i < 6; ++i) fillEllipse(c, 20 + i * 30.0f, 10 + (i % 3) * 50.0f, 14, 8, Rgb{70, 140, 60});
    wallLabel(c, "N1Z3");
}

void paintWallN22Z1(Canvas& c) { archWall(c, Rgb{180, 160, 140}, Rgb{110, 96, 84}, "N22Z1", false); }
void paintWallN22Z1R(Canvas& c) { archWall(c, Rgb{190, 150, 130}, Rgb{120, 86, 74}, "N22Z1R", true); }
void paintWallN23Z1(Canvas& c) { crestWall(c, Rgb{160, 160, 180}, Rgb{96, 96, 116}, "N23Z1", false); }
void paintWallN23Z1R(Canvas& c) { crestWall(c, Rgb{176, 156, 180}, Rgb{106, 90, 116}, "N23Z1R", true); }

void paintWallChoice(Canvas& c) {
    greyBricks(c);
    const float w = fw(c);
    fillRect(c, w * 0.15f, 40, w * 0.85f, 120, Rgb{150, 110, 70});
    fillPolygon(c, {{w * 0.2f, 80}, {w * 0.36f, 56}, {w * 0.36f, 104}}, Rgb{250, 230, 120});
    fillPolygon(c, {{w * 0.8f, 80}, {w * 0.64f, 56}, {w * 0.64f, 104}}, Rgb{250, 230, 120});
    drawLabel(c, c.width / 2, 70, "?", 3, WHITE, OUTLINE);
    wallLabel(c, "CHOICE");
}

void paintDoor(Canvas& c) {
    const float w = fw(c), h = fh(c);
    const float x0 = w * 0.12f, x1 = w * 0.88f;
    // The door's top edge lies 30 percent of the way down the wall at each x, so it slopes with
    // the wall's perspective.
    auto top = [&](float x) { return wallTop(x, w, h) + (wallBottom(x, w, h) - wallTop(x, w, h)) * 0.3f; };
    fillPolygon(c, {{x0, top(x0)}, {x1, top(x1)}, {x1, wallBottom(x1, w, h)}, {x0, wallBottom(x0, w, h)}}, Rgb{90, 60, 40});
    const float i0 = x0 + 4, i1 = x1 - 4;
    // The inner panel is inset 4 pixels at the sides and 6 at the top, and reaches the wall's
    // bottom line.
    fillPolygon(c, {{i0, top(i0) + 6}, {i1, top(i1) + 6}, {i1, wallBottom(i1, w, h)}, {i0, wallBottom(i0, w, h)}},
                Rgb{170, 110, 60});
    for (int k = 1; k < 4; ++k) {
        const float x = i0 + (i1 - i0) * k / 4;
        fillLine(c, x, top(x) + 6, x, wallBottom(x, w, h), 1.5f, Rgb{110, 70, 40});
    }
    fillEllipse(c, i1 - 8, (top(i1) + wallBottom(i1, w, h)) / 2, 3, 4, Rgb{240, 210, 80});
}

void paintPipe(Canvas& c) {
    const float w = fw(c), h = fh(c);
    const float x0 = w * 0.3f, x1 = w * 0.7f;
    // The pipe spans the full wall height between x 0.3w and 0.7w. A light strip near its left
    // edge gives the highlight.
    fillPolygon(c, {{x0, wallTop(x0, w, h)}, {x1, wallTop(x1, w, h)}, {x1, wallBottom(x1, w, h)}, {x0, wallBottom(x0, w, h)}},
                Rgb{90, 130, 120});
    fillPolygon(c, {{x0 + 3, wallTop(x0, w, h)}, {x0 + 8, wallTop(x0 + 8, w, h)}, {x0 + 8, wallBottom(x0 + 8, w, h)},
                    {x0 + 3, wallBottom(x0, w, h)}},
                Rgb{180, 220, 210});
    for (int k = 1; k < 4; ++k) {
        const float yNear = h * k / 4;
        // The band offset (1 − 2·yNear/h)·−4 moves the bands apart from the middle: k 1 shifts up
        // 2, k 2 stays put, and k 3 shifts down 2.
        fillRect(c, x0 - 4, yNear - 5 + (1 - yNear / h * 2) * -4, x1 + 4, yNear + 5 + (1 - yNear / h * 2) * -4,
                 Rgb{130, 150, 150});
    }
}

void paintDoor2(Canvas& c) {
    greyBricks(c);
    const float w = fw(c), h = fh(c);
    // The dark frame goes first, and the two lighter leaves inside it leave a frame border and a
    // centre gap.
    fillRect(c, w * 0.2f, h * 0.2f, w * 0.8f, h, Rgb{100, 66, 40});
    fillRect(c, w * 0.23f, h * 0.24f, w * 0.49f, h, Rgb{160, 104, 60});
    fillRect(c, w * 0.51f, h * 0.24f, w * 0.77f, h, Rgb{160, 104, 60});
    wallLabel(c, "DOOR 2");
}

void paintHouse(Canvas& c) { house(c, Rgb{230, 210, 170}, Rgb{180, 60, 50}, "HOUSE"); }
void paintHouse2(Canvas& c) { house(c, Rgb{200, 220, 230}, Rgb{60, 90, 170}, "HOUSE 2"); }
void paintTown(Canvas& c) { town(c, Rgb{110, 170, 240}, Rgb{220, 236, 250}, Rgb{190, 150, 110}, Rgb{250, 240, 190}, "TOWN"); }
void paintTown2(Canvas& c) { town(c, Rgb{30, 34, 80}, Rgb{90, 70, 120}, Rgb{70, 64, 90}, Rgb{250, 220, 100}, "TOWN 2"); }
void paintCommentFinally(Canvas& c) { comment(c, "FINALLY!"); }
void paintCommentShowdown(Canvas& c) { comment(c, "SHOWDOWN!"); }

void paintSlotEmpty(Canvas& c) { slotPlate(c, Rgb{120, 120, 140}, Rgb{56, 60, 84}, "SLOT", nullptr, Rgb{170, 170, 190}); }
void paintSeriousSet(Canvas& c) { slotPlate(c, Rgb{240, 200, 90}, Rgb{170, 30, 40}, "SERIOUS", "SET", WHITE); }
void paintSeriousActive(Canvas& c) {
    slotPlate(c, Rgb{255, 255, 255}, Rgb{255, 170, 30}, "SERIOUS", "ON!", Rgb{255, 250, 200});
}

void paintViewFrame(Canvas& c) {
    // The frame is drawn by stretching the whole picture into each 10-pixel
    // strip, so every row and column must look like a frame seen edge-on: a
    // bevel across each axis, no black anywhere.
    auto bevel = [](float t) {
        // The bevel is bright near the start of each axis, dark near the end and slightly dark in
        // the middle band. This way each 10-pixel strip still reads as a bevelled frame.
        if (t < 0.18f) return 1.35f;
        if (t > 0.82f) return 0.62f;
        if (t > 0.44f && t < 0.56f) return 0.78f;
        return 1.0f;
    };
    const Rgb bronze{170, 130, 70};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float tx = (x + 0.5f) / c.width, ty = (y + 0.5f) / c.height;
            // The stripe toggles brightness every 6 pixels along x + y, giving diagonal bands. No
            // factor goes below 0.62 · 0.62 · 0.93, so no pixel becomes black.
            const float stripe = ((x + y) / 6) % 2 ? 1.0f : 0.93f;
            setPixel(c, x, y, scale(bronze, bevel(tx) * bevel(ty) * stripe));
        }
}

void paintPanel(Canvas& c) {
    const float w = fw(c), h = fh(c);
    fillGradientV(c, 0, 0, w, h, Rgb{64, 56, 110}, Rgb{34, 30, 66});
    for (float y = 0; y < h; y += 16) fillRect(c, 0, y, w, y + 1, Rgb{80, 72, 130});
    const float bands[][2] = {{40, 44}, {68, 72}, {197, 207}, {332, 342}, {467, 470}};
    // The band rows are given for a 480-pixel height and scaled to h. For h 240 the first band
    // covers 20..22.
    for (const auto& b : bands) fillRect(c, 0, b[0] * h / 480, w, b[1] * h / 480, Rgb{220, 180, 80});
    fillRect(c, 0, 0, 4, h, Rgb{220, 180, 80});
    // In a gold band: the queue row above it is the editor's.
    drawText(c, 8, static_cast<int>(199 * h / 480), "MENU", 1, Rgb{90, 60, 20});
}

void paintInfoPage(Canvas& c) {
    const float w = fw(c), h = fh(c);
    fillRect(c, 0, 0, w, h, Rgb{120, 200, 130});
    fillGradientV(c, 4, 4, w - 4, h - 4, Rgb{70, 150, 90}, Rgb{40, 110, 64});
    // The thin lines every 20 pixels give the page a ruled look.
    for (float y = 20; y < h; y += 20) fillRect(c, 8, y, w - 8, y + 1, Rgb{80, 160, 100});
    drawText(c, 8, static_cast<int>(h) - 14, "INFO", 1, Rgb{200, 240, 200});
}

void paintTitle(Canvas& c) {
    const float w = fw(c), h = fh(c);
    // The title screen stretches the picture to 680 pixels on a 640-pixel
    // screen: what lies right of this column is never seen.
    const float shown = w * 640 / 680;
    fillGradientV(c, 0, 0, w, h * 0.8f, Rgb{40, 70, 160}, Rgb{170, 210, 250});
    fillGradientV(c, 0, h * 0.8f, w, h, Rgb{80, 140, 80}, Rgb{40, 90, 50});
    const float clouds[][3] = {{40, 40, 22}, {70, 36, 26}, {100, 44, 18}, {180, 190, 24}, {210, 184, 30}};
    for (const auto& k : clouds) fillEllipse(c, k[0], k[1], k[2] * 1.6f, k[2] * 0.7f, Rgb{240, 244, 250});
    // The sky tower and its name, between the texts' box and the edge that shows.
    const float tower = (250 + shown) / 2;
    fillGradientH(c, tower - 23, 30, tower + 23, h * 0.86f, Rgb{200, 196, 210}, Rgb{110, 106, 130});
    fillPolygon(c, {{tower - 31, 30}, {tower, 2}, {tower + 31, 30}}, Rgb{150, 60, 70});
    for (float y = 50; y < h * 0.8f; y += 30) fillRect(c, tower - 5, y, tower + 5, y + 12, Rgb{250, 230, 140});
    // Where the title, the name and the prompt are written: calm and dark.
    fillRect(c, 40, 66, 250, 168, Rgb{24, 30, 70});
    fillRect(c, 40, 66, 250, 68, Rgb{200, 170, 90});
    fillRect(c, 40, 166, 250, 168, Rgb{200, 170, 90});
    const char* name = "SKY TOWER";
    // The name is centred on the tower and written 14 pixels above the bottom edge.
    drawText(c, static_cast<int>(tower) - textWidth(name, 1) / 2, static_cast<int>(h) - 14, name, 1, WHITE);
}
