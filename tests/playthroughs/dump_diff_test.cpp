/*
 * Pins the exact lines describeJsonDifferences writes for each kind of change, with both sides
 * parsed from literal JSON.
 */
#include <gtest/gtest.h>

#include "dump_diff.h"

namespace {

JsonValue parsed(const char* text) {
    JsonValue v;
    std::string error;
    // A parse failure fails the test but still returns, so the case goes on with v as parseJson
    // left it.
    EXPECT_TRUE(parseJson(text, v, error)) << error << " in " << text;
    return v;
}

struct DiffCase {
    const char* name;
    const char* expected;
    const char* actual;
    std::vector<std::string> lines;
};

TEST(DumpDiff, NamesEachChangedFieldByItsPath) {
    // Among them, "half depth" shows 5.0 printed as 5, and "kind" shows a number against a string
    // reported as one difference.
    const DiffCase cases[] = {
        {"identical", R"({"hp":995,"playerDepth":4.5,"kit":{"fullScreen":false}})",
         R"({"hp":995,"playerDepth":4.5,"kit":{"fullScreen":false}})", {}},
        {"scalar", R"({"hp":995,"mp":500})", R"({"hp":990,"mp":500})", {"hp: 995 -> 990"}},
        {"half depth", R"({"playerDepth":4.5})", R"({"playerDepth":5.0})", {"playerDepth: 4.5 -> 5"}},
        {"record field", R"({"enemies":[{"row":1},{"row":74}]})", R"({"enemies":[{"row":1},{"row":73}]})",
         {"enemies[1].row: 74 -> 73"}},
        {"swarm array", R"({"smallFry":{"hp":[50,50,50]}})", R"({"smallFry":{"hp":[50,40,50]}})",
         {"smallFry.hp[1]: 50 -> 40"}},
        {"flag", R"({"kit":{"fullScreen":false}})", R"({"kit":{"fullScreen":true}})", {"kit.fullScreen: false -> true"}},
        {"length", R"({"q":[1,2]})", R"({"q":[1,2,3]})", {"q: length 2 -> 3"}},
        {"missing and new", R"({"a":1})", R"({"b":[1]})", {"a: missing", "b: new, [1 items]"}},
        {"kind", R"({"a":1})", R"({"a":"1"})", {"a: 1 -> \"1\""}},
    };
    for (const DiffCase& c : cases) {
        JsonDifferences d = describeJsonDifferences(parsed(c.expected), parsed(c.actual), 10);
        EXPECT_EQ(d.lines, c.lines) << c.name;
        // The limit of 10 exceeds every case, so the lines expected are also the whole count.
        EXPECT_EQ(d.total, c.lines.size()) << c.name;
    }
}

TEST(DumpDiff, CountsPastTheLimit) {
    // Five differences against a limit of 2: the first two by index become lines, and the total
    // counts all five.
    JsonDifferences d = describeJsonDifferences(parsed("[1,2,3,4,5]"), parsed("[0,0,0,0,0]"), 2);
    EXPECT_EQ(d.lines, (std::vector<std::string>{"[0]: 1 -> 0", "[1]: 2 -> 0"}));
    EXPECT_EQ(d.total, 5u);
}

}  // namespace
