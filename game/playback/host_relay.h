// HostRelay: stands between the host's notifications and the application
// while a session is recorded or replayed.
//
// A notification from the host is held until the next frame boundary, then
// passes the director's input observer (a journal records it by name) and
// reaches the application. Holding it makes recording and replaying deliver
// it at the same point of the frame. While a replay drives the session the
// host's own notifications are dropped: the journal holds the ones that count.
#pragma once

#include "platform/host.h"

#include <string>
#include <vector>

namespace playback {

class HostRelay : public platform::HostCallbacks {
public:
    ~HostRelay() override;

    /// Takes the place of the installed callbacks (the application's), once they are installed.
    void attach();
    /// Whether the host's own notifications are dropped.
    void setDropLive(bool drop) { dropLive_ = drop; }
    /// Delivers the held notifications (frame boundary).
    void flush();
    /// Delivers one notification by its journal name; false for an unknown name.
    bool deliver(const std::string& name);

    /// The journal names: "video-finished", "weibo-login-finished", "facebook-login-finished",
    /// "activity-finished".
    static const std::vector<std::string>& names();

    void videoFinished() override { hold(0); }
    void weiboLoginFinished() override { hold(1); }
    void facebookLoginFinished() override { hold(2); }
    void gameActivityFinished() override { hold(3); }

private:
    void hold(int which);

    platform::HostCallbacks* target_ = nullptr;
    bool dropLive_ = false;
    std::vector<int> held_;
};

}  // namespace playback
