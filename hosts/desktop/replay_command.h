// The desktop program's record, replay and start options:
//
//   --start boot|menu|map N|level N   the first screen (level N: 1 to 51, its catalogue class)
//   --replay FILE                     play a journal or gesture script (headless: as fast as it goes;
//                                     in a window: at normal speed, the window's own input ignored)
//   --record FILE                     write the journal of the session (in a window: what is played)
//   --no-render                       headless without drawing (faster; no screenshot)
//   --check                           the replay file must state an expected outcome (tests)
//   --max-frames N, --max-seconds S   a replay's bounds (default: playback::kDefaultMaxFrames and,
//                                     headless, kDefaultMaxSeconds of wall time); met, it stops with
//                                     stopped=limit
//
// Replays and headless starts run on a private settings file (seeded from the journal's header), so
// they never touch the player's progress; a --settings given with them is said to be unused. Every replay
// ends with one closing line (playback/session.h); the exit status is 0 when the file's expectations hold and
// nothing timed out or failed.
#pragma once

#include "backend/desktop_loop.h"
#include "playback/screens.h"
#include "playback/session.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wisp {
class Application;
class Scene;
}  // namespace wisp

namespace desktop {

class ReplayCommand {
public:
    ReplayCommand();
    ~ReplayCommand();

    /// Reads the options above (others are left to main); false with the reason in `error`.
    bool parse(int argc, char** argv, std::string* error);
    /// Whether any of them was given.
    bool active() const { return !replayPath_.empty() || !recordPath_.empty() || hasStart_; }
    /// Loads the replay file and, for replays and headless starts, moves the settings store to a
    /// private file; call after the settings store read its options, before anything reads it.
    bool prepare(bool headless, std::string* error);
    /// The first scene the session needs, or empty for the application's own.
    std::function<wisp::Scene*()> firstScene() const;

    /// Runs headless; `frames` > 0 runs that many frames in all. Returns the exit status.
    int runHeadless(wisp::Application& app, const std::string& screenshot, int frames);
    /// Runs in a window. Returns the exit status.
    int runWindow(wisp::Application& app, wisp::DesktopOptions window);

private:
    int finish(const std::string& line, bool wantExpectations);
    // The header a recording starts from: where it starts and what the settings hold before launch.
    static wisp::JournalHeader recordingHeader(const playback::ReplayFile* file, const std::string& start,
                                               int width, int height);
    bool writeJournal();

    std::string replayPath_, recordPath_, startText_;
    bool hasStart_ = false;
    std::optional<std::string> settingsGiven_;  ///< the --settings file, which a private run leaves alone
    bool render_ = true;
    bool check_ = false;
    uint64_t maxFrames_ = playback::kDefaultMaxFrames;
    uint64_t maxSeconds_ = static_cast<uint64_t>(playback::kDefaultMaxSeconds);
    playback::ReplayFile file_;
    playback::StartPoint start_;
    std::string privateDir_;
    wisp::Journal recorded_;
    std::unique_ptr<playback::Session> session_;
};

}  // namespace desktop
