// JSON string quoting, shared by the kit's call trace and the replay's dumps.
#pragma once

#include <string>
#include <string_view>

// Appends utf8 as a quoted JSON string; control characters are escaped.
void appendJsonString(std::string& out, std::string_view utf8);
