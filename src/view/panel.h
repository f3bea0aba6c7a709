// The right-hand panel: its background, the info pages and the technique
// pages.
#pragma once

#include <cstdint>

#include "game/state.h"

inline constexpr int8_t INFO_PAGE_FIRST = 0;   // entries 1 to 7
inline constexpr int8_t INFO_PAGE_LAST = -2;   // entries 15 to 21
inline constexpr int INFO_SLOTS_PER_PAGE = 7;
inline constexpr int BLOCKS_PER_PAGE = 3;
// Page p shows techniques 3p - 2 to 3p; the last page holds the last technique.
inline constexpr int8_t TECHNIQUE_PAGE_FIRST = 1;
inline constexpr int8_t TECHNIQUE_PAGE_LAST = (TECHNIQUE_COUNT + BLOCKS_PER_PAGE - 1) / BLOCKS_PER_PAGE;

// Raw pixel values of the panel's boxes and of the info pages' bars.
inline constexpr unsigned int PANEL_BOX_RAW_COLOR = 200;
inline constexpr unsigned int INFO_BAR_RAW_COLOR = 999;

// panelPage moved by delta with the wrap of a signed 8-bit value
// (127 + 1 = -128), done explicitly.
int8_t panelPageAfter(int8_t page, int delta);

// The info entry shown in slot s (0..6) of info page p, or 0 when p is not an
// info page or the slot is out of the table.
int infoEntryAt(int page, int slot);
// The technique shown in block b (0..2) of technique page p, or 0 when p is
// not a technique page or the block is out of the table.
int techniqueAt(int page, int block);

// The page alone (no KO counter).
void drawPanelPageContent(const GameWorld& w);
