// The window half of the replay command: only the desktop program has a window loop.
#include "replay_command.h"

#include "core/director.h"
#include "replay/journal_recorder.h"

namespace desktop {

int ReplayCommand::runWindow(wisp::Application& app, wisp::DesktopOptions window) {
    const bool replaying = !replayPath_.empty();
    session_ = std::make_unique<playback::Session>(replaying ? &file_ : nullptr);
    session_->setBounds(maxFrames_, 0);  // watched: the viewer closes the window
    std::unique_ptr<wisp::JournalRecorder> recorder;
    if (!recordPath_.empty()) {
        recorded_.header = recordingHeader(replaying ? &file_ : nullptr, playback::startText(start_),
                                           window.width, window.height);
        recorder = std::make_unique<wisp::JournalRecorder>(recorded_);
    }
    if (replaying) {
        window.seed = file_.header().seed;
        window.width = static_cast<int>(file_.header().windowSize.width);
        window.height = static_cast<int>(file_.header().windowSize.height);
        window.liveInput = false;
    }
    window.feed = session_.get();
    std::string line;
    window.onEnding = [&] {
        wisp::Director& d = wisp::Director::shared();
        if (recorder) recorder->finish();
        // In a window the session ends by the file running out, or else by the game or the player.
        bool quit = !(replaying && session_->sourceOver());
        line = session_->closingLine(d.getFrameCount(), quit, replaying ? "replay" : "record");
    };
    int code = wisp::runDesktop(app, window);
    recorder.reset();
    if (line.empty()) return code;
    int result = finish(line, replaying);
    return code != 0 ? code : result;
}

}  // namespace desktop
