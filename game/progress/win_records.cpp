#include "progress/win_records.h"

#include "base/log.h"
#include "progress/keys.h"
#include "progress/store.h"

#include <algorithm>
#include <cmath>

namespace progress {

namespace {

constexpr int kLastRecord = kLevelRecords;
/// The social-connect achievement: it is worth 10000 points on the total.
constexpr int kConnectAchievementKey = 9;
/// Achievement for every level of stages 1 to 4 and the boss level with three stars; key "achieve5".
constexpr int kAllMainThreeStars = 6;
constexpr int kAllThreeStars = 8;
constexpr int kAllMainThreeStarsPost = 10;
/// Boss: the hero landed powered balls while enemies were left this many times.
constexpr int kBossFailedHitsAchievement = 7;
constexpr int kBossFailedHits = 6;

/// A stage's part of the statistics pass. Records are record indexes; 0 means "none".
struct StageRow {
    int stage;  // 1 to 5; 0 is the boss level
    int countedFirst, countedLast;
    int summedFirst, summedLast;
    int board;
    /// Completion: the unlocked count that earns it (0: none), the post and achievement, and the record
    /// that must have just been won (0: any).
    int completionUnlocked, completionPost, completionAchievement, completionNeedsRecord;
    /// Fans: the fans-free count that earns it (0: none), the achievement, and the record that must
    /// have just been won (0: any).
    int fansFree, fansAchievement, fansNeedsRecord;
};

// The leaderboard of a stage takes the stage's score when the record just won is one of its summed records.
// clang-format off
constexpr StageRow kStages[] = {
    //  stage  counted  summed   board  completion        fans
    {1,     1, 11,   1, 10,   1,     11, 1, 1, 0,      0, 0, 0},
    {2,    11, 21,  11, 20,   2,     11, 2, 2, 0,     10, 9, 0},
    {3,    21, 31,  21, 30,   3,     11, 3, 3, 0,     10, 10, 0},
    {4,    31, 41,  31, 40,   4,     11, 4, 4, kBossRecord, 10, 11, kBossRecord},
    {0,    41, 41,  41, 41,   5,      0, 0, 0, 0,      1, 12, 0},
    {5,    42, 51,  42, 51,   6,      0, 0, 0, 0,     10, 13, kLastRecord},
};
// clang-format on

bool achievementEarned(int achievement) {
    return getInt(achievementKey(achievementKeyNumber(achievement))) == 1;
}

void postWhenConnected(WinRequests& requests, int post) {
    if (!getBool(key::FbConnect)) return;
    requests.post(post, getBool(key::ConnectedByWeibo));
}

}  // namespace

int winScore(int intactStars, int brokenStars, float playSeconds) {
    const int timeBonus = std::max(0, static_cast<int>(std::floor(30000.0 - 13.0 * playSeconds)));
    return 9000 * intactStars - 5000 * brokenStars + timeBonus;
}

void saveLevelRecord(int record, int score, int intactStars) {
    const LevelRecordKeys r(record);
    const int storedScore = getInt(r.score);
    const int storedStars = getInt(r.stars);
    bool fans = getBool(r.fansLock);
    const bool instructionPending = getBool(r.showInstruction);
    if (!getBool(r.base)) {
        setBool(r.base, true);
        fans = true;
    }
    if (!instructionPending) fans = false;
    setInt(r.score, std::max(score, storedScore));
    setInt(r.stars, std::max(intactStars, storedStars));
    setBool(r.lock, true);
    setBool(r.fansLock, fans);
    setBool(r.showInstruction, false);
}

bool unlockNextRecord(int record) {
    if (record < 1 || record >= kLastRecord) return false;
    const int next = record + 1;
    wisp::logLine("To Save and Unlock Next Level Data, level: %d", next);
    const LevelRecordKeys r(next);
    int score = getInt(r.score);
    int stars = getInt(r.stars);
    bool fans = getBool(r.fansLock);
    bool showInstruction = getBool(r.showInstruction);
    if (!getBool(r.base)) {
        setBool(r.base, true);
        score = 0;
        stars = 0;
        fans = true;
        showInstruction = true;
    }
    setInt(r.score, score);
    setInt(r.stars, stars);
    setBool(r.lock, true);
    setBool(r.fansLock, fans);
    setBool(r.showInstruction, showInstruction);
    return true;
}

WinStatistics winStatistics(int record, int failedBossHits, WinRequests& requests) {
    WinStatistics stats;
    if (getInt(achievementKey(kConnectAchievementKey)) == 1) stats.totalScore += 10000;
    int mainThreeStars = 0;  // records 1 to 41

    for (const StageRow& stage : kStages) {
        stats.stageScore = 0;
        stats.unlockedCount = 0;
        stats.fansFreeCount = 0;
        for (int n = stage.countedFirst; n <= stage.countedLast; ++n) {
            const LevelRecordKeys r(n);
            if (!getBool(r.base)) {
                // Created with its instructions due on its first start in every stage (the big-jump
                // tutorial is in stage 2). The fans flag is left unwritten: it reads false, and records
                // an older pass created with it set keep it until a win clears it.
                setBool(r.base, true);
                setBool(r.showInstruction, true);
                continue;
            }
            if (!getBool(r.lock)) continue;
            if (n >= stage.summedFirst && n <= stage.summedLast) {
                const int score = getInt(r.score);
                stats.totalScore += score;
                stats.stageScore += score;
                if (getInt(r.stars) > 2) {
                    ++stats.threeStarCount;
                    if (n <= kBossRecord) ++mainThreeStars;
                }
            }
            ++stats.unlockedCount;
            if (stage.stage != 1 && !getBool(r.fansLock)) ++stats.fansFreeCount;
        }

        if (record >= stage.summedFirst && record <= stage.summedLast)
            requests.submitScore(stats.stageScore, stage.board);
        if (stage.stage == 0) {
            if (record == kBossRecord) {
                postWhenConnected(requests, 5);
                if (failedBossHits == kBossFailedHits) requests.submitAchievement(kBossFailedHitsAchievement);
            }
        } else if (stage.completionUnlocked != 0 && stats.unlockedCount == stage.completionUnlocked &&
                   (stage.completionNeedsRecord == 0 || record == stage.completionNeedsRecord)) {
            // The post goes out once, the first time the stage is completed.
            if (!achievementEarned(stage.completionAchievement))
                postWhenConnected(requests, stage.completionPost);
            requests.submitAchievement(stage.completionAchievement);
        }
        if (stage.fansFree != 0 && stats.fansFreeCount == stage.fansFree &&
            (stage.fansNeedsRecord == 0 || record == stage.fansNeedsRecord)) {
            wisp::logLine("Game Center: Unlock 2nd");
            requests.submitAchievement(stage.fansAchievement);
        }
    }

    requests.submitScore(stats.totalScore, 0);
    wisp::logLine("Game Center: Total Levels Collected 3 Stars -- >> %d", stats.threeStarCount);
    wisp::logLine("CurrentScene: %d", getInt(key::CurrentScene));
    wisp::logLine("CurrentLevel: %d", getInt(key::CurrentLevel));
    wisp::logLine("totalScore: %d", stats.totalScore);

    // Counted over records 1 to 41 alone, so three-star bonus levels cannot hide a complete main game.
    if (mainThreeStars == kBossRecord) {
        if (!achievementEarned(kAllMainThreeStars)) postWhenConnected(requests, kAllMainThreeStarsPost);
        requests.submitAchievement(kAllMainThreeStars);
        stats.unlockBonus = true;
    }
    if (stats.threeStarCount == kLastRecord) requests.submitAchievement(kAllThreeStars);
    return stats;
}

}  // namespace progress
