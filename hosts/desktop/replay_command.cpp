/*
 * Takes a replay, a recording or a chosen start from the command line to an exit status. parse()
 * collects the options, prepare() loads the replay file and moves the settings store to a
 * temporary folder where needed, and firstScene() supplies the opening screen. runHeadless() then
 * plays a session and hands its closing line to finish(), which judges it and writes the journal.
 * parse() and prepare() must come first, because the run takes its seed, window size and limits
 * from what they stored. The destructor removes the temporary folder.
 */
#include "replay_command.h"

#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "playback/screens.h"
#include "replay/journal_recorder.h"

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace desktop {

namespace {
// The length of a headless run with neither a replay nor a frame count; at a step of 1/60 s, 120
// frames are two seconds of game time.
constexpr uint64_t kStartOnlyFrames = 120;
// prepare() builds folder names from this prefix and removeStalePrivateFolders() recognises them
// by it, so both must keep the form prefix, process id, dash, random part.
constexpr const char* kPrivatePrefix = "wobbet-replay-";

// A replay killed before its end leaves its folder behind; the folder's name holds the owner's
// process id, so the next run removes those whose process is gone.
void removeStalePrivateFolders(const std::filesystem::path& tmp) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tmp, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(kPrivatePrefix, 0) != 0) continue;
        std::string rest = name.substr(std::string(kPrivatePrefix).size());
        // The process id must be all digits up to the first dash: "4711-aB3xYz" has its dash and
        // its first non-digit both at 4 and passes, while "47x-aB3xYz" has them at 3 and 2 and is
        // skipped.
        size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
        long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // Signal 0 only asks whether the process exists. A failure other than ESRCH, such as EPERM
        // for another user's process, does not prove it gone, so the folder stays. Zero and
        // negative ids are ruled out first because kill() takes them as process groups.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
        std::error_code rec;
        // is_directory() follows links, so links are excluded separately. A folder that cannot be
        // removed is passed over without an error.
        if (entry.is_directory(rec) && !entry.is_symlink(rec)) std::filesystem::remove_all(entry.path(), rec);
    }
}

// Accepts a whole decimal number and writes `*out` only on success. strtoull() reports overflow
// through errno, which it never clears itself, and turns "-5" into a huge value, hence the reset
// and the test for a leading minus. "120x" fails because text is left over.
bool readCount(const char* text, uint64_t* out) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end || *text == '-') return false;
    *out = v;
    return true;
}
}  // namespace

ReplayCommand::ReplayCommand() = default;

ReplayCommand::~ReplayCommand() {
    session_.reset();
    // The name is set only after mkdtemp() succeeds, so a window session on the player's own
    // settings removes nothing here.
    if (!privateDir_.empty()) {
        // The store still points into the folder; move it off before the folder goes.
        wisp::SettingsStore::shared().flush();
        std::error_code ec;
        std::filesystem::remove_all(privateDir_, ec);
    }
}

bool ReplayCommand::parse(int argc, char** argv, std::string* error) {
    // --level is only noted in the loop and judged after it, when active() reflects all the
    // arguments; the conflict is therefore found whichever option comes first.
    bool level = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--level") {
            level = true;
        } else if (a == "--replay" || a == "--record") {
            // The comma expression stores the message and then yields false, the form used for the
            // errors below as well.
            if (!hasValue) return *error = a + " needs a file", false;
            (a == "--replay" ? replayPath_ : recordPath_) = argv[++i];
        } else if (a == "--max-frames" || a == "--max-seconds") {
            uint64_t v = 0;
            if (!hasValue || !readCount(argv[i + 1], &v) || v == 0)
                return *error = a + " needs a whole number above 0", false;
            ++i;
            (a == "--max-frames" ? maxFrames_ : maxSeconds_) = v;
        } else if (a == "--settings" || a.rfind("--settings=", 0) == 0) {
            // "--settings=" is 11 characters long, so "--settings=my.txt" gives "my.txt". The
            // value is kept only for the notice in prepare(), and the separate form does not step
            // past its value.
            settingsGiven_ = a.size() > 10 ? a.substr(11) : (hasValue ? argv[i + 1] : "");
        } else if (a == "--no-render") {
            render_ = false;
        } else if (a == "--check") {
            check_ = true;
        } else if (a == "--start") {
            if (!hasValue) return *error = "--start needs boot, menu, map N or level N", false;
            std::string text = argv[++i];
            // Unquoted, "map 3" arrives as two arguments and is joined here; quoted, it is already
            // one and matches neither word.
            if ((text == "map" || text == "level") && i + 1 < argc) text += std::string(" ") + argv[++i];
            if (!playback::parseStart(text, &start_, error)) return false;
            startText_ = text;
            hasStart_ = true;
        }
    }
    // --level opens the plain test map for most levels: a journal could not say where it started.
    if (level && active())
        return *error = "--level does not mix with --start, --replay or --record (use --start level N)",
               false;
    return true;
}

