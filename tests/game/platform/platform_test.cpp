/*
 * Checks the static platform calls the game makes and the notifications that come back. Outgoing
 * calls reach whichever host is installed, and a recording host turns them into strings to
 * compare; incoming notifications go to the installed callbacks. Both are installed by scoped
 * objects, so the end of a block is what removes them, and the tests use that to compare behaviour
 * with and without a receiver. Achievements also set a key in the progress store, with or without
 * a host.
 */
#include "platform/game_center_platform.h"
#include "platform/host.h"
#include "platform/http_platform.h"
#include "platform/recording_host.h"
#include "platform/video_platform.h"
#include "progress/keys.h"
#include "progress/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The keys run from 1 to kAchievementKeys and sit in a store that outlasts a single case, so each
// case has to start from zeros.
void clearAchievementKeys() {
    for (int k = 1; k <= progress::kAchievementKeys; ++k) progress::setInt(progress::achievementKey(k), 0);
}

TEST(AchievementKeys, EachNumberSetsItsOwnKeyOnly) {
    struct Case {
        int achievement;
        int key;
    };
    // Numbers 9 to 13 map to the next key up, 0 to 8 follow no single rule, and the values tried
    // outside 0 to 13 fall back to key 1, which achievement 1 also uses.
    const Case cases[] = {
        {0, 9},  {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 7},  {6, 5},  {7, 8},  {8, 6},
        {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 1}, {-1, 1}, {99, 1},
    };
    RecordingHost host;
    ScopedHost installed(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE("achievement " + std::to_string(c.achievement));
        clearAchievementKeys();
        host.clear();
        GameCenterPlatform::onSubmitAchievement(c.achievement);
        for (int k = 1; k <= progress::kAchievementKeys; ++k)
            EXPECT_EQ(progress::getInt(progress::achievementKey(k)), k == c.key ? 1 : 0) << "achieve" << k;
        // The host still gets the original number, not the key's.
        EXPECT_THAT(host.callStrings(),
                    ElementsAre("submitAchievement(" + std::to_string(c.achievement) + ")"));
    }
}

TEST(AchievementKeys, KeptWithoutAHost) {
    ScopedHost none(nullptr);
    clearAchievementKeys();
    GameCenterPlatform::onSubmitAchievement(6);
    // Achievement 6 sets key 5; the literal name pins how that key is spelled in the store.
    EXPECT_EQ(progress::getInt("achieve5"), 1);
}

TEST(Facades, ReachTheRecordingHostInOrderWithTheirArguments) {
    RecordingHost host;
    ScopedHost installed(&host);
    HTTPPlatform::onBrowseWeb(3);
    HTTPPlatform::onWeiboReadyPostline(10);
    HTTPPlatform::onFBReadyPostline(2);
    HTTPPlatform::onFacebookLogin();
    HTTPPlatform::onWeiboLogin();
    HTTPPlatform::onBackBtnClicked();
    VideoPlatform::playVideo(13, 1, nullptr);
    GameCenterPlatform::onGameCenterSignIn();
    GameCenterPlatform::onShowLeaderboards();
    GameCenterPlatform::onShowAchievement();
    GameCenterPlatform::onSubmitScore(4200, 6);
    EXPECT_THAT(host.callStrings(),
                ElementsAre("browseWeb(3)", "weiboReadyPostline(10)", "fbReadyPostline(2)", "facebookLogin()",
                            "weiboLogin()", "backKeyClicked()", "playVideo(13, 1)", "gameCenterSignIn()",
                            "showLeaderboards()", "showAchievements()", "enteredScore(4200, 6)"));
}

TEST(Facades, FacebookAnswerComesFromTheHostAndIsFalseWithoutOne) {
    RecordingHost host;
    {
        ScopedHost installed(&host);
        EXPECT_FALSE(HTTPPlatform::isFacebookLogined());
        host.setFacebookLogined(true);
        EXPECT_TRUE(HTTPPlatform::isFacebookLogined());
    }
    EXPECT_FALSE(HTTPPlatform::isFacebookLogined());
    HTTPPlatform::onBrowseWeb(1);  // no host: dropped, no crash
    // Just the two login queries made while the host was installed; the query and the browse after
    // the block left no record.
    EXPECT_EQ(host.calls().size(), 2u);
}

TEST(HostCallbacksTest, NotificationsReachTheInstalledCallbacksOnly) {
    notifyVideoFinished();  // nothing installed yet: dropped
    RecordingHostCallbacks callbacks;
    {
        ScopedHostCallbacks installed(&callbacks);
        notifyVideoFinished();
        notifyWeiboLoginFinished();
        notifyFacebookLoginFinished();
        notifyGameActivityFinished();
    }
    notifyVideoFinished();
    // videoFinished was sent three times but is heard once, from inside the block.
    EXPECT_THAT(callbacks.events(), ElementsAre("videoFinished", "weiboLoginFinished",
                                                "facebookLoginFinished", "gameActivityFinished"));
    EXPECT_EQ(currentHostCallbacks(), nullptr);
}

}  // namespace
