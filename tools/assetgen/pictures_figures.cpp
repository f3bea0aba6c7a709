// The hero, the enemies, the balls, the stones and the pick-ups.
#include "assetgen/painters.h"

#include <cmath>

namespace {

constexpr Rgb SKIN{240, 200, 160};
constexpr Rgb HAIR_LIGHT{236, 150, 60};
constexpr Rgb HAIR_DARK{150, 80, 30};
constexpr Rgb CAPE_LIGHT{220, 50, 50};
constexpr Rgb CAPE_DARK{130, 24, 40};
constexpr Rgb TROUSERS{50, 70, 150};
constexpr Rgb BOOTS{120, 76, 40};
constexpr Rgb SCARF{250, 210, 60};
constexpr Rgb EYE_WHITE{250, 250, 250};
constexpr Rgb PUPIL{40, 30, 40};

// Each lift raises one whole leg, trousers and boot together, by subtracting it from every y. With
// leftLift 12 the left trousers span y 96..134 and its boot sits at 136, while the right leg stays
// at 108..146 and 148.
void legs(const Pen& p, float leftLift, float rightLift) {
    p.rect(44, 108 - leftLift, 60, 146 - leftLift, TROUSERS);
    p.rect(68, 108 - rightLift, 84, 146 - rightLift, TROUSERS);
    p.ellipse(52, 148 - leftLift, 12, 8, BOOTS);
    p.ellipse(76, 148 - rightLift, 12, 8, BOOTS);
}

// A cloud of puffs that hides the figure it is drawn over.
void defeatCloud(Canvas& c, Rgb light, Rgb dark, const char* label) {
    // The rectangle passed here covers the whole canvas, and 120 by 144 is the design size. The
    // puff table and the strokes below are laid out in that 120×144 space.
    Pen p = penInto(c, 0, 0, static_cast<float>(c.width), static_cast<float>(c.height), 120, 144);
    // Each entry is {x, y, r}. The radius is used for both axes, so every puff is round. The nine
    // puffs together cover roughly the area the standing figures occupy.
    const float puffs[][3] = {{36, 40, 30}, {84, 40, 30}, {60, 28, 28}, {28, 84, 30}, {92, 84, 30},
                              {60, 72, 40}, {34, 116, 26}, {86, 116, 26}, {60, 118, 26}};
    for (const auto& f : puffs) p.shaded(f[0], f[1], f[2], f[2], light, dark);
    // The two pairs of crossing strokes form X eyes, and the small ellipse below them is the
    // mouth.
    p.line(40, 56, 52, 68, 5, PUPIL);
    p.line(52, 56, 40, 68, 5, PUPIL);
    p.line(68, 56, 80, 68, 5, PUPIL);
    p.line(80, 56, 68, 68, 5, PUPIL);
    p.ellipse(60, 86, 10, 5, PUPIL);
    // The label is placed in canvas pixels rather than through the pen. The row 98/144 of the
    // height keeps it on design row 98 whatever the canvas height: on a 288-pixel canvas it lands
    // on row 196.
    drawLabel(c, c.width / 2, c.height * 98 / 144, label, 2, WHITE, OUTLINE);
}

void ball(Canvas& c, Rgb light, Rgb dark, const char* label) {
    Pen p = plainPen(c);
    // The flat shadow is painted first so that the body, drawn next, overlaps its upper edge.
    p.ellipse(64, 136, 44, 6, Rgb{60, 60, 70});
    p.shaded(64, 82, 54, 54, light, dark);
    p.ellipse(48, 74, 9, 12, EYE_WHITE);
    p.ellipse(80, 74, 9, 12, EYE_WHITE);
    p.ellipse(50, 77, 4, 6, PUPIL);
    p.ellipse(82, 77, 4, 6, PUPIL);
    // The white highlight goes on last, above and to the left of the eyes, over the shaded body.
    p.ellipse(44, 50, 10, 6, WHITE);
    drawLabel(c, 64, 104, label, 1, WHITE, OUTLINE);
}

void brokenBall(Canvas& c, Rgb light, Rgb dark) {
    Pen p = plainPen(c);
    p.ellipse(64, 132, 56, 10, Rgb{60, 60, 70});
    // The fragments are two large shards, one dark and one light, plus a small light chip laid
    // over the left shard. All of them share the wide shadow drawn first.
    p.poly({{8, 130}, {14, 100}, {36, 84}, {56, 92}, {48, 106}, {62, 116}, {56, 132}}, dark);
    p.poly({{66, 132}, {72, 112}, {62, 98}, {80, 86}, {104, 92}, {120, 114}, {120, 132}}, light);
    p.poly({{20, 120}, {30, 100}, {44, 96}, {40, 112}}, light);
    drawLabel(c, 64, 60, "KO", 3, WHITE, OUTLINE);
}

// The hero seen from the front, as his mirage double shows him.
void mirageFigure(const Pen& p, Rgb light, Rgb dark) {
    // The robe trapezoid goes down first and the shaded torso over it. The arms, feet, head, spiky
    // hair and face follow, each covering the last.
    p.poly({{30, 60}, {90, 60}, {104, 128}, {16, 128}}, dark);
    p.shaded(60, 92, 30, 36, light, dark);
    p.ellipse(22, 86, 8, 22, light);
    p.ellipse(98, 86, 8, 22, light);
    p.rect(40, 120, 54, 138, dark);
    p.rect(66, 120, 80, 138, dark);
    p.shaded(60, 36, 26, 28, Rgb{230, 200, 250}, Rgb{150, 110, 190});
    p.poly({{32, 30}, {44, 4}, {56, 22}, {64, 2}, {74, 22}, {86, 6}, {90, 30}, {60, 20}}, dark);
    p.ellipse(49, 40, 6, 7, Rgb{255, 80, 120});
    p.ellipse(71, 40, 6, 7, Rgb{255, 80, 120});
    p.ellipse(60, 54, 8, 3, Rgb{120, 60, 140});
}

void gruntFigure(const Pen& p, bool clubUp) {
    // These colours are local because only the grunt uses them: a hide tunic, plus green skin in a
    // light and a dark tone.
    const Rgb hide{170, 120, 70}, hideDark{100, 64, 40}, skin{130, 160, 80}, skinDark{70, 100, 50};
    p.rect(36, 110, 54, 140, hideDark);
    p.rect(66, 110, 84, 140, hideDark);
    p.ellipse(44, 140, 12, 6, BOOTS);
    p.ellipse(76, 140, 12, 6, BOOTS);
    p.shaded(60, 88, 40, 36, hide, hideDark);
    p.rect(24, 104, 96, 112, Rgb{90, 60, 40});
    p.rect(54, 102, 66, 114, Rgb{220, 190, 80});
    p.line(24, 72, 12, 108, 14, skin);
    // clubUp chooses between two right-arm poses. Raised, the club points up to the top-left and
    // is held above the head. Lowered, the arm hangs and the club rests upright at the right edge.
    if (clubUp) {
        p.line(96, 72, 104, 30, 14, skin);
        p.line(104, 34, 84, 2, 12, Rgb{140, 90, 50});
        p.ellipse(82, 6, 12, 8, Rgb{160, 110, 60});
    } else {
        p.line(96, 72, 106, 104, 14, skin);
        p.line(106, 104, 112, 44, 12, Rgb{140, 90, 50});
        p.ellipse(112, 44, 10, 14, Rgb{160, 110, 60});
    }
    p.shaded(60, 42, 24, 22, skin, skinDark);
    // The dark band across the forehead is drawn over the shaded head to form a brow.
    p.rect(40, 30, 80, 36, skinDark);
    p.ellipse(50, 40, 5, 4, Rgb{255, 220, 60});
    p.ellipse(70, 40, 5, 4, Rgb{255, 220, 60});
    p.rect(50, 52, 70, 56, Rgb{90, 40, 40});
    // The two small triangles are tusks pointing up from the mouth bar.
    p.poly({{48, 56}, {52, 56}, {50, 46}}, EYE_WHITE);
    p.poly({{68, 56}, {72, 56}, {70, 46}}, EYE_WHITE);
}

// A boulder; the side stones are mirror images, each lit from the corridor.
void stone(Canvas& c, float dx, float dy, const char* label, bool mirrored) {
    // The outline, cracks and moss are all given as fractions of the canvas size, so the same
    // boulder fits any canvas.
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    Pen p = penInto(c, 0, 0, w, h, w, h, mirrored);
    const float outline[][2] = {{0.10f, 0.96f}, {0.04f, 0.62f}, {0.14f, 0.30f}, {0.36f, 0.10f},
                                {0.62f, 0.06f}, {0.86f, 0.22f}, {0.97f, 0.52f}, {0.92f, 0.96f}};
    std::vector<Point> pts;
    // The points go through p.at because fillPolygonLit takes canvas points, not a pen; this way
    // the mirror, when set, also applies to the outline. The cracks and moss are drawn through the
    // pen and mirror with it.
    for (const auto& q : outline) pts.push_back(p.at(w * q[0], h * q[1]));
    // The light direction (dx, dy) is applied in canvas space, after mirroring. The left stone
    // uses dx −1, which lights its right side, and the mirrored right stone uses dx 1, which
    // lights its left side; both face the corridor.
    fillPolygonLit(c, pts, Rgb{200, 196, 184}, Rgb{80, 76, 70}, dx, dy);
    const Rgb crack{70, 64, 60};
    p.line(w * 0.40f, h * 0.14f, w * 0.48f, h * 0.36f, 4, crack);
    p.line(w * 0.48f, h * 0.36f, w * 0.40f, h * 0.52f, 4, crack);
    p.line(w * 0.70f, h * 0.60f, w * 0.80f, h * 0.80f, 4, crack);
    p.ellipse(w * 0.24f, h * 0.80f, w * 0.10f, h * 0.05f, Rgb{90, 130, 70});
    p.ellipse(w * 0.72f, h * 0.20f, w * 0.08f, h * 0.04f, Rgb{90, 130, 70});
    drawLabel(c, c.width / 2, c.height * 62 / 100, label, 2, WHITE, OUTLINE);
}

// A pick-up on its pedestal; the item itself stays inside x 16..104, y 8..104.
void pedestal(const Pen& p) {
    // The pedestal is three stacked slabs: a top slab at y 104..112, a narrower column and a wider
    // base. This is why items must stay above y 104.
    p.rect(24, 104, 96, 112, Rgb{200, 190, 170});
    p.rect(32, 112, 88, 136, Rgb{160, 150, 130});
    p.rect(20, 136, 100, 144, Rgb{200, 190, 170});
}

void takenPlate(Canvas& c, const char* label) {
    Pen p = plainPen(c);
    pedestal(p);
    // The dark frame and lighter plate fill exactly the item area 16..104 × 8..104, hiding where
    // the item stood.
    p.rect(16, 8, 104, 104, Rgb{70, 80, 110});
    p.rect(20, 12, 100, 100, Rgb{100, 116, 150});
    // The two strokes meet at (54, 72) to form a check mark.
    p.line(36, 52, 54, 72, 8, Rgb{120, 240, 120});
    p.line(54, 72, 86, 28, 8, Rgb{120, 240, 120});
    drawLabel(c, 60, 84, label, 1, WHITE, OUTLINE);
}

}  // namespace

