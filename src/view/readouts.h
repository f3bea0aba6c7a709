// The read-outs: debug line, KO counter and its label, HP and MP, the view
// frame, and the text face and size every frame starts with.
#pragma once

#include <cstdint>

struct GameWorld;

// Where the "KO" label goes for counts below `below` (the first row that
// holds wins): the black rim at blackX, the red label at redX.
struct KoLabelRow {
    int32_t below;
    int blackX;
    int redX;
};
inline constexpr int KO_LABEL_ROWS = 5;
extern const KoLabelRow KO_LABELS[KO_LABEL_ROWS];

// The label row for a count, or null (100000 and more get no label).
const KoLabelRow* koLabelFor(int32_t koCount);

// The face the game's text uses, as Shift-JIS.
const char* gothicFaceSjis();
inline constexpr int FRAME_START_FONT_SIZE = 20;

// Debug line, KO counter and label; the face is "ＭＳ ゴシック" again after.
void drawCounterStep(const GameWorld& w);
