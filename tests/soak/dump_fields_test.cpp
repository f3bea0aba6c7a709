// The soak finds the dump's fields and their widths by itself; a wrong width
// would quietly take the limits it tries away, so a few are pinned here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "dump_fields.h"
#include "game/state.h"
#include "state_json.h"

namespace {

// One expectation: the field by its dotted path, with the shape, width and element count that
// discovery should give it.
struct WidthCase {
    const char* path;
    FieldShape shape;
    FieldWidth width;
    int count;
};

// Covers all four shapes and all five widths; the counts come from the game's own array sizes.
const WidthCase CASES[] = {
    {"gameMode", FieldShape::Scalar, FieldWidth::Int8, 1},
    {"hp", FieldShape::Scalar, FieldWidth::Int32, 1},
    {"colorRed", FieldShape::Scalar, FieldWidth::UInt32, 1},
    {"playerDepth", FieldShape::Scalar, FieldWidth::Float, 1},
    {"techniqueQueue", FieldShape::Array, FieldWidth::Int32, QUEUE_SLOTS},
    {"infoFound", FieldShape::Array, FieldWidth::UInt8, INFO_COUNT},
    {"enemies.area", FieldShape::RecordArray, FieldWidth::Int8, ENEMY_COUNT},
    {"stones.hp", FieldShape::RecordArray, FieldWidth::Int32, STONE_COUNT},
    {"smallFry.asleep", FieldShape::ArrayRecord, FieldWidth::UInt8, SMALL_FRY_CAPACITY},
    {"smallFry.row", FieldShape::ArrayRecord, FieldWidth::Int8, SMALL_FRY_CAPACITY},
};

TEST(DumpFields, FoundInTheDumpWithTheirWidths) {
    auto world = std::make_unique<GameWorld>();
    JsonValue dump;
    std::string error;
    // A fresh world's full dump, so the small-fry fields are among those found.
    ASSERT_TRUE(parseJson(dumpStateJson(*world, 0, {}, true), dump, error)) << error;
    std::vector<DumpField> fields = findDumpFields(dump);
    ASSERT_TRUE(probeWidths(fields, error)) << error;
    for (const WidthCase& c : CASES) {
        SCOPED_TRACE(c.path);
        auto found = std::find_if(fields.begin(), fields.end(), [&](const DumpField& f) { return f.path() == c.path; });
        ASSERT_NE(found, fields.end());
        EXPECT_EQ(found->shape, c.shape);
        EXPECT_EQ(found->width, c.width);
        EXPECT_EQ(found->count, c.count);
    }
    // Checks the member name, so a field named frame inside a group would fail as well.
    for (const DumpField& f : fields) EXPECT_NE(f.name, "frame") << "the state leaves frame and kit alone";
}

// A value written through addToState lands in that element and no other.
TEST(DumpFields, StateEditsReachOneElement) {
    auto world = std::make_unique<GameWorld>();
    JsonValue dump;
    std::string error;
    ASSERT_TRUE(parseJson(dumpStateJson(*world, 0, {}, true), dump, error)) << error;
    std::vector<DumpField> fields = findDumpFields(dump);
    JsonValue state = jsonObject();
    // Every field gets 1 at its last element, all in one state; for a scalar that element is its
    // only one.
    for (const DumpField& f : fields) addToState(state, f, f.count - 1, 1);
    // One apply of the combined state; the dump parsed next replaces the first one in dump.
    ASSERT_TRUE(applyStateJson(*world, state, error)) << error;
    ASSERT_TRUE(parseJson(dumpStateJson(*world, 0, {}, true), dump, error)) << error;
    for (const DumpField& f : fields) {
        double last = 0, first = 0;
        ASSERT_TRUE(readField(dump, f, f.count - 1, last)) << f.path();
        ASSERT_TRUE(readField(dump, f, 0, first)) << f.path();
        EXPECT_EQ(last, 1) << f.path();
        // An edit that also reached element 0 of a longer field shows here as a first value of 1.
        if (f.count > 1) {
            EXPECT_EQ(first, 0) << f.path();
        }
    }
}

}  // namespace
