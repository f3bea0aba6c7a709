#include "state_json.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

#include "decimal.h"
#include "printable.h"

namespace {

enum class FieldType { I8, U8, I32, U32, F32 };

struct Field {
    const char* name;
    FieldType type;
    size_t offset;
};

template <typename T>
constexpr FieldType typeOf() {
    if constexpr (std::is_array_v<T>) return typeOf<std::remove_extent_t<T>>();
    if constexpr (std::is_same_v<T, int8_t>) return FieldType::I8;
    if constexpr (std::is_same_v<T, uint8_t>) return FieldType::U8;
    if constexpr (std::is_same_v<T, int32_t>) return FieldType::I32;
    if constexpr (std::is_same_v<T, uint32_t>) return FieldType::U32;
    if constexpr (std::is_same_v<T, float>) return FieldType::F32;
    static_assert(std::is_array_v<T> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t> ||
                  std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, float>);
    return FieldType::I32;
}

// A scalar of a record of GameWorld, by its offset from the world's start.
#define WORLD_FIELD(record, field)                                                       \
    Field {                                                                              \
        #field, typeOf<decltype(std::declval<GameWorld>().record.field)>(),             \
            offsetof(GameWorld, record) + offsetof(decltype(GameWorld::record), field)   \
    }
// A scalar of one element of an array of records.
#define ELEMENT_FIELD(Record, field) \
    Field { #field, typeOf<decltype(Record::field)>(), offsetof(Record, field) }

// The field lists of the dump and of --state. Every field of GameWorld is in
// one of them (or in the arrays that dumpStateJson writes by hand), or in the
// list of fields left out on purpose in tests/game/state_dump_test.cpp; the
// round-trip test there fails for a field that is in neither. A new field is
// one more line here.
const Field WORLD_SCALARS[] = {
    WORLD_FIELD(game, gameMode), WORLD_FIELD(game, frameStartMs), WORLD_FIELD(game, speedBonus),
    WORLD_FIELD(game, powerMultiplier), WORLD_FIELD(game, hp), WORLD_FIELD(game, mp),
    WORLD_FIELD(game, hpMax), WORLD_FIELD(game, mpMax), WORLD_FIELD(game, koCount),
    WORLD_FIELD(game, smallFryCount), WORLD_FIELD(game, bgmStarted), WORLD_FIELD(game, colorRed),
    WORLD_FIELD(game, colorWhite), WORLD_FIELD(game, lifeDrainLearned), WORLD_FIELD(game, drainSwordLearned),
    WORLD_FIELD(game, ornament1Taken), WORLD_FIELD(game, ornament2Taken), WORLD_FIELD(game, key1Taken),

    WORLD_FIELD(player, playerRow), WORLD_FIELD(player, playerCol), WORLD_FIELD(player, playerDepth),
    WORLD_FIELD(player, playerFacing), WORLD_FIELD(player, playerAxis), WORLD_FIELD(player, playerArea),
    WORLD_FIELD(player, sidestepPosition), WORLD_FIELD(player, sidestepping),
    WORLD_FIELD(player, sidestepThisFrame), WORLD_FIELD(player, sidestepCooldown),
    WORLD_FIELD(player, stepTimer), WORLD_FIELD(player, turnCooldown), WORLD_FIELD(player, moveLockTimer),
    WORLD_FIELD(player, walkAnim), WORLD_FIELD(player, padState), WORLD_FIELD(player, playerSavedRow),
    WORLD_FIELD(player, playerSavedCol), WORLD_FIELD(player, playerSavedArea),
    WORLD_FIELD(player, playerSavedDepth), WORLD_FIELD(player, playerSavedSidestep),
    WORLD_FIELD(player, playerSavedAxis), WORLD_FIELD(player, playerSavedFacing),

    WORLD_FIELD(queue, queueCursor), WORLD_FIELD(queue, editValue), WORLD_FIELD(queue, editLoaded),
    WORLD_FIELD(queue, editSign),

    WORLD_FIELD(panel, panelPage), WORLD_FIELD(panel, editRepeatTimer), WORLD_FIELD(panel, editStepTimer),

    WORLD_FIELD(tech, currentTechnique), WORLD_FIELD(tech, techniqueCooldown), WORLD_FIELD(tech, channelLock),
    WORLD_FIELD(tech, channelling), WORLD_FIELD(tech, comboStep), WORLD_FIELD(tech, swordPhase),
    WORLD_FIELD(tech, drainSwordPhase), WORLD_FIELD(tech, changeFireState), WORLD_FIELD(tech, changeWaterState),
    WORLD_FIELD(tech, lifeDrainState), WORLD_FIELD(tech, fireSoundTimer), WORLD_FIELD(tech, waterSoundTimer),
    WORLD_FIELD(tech, enemyAttacksBlocked), WORLD_FIELD(tech, attackRollBias), WORLD_FIELD(tech, drainUseCount),
    WORLD_FIELD(tech, drainBoxAArea), WORLD_FIELD(tech, drainBoxBArea), WORLD_FIELD(tech, nextDrainBox),
    WORLD_FIELD(tech, drainBoxPlaced), WORLD_FIELD(tech, slotBombTimer), WORLD_FIELD(tech, barrierArea),
    WORLD_FIELD(tech, attackPoseShown),

    WORLD_FIELD(reflect, reflectActive), WORLD_FIELD(reflect, reflectReach), WORLD_FIELD(reflect, reflectReturn),
    WORLD_FIELD(reflect, reflectDrawCount),

    WORLD_FIELD(serious, seriousUnlocked), WORLD_FIELD(serious, seriousState),
    WORLD_FIELD(serious, seriousToggleTimer),

    WORLD_FIELD(cutin, cutinPhase), WORLD_FIELD(cutin, cutinFireGrowth), WORLD_FIELD(cutin, cutinThunderGrowth),
    WORLD_FIELD(cutin, cutinWaterGrowth),

    WORLD_FIELD(bossAttack, bossFireTimer), WORLD_FIELD(bossAttack, bossTornadoTimer),

    WORLD_FIELD(scratch, drawLayer), WORLD_FIELD(scratch, onceGuard), WORLD_FIELD(scratch, smallFryActRoll),
    WORLD_FIELD(scratch, smallFryMoveRoll),
};

const Field ENEMY_FIELDS[] = {
    ELEMENT_FIELD(EnemyRecord, row),        ELEMENT_FIELD(EnemyRecord, col),
    ELEMENT_FIELD(EnemyRecord, area),       ELEMENT_FIELD(EnemyRecord, hp),
    ELEMENT_FIELD(EnemyRecord, asleep),     ELEMENT_FIELD(EnemyRecord, freezeTimer),
    ELEMENT_FIELD(EnemyRecord, actRoll),    ELEMENT_FIELD(EnemyRecord, moveRoll),
    ELEMENT_FIELD(EnemyRecord, attackRoll), ELEMENT_FIELD(EnemyRecord, done),
    ELEMENT_FIELD(EnemyRecord, seen),       ELEMENT_FIELD(EnemyRecord, introShown),
    ELEMENT_FIELD(EnemyRecord, distance),   ELEMENT_FIELD(EnemyRecord, savedRow),
    ELEMENT_FIELD(EnemyRecord, savedCol),   ELEMENT_FIELD(EnemyRecord, savedArea),
};

const Field STONE_FIELDS[] = {
    ELEMENT_FIELD(Stone, col),
    ELEMENT_FIELD(Stone, row),
    ELEMENT_FIELD(Stone, hp),
    ELEMENT_FIELD(Stone, distance),
};

// The small-fry arrays the dump shows; each field is an array of the capacity.
const Field SMALL_FRY_FIELDS[] = {
    ELEMENT_FIELD(SmallFry, row),         ELEMENT_FIELD(SmallFry, col),
    ELEMENT_FIELD(SmallFry, area),        ELEMENT_FIELD(SmallFry, hp),
    ELEMENT_FIELD(SmallFry, asleep),      ELEMENT_FIELD(SmallFry, freezeTimer),
    ELEMENT_FIELD(SmallFry, attackRoll),  ELEMENT_FIELD(SmallFry, done),
    ELEMENT_FIELD(SmallFry, killCounted), ELEMENT_FIELD(SmallFry, distance),
    ELEMENT_FIELD(SmallFry, savedRow),    ELEMENT_FIELD(SmallFry, savedCol),
    ELEMENT_FIELD(SmallFry, savedArea),
};

#undef WORLD_FIELD
#undef ELEMENT_FIELD

// Scalars that hold one of a few values: the game has no loop for a mode it
// does not know, so a state file naming one is refused.
struct ValueSet {
    const char* name;
    std::span<const int8_t> values;
};
const ValueSet VALUE_SETS[] = {
    {"gameMode", GAME_MODES},
};

// Fields whose values the game's arithmetic bounds, by their path in the dump
// (a record's field as group.name). Every other field takes what its width
// holds: the game copes with positions anywhere, and counters, timers and
// hit points at their limits. These it adds to or counts from in int
// arithmetic without a check, so a value near the limits of the width would
// overflow there.
struct FieldRange {
    const char* path;
    int64_t lo;
    int64_t hi;
};
// The hero steps a cell at a time, and from rock is put back where he stood,
// so he may stand anywhere off the map but within a map's breadth of the
// ends of the width, where a step would overflow.
constexpr int64_t POSITION_MARGIN = std::max(MAP_ROWS, MAP_COLUMNS);
const FieldRange FIELD_RANGES[] = {
    // Each origin is a cell of the map; the passes count depths from it and
    // step along its area (row + AREA_FAR_END, origin - hero's row).
    {"areaOrigins", 0, std::max(MAP_ROWS, MAP_COLUMNS) - 1},
    {"playerRow", INT32_MIN + POSITION_MARGIN, INT32_MAX - POSITION_MARGIN},
    {"playerCol", INT32_MIN + POSITION_MARGIN, INT32_MAX - POSITION_MARGIN},
};

// A number as the state file would give it: 3, -2147483648, 4.5.
std::string numberText(double d) {
    std::string text;
    appendJsonFloat(text, d);
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

const FieldRange* rangeOf(std::string_view path) {
    for (const FieldRange& r : FIELD_RANGES) {
        if (path == r.path) return &r;
    }
    return nullptr;
}

// False with a message when the field has a set of values and v is not one of them.
bool checkValueSet(std::string_view name, const JsonValue& v, std::string& error) {
    for (const ValueSet& set : VALUE_SETS) {
        if (name != set.name) continue;
        for (int8_t allowed : set.values) {
            if (v.type == JsonValue::Type::Number && v.number == static_cast<double>(allowed)) return true;
        }
        std::string list;
        for (int8_t allowed : set.values) list += (list.empty() ? "" : ", ") + std::to_string(allowed);
        error = std::string(name) + ": expected one of " + list;
        if (v.type == JsonValue::Type::Number) error += ", got " + numberText(v.number);
        return false;
    }
    return true;
}

size_t typeSize(FieldType t) {
    switch (t) {
        case FieldType::I8:
        case FieldType::U8: return 1;
        default: return 4;
    }
}

// The field at base + offset, as a number.
void appendValue(std::string& out, FieldType type, const unsigned char* at) {
    switch (type) {
        case FieldType::I8: out += std::to_string(*reinterpret_cast<const int8_t*>(at)); break;
        case FieldType::U8: out += std::to_string(*reinterpret_cast<const uint8_t*>(at)); break;
        case FieldType::I32: out += std::to_string(*reinterpret_cast<const int32_t*>(at)); break;
        case FieldType::U32: out += std::to_string(*reinterpret_cast<const uint32_t*>(at)); break;
        case FieldType::F32: appendJsonFloat(out, *reinterpret_cast<const float*>(at)); break;
    }
}

// Stores v in the field at `at`; false with why when v is not a number the
// field can hold (within range, when the field has one).
bool storeValue(FieldType type, const FieldRange* range, unsigned char* at, const JsonValue& v, std::string& why) {
    double d;
    if (v.type == JsonValue::Type::Number) {
        d = v.number;
    } else if (v.type == JsonValue::Type::Bool) {
        d = v.boolean ? 1 : 0;
    } else {
        why = "expected a number";
        return false;
    }
    if (range && (d < static_cast<double>(range->lo) || d > static_cast<double>(range->hi))) {
        why = "expected a number from " + std::to_string(range->lo) + " to " + std::to_string(range->hi) + ", got " +
              numberText(d);
        return false;
    }
    if (type == FieldType::F32) {
        if (std::fabs(d) > std::numeric_limits<float>::max()) {
            why = "too large for a float";
            return false;
        }
        *reinterpret_cast<float*>(at) = static_cast<float>(d);
        return true;
    }
    if (d != std::floor(d) || d < -4294967296.0 || d > 4294967295.0) {
        why = "expected a whole number of at most 32 bits";
        return false;
    }
    // Values wrap to the field's width, as the game's own stores do.
    uint32_t bits = static_cast<uint32_t>(static_cast<int64_t>(d));
    switch (type) {
        case FieldType::I8:
        case FieldType::U8: *at = static_cast<unsigned char>(bits); break;
        default: std::memcpy(at, &bits, 4); break;
    }
    return true;
}

void appendKey(std::string& out, const char* name) {
    appendJsonString(out, name);
    out += ':';
}

// "name":value pairs of the fields of the record at base, comma-separated.
void appendMembers(std::string& out, const Field* fields, size_t count, const unsigned char* base) {
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        appendKey(out, fields[i].name);
        appendValue(out, fields[i].type, base + fields[i].offset);
    }
}

// An array of records, each as an object of its fields.
template <typename Record, size_t FIELDS>
void appendRecordArray(std::string& out, const Field (&fields)[FIELDS], const Record* records, int count) {
    out += '[';
    for (int n = 0; n < count; ++n) {
        if (n) out += ',';
        out += '{';
        appendMembers(out, fields, FIELDS, reinterpret_cast<const unsigned char*>(&records[n]));
        out += '}';
    }
    out += ']';
}

template <typename T>
void appendArray(std::string& out, const T* first, int count) {
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        out += std::to_string(first[i]);
    }
    out += ']';
}

const unsigned char* bytes(const GameWorld& w) { return reinterpret_cast<const unsigned char*>(&w); }
unsigned char* bytes(GameWorld& w) { return reinterpret_cast<unsigned char*>(&w); }

}  // namespace

