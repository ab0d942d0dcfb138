// A recorded or replayed session: what drives it, and how it reports.
//
// A session reads a replay file (an input journal or a gesture script, told
// apart by their first line), feeds it to the frame loop, notes the level
// outcome whenever a level is running, and at the end prints one closing line:
//
//   replay: frames=912 screen=level-1 outcome=won stars=3 score=4180 record-stars=3 stopped=end
//   hash=5f0c2a9e41d7b3c8
//
// `outcome` is the last level outcome seen during the session (won with stars
// and score, lost with `reason=`, or none); `record-stars` adds up the best stars
// of all 51 level records (153: every level won with three); `stopped` says why the session
// ended: end (the file ran out, or the frames asked for ran), timeout (a
// wait-until gave up), error (a gesture could not be carried out) or quit (the
// game ended itself). A file's `expect` tokens must all appear in this line.
#pragma once

#include "playback/gesture_script.h"
#include "playback/host_relay.h"
#include "replay/input_feed.h"
#include "replay/input_journal.h"
#include "scenes/level/level_outcome.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace playback {

/// A replay file as read.
struct ReplayFile {
    bool isScript = false;
    wisp::Journal journal;
    GestureScript script;
    const wisp::JournalHeader& header() const { return isScript ? script.header : journal.header; }
};

/// Where `play solution` finds the level solutions: $WOBBET_SOLUTIONS, else the source tree's folder.
std::string solutionDir();

/// Reads a journal or a gesture script (its play steps' scripts read in, a `play FILE` from the
/// script's own folder); false with "PATH: line N: what" in `error`.
bool loadReplayFile(const std::string& path, ReplayFile* out, std::string* error);
/// The same from text (`name` prefixes the error; `play FILE` reads from `folder`).
bool parseReplayText(const std::string& text, const std::string& name, ReplayFile* out, std::string* error,
                     const std::string& folder = ".");

/// The level records' best stars added up (all 51 records: 153 when every level has three).
inline constexpr int kLevelRecords = 51;
int recordStars();

/// The hash of everything that decides play now: the running scene's node tree, the level's own
/// state when a level runs, the settings store, the random source and the director's pause.
uint64_t playStateHash();

/// Whether every token of `expect` appears among the closing line's tokens; if not, `why` lists
/// the ones missing.
bool meetsExpectations(const std::vector<std::string>& expect, const std::string& closingLine,
                       std::string* why);

class Session : public wisp::InputFeed {
public:
    /// Replays `file` (not owned), or with null drives nothing (live play being recorded). The host's
    /// notifications are held to frame boundaries; replaying a journal they are dropped, since the
    /// journal holds them.
    explicit Session(const ReplayFile* file);

    /// Runs until this many frames in all, whatever the file says (the file's events still come
    /// at their frames; after its end the game runs on with no input).
    void setFrameCount(uint64_t frames) { frameCount_ = frames; }

    bool feed(uint64_t frame, wisp::LifecycleSink& lifecycle) override;

    /// Notes the running level's outcome, if it has one (the feed does so every frame).
    void noteOutcome();
    /// The closing line for the state now, after `frames` frames; `prefix` starts it ("replay").
    std::string closingLine(uint64_t frames, bool quit, const std::string& prefix = "replay") const;
    /// A timeout or failed gesture, said in full; empty when none.
    std::string failure() const;
    bool failed() const { return !failure().empty(); }

    HostRelay& relay() { return relay_; }
    /// Whether the file has run out (its journal's end, its script's last command).
    bool sourceOver() const { return sourceOver_; }

private:
    const ReplayFile* file_;
    HostRelay relay_;
    std::unique_ptr<wisp::InputFeed> player_;
    ScriptPlayer* script_ = nullptr;
    std::optional<uint64_t> frameCount_;
    bool sourceOver_ = false;
    LevelOutcome lastOutcome_;
};

}  // namespace playback
