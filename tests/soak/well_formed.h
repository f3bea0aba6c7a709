// What a well-formed state holds: the values the game itself can give a
// field. A field with no rule may hold anything its width allows (positions
// anywhere, counters and timers at their limits); an unsigned 8-bit field is
// a flag, 0 or 1. The same rules are what every play frame must keep.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "dump_fields.h"

struct ValueRange {
    int64_t lo;
    int64_t hi;
};

// The values a field may hold in a state read from this dump (hp and mp are
// bounded by hpMax and mpMax); empty when its width is the only bound.
std::vector<ValueRange> wellFormedRanges(const DumpField& field, const JsonValue& dump);

// False for the fields a state change leaves alone: fixed tables of the
// dungeon and the maxima that bound hp and mp.
bool changeable(const DumpField& field);

// A random well-formed value for the field: an end of one of its ranges or a
// value inside; with no range, a limit of its width, a small number, a
// number about the size of the map, or anything.
double randomValue(std::mt19937_64& rng, const DumpField& field, const JsonValue& dump);