std::string dumpStateJson(const GameWorld& w, long frame, const KitCounters& kit, bool withSmallFry) {
    std::string out;
    out.reserve(withSmallFry ? 400000 : 8000);
    out += "{\"frame\":" + std::to_string(frame) + ',';
    appendMembers(out, WORLD_SCALARS, std::size(WORLD_SCALARS), bytes(w));
    out += ",\"techniqueQueue\":";
    appendArray(out, w.queue.techniqueQueue + 1, QUEUE_SLOTS);
    out += ",\"infoFound\":";
    appendArray(out, w.game.infoFound + 1, INFO_COUNT);
    out += ",\"areaOrigins\":";
    appendArray(out, w.areas.areaOrigins, AREA_ORIGIN_VALUES);
    out += ",\"enemies\":";
    appendRecordArray(out, ENEMY_FIELDS, w.enemies, ENEMY_COUNT);
    out += ",\"stones\":";
    appendRecordArray(out, STONE_FIELDS, w.stones, STONE_COUNT);
    if (withSmallFry) {
        out += ",\"smallFry\":{";
        const unsigned char* base = reinterpret_cast<const unsigned char*>(&w.smallFry);
        bool first = true;
        for (const Field& f : SMALL_FRY_FIELDS) {
            if (!first) out += ',';
            first = false;
            appendKey(out, f.name);
            out += '[';
            size_t size = typeSize(f.type);
            for (int i = 0; i < SMALL_FRY_CAPACITY; ++i) {
                if (i) out += ',';
                appendValue(out, f.type, base + f.offset + size * static_cast<size_t>(i));
            }
            out += ']';
        }
        out += '}';
    }
    out += ",\"kit\":{\"randCalls\":" + std::to_string(kit.randCalls) + ",\"nowMs\":" + std::to_string(kit.nowMs) +
           ",\"flips\":" + std::to_string(kit.flips) + ",\"fullScreen\":" + (kit.fullScreen ? "true" : "false") +
           "}}";
    return out;
}

