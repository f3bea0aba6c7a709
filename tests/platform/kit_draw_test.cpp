// Stretched drawing, boxes, colours and the two pixel formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

namespace {

// Background colour for the tests. Its green and blue bytes are not zero, and every ramp pixel has
// zero green and blue, so a pixel still reading BG shows that nothing was drawn there.
constexpr uint32_t BG = 0x102030;

// An image whose pixel i has the colour (i + 1) * 0x10 in red: distinct and
// never black, so every sample can be told apart.
std::vector<uint8_t> ramp(int w, int h) {
    // Pixels are packed as red, green, blue bytes in row-major order. For example, pixel 2 gets
    // red 0x30, and rampPixel(2) reads that back as 0x300000.
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) {
        rgb.push_back(static_cast<uint8_t>((i + 1) * 0x10));
        rgb.push_back(0);
        rgb.push_back(0);
    }
    return rgb;
}

// The value KitPixelRgb should return for ramp pixel index, as 0xRRGGBB with only red set.
uint32_t rampPixel(int index) { return static_cast<uint32_t>((index + 1) * 0x10) << 16; }

class DrawTest : public KitFixture {
protected:
    // The last argument 1 fills the box, and the half-open box covers the whole screen.
    void fillBackground() { DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BG, 1); }
    // Raw values in row-major order, so pixel (x, y) lies at y * SCREEN_WIDTH + x. The comparison
    // therefore includes the stored format bits, not just the visible colour.
    static std::vector<int64_t> screenPixels() {
        std::vector<int64_t> pixels;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) pixels.push_back(KitPixelRaw(x, y));
        return pixels;
    }
};

// Destination column i takes source column floor((i + 0.5) * 3 / width). For width 5 this gives
// 0.3, 0.9, 1.5, 2.1 and 2.7, which floor to 0, 0, 1, 2, 2.
TEST_F(DrawTest, StretchSamplesFromPixelCentres) {
    // 3 source columns over 2, 5 and 7 destination columns.
    int img = KitCreateGraphFromRgb(ramp(3, 1).data(), 3, 1);
    ASSERT_NE(img, -1);
    struct Case {
        int width;
        std::vector<int> columns;
    } cases[] = {{2, {0, 2}}, {5, {0, 0, 1, 2, 2}}, {7, {0, 0, 1, 1, 1, 2, 2}}};
    for (const Case& c : cases) {
        fillBackground();
        DrawExtendGraph(10, 10, 10 + c.width, 11, img, 1);
        for (int i = 0; i < c.width; ++i) EXPECT_EQ(KitPixelRgb(10 + i, 10), rampPixel(c.columns[i])) << c.width << " " << i;
        // The right edge x2 and the bottom edge y2 are exclusive, so the pixels just past them,
        // and the one to the left, must keep the background.
        EXPECT_EQ(KitPixelRgb(10 + c.width, 10), BG);
        EXPECT_EQ(KitPixelRgb(9, 10), BG);
        EXPECT_EQ(KitPixelRgb(10, 11), BG);
    }
}

TEST_F(DrawTest, MirrorFlipAndBoth) {
    int img = KitCreateGraphFromRgb(ramp(2, 2).data(), 2, 2);  // 0 1 / 2 3
    struct Case {
        int x1, y1, x2, y2;
        int expect[4];  // source index at (0,0) (1,0) (0,1) (1,1) of the covered square
    } cases[] = {
        {0, 0, 2, 2, {0, 1, 2, 3}},
        {2, 0, 0, 2, {1, 0, 3, 2}},  // mirrored
        {0, 2, 2, 0, {2, 3, 0, 1}},  // upside down
        {2, 2, 0, 0, {3, 2, 1, 0}},  // both
    };
    for (const Case& c : cases) {
        fillBackground();
        // Swapped coordinates still cover the same half-open 2 x 2 square at (100, 100). Only the
        // direction in which the source is read changes.
        DrawExtendGraph(100 + c.x1, 100 + c.y1, 100 + c.x2, 100 + c.y2, img, 1);
        EXPECT_EQ(KitPixelRgb(100, 100), rampPixel(c.expect[0]));
        EXPECT_EQ(KitPixelRgb(101, 100), rampPixel(c.expect[1]));
        EXPECT_EQ(KitPixelRgb(100, 101), rampPixel(c.expect[2]));
        EXPECT_EQ(KitPixelRgb(101, 101), rampPixel(c.expect[3]));
        EXPECT_EQ(KitPixelRgb(102, 101), BG);
        EXPECT_EQ(KitPixelRgb(101, 102), BG);
    }
}