void fillPolygonLit(Canvas& c, const std::vector<Point>& pts, Rgb light, Rgb dark, float dx, float dy) {
    // The polygon is first filled into a separate canvas of the same size. This isolates its
    // pixels so they can be recoloured one by one with a gradient, which a single solid fill
    // cannot do.
    Canvas mask = makeCanvas(c.width, c.height);
    fillPolygon(mask, pts, WHITE);
    // lo and hi are the smallest and largest projections of the vertices onto (dx, dy). A linear
    // function over a polygon reaches its extremes at vertices, so every inside pixel falls
    // between them, give or take half a pixel.
    float lo = 1e9f, hi = -1e9f;
    for (const Point& q : pts) {
        lo = std::min(lo, q.x * dx + q.y * dy);
        hi = std::max(hi, q.x * dx + q.y * dy);
    }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (getPixel(mask, x, y).r) {
                // t is 0 at the most-lit vertex and 1 at the farthest one, measured at the pixel
                // centre. Take vertices projecting to 20.8 and 123.6 and a centre projecting to
                // 65.65: t = 44.85 / 102.8 ≈ 0.44. The max with 1 keeps the division finite when
                // dx and dy are both zero or the polygon is flat along them.
                const float t = ((x + 0.5f) * dx + (y + 0.5f) * dy - lo) / std::max(1.0f, hi - lo);
                setPixel(c, x, y, mix(light, dark, t));
            }
}

