/*
 * Loads a replay file, drives the game from it frame by frame, and reports the result as one line
 * of tokens. loadReplayFile reads the text and parseReplayText checks it whole; the Session then
 * picks a journal or script player, and its feed runs once per frame until it returns false.
 * closingLine gathers the last outcome, the stars, the stop reason and the state hash, and
 * meetsExpectations compares that line with the wanted tokens. The Session keeps a pointer to the
 * ReplayFile, which must outlive it.
 */
#include "playback/session.h"

#include "base/random.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/asset_locator.h"
#include "io/number_text.h"
#include "io/settings_store.h"
#include "playback/screens.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "replay/journal_player.h"
#include "replay/state_hash.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/level/level_state_hash.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace playback {

std::string solutionDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("WOBBET_SOLUTIONS"); dir && *dir) return dir;
    return WOBBET_SOLUTION_DIR;
}

// Everything is read into a local ReplayFile and moved to `out` only after the last check, so a
// failure leaves `out` untouched.
bool parseReplayText(const std::string& text, const std::string& name, ReplayFile* out, std::string* error,
                     const std::string& folder) {
    wisp::JournalError e;
    ReplayFile file;
    bool ok;
    // Text that does not begin with the script magic, including text shorter than it, is tried as
    // a journal.
    if (text.compare(0, kScriptMagic.size(), kScriptMagic) == 0) {
        file.isScript = true;
        ok = parseGestureScript(text, &file.script, &e);
    } else {
        ok = wisp::parseJournal(text, &file.journal, &e);
        if (!ok && e.line == 1)
            e.message =
                "neither an input journal nor a gesture script (the first line must be "
                "\"wobbet-journal 1\" or \"wobbet-script 1\")";
    }
    if (!ok) {
        *error = name + ": " + e.text();
        return false;
    }
    if (file.isScript) {
        std::string why;
        if (!readPlayedScripts(&file.script, solutionDir(), folder, &why)) {
            *error = name + ": " + why;
            return false;
        }
    }
    // The start is parsed here only to reject a bad one at load time; the result is dropped. An
    // empty start is allowed.
    if (!file.header().start.empty()) {
        StartPoint start;
        std::string why;
        if (!parseStart(file.header().start, &start, &why)) {
            *error = name + ": " + why;
            return false;
        }
    }
    *out = std::move(file);
    return true;
}

bool loadReplayFile(const std::string& path, ReplayFile* out, std::string* error) {
    std::string why;
    auto text = wisp::readFile(path, &why, kMaxReplayFileBytes);
    if (!text) {
        *error = why;
        return false;
    }
    // A played script file is named from the folder of the script that plays it.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // "runs/a.txt" gives the folder "runs"; a bare "a.txt" has an empty parent path, which becomes
    // ".".
    return parseReplayText(*text, path, out, error, folder.empty() ? "." : folder);
}

int recordStars() {
    int total = 0;
    // A record that was never written reads 0 stars, so levels not yet reached add nothing.
    for (int record = 1; record <= kLevelRecords; ++record)
        total += progress::getInt(progress::LevelRecordKeys(record).stars);
    return total;
}

// Adding or dropping a part here changes the value for the same play, and a `hash=` token expected
// by an existing file would no longer match.
uint64_t playStateHash() {
    wisp::StateHash h;
    wisp::Director& d = wisp::Director::shared();
    h.addNodeTree(d.getRunningScene());
    if (GameArea2D* level = runningLevel()) addLevelState(h, *level);
    h.addSettings(wisp::SettingsStore::shared().entries());
    h.addRandom(wisp::Random::shared());
    h.add(d.isPaused());
    return h.value();
}

bool meetsExpectations(const std::vector<std::string>& expect, const std::string& line, std::string* why) {
    auto tokens = wisp::splitWords(line);
    std::string missing;
    for (const std::string& want : expect) {
        bool found = false;
        // Whole tokens are compared, so "stars=3" is not met by "record-stars=3". With outcome=won
        // stars=3 wanted and stars=2 in the line, `why` becomes "expected stars=3".
        for (std::string_view t : tokens) found = found || t == want;
        if (!found) missing += (missing.empty() ? "" : " ") + want;
    }
    if (missing.empty()) return true;
    *why = "expected " + missing;
    return false;
}

