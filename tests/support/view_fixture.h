// A headless kit with small generated assets, a fresh game world and the kit's
// call trace captured, for the tests of the drawing steps.
#pragma once

#include "drawn_picture.h"
#include "game/state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// One traced kit call: its members as text (strings unescaped, numbers as
// written, null as "null").
struct TraceCall {
    std::map<std::string, std::string> m;
    const std::string& op() const { return get("op"); }
    const std::string& get(const std::string& key) const;
    long num(const std::string& key) const { return std::stol(get(key)); }
};

// A drawn text: position, text (UTF-8), colour, size.
struct Text {
    int x, y;
    std::string text;
    long color;
    int size;
    bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Text& t);

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GameWorld& w() { return gameWorld(); }
    // Start values of the fields the view reads, as start-up leaves them.
    void setStartValues();
    // Every traced call since the last clear.
    std::vector<TraceCall> calls() const;
    void clearTrace();
    // Stops recording kit calls for the rest of the test (runs that draw
    // millions of times); the next test records again.
    void stopTrace();
    std::vector<Draw> draws() const;
    std::vector<Text> texts() const;
    // Traced calls of one op.
    std::vector<TraceCall> callsOf(const std::string& op) const;
};
