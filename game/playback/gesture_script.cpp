#include "playback/gesture_script.h"

#include "core/director.h"
#include "objects/game_actor.h"
#include "playback/host_relay.h"
#include "playback/screens.h"
#include "replay/journal_player.h"
#include "scenes/level/game_area_2d.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace playback {

namespace {

using Kind = ScriptCommand::Kind;
using Condition = ScriptCommand::Condition;

constexpr float kFramesPerSecond = 60.0f;

uint64_t framesOf(float seconds) { return static_cast<uint64_t>(std::llround(seconds * kFramesPerSecond)); }

bool seconds(std::string_view word, float* out) {
    return wisp::parseFloat(word, out) && *out >= 0 && *out <= 36000;
}

// The hero's place in level points: his body when he has one, else his node.
bool heroPoint(const GameArea2D& level, wisp::Vec2* out) {
    const GameActor* hero = level.hero.get();
    if (!hero) return false;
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
    return at + 2 == w.size() && wisp::parseFloat(w[at], &c->point.x) &&
           wisp::parseFloat(w[at + 1], &c->point.y);
}

// "[at X Y]" from word `at`.
bool parseCentre(const std::vector<std::string_view>& w, size_t at, ScriptCommand* c) {
    c->screen = true;
    if (at == w.size()) return true;
    c->centred = false;
    return w[at] == "at" && at + 3 == w.size() && wisp::parseFloat(w[at + 1], &c->point.x) &&
           wisp::parseFloat(w[at + 2], &c->point.y);
}

bool parseCommand(const std::vector<std::string_view>& w, ScriptCommand* c, std::string* error) {
    std::string_view verb = w[0];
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
        if (w.size() < 2 || !wisp::parseFloat(w[1], &c->amount) || !parseCentre(w, 2, c))
            return *error = "pinch needs the spread in points: pinch D [at X Y]", false;
    } else if (verb == "twotap") {
        c->kind = Kind::TwoFingerTap;
        if (!parseCentre(w, 1, c))
            return *error = "twotap takes at most a screen point: twotap [at X Y]", false;
    } else if (verb == "wait") {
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
        c->kind = Kind::PlaySolution;
        uint64_t level = 0;
        auto isStem = [](std::string_view n) {
            return !n.empty() && n.size() <= 40 &&
                   n.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
        };
        if (w.size() != 3 || w[1] != "solution")
            return *error = "play needs a solution: play solution LEVEL (1 to 51) or play solution NAME",
                   false;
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
        // A comment may also close a line.
        std::string_view body = line.substr(0, line.find('#'));
        auto words = wisp::splitWords(body);
        if (!sawMagic) {
            if (line != kScriptMagic)
                return fail("not a gesture script: the first line must be \"wobbet-script 1\"");
            sawMagic = true;
            continue;
        }
        if (words.empty()) continue;
        if (words[0] == "limit") {
            if (words.size() != 2 || !seconds(words[1], &script.limit) || script.limit <= 0)
                return fail("limit needs seconds above 0");
            continue;
        }
        std::string headerError;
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
    int place = level <= 40 ? (level - 1) % 10 + 1 : level == 41 ? 11 : level - 41;
    char stem[32];
    std::snprintf(stem, sizeof stem, "z%d_%02d", stage, place);
    return stem;
}

bool expandSolutions(GestureScript* script, const std::string& dir, std::string* error) {
    std::vector<ScriptCommand> out;
    for (ScriptCommand& c : script->commands) {
        if (c.kind != Kind::PlaySolution) {
            out.push_back(std::move(c));
            continue;
        }
        const std::string path = dir + "/" + c.name + ".script";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        GestureScript solution;
        wisp::JournalError e;
        if (!in) {
            *error = "line " + std::to_string(c.line) + ": no solution " + path;
            return false;
        }
        if (!parseGestureScript(text.str(), &solution, &e)) {
            *error = "line " + std::to_string(c.line) + ": " + path + ": " + e.text();
            return false;
        }
        for (ScriptCommand& step : solution.commands) {
            if (step.kind == Kind::PlaySolution) {
                *error = "line " + std::to_string(c.line) + ": " + path + " plays a solution itself";
                return false;
            }
            // Faults name the step of the solution, found from the line that played it.
            step.text = c.name + " line " + std::to_string(step.line) + ": " + step.text;
            step.line = c.line;
            out.push_back(std::move(step));
        }
    }
    script->commands = std::move(out);
    return true;
}

ScriptPlayer::ScriptPlayer(const GestureScript& script, HostRelay* host) : script_(script), host_(host) {}

void ScriptPlayer::touch(uint64_t frame, wisp::InputKind kind, std::vector<wisp::TouchInput> touches) {
    Due d{frame, {}};
    d.event.kind = kind;
    d.event.touches = std::move(touches);
    due_.push_back(std::move(d));
}

bool ScriptPlayer::toScreen(const ScriptCommand& c, wisp::Vec2 p, wisp::Vec2* out) {
    if (c.screen) {
        *out = p;
        return true;
    }
    GameArea2D* level = runningLevel();
    if (!level) {
        failure_ = "line " + std::to_string(c.line) + ": \"" + c.text +
                   "\" uses level points but no level is running (write \"screen\" before screen points)";
        return false;
    }
    *out = level->convertGameCoord(p);
    return true;
}

std::string ScriptPlayer::describe(const ScriptCommand& c) const {
    // The condition as written: the words after "until", without a "max".
    std::string text = c.text;
    size_t at = text.find("until");
    if (at != std::string::npos) text = text.substr(at + 5);
    size_t max = text.find(" max ");
    if (max != std::string::npos) text = text.substr(0, max);
    size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? text : text.substr(first);
}

bool ScriptPlayer::holds(const ScriptCommand& c) const {
    GameArea2D* level = runningLevel();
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
            if (!hero->waypoints.empty()) return false;
            if (!hero->body) return true;
            b2Vec2 v = hero->body->GetLinearVelocity();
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

bool ScriptPlayer::start(const ScriptCommand& c, uint64_t f, wisp::LifecycleSink& lifecycle) {
    using wisp::InputKind;
    wisp::Vec2 centre(240, 160);
    switch (c.kind) {
        case Kind::Tap: {
            wisp::Vec2 p;
            if (!toScreen(c, c.point, &p)) return false;
            touch(f, InputKind::Began, {{0, p}});
            touch(f + kTapFrames, InputKind::Ended, {{0, p}});
            return true;
        }
        case Kind::TapStand: {
            wisp::Vec2 p;
            if (!stageMapStand(c.stand, &p)) {
                failure_ = "line " + std::to_string(c.line) + ": \"" + c.text +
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
                failure_ =
                    "line " + std::to_string(c.line) + ": \"" + c.text + "\" needs a level with a hero";
                return false;
            }
            wisp::Vec2 a = level->convertGameCoord(from);
            wisp::Vec2 b = c.screen ? wisp::Vec2(a.x + c.point.x, a.y + c.point.y)
                                    : level->convertGameCoord({from.x + c.point.x, from.y + c.point.y});
            touch(f, InputKind::Began, {{0, a}});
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
            waitUntilFrame_ = f + framesOf(c.amount);
            return true;
        case Kind::WaitUntil:
            waiting_ = &c;
            waitStart_ = f;
            return true;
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
            if (host_) host_->deliver(c.name);
            return true;
        case Kind::PlaySolution:
            failure_ = "line " + std::to_string(c.line) + ": \"" + c.text +
                       "\" was not read in (no solution folder)";
            return false;
    }
    return true;
}

bool ScriptPlayer::feed(uint64_t frame, wisp::LifecycleSink& lifecycle) {
    if (over_) return false;
    for (;;) {
        // A gesture in progress: its events at their frames; nothing else starts meanwhile.
        while (!due_.empty() && due_.front().frame <= frame) {
            wisp::deliverEvent(due_.front().event, lifecycle, {});
            due_.pop_front();
        }
        if (!due_.empty()) return true;
        if (frame < waitUntilFrame_) return true;
        if (waiting_) {
            if (!holds(*waiting_)) {
                float limit = waiting_->limit >= 0 ? waiting_->limit : script_.limit;
                if (frame - waitStart_ < framesOf(limit)) return true;
                char secs[32];
                std::snprintf(secs, sizeof secs, "%g", limit);
                failure_ = "timed out waiting for " + describe(*waiting_) + " (line " +
                           std::to_string(waiting_->line) + ", after " + secs + " s)";
                timedOut_ = true;
                over_ = true;
                return false;
            }
            waiting_ = nullptr;
        }
        if (next_ >= script_.commands.size()) {
            over_ = true;
            return false;
        }
        if (!start(script_.commands[next_++], frame, lifecycle)) {
            over_ = true;
            return false;
        }
    }
}

}  // namespace playback
