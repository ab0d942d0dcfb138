/*
 * Reads gesture scripts into command lists, writes them back as text, and plays them as touch
 * events, key presses and lifecycle calls. Parsing goes line by line; readPlayedScripts then loads
 * the script behind each play step, and playback stops at a play step that has not been loaded.
 * The player's feed drives the rest once per frame: it delivers due touches, tests the current
 * wait, then starts commands until one has to wait. Running scripts sit on a stack whose top
 * supplies the next command. The player keeps pointers into the scripts' command lists, so a
 * script must outlive its player and stay unchanged.
 */
#include "playback/gesture_script.h"

#include "base/random.h"
#include "core/director.h"
#include "io/number_text.h"
#include "io/settings_store.h"
#include "objects/game_actor.h"
#include "playback/host_relay.h"
#include "playback/screens.h"
#include "playback/session.h"
#include "replay/journal_player.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/map/stage_map_base.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace playback {

namespace {

using Kind = ScriptCommand::Kind;
using Condition = ScriptCommand::Condition;

constexpr float kFramesPerSecond = 60.0f;

// Rounds to the nearest frame: 1.5 s gives 90 frames, 0.01 s gives 1, and 0.008 s gives 0, which
// is no wait.
uint64_t framesOf(float seconds) { return static_cast<uint64_t>(std::llround(seconds * kFramesPerSecond)); }

// Takes 0 to 36000 seconds, so the frame counts made from it stay at or below 2,160,000. A NaN
// fails both comparisons and is refused too.
bool seconds(std::string_view word, float* out) {
    return wisp::parseFloat(word, out) && *out >= 0 && *out <= 36000;
}

// The hero's place in level points: his body when he has one, else his node.
bool heroPoint(const GameArea2D& level, wisp::Vec2* out) {
    const GameActor* hero = level.hero.get();
    if (!hero) return false;
    // Box2D holds the body's position in metres, while scripts and the camera conversion work in
    // points, hence the scaling. Without a body, the node's own position is taken as it is.
    if (hero->body) {
        b2Vec2 p = hero->body->GetPosition();
        *out = {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
    } else if (hero->sprite) {
        *out = hero->sprite->getPosition();
    } else {
        *out = hero->getPosition();
    }
    return true;
}

// Reads the condition from word `at` to the end of the line. Whatever follows a condition's own
// arguments has to be a complete "max SECONDS" pair, so a stray word is a fault rather than being
// ignored.
bool parseCondition(const std::vector<std::string_view>& w, size_t at, ScriptCommand* c, std::string* error) {
    if (at >= w.size()) {
        *error =
            "wait until needs a condition (ready, won, lost, over, still, idle, near X Y D, screen NAME)";
        return false;
    }
    std::string_view name = w[at++];
    if (name == "ready")
        c->condition = Condition::Ready;
    else if (name == "won")
        c->condition = Condition::Won;
    else if (name == "lost")
        c->condition = Condition::Lost;
    else if (name == "over")
        c->condition = Condition::Over;
    else if (name == "still")
        c->condition = Condition::Still;
    else if (name == "idle")
        c->condition = Condition::Idle;
    else if (name == "near") {
        c->condition = Condition::Near;
        // The count is tested first, so the three reads after it cannot run past the last word. A
        // negative distance is refused because no distance could ever be within it.
        if (at + 3 > w.size() || !wisp::parseFloat(w[at], &c->point.x) ||
            !wisp::parseFloat(w[at + 1], &c->point.y) || !wisp::parseFloat(w[at + 2], &c->amount) ||
            c->amount < 0) {
            *error = "near needs a level point and a distance: near X Y D";
            return false;
        }
        at += 3;
    } else if (name == "screen") {
        c->condition = Condition::Screen;
        if (at >= w.size()) {
            *error = "screen needs a screen name (for example map-1 or level-3)";
            return false;
        }
        c->name = std::string(w[at++]);
    } else {
        *error = "unknown condition \"" + std::string(name) +
                 "\" (ready, won, lost, over, still, idle, near, screen)";
        return false;
    }
    if (at < w.size()) {
        // In "wait until near 300 120 20 max 5", `at` is now 6 of 8 words, so 6 + 2 matches the
        // size exactly. Without a max, limit keeps its -1 and the script's own limit applies. "max
        // 0" is accepted and gives the condition a single test.
        if (w[at] != "max" || at + 2 != w.size() || !seconds(w[at + 1], &c->limit)) {
            *error = "after the condition only \"max SECONDS\" may follow";
            return false;
        }
    }
    return true;
}

// "[screen] X Y" from word `at`.
bool parsePoint(const std::vector<std::string_view>& w, size_t at, ScriptCommand* c) {
    if (at < w.size() && w[at] == "screen") {
        c->screen = true;
        ++at;
    }
    // The exact count refuses both missing and extra words, and it is tested before the words are
    // indexed.
    return at + 2 == w.size() && wisp::parseFloat(w[at], &c->point.x) &&
           wisp::parseFloat(w[at + 1], &c->point.y);
}

// "[at X Y]" from word `at`.
bool parseCentre(const std::vector<std::string_view>& w, size_t at, ScriptCommand* c) {
    // A two-finger gesture's centre is a screen point with or without "at". With no words left,
    // centred stays true and the player uses the middle of the screen.
    c->screen = true;
    if (at == w.size()) return true;
    c->centred = false;
    return w[at] == "at" && at + 3 == w.size() && wisp::parseFloat(w[at + 1], &c->point.x) &&
           wisp::parseFloat(w[at + 2], &c->point.y);
}

// Fills in `c` from one line's words. The caller skips blank lines, so w[0] exists. The error
// returns use the comma operator: the message is assigned first, then false is returned.
bool parseCommand(const std::vector<std::string_view>& w, ScriptCommand* c, std::string* error) {
    std::string_view verb = w[0];
    // Tested before the plain tap, which would try to read "stand" as a coordinate and report the
    // wrong fault.
    if (verb == "tap" && w.size() >= 2 && w[1] == "stand") {
        c->kind = Kind::TapStand;
        uint64_t level = 0;
        if (w.size() == 3 && w[2] == "entry")
            c->stand = 0;
        else if (w.size() == 3 && w[2] == "exit")
            c->stand = -1;
        else if (w.size() == 3 && wisp::parseUnsigned(w[2], &level) && level >= 1 && level <= 51)
            c->stand = static_cast<int>(level);
        else
            return *error = "tap stand needs a level from 1 to 51, entry or exit", false;
    } else if (verb == "tap") {
        c->kind = Kind::Tap;
        if (!parsePoint(w, 1, c))
            return *error = "tap needs a point: tap X Y (level) or tap screen X Y", false;
    } else if (verb == "pull") {
        c->kind = Kind::Pull;
        if (!parsePoint(w, 1, c))
            return *error = "pull needs a vector: pull DX DY (level points) or pull screen DX DY", false;
    } else if (verb == "pinch") {
        c->kind = Kind::Pinch;
        // The spread may be negative, which brings the fingers together; start keeps them from
        // crossing.
        if (w.size() < 2 || !wisp::parseFloat(w[1], &c->amount) || !parseCentre(w, 2, c))
            return *error = "pinch needs the spread in points: pinch D [at X Y]", false;
    } else if (verb == "twotap") {
        c->kind = Kind::TwoFingerTap;
        if (!parseCentre(w, 1, c))
            return *error = "twotap takes at most a screen point: twotap [at X Y]", false;
    } else if (verb == "wait") {
        // "until" decides between the two forms of wait: with it the line is a condition, without
        // it exactly one number of seconds has to follow.
        if (w.size() >= 2 && w[1] == "until") {
            c->kind = Kind::WaitUntil;
            return parseCondition(w, 2, c, error);
        }
        c->kind = Kind::Wait;
        if (w.size() != 2 || !seconds(w[1], &c->amount))
            return *error = "wait needs seconds (wait 1.5) or a condition (wait until won)", false;
    } else if (verb == "back" || verb == "pause" || verb == "background" || verb == "foreground") {
        c->kind = verb == "back"         ? Kind::Back
                  : verb == "pause"      ? Kind::PauseKey
                  : verb == "background" ? Kind::Background
                                         : Kind::Foreground;
        if (w.size() != 1) return *error = std::string(verb) + " takes nothing more", false;
    } else if (verb == "play") {
        c->kind = Kind::Play;
        uint64_t level = 0;
        auto isStem = [](std::string_view n) {
            return !n.empty() && n.size() <= 40 &&
                   n.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
        };
        // Two words name a script file, except that a bare "play solution" falls through to the
        // error below instead of looking for a file called "solution".
        if (w.size() == 2 && w[1] != "solution") {
            c->name = std::string(w[1]);  // a script file, named from this file's folder
            return true;
        }
        if (w.size() != 3 || w[1] != "solution")
            return *error =
                       "play needs a solution or a script: play solution LEVEL (1 to 51), play solution "
                       "NAME or play FILE",
                   false;
        c->solution = true;
        // A number is tried before a stem, since digits alone would also pass isStem. "play
        // solution 3" therefore becomes z1_03, and "play solution 60" is a range fault rather than
        // a search for a file named 60.
        if (wisp::parseUnsigned(w[2], &level)) {
            if (level < 1 || level > 51) return *error = "play solution takes a level from 1 to 51", false;
            c->name = solutionStem(static_cast<int>(level));
        } else if (isStem(w[2])) {
            c->name = std::string(w[2]);
        } else {
            return *error = "play solution takes a level or a solution file's name (z1_01_trapped)", false;
        }
    } else if (verb == "host") {
        c->kind = Kind::Host;
        bool known = false;
        // The name is checked against the relay's list while parsing, so a misspelt notification
        // is reported with its line before the script plays.
        if (w.size() == 2)
            for (const std::string& n : HostRelay::names()) known = known || n == w[1];
        if (!known)
            return *error =
                       "host needs a notification: video-finished, weibo-login-finished, "
                       "facebook-login-finished or activity-finished",
                   false;
        c->name = std::string(w[1]);
    } else {
        *error = "unknown command \"" + std::string(verb.substr(0, 40)) + "\"";
        return false;
    }
    return true;
}

}  // namespace

// The limit is written even when it is the default. Each command's text was stored without its
// comment and trailing blanks, so one line per command reads back as the same command.
std::string formatGestureScript(const GestureScript& script) {
    std::string out = std::string(kScriptMagic) + "\n" + wisp::formatHeader(script.header);
    out += "limit " + wisp::formatFloat(script.limit) + "\n";
    for (const ScriptCommand& c : script.commands) out += c.text + "\n";
    return out;
}

// Builds into a local script and moves it to `out` only at the end, so a fault leaves the caller's
// script as it was. Parsing stops at the first fault.
bool parseGestureScript(std::string_view text, GestureScript* out, wisp::JournalError* error) {
    GestureScript script;
    int lineNo = 0;
    bool sawMagic = false, sawCommand = false;
    auto fail = [&](std::string message) {
        error->line = lineNo;
        error->message = std::move(message);
        return false;
    };
    wisp::TextLines lines(text);
    for (std::string_view line; lines.next(line);) {
        lineNo = lines.number();
        if (line.find('\0') != std::string_view::npos) return fail("holds a NUL byte: not a text file");
        // As in a journal: a raw CR in a word would be taken as a line ending once written back.
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail("holds a control byte: not a text file");
        // A comment may also close a line.
        std::string_view body = line.substr(0, line.find('#'));
        // These words are views into the caller's text. Whatever a command keeps is copied into
        // its own strings, so the text may go away after parsing.
        auto words = wisp::splitWords(body);
        if (!sawMagic) {
            // Compares the whole line, not the part before a '#', so the first line can carry no
            // comment, trailing blank or blank line ahead of it.
            if (line != kScriptMagic)
                return fail("not a gesture script: the first line must be \"wobbet-script 1\"");
            sawMagic = true;
            continue;
        }
        if (words.empty()) continue;
        // Unlike header lines, a limit may stand anywhere, even after commands. It applies to the
        // whole script, and the last one wins.
        if (words[0] == "limit") {
            if (words.size() != 2 || !seconds(words[1], &script.limit) || script.limit <= 0)
                return fail("limit needs seconds above 0");
            continue;
        }
        std::string headerError;
        // The result has three cases: negative is a faulty header line, positive a header line now
        // stored in script.header, and zero a line that is not a header and is tried as a command.
        int header = wisp::parseHeaderLine(words, body, &script.header, &headerError);
        if (header < 0) return fail(headerError);
        if (header > 0) {
            if (sawCommand)
                return fail(std::string(words[0]) + " belongs in the header, before the first command");
            continue;
        }
        ScriptCommand c;
        c.line = lineNo;
        c.text = std::string(body);
        while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t')) c.text.pop_back();
        std::string commandError;
        if (!parseCommand(words, &c, &commandError)) return fail(commandError);
        sawCommand = true;
        script.commands.push_back(std::move(c));
    }
    if (!sawMagic) {
        lineNo = 1;
        return fail("empty file: not a gesture script");
    }
    *out = std::move(script);
    return true;
}

std::string solutionStem(int level) {
    // Stage 4 holds eleven levels (the boss last), so the bonus stage begins at 42.
    int stage = level <= 40 ? (level - 1) / 10 + 1 : level == 41 ? 4 : 5;
    // Worked values: level 23 gives stage 3, place 3 (z3_03); 40 gives z4_10; 41 gives z4_11; 42
    // gives z5_01; 51 gives z5_10.
    int place = level <= 40 ? (level - 1) % 10 + 1 : level == 41 ? 11 : level - 41;
    char stem[32];
    std::snprintf(stem, sizeof stem, "z%d_%02d", stage, place);
    return stem;
}

// An empty result matters to the player: a played script without a start screen is neither waited
// for nor seeded, and winning a level does not end it early.
std::string startScreenName(const std::string& start) {
    auto w = wisp::splitWords(start);
    if (w.size() == 2) return std::string(w[0]) + "-" + std::string(w[1]);
    if (w.size() == 1 && w[0] == "menu") return "menu";
    return {};
}

// Stops at the first fault, leaving the play steps before it already filled in. Each step gets its
// own copy of the script, even when two steps name the same file.
bool readPlayedScripts(GestureScript* script, const std::string& solutions, const std::string& folder,
                       std::string* error) {
    for (ScriptCommand& c : script->commands) {
        if (c.kind != Kind::Play) continue;
        // Read now, so a fault in it shows before anything runs.
        const std::string path = c.solution ? solutions + "/" + c.name + ".script" : folder + "/" + c.name;
        const std::string at = "line " + std::to_string(c.line) + ": ";
        std::ifstream in(path, std::ios::binary);
        if (!in) return *error = at + (c.solution ? "no solution " : "no script ") + path, false;
        std::ostringstream text;
        // An empty file adds nothing to the stream, so the parser gets an empty text and reports
        // it as an empty file.
        text << in.rdbuf();
        auto played = std::make_shared<GestureScript>();
        wisp::JournalError e;
        if (!parseGestureScript(text.str(), played.get(), &e))
            return *error = at + path + ": " + e.text(), false;
        // Nested play steps are refused here, so scripts go at most two deep: the main one and the
        // one it plays. This also rules out a script that plays itself.
        for (const ScriptCommand& step : played->commands)
            if (step.kind == Kind::Play) return *error = at + path + " plays another script itself", false;
        if (!played->header.start.empty()) {
            StartPoint start;
            std::string why;
            if (!parseStart(played->header.start, &start, &why))
                return *error = at + path + ": " + why, false;
        }
        played->name = c.name;
        c.played = std::move(played);
    }
    return true;
}

ScriptPlayer::ScriptPlayer(const GestureScript& script, HostRelay* host, std::function<std::string()> status)
    : host_(host), status_(std::move(status)) {
    running_.push_back({&script});
}

std::string ScriptPlayer::where(int line) const {
    std::string at = "line " + std::to_string(line);
    const std::string& name = running_.back().script->name;
    return name.empty() ? at : at + " of " + name;
}

// Appends without sorting. feed looks only at the front of the queue, so a gesture has to queue
// its events in rising frame order.
void ScriptPlayer::touch(uint64_t frame, wisp::InputKind kind, std::vector<wisp::TouchInput> touches) {
    Due d{frame, {}};
    d.event.kind = kind;
    d.event.touches = std::move(touches);
    due_.push_back(std::move(d));
}

// Level points are converted once, as the gesture starts; a camera that moves during the gesture
// does not shift touches already queued. Sets failure_ when no level is running.
bool ScriptPlayer::toScreen(const ScriptCommand& c, wisp::Vec2 p, wisp::Vec2* out) {
    if (c.screen) {
        *out = p;
        return true;
    }
    GameArea2D* level = runningLevel();
    if (!level) {
        failure_ = where(c.line) + ": \"" + c.text +
                   "\" uses level points but no level is running (write \"screen\" before screen points)";
        return false;
    }
    *out = level->convertGameCoord(p);
    return true;
}

std::string ScriptPlayer::describe(const ScriptCommand& c) const {
    // The condition as written: the words after "until", without a "max".
    std::string text = c.text;
    // For "wait until near 300 120 20 max 5" this leaves " near 300 120 20 max 5", the next step
    // cuts from " max ", and the last drops the leading blank, giving "near 300 120 20".
    size_t at = text.find("until");
    if (at != std::string::npos) text = text.substr(at + 5);
    size_t max = text.find(" max ");
    if (max != std::string::npos) text = text.substr(0, max);
    size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? text : text.substr(first);
}

// Tests the condition against the game as it stands now. With no level running, most level
// conditions are simply false rather than faults, so a script can start waiting before the level
// exists.
bool ScriptPlayer::holds(const ScriptCommand& c) const {
    GameArea2D* level = runningLevel();
    // On a stage map the map's hero, in its points (the screen's), idle as the map itself tells it.
    if (LevelScene* map = level ? nullptr : runningStageMap(); map && map->hero) {
        const GameActor& hero = *map->hero;
        if (c.condition == Condition::Still)
            return hero.waypoints.empty() && hero.lastVelocity.x == 0 && hero.lastVelocity.y == 0;
        // The limit is a straight-line distance and counts as inside: for "near 300 120 20", a
        // hero at (312, 136) is 12 and 16 away, exactly 20, so it holds.
        if (c.condition == Condition::Near) {
            wisp::Vec2 p = map->heroPosition();
            float dx = p.x - c.point.x, dy = p.y - c.point.y;
            return std::sqrt(dx * dx + dy * dy) <= c.amount;
        }
    }
    switch (c.condition) {
        case Condition::Ready:
            return runningScreenReady();
        case Condition::Won:
            return level && level->outcome.kind == LevelOutcome::Kind::Won;
        case Condition::Lost:
            return level && level->outcome.kind == LevelOutcome::Kind::Lost;
        case Condition::Over:
            return level && level->outcome.kind != LevelOutcome::Kind::None;
        case Condition::Still: {
            if (!level || !level->hero) return false;
            const GameActor* hero = level->hero.get();
            // A hero with waypoints left still has a path to follow, so he is not still even if
            // his speed is zero for a moment.
            if (!hero->waypoints.empty()) return false;
            if (!hero->body) return true;
            b2Vec2 v = hero->body->GetLinearVelocity();
            // A small threshold rather than zero, since a simulated body can keep a tiny residual
            // speed: (0.006, 0.006) has length about 0.0085 and counts as still.
            return v.Length() < 0.01f;
        }
        case Condition::Near: {
            wisp::Vec2 p;
            if (!level || !heroPoint(*level, &p)) return false;
            float dx = p.x - c.point.x, dy = p.y - c.point.y;
            return std::sqrt(dx * dx + dy * dy) <= c.amount;
        }
        case Condition::Screen:
            return runningScreenName() == c.name;
        case Condition::Idle:
            return runningMapIdle();
    }
    return false;
}

// Carries out one command: gestures are queued, waits are recorded for feed to test, and the
// others act at once. Returns false only after setting failure_, which ends the session.
bool ScriptPlayer::start(const ScriptCommand& c, uint64_t f, wisp::LifecycleSink& lifecycle) {
    using wisp::InputKind;
    wisp::Vec2 centre(240, 160);
    switch (c.kind) {
        case Kind::Tap: {
            wisp::Vec2 p;
            if (!toScreen(c, c.point, &p)) return false;
            touch(f, InputKind::Began, {{0, p}});
            // The finger goes down on frame f and lifts on f + 3. feed loops after this call, so
            // the press goes out in the same frame.
            touch(f + kTapFrames, InputKind::Ended, {{0, p}});
            return true;
        }
        case Kind::TapStand: {
            wisp::Vec2 p;
            if (!stageMapStand(c.stand, &p)) {
                failure_ = where(c.line) + ": \"" + c.text +
                           "\" needs a stage map with that stand (running: " + runningScreenName() + ")";
                return false;
            }
            touch(f, InputKind::Began, {{0, p}});
            touch(f + kTapFrames, InputKind::Ended, {{0, p}});
            return true;
        }
        case Kind::Pull: {
            GameArea2D* level = runningLevel();
            wisp::Vec2 from;
            if (!level || !heroPoint(*level, &from)) {
                failure_ = where(c.line) + ": \"" + c.text + "\" needs a level with a hero";
                return false;
            }
            wisp::Vec2 a = level->convertGameCoord(from);
            // A level vector is applied before conversion, so the end is converted as a point like
            // the start. A screen vector is added after it, so its length on the screen is as
            // written.
            wisp::Vec2 b = c.screen ? wisp::Vec2(a.x + c.point.x, a.y + c.point.y)
                                    : level->convertGameCoord({from.x + c.point.x, from.y + c.point.y});
            touch(f, InputKind::Began, {{0, a}});
            // Ten moves carry the finger in equal steps: "pull screen -60 0" moves 6 points left
            // per frame. It then rests at the end for three frames before lifting on f + 13.
            for (int i = 1; i <= kMoveFrames; ++i) {
                float t = static_cast<float>(i) / kMoveFrames;
                touch(f + static_cast<uint64_t>(i), InputKind::Moved,
                      {{0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}}});
            }
            touch(f + kMoveFrames + kTapFrames, InputKind::Ended, {{0, b}});
            return true;
        }
        case Kind::Pinch: {
            wisp::Vec2 m = c.centred ? centre : c.point;
            // The spread is the change in the gap between the fingers, so each moves half of it.
            // "pinch 40" takes each finger from 40 to 60 points off the centre. "pinch -100" would
            // reach -10, past the centre, so it stops at 2.
            float end = std::max(2.0f, kPinchStart + c.amount / 2);
            auto fingers = [&](float d) {
                return std::vector<wisp::TouchInput>{{0, {m.x - d, m.y}}, {1, {m.x + d, m.y}}};
            };
            touch(f, InputKind::Began, fingers(kPinchStart));
            for (int i = 1; i <= kMoveFrames; ++i) {
                float t = static_cast<float>(i) / kMoveFrames;
                touch(f + static_cast<uint64_t>(i), InputKind::Moved,
                      fingers(kPinchStart + (end - kPinchStart) * t));
            }
            touch(f + kMoveFrames + kTapFrames, InputKind::Ended, fingers(end));
            return true;
        }
        case Kind::TwoFingerTap: {
            wisp::Vec2 m = c.centred ? centre : c.point;
            std::vector<wisp::TouchInput> fingers{{0, {m.x - 15, m.y}}, {1, {m.x + 15, m.y}}};
            touch(f, InputKind::Began, fingers);
            touch(f + kTapFrames, InputKind::Ended, fingers);
            return true;
        }
        case Kind::Wait:
            // The next command starts on this very frame. For "wait 0" that is the current frame,
            // so there is no pause.
            waitUntilFrame_ = f + framesOf(c.amount);
            return true;
        case Kind::WaitUntil:
            waiting_ = &c;
            waitStart_ = f;
            waitLimit_ = c.limit >= 0 ? c.limit : running_.back().script->limit;
            waitWhere_ = where(c.line);
            return true;
        case Kind::Play: {
            // Only readPlayedScripts fills in `played`, so a script that skipped that step stops
            // here.
            if (!c.played) {
                failure_ = where(c.line) + ": \"" + c.text + "\" was not read in (no folder to read it from)";
                return false;
            }
            const GestureScript& played = *c.played;
            // Its settings first: a solution's say the level was played before and its
            // instructions seen, and the level reads them as it starts.
            wisp::SettingsStore& store = wisp::SettingsStore::shared();
            for (const auto& [key, entry] : played.header.settings) {
                if (entry.type == 'b')
                    store.setBool(key, entry.text == "1");
                else if (entry.type == 'i')
                    store.setInt(key, std::atoi(entry.text.c_str()));
                else
                    store.setString(key, entry.text);
            }
            std::string screen = startScreenName(played.header.start);
            if (!screen.empty()) {
                // Kept in a member because waiting_ points to it for many frames after this call
                // returns. That address also tells feed to reseed the random numbers once the
                // screen is up.
                awaitStart_ = ScriptCommand{};
                awaitStart_.kind = Kind::WaitUntil;
                awaitStart_.condition = Condition::Screen;
                awaitStart_.name = screen;
                awaitStart_.line = c.line;
                awaitStart_.text = "wait until screen " + screen;
                waiting_ = &awaitStart_;
                waitStart_ = f;
                // Taken before the push below, so both the limit and the place in a timeout
                // message belong to the script holding the play step.
                waitLimit_ = running_.back().script->limit;
                waitWhere_ = where(c.line);
            }
            // Pushing may move the entries of running_, so references into it must not be used
            // afterwards. `c` stays valid because it lies in a script's command list.
            running_.push_back({&played, 0, &c});
            return true;
        }
        case Kind::Back:
            wisp::Director::shared().dispatchBackKey();
            return true;
        case Kind::PauseKey:
            wisp::Director::shared().dispatchPauseKey();
            return true;
        case Kind::Background:
            lifecycle.enterBackground();
            return true;
        case Kind::Foreground:
            lifecycle.enterForeground();
            return true;
        case Kind::Host:
            // Without a relay the notification is dropped and the script carries on.
            if (host_) host_->deliver(c.name);
            return true;
    }
    return true;
}

