// Technique pictures, attack pictures and the other effects.
#include "assetgen/painters.h"

#include <cmath>

namespace {

// Single-precision pi, enough for the angles of crescents and the wobble of the tornado.
constexpr float PI = 3.14159265f;

// The hero in the lower part of a picture: his standing box scaled to the
// picture's width, its bottom on the picture's bottom.
Pen heroAtBottom(Canvas& c, float left, float width) {
    // The height keeps the hero's 128:160 design aspect; e.g. width 120 gives height 150, so in a
    // 160-tall picture his box starts at y 10.
    const float height = width * 160.0f / 128.0f;
    return penInto(c, left, fh(c) - height, width, height, 128, 160);
}

// A crescent between two circles about (cx, cy), from angle a0 to a1.
void crescent(Canvas& c, float cx, float cy, float r0, float r1, float a0, float a1, Rgb colour) {
    // The outline runs out along the outer edge and back along the inner edge, giving one closed
    // polygon for fillPolygon.
    std::vector<Point> pts;
    // 24 steps give 25 points on each edge, so 50 vertices in total.
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * i / steps;
        // The outer radius swells from r0 at both ends to r1 in the middle; e.g. at i = 12, sin(PI
        // / 2) = 1 gives r1. Both ends therefore meet the inner edge, which makes pointed tips.
        const float r = r0 + (r1 - r0) * std::sin(PI * i / steps);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // The inner edge is walked in reverse so the outline does not cross itself.
    for (int i = steps; i >= 0; --i) {
        const float a = a0 + (a1 - a0) * i / steps;
        pts.push_back({cx + r0 * std::cos(a), cy + r0 * std::sin(a)});
    }
    fillPolygon(c, pts, colour);
}

// Draws a ring without touching the pixels inside its hole: both ellipses go onto scratch canvases
// of c's size, and colour is set only where the outer mask has red and the inner one does not.
// Each call allocates two full-size canvases and visits every pixel.
void ring(Canvas& c, float cx, float cy, float rx, float ry, float thickness, Rgb colour) {
    Canvas inner = makeCanvas(c.width, c.height);
    // The inner ellipse shrinks both radii by thickness; e.g. rx 58 and thickness 8 leave an inner
    // rx of 50.
    fillEllipse(inner, cx, cy, rx - thickness, ry - thickness, WHITE);
    Canvas outer = makeCanvas(c.width, c.height);
    fillEllipse(outer, cx, cy, rx, ry, WHITE);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (getPixel(outer, x, y).r && !getPixel(inner, x, y).r) setPixel(c, x, y, colour);
}

// A flame tongue standing on (x, y) with the given width and height.
void flame(Canvas& c, float x, float y, float w, float h, Rgb outer, Rgb inner) {
    // Outer tongue: its base spans x ± w/2 at y and its tip is at (x, y - h), with the right
    // shoulder lower than the left. The inner core is half as wide and reaches 0.6 of the height.
    fillPolygon(c, {{x - w / 2, y}, {x - w / 2.2f, y - h * 0.45f}, {x - w * 0.1f, y - h * 0.7f}, {x, y - h},
                    {x + w * 0.25f, y - h * 0.6f}, {x + w / 2, y - h * 0.35f}, {x + w / 2, y}},
                outer);
    fillPolygon(c, {{x - w / 4, y}, {x - w / 5, y - h * 0.35f}, {x, y - h * 0.6f}, {x + w / 5, y - h * 0.35f},
                    {x + w / 4, y}},
                inner);
}

// A zigzag from y0 down to a point at y1, w wide about x; the core keeps the same heights but has
// every x squeezed to 45% of its distance from x.
void bolt(Canvas& c, float x, float y0, float y1, float w, Rgb outer, Rgb core) {
    const float h = y1 - y0;
    const std::vector<Point> zig = {{x + w * 0.1f, y0},         {x - w * 0.5f, y0 + h * 0.45f},
                                    {x + w * 0.05f, y0 + h * 0.45f}, {x - w * 0.3f, y1},
                                    {x + w * 0.5f, y0 + h * 0.38f},  {x - w * 0.05f, y0 + h * 0.38f},
                                    {x + w * 0.45f, y0}};
    fillPolygon(c, zig, outer);
    std::vector<Point> in;
    for (const Point& p : zig) in.push_back({x + (p.x - x) * 0.45f, p.y});
    fillPolygon(c, in, core);
}

void sword(const Pen& p, float x0, float y0, float x1, float y1, Rgb blade) {
    // The blade runs from the hilt (x0, y0) to the tip (x1, y1); thickness is in design units and
    // the pen scales it.
    p.line(x0, y0, x1, y1, 8, blade);
    const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // (nx, ny) is the blade direction turned a quarter turn and scaled to 12, so the cross-guard
    // is 24 long and centred on the hilt. E.g. hilt (52, 20) and tip (52, 6): dx 0, dy -14, len
    // 14, nx 12, ny 0, so the guard runs from x 40 to 64 at y 20.
    const float nx = -dy / len * 12, ny = dx / len * 12;
    p.line(x0 - nx, y0 - ny, x0 + nx, y0 + ny, 6, Rgb{230, 190, 60});
    // The grip goes 14 units back from the hilt, away from the tip; in the example above it runs
    // from (52, 20) to (52, 34).
    p.line(x0, y0, x0 - dx / len * 14, y0 - dy / len * 14, 6, Rgb{140, 90, 50});
}

void swordWindup(Canvas& c, Rgb blade, const char* label) {
    // The hero fills the picture's width with arms raised, and the sword is drawn over him from
    // 140 above the bottom up to y 6.
    drawHero(heroAtBottom(c, 0, fw(c)), HeroPose::ArmsUp);
    const Pen p = plainPen(c);
    sword(p, fw(c) / 2, fh(c) - 140, fw(c) / 2, 6, blade);
    drawLabel(c, c.width / 2, c.height - 24, label, 1, WHITE, OUTLINE);
}

void swordSwing(Canvas& c, Rgb blade, Rgb arc, const char* label) {
    // Fixed coordinates made for the 224 x 168 swing pictures. The coloured arc comes first and
    // the white, narrower crescent over it, so the hero and the blade drawn later cover both.
    crescent(c, 70, 200, 110, 150, -1.75f, -0.05f, arc);
    crescent(c, 70, 200, 118, 138, -1.6f, -0.2f, WHITE);
    // A 128 x 160 box at y 8 puts the hero's feet on y 168, the bottom of a 168-tall picture.
    drawHero(penInto(c, 0, 8, 128, 160, 128, 160), HeroPose::Stand);
    sword(plainPen(c), 104, 92, 210, 40, blade);
    drawLabel(c, 160, 140, label, 2, WHITE, OUTLINE);
}

void aura(Canvas& c, Rgb outer, Rgb inner) {
    // Every vertex is a fraction of the canvas size, so the same flame-shaped silhouette fits any
    // picture; the outer shape has five peaks and the inner one a single peak.
    const float w = fw(c), h = fh(c);
    fillPolygon(c, {{w * 0.06f, h}, {w * 0.02f, h * 0.55f}, {w * 0.2f, h * 0.3f}, {w * 0.3f, h * 0.12f}, {w * 0.42f, h * 0.26f},
                    {w * 0.5f, h * 0.02f}, {w * 0.6f, h * 0.24f}, {w * 0.72f, h * 0.1f}, {w * 0.8f, h * 0.3f},
                    {w * 0.98f, h * 0.55f}, {w * 0.94f, h}},
                outer);
    fillPolygon(c, {{w * 0.2f, h}, {w * 0.16f, h * 0.62f}, {w * 0.34f, h * 0.4f}, {w * 0.5f, h * 0.2f},
                    {w * 0.66f, h * 0.4f}, {w * 0.84f, h * 0.62f}, {w * 0.8f, h}},
                inner);
}

}  // namespace