void drawVerticalLabel(Canvas& c, int cx, int y, const char* text, int size, Rgb colour, Rgb outline) {
    // Each character is drawn as its own one-character label at the same centre x, stepping 9×size
    // pixels down. An empty text draws nothing.
    for (const char* ch = text; *ch; ++ch, y += 9 * size) drawLabel(c, cx, y, std::string_view(ch, 1), size, colour, outline);
}

void drawHero(const Pen& p, HeroPose pose, bool named) {
    // Lean shifts the upper body right by different amounts to tilt it. The shoulders and scarf
    // move by lean, the cape hem by half of it, and the head by 1.4 times it. With lean 10 that is
    // 10, 5 and 14 pixels.
    const float lean = pose == HeroPose::Lean ? 10.0f : 0.0f;
    // WalkA and WalkB lift the opposite legs by 12. Every other pose, Lean and ArmsUp included,
    // keeps both feet down.
    switch (pose) {
        case HeroPose::WalkA: legs(p, 12, 0); break;
        case HeroPose::WalkB: legs(p, 0, 12); break;
        default: legs(p, 0, 0); break;
    }
    // Arms, then the cape over the back.
    if (pose == HeroPose::ArmsUp) {
        p.line(38 + lean, 70, 40, 26, 14, SKIN);
        p.line(90 + lean, 70, 88, 26, 14, SKIN);
    } else {
        p.ellipse(32 + lean, 86, 9, 22, SKIN);
        p.ellipse(96 + lean, 86, 9, 22, SKIN);
    }
    // The dark cape goes first and a smaller light one is laid inside it, leaving a dark border.
    // The scarf band and its hanging tail go on top.
    p.poly({{38 + lean, 60}, {90 + lean, 60}, {102 + lean / 2, 126}, {26 + lean / 2, 126}}, CAPE_DARK);
    p.poly({{44 + lean, 62}, {84 + lean, 62}, {92 + lean / 2, 122}, {36 + lean / 2, 122}}, CAPE_LIGHT);
    p.rect(38 + lean, 56, 90 + lean, 66, SCARF);
    p.poly({{70 + lean, 62}, {80 + lean, 62}, {88 + lean, 90}, {78 + lean, 92}}, SCARF);
    // Head from behind: ears, hair.
    p.ellipse(38 + lean * 1.4f, 38, 6, 8, SKIN);
    p.ellipse(90 + lean * 1.4f, 38, 6, 8, SKIN);
    p.poly({{40 + lean * 1.4f, 22}, {48 + lean * 1.4f, 0}, {58 + lean * 1.4f, 14}, {66 + lean * 1.4f, 0},
            {74 + lean * 1.4f, 14}, {84 + lean * 1.4f, 2}, {88 + lean * 1.4f, 24}},
           HAIR_DARK);
    p.shaded(64 + lean * 1.4f, 34, 26, 26, HAIR_LIGHT, HAIR_DARK);
    if (!named) return;
    // The label is placed through p.at so it follows the pen's placement. Its size is twice the
    // pen's x scale, rounded and at least 1: sx 1 gives 2, sx 0.5 gives 1.
    drawLabel(*p.canvas, static_cast<int>(p.at(64 + lean, 84).x), static_cast<int>(p.at(0, 84).y), "HERO",
              std::max(1, static_cast<int>(p.sx * 2 + 0.5f)), WHITE, CAPE_DARK);
}

