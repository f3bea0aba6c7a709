// The state dump cannot drift from the state: every field of GameWorld either
// comes back from a dump applied to a cleared world, or stands in the list of
// fields left out on purpose below.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/state.h"
#include "json.h"
#include "state_json.h"

namespace {

// Fields the dump does not carry, and why. Whole fields by name, single
// elements of an array as name[i].
const std::set<std::string> LEFT_OUT = {
    // Set-up copies the stored map from a constant table.
    "map.initialMap",
    // Rebuilt from the initial map after the hero's move in every frame and
    // walled by the standing stones; a run started from a state rebuilds it
    // in its first frame.
    "map.workMap",
    // Kit handles of this run's images and sounds; a run loads its own.
    "images",
    "sounds",
    // Element 0 of these 1-based arrays is never used.
    "game.infoFound[0]",
    "queue.techniqueQueue[0]",
};

// One field of the world: where it lies and how its elements are read.
struct FieldBytes {
    std::string name;
    size_t offset;
    size_t elementSize;
    size_t count;  // 1 for a scalar
    bool isFloat;
};

class Census {
public:
    explicit Census(const GameWorld& w) : base_(reinterpret_cast<const unsigned char*>(&w)) {}

    // names: the members as written, "a, b, c".
    template <typename... T>
    void add(const std::string& prefix, const char* names, const T&... members) {
        std::vector<std::string> split;
        std::string current;
        for (const char* p = names;; ++p) {
            if (*p == ',' || *p == '\0') {
                split.push_back(current);
                current.clear();
                if (*p == '\0') break;
            } else if (*p != ' ') {
                current += *p;
            }
        }
        size_t i = 0;
        (addOne(prefix + split.at(i++), members), ...);
    }

    std::vector<FieldBytes> fields;

private:
    template <typename T>
    void addOne(const std::string& name, const T& member) {
        using Element = std::remove_all_extents_t<T>;
        static_assert(std::is_arithmetic_v<Element>, "a record inside a record needs a census of its own");
        const size_t offset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&member) - base_);
        fields.push_back({name, offset, sizeof(Element), sizeof(T) / sizeof(Element), std::is_floating_point_v<Element>});
    }

    const unsigned char* base_;
};

