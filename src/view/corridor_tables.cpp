#include "view/corridor_tables.h"

namespace {

constexpr ViewForm FAR = ViewForm::FarWall;
constexpr ViewForm HALL = ViewForm::HallWall;
constexpr ViewForm HALL_R = ViewForm::HallWallRight;
constexpr ViewForm HALL_L = ViewForm::HallWallLeft;

constexpr SidePicture doorL(int n) { return {imgDoor, ViewForm::SideLeft, static_cast<int8_t>(n)}; }
constexpr SidePicture doorR(int n) { return {imgDoor, ViewForm::SideRight, static_cast<int8_t>(n)}; }
constexpr SidePicture pipeL(int n) { return {imgPipe, ViewForm::SideLeft, static_cast<int8_t>(n)}; }
constexpr SidePicture pipeR(int n) { return {imgPipe, ViewForm::SideRight, static_cast<int8_t>(n)}; }

constexpr FacingView plain(ImageId bg, ImageId wall, ViewForm form) {
    return {bg, wall, form, 0, {}, PICKUP_NONE};
}
constexpr FacingView corridor(ImageId wall) { return plain(imgBgCorridor, wall, FAR); }
constexpr FacingView corridor(ImageId wall, SidePicture a) {
    return {imgBgCorridor, wall, FAR, 1, {a}, PICKUP_NONE};
}
constexpr FacingView corridor(ImageId wall, SidePicture a, SidePicture b) {
    return {imgBgCorridor, wall, FAR, 2, {a, b}, PICKUP_NONE};
}
constexpr FacingView withPickUp(FacingView v, PickUpId p) {
    v.pickUp = p;
    return v;
}

}  // namespace

// The two facings of an area agree: a picture at f + n on one wall stands at
// f + 9 - n on the other wall in the other facing. The pipes of area 4 run
// from the far end to the near end, so nearer ones cover farther ones.
const FacingView AREA_VIEWS[VIEW_AREA_COUNT][VIEW_FACING_COUNT] = {
    /* 0 */ {corridor(imgWallN1Z3), corridor(imgWallN0Z2)},
    /* 1 */ {plain(imgBgHall, imgWallN1Z1, HALL), plain(imgBgHall, imgWallN1Z2, HALL)},
    /* 2 */ {plain(imgBgHallRight, imgWallN1Z1, HALL_R), plain(imgBgHallLeft, imgWallN1Z2, HALL_L)},
    /* 3 */ {plain(imgBgHallLeft, imgWallN1Z1, HALL_L), plain(imgBgHallRight, imgWallN1Z2, HALL_R)},
    /* 4 */
    {{imgBgCorridor, imgWallChoice, FAR, 6,
      {doorL(0), pipeL(6), pipeR(0), pipeR(3), pipeR(6), pipeR(9)}, PICKUP_NONE},
     {imgBgCorridor, imgWallN1Z3, FAR, 6,
      {doorR(9), pipeR(3), pipeL(0), pipeL(3), pipeL(6), pipeL(9)}, PICKUP_NONE}},
    /* 5 */ {corridor(imgWallN22Z1R, doorR(3)), corridor(imgWallN0Z1, doorL(6))},
    /* 6 */ {corridor(imgWallN22Z1), withPickUp(corridor(imgWallChoice), PICKUP_ORNAMENT1)},
    /* 7 */ {corridor(imgWallN0Z1, doorL(0)), corridor(imgWallN22Z1R, doorR(9))},
    /* 8 */ {corridor(imgWallN22Z1R, doorR(8)), withPickUp(corridor(imgWallChoice, doorL(1)), PICKUP_ORNAMENT2)},
    /* 9 */ {corridor(imgWallChoice, doorL(1), doorR(1)), corridor(imgWallN22Z1, doorR(8), doorL(8))},
    /* 10 */ {corridor(imgWallN23Z1), corridor(imgWallN22Z1)},
    /* 11 */ {corridor(imgWallN0Z1), corridor(imgWallN23Z1R)},
    /* 12 */ {corridor(imgWallChoice, doorL(1), doorR(0)), corridor(imgWallN0Z1, doorR(8), doorL(9))},
    /* 13 */ {corridor(imgWallN22Z1), corridor(imgWallN22Z1R)},
    /* 14 */ {corridor(imgWallChoice, doorL(2)), withPickUp(corridor(imgWallChoice, doorR(7)), PICKUP_KEY)},
    /* 15 */ {corridor(imgWallChoice, doorL(8)), corridor(imgWallN22Z1R, doorR(1))},
    /* 16 */ {corridor(imgWallN23Z1R, doorL(9)), corridor(imgWallChoice, doorR(0))},
    /* 17 */ {corridor(imgWallN0Z2), corridor(imgWallN22Z1)},
    /* 18 */ {corridor(imgWallN0Z2), corridor(imgWallN0Z1)},
    /* 19 */ {plain(imgBgHall, imgWallChoice, HALL), plain(imgBgHall, imgWallN1Z2, HALL)},
    /* 20 */ {plain(imgBgHallRight, imgWallChoice, HALL_R), plain(imgBgHallLeft, imgWallN1Z2, HALL_L)},
    /* 21 */ {plain(imgBgHallLeft, imgWallChoice, HALL_L), plain(imgBgHallRight, imgWallN1Z2, HALL_R)},
};

const PickUp PICK_UPS[PICKUP_COUNT] = {
    {imgOrnament1, imgOrnament1Taken, &GameState::ornament1Taken, &GameState::lifeDrainLearned},
    {imgOrnament2, imgOrnament2Taken, &GameState::ornament2Taken, &GameState::drainSwordLearned},
    {imgKey, imgKeyTaken, &GameState::key1Taken, nullptr},
};

const FacingView* findFacingView(int area, int facing) {
    if (area < 0 || area >= VIEW_AREA_COUNT || facing < 1 || facing > VIEW_FACING_COUNT) return nullptr;
    return &AREA_VIEWS[area][facing - 1];
}