void paintHeroStand(Canvas& c) { drawHero(plainPen(c), HeroPose::Stand, true); }
void paintHeroWalk1(Canvas& c) { drawHero(plainPen(c), HeroPose::WalkA, true); }
void paintHeroWalk2(Canvas& c) { drawHero(plainPen(c), HeroPose::WalkB, true); }

void paintHeroSidestep(Canvas& c) {
    Pen p = plainPen(c);
    // Speed streaks on the side he comes from.
    for (int i = 0; i < 4; ++i) p.rect(0, 40 + i * 24, 24 - i * 4, 46 + i * 24, Rgb{200, 220, 240});
    p.ellipse(40, 148, 20, 8, Rgb{170, 160, 140});
    // Unnamed: the left side step shows this picture mirrored.
    drawHero(penInto(c, 16, 0, 112, 160, 128, 160), HeroPose::Lean);
}

// The ball variants differ only in colours and label. The shapes and layout all come from ball.
void paintMetalBall(Canvas& c) { ball(c, Rgb{240, 244, 252}, Rgb{70, 80, 104}, "METAL"); }
void paintGoldBall(Canvas& c) { ball(c, Rgb{255, 244, 160}, Rgb{150, 96, 24}, "GOLD"); }
// Both defeated balls share brokenBall's layout. Only the two shard tones change.
void paintMetalBallDefeated(Canvas& c) { brokenBall(c, Rgb{210, 216, 230}, Rgb{90, 100, 120}); }
void paintGoldBallDefeated(Canvas& c) { brokenBall(c, Rgb{240, 210, 110}, Rgb{150, 100, 30}); }

