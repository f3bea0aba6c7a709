#include "json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "printable.h"

const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

namespace {

constexpr int MAX_DEPTH = 64;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Reads the text twice: the first pass checks it and counts the elements of
// each array and object, the second builds the values into vectors of exactly
// that size. Nothing grows by doubling or is moved once built, so a document
// takes its values and no more, and a bad one is refused before anything is
// built.
struct Parser {
    std::string_view s;
    size_t pos = 0;
    std::string error;
    std::vector<uint32_t> counts;  // elements of each array and object, in the order they open
    size_t nextCount = 0;
    size_t values = 0;  // counted by the first pass

    bool fail(const std::string& what) {
        if (error.empty()) error = what + " at offset " + std::to_string(pos);
        return false;
    }
    bool failHere(const char* expected) {
        if (pos >= s.size()) return fail(std::string("unexpected end: ") + expected);
        return fail(std::string(expected) + ", found " + inQuotes(s.substr(pos, 1)));
    }
    bool at(char c) const { return pos < s.size() && s[pos] == c; }
    void skipSpace() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
    }
    bool literal(std::string_view word) {
        if (s.substr(pos, word.size()) != word) return failHere("expected a value");
        pos += word.size();
        return true;
    }
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool hex4(uint32_t& v) {
        if (pos + 4 > s.size()) return fail("short \\u escape");
        v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s[pos++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
            else return fail("bad \\u escape");
        }
        return true;
    }
    // A string from its opening quote; decoded into *out when out is given.
    bool string(std::string* out) {
        ++pos;  // opening quote
        for (;;) {
            // The plain run up to the next quote, backslash or control character at once.
            size_t start = pos;
            while (pos < s.size() && s[pos] != '"' && s[pos] != '\\' && static_cast<unsigned char>(s[pos]) >= 0x20)
                ++pos;
            if (out) out->append(s.data() + start, pos - start);
            if (pos >= s.size()) return fail("unterminated string");
            char c = s[pos++];
            if (c == '"') return true;
            if (c != '\\') {
                --pos;
                return fail("control character " + inQuotes(s.substr(pos, 1)) + " in a string");
            }
            if (pos >= s.size()) return fail("unterminated string");
            char e = s[pos++];
            char plain = 0;
            switch (e) {
                case '"': plain = '"'; break;
                case '\\': plain = '\\'; break;
                case '/': plain = '/'; break;
                case 'b': plain = '\b'; break;
                case 'f': plain = '\f'; break;
                case 'n': plain = '\n'; break;
                case 'r': plain = '\r'; break;
                case 't': plain = '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp < 0xDC00 && s.substr(pos, 2) == "\\u") {
                        pos += 2;
                        uint32_t low = 0;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("bad surrogate pair");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    if (out) appendUtf8(*out, cp);
                    continue;
                }
                default: --pos; return fail("bad escape \\" + inQuotes(s.substr(pos, 1)));
            }
            if (out) *out += plain;
        }
    }
    size_t digits() {
        size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        return pos - start;
    }
    // A number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(double* out) {
        const size_t start = pos;
        if (at('-')) ++pos;
        if (at('+')) return fail("a number has no plus sign");
        const size_t intStart = pos;
        const size_t intDigits = digits();
        if (intDigits == 0) return failHere("expected a value");
        if (intDigits > 1 && s[intStart] == '0') {
            pos = intStart;
            return fail("a number has no leading zero");
        }
        bool whole = true;
        if (at('.')) {
            ++pos;
            if (digits() == 0) return failHere("expected a digit after the decimal point");
            whole = false;
        }
        if (at('e') || at('E')) {
            ++pos;
            if (at('+') || at('-')) ++pos;
            if (digits() == 0) return failHere("expected a digit in the exponent");
            whole = false;
        }
        if (whole && intDigits <= 15) {
            // Exact in a double: the common case, without the general conversion.
            if (!out) return true;
            int64_t v = 0;
            for (size_t i = intStart; i < pos; ++i) v = v * 10 + (s[i] - '0');
            *out = s[start] == '-' ? -static_cast<double>(v) : static_cast<double>(v);
            return true;
        }
        double v = 0;
        auto [end, ec] = std::from_chars(s.data() + start, s.data() + pos, v);
        if (ec != std::errc() || end != s.data() + pos || !std::isfinite(v)) {
            pos = start;
            return fail("number out of range");
        }
        if (out) *out = v;
        return true;
    }
    // The elements of an array or object, from its opening bracket past its
    // closing one. The first pass counts them; the second hands reserve the
    // count the first found before element reads each one.
    template <class Reserve, class Element>
    bool elements(char close, const char* expectedAfter, Reserve reserve, Element element) {
        ++pos;  // opening bracket
        const size_t slot = nextCount++;
        const bool counting = slot == counts.size();
        if (counting) {
            counts.push_back(0);
        } else {
            reserve(counts[slot]);
        }
        skipSpace();
        if (at(close)) {
            ++pos;
            return true;
        }
        for (;;) {
            if (!element()) return false;
            if (counting) ++counts[slot];
            skipSpace();
            if (at(',')) {
                ++pos;
                continue;
            }
            if (at(close)) {
                ++pos;
                return true;
            }
            return failHere(expectedAfter);
        }
    }
    bool object(JsonValue* v, int depth) {
        if (v) v->type = JsonValue::Type::Object;
        return elements(
            '}', "expected ',' or '}'", [&](size_t n) { if (v) v->members.reserve(n); },
            [&] {
                skipSpace();
                if (!at('"')) return failHere("expected a key in double quotes");
                JsonMember* m = v ? &v->members.emplace_back() : nullptr;
                if (!string(m ? &m->key : nullptr)) return false;
                skipSpace();
                if (!at(':')) return failHere("expected ':'");
                ++pos;
                return value(m ? &m->value : nullptr, depth + 1);
            });
    }
    bool array(JsonValue* v, int depth) {
        if (v) v->type = JsonValue::Type::Array;
        return elements(
            ']', "expected ',' or ']'", [&](size_t n) { if (v) v->items.reserve(n); },
            [&] { return value(v ? &v->items.emplace_back() : nullptr, depth + 1); });
    }
    // One value; built into *v when v is given, else only checked and counted.
    bool value(JsonValue* v, int depth) {
        if (depth > MAX_DEPTH) return fail("nesting deeper than " + std::to_string(MAX_DEPTH));
        ++values;
        skipSpace();
        if (pos >= s.size()) return fail("unexpected end: expected a value");
        switch (s[pos]) {
            case '{': return object(v, depth);
            case '[': return array(v, depth);
            case '"':
                if (v) v->type = JsonValue::Type::String;
                return string(v ? &v->text : nullptr);
            case 't':
                if (v) {
                    v->type = JsonValue::Type::Bool;
                    v->boolean = true;
                }
                return literal("true");
            case 'f':
                if (v) v->type = JsonValue::Type::Bool;
                return literal("false");
            case 'n': return literal("null");
            default:
                if (v) v->type = JsonValue::Type::Number;
                return number(v ? &v->number : nullptr);
        }
    }
    // The whole document: one value and nothing after it but space.
    bool document(JsonValue* v) {
        pos = 0;
        // A byte-order mark is how some editors start UTF-8; it says nothing more.
        if (s.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) pos = BYTE_ORDER_MARK.size();
        if (!value(v, 0)) return false;
        skipSpace();
        if (pos != s.size()) return fail("more after the value: " + inQuotes(s.substr(pos, 1)));
        return true;
    }
};

}  // namespace

bool parseJson(std::string_view input, JsonValue& out, std::string& error, size_t maxValues) {
    Parser p;
    p.s = input;
    out = JsonValue{};
    if (!p.document(nullptr)) {
        error = p.error;
        return false;
    }
    if (p.values > maxValues) {
        error = std::to_string(p.values) + " values, more than the " + std::to_string(maxValues) + " allowed";
        return false;
    }
    p.nextCount = 0;
    p.document(&out);  // checked above: it cannot fail now
    return true;
}

void appendJsonFloat(std::string& out, double value) {
    char buf[40];
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.1f", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.9g", value);
    }
    out += buf;
}