// A structured binding must name every member of its record: a field added to
// a record and not here stops this file from compiling. Add it below, then to
// the dump's field lists (or to LEFT_OUT, with the reason).
#define CENSUS(census, prefix, record, ...)            \
    do {                                               \
        const auto& [__VA_ARGS__] = (record);          \
        (census).add(prefix, #__VA_ARGS__, __VA_ARGS__); \
    } while (false)

std::vector<FieldBytes> censusOf(const GameWorld& w) {
    Census c(w);
    const auto& [game, player, map, areas, smallFry, enemies, stones, queue, panel, tech, reflect, serious, cutin,
                 bossAttack, scratch, images, sounds] = w;
    CENSUS(c, "game.", game, gameMode, frameStartMs, speedBonus, powerMultiplier, hp, mp, hpMax, mpMax, koCount,
           smallFryCount, bgmStarted, colorRed, colorWhite, infoFound, lifeDrainLearned, drainSwordLearned,
           ornament1Taken, ornament2Taken, key1Taken);
    CENSUS(c, "player.", player, playerRow, playerCol, playerDepth, playerFacing, playerAxis, playerArea,
           sidestepPosition, sidestepping, sidestepThisFrame, sidestepCooldown, stepTimer, turnCooldown,
           moveLockTimer, walkAnim, padState, playerSavedRow, playerSavedCol, playerSavedArea, playerSavedDepth,
           playerSavedSidestep, playerSavedAxis, playerSavedFacing);
    CENSUS(c, "map.", map, initialMap, workMap);
    CENSUS(c, "areas.", areas, areaOrigins);
    CENSUS(c, "smallFry.", smallFry, row, col, area, hp, asleep, freezeTimer, attackRoll, done, killCounted, distance,
           savedRow, savedCol, savedArea);
    for (int n = 0; n < ENEMY_COUNT; ++n) {
        CENSUS(c, "enemies[" + std::to_string(n) + "].", enemies[n], row, col, area, hp, asleep, freezeTimer, actRoll,
               moveRoll, attackRoll, done, seen, introShown, distance, savedRow, savedCol, savedArea);
    }
    for (int n = 0; n < STONE_COUNT; ++n) {
        CENSUS(c, "stones[" + std::to_string(n) + "].", stones[n], col, row, hp, distance);
    }
    CENSUS(c, "queue.", queue, techniqueQueue, queueCursor, editValue, editLoaded, editSign);
    CENSUS(c, "panel.", panel, panelPage, editRepeatTimer, editStepTimer);
    CENSUS(c, "tech.", tech, currentTechnique, techniqueCooldown, channelLock, channelling, comboStep, swordPhase,
           drainSwordPhase, changeFireState, changeWaterState, lifeDrainState, fireSoundTimer, waterSoundTimer,
           enemyAttacksBlocked, attackRollBias, drainUseCount, drainBoxAArea, drainBoxBArea, nextDrainBox,
           drainBoxPlaced, slotBombTimer, barrierArea, attackPoseShown);
    CENSUS(c, "reflect.", reflect, reflectActive, reflectReach, reflectReturn, reflectDrawCount);
    CENSUS(c, "serious.", serious, seriousUnlocked, seriousState, seriousToggleTimer);
    CENSUS(c, "cutin.", cutin, cutinPhase, cutinFireGrowth, cutinThunderGrowth, cutinWaterGrowth);
    CENSUS(c, "bossAttack.", bossAttack, bossFireTimer, bossTornadoTimer);
    CENSUS(c, "scratch.", scratch, drawLayer, onceGuard, smallFryActRoll, smallFryMoveRoll);
    c.add("", "images, sounds", images, sounds);
    return c.fields;
}

#undef CENSUS

std::string elementName(const FieldBytes& f, size_t i) {
    return f.count == 1 ? f.name : f.name + "[" + std::to_string(i) + "]";
}

bool leftOut(const FieldBytes& f, size_t i) { return LEFT_OUT.count(f.name) || LEFT_OUT.count(elementName(f, i)); }

// The field's path in the dump: "player.playerRow" is "playerRow",
// "enemies[3].row" is "enemies.row", "smallFry.row" stays.
std::string dumpPathOf(const std::string& name) {
    const size_t dot = name.find('.');
    if (name.starts_with("smallFry.")) return name;
    const size_t bracket = name.find('[');
    if (bracket != std::string::npos && bracket < dot) return name.substr(0, bracket) + name.substr(dot);
    return name.substr(dot + 1);
}

// Element k of the whole world gets a value of its own that no byte of it
// leaves 0, so a field the dump drops or moves cannot come back unnoticed; a
// field with a range (the area origins) gets a value of its own within it.
void giveDistinctValue(unsigned char* at, const FieldBytes& f, uint32_t k) {
    int64_t lo, hi;
    if (stateFieldRange(dumpPathOf(f.name), lo, hi)) {
        ASSERT_EQ(f.elementSize, 4u) << f.name;
        const int32_t v = static_cast<int32_t>(lo + 1 + static_cast<int64_t>(k) % (hi - lo));
        std::memcpy(at, &v, sizeof v);
    } else if (f.isFloat) {
        const float v = static_cast<float>(k % 100000) + 0.5f;
        std::memcpy(at, &v, sizeof v);
    } else if (f.elementSize == 1) {
        *at = static_cast<unsigned char>(k % 255 + 1);
    } else {
        ASSERT_EQ(f.elementSize, 4u) << f.name;
        const uint8_t b = static_cast<uint8_t>(k % 251 + 1);
        const uint8_t bytes[4] = {b, static_cast<uint8_t>(k % 241 + 3), static_cast<uint8_t>(k % 239 + 5), 0x41};
        std::memcpy(at, bytes, sizeof bytes);
    }
}

TEST(StateDump, EveryFieldComesBackOrIsLeftOutOnPurpose) {
    auto original = std::make_unique<GameWorld>();
    unsigned char* a = reinterpret_cast<unsigned char*>(original.get());
    const std::vector<FieldBytes> fields = censusOf(*original);

    uint32_t k = 0;
    for (const FieldBytes& f : fields) {
        for (size_t i = 0; i < f.count; ++i) giveDistinctValue(a + f.offset + i * f.elementSize, f, k++);
    }

    const std::string dump = dumpStateJson(*original, 0, {}, true);
    JsonValue parsed;
    std::string error;
    ASSERT_TRUE(parseJson(dump, parsed, error)) << error;
    auto restored = std::make_unique<GameWorld>();
    ASSERT_TRUE(applyStateJson(*restored, parsed, error)) << error;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(restored.get());

    std::set<std::string> leftOutSeen;
    for (const FieldBytes& f : fields) {
        for (size_t i = 0; i < f.count; ++i) {
            const size_t at = f.offset + i * f.elementSize;
            const bool same = std::memcmp(a + at, b + at, f.elementSize) == 0;
            if (leftOut(f, i)) {
                leftOutSeen.insert(LEFT_OUT.count(f.name) ? f.name : elementName(f, i));
                // A field that the dump carries after all leaves the list.
                if (same) {
                    ADD_FAILURE() << elementName(f, i) << " comes back from the dump but is listed as left out";
                    break;
                }
            } else if (!same) {
                ADD_FAILURE() << elementName(f, i) << " does not come back from the dump";
                break;
            }
        }
    }
    // The list names only fields that exist.
    EXPECT_EQ(leftOutSeen, LEFT_OUT);
}

}  // namespace