namespace {

// Calls put(index, value, why) for each element of an array given whole or as
// {"index": value}; false when the shape, an index or an element is wrong.
template <typename Put>
bool forEachElement(const JsonValue& v, int count, const std::string& name, std::string& error, Put put) {
    auto bad = [&](const std::string& why) {
        error = name + ": " + why;
        return false;
    };
    std::string why;
    if (v.type == JsonValue::Type::Array) {
        if (static_cast<int>(v.items.size()) > count) return bad("more than " + std::to_string(count) + " elements");
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (!put(static_cast<int>(i), v.items[i], why)) return bad("element " + std::to_string(i) + ": " + why);
        }
        return true;
    }
    if (v.type == JsonValue::Type::Object) {
        for (const auto& [key, element] : v.members) {
            long index = 0;
            if (!parseDecimal(key, 0, count - 1, index, &why)) return bad("bad index " + inQuotes(key) + ": " + why);
            if (!put(static_cast<int>(index), element, why)) return bad("element " + key + ": " + why);
        }
        return true;
    }
    return bad("expected an array or an object of indices");
}

template <typename T>
bool applyIntArray(const JsonValue& v, T* first, int count, const char* name, std::string& error) {
    const FieldRange* range = rangeOf(name);
    return forEachElement(v, count, name, error, [&](int i, const JsonValue& e, std::string& why) {
        if (e.type != JsonValue::Type::Number) {
            why = "expected a number";
            return false;
        }
        return storeValue(typeOf<T>(), range, reinterpret_cast<unsigned char*>(first + i), e, why);
    });
}

