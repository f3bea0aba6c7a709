// The panel: background boxes, info pages and technique pages.
#include "view/panel.h"

#include "game/picture.h"
#include "game/state.h"
#include "platform/kit.h"
#include "view/panel_texts.h"
#include "view/readouts.h"
#include "view/view.h"

namespace {

// Set by both page kinds before any text is drawn, so font sizes left by earlier draws do not leak
// into the panel.
constexpr int PANEL_TEXT_SIZE = 12;
constexpr int PANEL_X = 480;

// Behind the HP and MP read-out, the three technique blocks and the foot;
// the panel picture shows between them (the queue row is y 40 to 72).
constexpr struct { int x1, y1, x2, y2; } PANEL_BOXES[] = {
    {480, 0, 640, 40}, {480, 72, 640, 197}, {480, 207, 640, 332}, {480, 342, 640, 467}, {480, 470, 640, 480},
};

// Six bars 60 pixels apart, one below each of the first six slots: slot 0's lines start at 80, 95
// and 110, the first bar is at 120, and slot 1 starts at 140.
constexpr int INFO_BAR_YS[] = {120, 180, 240, 300, 360, 420};
constexpr int INFO_BAR_HEIGHT = 19;
constexpr int INFO_FIRST_Y = 80;
constexpr int INFO_SLOT_HEIGHT = 60;
constexpr int INFO_LINE_HEIGHT = 15;

// Block tops are 135 pixels apart; eight lines at 15 pixels take 120 of them.
constexpr int BLOCK_TOP_YS[BLOCKS_PER_PAGE] = {80, 215, 350};
constexpr int TECHNIQUE_LINE_HEIGHT = 15;

// The text goes in as the argument of "%s", so a '%' inside it is printed as is and never read as
// a format.
void drawText(int x, int y, unsigned int color, const std::string& sjis) {
    DrawFormatString(x, y, color, "%s", sjis.c_str());
}

void drawInfoPage(const GameWorld& w, int page) {
    SetFontSize(PANEL_TEXT_SIZE);
    drawPicture(w, imgInfoPage, {480, 72, 660, 480});
    for (int y : INFO_BAR_YS) DrawBox(480, y, 660, y + INFO_BAR_HEIGHT, INFO_BAR_RAW_COLOR, 1);
    for (int s = 0; s < INFO_SLOTS_PER_PAGE; ++s) {
        const int k = infoEntryAt(page, s);
        // Slot value 0 means no entry; entries the hero has not found leave their slot empty.
        if (k == 0 || w.game.infoFound[k] != 1) continue;
        for (int line = 0; line < INFO_LINES; ++line) {
            const std::string& text = infoLineSjis(k, line);
            if (text.empty()) continue;  // blank lines draw nothing
            drawText(PANEL_X, INFO_FIRST_Y + INFO_SLOT_HEIGHT * s + INFO_LINE_HEIGHT * line, w.game.colorWhite, text);
        }
    }
}

// A gate value not listed hides its block.
bool blockShown(const GameWorld& w, BlockGate gate) {
    switch (gate) {
    case BlockGate::Always: return true;
    case BlockGate::LifeDrainLearned: return w.game.lifeDrainLearned == 1;
    case BlockGate::DrainSwordLearned: return w.game.drainSwordLearned == 1;
    }
    return false;
}

void drawTechniqueBlock(const GameWorld& w, int technique, int top) {
    // Index technique - 1; techniqueAt only yields 1 to TECHNIQUE_BLOCK_COUNT, so the row exists.
    const TechniqueBlockText& block = TECHNIQUE_BLOCKS[technique - 1];
    if (!blockShown(w, block.gate)) return;
    for (int line = 0; line < TECHNIQUE_LINES; ++line) {
        const int x = block.lines[line].x;
        const int y = top + TECHNIQUE_LINE_HEIGHT * line;
        // This one line shows the live value of nextDrainBox in place of its table text.
        if (technique == DRAIN_BOX_TECHNIQUE && line == DRAIN_BOX_LINE)
            DrawFormatString(x, y, w.game.colorWhite, "BOX%d", static_cast<int>(w.tech.nextDrainBox));
        else
            drawText(x, y, w.game.colorWhite, techniqueLineSjis(technique, line));
    }
}

void drawTechniquePage(const GameWorld& w, int page) {
    SetFontSize(PANEL_TEXT_SIZE);
    for (int b = 0; b < BLOCKS_PER_PAGE; ++b) {
        const int t = techniqueAt(page, b);
        if (t != 0) drawTechniqueBlock(w, t, BLOCK_TOP_YS[b]);
    }
}

}  // namespace

// Example: page 127 and delta 1 give 128 & 0xFF = 128, which maps to -128; page -1 and delta -1
// give 254, which maps back to -2.
int8_t panelPageAfter(int8_t page, int delta) {
    const int v = (static_cast<int>(page) + delta) & 0xFF;
    return static_cast<int8_t>(v >= 128 ? v - 256 : v);
}

// Info pages count down from 0: page -1, slot 0 gives 7 * 1 + 0 + 1 = 8, and page 0, slot 6 gives
// 7.
int infoEntryAt(int page, int slot) {
    if (page > INFO_PAGE_FIRST || page < INFO_PAGE_LAST || slot < 0 || slot >= INFO_SLOTS_PER_PAGE) return 0;
    const int k = INFO_SLOTS_PER_PAGE * -page + slot + 1;
    return k >= 1 && k <= INFO_COUNT ? k : 0;
}

// Example: page 2, block 2 gives 3 * 2 - 2 + 2 = 6; a number past TECHNIQUE_BLOCK_COUNT yields 0,
// so the last page may hold empty blocks.
int techniqueAt(int page, int block) {
    if (page < TECHNIQUE_PAGE_FIRST || page > TECHNIQUE_PAGE_LAST || block < 0 || block >= BLOCKS_PER_PAGE) return 0;
    const int t = BLOCKS_PER_PAGE * page - 2 + block;
    return t >= 1 && t <= TECHNIQUE_BLOCK_COUNT ? t : 0;
}

// The boxes are drawn over the panel picture, which shows only in the gaps between them.
void drawPanelBackground(const GameWorld& w) {
    drawPicture(w, imgPanel, {480, 0, 640, 480});
    for (const auto& b : PANEL_BOXES) DrawBox(b.x1, b.y1, b.x2, b.y2, PANEL_BOX_RAW_COLOR, 1);
}

void drawPanelPageContent(const GameWorld& w) {
    const int page = w.panel.panelPage;
    // Info pages are -2 to 0 and technique pages start at 1; a page value in neither range draws
    // no content.
    if (page <= INFO_PAGE_FIRST && page >= INFO_PAGE_LAST)
        drawInfoPage(w, page);
    else if (page >= TECHNIQUE_PAGE_FIRST && page <= TECHNIQUE_PAGE_LAST)
        drawTechniquePage(w, page);
}

// The KO counter is drawn after the page content, so it lies on top of it.
void drawPanelPage(const GameWorld& w) {
    drawPanelPageContent(w);
    drawCounterStep(w);
}
