/*
 * Parses a whole decimal number within a range: the characters are checked by hand first, then
 * std::from_chars gives the value and the range is tested.
 */
#include "decimal.h"

#include <charconv>

bool parseDecimal(std::string_view text, long min, long max, long& out, std::string* why) {
    auto refuse = [&](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    std::string_view digits = text;
    if (min < 0 && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return refuse("expected a whole number");
    for (char c : digits) {
        if (c < '0' || c > '9') return refuse("expected a whole number of plain decimal digits");
    }
    if (digits.size() > 1 && digits.front() == '0') return refuse("a whole number has no leading zero");
    long v = 0;
    // The minus sign is left in text for from_chars; a number too big for a long sets ec, so
    // "99999999999999999999" is refused with the same range message as one past max.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        return refuse("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = v;
    return true;
}
