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
// wait-until gave up), error (a gesture could not be carried out), quit (the
// game ended itself) or limit (the run's frame or wall-time bound: a file whose
// end lies at frame 2^63 or that waits for ever must not run for ever). A file's `expect` tokens must all
// appear in this line.
#pragma once

#include "playback/gesture_script.h"
#include "playback/host_relay.h"
#include "replay/input_feed.h"
#include "replay/input_journal.h"
#include "scenes/level/level_outcome.h"

#include <chrono>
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

/// The largest replay file read (a long recorded session is a few MB).
constexpr uint64_t kMaxReplayFileBytes = 64u << 20;
/// A run's default bounds: far past any solution (the whole campaign runs some 150,000 frames, a few
/// seconds headless), so only a runaway file meets them.
constexpr uint64_t kDefaultMaxFrames = 2'000'000;
constexpr double kDefaultMaxSeconds = 3600;

/// Reads a journal or a gesture script (its play steps' scripts read in, a `play FILE` from the
/// script's own folder); false with "PATH: line N: what" in `error`. Only a regular file up to
/// kMaxReplayFileBytes is read (a FIFO or a device is refused).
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
    /// Stops the run once it has run `frames` frames or `seconds` of wall time (0: no wall-time
    /// bound), closing with stopped=limit; the wall time counts from the first frame.
    void setBounds(uint64_t frames, double seconds) {
        maxFrames_ = frames;
        maxSeconds_ = seconds;
    }

    bool feed(uint64_t frame, wisp::LifecycleSink& lifecycle) override;

    /// Notes the running level's outcome, if it has one (the feed does so every frame).
    void noteOutcome();
    /// The closing line for the state now, after `frames` frames; `prefix` starts it ("replay").
    std::string closingLine(uint64_t frames, bool quit, const std::string& prefix = "replay") const;
    /// A timeout, failed gesture or bound met, said in full; empty when none.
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
    uint64_t maxFrames_ = kDefaultMaxFrames;
    double maxSeconds_ = 0;
    std::chrono::steady_clock::time_point started_;
    bool clockStarted_ = false;
    std::string limitHit_;
    bool sourceOver_ = false;
    LevelOutcome lastOutcome_;
};

}  // namespace playback