const Field* findField(const Field* fields, size_t count, std::string_view name) {
    for (size_t i = 0; i < count; ++i) {
        if (name == fields[i].name) return &fields[i];
    }
    return nullptr;
}

// Records given whole or by index, each as an object of some of its fields.
template <typename Record, size_t FIELDS>
bool applyRecordArray(const JsonValue& v, const Field (&fields)[FIELDS], Record* records, int count, const char* name,
                      std::string& error) {
    return forEachElement(v, count, name, error, [&](int n, const JsonValue& e, std::string& why) {
        if (e.type != JsonValue::Type::Object) {
            why = "expected an object of fields";
            return false;
        }
        unsigned char* base = reinterpret_cast<unsigned char*>(&records[n]);
        for (const auto& [key, value] : e.members) {
            const Field* f = findField(fields, FIELDS, key);
            if (!f) {
                why = "unknown field " + inQuotes(key);
                return false;
            }
            if (!storeValue(f->type, rangeOf(std::string(name) + "." + key), base + f->offset, value, why)) {
                why = key + ": " + why;
                return false;
            }
        }
        return true;
    });
}

bool applySmallFry(GameWorld& w, const JsonValue& v, std::string& error) {
    if (v.type != JsonValue::Type::Object) {
        error = "smallFry: expected an object of arrays";
        return false;
    }
    unsigned char* base = reinterpret_cast<unsigned char*>(&w.smallFry);
    for (const auto& [key, value] : v.members) {
        const Field* f = findField(SMALL_FRY_FIELDS, std::size(SMALL_FRY_FIELDS), key);
        if (!f) {
            error = "smallFry: unknown field " + inQuotes(key);
            return false;
        }
        size_t size = typeSize(f->type);
        const std::string name = "smallFry." + key;
        const FieldRange* range = rangeOf(name);
        bool ok = forEachElement(value, SMALL_FRY_CAPACITY, name, error, [&](int i, const JsonValue& e, std::string& why) {
            return storeValue(f->type, range, base + f->offset + size * static_cast<size_t>(i), e, why);
        });
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool applyStateJson(GameWorld& w, const JsonValue& state, std::string& error) {
    if (state.type != JsonValue::Type::Object) {
        error = "the state must be a JSON object";
        return false;
    }
    for (const auto& [key, value] : state.members) {
        if (key == "frame" || key == "kit") continue;
        if (const Field* f = findField(WORLD_SCALARS, std::size(WORLD_SCALARS), key)) {
            std::string why;
            if (!storeValue(f->type, rangeOf(key), bytes(w) + f->offset, value, why)) {
                error = key + ": " + why;
                return false;
            }
            continue;
        }
        bool ok = true;
        if (key == "techniqueQueue") {
            ok = applyIntArray(value, w.queue.techniqueQueue + 1, QUEUE_SLOTS, "techniqueQueue", error);
        } else if (key == "infoFound") {
            ok = applyIntArray(value, w.game.infoFound + 1, INFO_COUNT, "infoFound", error);
        } else if (key == "areaOrigins") {
            ok = applyIntArray(value, w.areas.areaOrigins, AREA_ORIGIN_VALUES, "areaOrigins", error);
        } else if (key == "enemies") {
            ok = applyRecordArray(value, ENEMY_FIELDS, w.enemies, ENEMY_COUNT, "enemies", error);
        } else if (key == "stones") {
            ok = applyRecordArray(value, STONE_FIELDS, w.stones, STONE_COUNT, "stones", error);
        } else if (key == "smallFry") {
            ok = applySmallFry(w, value, error);
        } else {
            error = "unknown field " + inQuotes(key);
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

bool stateFieldRange(std::string_view path, int64_t& lo, int64_t& hi) {
    const FieldRange* range = rangeOf(path);
    if (!range) return false;
    lo = range->lo;
    hi = range->hi;
    return true;
}

bool checkStateValueSets(const JsonValue& state, std::string& error) {
    for (const auto& [key, value] : state.members) {
        if (!checkValueSet(key, value, error)) return false;
    }
    return true;
}
