#pragma once
// The smallest profile the passes cut: G0 X0 Y10, G1 X20 Y5 F250, G1 X40 Y5 as the reader
// stores them, for the tests that work its figures out by hand.
#include "reader/GCodeDefinition.h"

namespace tornaline::test {

inline const TParsedProgram ThreeLineProfile = {
    {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 0, .EndY = 10, .Feed = 2300, .Text = "G", .Number = 0},
    {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 250, .Text = "G", .Number = 1},
    {.StartX = 20, .StartY = 5, .PriorFeed = 250, .EndX = 40, .EndY = 5, .Feed = 250, .Text = "G", .Number = 1},
};

} // namespace tornaline::test
