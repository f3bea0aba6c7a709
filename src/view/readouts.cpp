// The KO counter, the HP and MP read-out and the view frame.
#include "view/readouts.h"

#include "game/picture.h"
#include "game/state.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "view/view.h"
#include "view/view_geometry.h"

#include <string>

namespace {

// The counter's face; the name begins with a blank.
constexpr const char* KO_FACE = " Bookshelf Symbol 7";
// The digits are drawn twice at the same point, first black at the rim size and then red at the
// smaller size, so a black edge shows around the red number.
constexpr int KO_X = 20, KO_Y = 380;
constexpr int KO_RIM_SIZE = 72, KO_SIZE = 70;
constexpr int KO_LABEL_Y = 440;
constexpr int KO_LABEL_RIM_SIZE = 23, KO_LABEL_SIZE = 21;
constexpr unsigned int BLACK = 0;

// The four strips of the 10-pixel border around the view: top, left, right, bottom.
constexpr ViewRect FRAME_STRIPS[] = {
    {0, 0, 480, 10}, {0, 0, 10, 480}, {470, 0, 480, 480}, {0, 470, 480, 480},
};

// Drawn only while CheckHitKey reports left shift down; the three numbers (grunt distance, hero
// row, hero area) run together with no separator.
void drawDebugLine(const GameWorld& w) {
    if (CheckHitKey(KIT_KEY_LSHIFT) != 1) return;
    DrawFormatString(380, 350, w.game.colorWhite, "%d%d%d", static_cast<int>(w.enemies[ENEMY_WANDERING_GRUNT].distance),
                     static_cast<int>(w.player.playerRow), static_cast<int>(w.player.playerArea));
}

void drawKoCounter(const GameWorld& w) {
    const int32_t ko = w.game.koCount;
    ChangeFont(KO_FACE, -1);
    SetFontSize(KO_RIM_SIZE);
    DrawFormatString(KO_X, KO_Y, BLACK, "%d", static_cast<int>(ko));
    SetFontSize(KO_SIZE);
    DrawFormatString(KO_X, KO_Y, w.game.colorRed, "%d", static_cast<int>(ko));
    // The label's place depends on the count's width: a count of 42 fails 42 < 10 and takes the
    // {100, 90, 80} row, black at x 90 and red at x 80.
    if (const KoLabelRow* row = koLabelFor(ko)) {
        SetFontSize(KO_LABEL_RIM_SIZE);
        DrawFormatString(row->blackX, KO_LABEL_Y, BLACK, "KO");
        SetFontSize(KO_LABEL_SIZE);
        DrawFormatString(row->redX, KO_LABEL_Y, w.game.colorRed, "KO");
    }
    // Restores the game's face so later text does not draw in the counter's face.
    ChangeFont(gothicFaceSjis(), -1);
}

}  // namespace

const KoLabelRow KO_LABELS[KO_LABEL_ROWS] = {
    {10, 50, 40}, {100, 90, 80}, {1000, 130, 120}, {10000, 170, 160}, {100000, 210, 200},
};

// Rows ascend by below, so the first match is the narrowest bound that holds; negative counts take
// the first row.
const KoLabelRow* koLabelFor(int32_t koCount) {
    for (const KoLabelRow& row : KO_LABELS)
        if (koCount < row.below) return &row;
    return nullptr;
}

const char* gothicFaceSjis() {
    // Static, so the conversion runs on the first call only and the returned pointer stays valid
    // afterward.
    static const std::string face = utf8ToSjis("ＭＳ ゴシック");
    return face.c_str();
}

void drawCounterStep(const GameWorld& w) {
    drawDebugLine(w);
    drawKoCounter(w);
}

void drawReadouts(const GameWorld& w) {
    DrawFormatString(480, 0, w.game.colorWhite, "HP%d", static_cast<int>(w.game.hp));
    DrawFormatString(560, 0, w.game.colorWhite, "MP%d", static_cast<int>(w.game.mp));
    // Leaves the size at FRAME_START_FONT_SIZE, the size the header gives as each frame's starting
    // size.
    SetFontSize(FRAME_START_FONT_SIZE);
    for (const ViewRect& s : FRAME_STRIPS) drawPicture(w, imgViewFrame, s);
}
