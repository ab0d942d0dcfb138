// Gesture scripts: a level's solution written by hand, expanded into touches
// as it plays (format and examples in docs/replays.md).
//
//   wobbet-script 1
//   start level 1
//   expect outcome=won
//   wait until ready
//   tap 310 140             # level points, through the level's camera
//   wait until still
//   pull -60 0              # press on the hero, pull by (-60, 0) level points, let go
//   wait until won
//
// Points are level points (game coordinates, as mapview and levelc show them)
// unless the word `screen` comes first: then they are design points on the
// 480 x 320 screen. A level point goes through the level's camera at the moment
// the gesture starts, so the camera may move between gestures. Waiting on a
// condition gives up after the limit (60 s unless `limit` says otherwise) and
// the replay ends with "timed out waiting for ...".
//
// `play solution N` (or `play FILE`) runs another script inside this session
// (a campaign made of the level solutions): its settings are written, its
// start screen waited for and seeded, its commands run, and its expect line
// checked when it ends.
#pragma once

#include "base/geometry.h"
#include "replay/input_feed.h"
#include "replay/input_journal.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace playback {

class HostRelay;

/// The first line of every gesture script.
inline constexpr std::string_view kScriptMagic = "wobbet-script 1";

struct GestureScript;

struct ScriptCommand {
    enum class Kind {
        Tap,           // point
        TapStand,      // stand: a stand of the running stage map
        Pull,          // vector (from the hero)
        Pinch,         // amount; point = centre (screen)
        TwoFingerTap,  // point = centre (screen)
        Wait,          // seconds
        WaitUntil,     // condition
        Back,
        PauseKey,
        Background,
        Foreground,
        Host,  // name
        Play,  // name: a solution's stem or a script file; played: that script, read in by readPlayedScripts
    };
    enum class Condition { Ready, Won, Lost, Over, Still, Near, Screen, Idle };

    Kind kind = Kind::Wait;
    int line = 0;
    bool screen = false;  ///< point/vector in screen design points rather than level points
    bool centred = true;  ///< Pinch/TwoFingerTap without "at": the screen centre
    wisp::Vec2 point;     ///< Tap: where; Pull: the vector; Pinch/TwoFingerTap: the centre; Near: the goal
    float amount = 0;     ///< Pinch: spread in points; Wait: seconds; Near: distance
    float limit = -1;     ///< WaitUntil: seconds before giving up (-1: the script's limit)
    Condition condition = Condition::Ready;
    int stand = 0;  ///< TapStand: the level (1 to 51 as the maps count them), 0 the entry, -1 the exit
    bool solution = false;  ///< Play: `name` is a level solution's stem, not a file
    std::string name;       ///< Screen: the screen name; Host: the notification; Play: what it plays
    std::string text;       ///< the line as written, for messages
    std::shared_ptr<const GestureScript> played;  ///< Play: the script played
};

struct GestureScript {
    wisp::JournalHeader header;
    float limit = 60;  ///< seconds a wait-until gives up after
    std::string name;  ///< a played script: as its play line names it ("z1_03", "walk.script")
    std::vector<ScriptCommand> commands;
};

/// Reads a whole script; false with the first fault (and its line) in `error`.
bool parseGestureScript(std::string_view text, GestureScript* out, wisp::JournalError* error);
/// The script as text that reads back as the same script: its header, its limit, then each command as
/// written (comments left out); played scripts are named, not written in.
std::string formatGestureScript(const GestureScript& script);

/// The stem of level `level`'s solution file (1 to 51 as the maps count them): "z1_01" .. "z5_10".
std::string solutionStem(int level);

/// Reads in the script each play step names: `play solution` from `solutions` (STEM.script), `play
/// FILE` from `folder`. A played script plays no other. False with the fault in `error`.
bool readPlayedScripts(GestureScript* script, const std::string& solutions, const std::string& folder,
                       std::string* error);

/// The closing line's screen name for a script's `start` ("level 3" -> "level-3"); empty for boot.
std::string startScreenName(const std::string& start);

/// Plays a script: before each frame, delivers what its gestures have due and moves on through the
/// commands until one has to wait. The session is over after the last command, on a timeout, or when
/// a command cannot be carried out (a level point with no level running).
class ScriptPlayer : public wisp::InputFeed {
public:
    /// Frames a tap's finger stays down; frames a pull or pinch takes to move.
    static constexpr int kTapFrames = 3;
    static constexpr int kMoveFrames = 10;
    /// Pinch fingers start this far from the centre (points).
    static constexpr float kPinchStart = 40;

    /// Plays `script` (not owned); host notifications go through `host` (may be null). `status`
    /// gives the closing line as it would read now: a played script's expect line is checked
    /// against it when the script ends.
    ScriptPlayer(const GestureScript& script, HostRelay* host, std::function<std::string()> status = {});

    bool feed(uint64_t frame, wisp::LifecycleSink& lifecycle) override;

    /// Why the script stopped early ("timed out waiting for won (line 7, after 60 s)", a failed
    /// command), or empty when it ran to its end or is still running.
    const std::string& failure() const { return failure_; }
    bool timedOut() const { return timedOut_; }
    bool failed() const { return !failure_.empty(); }

private:
    struct Due {
        uint64_t frame;
        wisp::InputEvent event;
    };
    // A script being run: the file itself, or one a play step runs inside it.
    struct Running {
        const GestureScript* script;
        size_t next = 0;
        const ScriptCommand* caller = nullptr;  ///< the play step, for a played script
    };
    bool start(const ScriptCommand& c, uint64_t frame, wisp::LifecycleSink& lifecycle);
    bool holds(const ScriptCommand& c) const;
    bool toScreen(const ScriptCommand& c, wisp::Vec2 p, wisp::Vec2* out);
    void touch(uint64_t frame, wisp::InputKind kind, std::vector<wisp::TouchInput> touches);
    std::string describe(const ScriptCommand& c) const;
    std::string where(int line) const;
    bool finishPlayed();
    bool playedLevelWon() const;

    HostRelay* host_;
    std::function<std::string()> status_;
    std::vector<Running> running_;
    ScriptCommand awaitStart_;  ///< a play step's wait for its script's start screen
    std::deque<Due> due_;
    uint64_t waitUntilFrame_ = 0;
    const ScriptCommand* waiting_ = nullptr;
    uint64_t waitStart_ = 0;
    float waitLimit_ = 0;
    std::string waitWhere_;  ///< "line 7", or "line 7 of z1_03" in a played script
    std::string failure_;
    bool timedOut_ = false;
    bool over_ = false;
};

}  // namespace playback
