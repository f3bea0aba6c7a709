/*
 * Decides which values each dumped state field may hold, and draws random values for a soak test
 * from them. The RULES table gives a field, found by its path, up to three value ranges, or
 * instead names another field whose value in the dump bounds it from zero. wellFormedRanges turns
 * the matching rule into its non-empty ranges. randomValue draws from those ranges, keeping only
 * the first changeRanges of them. A field with no range falls back to draws by width, and the
 * small-fry count is sometimes set at and around its capacity.
 */
#include "well_formed.h"

#include <algorithm>
#include <string>

#include "game/state.h"

namespace {

// Each rule has this many range slots; slots it does not use hold NONE.
constexpr int MAX_RANGES = 3;
constexpr int64_t LAST_TECHNIQUE_NUMBER = 999;  // the editor keeps numbers in 0..999

struct Rule {
    const char* path;  // a scalar or an array by name, a record's field as group.name
    ValueRange ranges[MAX_RANGES];
    const char* upperBoundField;  // when set: the one range is 0 .. this field's value
    int changeRanges = MAX_RANGES;  // a change picks from the first ones only
};

// lo is greater than hi, so the range is empty and wellFormedRanges drops it.
constexpr ValueRange NONE{1, 0};
constexpr ValueRange AREAS{AREA_NONE, AREA_COUNT - 1};
constexpr ValueRange TOGGLES{TOGGLE_OFF, TOGGLE_STOPPING};

// Paths are compared whole against DumpField::path(), and only the first match counts. The order
// of a rule's ranges matters, because changeRanges keeps the leading ones.
const Rule RULES[] = {
    // A frame may end the game or start the finisher's cut-in; a change only
    // plays on (the cut-in's own values are set by the finisher alone).
    {"gameMode", {{MODE_PLAYING, MODE_PLAYING}, {MODE_GAME_OVER, MODE_GAME_OVER}, {MODE_FINISHER_CUTIN, MODE_FINISHER_CUTIN}},
     nullptr, 1},
    {"hp", {{0, 0}, NONE, NONE}, "hpMax"},
    {"mp", {{0, 0}, NONE, NONE}, "mpMax"},
    {"playerFacing", {{FACING_NORTH_OR_EAST, FACING_SOUTH_OR_WEST}, NONE, NONE}, nullptr},
    {"playerSavedFacing", {{FACING_NORTH_OR_EAST, FACING_SOUTH_OR_WEST}, NONE, NONE}, nullptr},
    {"playerAxis", {{AXIS_HORIZONTAL, AXIS_HORIZONTAL}, {AXIS_VERTICAL, AXIS_VERTICAL}, NONE}, nullptr},
    {"playerSavedAxis", {{AXIS_HORIZONTAL, AXIS_HORIZONTAL}, {AXIS_VERTICAL, AXIS_VERTICAL}, NONE}, nullptr},
    {"playerArea", {AREAS, NONE, NONE}, nullptr},
    {"playerSavedArea", {AREAS, NONE, NONE}, nullptr},
    {"sidestepPosition", {{-1, 1}, NONE, NONE}, nullptr},
    {"playerSavedSidestep", {{-1, 1}, NONE, NONE}, nullptr},
    {"stepTimer", {{-1, 1}, NONE, NONE}, nullptr},
    {"walkAnim", {{0, 10}, NONE, NONE}, nullptr},
    {"queueCursor", {{1, QUEUE_SLOTS}, NONE, NONE}, nullptr},
    // Numbers without a technique do nothing: half the picks are techniques.
    {"techniqueQueue", {{1, TECHNIQUE_COUNT}, {0, LAST_TECHNIQUE_NUMBER}, NONE}, nullptr},
    {"editValue", {{1, TECHNIQUE_COUNT}, {0, LAST_TECHNIQUE_NUMBER}, NONE}, nullptr},
    {"editSign", {{-1, -1}, {1, 1}, NONE}, nullptr},
    {"currentTechnique",
     {{TECH_NONE, TECHNIQUE_COUNT}, {TECH_PHASE_OVER, TECH_PHASE_OVER}, {TECH_CONSUMED, LAST_TECHNIQUE_NUMBER}},
     nullptr},
    {"channelLock", {{CHANNEL_WATER, CHANNEL_FIRE_OR_DRAIN}, {CHANNEL_FREE, CHANNEL_FREE}, NONE}, nullptr},
    {"comboStep", {{0, 5}, NONE, NONE}, nullptr},
    {"swordPhase", {{1, 2}, NONE, NONE}, nullptr},
    {"drainSwordPhase", {{0, 2}, NONE, NONE}, nullptr},
    {"changeFireState", {TOGGLES, NONE, NONE}, nullptr},
    {"changeWaterState", {TOGGLES, NONE, NONE}, nullptr},
    {"lifeDrainState", {TOGGLES, NONE, NONE}, nullptr},
    {"drainBoxAArea", {AREAS, NONE, NONE}, nullptr},
    {"drainBoxBArea", {AREAS, NONE, NONE}, nullptr},
    {"nextDrainBox", {{0, 1}, NONE, NONE}, nullptr},
    {"barrierArea", {AREAS, NONE, NONE}, nullptr},
    {"reflectActive", {{0, 1}, NONE, NONE}, nullptr},
    {"seriousState", {{SERIOUS_ON, SERIOUS_ON}, {SERIOUS_OFF, SERIOUS_OFF}, NONE}, nullptr},
    {"enemies.area", {AREAS, NONE, NONE}, nullptr},
    {"enemies.savedArea", {AREAS, NONE, NONE}, nullptr},
    {"smallFry.area", {AREAS, NONE, NONE}, nullptr},
    {"smallFry.savedArea", {AREAS, NONE, NONE}, nullptr},
};

// Set once by the start-up and never changed by play.
const char* const FIXED[] = {"hpMax", "mpMax", "areaOrigins"};

// Counts that the soak wants at and around the capacity of the small-fry.
const char* const SMALL_FRY_COUNT = "smallFryCount";
// The eight values are picked with equal chance, and only for a field that gets no range.
constexpr int64_t SMALL_FRY_COUNTS[] = {0, 1, 100, SMALL_FRY_CAPACITY - 1, SMALL_FRY_CAPACITY,
                                       SMALL_FRY_CAPACITY + 1, 65536, INT32_MAX};

// Searches the table in order and returns nullptr when no rule has the field's path.
const Rule* ruleOf(const DumpField& field) {
    std::string path = field.path();
    for (const Rule& r : RULES) {
        if (path == r.path) return &r;
    }
    return nullptr;
}

// Both ends are included, and lo must not exceed hi.
int64_t uniform(std::mt19937_64& rng, int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
}

// Each of the N items has an equal chance.
template <typename T, size_t N>
const T& pick(std::mt19937_64& rng, const T (&items)[N]) {
    return items[uniform(rng, 0, N - 1)];
}

// A quarter of the time the result is one of the far-off values. Otherwise it is a draw from
// -40..240 halved: a draw of 7 gives 3.5, so results run -20.0..120.0 in steps of 0.5.
double randomFloat(std::mt19937_64& rng) {
    constexpr double FAR_OFF[] = {0.0, 9.0, -0.5, 9.5, -1e6, 1e6, 1e9, -1e9};
    if (uniform(rng, 0, 3) == 0) return pick(rng, FAR_OFF);
    return static_cast<double>(uniform(rng, -40, 240)) / 2;  // the map's size, in half cells
}

// Each of the four cases below has an equal chance.
int64_t randomOfWidth(std::mt19937_64& rng, const DumpField& field) {
    const int64_t lo = field.lowest();
    const int64_t hi = field.highest();
    switch (uniform(rng, 0, 3)) {
        case 0: {
            // The list has seven entries whatever the sign. A signed field adds -1 and an unsigned
            // one adds 2.
            const int64_t limits[] = {lo, lo + 1, hi - 1, hi, 0, 1, lo < 0 ? -1 : 2};
            return pick(rng, limits);
        }
        // Small numbers, clamped into the width. With lo of 0, the draws -3..-1 all become 0.
        case 1: return std::clamp<int64_t>(uniform(rng, -3, 12), lo, hi);
        case 2: return std::clamp<int64_t>(uniform(rng, -5, MAP_ROWS + 9), lo, hi);
        default: return uniform(rng, lo, hi);
    }
}

}  // namespace