// Returns true while the script has more to do and false once it is over; later calls keep
// returning false. One call can start several commands, as a loop pass ends the frame only on a
// pending gesture, an unmet wait or the end.
bool ScriptPlayer::feed(uint64_t frame, wisp::LifecycleSink& lifecycle) {
    if (over_) return false;
    for (;;) {
        // A gesture in progress: its events at their frames; nothing else starts meanwhile.
        while (!due_.empty() && due_.front().frame <= frame) {
            wisp::deliverEvent(due_.front().event, lifecycle, {});
            due_.pop_front();
        }
        if (!due_.empty()) return true;
        // A played level won is a played script done: what it still has would touch a level
        // that is leaving.
        if (running_.size() > 1 && playedLevelWon()) {
            // The pending wait belongs to the played script, so both kinds are cleared before it
            // is popped; otherwise the calling script would be held up by them.
            waiting_ = nullptr;
            waitUntilFrame_ = 0;
            if (finishPlayed()) continue;
            over_ = true;
            return false;
        }
        if (frame < waitUntilFrame_) return true;
        if (waiting_) {
            if (!holds(*waiting_)) {
                // The condition is tested before the time, so one that comes true on the last
                // frame still counts. A 60 s limit gives up 3600 frames after the wait began.
                if (frame - waitStart_ < framesOf(waitLimit_)) return true;
                char secs[32];
                std::snprintf(secs, sizeof secs, "%g", waitLimit_);
                failure_ = "timed out waiting for " + describe(*waiting_) + " (" + waitWhere_ + ", after " +
                           secs + " s)";
                timedOut_ = true;
                over_ = true;
                return false;
            }
            // A played level starts from its own seed, so it plays as its own run of the file does.
            if (waiting_ == &awaitStart_) wisp::Random::shared().seed(running_.back().script->header.seed);
            waiting_ = nullptr;
        }
        Running& run = running_.back();
        if (run.next >= run.script->commands.size()) {
            // The main script ends the session here. A played one is checked and popped, and the
            // caller goes on in the same frame with the command after its play step.
            if (running_.size() > 1 && finishPlayed()) continue;
            over_ = true;
            return false;
        }
        // The index moves on before start is called, because a play step pushes onto running_ and
        // can leave `run` dangling.
        if (!start(run.script->commands[run.next++], frame, lifecycle)) {
            over_ = true;
            return false;
        }
    }
}

