/*
 * Test fixture that records the kit's traced calls and reads back the draws, text and sounds they
 * made. SetUp writes the view assets, runs the base setup, sets the font size and installs
 * traceSink. traceSink parses each call's members as a JSON object and appends it to one
 * file-scope trace. The accessors filter that trace by "op", in call order.
 */
#include "actor_fixture.h"

#include "game/asset_tables.h"
#include "game/map.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "view_assets.h"

namespace {

// One trace is shared by every ActorTest. Pointers into it go stale when it grows or is cleared.
std::vector<JsonValue> gTrace;

// The members come without braces, so they are wrapped before parsing. A parse failure is reported
// to the test, but the value is still appended.
void traceSink(void*, const char* members) {
    JsonValue v;
    std::string error;
    if (!parseJson(std::string("{") + members + "}", v, error)) ADD_FAILURE() << members << ": " << error;
    gTrace.push_back(std::move(v));
}

// Returns a static empty string when the key is missing or is not a string.
const std::string& textOf(const JsonValue& call, const char* key) {
    static const std::string none;
    const JsonValue* v = call.find(key);
    return v && v->type == JsonValue::Type::String ? v->text : none;
}

std::vector<const JsonValue*> callsOf(const char* op) {
    std::vector<const JsonValue*> out;
    for (const JsonValue& c : gTrace)
        if (textOf(c, "op") == op) out.push_back(&c);
    return out;
}

// Casts num's result to int.
int at(const JsonValue& call, const char* key) { return static_cast<int>(num(call, key)); }

}  // namespace

std::ostream& operator<<(std::ostream& os, const DrawnText& t) {
    return os << "{" << t.x << "," << t.y << " \"" << t.text << "\"}";
}


// The trace is cleared and the sink installed last, so the trace starts empty and holds nothing
// from setup or from an earlier test.
void ActorTest::SetUp() {
    ASSERT_TRUE(writeViewTestAssets(dir_.path()));
    KitTest::SetUp();
    SetFontSize(20);
    gTrace.clear();
    KitSetTraceSink(traceSink, nullptr);
}

// The sink is removed before the base teardown runs, so teardown's calls are not recorded.
void ActorTest::TearDown() {
    KitSetTraceSink(nullptr, nullptr);
    gTrace.clear();
    KitTest::TearDown();
}

void ActorTest::placeHero(int row, int col, int8_t facing, float depth) {
    putHero(row, col, facing, depth);
    resetAreas(w());
    assignAreas(w());
}

const std::vector<JsonValue>& ActorTest::trace() const { return gTrace; }

void ActorTest::clearTrace() { gTrace.clear(); }

// Each DrawExtendGraph call gives its image's asset name and the corners x1,y1 and x2,y2.
std::vector<Draw> ActorTest::pictures() const {
    std::vector<Draw> out;
    for (const JsonValue* c : callsOf("DrawExtendGraph"))
        out.push_back({utf8AssetName(textOf(*c, "img").c_str()), at(*c, "x1"), at(*c, "y1"), at(*c, "x2"), at(*c, "y2")});
    return out;
}

std::vector<DrawnText> ActorTest::texts() const {
    std::vector<DrawnText> out;
    for (const JsonValue* c : callsOf("DrawString")) out.push_back({at(*c, "x"), at(*c, "y"), textOf(*c, "text")});
    return out;
}

std::vector<std::string> ActorTest::soundFiles() const {
    std::vector<std::string> out;
    for (const JsonValue* c : callsOf("PlaySoundFile")) out.push_back(utf8AssetName(textOf(*c, "path").c_str()));
    return out;
}

// An entry with no string "op" gives an empty string.
std::vector<std::string> ActorTest::ops() const {
    std::vector<std::string> out;
    for (const JsonValue& c : gTrace) out.push_back(textOf(c, "op"));
    return out;
}
