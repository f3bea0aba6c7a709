// Whole decimal numbers in command lines, key scripts and state indices.
#pragma once

#include <string>

// The whole text as a number within [min, max]; false (out unchanged) on
// anything else, an overflow included.
bool parseDecimal(const std::string& text, long min, long max, long& out);
