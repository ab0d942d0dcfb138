// Web links, social log-ins and posts, and the back key, as the screens ask
// for them. Each call goes to the installed host; without one it does nothing.
#pragma once

class HTTPPlatform {
public:
    /// Opens web link 0 to 5.
    static void onBrowseWeb(int link);
    /// Posts message 1 to 5 or 10 to the Weibo timeline.
    static void onWeiboReadyPostline(int post);
    /// Posts message 1 to 5 or 10 to the Facebook timeline.
    static void onFBReadyPostline(int post);
    /// Starts a Facebook log-in; success comes back as the log-in notification.
    static void onFacebookLogin();
    /// Starts a Weibo log-in; success comes back as the log-in notification.
    static void onWeiboLogin();
    /// Hands the back key to the host.
    static void onBackBtnClicked();
    /// The host's answer; false without a host.
    static bool isFacebookLogined();
};