void paintMiniDra(Canvas& c) {
    Pen p = plainPen(c);
    const Rgb wing{40, 110, 56}, light{130, 220, 100}, dark{40, 110, 40};
    // The wings are painted first so the feet, body and head cover their inner ends.
    p.poly({{56, 70}, {4, 18}, {12, 56}, {0, 84}, {30, 84}, {36, 100}}, wing);
    p.poly({{64, 70}, {116, 18}, {108, 56}, {120, 84}, {90, 84}, {84, 100}}, wing);
    p.ellipse(42, 134, 12, 8, Rgb{230, 150, 60});
    p.ellipse(78, 134, 12, 8, Rgb{230, 150, 60});
    p.shaded(60, 98, 32, 36, light, dark);
    // The pale belly ellipse is laid over the shaded body. The label at y 104 is later written
    // across it in the body's dark green, with a belly-coloured outline.
    p.ellipse(60, 106, 18, 24, Rgb{236, 226, 160});
    p.poly({{40, 36}, {32, 6}, {50, 28}}, Rgb{250, 240, 200});
    p.poly({{80, 36}, {88, 6}, {70, 28}}, Rgb{250, 240, 200});
    p.shaded(60, 48, 28, 22, light, dark);
    p.ellipse(48, 44, 7, 7, EYE_WHITE);
    p.ellipse(72, 44, 7, 7, EYE_WHITE);
    p.ellipse(49, 45, 3, 4, PUPIL);
    p.ellipse(71, 45, 3, 4, PUPIL);
    p.rect(50, 60, 70, 63, Rgb{40, 90, 40});
    drawLabel(c, 60, 104, "MINI-DRA", 1, Rgb{40, 90, 40}, Rgb{236, 226, 160});
}

void paintMiniRyu(Canvas& c) {
    Pen p = plainPen(c);
    const Rgb body{70, 120, 230}, belly{190, 220, 250};
    // The five points make a zig-zag of four segments, from the tail at the bottom up to the head
    // at (60, 46).
    const float path[][2] = {{24, 136}, {92, 118}, {28, 92}, {86, 70}, {60, 46}};
    for (int i = 0; i < 4; ++i) p.line(path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 22, body);
    for (int i = 0; i < 4; ++i)
        p.line(path[i][0], path[i][1] - 4, path[i + 1][0], path[i + 1][1] - 4, 6, belly);
    for (int i = 0; i < 4; ++i) {
        const float mx = (path[i][0] + path[i + 1][0]) / 2, my = (path[i][1] + path[i + 1][1]) / 2;
        // Each spine is a triangle pointing up from its segment's midpoint. For the first segment
        // the midpoint is (58, 127), so the base runs at y 119 and the tip is at y 107.
        p.poly({{mx - 6, my - 8}, {mx + 6, my - 8}, {mx, my - 20}}, Rgb{240, 200, 80});
    }
    p.line(40, 38, 24, 10, 4, Rgb{250, 230, 120});
    p.line(80, 38, 96, 10, 4, Rgb{250, 230, 120});
    p.shaded(60, 40, 26, 18, Rgb{130, 170, 250}, Rgb{40, 70, 170});
    p.line(44, 50, 8, 62, 3, Rgb{250, 230, 120});
    p.line(76, 50, 112, 62, 3, Rgb{250, 230, 120});
    p.ellipse(50, 36, 5, 5, Rgb{255, 230, 60});
    p.ellipse(70, 36, 5, 5, Rgb{255, 230, 60});
    p.ellipse(50, 36, 2, 4, PUPIL);
    p.ellipse(70, 36, 2, 4, PUPIL);
    drawLabel(c, 60, 100, "MINI-RYU", 1, WHITE, Rgb{30, 50, 120});
}

