/*
 * Finds the numeric fields of a full state dump and learns how each is stored by writing probe
 * values into a scratch world through applyStateJson and reading them back from its dump.
 * findDumpFields sorts top-level members into four shapes; probeWidths then tries 0.5 on each
 * field and 256 and -1 on the integers. readField follows a field into the dump's layout, while
 * addToState and addArrayToState build the state layout, whose arrays are addressed by index keys
 * such as "3".
 */
#include "dump_fields.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "game/state.h"
#include "state_json.h"

namespace {

bool isNumber(const JsonValue& v) { return v.type == JsonValue::Type::Number; }

// True for an empty array as well.
bool allNumbers(const JsonValue& array) {
    for (const JsonValue& item : array.items) {
        if (!isNumber(item)) return false;
    }
    return true;
}

// The child object or array named key, made when missing.
JsonValue& member(JsonValue& object, const std::string& key, JsonValue::Type type) {
    // The type is used only for a new member; an existing one is returned whatever its type.
    for (JsonMember& m : object.members) {
        if (m.key == key) return m.value;
    }
    object.members.push_back({key, JsonValue{}});
    object.members.back().value.type = type;
    return object.members.back().value;
}

void setMember(JsonValue& object, const std::string& key, JsonValue value) {
    JsonValue& slot = member(object, key, value.type);
    slot = std::move(value);
}

// Stores value into element 0 of every field in a cleared world, and reads
// them back from its full dump.
bool storeAndRead(GameWorld& scratch, const std::vector<DumpField*>& fields, double value, std::vector<double>& stored,
                  std::string& error) {
    // Cleared so no earlier probe's values remain in the fields read back.
    std::memset(&scratch, 0, sizeof scratch);
    JsonValue state = jsonObject();
    // Element 0 of every field goes into one state, so one apply and one full dump serve them all;
    // the full dump is the one holding ArrayRecord fields.
    for (const DumpField* f : fields) addToState(state, *f, 0, value);
    if (!applyStateJson(scratch, state, error)) return false;
    JsonValue dump;
    if (!parseJson(dumpStateJson(scratch, 0, {}, true), dump, error)) return false;
    stored.clear();
    for (const DumpField* f : fields) {
        // stored stays parallel to fields, one value read back per field.
        stored.push_back(0);
        if (!readField(dump, *f, 0, stored.back())) {
            error = f->path() + ": stored, but missing from the dump";
            return false;
        }
    }
    return true;
}

}  // namespace

JsonValue jsonNumber(double value) {
    JsonValue v;
    v.type = JsonValue::Type::Number;
    v.number = value;
    return v;
}

JsonValue jsonObject() {
    JsonValue v;
    v.type = JsonValue::Type::Object;
    return v;
}

// A range the state path declares wins; otherwise Int8 and Int32 give their minimum, and the
// unsigned widths and Float give 0.
int64_t DumpField::lowest() const {
    int64_t lo, hi;
    if (stateFieldRange(path(), lo, hi)) return lo;
    switch (width) {
        case FieldWidth::Int8: return INT8_MIN;
        case FieldWidth::Int32: return INT32_MIN;
        default: return 0;
    }
}

// Without a declared range, Float and Int32 both give INT32_MAX.
int64_t DumpField::highest() const {
    int64_t lo, hi;
    if (stateFieldRange(path(), lo, hi)) return hi;
    switch (width) {
        case FieldWidth::Int8: return INT8_MAX;
        case FieldWidth::UInt8: return UINT8_MAX;
        case FieldWidth::UInt32: return UINT32_MAX;
        default: return INT32_MAX;
    }
}

// Arrays of records are read from their first element only, and an empty top-level array yields no
// field; members that fit none of the four shapes are skipped.
std::vector<DumpField> findDumpFields(const JsonValue& fullDump) {
    std::vector<DumpField> fields;
    for (const JsonMember& m : fullDump.members) {
        if (m.key == "frame" || m.key == "kit") continue;
        const JsonValue& v = m.value;
        if (isNumber(v)) {
            fields.push_back({FieldShape::Scalar, "", m.key, 1});
        } else if (v.type == JsonValue::Type::Array && !v.items.empty() && allNumbers(v)) {
            fields.push_back({FieldShape::Array, "", m.key, static_cast<int>(v.items.size())});
        } else if (v.type == JsonValue::Type::Array && !v.items.empty()) {
            for (const JsonMember& f : v.items[0].members) {
                if (isNumber(f.value)) {
                    fields.push_back({FieldShape::RecordArray, m.key, f.key, static_cast<int>(v.items.size())});
                }
            }
        } else if (v.type == JsonValue::Type::Object) {
            for (const JsonMember& f : v.members) {
                if (f.value.type == JsonValue::Type::Array && allNumbers(f.value)) {
                    fields.push_back({FieldShape::ArrayRecord, m.key, f.key, static_cast<int>(f.value.items.size())});
                }
            }
        }
    }
    return fields;
}