// Without a rule, only an unsigned 8-bit field gets a range, {0, 1}.
std::vector<ValueRange> wellFormedRanges(const DumpField& field, const JsonValue& dump) {
    std::vector<ValueRange> ranges;
    if (const Rule* rule = ruleOf(field)) {
        if (rule->upperBoundField) {
            // The bounding field is read as a scalar at index 0, and a fractional value truncates:
            // 99.7 gives {0, 99}. If the read fails, the result is empty, so only the width bounds
            // the field.
            DumpField bound{FieldShape::Scalar, "", rule->upperBoundField};
            double hi = 0;
            if (readField(dump, bound, 0, hi)) ranges.push_back({0, static_cast<int64_t>(hi)});
            return ranges;
        }
        // Skips the NONE slots.
        for (const ValueRange& r : rule->ranges) {
            if (r.lo <= r.hi) ranges.push_back(r);
        }
        return ranges;
    }
    if (field.width == FieldWidth::UInt8) ranges.push_back({0, 1});
    return ranges;
}

// Returns false for the paths in FIXED and true for every other field.
bool changeable(const DumpField& field) {
    std::string path = field.path();
    for (const char* fixed : FIXED) {
        if (path == fixed) return false;
    }
    return true;
}

// A float field ignores the rules. Any other field draws from its ranges, or by width when it has
// none.
double randomValue(std::mt19937_64& rng, const DumpField& field, const JsonValue& dump) {
    if (field.width == FieldWidth::Float) return randomFloat(rng);
    std::vector<ValueRange> ranges = wellFormedRanges(field, dump);
    // gameMode has three ranges but changeRanges 1, so only MODE_PLAYING is drawn. A rule like hp
    // keeps the default of 3 and is never cut.
    if (const Rule* rule = ruleOf(field); rule && static_cast<int>(ranges.size()) > rule->changeRanges) {
        ranges.resize(rule->changeRanges);
    }
    if (!ranges.empty()) {
        // First a range is picked uniformly. Then lo, hi or a value inside it is chosen, one third
        // each: editSign gives -1 or 1 half the time each.
        const ValueRange& r = ranges[uniform(rng, 0, static_cast<int64_t>(ranges.size()) - 1)];
        switch (uniform(rng, 0, 2)) {
            case 0: return static_cast<double>(r.lo);
            case 1: return static_cast<double>(r.hi);
            default: return static_cast<double>(uniform(rng, r.lo, r.hi));
        }
    }
    // Half of the smallFryCount draws come from SMALL_FRY_COUNTS, and the rest are drawn by width.
    if (field.path() == SMALL_FRY_COUNT && uniform(rng, 0, 1) == 0) {
        return static_cast<double>(pick(rng, SMALL_FRY_COUNTS));
    }
    return static_cast<double>(randomOfWidth(rng, field));
}
