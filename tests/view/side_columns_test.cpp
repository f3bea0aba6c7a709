// What stands beside the corridor in the halls: balls, the wandering grunt
// and stones in the side columns, records in the neighbouring strips; and the
// pass the play frame runs, against the loop written out in full, pixel for
// pixel.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "app/play_frame.h"
#include "game/enemy_records.h"
#include "game/map.h"
#include "game/setup.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "view/neighbour_views.h"
#include "view/side_columns.h"
#include "view/view.h"
#include "view_fixture.h"

namespace {

const std::string GOLD = imageName(imgGoldBall);
const std::string METAL = imageName(imgMetalBall);
const std::string GRUNT = imageName(imgGrunt);
const std::string STONE_L = imageName(imgStoneLeft);
const std::string STONE_R = imageName(imgStoneRight);
const std::string MINI_DRA = imageName(imgMiniDra);
const std::string MINI_RYU = imageName(imgMiniRyu);
const std::string MIRAGE = imageName(imgMirage);
const std::string BOSS = imageName(imgBoss);

// The stored map and origins, with the hero on a cell and the areas as the
// first area pass of a frame leaves them.
void standHero(GameWorld& g, int row, int col, int8_t facing) {
    std::copy(STORED_AREA_ORIGINS.begin(), STORED_AREA_ORIGINS.end(), g.areas.areaOrigins);
    std::copy(STORED_INITIAL_MAP.begin(), STORED_INITIAL_MAP.end(), g.map.initialMap);
    g.player.playerRow = row;
    g.player.playerCol = col;
    g.player.playerFacing = facing;
    runAreaPassOne(g);
}

// The pass exactly as the frame's loop is written: every layer, every slot.
void drawSideColumnPassAsLooped(const GameWorld& g) {
    int layer = DRAW_LAYER_START;
    while (layer != DRAW_LAYER_LAST) {
        --layer;
        for (int k = 0; k < SMALL_FRY_CAPACITY && k < g.game.smallFryCount && g.player.playerAxis == AXIS_VERTICAL;
             ++k)
            drawPassSlot(g, layer, k);
    }
}

constexpr int8_t NORTH = FACING_NORTH_OR_EAST;
constexpr int8_t SOUTH = FACING_SOUTH_OR_WEST;

// ---- side columns -------------------------------------------------------------

enum class Thing { GoldBall, MetalBall, Grunt, Stone };

struct SideCase {
    const char* name;
    int heroRow, heroCol;
    int8_t facing;
    Thing thing;
    int row, col;
    int stored;   // the distance the update pass of the last frame left
    bool active;  // awake, or a stone standing
    std::vector<Draw> expected;
};

void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

void place(GameWorld& g, const SideCase& c) {
    switch (c.thing) {
    case Thing::GoldBall:
    case Thing::MetalBall: {
        const int k = c.thing == Thing::GoldBall ? 0 : 1;
        g.game.smallFryCount = 2;
        g.smallFry.row[k] = static_cast<int8_t>(c.row);
        g.smallFry.col[k] = static_cast<int8_t>(c.col);
        g.smallFry.distance[k] = static_cast<int8_t>(c.stored);
        g.smallFry.asleep[k] = c.active ? 0 : 1;
        break;
    }
    case Thing::Grunt: {
        EnemyRecord& e = g.enemies[ENEMY_WANDERING_GRUNT];
        e.row = static_cast<int8_t>(c.row);
        e.col = static_cast<int8_t>(c.col);
        e.distance = static_cast<int8_t>(c.stored);
        e.asleep = c.active ? 0 : 1;
        break;
    }
    case Thing::Stone: {
        Stone& s = g.stones[0];
        s = {c.col, c.row, c.active ? 10 : 0, c.stored};
        break;
    }
    }
}

class SideColumnTest : public ViewTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideColumnTest, DrawsWhatStandsBesideTheHero) {
    const SideCase& c = GetParam();
    place(w(), c);
    standHero(w(), c.heroRow, c.heroCol, c.facing);
    drawSideColumnPass(w());
    EXPECT_EQ(draws(), c.expected);
}