void paintHitSpark(Canvas& c) {
    // The plain pen works in canvas pixels: two stars with different spike counts and turns, then
    // a white core over their centre.
    const Pen p = plainPen(c);
    p.star(64, 84, 30, 62, 10, 0.1f, Rgb{250, 120, 40});
    p.star(64, 84, 22, 44, 8, 0.5f, Rgb{255, 220, 60});
    p.ellipse(64, 84, 16, 16, WHITE);
    drawLabel(c, 64, 132, "HIT!", 2, WHITE, Rgb{200, 60, 20});
}

// The plain and drain versions of a technique share one layout and differ only in colours and
// label.
void paintSwordWindup(Canvas& c) { swordWindup(c, Rgb{220, 230, 245}, "SWORD"); }
void paintDrainSwordWindup(Canvas& c) { swordWindup(c, Rgb{150, 240, 170}, "DRAIN"); }
void paintSwordSwing(Canvas& c) { swordSwing(c, Rgb{220, 230, 245}, Rgb{150, 220, 255}, "SLASH"); }
void paintDrainSwordSwing(Canvas& c) { swordSwing(c, Rgb{150, 240, 170}, Rgb{190, 110, 240}, "DRAIN"); }

void paintLaser(Canvas& c) {
    const float w = fw(c);
    // The beam narrows from the top edge down to y 150. In a 120-wide picture the outer beam spans
    // x 33.6 to 86.4 at the top and 43.2 to 76.8 at its base.
    fillPolygon(c, {{w * 0.36f, 150}, {w * 0.28f, 0}, {w * 0.72f, 0}, {w * 0.64f, 150}}, Rgb{80, 200, 255});
    fillPolygon(c, {{w * 0.45f, 150}, {w * 0.42f, 0}, {w * 0.58f, 0}, {w * 0.55f, 150}}, Rgb{230, 250, 255});
    plainPen(c).ellipse(w / 2, 148, 22, 14, Rgb{160, 230, 255});
    // Drawn after the beam, so the hero covers whatever part of the beam reaches his box; in a
    // 240-tall picture his box starts at y 90.
    drawHero(heroAtBottom(c, 0, w), HeroPose::ArmsUp);
    drawLabel(c, c.width / 2, 40, "LASER", 2, WHITE, Rgb{20, 90, 160});
}

