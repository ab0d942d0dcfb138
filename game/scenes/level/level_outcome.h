// LevelOutcome: how a level ended, as the outcome step decided it.
//
// Filled once, when play halts for a win or a loss; replays, tests and the
// desktop program read it to say what happened.
#pragma once

#include <string>

struct LevelOutcome {
    enum class Kind { None, Won, Lost };
    Kind kind = Kind::None;
    /// Stars intact at the win (0 to 3).
    int stars = 0;
    /// The level's score at the win.
    int score = 0;
    /// Why the level was lost, in a few words ("caught", "trapped", "drowned", "fell", "struck").
    std::string reason;
};
