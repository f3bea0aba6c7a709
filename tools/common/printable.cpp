/*
 * Turns arbitrary bytes into text for messages: printable walks the input once, copying printable
 * ASCII and each whole UTF-8 sequence that utf8SequenceAt accepts, and escaping every other byte
 * alone; inQuotes wraps that result in double quotes.
 */
#include "printable.h"

#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence of two or more bytes at text[i], or 0.
size_t utf8SequenceAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    // Only the second byte's range depends on the lead; later bytes need just the 10xxxxxx
    // pattern.
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of text is rejected, so its lead byte is escaped.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = i + 2; k < i + length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

std::string inQuotes(std::string_view text) { return '"' + printable(text) + '"'; }

std::string printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Bytes below 0x80 skip the UTF-8 check; a rejected lead such as 0xC0 falls to the switch
        // and becomes \xc0.
        if (size_t n = c >= 0x80 ? utf8SequenceAt(text, i) : 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char escape[8];
                // The escape takes five bytes of the eight, terminator included.
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                out += escape;
            }
        }
        ++i;
    }
    return out;
}