void paintChangeFire(Canvas& c) {
    const Rgb red{230, 60, 30}, yellow{255, 220, 80};
    // The back row is five flames at x 20 to 100 that alternate between 110 and 150 tall; the
    // front row of four short flames comes after the hero so it covers his feet.
    for (int i = 0; i < 5; ++i) flame(c, 20 + i * 20.0f, fh(c), 24, 110 + (i % 2) * 40.0f, red, yellow);
    drawHero(heroAtBottom(c, 8, fw(c) - 16), HeroPose::Stand);
    for (int i = 0; i < 4; ++i) flame(c, 18 + i * 28.0f, fh(c), 22, 50, Rgb{250, 130, 40}, yellow);
    drawLabel(c, c.width / 2, 12, "FIRE", 2, WHITE, Rgb{160, 30, 20});
}

void paintChangeWater(Canvas& c) {
    const float w = fw(c), h = fh(c);
    fillEllipse(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2, Rgb{40, 90, 170});
    drawHero(heroAtBottom(c, 12, w - 24), HeroPose::Stand);
    // The ring lies on the edge of the blue ellipse and is drawn after the hero, so it covers any
    // part of him that crosses the rim.
    ring(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 8, Rgb{140, 210, 255});
    for (int i = 0; i < 4; ++i) fillEllipse(c, 24 + i * 24.0f, h - 10, 16, 8, Rgb{90, 170, 250});
    fillEllipse(c, 30, 40, 6, 6, WHITE);
    fillEllipse(c, 90, 60, 5, 5, WHITE);
    drawLabel(c, c.width / 2, 14, "WATER", 2, WHITE, Rgb{20, 60, 140});
}

void paintThunder(Canvas& c) {
    const float w = fw(c);
    // Two bolts from the top edge, ending at y 120 and y 100, drawn before the hero so he stands
    // in front of them.
    bolt(c, w * 0.3f, 0, 120, 50, Rgb{250, 220, 40}, WHITE);
    bolt(c, w * 0.72f, 0, 100, 40, Rgb{250, 200, 40}, WHITE);
    drawHero(heroAtBottom(c, 0, w), HeroPose::ArmsUp);
    drawLabel(c, c.width / 2, 8, "THUNDER", 2, WHITE, Rgb{120, 90, 10});
}

void paintThunderCutIn(Canvas& c) {
    // A single bolt fills the full height and 90% of the width, with the label stacked down its
    // middle.
    bolt(c, fw(c) / 2, 0, fh(c), fw(c) * 0.9f, Rgb{250, 220, 40}, WHITE);
    drawVerticalLabel(c, c.width / 2 + 4, 30, "THUNDER", 2, Rgb{120, 90, 10}, Rgb{255, 240, 150});
}

