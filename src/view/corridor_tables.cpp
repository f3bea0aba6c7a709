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
    return {bg, wall, form, 0, {}};
}
constexpr FacingView corridor(ImageId wall) { return plain(imgBgCorridor, wall, FAR); }
constexpr FacingView corridor(ImageId wall, SidePicture a) {
    return {imgBgCorridor, wall, FAR, 1, {a}};
}
constexpr FacingView corridor(ImageId wall, SidePicture a, SidePicture b) {
    return {imgBgCorridor, wall, FAR, 2, {a, b}};
}

}  // namespace

// The two facings of an area agree: a picture at f + n on one wall stands at
// f + 9 - n on the other wall in the other facing. The pipes of the pipe
// corridor run from the far end to the near end, so nearer ones cover
// farther ones.
const FacingView AREA_VIEWS[VIEW_AREA_COUNT][VIEW_FACING_COUNT] = {
    /* StartCorridor */ {corridor(imgWallN1Z3), corridor(imgWallN0Z2)},
    /* LowerHallMid */ {plain(imgBgHall, imgWallN1Z1, HALL), plain(imgBgHall, imgWallN1Z2, HALL)},
    /* LowerHallWest */ {plain(imgBgHallRight, imgWallN1Z1, HALL_R), plain(imgBgHallLeft, imgWallN1Z2, HALL_L)},
    /* LowerHallEast */ {plain(imgBgHallLeft, imgWallN1Z1, HALL_L), plain(imgBgHallRight, imgWallN1Z2, HALL_R)},
    /* PipeCorridor */
    {{imgBgCorridor, imgWallChoice, FAR, 6,
      {doorL(0), pipeL(6), pipeR(0), pipeR(3), pipeR(6), pipeR(9)}},
     {imgBgCorridor, imgWallN1Z3, FAR, 6,
      {doorR(9), pipeR(3), pipeL(0), pipeL(3), pipeL(6), pipeL(9)}}},
    /* SouthRowEast */ {corridor(imgWallN22Z1R, doorR(3)), corridor(imgWallN0Z1, doorL(6))},
    /* OrnamentSpur */ {corridor(imgWallN22Z1), corridor(imgWallChoice)},
    /* SouthRowWest */ {corridor(imgWallN0Z1, doorL(0)), corridor(imgWallN22Z1R, doorR(9))},
    /* WestLink */ {corridor(imgWallN22Z1R, doorR(8)), corridor(imgWallChoice, doorL(1))},
    /* MidLink */ {corridor(imgWallChoice, doorL(1), doorR(1)), corridor(imgWallN22Z1, doorR(8), doorL(8))},
    /* NorthRowWest */ {corridor(imgWallN23Z1), corridor(imgWallN22Z1)},
    /* NorthRowMid */ {corridor(imgWallN0Z1), corridor(imgWallN23Z1R)},
    /* NorthRowEast */ {corridor(imgWallChoice, doorL(1), doorR(0)), corridor(imgWallN0Z1, doorR(8), doorL(9))},
    /* EastLink */ {corridor(imgWallN22Z1), corridor(imgWallN22Z1R)},
    /* KeySpur */ {corridor(imgWallChoice, doorL(2)), corridor(imgWallChoice, doorR(7))},
    /* UpperLink */ {corridor(imgWallChoice, doorL(8)), corridor(imgWallN22Z1R, doorR(1))},
    /* UpperRow */ {corridor(imgWallN23Z1R, doorL(9)), corridor(imgWallChoice, doorR(0))},
    /* ApproachSouth */ {corridor(imgWallN0Z2), corridor(imgWallN22Z1)},
    /* ApproachNorth */ {corridor(imgWallN0Z2), corridor(imgWallN0Z1)},
    /* UpperHallMid */ {plain(imgBgHall, imgWallChoice, HALL), plain(imgBgHall, imgWallN1Z2, HALL)},
    /* UpperHallWest */ {plain(imgBgHallRight, imgWallChoice, HALL_R), plain(imgBgHallLeft, imgWallN1Z2, HALL_L)},
    /* UpperHallEast */ {plain(imgBgHallLeft, imgWallChoice, HALL_L), plain(imgBgHallRight, imgWallN1Z2, HALL_R)},
};

const FacingView* findFacingView(int area, int facing) {
    if (area < 0 || area >= VIEW_AREA_COUNT) return nullptr;
    if (facing != FACING_NORTH_OR_EAST && facing != FACING_SOUTH_OR_WEST) return nullptr;
    return &AREA_VIEWS[area][facing - FACING_NORTH_OR_EAST];
}
