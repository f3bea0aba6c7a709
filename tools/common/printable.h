// Text from the user's files and command line, shown in a message.
#pragma once

#include <string>
#include <string_view>

// The text as it may be shown on a terminal: valid UTF-8 stays as it is;
// control characters, quotes, backslashes and bytes that are not UTF-8 are
// written as escapes (\n, \", \\, \x00, \xff).
std::string printable(std::string_view text);
// The same in double quotes.
std::string inQuotes(std::string_view text);