Session::Session(const ReplayFile* file) : file_(file) {
    // A journal holds the host's notifications of its session; a script has none, so there the
    // host's own pass (held to the frame boundary like any other).
    relay_.setDropLive(file && !file->isScript);
    if (!file) return;
    if (file->isScript) {
        // The players hold this Session's address, through the lambdas and &relay_, so a Session
        // must stay where it was built.
        auto player = std::make_unique<ScriptPlayer>(file->script, &relay_, [this] {
            return closingLine(wisp::Director::shared().getFrameCount(), false);
        });
        // player_ owns the player; script_ is a second view of it for the script-only queries, and
        // stays null for a journal or live play.
        script_ = player.get();
        player_ = std::move(player);
    } else {
        player_ = std::make_unique<wisp::JournalPlayer>(
            file->journal, [this](const std::string& name) { return relay_.deliver(name); });
    }
}

// A level without an outcome does not overwrite the stored one, so a win is still reported after
// the player has gone back to the map.
void Session::noteOutcome() {
    if (GameArea2D* level = runningLevel(); level && level->outcome.kind != LevelOutcome::Kind::None)
        lastOutcome_ = level->outcome;
}

bool Session::feed(uint64_t frame, wisp::LifecycleSink& lifecycle) {
    if (!clockStarted_) started_ = std::chrono::steady_clock::now(), clockStarted_ = true;
    // --frames N asks for exactly that many: it is the bound then.
    if (file_ && !frameCount_ && frame >= maxFrames_) {
        limitHit_ = "stopped at the frame limit, " + std::to_string(maxFrames_) +
                    " frames (--max-frames N raises it)";
        return false;
    }
    // The clock is read now and then: a frame can take a few microseconds.
    if (file_ && maxSeconds_ > 0 && frame % 64 == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >= maxSeconds_) {
        // Looked at only on frames that are multiples of 64, so a run can pass the bound by up to
        // 63 frames. Unlike the frame limit, this one also holds when a frame count was set.
        limitHit_ = "stopped at the time limit, " + wisp::formatDouble(maxSeconds_) +
                    " s of wall time (--max-seconds S raises it)";
        return false;
    }
    // Repeated every frame because the application's callbacks may not be installed yet on the
    // first ones.
    relay_.attach();
    relay_.flush();
    // Noted before the player acts, since its input may leave the level and take the outcome with
    // it.
    noteOutcome();
    // Once the player has run out it is not fed again, though a set frame count can keep the game
    // running.
    if (!sourceOver_ && player_ && !player_->feed(frame, lifecycle)) sourceOver_ = true;
    // A failed script ends the run even before the frame count asked for is reached.
    if (script_ && script_->failed()) return false;
    if (frameCount_) return frame < *frameCount_;
    return player_ ? !sourceOver_ : true;
}

std::string Session::failure() const {
    // A bound that was met takes precedence over the script's own failure, as it does in
    // closingLine.
    if (!limitHit_.empty()) return limitHit_;
    return script_ ? script_->failure() : std::string();
}

std::string Session::closingLine(uint64_t frames, bool quit, const std::string& prefix) const {
    // Picks up an outcome reached since the last feed, which the line would otherwise miss.
    const_cast<Session*>(this)->noteOutcome();
    std::string line = prefix + ": frames=" + std::to_string(frames) + " screen=" + runningScreenName();
    switch (lastOutcome_.kind) {
        case LevelOutcome::Kind::Won:
            // Stars and score appear only for a win, so expecting "stars=3" also demands one.
            line += " outcome=won stars=" + std::to_string(lastOutcome_.stars) +
                    " score=" + std::to_string(lastOutcome_.score);
            break;
        case LevelOutcome::Kind::Lost:
            line += " outcome=lost reason=" + (lastOutcome_.reason.empty() ? "unknown" : lastOutcome_.reason);
            break;
        case LevelOutcome::Kind::None:
            line += " outcome=none";
            break;
    }
    line += " record-stars=" + std::to_string(recordStars());
    // The first match decides: a script that has both timed out and failed says "timeout", and
    // "quit" shows only when neither a bound nor the script ended the run.
    const char* stopped = !limitHit_.empty()               ? "limit"
                          : script_ && script_->timedOut() ? "timeout"
                          : script_ && script_->failed()   ? "error"
                          : quit                           ? "quit"
                                                           : "end";
    line += std::string(" stopped=") + stopped + " hash=" + wisp::StateHash::hex(playStateHash());
    return line;
}

}  // namespace playback