// All four defeated enemies share defeatCloud and the "KO" label. They differ only in the puff
// tones.
void paintMiniDraDefeated(Canvas& c) { defeatCloud(c, Rgb{190, 230, 170}, Rgb{80, 120, 80}, "KO"); }
void paintMiniRyuDefeated(Canvas& c) { defeatCloud(c, Rgb{180, 200, 240}, Rgb{70, 90, 150}, "KO"); }
void paintMirageDefeated(Canvas& c) { defeatCloud(c, Rgb{220, 190, 240}, Rgb{110, 80, 140}, "KO"); }
void paintGruntDefeated(Canvas& c) { defeatCloud(c, Rgb{220, 190, 150}, Rgb{120, 90, 60}, "KO"); }

void paintMirage(Canvas& c) {
    mirageFigure(plainPen(c), Rgb{200, 150, 240}, Rgb{100, 60, 150});
    drawLabel(c, 60, 84, "MIRAGE", 1, WHITE, Rgb{80, 40, 110});
}

void paintMirageAttack(Canvas& c) {
    Pen p = plainPen(c);
    mirageFigure(p, Rgb{230, 150, 240}, Rgb{130, 50, 150});
    // The two diagonal strokes across the figure form the attack flash.
    p.line(14, 128, 108, 22, 8, Rgb{250, 120, 250});
    p.line(12, 104, 90, 14, 5, Rgb{255, 220, 255});
    drawLabel(c, 60, 84, "MIRAGE!", 1, WHITE, Rgb{80, 40, 110});
}

void paintGrunt(Canvas& c) {
    gruntFigure(plainPen(c), false);
    drawLabel(c, 60, 80, "GRUNT", 1, WHITE, Rgb{90, 60, 40});
}

void paintGruntAttack(Canvas& c) {
    Pen p = plainPen(c);
    gruntFigure(p, true);
    // The burst sits low between the feet, with a white core on top.
    p.star(60, 124, 10, 22, 8, 0.2f, Rgb{255, 200, 60});
    p.ellipse(60, 124, 8, 8, WHITE);
    drawLabel(c, 60, 80, "BASH!", 1, WHITE, Rgb{90, 60, 40});
}