bool ReplayCommand::prepare(bool headless, std::string* error) {
    if (check_ && replayPath_.empty()) return *error = "--check needs --replay FILE", false;
    if (!replayPath_.empty()) {
        if (!playback::loadReplayFile(replayPath_, &file_, error)) return false;
        // A journal knows its last frame, so one that cannot finish within the limit is refused
        // before anything runs; ending exactly on the limit is allowed. A script is not tested
        // here and meets the limit during the run.
        if (!file_.isScript && file_.journal.endFrame > maxFrames_)
            return *error = replayPath_ + ": ends at frame " + std::to_string(file_.journal.endFrame) +
                            ", past the frame limit of " + std::to_string(maxFrames_) +
                            " (--max-frames N raises it)",
                   false;
        if (check_ && file_.header().expect.empty())
            return *error = replayPath_ + ": states no outcome to check (add an \"expect ...\" line)", false;
        // The command line's start wins over the file's.
        if (!hasStart_ && !file_.header().start.empty())
            playback::parseStart(file_.header().start, &start_, error);
    }
    if (replayPath_.empty() && !headless) return true;  // play in a window: the player's own settings
    // Said once, so a player who named a settings file does not take the run for his own progress.
    if (settingsGiven_)
        std::fprintf(stderr,
                     "wobbet: --settings %s is not used: replays and headless starts keep to a private "
                     "settings file (docs/replays.md)\n",
                     settingsGiven_->c_str());
    removeStalePrivateFolders("/tmp");
    // mkdtemp() replaces the six X's in place, so `pattern` holds the real folder name afterwards.
    // The process id in it lets a later run tell whether the owner is gone.
    std::string pattern = "/tmp/" + std::string(kPrivatePrefix) + std::to_string(::getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return *error = "cannot make a private settings folder", false;
    privateDir_ = pattern;
    std::string path = privateDir_ + "/settings.txt";
    // Without settings in the header no file is written, and the store is pointed at a path that
    // does not exist yet. Otherwise the inner block closes the stream before setPath(), so the
    // seed values are on disk by then.
    const wisp::SettingsMap& seedValues = file_.header().settings;
    if (!seedValues.empty()) {
        std::ofstream out(path, std::ios::binary);
        out << wisp::formatSettingsText(seedValues);
        if (!out) return *error = "cannot write the private settings file", false;
    }
    wisp::SettingsStore::shared().setPath(path);
    return true;
}

std::function<wisp::Scene*()> ReplayCommand::firstScene() const {
    // An empty function tells the caller to keep the application's own first scene.
    if (start_.kind == playback::StartPoint::Kind::Boot) return {};
    // The lambda holds a copy, so it does not depend on this object still existing when it is
    // called.
    playback::StartPoint start = start_;
    return [start] { return playback::startScene(start); };
}

bool ReplayCommand::writeJournal() {
    if (recordPath_.empty()) return true;
    std::ofstream out(recordPath_, std::ios::binary);
    out << wisp::formatJournal(recorded_);
    // Buffered output may fail only when it is flushed, so the stream is closed before it is
    // tested.
    out.close();
    if (!out) {
        std::fprintf(stderr, "wobbet: cannot write the journal %s\n", recordPath_.c_str());
        return false;
    }
    return true;
}

// Prints the closing line and works out the exit status. A session failure gives 1 unless the file
// expects a stop other than "stopped=end", but the expectations must still match the line. The
// journal is written even when the status is already 1.
int ReplayCommand::finish(const std::string& line, bool wantExpectations) {
    const auto& expect = file_.header().expect;
    bool expectsEarlyStop = false;
    for (const std::string& t : expect)
        expectsEarlyStop = expectsEarlyStop || (t.rfind("stopped=", 0) == 0 && t != "stopped=end");
    int code = 0;
    if (session_ && session_->failed()) {
        std::printf("replay: %s\n", session_->failure().c_str());
        // A file may expect its own timeout (a test of the limit itself).
        if (!(wantExpectations && expectsEarlyStop)) code = 1;
    }
    std::printf("%s\n", line.c_str());
    std::string why;
    if (wantExpectations && !playback::meetsExpectations(expect, line, &why)) {
        std::printf("replay: %s\n", why.c_str());
        code = 1;
    }
    std::fflush(stdout);
    if (!writeJournal()) code = 1;
    return code;
}

// A recording made during a replay keeps the file's header and replaces only the start, which the
// command line may have overridden. A fresh one takes the window size and the current settings, so
// it must be called before launch, while those are still the starting values.
wisp::JournalHeader ReplayCommand::recordingHeader(const playback::ReplayFile* file, const std::string& start,
                                                   int width, int height) {
    wisp::JournalHeader h;
    if (file) h = file->header();
    h.start = start;
    if (!file) {
        h.windowSize = wisp::Size(static_cast<float>(width), static_cast<float>(height));
        h.settings = wisp::SettingsStore::shared().entries();
    }
    return h;
}

int ReplayCommand::runHeadless(wisp::Application& app, const std::string& screenshot, int frames) {
    const bool replaying = !replayPath_.empty();
    wisp::HeadlessOptions options;
    if (replaying) {
        options.width = static_cast<int>(file_.header().windowSize.width);
        options.height = static_cast<int>(file_.header().windowSize.height);
        options.seed = file_.header().seed;
    }
    // A requested screenshot needs a drawn frame, so it overrides --no-render.
    options.render = render_ || !screenshot.empty();
    wisp::HeadlessRunner runner(options);
    session_ = std::make_unique<playback::Session>(replaying ? &file_ : nullptr);
    session_->setBounds(maxFrames_, static_cast<double>(maxSeconds_));
    // An explicit count wins. A replay without one gets no count and ends by its source or the
    // bounds set above.
    if (frames > 0)
        session_->setFrameCount(static_cast<uint64_t>(frames));
    else if (!replaying)
        session_->setFrameCount(kStartOnlyFrames);
    std::unique_ptr<wisp::JournalRecorder> recorder;
    if (!recordPath_.empty()) {
        recorded_.header = recordingHeader(replaying ? &file_ : nullptr, playback::startText(start_),
                                           options.width, options.height);
        recorder = std::make_unique<wisp::JournalRecorder>(recorded_);
    }
    if (!runner.launch(app)) {
        std::fprintf(stderr, "wobbet: start-up failed\n");
        return 1;
    }
    // The largest count leaves the end of the run to the session rather than to the runner.
    uint64_t ran = runner.play(*session_, UINT64_MAX);
    (void)ran;
    wisp::Director& d = wisp::Director::shared();
    // The game ended itself while the file still had more to give (as the window loop tells it).
    bool quit = (d.isEnding() || d.hasEnded()) && !session_->sourceOver();
    // The recorder works on recorded_, so it is finished and released before finish() formats that
    // journal.
    if (recorder) recorder->finish();
    recorder.reset();
    std::string line = session_->closingLine(d.getFrameCount(), quit);
    if (!screenshot.empty() && !runner.screenshot(screenshot)) {
        std::fprintf(stderr, "wobbet: cannot write the screenshot: %s\n", runner.error().c_str());
        return 1;
    }
    return finish(line, replaying);
}

}  // namespace desktop
