/*
 * Passes the screens' requests to the host installed at the moment of the call and drops them when
 * there is none. The count of unanswered videos and the stored achievement keys are kept on the
 * game's side.
 */
#include "platform/game_center_platform.h"
#include "platform/host.h"
#include "platform/http_platform.h"
#include "platform/video_platform.h"
#include "progress/keys.h"
#include "progress/store.h"

using platform::currentHost;

void HTTPPlatform::onBrowseWeb(int link) {
    if (auto* h = currentHost()) h->browseWeb(link);
}
void HTTPPlatform::onWeiboReadyPostline(int post) {
    if (auto* h = currentHost()) h->weiboReadyPostline(post);
}
void HTTPPlatform::onFBReadyPostline(int post) {
    if (auto* h = currentHost()) h->fbReadyPostline(post);
}
void HTTPPlatform::onFacebookLogin() {
    if (auto* h = currentHost()) h->facebookLogin();
}
void HTTPPlatform::onWeiboLogin() {
    if (auto* h = currentHost()) h->weiboLogin();
}
void HTTPPlatform::onBackBtnClicked() {
    if (auto* h = currentHost()) h->backKeyClicked();
}
bool HTTPPlatform::isFacebookLogined() {
    auto* h = currentHost();
    return h && h->isFacebookLogined();
}

namespace {
int gVideosPending = 0;
}

void VideoPlatform::playVideo(int video, int mode, RecipeScene* /*layer*/) {
    auto* h = currentHost();
    // Without a host nothing would answer the video, so it must not be counted.
    if (!h) return;
    // Counted first: if the host answered inside the call, `videoEnded` would find 0 and do
    // nothing, and the count would then stay at 1 with `playing` true.
    ++gVideosPending;
    h->playVideo(video, mode);
}
void VideoPlatform::videoEnded() {
    // An ending that arrives after `forgetPending` finds 0 and must not push the count to -1,
    // which would hide the next video from `playing`.
    if (gVideosPending > 0) --gVideosPending;
}
bool VideoPlatform::playing() { return gVideosPending > 0; }
void VideoPlatform::forgetPending() { gVideosPending = 0; }

void GameCenterPlatform::onGameCenterSignIn() {
    if (auto* h = currentHost()) h->gameCenterSignIn();
}
void GameCenterPlatform::onShowLeaderboards() {
    if (auto* h = currentHost()) h->showLeaderboards();
}
void GameCenterPlatform::onShowAchievement() {
    if (auto* h = currentHost()) h->showAchievements();
}

int GameCenterPlatform::achievementKeyNumber(int achievement) {
    return progress::achievementKeyNumber(achievement);
}

void GameCenterPlatform::onSubmitAchievement(int achievement) {
    // Kept even without a host: the screens read the key, not the host.
    progress::setInt(progress::achievementKey(achievementKeyNumber(achievement)), 1);
    // The host gets the achievement's own number, not the key number.
    if (auto* h = currentHost()) h->submitAchievement(achievement);
}

void GameCenterPlatform::onSubmitScore(int score, int board) {
    if (auto* h = currentHost()) h->enteredScore(score, board);
}