void paintBoss(Canvas& c) {
    Pen p = plainPen(c);
    const Rgb wing{100, 44, 140}, wingLight{150, 80, 190}, body{180, 100, 210}, bodyDark{70, 30, 100};
    const Rgb gold{250, 210, 80}, ivory{250, 240, 210};
    for (int side = 0; side < 2; ++side) {
        // q is a copy of p, so changing mirror and mirrorWidth does not affect p. The second pass
        // draws the same wing, leg and horn shapes reflected across the 360-wide picture, onto the
        // other side of the body centred at x 180.
        Pen q = p;
        q.mirror = side == 1;
        q.mirrorWidth = 360;
        q.poly({{150, 130}, {12, 24}, {34, 96}, {0, 150}, {44, 168}, {20, 230}, {124, 210}}, wing);
        q.line(150, 130, 12, 24, 6, wingLight);
        q.line(150, 130, 0, 150, 5, wingLight);
        q.line(150, 130, 20, 230, 5, wingLight);
        q.line(118, 160, 64, 236, 22, bodyDark);
        q.poly({{52, 232}, {40, 262}, {60, 244}, {62, 268}, {72, 244}, {84, 262}, {78, 230}}, ivory);
        q.poly({{146, 76}, {96, 20}, {120, 70}}, ivory);
    }
    // The body, belly plate, head, crown and face are drawn once with the unmirrored pen, after
    // both wing passes, so they cover the wings' inner ends.
    p.shaded(180, 200, 84, 96, body, bodyDark);
    p.ellipse(180, 190, 44, 50, gold);
    p.ellipse(180, 190, 36, 42, Rgb{200, 150, 50});
    p.shaded(180, 92, 54, 46, body, bodyDark);
    p.poly({{136, 58}, {144, 20}, {160, 44}, {180, 8}, {200, 44}, {216, 20}, {224, 58}}, gold);
    p.ellipse(160, 92, 12, 8, Rgb{255, 60, 40});
    p.ellipse(200, 92, 12, 8, Rgb{255, 60, 40});
    p.ellipse(160, 92, 4, 6, Rgb{255, 240, 120});
    p.ellipse(200, 92, 4, 6, Rgb{255, 240, 120});
    p.rect(150, 114, 210, 122, Rgb{90, 20, 40});
    p.poly({{156, 114}, {164, 114}, {160, 128}}, ivory);
    p.poly({{196, 114}, {204, 114}, {200, 128}}, ivory);
    p.rect(132, 280, 164, 300, bodyDark);
    p.rect(196, 280, 228, 300, bodyDark);
    drawLabel(c, 180, 182, "BOSS", 3, WHITE, Rgb{90, 40, 20});
}

// The centre stone is lit mostly from above with a slight sideways tilt. The side stones have a
// stronger sideways component.
void paintStoneCentre(Canvas& c) { stone(c, 0.3f, 1.0f, "STONE", false); }
void paintStoneLeft(Canvas& c) { stone(c, -1.0f, 0.6f, "STONE", false); }
void paintStoneRight(Canvas& c) { stone(c, 1.0f, 0.6f, "STONE", true); }

void paintOrnament1(Canvas& c) {
    Pen p = plainPen(c);
    pedestal(p);
    p.rect(48, 88, 72, 104, Rgb{200, 170, 80});
    p.shaded(60, 56, 34, 34, Rgb{240, 180, 255}, Rgb{110, 40, 160});
    p.ellipse(48, 42, 8, 6, WHITE);
    drawLabel(c, 60, 120, "ORB", 1, Rgb{60, 50, 40}, Rgb{200, 190, 170});
}

void paintOrnament2(Canvas& c) {
    Pen p = plainPen(c);
    pedestal(p);
    p.poly({{56, 16}, {64, 16}, {66, 84}, {54, 84}}, Rgb{220, 230, 240});
    p.poly({{60, 8}, {64, 16}, {56, 16}}, Rgb{220, 230, 240});
    p.rect(40, 84, 80, 92, Rgb{230, 190, 60});
    p.rect(55, 92, 65, 104, Rgb{140, 90, 50});
    p.line(60, 20, 60, 80, 2, Rgb{120, 230, 150});
    drawLabel(c, 60, 120, "SWORD", 1, Rgb{60, 50, 40}, Rgb{200, 190, 170});
}

void paintKey(Canvas& c) {
    Pen p = plainPen(c);
    pedestal(p);
    p.ellipse(60, 96, 40, 8, Rgb{170, 40, 60});
    const Rgb gold{250, 210, 70};
    p.ellipse(60, 32, 22, 22, gold);
    p.ellipse(60, 32, 10, 10, Rgb{170, 40, 60});
    p.rect(55, 52, 65, 92, gold);
    p.rect(65, 72, 80, 78, gold);
    p.rect(65, 84, 76, 90, gold);
    drawLabel(c, 60, 120, "KEY", 1, Rgb{60, 50, 40}, Rgb{200, 190, 170});
}

void paintOrnament1Taken(Canvas& c) { takenPlate(c, "GOT ORB"); }
void paintOrnament2Taken(Canvas& c) { takenPlate(c, "GOT SWORD"); }
void paintKeyTaken(Canvas& c) { takenPlate(c, "GOT KEY"); }
