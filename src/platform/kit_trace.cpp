// The call trace: one JSON object body per drawing, flipping, text or sound call.
#include <cstdio>

#include "platform/json_text.h"
#include "platform/kit_internal.h"
#include "platform/sjis.h"

// Callers test this before building a TraceLine, so no JSON is built while no sink is set.
bool tracing() { return kit.traceSink != nullptr; }

// Each num, str or sjis call appends a comma and a quoted key, so the body is one JSON object
// without braces.
TraceLine::TraceLine(const char* op) {
    body = "\"op\":";
    appendJsonString(body, op);
}

TraceLine& TraceLine::num(const char* key, int64_t value) {
    body += ",\"";
    body += key;
    body += "\":";
    body += std::to_string(value);
    return *this;
}

TraceLine& TraceLine::str(const char* key, const std::string& utf8) {
    body += ",\"";
    body += key;
    body += "\":";
    appendJsonString(body, utf8);
    return *this;
}

// A null string is written as JSON null, not as an empty string.
TraceLine& TraceLine::sjis(const char* key, const char* sjisOrNull) {
    if (!sjisOrNull) {
        body += ",\"";
        body += key;
        body += "\":null";
        return *this;
    }
    return str(key, sjisToUtf8(sjisOrNull));
}

void TraceLine::emit() {
    if (kit.traceSink) kit.traceSink(kit.traceSinkUser, body.c_str());
}
