// Every picture and sound the game uses, by the name of the field that holds
// its handle and the path the kit opens. Paths are kept here in UTF-8 so the
// source stays readable; the Shift-JIS forms the game passes to the kit are
// made once from these (imagePath, soundPath, oneShotPath).
#pragma once

#include <cstdint>

enum ImageId : int {
    imgEncounterBackdrop,
    imgBgCorridor,
    imgBattle02,
    imgWallN0Z1,
    imgWallN0Z2,
    imgBgHall,
    imgWallN1Z1,
    imgWallN1Z2,
    imgWallN1Z3,
    imgMetalBall,
    imgGoldBall,
    imgMetalBallDefeated,
    imgGoldBallDefeated,
    imgSeriousActive,
    imgSlotEmpty,
    imgSeriousSet,
    imgBgHallRight,
    imgBgHallLeft,
    imgWallChoice,
    imgHeroWalk1,
    imgHeroWalk2,
    imgHeroStand,
    imgHeroSidestep,
    imgCommentFinally,
    imgCommentShowdown,
    imgHitSpark,
    imgTown,
    imgTown2,
    imgSwordWindup,
    imgSwordSwing,
    imgLaser,
    imgChangeFire,
    imgChangeWater,
    imgViewFrame,
    imgTitle,
    imgAheadLine,
    imgThunder,
    imgThunderCutIn,
    imgGrunt,
    imgGruntDefeated,
    imgGruntAttack,
    imgAirShot,
    imgDoor,
    imgHouse,
    imgHouse2,
    imgDoor2,
    imgStoneCentre,
    imgStoneLeft,
    imgStoneRight,
    imgOrnament1,
    imgOrnament1Taken,
    imgOrnament2,
    imgOrnament2Taken,
    imgWallN22Z1,
    imgWallN23Z1,
    imgWallN22Z1R,
    imgWallN23Z1R,
    imgLifeDrain,
    imgMirage,
    imgMirageDefeated,
    imgMirageAttack,
    imgMiniDra,
    imgMiniRyu,
    imgMiniDraDefeated,
    imgMiniRyuDefeated,
    imgPanel,
    imgDrainSwordWindup,
    imgDrainSwordSwing,
    imgRocketLauncher,
    imgKey,
    imgKeyTaken,
    imgInfoPage,
    imgBoss,
    imgBossClaw,
    imgBossFire,
    imgBossTornado,
    imgBossSpecial,
    imgPipe,
    imgChargeEnergy,
    imgSpirit,
    imgSpirit2,
    IMAGE_COUNT
};

enum SoundId : int {
    sndBgmSkyTower,
    sndBgmSkyTower2,
    sndChangeFire,
    sndChangeWater,
    sndThunder,
    sndFinisherEnd,
    sndFootstep,
    SOUND_COUNT
};

enum OneShotId : int {
    sfxHit,
    sfxMagic,
    sfxSpecial,
    sfxConfine,
    sfxChangeFire,
    sfxRocket,
    sfxSword,
    sfxLaser,
    sfxChangeWater,
    sfxThunder,
    sfxAirShot,
    sfxDrainBox,
    sfxQuiz,
    sfxStock,
    sfxBossClaw,
    sfxBossTornado,
    ONE_SHOT_COUNT
};

// Volume of a loaded sound; VOLUME_KIT_DEFAULT leaves the kit's own.
constexpr int VOLUME_KIT_DEFAULT = -1;

struct SoundAsset {
    const char* utf8Path;
    int volume;
};

extern const char* const IMAGE_PATHS_UTF8[IMAGE_COUNT];
extern const SoundAsset SOUND_ASSETS[SOUND_COUNT];
extern const char* const ONE_SHOT_PATHS_UTF8[ONE_SHOT_COUNT];

// Shift-JIS (CP932) byte strings of the same paths, as the kit receives them.
const char* imagePath(ImageId id);
const char* soundPath(SoundId id);
const char* oneShotPath(OneShotId id);
