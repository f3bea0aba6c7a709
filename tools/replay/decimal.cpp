#include "decimal.h"

#include <cerrno>
#include <cstdlib>

bool parseDecimal(const std::string& text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < min || v > max) return false;
    out = v;
    return true;
}
