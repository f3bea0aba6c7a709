// Field by field comparison of two dumps, for the messages of the recorded
// play-throughs: which fields changed and how.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "json.h"

struct JsonDifferences {
    std::vector<std::string> lines;  // "hp: 995 -> 990", at most the limit asked for
    size_t total = 0;                // every difference found
};

// Each leaf that differs, named by its path ("enemies[3].row",
// "smallFry.hp[57]"), with the expected and the actual value; a field or
// element that only one side has counts as one difference.
JsonDifferences describeJsonDifferences(const JsonValue& expected, const JsonValue& actual, size_t limit);
