// Leaderboards and achievements. An achievement is also remembered in the
// settings store, so the game knows it was earned without asking the host.
#pragma once

class GameCenterPlatform {
public:
    static void onGameCenterSignIn();
    static void onShowLeaderboards();
    static void onShowAchievement();
    /// Sets the achievement's key ("achieve<k>") to 1, then reports it to the host.
    static void onSubmitAchievement(int achievement);
    /// Sends a score to board 0 to 6.
    static void onSubmitScore(int score, int board);

    /// The k of "achieve<k>" that achievement number n is kept under (1 to 14).
    static int achievementKeyNumber(int achievement);
};