// Hero in the middle strip of the lower hall (column 50, rows 80 to 89)
// unless the case says otherwise.
const SideCase SIDE_CASES[] = {
    {"StoneWestFacingNorth", 85, 50, NORTH, Thing::Stone, 83, 49, 2, true, {{STONE_L, -17, 189, 157, 373}}},
    {"StoneWestFacingSouth", 81, 50, SOUTH, Thing::Stone, 83, 49, 2, true, {{STONE_R, 323, 189, 497, 373}}},
    {"StoneEastFacingNorth", 85, 50, NORTH, Thing::Stone, 83, 51, 2, true, {{STONE_R, 323, 189, 497, 373}}},
    {"StoneEastFacingSouth", 81, 50, SOUTH, Thing::Stone, 83, 51, 2, true, {{STONE_L, -17, 189, 157, 373}}},
    {"GoldBallLevelLeft", 85, 50, NORTH, Thing::GoldBall, 85, 49, 0, true, {{GOLD, -5, 278, 115, 418}}},
    {"MetalBallLevelRight", 85, 50, NORTH, Thing::MetalBall, 85, 51, 0, true, {{METAL, 365, 278, 485, 418}}},
    {"BallAtTheFarEndLeft", 89, 50, NORTH, Thing::GoldBall, 80, 49, 9, true, {{GOLD, 166, 238, 214, 306}}},
    {"FacingSouthTheWestColumnIsRight", 80, 50, SOUTH, Thing::GoldBall, 89, 49, 9, true,
     {{GOLD, 266, 238, 314, 306}}},
    {"FacingSouthTheEastColumnIsLeft", 80, 50, SOUTH, Thing::MetalBall, 89, 51, 9, true,
     {{METAL, 166, 238, 214, 306}}},
    {"GruntFacingNorth", 85, 50, NORTH, Thing::Grunt, 82, 51, 3, true, {{GRUNT, 332, 265, 428, 381}}},
    // Facing south the grunt shows only as the gold ball of the east view.
    {"GruntFacingSouthOnlyInTheEastView", 81, 50, SOUTH, Thing::Grunt, 84, 51, 3, true,
     {{GOLD, -93, 264, 3, 380}}},
    {"SleepingBall", 85, 50, NORTH, Thing::GoldBall, 85, 49, 0, false, {}},
    {"SleepingGrunt", 85, 50, NORTH, Thing::Grunt, 82, 51, 3, false, {}},
    {"BrokenStone", 85, 50, NORTH, Thing::Stone, 83, 49, 2, false, {}},
    {"BehindTheHero", 85, 50, NORTH, Thing::GoldBall, 87, 49, 2, true, {}},
    {"StoneOnTheHerosRowFacingSouth", 83, 50, SOUTH, Thing::Stone, 83, 49, 0, true, {{STONE_R, 345, 198, 535, 398}}},
    // The layer comes from the stored distance, the picture from the rows.
    {"StaleDistanceDrawsTheCurrentForm", 85, 50, NORTH, Thing::GoldBall, 83, 49, 5, true,
     {{GOLD, 33, 269, 137, 393}}},
    {"NotYetMeasuredIsTheLastLayer", 85, 50, NORTH, Thing::GoldBall, 83, 49, -1, true, {{GOLD, 33, 269, 137, 393}}},
    {"StoredDistancePastTheLayers", 85, 50, NORTH, Thing::GoldBall, 83, 49, 11, true, {}},
    {"StoredDistanceBelowTheLayers", 85, 50, NORTH, Thing::GoldBall, 83, 49, -2, true, {}},
    {"InTheHerosOwnColumn", 85, 50, NORTH, Thing::GoldBall, 83, 50, 2, true, {}},
    {"TwoColumnsAway", 85, 50, NORTH, Thing::GoldBall, 83, 48, 2, true, {}},
    // The west strip of the lower hall has rock to its west, the east strip
    // to its east; the start corridor has rock on both sides.
    {"WestStripSeesEast", 85, 49, NORTH, Thing::MetalBall, 83, 50, 2, true, {{METAL, 343, 269, 447, 393}}},
    {"WestStripHasRockToItsWest", 85, 49, NORTH, Thing::Stone, 83, 48, 2, true, {}},
    {"EastStripSeesWest", 85, 51, NORTH, Thing::Stone, 83, 50, 2, true, {{STONE_L, -17, 189, 157, 373}}},
    {"EastStripHasRockToItsEast", 85, 51, NORTH, Thing::Stone, 83, 52, 2, true, {}},
    {"StartCorridor", 95, 50, NORTH, Thing::Stone, 93, 49, 2, true, {}},
    {"UpperHall", 35, 49, NORTH, Thing::MetalBall, 33, 48, 2, true, {{METAL, 33, 269, 137, 393}}},
    {"UpperHallEastStrip", 35, 50, SOUTH, Thing::GoldBall, 37, 49, 2, true, {{GOLD, 343, 269, 447, 393}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SideColumnTest, ::testing::ValuesIn(SIDE_CASES),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// A side column is open when its nine cells from the area's first row on are
// corridor: the tenth is not looked at, and the hero's column is not either.
TEST_F(ViewTest, OnlyNineCellsOfTheSideColumnAreLookedAt) {
    GameWorld& g = w();
    SideCase c{"", 85, 50, NORTH, Thing::GoldBall, 85, 49, 0, true, {}};
    place(g, c);
    standHero(g, c.heroRow, c.heroCol, c.facing);
    g.map.workMap[89 * MAP_COLUMNS + 49] = CELL_WALL;
    drawSideColumnPass(g);
    EXPECT_EQ(draws(), (std::vector<Draw>{{GOLD, -5, 278, 115, 418}}));

    clearTrace();
    g.map.workMap[88 * MAP_COLUMNS + 49] = 2;  // open to a step, but not exactly corridor
    drawSideColumnPass(g);
    EXPECT_TRUE(draws().empty());
}

TEST_F(ViewTest, NothingBesideTheHeroInAHorizontalArea) {
    GameWorld& g = w();
    place(g, {"", 85, 50, NORTH, Thing::GoldBall, 85, 49, 0, true, {}});
    standHero(g, 85, 50, NORTH);
    g.player.playerAxis = AXIS_HORIZONTAL;
    drawSideColumnPass(g);
    EXPECT_TRUE(draws().empty());
}

// In a real frame the pass reads the map as rebuilt at the frame head, so a
// standing stone in the side column does not close it, and the update pass
// draws the hero's own column over what the pass drew.
TEST_F(ViewTest, PlayFrameShowsTheSideStonesUnderTheHerosColumn) {
    GameWorld& g = w();
    setUpGame(g);
    g.game.gameMode = MODE_PLAYING;
    g.game.bgmStarted = 1;
    g.player.playerRow = 85;
    g.player.playerCol = 50;
    g.player.playerArea = Area::LowerHallMid;
    g.player.playerDepth = 4.0f;
    playFrame(g);
    clearTrace();
    playFrame(g);
    const std::vector<Draw> d = draws();
    const auto side = std::find(d.begin(), d.end(), Draw{STONE_L, -17, 189, 157, 373});  // stone 8 at (83, 49)
    const auto centre = std::find(d.begin(), d.end(), Draw{imageName(imgStoneCentre), 148, 189, 332, 373});
    ASSERT_NE(side, d.end());
    ASSERT_NE(centre, d.end());
    EXPECT_LT(side - d.begin(), centre - d.begin());
}

// ---- neighbour views ----------------------------------------------------------

struct NeighbourCase {
    const char* name;
    int heroRow, heroCol;
    int8_t facing;
    int record;
    int row, col;
    bool defeated;
    std::vector<Draw> expected;  // the west views, then the east views
};

void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }

class NeighbourViewTest : public ViewTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(NeighbourViewTest, DrawsTheRecordBesideTheCorridor) {
    const NeighbourCase& c = GetParam();
    EnemyRecord& e = w().enemies[c.record];
    e.row = static_cast<int8_t>(c.row);
    e.col = static_cast<int8_t>(c.col);
    e.hp = c.defeated ? 0 : 2000;
    e.asleep = c.defeated ? 1 : 0;
    standHero(w(), c.heroRow, c.heroCol, c.facing);
    drawWestViews(w());
    drawEastViews(w());
    EXPECT_EQ(draws(), c.expected);
}

// The lower hall's strips are columns 49 (west), 50 and 51 (east); the upper
// hall's 48, 49 and 50.
const NeighbourCase NEIGHBOUR_CASES[] = {
    {"WestViewFacingSouthIsRight", 81, 50, SOUTH, 10, 86, 49, false, {{GRUNT, 410, 255, 490, 355}}},
    {"WestViewFromTheEastStrip", 81, 51, SOUTH, 10, 86, 50, false, {{GRUNT, 410, 255, 490, 355}}},
    {"WestViewAtTheFarEndLeft", 80, 50, NORTH, 2, 89, 49, false, {{MINI_DRA, 156, 237, 204, 305}}},
    {"EastViewAtTheFarEndRight", 80, 50, NORTH, 2, 89, 51, false, {{MINI_DRA, 276, 237, 324, 305}}},
    {"LevelWithTheHeroLeftOutsideTheView", 85, 50, NORTH, 3, 85, 49, false, {{MINI_DRA, -217, 278, -97, 418}}},
    {"LevelWithTheHeroRight", 85, 50, NORTH, 3, 85, 51, false, {{MINI_DRA, 577, 278, 697, 418}}},
    {"ThreeSouthFacingNorthIsBehindOnTheLeft", 82, 50, NORTH, 4, 85, 49, false, {{MINI_DRA, -93, 264, 3, 380}}},
    {"NorthOfTheHeroFacingNorth", 85, 50, NORTH, 4, 84, 49, false, {}},
    {"NorthOfTheHeroFacingSouth", 85, 50, SOUTH, 4, 84, 49, false, {}},
    {"BossInTheEastViewLeft", 29, 48, SOUTH, ENEMY_BOSS, 30, 49, false, {{BOSS, -296, 145, 56, 437}}},
    {"BossInTheWestViewRight", 29, 50, SOUTH, ENEMY_BOSS, 30, 49, false, {{BOSS, 424, 145, 776, 437}}},
    {"DefeatedRecordShowsItsBody", 82, 50, NORTH, 4, 85, 51, true, {{MINI_DRA, 477, 264, 573, 380}}},
    {"RecordSixShowsAsMiniRyu", 82, 50, NORTH, 6, 85, 51, false, {{MINI_RYU, 477, 264, 573, 380}}},
    {"WanderingGruntShowsAsAGoldBall", 82, 49, NORTH, ENEMY_WANDERING_GRUNT, 85, 50, false,
     {{GOLD, 477, 264, 573, 380}}},
    {"WanderingGruntHasNoWestView", 82, 50, NORTH, ENEMY_WANDERING_GRUNT, 85, 49, false, {}},
    {"TwoStripsApart", 82, 49, NORTH, 4, 85, 51, false, {}},
    {"SameStrip", 82, 50, NORTH, 4, 85, 50, false, {}},
    {"BossInTheLowerHall", 82, 50, NORTH, ENEMY_BOSS, 85, 49, false, {}},
    {"RecordInTheUpperHall", 32, 49, NORTH, 4, 35, 48, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NeighbourViewTest, ::testing::ValuesIn(NEIGHBOUR_CASES),
                         [](const ::testing::TestParamInfo<NeighbourCase>& info) {
                             return std::string(info.param.name);
                         });

// Which strip pairs show a record, for the lower hall (record 4) and the
// upper hall (the boss): W west view, E east view, - none.
TEST_F(ViewTest, NeighbourPairs) {
    struct Pair {
        int record;
        Area::Number hero, standing;
        char view;
    };
    const Pair pairs[] = {
        {4, Area::LowerHallMid, Area::LowerHallWest, 'W'},   {4, Area::LowerHallEast, Area::LowerHallMid, 'W'},
        {4, Area::LowerHallWest, Area::LowerHallMid, 'E'},   {4, Area::LowerHallMid, Area::LowerHallEast, 'E'},
        {4, Area::LowerHallWest, Area::LowerHallEast, '-'},  {4, Area::LowerHallEast, Area::LowerHallWest, '-'},
        {4, Area::LowerHallMid, Area::LowerHallMid, '-'},    {4, Area::UpperHallMid, Area::UpperHallWest, '-'},
        {0, Area::UpperHallMid, Area::UpperHallWest, 'W'},   {0, Area::UpperHallEast, Area::UpperHallMid, 'W'},
        {0, Area::UpperHallWest, Area::UpperHallMid, 'E'},   {0, Area::UpperHallMid, Area::UpperHallEast, 'E'},
        {0, Area::UpperHallWest, Area::UpperHallEast, '-'},  {0, Area::LowerHallMid, Area::LowerHallWest, '-'},
        {11, Area::LowerHallWest, Area::LowerHallMid, 'E'},  {11, Area::LowerHallMid, Area::LowerHallEast, 'E'},
        {11, Area::LowerHallMid, Area::LowerHallWest, '-'},  {11, Area::LowerHallEast, Area::LowerHallMid, '-'},
    };
    for (const Pair& p : pairs) {
        clearTrace();
        GameWorld& g = w();
        std::copy(STORED_AREA_ORIGINS.begin(), STORED_AREA_ORIGINS.end(), g.areas.areaOrigins);
        EnemyRecord& e = g.enemies[p.record];
        e.row = static_cast<int8_t>(areaOriginRow(g, p.standing) + 5);
        e.col = static_cast<int8_t>(areaOriginCol(g, p.standing));
        standHero(g, areaOriginRow(g, p.hero) + 2, areaOriginCol(g, p.hero), NORTH);
        drawWestViews(g);
        const size_t west = draws().size();
        drawEastViews(g);
        const size_t east = draws().size() - west;
        const char seen = west == 1 && east == 0 ? 'W' : west == 0 && east == 1 ? 'E' : west + east == 0 ? '-' : '?';
        EXPECT_EQ(seen, p.view) << "record " << p.record << ", hero in area " << int(p.hero) << ", record in area "
                                << int(p.standing);
        e = EnemyRecord{};
    }
}

// West views come first, records from 11 down to 0 in each.
TEST_F(ViewTest, NeighbourViewsInRecordOrder) {
    GameWorld& g = w();
    const struct {
        int record, row, col;
    } at[] = {{2, 85, 49}, {10, 85, 49}, {9, 87, 51}, {11, 86, 51}};
    for (const auto& a : at) {
        g.enemies[a.record].row = static_cast<int8_t>(a.row);
        g.enemies[a.record].col = static_cast<int8_t>(a.col);
    }
    standHero(g, 82, 50, NORTH);
    drawWestViews(g);
    drawEastViews(g);
    const std::vector<Draw> expected = {{GRUNT, -93, 264, 3, 380},
                                        {MINI_DRA, -93, 264, 3, 380},
                                        {GOLD, 443, 260, 531, 368},
                                        {MIRAGE, 410, 255, 490, 355}};
    EXPECT_EQ(draws(), expected);
}

// ---- positions from a hand-made state -----------------------------------------

using Spoil = std::function<void(GameWorld&)>;

// Balls, the grunt and a stone beside the hero, in layer 2 or 1.
void putThingsBeside(GameWorld& g) {
    g.game.smallFryCount = 4;
    for (int k = 0; k < 4; ++k) {
        g.smallFry.row[k] = 83;
        g.smallFry.col[k] = static_cast<int8_t>(k % 2 ? 49 : 51);
        g.smallFry.distance[k] = 2;
        g.smallFry.asleep[k] = 0;
    }
    EnemyRecord& grunt = g.enemies[ENEMY_WANDERING_GRUNT];
    grunt.row = 84;
    grunt.col = 51;
    grunt.distance = 1;
    grunt.asleep = 0;
    g.stones[0] = {49, 84, 10, 1};
}

// Records in both strips beside the hero's.
void putRecordsBeside(GameWorld& g) {
    g.enemies[2].row = 86;
    g.enemies[2].col = 49;
    g.enemies[3].row = 86;
    g.enemies[3].col = 51;
}

const std::pair<const char*, Spoil> HERO_SPOILS[] = {
    {"hero in no area", [](GameWorld& g) { g.player.playerArea = AREA_NONE; }},
    {"hero area past the table", [](GameWorld& g) { g.player.playerArea = AREA_COUNT; }},
    {"hero area 127", [](GameWorld& g) { g.player.playerArea = INT8_MAX; }},
    {"hero area -128", [](GameWorld& g) { g.player.playerArea = INT8_MIN; }},
    {"hero row at the int limit", [](GameWorld& g) { g.player.playerRow = INT_MAX; }},
    {"hero row at the low int limit", [](GameWorld& g) { g.player.playerRow = INT_MIN; }},
    {"hero facing 0", [](GameWorld& g) { g.player.playerFacing = 0; }},
    {"hero facing 3", [](GameWorld& g) { g.player.playerFacing = 3; }},
};

// The side columns also read the hero's column and the actors' cells.
const std::pair<const char*, Spoil> SIDE_SPOILS[] = {
    {"hero column at the int limit", [](GameWorld& g) { g.player.playerCol = INT_MAX; }},
    {"hero column at the low int limit", [](GameWorld& g) { g.player.playerCol = INT_MIN; }},
    {"actors off the map",
     [](GameWorld& g) {
         for (int k = 0; k < 4; ++k) g.smallFry.row[k] = INT8_MIN;
         g.enemies[ENEMY_WANDERING_GRUNT].col = INT8_MAX;
         g.stones[0].row = INT_MIN;
     }},
    {"stone column at the int limit", [](GameWorld& g) {
         g.stones[0].col = INT_MAX;
         for (int k = 0; k < 4; ++k) g.smallFry.col[k] = INT8_MIN;
         g.enemies[ENEMY_WANDERING_GRUNT].row = INT8_MAX;
     }},
};

// The neighbour views also read the records' areas and rows.
const std::pair<const char*, Spoil> VIEW_SPOILS[] = {
    {"records in areas past the table", [](GameWorld& g) { g.enemies[2].area = g.enemies[3].area = INT8_MAX; }},
    {"records in area -128", [](GameWorld& g) { g.enemies[2].area = g.enemies[3].area = INT8_MIN; }},
    {"records off the map", [](GameWorld& g) { g.enemies[2].row = g.enemies[3].row = INT8_MIN; }},
};

// Whatever a state puts in these fields, nothing is looked up out of range
// and nothing is drawn for it.
TEST_F(ViewTest, NonsensePositionsDrawNothing) {
    auto expectNothing = [this](const char* name, void (*put)(GameWorld&), const Spoil& spoil) {
        clearGameWorld();
        setStartValues();
        clearTrace();
        GameWorld& g = w();
        put(g);
        standHero(g, 85, 50, NORTH);
        spoil(g);
        drawSideColumnPass(g);
        for (int k : {0, 1, 3, -1, INT_MIN, SMALL_FRY_CAPACITY, INT_MAX}) drawPassSlot(g, 2, k);
        EXPECT_TRUE(draws().empty()) << name;
    };
    for (const auto& [name, spoil] : HERO_SPOILS) {
        expectNothing(name, putThingsBeside, spoil);
        expectNothing(name, putRecordsBeside, spoil);
    }
    for (const auto& [name, spoil] : SIDE_SPOILS) expectNothing(name, putThingsBeside, spoil);
    for (const auto& [name, spoil] : VIEW_SPOILS) expectNothing(name, putRecordsBeside, spoil);
}

// ---- the pass of the play frame against the loop ------------------------------

// Images with holes (black is transparent) and a pattern of their own, so an
// overlap in the wrong order, or a draw missed where an earlier one shows
// through, changes pixels.
void givePatternedImages(GameWorld& g) {
    static int handles[IMAGE_COUNT];
    static bool made = false;
    if (!made) {
        constexpr int SIDE = 12;
        for (int id = 0; id < IMAGE_COUNT; ++id) {
            std::vector<uint8_t> rgb;
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x) {
                    const bool hole = (3 * x + 5 * y + id) % 4 == 0;
                    rgb.push_back(hole ? 0 : static_cast<uint8_t>(64 + (id * 37 + x * 11) % 192));
                    rgb.push_back(hole ? 0 : static_cast<uint8_t>(64 + (id * 91 + y * 13) % 192));
                    rgb.push_back(hole ? 0 : static_cast<uint8_t>(64 + (id * 53) % 192));
                }
            handles[id] = KitCreateGraphFromRgb(rgb.data(), SIDE, SIDE);
        }
        made = true;
    }
    std::copy(handles, handles + IMAGE_COUNT, g.images);
}

std::vector<int64_t> backBuffer() {
    std::vector<int64_t> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels.push_back(KitPixelRaw(x, y));
    return pixels;
}

// Who stands round the hero besides the swarm.
enum class Company {
    None,   // as start-up left them
    Light,  // the grunt and one stone at the far end, the other stones broken
    Full,   // the grunt beside him, stones in both side columns (in the upper
            // hall too, where the game has none), records in both neighbouring strips
};

struct PassState {
    const char* name;
    Area::Number area;
    int position;  // row in the area, 0 at its north end
    int8_t facing;
    int inPlay;
    bool swarm;  // the small-fry in play spread over the hero's strip and the two beside it
    Company company;
};

void PrintTo(const PassState& s, std::ostream* os) { *os << s.name; }

// A small generator of our own, so the states are the same on every run.
struct Scatter {
    uint32_t x = 12345;
    uint32_t next(uint32_t below) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % below;
    }
};

struct HeroPlace {
    int firstRow, row, col;
    int8_t facing;
    // The end of the strip he looks toward, and a step toward it.
    int farRow() const { return facing == FACING_NORTH_OR_EAST ? firstRow : firstRow + 9; }
    int toward() const { return facing == FACING_NORTH_OR_EAST ? -1 : 1; }
};

void putBall(GameWorld& g, int k, int row, int col, int distance) {
    g.smallFry.row[k] = static_cast<int8_t>(row);
    g.smallFry.col[k] = static_cast<int8_t>(col);
    g.smallFry.distance[k] = static_cast<int8_t>(distance);
    g.smallFry.asleep[k] = 0;
}

// Some asleep, some with a distance that no longer matches their row, some
// standing where start-up put them.
void spreadSwarm(GameWorld& g, const HeroPlace& h, int inPlay) {
    Scatter r;
    SmallFry& f = g.smallFry;
    for (int k = 0; k < inPlay; ++k) {
        if (r.next(4) != 0) {
            f.row[k] = static_cast<int8_t>(h.firstRow + static_cast<int>(r.next(10)));
            f.col[k] = static_cast<int8_t>(h.col - 1 + static_cast<int>(r.next(3)));
        }
        f.asleep[k] = r.next(10) == 0 ? 1 : 0;
        const int d = std::abs(f.row[k] - h.row);
        f.distance[k] = static_cast<int8_t>(r.next(8) == 0 ? static_cast<int>(r.next(14)) - 2 : d);
    }
    // Balls not yet measured (the last layer) level with the hero, under the
    // neighbour views.
    if (inPlay >= 4) {
        putBall(g, 1, h.row, h.col + 1, -1);
        putBall(g, 2, h.row, h.col - 1, -1);
    }
}

void putGrunt(GameWorld& g, const HeroPlace& h, int row) {
    EnemyRecord& grunt = g.enemies[ENEMY_WANDERING_GRUNT];
    grunt.row = static_cast<int8_t>(row);
    grunt.col = static_cast<int8_t>(h.col + 1);
    grunt.asleep = 0;
    grunt.distance = static_cast<int8_t>(std::abs(row - h.row));
}

void placeCompany(GameWorld& g, const HeroPlace& h, Company company, int inPlay) {
    if (company == Company::None) return;
    const int gruntRow = company == Company::Full ? std::clamp(h.row + 2 * h.toward(), h.firstRow, h.firstRow + 9)
                                                  : h.farRow();
    putGrunt(g, h, gruntRow);
    // The last slot is where the order within a layer shows: facing north on
    // the grunt's cell (drawn before the grunt), facing south under the west
    // views (drawn after them).
    if (h.facing == FACING_NORTH_OR_EAST) putBall(g, inPlay - 1, gruntRow, h.col + 1, std::abs(gruntRow - h.row));
    else putBall(g, inPlay - 1, h.row, h.col - 1, -1);
    if (company == Company::Light) {
        for (Stone& st : g.stones) st.hp = 0;
        g.stones[15] = {h.col - 1, h.farRow(), 10, std::abs(h.farRow() - h.row)};
        return;
    }
    const struct {
        int record, dcol, drow;
    } neighbours[] = {{0, -1, 1}, {2, -1, 3}, {3, -1, 3}, {4, 1, 1}, {9, 1, 6}};
    for (const auto& n : neighbours) {
        g.enemies[n.record].row = static_cast<int8_t>(std::min(h.row + n.drow, h.firstRow + 9));
        g.enemies[n.record].col = static_cast<int8_t>(h.col + n.dcol);
    }
    Scatter r;
    for (int i = 15; i < STONE_COUNT; ++i) {
        g.stones[i].row = h.firstRow + static_cast<int>(r.next(10));
        g.stones[i].col = h.col + (i % 2 ? 1 : -1);
    }
    for (Stone& st : g.stones) st.distance = std::abs(h.row - st.row);
    g.stones[3].hp = 0;
}

// Start-up, then the hero put in the area with the swarm and company asked for.
void preparePassState(GameWorld& g, const PassState& s) {
    setUpGame(g);
    givePatternedImages(g);
    g.game.smallFryCount = s.inPlay;
    const int firstRow = areaOriginRow(g, s.area);
    const HeroPlace h{firstRow, firstRow + s.position, areaOriginCol(g, s.area), s.facing};
    const int inPlay = std::min(s.inPlay, SMALL_FRY_CAPACITY);
    if (s.swarm) spreadSwarm(g, h, inPlay);
    placeCompany(g, h, s.company, inPlay);
    standHero(g, h.row, h.col, s.facing);
}

class PassAgainstLoopTest : public ViewTest, public ::testing::WithParamInterface<PassState> {};

TEST_P(PassAgainstLoopTest, SamePicture) {
    const PassState& s = GetParam();
    GameWorld& g = w();
    preparePassState(g, s);
    stopTrace();

    ClearDrawScreen();
    drawCorridorView(g);
    const std::vector<int64_t> corridor = backBuffer();
    drawSideColumnPassAsLooped(g);
    const std::vector<int64_t> looped = backBuffer();

    ClearDrawScreen();
    drawCorridorView(g);
    drawSideColumnPass(g);
    const std::vector<int64_t> reduced = backBuffer();

    const auto diff = std::mismatch(looped.begin(), looped.end(), reduced.begin());
    if (diff.first != looped.end()) {
        const auto at = diff.first - looped.begin();
        ADD_FAILURE() << "first differing pixel at (" << at % 640 << ", " << at / 640 << ")";
    }
    const auto beside = std::inner_product(corridor.begin(), corridor.end(), looped.begin(), 0L, std::plus<>(),
                                           [](int64_t a, int64_t b) { return a != b ? 1L : 0L; });
    if (s.swarm) {
        EXPECT_GT(beside, 10000) << "the state shows little beside the corridor";
    }
}

constexpr Company NONE = Company::None;
constexpr Company FULL = Company::Full;

// The whole swarm draws its balls once each; the loop repeats the grunt and
// the stones 10,000 times a layer, so they come light there.
const PassState PASS_STATES[] = {
    {"Start", Area::StartCorridor, 9, NORTH, 100, false, NONE},
    {"LowerHallMidFacingNorth", Area::LowerHallMid, 6, NORTH, 300, true, FULL},
    {"LowerHallMidFacingSouth", Area::LowerHallMid, 2, SOUTH, 300, true, FULL},
    {"LowerHallWestFacingNorth", Area::LowerHallWest, 5, NORTH, 300, true, FULL},
    {"LowerHallEastFacingSouth", Area::LowerHallEast, 3, SOUTH, 300, true, FULL},
    {"UpperHallMidFacingNorth", Area::UpperHallMid, 7, NORTH, 300, true, FULL},
    {"UpperHallMidFacingSouth", Area::UpperHallMid, 1, SOUTH, 300, true, FULL},
    {"UpperHallWestFacingSouth", Area::UpperHallWest, 2, SOUTH, 300, true, FULL},
    {"UpperHallEastFacingNorth", Area::UpperHallEast, 8, NORTH, 300, true, FULL},
    {"OneSlotInPlay", Area::LowerHallMid, 4, NORTH, 1, true, FULL},
    {"TenThousandSmallFry", Area::LowerHallMid, 7, NORTH, SMALL_FRY_CAPACITY, true, Company::Light},
    {"TenThousandSmallFryFacingSouth", Area::LowerHallMid, 1, SOUTH, SMALL_FRY_CAPACITY, true, NONE},
    // The whole swarm with the neighbour views in sight: the last slot's ball
    // of the last layer lies under the west views facing south and beside the
    // grunt facing north, so views drawn out of their place in the loop show.
    {"TenThousandSmallFryWithNeighboursFacingNorth", Area::LowerHallMid, 6, NORTH, SMALL_FRY_CAPACITY, true, FULL},
    {"TenThousandSmallFryWithNeighboursFacingSouth", Area::LowerHallMid, 2, SOUTH, SMALL_FRY_CAPACITY, true, FULL},
};

INSTANTIATE_TEST_SUITE_P(States, PassAgainstLoopTest, ::testing::ValuesIn(PASS_STATES),
                         [](const ::testing::TestParamInfo<PassState>& info) { return std::string(info.param.name); });

}  // namespace