// Only a float takes 0.5; an 8-bit field turns 256 into 0; an unsigned one
// turns -1 into its highest value. A field whose range holds neither (the
// area origins) is bounded by its range, not its width, and keeps its width
// unprobed.
bool probeWidths(std::vector<DumpField>& fields, std::string& error) {
    auto scratch = std::make_unique<GameWorld>();
    std::vector<DumpField*> integers;
    for (DumpField& f : fields) {
        JsonValue state = jsonObject();
        // Each field is tried alone, so the outcome of applying 0.5 belongs to that field:
        // accepted marks it Float.
        addToState(state, f, 0, 0.5);
        std::string refusal;
        int64_t lo, hi;
        if (applyStateJson(*scratch, state, refusal)) {
            f.width = FieldWidth::Float;
        } else if (!stateFieldRange(f.path(), lo, hi) || (lo <= -1 && hi >= 256)) {
            integers.push_back(&f);
        }
    }
    std::vector<double> wrapped, minusOne;
    if (!storeAndRead(*scratch, integers, 256, wrapped, error) ||
        !storeAndRead(*scratch, integers, -1, minusOne, error)) {
        return false;
    }
    for (size_t i = 0; i < integers.size(); ++i) {
        // So a field stored in 8 bits reads 256 back as 0, and one stored unsigned in 32 bits
        // keeps 256 and reads -1 back as 4294967295, above 0, becoming UInt32.
        bool eightBit = wrapped[i] == 0;
        bool isUnsigned = minusOne[i] > 0;
        integers[i]->width = eightBit ? (isUnsigned ? FieldWidth::UInt8 : FieldWidth::Int8)
                                      : (isUnsigned ? FieldWidth::UInt32 : FieldWidth::Int32);
    }
    return true;
}

// A missing group or name, an index past the array's end, or a value that is not a number returns
// false and leaves value as it was; a Scalar ignores index.
bool readField(const JsonValue& dump, const DumpField& field, int index, double& value) {
    const JsonValue* v = nullptr;
    switch (field.shape) {
        case FieldShape::Scalar: v = dump.find(field.name); break;
        case FieldShape::Array:
            if (const JsonValue* a = dump.find(field.name); a && index < static_cast<int>(a->items.size())) {
                v = &a->items[index];
            }
            break;
        case FieldShape::RecordArray:
            if (const JsonValue* a = dump.find(field.group); a && index < static_cast<int>(a->items.size())) {
                v = a->items[index].find(field.name);
            }
            break;
        case FieldShape::ArrayRecord:
            if (const JsonValue* g = dump.find(field.group)) {
                if (const JsonValue* a = g->find(field.name); a && index < static_cast<int>(a->items.size())) {
                    v = &a->items[index];
                }
            }
            break;
    }
    if (!v || !isNumber(*v)) return false;
    value = v->number;
    return true;
}

void addToState(JsonValue& state, const DumpField& field, int index, double value) {
    // Array elements are keyed by their index as text: element 3 of "q" becomes {"q":{"3":v}}, and
    // element 3 of a RecordArray becomes {"group":{"3":{"name":v}}}. Calls merge into the same
    // objects, and a second value for one element replaces the first.
    const std::string at = std::to_string(index);
    switch (field.shape) {
        case FieldShape::Scalar: setMember(state, field.name, jsonNumber(value)); break;
        case FieldShape::Array:
            setMember(member(state, field.name, JsonValue::Type::Object), at, jsonNumber(value));
            break;
        case FieldShape::RecordArray: {
            JsonValue& record = member(member(state, field.group, JsonValue::Type::Object), at, JsonValue::Type::Object);
            setMember(record, field.name, jsonNumber(value));
            break;
        }
        case FieldShape::ArrayRecord: {
            JsonValue& array = member(member(state, field.group, JsonValue::Type::Object), field.name,
                                      JsonValue::Type::Object);
            setMember(array, at, jsonNumber(value));
            break;
        }
    }
}

// Array and ArrayRecord fields get a real JSON array, replacing whatever was under that name,
// including per-index values set before; other shapes fall back to one addToState per element.
void addArrayToState(JsonValue& state, const DumpField& field, const std::vector<double>& values) {
    JsonValue array;
    array.type = JsonValue::Type::Array;
    for (double v : values) array.items.push_back(jsonNumber(v));
    switch (field.shape) {
        case FieldShape::Array: setMember(state, field.name, std::move(array)); break;
        case FieldShape::ArrayRecord:
            setMember(member(state, field.group, JsonValue::Type::Object), field.name, std::move(array));
            break;
        default:
            for (size_t i = 0; i < values.size(); ++i) addToState(state, field, static_cast<int>(i), values[i]);
            break;
    }
}
