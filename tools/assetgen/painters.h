// Painters of the placeholder pictures, one per image, and the figures they
// share. Each painter fills a canvas already sized by the picture table.
#pragma once

#include "assetgen/pen.h"

// The dark rim of labels and drawn outlines.
constexpr Rgb OUTLINE{40, 36, 48};

inline float fw(const Canvas& c) { return static_cast<float>(c.width); }
inline float fh(const Canvas& c) { return static_cast<float>(c.height); }

// ---- shared figures (design spaces given per figure) ----------------------
enum class HeroPose { Stand, WalkA, WalkB, ArmsUp, Lean };
// The hero seen from behind, design 128 x 160; the plain hero pictures carry
// his name, the technique pictures their own.
void drawHero(const Pen& pen, HeroPose pose, bool named = false);
// A shape filled with light-to-dark shading along a direction (dx, dy).
void fillPolygonLit(Canvas& c, const std::vector<Point>& pts, Rgb light, Rgb dark, float dx, float dy);
// Stacked letters for narrow pictures.
void drawVerticalLabel(Canvas& c, int cx, int y, const char* text, int size, Rgb colour, Rgb outline);

// ---- figures: hero, enemies, balls, stones, pick-ups ---------------------
void paintHeroStand(Canvas& c);
void paintHeroWalk1(Canvas& c);
void paintHeroWalk2(Canvas& c);
void paintHeroSidestep(Canvas& c);
void paintMetalBall(Canvas& c);
void paintGoldBall(Canvas& c);
void paintMetalBallDefeated(Canvas& c);
void paintGoldBallDefeated(Canvas& c);
void paintMiniDra(Canvas& c);
void paintMiniRyu(Canvas& c);
void paintMiniDraDefeated(Canvas& c);
void paintMiniRyuDefeated(Canvas& c);
void paintMirage(Canvas& c);
void paintMirageDefeated(Canvas& c);
void paintMirageAttack(Canvas& c);
void paintGrunt(Canvas& c);
void paintGruntDefeated(Canvas& c);
void paintGruntAttack(Canvas& c);
void paintBoss(Canvas& c);
void paintStoneCentre(Canvas& c);
void paintStoneLeft(Canvas& c);
void paintStoneRight(Canvas& c);
void paintOrnament1(Canvas& c);
void paintOrnament1Taken(Canvas& c);
void paintOrnament2(Canvas& c);
void paintOrnament2Taken(Canvas& c);
void paintKey(Canvas& c);
void paintKeyTaken(Canvas& c);

// ---- effects ---------------------------------------------------------------
void paintHitSpark(Canvas& c);
void paintSwordWindup(Canvas& c);
void paintSwordSwing(Canvas& c);
void paintDrainSwordWindup(Canvas& c);
void paintDrainSwordSwing(Canvas& c);
void paintLaser(Canvas& c);
void paintChangeFire(Canvas& c);
void paintChangeWater(Canvas& c);
void paintThunder(Canvas& c);
void paintThunderCutIn(Canvas& c);
void paintAirShot(Canvas& c);
void paintLifeDrain(Canvas& c);
void paintRocketLauncher(Canvas& c);
void paintChargeEnergy(Canvas& c);
void paintBossClaw(Canvas& c);
void paintBossFire(Canvas& c);
void paintBossTornado(Canvas& c);
void paintBossSpecial(Canvas& c);
void paintSpirit(Canvas& c);
void paintSpirit2(Canvas& c);
void paintAheadLine(Canvas& c);

// ---- scenery and screens ---------------------------------------------------
void paintBgCorridor(Canvas& c);
void paintBgHall(Canvas& c);
void paintBgHallRight(Canvas& c);
void paintBgHallLeft(Canvas& c);
void paintBattle02(Canvas& c);
void paintEncounterBackdrop(Canvas& c);
void paintWallN0Z1(Canvas& c);
void paintWallN0Z2(Canvas& c);
void paintWallN1Z1(Canvas& c);
void paintWallN1Z2(Canvas& c);
void paintWallN1Z3(Canvas& c);
void paintWallN22Z1(Canvas& c);
void paintWallN23Z1(Canvas& c);
void paintWallN22Z1R(Canvas& c);
void paintWallN23Z1R(Canvas& c);
void paintWallChoice(Canvas& c);
void paintDoor(Canvas& c);
void paintPipe(Canvas& c);
void paintDoor2(Canvas& c);
void paintHouse(Canvas& c);
void paintHouse2(Canvas& c);
void paintTown(Canvas& c);
void paintTown2(Canvas& c);
void paintCommentFinally(Canvas& c);
void paintCommentShowdown(Canvas& c);
void paintSlotEmpty(Canvas& c);
void paintSeriousSet(Canvas& c);
void paintSeriousActive(Canvas& c);
void paintViewFrame(Canvas& c);
void paintPanel(Canvas& c);
void paintInfoPage(Canvas& c);
void paintTitle(Canvas& c);
