/*
 * Walks two parsed JSON values side by side and turns each disagreement into a line naming its
 * path and both values. compare reports a change of kind at once, hands arrays and objects to
 * their own walkers, and tests leaves with sameLeaf; shortText gives the text of either side.
 * Every difference raises the total, but only the first limit of them become lines.
 */
#include "dump_diff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Whole numbers under 1e15 print as integers, so 5.0 shows as "5"; others take ten significant
// digits, so 4.5 stays "4.5". Arrays and objects show only their size.
std::string shortText(const JsonValue& v) {
    switch (v.type) {
        case JsonValue::Type::Null: return "null";
        case JsonValue::Type::Bool: return v.boolean ? "true" : "false";
        case JsonValue::Type::Number: {
            char text[32];
            if (std::floor(v.number) == v.number && std::fabs(v.number) < 1e15) {
                std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v.number));
            } else {
                std::snprintf(text, sizeof text, "%.10g", v.number);
            }
            return text;
        }
        case JsonValue::Type::String: {
            std::string out;
            appendJsonString(out, v.text);
            return out;
        }
        // Appended rather than a literal + a number's text, which GCC 12 at
        // -O3 takes for an overlapping copy.
        case JsonValue::Type::Array: return std::string("[").append(std::to_string(v.items.size())).append(" items]");
        case JsonValue::Type::Object:
            return std::string("{").append(std::to_string(v.members.size())).append(" fields}");
    }
    return "?";
}

// Reached only with both sides of one type; nulls always match, and number equality is exact.
bool sameLeaf(const JsonValue& a, const JsonValue& b) {
    switch (a.type) {
        case JsonValue::Type::Bool: return a.boolean == b.boolean;
        case JsonValue::Type::Number: return a.number == b.number;
        case JsonValue::Type::String: return a.text == b.text;
        default: return true;
    }
}

struct Walk {
    size_t limit;
    JsonDifferences out;

    void note(const std::string& path, const std::string& text) {
        ++out.total;
        // With limit 2 and five differences, two lines are kept and total ends at 5.
        if (out.lines.size() < limit) out.lines.push_back(path + ": " + text);
    }

    void compare(const std::string& path, const JsonValue& a, const JsonValue& b) {
        if (a.type != b.type) {
            note(path, shortText(a) + " -> " + shortText(b));
            return;
        }
        switch (a.type) {
            case JsonValue::Type::Array: compareArrays(path, a, b); return;
            case JsonValue::Type::Object: compareObjects(path, a, b); return;
            default:
                if (!sameLeaf(a, b)) note(path, shortText(a) + " -> " + shortText(b));
        }
    }

    void compareArrays(const std::string& path, const JsonValue& a, const JsonValue& b) {
        size_t common = std::min(a.items.size(), b.items.size());
        for (size_t i = 0; i < common; ++i) compare(path + "[" + std::to_string(i) + "]", a.items[i], b.items[i]);
        // A length change is one more difference at the array's own path; the extra elements
        // themselves are not described.
        if (a.items.size() != b.items.size()) {
            note(path, "length " + std::to_string(a.items.size()) + " -> " + std::to_string(b.items.size()));
        }
    }

    void compareObjects(const std::string& path, const JsonValue& a, const JsonValue& b) {
        // The root's path is empty, so top-level fields are named bare ("hp") and nested ones are
        // joined by dots ("kit.fullScreen").
        std::string prefix = path.empty() ? "" : path + ".";
        for (const JsonMember& m : a.members) {
            const JsonValue* other = b.find(m.key);
            if (other) {
                compare(prefix + m.key, m.value, *other);
            } else {
                note(prefix + m.key, "missing");
            }
        }
        for (const JsonMember& m : b.members) {
            if (!a.find(m.key)) note(prefix + m.key, "new, " + shortText(m.value));
        }
    }
};

}  // namespace

JsonDifferences describeJsonDifferences(const JsonValue& expected, const JsonValue& actual, size_t limit) {
    Walk walk{limit, {}};
    walk.compare("", expected, actual);
    return walk.out;
}
