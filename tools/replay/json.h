// A small JSON reader and writer, enough for state files and dumps.
#pragma once

#include "platform/json_text.h"  // appendJsonString

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JsonMember;

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    const JsonValue* find(std::string_view key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// Parses one JSON document; false with a message in error on bad input or
// on a document of more than maxValues values (nothing is built then). Strict
// JSON: numbers as JSON writes them (no plus sign, no leading zero); a UTF-8
// byte-order mark at the start is passed over. The values take what they
// need and no more: sizeof(JsonValue) each, long strings besides.
bool parseJson(std::string_view input, JsonValue& out, std::string& error, size_t maxValues = SIZE_MAX);

// Appends a float the way the dump shows it: 4.0, 4.5.
void appendJsonFloat(std::string& out, double value);
