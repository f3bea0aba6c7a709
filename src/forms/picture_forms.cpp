#include "forms/picture_forms.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The rectangle before truncation.
struct RealRect {
    double x1, y1, x2, y2;
};

RealRect frontReal(const FrontBase& b, double u) {
    return {b.x1 + 4 * u, b.y1 + 8 * u - 12.5 * u, b.x2 - 4 * u, b.y2 - 12.5 * u};
}

ViewRect truncated(const RealRect& r) {
    return {truncToPixel(r.x1), truncToPixel(r.y1), truncToPixel(r.x2), truncToPixel(r.y2)};
}

// Integer forms are worked in 64 bits and brought back into the int range,
// so a distance from a hand-made state cannot overflow.
int saturated(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The base at d in integers, moved sideways by dx.
ViewRect frontIntShifted(const FrontBase& b, int d, int64_t dx) {
    const int64_t d64 = d;
    const int64_t h = 25 * d64 / 2;
    return {saturated(b.x1 + 4 * d64 + dx), saturated(b.y1 + 8 * d64 - h), saturated(b.x2 - 4 * d64 + dx),
            saturated(b.y2 - h)};
}

// The view's middle column: a right form is the left one reflected about it.
constexpr int VIEW_MIRROR_SUM = 480;

ViewRect reflected(const ViewRect& r) {
    return {saturated(int64_t{VIEW_MIRROR_SUM} - r.x2), r.y1, saturated(int64_t{VIEW_MIRROR_SUM} - r.x1), r.y2};
}

// A stone beside the hero is wider than its front form moved aside, so it
// has a base of its own.
constexpr FrontBase SIDE_STONE_LEFT_BASE{80, 198, 270, 398};

}  // namespace

int truncToPixel(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

ViewRect frontForm(const FrontBase& base, double u) { return truncated(frontReal(base, u)); }

ViewRect frontFormInt(const FrontBase& base, int d) { return frontIntShifted(base, d, 0); }

ViewRect sideBallForm(int d, ViewSide side) {
    const ViewRect left = frontIntShifted(FRONT_BASE, d, -(50 + 15 * (9 - int64_t{d})));
    return side == ViewSide::Left ? left : reflected(left);
}

ViewRect sideStoneForm(int d, ViewSide side) {
    const ViewRect left = frontIntShifted(SIDE_STONE_LEFT_BASE, d, -15 * (9 - int64_t{d}));
    return side == ViewSide::Left ? left : reflected(left);
}

ViewRect neighbourForm(const FrontBase& base, double u, ViewSide side) {
    RealRect r = frontReal(base, u);
    const double w = 37.5 * (9 - u) + 60;
    const double dx = side == ViewSide::Left ? -w : w;
    r.x1 += dx;
    r.x2 += dx;
    return truncated(r);
}

ViewRect depthSparkRect(int d, int x0, int x1) {
    const int64_t d64 = d;
    return {saturated(x0 + 8 * d64), saturated(278 - 9 * d64), saturated(x1 - 8 * d64), saturated(418 - 25 * d64)};
}

ViewRect perspectiveSparkRect(int playerRow, int row, int s) {
    const double m = static_cast<double>(playerRow) - row + 4;
    const double q = 12.5 * m;
    const double k = 11.25 * m;
    return truncated({280 - q + s, 290 - q + k, 300 + q + s, 310 + q + k});
}
