// A host that only writes down what it was asked, for tests and the headless
// runner. Calls are kept in arrival order as "name(arg, arg)".
#pragma once

#include "platform/host.h"

#include <string>
#include <vector>

namespace platform {

struct HostCall {
    std::string name;  // the Host operation, e.g. "playVideo"
    std::vector<int> args;

    /// "name(a, b)".
    std::string toString() const;
    bool operator==(const HostCall&) const = default;
};

class RecordingHost : public Host {
public:
    const std::vector<HostCall>& calls() const { return calls_; }
    /// Every call as "name(a, b)", in order.
    std::vector<std::string> callStrings() const;
    void clear() { calls_.clear(); }

    /// What isFacebookLogined answers (false until set).
    void setFacebookLogined(bool answer) { facebookLogined_ = answer; }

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
    void record(const char* name, std::vector<int> args = {});

    std::vector<HostCall> calls_;
    bool facebookLogined_ = false;
};

/// Notifications written down in arrival order: "videoFinished", "weiboLoginFinished",
/// "facebookLoginFinished", "gameActivityFinished".
class RecordingHostCallbacks : public HostCallbacks {
public:
    const std::vector<std::string>& events() const { return events_; }
    void clear() { events_.clear(); }

    void videoFinished() override { events_.emplace_back("videoFinished"); }
    void weiboLoginFinished() override { events_.emplace_back("weiboLoginFinished"); }
    void facebookLoginFinished() override { events_.emplace_back("facebookLoginFinished"); }
    void gameActivityFinished() override { events_.emplace_back("gameActivityFinished"); }

private:
    std::vector<std::string> events_;
};

}  // namespace platform