// Requires the level on screen to be the one the script starts on. A script that starts on a map
// or the menu never matches, so winning a level on its way does not cut it short.
bool ScriptPlayer::playedLevelWon() const {
    const GestureScript& played = *running_.back().script;
    GameArea2D* level = runningLevel();
    return level && level->outcome.kind == LevelOutcome::Kind::Won && !played.header.start.empty() &&
           runningScreenName() == startScreenName(played.header.start);
}

// Ends the script on top of the stack, popping it whether or not its expectations were met. Call
// it only with a played script there, since the failure message needs the play step in `caller`.
bool ScriptPlayer::finishPlayed() {
    const Running& run = running_.back();
    // Its expect line holds here, as it would at its own end; a hash or a frame count belongs to
    // the file played alone.
    std::vector<std::string> expect;
    for (const std::string& t : run.script->header.expect)
        if (t.rfind("hash=", 0) != 0 && t.rfind("frames=", 0) != 0) expect.push_back(t);
    if (status_ && !expect.empty()) {
        std::string line = status_(), why;
        if (!meetsExpectations(expect, line, &why)) {
            size_t colon = line.find(": ");
            // Built before the pop, as `run` refers to the entry being removed. The line is the
            // play step's in the calling script; where would name the played script instead.
            failure_ = "line " + std::to_string(run.caller->line) + ": play " + run.script->name + ": " +
                       why + ", but " + (colon == std::string::npos ? line : line.substr(colon + 2));
            running_.pop_back();
            return false;
        }
    }
    running_.pop_back();
    return true;
}

}  // namespace playback