void paintAirShot(Canvas& c) {
    const float w = fw(c);
    for (int i = 0; i < 3; ++i)
        ring(c, w / 2, 30 + i * 22.0f, 22 + i * 12.0f, 10 + i * 6.0f, 5, mix(Rgb{250, 255, 255}, Rgb{120, 210, 240}, i / 2.0f));
    drawHero(heroAtBottom(c, 10, w - 20), HeroPose::ArmsUp);
    drawLabel(c, c.width / 2, 96, "AIR", 2, WHITE, Rgb{30, 100, 140});
}

void paintLifeDrain(Canvas& c) {
    const float w = fw(c);
    aura(c, Rgb{120, 40, 160}, Rgb{170, 80, 210});
    drawHero(heroAtBottom(c, 16, w - 32), HeroPose::ArmsUp);
    // Each orb is {x, y, radius} in canvas pixels, drawn after the hero so the orbs sit in front
    // of him.
    const float orbs[][3] = {{20, 20, 8}, {110, 30, 9}, {60, 10, 7}, {30, 60, 6}, {120, 70, 7}};
    for (const auto& o : orbs) fillShadedEllipse(c, o[0], o[1], o[2], o[2], Rgb{255, 140, 140}, Rgb{180, 20, 40});
    drawLabel(c, c.width / 2, 40, "DRAIN", 2, WHITE, Rgb{80, 20, 100});
}

void paintChargeEnergy(Canvas& c) {
    const float w = fw(c);
    aura(c, Rgb{230, 160, 30}, Rgb{255, 230, 110});
    drawHero(heroAtBottom(c, 16, w - 32), HeroPose::ArmsUp);
    // Two four-point white sparkles, inner radius 4 and outer radius 12.
    fillStar(c, 24, 24, 4, 12, 4, 0, WHITE);
    fillStar(c, 120, 44, 4, 12, 4, 0, WHITE);
    drawLabel(c, c.width / 2, 40, "CHARGE", 2, WHITE, Rgb{150, 90, 10});
}

void paintRocketLauncher(Canvas& c) {
    const float w = fw(c);
    // Fixed coordinates made for the 128 x 224 picture, where the hero's 160-tall box starts at y
    // 64.
    const Pen hero = heroAtBottom(c, 0, w);
    drawHero(hero, HeroPose::Stand);
    const Pen p = plainPen(c);
    // Flame trail from the tube up to the rocket.
    fillPolygon(c, {{82, 112}, {70, 60}, {84, 50}, {98, 60}, {94, 112}}, Rgb{250, 140, 40});
    fillPolygon(c, {{85, 100}, {80, 64}, {84, 56}, {90, 64}, {90, 100}}, Rgb{255, 230, 120});
    // The rocket is drawn after the flame polygons, so its body, nose and fins cover the flame's
    // top; the launch tube is drawn last over the hero.
    p.rect(74, 14, 94, 50, Rgb{240, 240, 240});
    p.poly({{74, 14}, {84, 0}, {94, 14}}, Rgb{220, 40, 40});
    p.poly({{74, 40}, {66, 54}, {74, 50}}, Rgb{220, 40, 40});
    p.poly({{94, 40}, {102, 54}, {94, 50}}, Rgb{220, 40, 40});
    p.line(94, 180, 84, 108, 18, Rgb{90, 110, 60});
    drawLabel(c, 40, 40, "ROCKET", 1, WHITE, OUTLINE);
}

void paintBossClaw(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        // Three parallel slashes 80 apart, each a dark red quadrilateral with a pale stripe inside
        // it.
        const float x = 70 + i * 80.0f;
        fillPolygon(c, {{x, 20}, {x + 30, 14}, {x + 150, 280}, {x + 110, 290}}, Rgb{200, 30, 40});
        fillPolygon(c, {{x + 14, 30}, {x + 26, 28}, {x + 134, 274}, {x + 120, 276}}, Rgb{255, 220, 220});
    }
    drawLabel(c, 180, 140, "CLAW", 4, WHITE, Rgb{120, 10, 20});
}

