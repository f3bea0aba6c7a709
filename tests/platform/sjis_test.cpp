// CP932 <-> UTF-8 conversion of the game's strings.
#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace {

TEST(Sjis, ConvertsBothWaysAsWindowsDoes) {
    struct Case {
        std::string sjis;
        std::string utf8;
    } cases[] = {
        {"\x83\x5C", "ソ"},  // trail byte 0x5C is not a backslash
        {"\x89\xE6\x91\x9C\x5C\x94\x77\x8C\x69\x2E\x6A\x70\x67", "画像\\背景.jpg"},
        {"~", "~"},
        {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "ＭＳ ゴシック"},
        {"\x87\x40", "①"},  // an NEC special character, only in CP932
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(sjisToUtf8(c.sjis, out));
        EXPECT_EQ(out, c.utf8);
        EXPECT_TRUE(utf8ToSjisChecked(c.utf8, out));
        EXPECT_EQ(out, c.sjis);
        EXPECT_EQ(sjisToUtf8(c.sjis), c.utf8);
        EXPECT_EQ(utf8ToSjis(c.utf8), c.sjis);
    }
}

TEST(Sjis, InvalidInputFailsOrBecomesQuestionMarks) {
    std::string out = "left over";
    EXPECT_FALSE(sjisToUtf8("\x82", out));  // a lead byte without its trail
    EXPECT_EQ(out, "");
    EXPECT_EQ(sjisToUtf8("a\x82"), "a?");
    EXPECT_FALSE(utf8ToSjisChecked("\xF0\x9F\x98\x80", out));  // not in CP932
    EXPECT_EQ(utf8ToSjis("x\xF0\x9F\x98\x80y").front(), 'x');
    // A failure leaves the converter ready for the next string.
    EXPECT_EQ(sjisToUtf8("\x83\x5C"), "ソ");
}

}  // namespace
