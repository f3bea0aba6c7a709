// The slot bomb: five reel frames over the queue slots, then the payout by
// the pattern of the reels the generator gave.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "game/asset_tables.h"
#include "game/map.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "handler_fixture.h"
#include "techniques/techniques.h"
#include "view/view.h"

namespace {

constexpr int FRY_AWAKE = 0, FRY_ASLEEP = 1, FRY_ELSEWHERE = 2;
constexpr int RECORD = 5;

class SlotBombTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        placeHero(85, 50, FACING_NORTH_OR_EAST, 0.0f);  // area 1
    }
    void setTargets() {
        wakeSmallFry(FRY_AWAKE, 84, 50);
        wakeSmallFry(FRY_ASLEEP, 83, 50);
        w().smallFry.asleep[FRY_ASLEEP] = 1;
        wakeSmallFry(FRY_ELSEWHERE, 92, 50);  // area 0
        wakeRecord(RECORD, 82, 50, 2000);
        wakeRecord(ENEMY_BOSS, 81, 50, 10000);
    }
    // One frame of the handler; the cast in the first.
    void frame(int currentTechnique) {
        cast(currentTechnique);
        handleSlotBomb(w());
    }
    std::array<int, QUEUE_SLOTS> slots() const {
        std::array<int, QUEUE_SLOTS> s{};
        for (int k = 1; k <= QUEUE_SLOTS; ++k) s[k - 1] = gameWorld().queue.techniqueQueue[k];
        return s;
    }
};

