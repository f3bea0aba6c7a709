// The texts of the panel pages: the 21 info entries and the 24 technique
// blocks. Kept in UTF-8 here; the kit gets the Shift-JIS forms.
#pragma once

#include "game/state.h"  // INFO_COUNT, TECHNIQUE_COUNT: the entries and techniques the game has

#include <cstdint>
#include <string>

inline constexpr int INFO_LINES = 3;
inline constexpr int TECHNIQUE_BLOCK_COUNT = TECHNIQUE_COUNT;
inline constexpr int TECHNIQUE_LINES = 8;
// The one technique line that is a format, filled with the next drain box.
inline constexpr int DRAIN_BOX_TECHNIQUE = Technique::DrainBox3;
inline constexpr int DRAIN_BOX_LINE = 7;

struct InfoEntryText {
    const char* lines[INFO_LINES];  // null: a blank line, not drawn
};

// Which learned flag a technique block waits for before it is shown.
enum class BlockGate : uint8_t { Always, LifeDrainLearned, DrainSwordLearned };

struct TechniqueLineText {
    const char* text;  // "" is drawn too (it shows nothing)
    int16_t x = 480;
};

struct TechniqueBlockText {
    BlockGate gate;
    TechniqueLineText lines[TECHNIQUE_LINES];
};

// Entry k (1..21) is INFO_ENTRIES[k - 1]; technique t (1..24) is
// TECHNIQUE_BLOCKS[t - 1].
extern const InfoEntryText INFO_ENTRIES[INFO_COUNT];
extern const TechniqueBlockText TECHNIQUE_BLOCKS[TECHNIQUE_BLOCK_COUNT];

// Shift-JIS forms, converted once on first use; empty for a blank line.
// Out-of-range numbers give an empty string.
const std::string& infoLineSjis(int entry, int line);
const std::string& techniqueLineSjis(int technique, int line);
