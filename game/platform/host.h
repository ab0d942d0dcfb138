// The host application seen from the game.
//
// The phone host owns everything the game cannot do itself: video playback,
// web pages, social log-ins and posts, leaderboards and achievements, and the
// back key. The game reaches it through one process-wide `Host`; which one is
// installed (the JNI bridge, the desktop stand-in, a recording host in tests)
// is the application's choice. Without a host every request is dropped.
//
// The host answers through four notifications. They arrive on the main thread
// and go to the `HostCallbacks` the application installed at start-up; until
// then they are dropped as well.
#pragma once

namespace platform {

/// One virtual per host request; argument meanings belong to the calling screens.
class Host {
public:
    virtual ~Host() = default;

    virtual void browseWeb(int link) = 0;
    virtual void weiboReadyPostline(int post) = 0;
    virtual void fbReadyPostline(int post) = 0;
    virtual void facebookLogin() = 0;
    virtual void weiboLogin() = 0;
    virtual void backKeyClicked() = 0;
    /// False when the host cannot tell.
    virtual bool isFacebookLogined() = 0;
    /// The host answers with exactly one video-finished notification.
    virtual void playVideo(int video, int mode) = 0;
    virtual void gameCenterSignIn() = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    virtual void submitAchievement(int achievement) = 0;
    virtual void enteredScore(int score, int board) = 0;
};

/// The host's notifications back into the game.
class HostCallbacks {
public:
    virtual ~HostCallbacks() = default;

    virtual void videoFinished() = 0;
    virtual void weiboLoginFinished() = 0;
    virtual void facebookLoginFinished() = 0;
    /// The host activity is closing; the game ends its main loop.
    virtual void gameActivityFinished() = 0;
};

/// The installed host, or null. Not owned.
Host* currentHost();
/// Installs `host` (null removes it) and returns the one it replaces.
Host* installHost(Host* host);

/// The installed callbacks, or null. Not owned.
HostCallbacks* currentHostCallbacks();
/// Installs `callbacks` (null removes them) and returns the ones they replace.
HostCallbacks* installHostCallbacks(HostCallbacks* callbacks);

/// Forward one notification to the installed callbacks; nothing when none are installed.
void notifyVideoFinished();
void notifyWeiboLoginFinished();
void notifyFacebookLoginFinished();
void notifyGameActivityFinished();

/// Installs a host for the lifetime of a scope and puts the previous one back.
class ScopedHost {
public:
    explicit ScopedHost(Host* host) : previous_(installHost(host)) {}
    ~ScopedHost() { installHost(previous_); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* previous_;
};

/// The same for callbacks.
class ScopedHostCallbacks {
public:
    explicit ScopedHostCallbacks(HostCallbacks* callbacks) : previous_(installHostCallbacks(callbacks)) {}
    ~ScopedHostCallbacks() { installHostCallbacks(previous_); }
    ScopedHostCallbacks(const ScopedHostCallbacks&) = delete;
    ScopedHostCallbacks& operator=(const ScopedHostCallbacks&) = delete;

private:
    HostCallbacks* previous_;
};

}  // namespace platform