TEST_F(DrawTest, MirroredStretchIsTheExactMirrorImage) {
    int img = KitCreateGraphFromRgb(ramp(3, 1).data(), 3, 1);
    DrawExtendGraph(0, 0, 7, 1, img, 1);
    // Row 1 is drawn from x = 7 to x = 0. Each pixel must match its partner in row 0, so mirroring
    // applies the same centre sampling from the far end, with no one-column shift.
    DrawExtendGraph(7, 1, 0, 2, img, 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(KitPixelRgb(i, 1), KitPixelRgb(6 - i, 0)) << i;
}

TEST_F(DrawTest, ClippingKeepsTheUnclippedMapping) {
    int img = KitCreateGraphFromRgb(ramp(4, 1).data(), 4, 1);
    fillBackground();
    // 8 columns from x = -4: the visible half shows source columns 2 and 3.
    DrawExtendGraph(-4, 0, 4, 1, img, 1);
    EXPECT_EQ(KitPixelRgb(0, 0), rampPixel(2));
    EXPECT_EQ(KitPixelRgb(1, 0), rampPixel(2));
    EXPECT_EQ(KitPixelRgb(2, 0), rampPixel(3));
    EXPECT_EQ(KitPixelRgb(3, 0), rampPixel(3));
    EXPECT_EQ(KitPixelRgb(4, 0), BG);
    // Past the right and bottom edges, and wholly outside: no harm done.
    DrawExtendGraph(636, 478, 644, 482, img, 1);
    EXPECT_EQ(KitPixelRgb(639, 479), rampPixel(1));
    EXPECT_EQ(DrawExtendGraph(700, 0, 800, 100, img, 1), 0);
    // A span that does not fit in an int must still return 0, the success value.
    EXPECT_EQ(DrawExtendGraph(-2000000000, -2000000000, 2000000000, 2000000000, img, 1), 0);
}

TEST_F(DrawTest, BlackIsTransparentAndNothingDrawsForEmptyOrBadCalls) {
    const uint8_t rgb[] = {0, 0, 0, 255, 255, 255};
    int img = KitCreateGraphFromRgb(rgb, 2, 1);
    fillBackground();
    DrawExtendGraph(0, 0, 2, 1, img, 1);
    EXPECT_EQ(KitPixelRgb(0, 0), BG);
    EXPECT_EQ(KitPixelRgb(1, 0), 0xFFFFFFu);
    // With transparency 1 the black source pixel left the background showing. Passing 0 writes it
    // as black.
    DrawExtendGraph(0, 5, 2, 6, img, 0);  // without transparency black is drawn
    EXPECT_EQ(KitPixelRgb(0, 5), 0u);

    // A zero width or zero height draws nothing. A handle of -1, or one never created, is refused
    // with -1. The row check below covers the box those calls would have drawn.
    DrawExtendGraph(10, 10, 10, 20, img, 1);
    DrawExtendGraph(10, 10, 20, 10, img, 1);
    EXPECT_EQ(DrawExtendGraph(10, 10, 20, 20, -1, 1), -1);
    EXPECT_EQ(DrawExtendGraph(10, 10, 20, 20, img + 1, 1), -1);
    for (int x = 9; x < 21; ++x) EXPECT_EQ(KitPixelRgb(x, 10), BG);
}

// A picture drawn again just as before changes nothing, unless something
// else was drawn over it in between: then the second draw shows again.
TEST_F(DrawTest, APictureDrawnAgainShowsOverWhateverCameBetween) {
    int img = KitCreateGraphFromRgb(ramp(2, 2).data(), 2, 2);
    // A 2 x 2 picture of grey 0x40: twelve bytes, three per pixel.
    int other = KitCreateGraphFromRgb(std::vector<uint8_t>(12, 0x40).data(), 2, 2);
    const std::string text = sjis("■■");
    const struct {
        const char* between;
        // The lambdas capture nothing, so they convert to this function pointer. That is why the
        // picture and the text come in as arguments.
        void (*draw)(int other, const std::string& text);
    } cases[] = {
        {"nothing", [](int, const std::string&) {}},
        {"a box", [](int, const std::string&) { DrawBox(0, 0, 40, 40, 0x00FF00, 1); }},
        {"an outline", [](int, const std::string&) { DrawBox(0, 0, 40, 40, 0x00FF00, 0); }},
        {"another picture", [](int o, const std::string&) { DrawExtendGraph(0, 0, 40, 40, o, 1); }},
        {"text", [](int, const std::string& t) { DrawString(0, 0, t.c_str(), GetColor(0, 0, 255)); }},
        {"a cleared screen", [](int, const std::string&) { ClearDrawScreen(); }},
        {"a flip", [](int, const std::string&) { ScreenFlip(); }},
    };
    for (const auto& c : cases) {
        fillBackground();
        DrawExtendGraph(0, 0, 40, 40, img, 1);
        const std::vector<int64_t> once = screenPixels();
        c.draw(other, text);
        DrawExtendGraph(0, 0, 40, 40, img, 1);
        // ASSERT stops at the first differing pixel, so one broken case does not report all 1600
        // pixels.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(KitPixelRaw(x, y), once[static_cast<size_t>(y) * SCREEN_WIDTH + x]) << c.between;
    }
}

TEST_F(DrawTest, BoxCoversHalfOpenRectangleAndClips) {
    ClearDrawScreen();
    // The box covers x 5 to 7 and y 6 to 8. Pixels (8, 8) and (7, 9) lie just outside it.
    DrawBox(5, 6, 8, 9, GetColor(255, 0, 0), 1);
    EXPECT_EQ(KitPixelRgb(5, 6), 0xFF0000u);
    EXPECT_EQ(KitPixelRgb(7, 8), 0xFF0000u);
    EXPECT_EQ(KitPixelRgb(8, 8), 0u);
    EXPECT_EQ(KitPixelRgb(7, 9), 0u);
    DrawBox(-10, -10, 10000, 10000, 0x123456, 1);
    EXPECT_EQ(KitPixelRgb(0, 0), 0x123456u);
    EXPECT_EQ(KitPixelRgb(639, 479), 0x123456u);
    ClearDrawScreen();
    EXPECT_EQ(KitPixelRgb(320, 240), 0u);
    // Coordinates off the screen read as -1, which is why screenPixels keeps int64_t.
    EXPECT_EQ(KitPixelRaw(640, 0), -1);
    EXPECT_EQ(KitPixelRaw(0, -1), -1);
}

TEST_F(DrawTest, ColoursInBothFormats) {
    EXPECT_FALSE(KitIsFullScreen());
    EXPECT_EQ(GetColor(255, 0, 0), 0xFF0000u);
    EXPECT_EQ(GetColor(255, 255, 255), 0xFFFFFFu);
    EXPECT_EQ(GetColor(1, 2, 3), 0x010203u);
    // Full screen switches GetColor to 5-6-5, packed as (r >> 3) << 11 | (g >> 2) << 5 | b >> 3.
    // For (8, 4, 8) that is 0x800 | 0x20 | 1 = 0x0821. A full 0xFFFF reads back as 0xFFFFFF.
    ChangeWindowMode(0);
    EXPECT_TRUE(KitIsFullScreen());
    EXPECT_EQ(GetColor(255, 0, 0), 0xF800u);
    EXPECT_EQ(GetColor(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(GetColor(8, 4, 8), 0x0821u);
    DrawBox(0, 0, 1, 1, GetColor(255, 255, 255), 1);
    EXPECT_EQ(KitPixelRgb(0, 0), 0xFFFFFFu);
}

// Raw colour values are written unchanged; their look depends on the format.
TEST_F(DrawTest, RawColoursInBothFormats) {
    struct Case {
        uint32_t raw;
        uint32_t rgb32;
        // The raw value split into 5-6-5 fields. For example, 43567 = 21 * 2048 + 17 * 32 + 15.
        int r5, g6, b5;
    } cases[] = {
        {200, 0x0000C8, 0, 6, 8},
        {999, 0x0003E7, 0, 31, 7},
        {43567, 0x00AA2F, 21, 17, 15},
        {252, 0x0000FC, 0, 7, 28},
        {0, 0x000000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DrawBox(0, 0, 4, 4, c.raw, 1);
        EXPECT_EQ(KitPixelRaw(1, 1), c.raw);
        EXPECT_EQ(KitPixelRgb(1, 1), c.rgb32);
    }
    ChangeWindowMode(0);
    for (const Case& c : cases) {
        DrawBox(0, 0, 4, 4, c.raw, 1);
        EXPECT_EQ(KitPixelRaw(1, 1), c.raw);
        uint32_t rgb = KitPixelRgb(1, 1);
        // Only the top bits of each channel that KitPixelRgb widens are compared. How the low bits
        // are filled is left open.
        EXPECT_EQ((rgb >> 16) >> 3, static_cast<uint32_t>(c.r5)) << c.raw;
        EXPECT_EQ(((rgb >> 8) & 255) >> 2, static_cast<uint32_t>(c.g6)) << c.raw;
        EXPECT_EQ((rgb & 255) >> 3, static_cast<uint32_t>(c.b5)) << c.raw;
    }
}

TEST_F(DrawTest, ImagesFollowTheFormatAndDarkPixelsTurnTransparentIn16Bit) {
    // (4, 2, 4) is not black in 32 bits but is 0 in 5-6-5.
    const uint8_t rgb[] = {4, 2, 4, 255, 128, 64};
    int img = KitCreateGraphFromRgb(rgb, 2, 1);
    DrawBox(0, 0, 2, 1, 0x00FF00, 1);
    DrawExtendGraph(0, 0, 2, 1, img, 1);
    EXPECT_EQ(KitPixelRgb(0, 0), 0x040204u);
    EXPECT_EQ(KitPixelRgb(1, 0), 0xFF8040u);

    DrawBox(0, 0, 2, 1, 0x07E0, 1);  // pure green in 5-6-5 (also raw in 32 bits)
    ChangeWindowMode(0);
    EXPECT_EQ(KitPixelRaw(0, 0), 0) << "a new display mode starts black";
    DrawBox(0, 0, 2, 1, 0x07E0, 1);
    DrawExtendGraph(0, 0, 2, 1, img, 1);
    EXPECT_EQ(KitPixelRaw(0, 0), 0x07E0);
    EXPECT_EQ(KitPixelRaw(1, 0), (31 << 11) | (32 << 5) | 8);
}

TEST(KitMode, FullScreenIsReportedAfterTheRunAndTheNextRunStartsInAWindow) {
    // No fixture is used here: the kit is started and ended by hand, so the mode can be read
    // between two runs.
    KitUseHeadless(1, 0);
    useStdioFileSystem();
    ChangeWindowMode(1);
    ASSERT_EQ(KitInit(), 0);
    ChangeWindowMode(0);
    KitEnd();
    EXPECT_TRUE(KitIsFullScreen());
    ASSERT_EQ(KitInit(), 0);
    // The new run is back in a window with 32-bit colours, even though ChangeWindowMode(1) was not
    // called again.
    EXPECT_FALSE(KitIsFullScreen());
    EXPECT_EQ(GetColor(255, 255, 255), 0xFFFFFFu);
    KitEnd();
}

TEST_F(DrawTest, BackBufferSurvivesFlip) {
    DrawBox(0, 0, 10, 10, 0xABCDEF, 1);
    // The back buffer keeps its contents after the flip, and exactly one flip is counted for this
    // test.
    ScreenFlip();
    EXPECT_EQ(KitPixelRgb(5, 5), 0xABCDEFu);
    EXPECT_EQ(KitFlipCount(), 1u);
}

}  // namespace
