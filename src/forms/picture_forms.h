// The picture rectangles that the actors, the views and the techniques share:
// a thing seen ahead at a view distance, the same thing in a side column or
// in a neighbouring hall strip, and the hit sparks. Pure arithmetic on the
// play screen's pixels; nothing here knows the game state.
//
// Two kinds of arithmetic meet here, and they differ in the last pixel:
// forms "in floating point" compute each corner as a real number and truncate
// it toward zero; forms "in integers" take h = 25d / 2 with the half dropped.
#pragma once

#include <cstdint>

// A picture rectangle as the kit takes it: x1, y1, x2, y2 (x1 > x2 mirrors).
struct ViewRect {
    int x1, y1, x2, y2;
    bool operator==(const ViewRect&) const = default;
};

// Pixel coordinate from a perspective value: truncated toward zero, as a cast
// does (-31.875 gives -31). Values beyond the int range saturate and NaN gives
// 0, so a nonsense depth can never make the conversion undefined.
int truncToPixel(double v);

// The rectangle a thing fills when it stands right in front of the hero
// (view distance 0); farther away it shrinks toward the vanishing point.
struct FrontBase {
    int x1, y1, x2, y2;
};
inline constexpr FrontBase FRONT_BASE{180, 278, 300, 418};         // a ball, a record, a pick-up
inline constexpr FrontBase BOSS_BASE{60, 150, 420, 450};           // the boss is larger
inline constexpr FrontBase GRUNT_BASE{180, 278, 300, 428};         // the wandering grunt stands taller
inline constexpr FrontBase CENTRE_STONE_BASE{140, 198, 340, 398};  // a stone in the hero's column
inline constexpr FrontBase BOSS_TORNADO_BASE{60, 150, 580, 500};   // the boss's tornado reaches wider

// The base at view distance u: (x1 + 4u, y1 + 8u - 12.5u, x2 - 4u, y2 - 12.5u),
// in floating point.
ViewRect frontForm(const FrontBase& base, double u);
// The same in integers: (x1 + 4d, y1 + 8d - h, x2 - 4d, y2 - h), h = 25d / 2.
ViewRect frontFormInt(const FrontBase& base, int d);

// The shapes by name.
inline ViewRect recordForm(double u) { return frontForm(FRONT_BASE, u); }
inline ViewRect bossForm(double u) { return frontForm(BOSS_BASE, u); }
inline ViewRect ballForm(int d) { return frontFormInt(FRONT_BASE, d); }
inline ViewRect gruntForm(int d) { return frontFormInt(GRUNT_BASE, d); }
inline ViewRect centreStoneForm(int d) { return frontFormInt(CENTRE_STONE_BASE, d); }

// Which edge of the view a side picture stands at. A right form is the left
// form reflected about x = 240, the middle of the view.
enum class ViewSide : uint8_t { Left, Right };

// A ball or the wandering grunt in the side column beside the hero, d rows
// away (0 to 9): the front ball moved sideways by 50 + 15 (9 - d), in integers.
ViewRect sideBallForm(int d, ViewSide side);
// A stone in the side column, d rows away, in integers.
ViewRect sideStoneForm(int d, ViewSide side);

// A record standing u rows along the hall strip next to the hero's: its front
// form moved sideways by 37.5 (9 - u) + 60, all in floating point.
ViewRect neighbourForm(const FrontBase& base, double u, ViewSide side);

// The hit spark over a target at depth d: (x0 + 8d, 278 - 9d, x1 - 8d, 418 - 25d).
ViewRect depthSparkRect(int d, int x0, int x1);
// The hit spark over a record on `row`, seen along the hero's column from
// playerRow, shifted s pixels sideways; in floating point.
ViewRect perspectiveSparkRect(int playerRow, int row, int s);
