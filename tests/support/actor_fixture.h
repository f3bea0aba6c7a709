// The headless kit with small stand-in assets and its call trace, for the
// tests of the actors' steps: what they draw, write and play.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "drawn_picture.h"
#include "game_fixture.h"

struct DrawnText {
    int x, y;
    std::string text;
    bool operator==(const DrawnText&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DrawnText& t);

class ActorTest : public KitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The hero standing at rest on a cell of an area, in a world whose map
    // has been rebuilt and whose areas have been assigned.
    void placeHero(int row, int col, int8_t facing, float depth);
    // The kit calls traced since the last clear, each as a JSON object.
    const std::vector<JsonValue>& trace() const;
    void clearTrace();
    std::vector<Draw> pictures() const;
    std::vector<DrawnText> texts() const;
    // File names of the sounds played by path.
    std::vector<std::string> soundFiles() const;
    // Names of the traced operations, in order.
    std::vector<std::string> ops() const;
};
