// Conversion between the game's Shift-JIS (CP932) byte strings and UTF-8.
// CP932, not SHIFT_JIS: the game's texts mean 0x5C as the backslash and 0x7E
// as the tilde, as Windows does.
#pragma once

#include <string>
#include <string_view>

// Returns false (and leaves out empty) when the input is not valid CP932.
bool sjisToUtf8(std::string_view sjis, std::string& out);
bool utf8ToSjisChecked(std::string_view utf8, std::string& out);

// Convenience forms for text that is known to be valid; invalid bytes become '?'.
std::string sjisToUtf8(std::string_view sjis);
std::string utf8ToSjis(std::string_view utf8);

// The errno (EMFILE, ENFILE or ENOMEM) with which a converter could not be
// opened for want of descriptors or memory, the first time that happened in
// this process; 0 when it never did. The conversions it would have made fail,
// and with them the names and texts they serve.
int conversionShortage();

// Each thread keeps its converters open between conversions; a thread that
// converts and ends before the program closes its own with this.
void endThreadConversions();
