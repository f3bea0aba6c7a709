// A small JSON reader and writer, enough for state files and dumps.
#pragma once

#include "platform/json_text.h"  // appendJsonString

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

// Parses one JSON document; false with a message in error on bad input.
bool parseJson(std::string_view input, JsonValue& out, std::string& error);

// Appends a float the way the dump shows it: 4.0, 4.5.
void appendJsonFloat(std::string& out, double value);
