// The call trace, text drawing and PNG export.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit_test_support.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace {

class TraceTest : public KitFixture {
protected:
    // Each trace line body, in call order.
    std::vector<std::string> lines;
    void startTrace() {
        // The lambda has no captures, so it converts to a plain function pointer; the vector's
        // address goes in as the user pointer and is cast back. Only calls after this are
        // recorded, so loads made before it do not show.
        KitSetTraceSink([](void* u, const char* body) { static_cast<std::vector<std::string>*>(u)->push_back(body); },
                        &lines);
    }
};

TEST_F(TraceTest, EveryTracedCallGivesOneLine) {
    // Twelve bytes of 200 make a 2 x 2 grey picture.
    std::string jpegPath = addAsset("バトルn0.jpg", encodeJpeg(std::vector<uint8_t>(12, 200).data(), 2, 2));
    std::string wavPath = addAsset("歩く音.wav", makeWav(1000));
    int img = LoadGraph(jpegPath.c_str());
    int snd = LoadSoundMem(wavPath.c_str(), 3, -1);
    ASSERT_NE(img, -1);
    ASSERT_NE(snd, -1);
    startTrace();
    // Pictures and sounds are traced by their load path, converted to UTF-8, not by handle number.
    DrawExtendGraph(10, 10, 470, 470, img, 1);
    // A handle of -1 is traced with "img":null rather than being dropped.
    DrawExtendGraph(1, 2, 3, 4, -1, 1);
    DrawBox(480, 0, 640, 40, 200, 1);
    SetFontSize(21);
    // GetColor(255, 255, 255) is traced as 16777215, which is 0xFFFFFF; the current size and face
    // are carried into each DrawString line.
    DrawString(480, 0, sjis("HP1000").c_str(), GetColor(255, 255, 255));
    ChangeFont(sjis(" Bookshelf Symbol 7").c_str(), -1);
    // The traced text is the formatted result, with its quote and backslash escaped.
    DrawFormatString(5, 6, 999, sjis("%d \"引用\"\\").c_str(), 42);
    PlaySoundMem(snd, KIT_PLAYTYPE_BACK);
    // Traced by path whether or not the file exists; none is written here.
    PlaySoundFile(sjis("画像\\HIT.wav").c_str(), KIT_PLAYTYPE_BACK);
    StopSoundMem(snd);
    ClearDrawScreen();
    ScreenFlip();
    const char* expected[] = {
        R"("op":"DrawExtendGraph","x1":10,"y1":10,"x2":470,"y2":470,"img":"画像\\バトルn0.jpg")",
        R"("op":"DrawExtendGraph","x1":1,"y1":2,"x2":3,"y2":4,"img":null)",
        R"("op":"DrawBox","x1":480,"y1":0,"x2":640,"y2":40,"color":200)",
        R"("op":"DrawString","x":480,"y":0,"text":"HP1000","color":16777215,"size":21,"face":"ＭＳ ゴシック")",
        R"("op":"DrawString","x":5,"y":6,"text":"42 \"引用\"\\","color":999,"size":21,"face":" Bookshelf Symbol 7")",
        R"("op":"PlaySoundMem","snd":"画像\\歩く音.wav","type":1)",
        R"("op":"PlaySoundFile","path":"画像\\HIT.wav")",
        R"("op":"StopSoundMem","snd":"画像\\歩く音.wav")",
        R"("op":"ClearDrawScreen")",
        R"("op":"ScreenFlip")",
    };
    // The size is asserted first, so the loop never indexes past expected.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
}

TEST_F(TraceTest, ControlCharactersAreEscapedAndFormatsAreBounded) {
    startTrace();
    DrawString(0, 0, "a\tb\x01", 0);
    EXPECT_EQ(lines.back(), R"("op":"DrawString","x":0,"y":0,"text":"a\tb\u0001","color":0,"size":16,"face":"ＭＳ ゴシック")");
    std::string longText(3000, 'x');
    DrawFormatString(0, 0, 0, "%s", longText.c_str());
    // 3000 characters go in, but 1023 x's followed directly by the closing quote show the text is
    // cut to 1023 characters.
    EXPECT_NE(lines.back().find("\"text\":\"" + std::string(1023, 'x') + "\""), std::string::npos);
}

// Counts pixels that differ from black in a rectangle.
int litPixels(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        // Half-open rectangle; KitPixelRgb gives 0 only for black.
        for (int x = x0; x < x1; ++x) n += KitPixelRgb(x, y) != 0;
    }
    return n;
}

using TextTest = KitFixture;