void paintBossFire(Canvas& c) {
    const float w = fw(c), h = fh(c);
    // Seven flames 45 apart starting at x 40, with heights cycling through 200, 240 and 280; the
    // glow ellipse drawn after them covers their middle.
    for (int i = 0; i < 7; ++i) flame(c, 40 + i * 45.0f, h - 20, 70, 200 + (i % 3) * 40.0f, Rgb{220, 50, 20}, Rgb{250, 150, 40});
    fillShadedEllipse(c, w / 2, h * 0.62f, w * 0.36f, h * 0.3f, Rgb{255, 250, 200}, Rgb{250, 120, 30}, 0, 0);
    drawLabel(c, c.width / 2, c.height * 55 / 100, "FIRE", 4, WHITE, Rgb{170, 40, 10});
}

void paintBossTornado(Canvas& c) {
    const float w = fw(c), h = fh(c);
    for (int i = 0; i < 9; ++i) {
        // t runs 0 to 1 in steps of 1/8. The centre swings by sin(5t) * 30 and y goes from 40 down
        // to h - 40. In the 504 x 336 picture rx shrinks from about 232 to 50 and ry from 30 to
        // 20.
        const float t = i / 8.0f;
        const float cx = w / 2 + std::sin(t * 5) * 30;
        fillShadedEllipse(c, cx, 40 + t * (h - 80), w * (0.46f - 0.36f * t), 30 - 10 * t, Rgb{210, 230, 220},
                          Rgb{90, 120, 110}, 0.3f, -0.6f);
    }
    // Six white streaks and two brown debris blocks are drawn over the funnel.
    for (int i = 0; i < 6; ++i) fillLine(c, 40 + i * 70.0f, 60 + i * 30.0f, 120 + i * 60.0f, 40 + i * 34.0f, 5, WHITE);
    fillRect(c, 60, 260, 84, 276, Rgb{140, 100, 70});
    fillRect(c, 420, 200, 440, 214, Rgb{140, 100, 70});
    drawLabel(c, c.width / 2, 120, "TORNADO", 4, WHITE, Rgb{40, 70, 60});
}

void paintBossSpecial(Canvas& c) {
    const float w = fw(c);
    // The centre is (w/2, w/2) and the radii are fractions of the width, which matches the
    // picture's centre only because its table row is square (240 x 240).
    fillStar(c, w / 2, w / 2, w * 0.2f, w * 0.5f, 16, 0.1f, Rgb{250, 120, 240});
    fillStar(c, w / 2, w / 2, w * 0.16f, w * 0.4f, 12, 0.3f, Rgb{255, 240, 120});
    fillEllipse(c, w / 2, w / 2, w * 0.18f, w * 0.18f, WHITE);
    drawLabel(c, c.width / 2, c.height / 2 - 7, "SPECIAL", 2, Rgb{200, 40, 160}, WHITE);
}

void paintSpirit(Canvas& c) {
    // Only the aura and a label near the bottom; unlike the other aura pictures, no hero is drawn.
    aura(c, Rgb{240, 110, 30}, Rgb{255, 210, 80});
    drawLabel(c, c.width / 2, c.height - 30, "SPIRIT", 2, WHITE, Rgb{150, 50, 10});
}

void paintSpirit2(Canvas& c) {
    aura(c, Rgb{60, 110, 240}, Rgb{160, 220, 255});
    drawLabel(c, c.width / 2, c.height - 30, "STOCK", 2, WHITE, Rgb{20, 40, 140});
}

void paintAheadLine(Canvas& c) {
    const Pen p = plainPen(c);
    const Rgb yellow{255, 220, 40};
    const float w = fw(c), h = fh(c);
    // Corner marks of the cell ahead, clear of the picture's own corners.
    p.rect(8, 8, 40, 16, yellow);
    p.rect(8, 8, 16, 40, yellow);
    p.rect(w - 40, 8, w - 8, 16, yellow);
    p.rect(w - 16, 8, w - 8, 40, yellow);
    // A red bar 16 tall spans the width inside 8-pixel margins, with a yellow post 40 tall at each
    // end.
    p.rect(8, h - 24, w - 8, h - 8, Rgb{230, 60, 40});
    p.rect(8, h - 48, 16, h - 8, yellow);
    p.rect(w - 16, h - 48, w - 8, h - 8, yellow);
    drawLabel(c, c.width / 2, c.height - 22, "AHEAD", 1, WHITE, Rgb{140, 20, 20});
}
