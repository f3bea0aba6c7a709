/*
 * Keeps one table row per image id, holding pixel size, sprite or opaque kind, rim colour and
 * painter, and answers both size queries and painting by indexing the table with the id directly.
 * A compile-time check keeps row i's id equal to i, so the lookup needs no search. paintPicture
 * makes a canvas of the row's size, runs the row's painter on it, then finishes sprites with the
 * row's rim colour and opaque pictures without one.
 */
#include "assetgen/pictures.h"

#include "assetgen/painters.h"

namespace {

// S and O are short aliases that keep each table row on one line.
constexpr PictureKind S = PictureKind::Sprite;
constexpr PictureKind O = PictureKind::Opaque;

// Rims of the sprites: the colour that fills a kept block where the shape
// leaves gaps, i.e. the outline the silhouette gets.
constexpr Rgb RIM{44, 40, 56};
// RIM_WARM and RIM_COOL replace RIM for some effect sprites; each row of the table picks its own.
constexpr Rgb RIM_WARM{90, 40, 30};
constexpr Rgb RIM_COOL{30, 50, 90};

// One picture's settings; the row's position in PICTURES must equal its id.
struct PictureEntry {
    ImageId id;
    // Canvas size in pixels handed to makeCanvas; sprite rows use multiples of 8 in both
    // directions, e.g. 120 x 144 or 504 x 336.
    int width, height;
    PictureKind kind;
    // Read only for sprites: paintPicture passes it to finishSprite and ignores it for opaque
    // pictures.
    Rgb rim;
    // The painter draws into a canvas already made at width x height and must not resize it.
    void (*paint)(Canvas&);
};

// Sizes follow the rectangles the game stretches each picture into (sprites
// in whole 8 x 8 blocks), kept small: the kit scales them anyway.
constexpr PictureEntry PICTURES[IMAGE_COUNT] = {
    {imgEncounterBackdrop, 256, 256, O, RIM, paintEncounterBackdrop},
    {imgBgCorridor, 256, 256, O, RIM, paintBgCorridor},
    {imgBattle02, 256, 256, O, RIM, paintBattle02},
    {imgWallN0Z1, 192, 192, O, RIM, paintWallN0Z1},
    {imgWallN0Z2, 192, 192, O, RIM, paintWallN0Z2},
    {imgBgHall, 256, 256, O, RIM, paintBgHall},
    {imgWallN1Z1, 384, 128, O, RIM, paintWallN1Z1},
    {imgWallN1Z2, 384, 128, O, RIM, paintWallN1Z2},
    {imgWallN1Z3, 192, 192, O, RIM, paintWallN1Z3},
    {imgMetalBall, 128, 144, S, RIM, paintMetalBall},
    {imgGoldBall, 128, 144, S, RIM, paintGoldBall},
    {imgMetalBallDefeated, 128, 144, S, RIM, paintMetalBallDefeated},
    {imgGoldBallDefeated, 128, 144, S, RIM, paintGoldBallDefeated},
    {imgSeriousActive, 144, 64, O, RIM, paintSeriousActive},
    {imgSlotEmpty, 144, 64, O, RIM, paintSlotEmpty},
    {imgSeriousSet, 144, 64, O, RIM, paintSeriousSet},
    {imgBgHallRight, 256, 256, O, RIM, paintBgHallRight},
    {imgBgHallLeft, 256, 256, O, RIM, paintBgHallLeft},
    {imgWallChoice, 192, 192, O, RIM, paintWallChoice},
    {imgHeroWalk1, 128, 160, S, RIM, paintHeroWalk1},
    {imgHeroWalk2, 128, 160, S, RIM, paintHeroWalk2},
    {imgHeroStand, 128, 160, S, RIM, paintHeroStand},
    {imgHeroSidestep, 128, 160, S, RIM, paintHeroSidestep},
    {imgCommentFinally, 256, 96, O, RIM, paintCommentFinally},
    {imgCommentShowdown, 256, 96, O, RIM, paintCommentShowdown},
    {imgHitSpark, 128, 160, S, RIM_WARM, paintHitSpark},
    {imgTown, 256, 192, O, RIM, paintTown},
    {imgTown2, 256, 192, O, RIM, paintTown2},
    {imgSwordWindup, 104, 160, S, RIM, paintSwordWindup},
    {imgSwordSwing, 224, 168, S, RIM, paintSwordSwing},
    {imgLaser, 120, 240, S, RIM_COOL, paintLaser},
    {imgChangeFire, 120, 160, S, RIM_WARM, paintChangeFire},
    {imgChangeWater, 120, 160, S, RIM_COOL, paintChangeWater},
    {imgViewFrame, 160, 160, O, RIM, paintViewFrame},
    {imgTitle, 340, 240, O, RIM, paintTitle},
    {imgAheadLine, 120, 144, S, RIM_WARM, paintAheadLine},
    {imgThunder, 128, 224, S, RIM, paintThunder},
    {imgThunderCutIn, 96, 320, S, RIM, paintThunderCutIn},
    {imgGrunt, 120, 144, S, RIM, paintGrunt},
    {imgGruntDefeated, 120, 144, S, RIM, paintGruntDefeated},
    {imgGruntAttack, 120, 144, S, RIM, paintGruntAttack},
    {imgAirShot, 120, 160, S, RIM_COOL, paintAirShot},
    {imgDoor, 48, 192, S, RIM, paintDoor},
    {imgHouse, 192, 192, O, RIM, paintHouse},
    {imgHouse2, 192, 192, O, RIM, paintHouse2},
    {imgDoor2, 192, 192, O, RIM, paintDoor2},
    {imgStoneCentre, 192, 192, S, RIM, paintStoneCentre},
    {imgStoneLeft, 192, 200, S, RIM, paintStoneLeft},
    {imgStoneRight, 192, 200, S, RIM, paintStoneRight},
    {imgOrnament1, 120, 144, S, RIM, paintOrnament1},
    {imgOrnament1Taken, 120, 144, S, RIM, paintOrnament1Taken},
    {imgOrnament2, 120, 144, S, RIM, paintOrnament2},
    {imgOrnament2Taken, 120, 144, S, RIM, paintOrnament2Taken},
    {imgWallN22Z1, 192, 192, O, RIM, paintWallN22Z1},
    {imgWallN23Z1, 192, 192, O, RIM, paintWallN23Z1},
    {imgWallN22Z1R, 192, 192, O, RIM, paintWallN22Z1R},
    {imgWallN23Z1R, 192, 192, O, RIM, paintWallN23Z1R},
    {imgLifeDrain, 144, 224, S, RIM, paintLifeDrain},
    {imgMirage, 120, 144, S, RIM, paintMirage},
    {imgMirageDefeated, 120, 144, S, RIM, paintMirageDefeated},
    {imgMirageAttack, 120, 144, S, RIM, paintMirageAttack},
    {imgMiniDra, 120, 144, S, RIM, paintMiniDra},
    {imgMiniRyu, 120, 144, S, RIM, paintMiniRyu},
    {imgMiniDraDefeated, 120, 144, S, RIM, paintMiniDraDefeated},
    {imgMiniRyuDefeated, 120, 144, S, RIM, paintMiniRyuDefeated},
    {imgPanel, 160, 480, O, RIM, paintPanel},
    {imgDrainSwordWindup, 104, 160, S, RIM, paintDrainSwordWindup},
    {imgDrainSwordSwing, 224, 168, S, RIM, paintDrainSwordSwing},
    {imgRocketLauncher, 128, 224, S, RIM, paintRocketLauncher},
    {imgKey, 120, 144, S, RIM, paintKey},
    {imgKeyTaken, 120, 144, S, RIM, paintKeyTaken},
    {imgInfoPage, 180, 408, O, RIM, paintInfoPage},
    {imgBoss, 360, 304, S, RIM, paintBoss},
    {imgBossClaw, 360, 304, S, RIM_WARM, paintBossClaw},
    {imgBossFire, 352, 296, S, RIM_WARM, paintBossFire},
    {imgBossTornado, 504, 336, S, RIM, paintBossTornado},
    {imgBossSpecial, 240, 240, S, RIM, paintBossSpecial},
    {imgPipe, 48, 192, S, RIM, paintPipe},
    {imgChargeEnergy, 144, 224, S, RIM_WARM, paintChargeEnergy},
    {imgSpirit, 152, 184, S, RIM_WARM, paintSpirit},
    {imgSpirit2, 152, 184, S, RIM_COOL, paintSpirit2},
};

// Evaluated at compile time: a row moved out of place, or a row left out so that a zero-filled row
// with id 0 sits at a later index, stops the build; a table longer than IMAGE_COUNT is already
// rejected by the array size.
constexpr bool tableInOrder() {
    for (int i = 0; i < IMAGE_COUNT; ++i)
        if (PICTURES[i].id != i) return false;
    return true;
}
static_assert(tableInOrder(), "picture table must follow the image order");

}  // namespace

// id must lie in 0 to IMAGE_COUNT - 1; it indexes the table with no range check.
PictureFormat pictureFormat(ImageId id) {
    const PictureEntry& e = PICTURES[id];
    return {e.width, e.height, e.kind};
}

// Painting always comes before finishing, because the finishing step reads back the pixels the
// painter left.
Canvas paintPicture(ImageId id) {
    const PictureEntry& e = PICTURES[id];
    Canvas c = makeCanvas(e.width, e.height);
    e.paint(c);
    // Only the kind decides which finishing step runs.
    if (e.kind == PictureKind::Sprite)
        finishSprite(c, e.rim);
    else
        finishOpaque(c);
    return c;
}