TEST_F(SlotBombTest, PaysOutByThePatternOfTheReelsTheGeneratorGave) {
    GameWorld& g = w();
    std::set<int> sumsSeen;
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        setTargets();
        g.game.hp = 1000;
        g.game.mp = 500;
        g.tech.comboStep = 3;
        g.tech.techniqueCooldown = 0;
        for (int k = 1; k <= QUEUE_SLOTS; ++k) g.queue.techniqueQueue[k] = 7;
        const uint64_t randBefore = KitRandCalls();
        for (int f = 0; f < 5; ++f) {
            clearTrace();
            frame(f == 0 ? Technique::SlotBomb : TECH_NONE);
            EXPECT_EQ(g.tech.slotBombTimer, 5 - f);
            EXPECT_EQ(g.tech.techniqueCooldown, 2);
            EXPECT_EQ(pictures(), (std::vector<Draw>{{imageName(imgHeroStand), 180, 325, 300, 480}}));
            // Slot f + 1 is rolled in this frame, the later ones not yet.
            EXPECT_LE(g.queue.techniqueQueue[f + 1], 1);
            if (f < 4) {
                EXPECT_EQ(g.queue.techniqueQueue[f + 2], 7);
                EXPECT_EQ(g.tech.channelling, 1);
                EXPECT_EQ(soundFiles(), std::vector<std::string>{oneShotFile(sfxSpecial)});
            }
        }
        EXPECT_EQ(KitRandCalls() - randBefore, 5u);
        EXPECT_EQ(g.tech.channelling, 0);
        EXPECT_EQ(g.tech.comboStep, 0);
        int sum = 0;
        for (int v : slots()) sum += v;
        sumsSeen.insert(sum);
        const bool fiveAlike = sum == 0 || sum == 5, threeAlike = sum == 2 || sum == 3;
        const OneShotId sound = fiveAlike ? sfxRocket : threeAlike ? sfxQuiz : sfxHit;
        // The reel's sound first, the payout's last: only the last is heard.
        EXPECT_EQ(soundFiles(), (std::vector<std::string>{oneShotFile(sfxSpecial), oneShotFile(sound)}));
        EXPECT_EQ(g.smallFry.hp[FRY_AWAKE], fiveAlike ? 0 : threeAlike ? 25 : 50);
        EXPECT_EQ(g.enemies[RECORD].hp, fiveAlike ? 0 : threeAlike ? 1000 : 2000);
        EXPECT_EQ(g.enemies[ENEMY_BOSS].hp, fiveAlike ? 5000 : threeAlike ? 2500 : 10000);
        EXPECT_EQ(g.game.hp, fiveAlike || threeAlike ? 1000 : 500);
        // Asleep or in another area: untouched whatever the reels show.
        EXPECT_EQ(g.smallFry.hp[FRY_ASLEEP], 50);
        EXPECT_EQ(g.smallFry.hp[FRY_ELSEWHERE], 50);
        // The cast spent no MP; the machine is idle from the next frame on.
        EXPECT_EQ(g.game.mp, 500);
        frame(TECH_NONE);
        EXPECT_EQ(g.tech.slotBombTimer, 0);
    }
    EXPECT_EQ(sumsSeen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(SlotBombTest, CastNeeds50MpAndSpendsNothing) {
    GameWorld& g = w();
    g.game.mp = 49;
    frame(Technique::SlotBomb2);
    EXPECT_EQ(g.tech.slotBombTimer, 0);
    EXPECT_EQ(g.tech.currentTechnique, Technique::SlotBomb2);
    EXPECT_EQ(slots(), (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(trace().empty());
    g.game.mp = 50;
    frame(Technique::SlotBomb2);
    EXPECT_EQ(g.tech.slotBombTimer, 5);
    EXPECT_EQ(g.tech.currentTechnique, TECH_CONSUMED);
    EXPECT_EQ(g.game.mp, 50);
}

// The editor runs before the handler each frame: its timed keys are dead and
// the slot under the cursor keeps its reel; S has no timer and its number
// stays in the slot, so with a 10 among the reels nothing is paid.
TEST_F(SlotBombTest, EditorKeysAreDeadWhileTheReelsRunButSStillWrites) {
    GameWorld& g = w();
    setTargets();
    g.queue.queueCursor = 1;
    g.panel.panelPage = 4;  // S loads 10
    g.tech.comboStep = 3;
    auto editorFrame = [&](std::vector<int> keys, int technique) {
        hold(keys);
        g.player.padState = GetJoypadInputState(KIT_INPUT_KEY_PAD1);
        g.player.stepTimer = -1;
        countDownEditorTimers(g);
        g.tech.currentTechnique = TECH_NONE;
        runQueueEditor(g);
        frame(technique);
    };
    editorFrame({}, Technique::SlotBomb);
    const int reel1 = g.queue.techniqueQueue[1];
    editorFrame({KIT_KEY_NUMPAD9}, TECH_NONE);
    editorFrame({KIT_KEY_X}, TECH_NONE);
    EXPECT_EQ(g.queue.queueCursor, 1);
    EXPECT_EQ(g.queue.techniqueQueue[1], reel1);
    EXPECT_EQ(g.queue.editValue, reel1);
    editorFrame({KIT_KEY_S}, TECH_NONE);
    editorFrame({KIT_KEY_S}, TECH_NONE);
    EXPECT_EQ(g.tech.slotBombTimer, 1);
    EXPECT_EQ(g.queue.techniqueQueue[1], 10);
    EXPECT_EQ(g.tech.channelling, 0);
    EXPECT_EQ(g.tech.comboStep, 3);
    EXPECT_EQ(g.smallFry.hp[FRY_AWAKE], 50);
    EXPECT_EQ(g.enemies[ENEMY_BOSS].hp, 10000);
    EXPECT_EQ(g.game.hp, 1000);
}

// A timer outside 1..5 (a hand-made state) rolls no reel and writes no slot;
// it counts down into the reels' range and the machine runs from there.
TEST_F(SlotBombTest, TimerOutsideTheReelsRollsNothing) {
    GameWorld& g = w();
    for (int k = 1; k <= QUEUE_SLOTS; ++k) g.queue.techniqueQueue[k] = 7;
    g.tech.slotBombTimer = 7;
    const uint64_t randBefore = KitRandCalls();
    frame(TECH_NONE);
    EXPECT_EQ(g.tech.slotBombTimer, 6);
    EXPECT_EQ(KitRandCalls(), randBefore);
    EXPECT_EQ(slots(), (std::array<int, 5>{7, 7, 7, 7, 7}));
    frame(TECH_NONE);
    EXPECT_EQ(g.tech.slotBombTimer, 5);
    EXPECT_LE(g.queue.techniqueQueue[1], 1);
    EXPECT_EQ(g.queue.techniqueQueue[2], 7);
}

}  // namespace
