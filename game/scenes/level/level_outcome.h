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
    /// Why the level was lost, in a few words ("caught", "trapped", "drowned", "fell", "struck",
    /// "unwinnable").
    std::string reason;
};

/// What is left to trap: guards on foot (normal and fast), fliers and blinking guards, and the
/// ground and fly traps not yet sprung.
struct TrapsLeft {
    int walkers = 0, fliers = 0, blinkers = 0;
    int groundTraps = 0, flyTraps = 0;
};

/// Whether every enemy left can still be trapped, so that the level can still be won. Guards on
/// foot and blinking ones each need a ground trap; a flier needs a fly trap unless a blinking
/// guard is left for it to meet. A blinking guard falls only while the enemies left are as many as
/// the traps left: a fall takes one of each, so only a flier meeting him brings the two nearer,
/// and once traps outnumber enemies he can never fall.
bool canStillTrapAll(const TrapsLeft& left);
