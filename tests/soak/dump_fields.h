// The numbers of the state dump, as the soak walks them. They are found in a
// dump itself, and their widths by storing test values through the path of
// --state, so a field that joins the dump is covered without a word here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json.h"

enum class FieldShape {
    Scalar,       // "name": n
    Array,        // "name": [n, ...]
    RecordArray,  // "group": [{"name": n, ...}, ...]
    ArrayRecord,  // "group": {"name": [n, ...], ...}  (only in the full dump)
};

enum class FieldWidth { Int8, UInt8, Int32, UInt32, Float };

struct DumpField {
    FieldShape shape = FieldShape::Scalar;
    std::string group;  // the array or object holding it; empty for a scalar or an array
    std::string name;
    int count = 1;      // elements; 1 for a scalar
    FieldWidth width = FieldWidth::Int32;

    std::string path() const { return group.empty() ? name : group + "." + name; }
    int64_t lowest() const;
    int64_t highest() const;
};

// Every number of a full dump (one with the small-fry arrays), except `frame`
// and `kit`, which a state leaves alone.
std::vector<DumpField> findDumpFields(const JsonValue& fullDump);

// Stores test values into a scratch world through applyStateJson and reads
// them back from its dump; false with a message when the path refuses one.
bool probeWidths(std::vector<DumpField>& fields, std::string& error);

// Element `index` of the field in a dump; false when the dump lacks it.
bool readField(const JsonValue& dump, const DumpField& field, int index, double& value);

// Adds "element `index` of the field = value" to a state object in the form
// --state takes ({"index": value} for arrays).
void addToState(JsonValue& state, const DumpField& field, int index, double value);

// Sets elements 0 .. values.size() - 1 of an array field at once (an array
// given whole may be shorter than the field).
void addArrayToState(JsonValue& state, const DumpField& field, const std::vector<double>& values);

JsonValue jsonNumber(double value);
JsonValue jsonObject();