TEST_F(TextTest, JapaneseTextReachesTheFontInItsColour) {
    ClearDrawScreen();
    SetFontSize(20);
    DrawString(100, 100, sjis("ポロム紀行").c_str(), GetColor(255, 0, 0));
    int lit = litPixels(100, 100, 220, 130);
    EXPECT_GT(lit, 50) << "is fonts-ipafont-gothic installed?";
    // Nothing lit above row 100 or left of column 100, so the text stays to the right of and below
    // its origin.
    EXPECT_EQ(litPixels(0, 0, 640, 100), 0);
    EXPECT_EQ(litPixels(0, 0, 100, 480), 0);
    // Fully covered pixels take the colour exactly; edges blend toward it.
    bool exact = false;
    for (int y = 100; y < 130; ++y) {
        for (int x = 100; x < 220; ++x) {
            uint32_t c = KitPixelRgb(x, y);
            // Green and blue must stay zero: red drawn over black only raises red.
            EXPECT_EQ(c & 0x00FFFF, 0u);
            exact = exact || c == 0xFF0000;
        }
    }
    EXPECT_TRUE(exact);
}

TEST_F(TextTest, SizeFaceAndClipping) {
    ClearDrawScreen();
    SetFontSize(10);
    DrawString(0, 0, "W", GetColor(255, 255, 255));
    int small = litPixels(0, 0, 100, 100);
    ClearDrawScreen();
    SetFontSize(40);
    DrawString(0, 0, "W", GetColor(255, 255, 255));
    int large = litPixels(0, 0, 100, 100);
    // Size 40 is four times size 10 in each direction, so the lit area grows far beyond four
    // times; 4 is a loose bound.
    EXPECT_GT(large, small * 4);
    ChangeFont(sjis(" Bookshelf Symbol 7").c_str(), -1);
    ClearDrawScreen();
    DrawString(0, 0, "W", GetColor(255, 255, 255));
    EXPECT_GT(litPixels(0, 0, 100, 100), 0);
    ChangeFont(sjis("どこにもない書体").c_str(), -1);
    // These draws run past the right, bottom, left and top edges with an unknown face; they check
    // nothing but that the calls return.
    DrawString(630, 470, sjis("はみ出す文字").c_str(), GetColor(255, 255, 255));
    DrawString(-50, -20, sjis("はみ出す文字").c_str(), GetColor(255, 255, 255));
    EXPECT_EQ(DrawString(0, 0, "", 0), 0);
}

TEST_F(TextTest, RawTextColourIn16BitIsKeptExactly) {
    // 43567 goes in as a raw value, not through GetColor, and must come back unchanged from
    // KitPixelRaw.
    ChangeWindowMode(0);
    SetFontSize(30);
    DrawString(0, 0, sjis("■").c_str(), 43567);
    bool exact = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) exact = exact || KitPixelRaw(x, y) == 43567;
    }
    EXPECT_TRUE(exact);
}

class MissingFontTest : public KitFixture {
    // beforeInit runs before KitInit, so the kit looks for its font only at the missing path;
    // TearDown clears the override so later tests get the real font.
    void beforeInit() override { overrideFontFile("/nonexistent/font.ttf"); }
    void TearDown() override {
        overrideFontFile(nullptr);
        KitFixture::TearDown();
    }
};

TEST_F(MissingFontTest, TextDrawsNothingAndTheGameGoesOn) {
    EXPECT_EQ(DrawString(10, 10, sjis("ポロム紀行").c_str(), GetColor(255, 255, 255)), 0);
    EXPECT_EQ(DrawFormatString(10, 40, GetColor(255, 255, 255), "%d", 5), 0);
    EXPECT_EQ(litPixels(0, 0, 640, 480), 0);
    EXPECT_NE(log().find("font: no file for the face"), std::string::npos);
}

// Decodes with libpng's simplified API, expecting colour without alpha, into packed 8-bit RGB. Any
// failure returns an empty vector, and if reading fails at the start, w and h stay as the caller
// set them.
std::vector<uint8_t> readPngRgb(const std::vector<uint8_t>& png, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    // With format set to RGB, this is width * height * 3; the row stride of 0 means tightly packed
    // rows.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return rgb;
}

TEST_F(TextTest, PngExportRoundTripsTheBackBuffer) {
    // The second pass switches to full screen and stays there.
    for (bool fullScreen : {false, true}) {
        if (fullScreen) ChangeWindowMode(0);
        DrawBox(0, 0, 640, 480, GetColor(10, 20, 30), 1);
        DrawBox(100, 50, 200, 60, 43567, 1);
        // A single pixel in the far corner checks the last row and column.
        DrawBox(639, 479, 640, 480, GetColor(255, 255, 255), 1);
        std::vector<uint8_t> png;
        ASSERT_EQ(KitScreenPng(png), 0);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb = readPngRgb(png, w, h);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 480);
        for (auto [x, y] : {std::pair{0, 0}, {150, 55}, {639, 479}, {320, 240}}) {
            // Offset (y * 640 + x) * 3; for (150, 55) that is (35200 + 150) * 3 = 106050.
            size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
            // Repacked as 0xRRGGBB, the layout KitPixelRgb returns.
            uint32_t c = (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
            EXPECT_EQ(c, KitPixelRgb(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
