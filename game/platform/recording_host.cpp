/*
 * Records host requests by sending each override through `record`, which appends the operation's
 * name and integer arguments to one list. The log-in query is answered from a flag the test sets.
 * No override sends a notification, so a test that needs a video to finish must raise that event
 * itself.
 */
#include "platform/recording_host.h"

namespace platform {

std::string HostCall::toString() const {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        // The separator goes before each argument but the first: arguments 3 and 0 give
        // "playVideo(3, 0)", and none give "backKeyClicked()".
        if (i) s += ", ";
        s += std::to_string(args[i]);
    }
    return s + ")";
}

std::vector<std::string> RecordingHost::callStrings() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.toString());
    return out;
}

void RecordingHost::record(const char* name, std::vector<int> args) {
    calls_.push_back(HostCall{name, std::move(args)});
}

void RecordingHost::browseWeb(int link) { record("browseWeb", {link}); }
void RecordingHost::weiboReadyPostline(int post) { record("weiboReadyPostline", {post}); }
void RecordingHost::fbReadyPostline(int post) { record("fbReadyPostline", {post}); }
void RecordingHost::facebookLogin() { record("facebookLogin"); }
void RecordingHost::weiboLogin() { record("weiboLogin"); }
void RecordingHost::backKeyClicked() { record("backKeyClicked"); }
bool RecordingHost::isFacebookLogined() {
    // Questions are recorded like commands, so they show up in expected call lists.
    record("isFacebookLogined");
    return facebookLogined_;
}
void RecordingHost::playVideo(int video, int mode) { record("playVideo", {video, mode}); }
void RecordingHost::gameCenterSignIn() { record("gameCenterSignIn"); }
void RecordingHost::showLeaderboards() { record("showLeaderboards"); }
void RecordingHost::showAchievements() { record("showAchievements"); }
void RecordingHost::submitAchievement(int achievement) { record("submitAchievement", {achievement}); }
void RecordingHost::enteredScore(int score, int board) { record("enteredScore", {score, board}); }

}  // namespace platform
