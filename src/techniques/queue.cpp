// The five-slot technique queue: the number editor, the page keys, the slot
// cursor and numbers, the cooldown count-down and the cast.
#include <algorithm>
#include <cstdint>

#include "game/key_actions.h"
#include "platform/kit.h"
#include "techniques/technique_rules.h"
#include "techniques/techniques.h"

namespace {

constexpr int32_t EDIT_VALUE_MIN = 0;
constexpr int32_t EDIT_VALUE_MAX = 999;
// A key that acted blocks the next frame: held, it acts every other frame.
constexpr int32_t KEY_REPEAT_FRAMES = 2;
constexpr int8_t FIRST_INFO_PAGE_BELOW = -2;  // Q stops at the last info page

// The queue strip: slot k's cell starts at x 480 + 32 (k - 1), y 40 to 72.
constexpr int QUEUE_X = 480;
constexpr int QUEUE_CELL = 32;
constexpr int QUEUE_TOP = 40;
constexpr int QUEUE_BOTTOM = 72;
constexpr unsigned int QUEUE_CURSOR_RAW_COLOR = 200;
constexpr int SLOT_NUMBER_DX = 6;
constexpr int SLOT_NUMBER_Y = 50;
constexpr int SLOT_NUMBER_SIZE = 16;

bool held(const GameWorld& w, KeyAction action) { return keyActionHeld(w.player.padState, action); }

// editValue + n, kept inside the int32 range (the clamp to 0..999 follows
// later in the frame, so only a value from outside could come near it).
void addToEditValue(GameWorld& w, int64_t n) {
    const int64_t v = int64_t{w.queue.editValue} + n;
    w.queue.editValue = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A cursor outside 1..5 (only --state can put it there) comes back in on the
// next slot key.
void nextSlot(GameWorld& w) {
    TechniqueQueue& q = w.queue;
    q.queueCursor = q.queueCursor >= 1 && q.queueCursor < QUEUE_SLOTS ? q.queueCursor + 1 : 1;
    q.editLoaded = 0;
}

void prevSlot(GameWorld& w) {
    TechniqueQueue& q = w.queue;
    q.queueCursor = q.queueCursor > 1 && q.queueCursor <= QUEUE_SLOTS ? q.queueCursor - 1 : QUEUE_SLOTS;
    q.editLoaded = 0;
}

// The sign is a signed 8-bit value: -(-128) stays -128.
void flipSign(GameWorld& w) { w.queue.editSign = static_cast<int8_t>(-w.queue.editSign); }

template <int N>
void editStep(GameWorld& w) {
    addToEditValue(w, int64_t{N} * w.queue.editSign);
}

// W has no upper limit: past page 8 no page shows, and the signed 8-bit page
// wraps from 127 to -128, from where W counts back up to the info pages.
void pageNext(GameWorld& w) { w.panel.panelPage = static_cast<int8_t>(w.panel.panelPage + 1); }
void pagePrev(GameWorld& w) { w.panel.panelPage = static_cast<int8_t>(w.panel.panelPage - 1); }
bool pagePrevAllowed(const GameWorld& w) { return w.panel.panelPage > FIRST_INFO_PAGE_BELOW; }

struct SingleStepKey {
    KeyAction action;
    void (*act)(GameWorld&);
    bool (*allowed)(const GameWorld&);  // nullptr: always
};

// The keys that share the repeat timer, in the order they are asked: the
// first held one acts, the timer then blocks the rest for this frame.
const SingleStepKey SINGLE_STEP_KEYS[] = {
    {KeyAction::NextSlot, nextSlot, nullptr},       {KeyAction::PrevSlot, prevSlot, nullptr},
    {KeyAction::FlipSign, flipSign, nullptr},       {KeyAction::EditStep1, editStep<1>, nullptr},
    {KeyAction::EditStep3, editStep<3>, nullptr},   {KeyAction::EditStep5, editStep<5>, nullptr},
    {KeyAction::EditStep7, editStep<7>, nullptr},   {KeyAction::EditStep9, editStep<9>, nullptr},
    {KeyAction::PageNext, pageNext, nullptr},       {KeyAction::PagePrev, pagePrev, pagePrevAllowed},
};

// One down and one up a frame, while the repeat timer is free; neither sets it.
void stepEditValue(GameWorld& w, KeyAction down, KeyAction up) {
    TechniqueQueue& q = w.queue;
    if (w.panel.editRepeatTimer >= 1) return;
    if (held(w, down) && q.editValue > 1) --q.editValue;
    if (held(w, up) && q.editValue < EDIT_VALUE_MAX) ++q.editValue;
}

// A and D step every frame.
void runFastKeys(GameWorld& w) { stepEditValue(w, KeyAction::EditDownFast, KeyAction::EditUpFast); }

// S loads the first technique of the shown page, every frame it is held;
// on an info page that is below 0 and the clamp makes it 0.
void runPageLoadKey(GameWorld& w) {
    if (held(w, KeyAction::EditFromPage)) w.queue.editValue = 3 * w.panel.panelPage - 2;
}

// Z and C have a timer of their own, restarted whether or not they are held.
void runSlowKeys(GameWorld& w) {
    if (w.panel.editStepTimer >= 1) return;
    stepEditValue(w, KeyAction::EditDown, KeyAction::EditUp);
    w.panel.editStepTimer = KEY_REPEAT_FRAMES;
}

void runSingleStepKeys(GameWorld& w) {
    if (w.panel.editRepeatTimer >= 1) return;
    for (const SingleStepKey& key : SINGLE_STEP_KEYS) {
        if (!held(w, key.action) || (key.allowed && !key.allowed(w))) continue;
        key.act(w);
        w.panel.editRepeatTimer = KEY_REPEAT_FRAMES;
        return;
    }
}

int slotCellX(int slot) { return QUEUE_X + QUEUE_CELL * (slot - 1); }

void drawSlotCursor(const GameWorld& w) {
    const int slot = w.queue.queueCursor;
    if (!queueSlotAt(w, slot)) return;
    DrawBox(slotCellX(slot), QUEUE_TOP, slotCellX(slot) + QUEUE_CELL, QUEUE_BOTTOM, QUEUE_CURSOR_RAW_COLOR, 1);
}

void clampEditValue(GameWorld& w) {
    w.queue.editValue = std::clamp(w.queue.editValue, EDIT_VALUE_MIN, EDIT_VALUE_MAX);
}

// The selected slot always shows the number being edited; after a slot
// change the number is first taken from the new slot.
void writeBackSelectedSlot(GameWorld& w) {
    TechniqueQueue& q = w.queue;
    int32_t* slot = queueSlotAt(w, q.queueCursor);
    if (!slot) return;
    if (q.editLoaded == 0) {
        q.editValue = *slot;
        q.editLoaded = 1;
    }
    *slot = q.editValue;
}

void drawSlotNumbers(const GameWorld& w) {
    SetFontSize(SLOT_NUMBER_SIZE);
    for (int k = 1; k <= QUEUE_SLOTS; ++k)
        DrawFormatString(slotCellX(k) + SLOT_NUMBER_DX, SLOT_NUMBER_Y, w.game.colorWhite, "%d",
                         static_cast<int>(*queueSlotAt(w, k)));
}

void countDownCooldown(GameWorld& w) {
    if (w.tech.techniqueCooldown > 0) --w.tech.techniqueCooldown;
}

}  // namespace

void countDownEditorTimers(GameWorld& w) {
    if (w.panel.editRepeatTimer >= 1) --w.panel.editRepeatTimer;
    if (w.panel.editStepTimer >= 1) --w.panel.editStepTimer;
}

void runQueueEditor(GameWorld& w) {
    runFastKeys(w);
    runPageLoadKey(w);
    runSlowKeys(w);
    runSingleStepKeys(w);
    drawSlotCursor(w);
    clampEditValue(w);
    writeBackSelectedSlot(w);
    drawSlotNumbers(w);
    countDownCooldown(w);
    castFromQueue(w);
}

// Casting costs nothing and sets no cooldown: the technique's own handler
// tests its gate in this frame and pays. The hero must stand still and
// centred, and no dodge key may have acted this frame.
void castFromQueue(GameWorld& w) {
    const Player& p = w.player;
    if (!held(w, KeyAction::Cast) || w.tech.techniqueCooldown >= 1 || p.sidestepPosition != 0 ||
        p.sidestepThisFrame != 0 || p.stepTimer != -1)
        return;
    int32_t* queue = w.queue.techniqueQueue;
    w.tech.currentTechnique = queue[1];
    std::copy(queue + 2, queue + QUEUE_SLOTS + 1, queue + 1);
    queue[QUEUE_SLOTS] = 0;
    loadEditValueFromCursor(w);
}
