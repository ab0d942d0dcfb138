// The host services done locally on the desktop.
//
// There is no video player, social network or game service here, so each
// request gets the nearest honest behaviour:
// - web links: only the six numbers of a fixed table of web addresses (the
//   README lists them) are opened, each checked to be an http or https
//   address, by one xdg-open started without a shell; the game never supplies
//   the text, and no file or program is ever opened;
// - log-ins: not available; logged, and no log-in notification follows, so
//   the game never believes it is connected;
// - posts: logged;
// - scores and achievements: kept in a small file in the caller's data
//   directory, written crash-safely by a background thread (no frame waits
//   for the disk; `flush()` and the end wait for the last write), and listed
//   in the log on request;
// - videos: queued; each ends a few seconds later (or on `skip()`) and
//   its end goes through the same notification path as on the phone, from
//   `update()`, never from inside `playVideo`.
#pragma once

#include "platform/host.h"

#include <sys/types.h>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class DesktopHost : public Host {
public:
    /// Starts a program from an argument vector; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    struct Link {
        const char* label;
        const char* url;
    };
    /// Link numbers 0 to 5; anything else is refused.
    static constexpr int kLinkCount = 6;
    static const std::array<Link, kLinkCount>& links();
    /// Whether `url` is an absolute http or https address with a host and no user part, in
    /// printable ASCII with no blanks: what the opener may be given. False for file paths,
    /// other schemes and anything longer than 2048 characters.
    static bool isWebAddress(std::string_view url);

    /// Seconds a video card stays up before its end is reported.
    static constexpr float kVideoSeconds = 4.0f;

    /// `dataDir` holds the records file (created when missing). An empty `launcher` spawns
    /// xdg-open.
    explicit DesktopHost(std::string dataDir, Launcher launcher = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Waits until the records handed to the writer are on disk; true when the last write worked.
    bool flush();

    /// Called once per frame: counts down the video card and reports its end.
    void update(float dt);
    /// Ends the video card now (a click on it), reporting its end.
    void skip();
    /// Whether a video card is showing, and which video it is.
    bool videoPlaying() const { return !videos_.empty(); }
    int currentVideo() const { return videos_.empty() ? -1 : videos_.front().video; }

    /// What the desktop does with the back key; without a handler it is only logged.
    void setBackKeyHandler(std::function<void()> handler) { backKey_ = std::move(handler); }

    /// Best score per board, and the achievement numbers earned.
    const std::map<int, int>& bestScores() const { return scores_; }
    const std::set<int>& achievements() const { return achievements_; }
    /// The records file inside `dataDir`.
    static std::string recordsPath(const std::string& dataDir);
    /// What a records file's text holds: well-formed lines are kept, the others counted.
    struct Records {
        std::map<int, int> scores;
        std::set<int> achievements;
        int badLines = 0;
    };
    static Records parseRecords(std::string_view text);

    void browseWeb(int link) override;
    void weiboReadyPostline(int post) override;
    void fbReadyPostline(int post) override;
    void facebookLogin() override;
    void weiboLogin() override;
    void backKeyClicked() override;
    bool isFacebookLogined() override;
    void playVideo(int video, int mode) override;
    void gameCenterSignIn() override;
    void showLeaderboards() override;
    void showAchievements() override;
    void submitAchievement(int achievement) override;
    void enteredScore(int score, int board) override;

private:
    struct Video {
        int video;
        int mode;
        float remaining;
    };

    // What the background writer shares with the frame thread.
    struct Writer {
        std::mutex mutex;
        std::condition_variable wake, done;
        std::thread thread;
        bool stop = false, queued = false, busy = false, failed = false;
        Records job;     // the newest records handed over
        Records merged;  // what the last write held, other copies' records merged in
        bool mergedReady = false;
    };

    void load();
    void save();
    void writerLoop(Writer* w);
    void takeMerged();
    void finishVideo();
    bool spawn(const std::vector<std::string>& argv);
    void reapChildren(bool wait);

    std::string dataDir_;
    Launcher launcher_;
    std::function<void()> backKey_;
    std::deque<Video> videos_;
    std::map<int, int> scores_;
    std::set<int> achievements_;
    std::vector<pid_t> children_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace platform
