/*
 * Starts the kit once per test program in a folder of generated assets, and records every traced
 * kit call as a line of text in gTrace. Images and sounds are loaded at the first ViewTest::SetUp,
 * and every later test reuses their handles, since the kit lives until the program ends. Each test
 * resets the world to its start values and clears the trace. calls() parses the recorded lines,
 * and draws(), texts() and callsOf() filter them by op.
 */
#include "view_fixture.h"

#include "view_assets.h"

#include "archive/archive.h"
#include "game/asset_tables.h"
#include "json.h"
#include "platform/kit.h"
#include "platform/kit_control.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gTrace;

// The sink only appends; parsing waits until a test asks for calls().
void traceSink(void*, const char* members) { gTrace.emplace_back(members); }

// The kit's trace line is the members of one JSON object.
TraceCall parseMembers(const std::string& s) {
    // Numbers are truncated to whole numbers, so 2.5 becomes "2". Anything that is neither a
    // string nor a number is stored as "null". A line that does not parse fails the test and
    // yields a call with no members, whose op() is empty.
    TraceCall c;
    JsonValue v;
    std::string error;
    if (!parseJson("{" + s + "}", v, error)) {
        ADD_FAILURE() << "trace line " << s << ": " << error;
        return c;
    }
    for (const JsonMember& m : v.members) {
        const JsonValue& x = m.value;
        if (x.type == JsonValue::Type::String) c.m[m.key] = x.text;
        else if (x.type == JsonValue::Type::Number) c.m[m.key] = std::to_string(static_cast<long long>(x.number));
        else c.m[m.key] = "null";
    }
    return c;
}

// The kit runs once per test program, in a folder of generated assets.
class KitEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("porom_view_test_" + std::to_string(getpid()));
        ASSERT_TRUE(writeViewTestAssets(dir_.string()));
        fs::current_path(dir_);
        useArchiveFileSystem();
        KitUseHeadless(1);
        ChangeWindowMode(1);
        ASSERT_EQ(KitInit(), 0);
        SetDrawScreen(KIT_SCREEN_BACK);
        // From here on, every traced call lands in gTrace.
        KitSetTraceSink(traceSink, nullptr);
    }
    void TearDown() override {
        // The sink is removed before KitEnd, so shutdown calls are not recorded. The folder is
        // left before it is deleted.
        KitSetTraceSink(nullptr, nullptr);
        KitEnd();
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

// The environment is registered during static initialisation, before the tests run; gtest takes
// ownership of it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

int gImages[IMAGE_COUNT];
int gSounds[SOUND_COUNT];
// Set once the handles are loaded, so later tests skip loading.
bool gLoaded = false;

}  // namespace

const std::string& TraceCall::get(const std::string& key) const {
    // A missing key gives a static empty string, so num() on a missing key throws from std::stol.
    static const std::string none;
    auto it = m.find(key);
    return it == m.end() ? none : it->second;
}

std::ostream& operator<<(std::ostream& os, const Text& t) {
    return os << "{" << t.x << "," << t.y << " \"" << t.text << "\" c" << t.color << " s" << t.size << "}";
}


void ViewTest::SetUp() {
    if (!gLoaded) {
        for (int i = 0; i < IMAGE_COUNT; ++i) gImages[i] = LoadGraph(imagePath(static_cast<ImageId>(i)), 0);
        for (int i = 0; i < SOUND_COUNT; ++i) gSounds[i] = LoadSoundMem(soundPath(static_cast<SoundId>(i)), 3, -1);
        gLoaded = true;
    }
    // A test may have switched to full screen; it is switched back here.
    if (KitIsFullScreen()) ChangeWindowMode(1);
    KitReleaseAllKeys();
    clearGameWorld();
    setStartValues();
    ClearDrawScreen();
    SetFontSize(20);
    // The sink is set again because stopTrace in an earlier test removes it. The trace is then
    // cleared of the calls made during setup.
    KitSetTraceSink(traceSink, nullptr);
    clearTrace();
}

void ViewTest::TearDown() { KitReleaseAllKeys(); }

void ViewTest::setStartValues() {
    GameWorld& g = w();
    // Handles are copied from the one-time load into the cleared world.
    for (int i = 0; i < IMAGE_COUNT; ++i) g.images[i] = gImages[i];
    for (int i = 0; i < SOUND_COUNT; ++i) g.sounds[i] = gSounds[i];
    g.game.hp = 1000;
    g.game.mp = 500;
    g.game.hpMax = 1000;
    g.game.mpMax = 500;
    g.game.smallFryCount = 100;
    g.game.colorRed = GetColor(255, 0, 0);
    g.game.colorWhite = GetColor(255, 255, 255);
    g.player.playerRow = 99;
    g.player.playerCol = 50;
    g.player.playerFacing = FACING_NORTH_OR_EAST;
    g.player.playerAxis = AXIS_VERTICAL;
    g.panel.panelPage = 1;
    g.queue.editValue = 1;
    g.queue.queueCursor = 1;
    // -1 means the drain boxes and the barrier stand in no area.
    g.tech.drainBoxAArea = g.tech.drainBoxBArea = g.tech.barrierArea = -1;
    // Nothing of the swarm or the records stands near the hero unless a test puts it there.
    for (int i = 0; i < SMALL_FRY_CAPACITY; ++i) {
        g.smallFry.asleep[i] = 1;
        g.smallFry.area[i] = AREA_NONE;
    }
    for (auto& e : g.enemies) e.area = AREA_NONE;
}

// Every call parses all recorded lines again.
std::vector<TraceCall> ViewTest::calls() const {
    std::vector<TraceCall> out;
    for (const std::string& s : gTrace) out.push_back(parseMembers(s));
    return out;
}

void ViewTest::clearTrace() { gTrace.clear(); }

// The trace is cleared as well, so calls() is empty afterwards.
void ViewTest::stopTrace() {
    KitSetTraceSink(nullptr, nullptr);
    gTrace.clear();
}

std::vector<TraceCall> ViewTest::callsOf(const std::string& op) const {
    std::vector<TraceCall> out;
    for (const TraceCall& c : calls())
        if (c.op() == op) out.push_back(c);
    return out;
}

// The image path is cut to its file name, and the corners are narrowed to int.
std::vector<Draw> ViewTest::draws() const {
    std::vector<Draw> out;
    for (const TraceCall& c : callsOf("DrawExtendGraph"))
        out.push_back({utf8AssetName(c.get("img").c_str()), static_cast<int>(c.num("x1")), static_cast<int>(c.num("y1")),
                       static_cast<int>(c.num("x2")), static_cast<int>(c.num("y2"))});
    return out;
}

// The colour keeps its long value.
std::vector<Text> ViewTest::texts() const {
    std::vector<Text> out;
    for (const TraceCall& c : callsOf("DrawString"))
        out.push_back({static_cast<int>(c.num("x")), static_cast<int>(c.num("y")), c.get("text"), c.num("color"),
                       static_cast<int>(c.num("size"))});
    return out;
}
