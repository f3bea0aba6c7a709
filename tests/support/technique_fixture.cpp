/*
 * Runs the technique part of a play frame on the headless kit, with state set and checked as JSON.
 * SetUp loads the stored map and area origins on top of the view fixture, so cells have real
 * areas. given applies a state object. frame holds the keys and runs the steps before the
 * handlers; it records only what the handlers draw and play, then runs the steps after them.
 * expectState dumps the world and compares only the wanted fields.
 */
#include "technique_fixture.h"

#include <cstring>
#include <sstream>

#include "game/actors.h"
#include "game/hero_pose.h"
#include "game/map.h"
#include "game/setup.h"
#include "json.h"
#include "key_script.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "state_json.h"
#include "techniques/techniques.h"
#include "view/view.h"
#include "view_assets.h"

namespace {

// "-" means no key. Otherwise the names are split on '+', so "SPACE+NUM5" holds two keys. An
// unknown name fails the test and returns, which leaves the keys named before it held.
void holdKeys(const std::string& keys) {
    KitReleaseAllKeys();
    if (keys == "-") return;
    std::stringstream in(keys);
    std::string name;
    while (std::getline(in, name, '+')) {
        const int code = keyCodeOfName(name);
        ASSERT_GE(code, 0) << "no key " << name;
        KitSetKeyHeld(code, true);
    }
}

// A sound call gives its file name. Any other call is described as a picture, for example
// "name.jpg 180,260,320,480".
std::string describe(const TraceCall& c) {
    if (c.op() == "PlaySoundFile") return utf8AssetName(c.get("path").c_str());
    return utf8AssetName(c.get("img").c_str()) + " " + c.get("x1") + "," + c.get("y1") + "," + c.get("x2") + "," +
           c.get("y2");
}

// Only the members of want are checked; extra members of got are ignored. Against an array, an
// object's keys are indices, so {"hp":{"3":0}} checks item 3 alone. A failed ASSERT ends only the
// current call, so sibling members are still checked.
void expectSubset(const JsonValue& want, const JsonValue* got, const std::string& path) {
    ASSERT_NE(got, nullptr) << path << " missing";
    switch (want.type) {
        case JsonValue::Type::Object:
            for (const JsonMember& m : want.members) {
                const JsonValue* sub = nullptr;
                if (got->type == JsonValue::Type::Array) {
                    const size_t i = std::stoul(m.key);
                    if (i < got->items.size()) sub = &got->items[i];
                } else {
                    sub = got->find(m.key);
                }
                expectSubset(m.value, sub, path + "." + m.key);
            }
            break;
        case JsonValue::Type::Array:
            ASSERT_EQ(got->type, JsonValue::Type::Array) << path;
            for (size_t i = 0; i < want.items.size(); ++i)
                expectSubset(want.items[i], i < got->items.size() ? &got->items[i] : nullptr,
                             path + "[" + std::to_string(i) + "]");
            break;
        // Every other wanted value is compared by its number field.
        default: EXPECT_EQ(got->number, want.number) << path; break;
    }
}

JsonValue parsed(const std::string& json) {
    JsonValue v;
    std::string error;
    EXPECT_TRUE(parseJson(json, v, error)) << error << " in " << json;
    return v;
}

}  // namespace

void TechniqueTest::SetUp() {
    ViewTest::SetUp();
    GameWorld& g = w();
    std::memcpy(g.areas.areaOrigins, STORED_AREA_ORIGINS.data(), sizeof g.areas.areaOrigins);
    std::memcpy(g.map.initialMap, STORED_INITIAL_MAP.data(), sizeof g.map.initialMap);
    rebuildWorkMap(g);
    ::setStartValues(g);
    // The hero stands still at the start, as from the first frame on.
    g.player.stepTimer = -1;
    // Areas are assigned last, after the map has been rebuilt and the start values have been set.
    assignAreas(g);
}

void TechniqueTest::given(const std::string& json) {
    std::string error;
    ASSERT_TRUE(applyStateJson(w(), parsed(json), error)) << error;
}

std::vector<std::string> TechniqueTest::frame(const std::string& keys) {
    GameWorld& g = w();
    // This is read before any step runs, so the attacks step at the end sees whether the boss
    // stood at the frame's head.
    const bool bossStoodAtFrameHead = bossStanding(g);
    holdKeys(keys);
    // The pad state is taken after the keys are held, so padState reflects them.
    g.player.padState = GetJoypadInputState(KIT_INPUT_KEY_PAD1);
    assignAreas(g);
    countDownEditorTimers(g);
    drawPanelBackground(g);
    runQueueEditor(g);
    // The trace is cleared just before the handlers, so the panel background and the editor's
    // drawing are not returned.
    clearTrace();
    runTechniqueHandlers(g);
    std::vector<std::string> out;
    // The serious-mode slot at the top left is drawn by the last handler in
    // every frame; the cases leave it out.
    const std::string inSlot = " 20,20,160,80";
    for (const TraceCall& c : calls()) {
        if (c.op() != "DrawExtendGraph" && c.op() != "PlaySoundFile") continue;
        std::string d = describe(c);
        if (!d.ends_with(inSlot)) out.push_back(std::move(d));
    }
    runAreaPassThree(g);
    endTechniquePhase(g);
    stopTogglesOnSidestep(g);
    const HeroPose pose = settleHeroPose(g);
    drawHeroBlock(g, pose);
    applyEnemyAttacks(g, bossStoodAtFrameHead);
    // Keys are released so that the next frame starts with none held.
    KitReleaseAllKeys();
    return out;
}

void TechniqueTest::noKeys() {
    KitReleaseAllKeys();
    // padState is refreshed only inside frame, so it is zeroed here by hand.
    w().player.padState = 0;
}

// The 10,000 small-fry are most of the dump: they are dumped only for a
// case that names one of their fields.
void TechniqueTest::expectState(const std::string& json, const std::string& where) {
    const JsonValue want = parsed(json);
    // The small-fry are dumped only when the wanted value is an object with a smallFry member.
    const bool namesSmallFry = want.type == JsonValue::Type::Object && want.find("smallFry") != nullptr;
    const JsonValue dump = parsed(dumpStateJson(w(), 0, {}, namesSmallFry));
    SCOPED_TRACE(where);
    expectSubset(want, &dump, "state");
}
