// Whole decimal numbers in command lines, key scripts and state indices.
#pragma once

#include <string>
#include <string_view>

// The whole text as a number within [min, max]: plain digits, a minus sign
// first only where min is negative, no leading zero (a lone 0 is fine), no
// sign, space or anything else around them. False (out unchanged) on anything
// else, with what is wrong in *why when it is given.
bool parseDecimal(std::string_view text, long min, long max, long& out, std::string* why = nullptr);
