// What a won level does to the stored progress: the score of the run, the
// level's best record, the record a win unlocks, and the statistics over
// every stage with the leaderboard scores, achievements and posts they earn.
//
// Everything here reads and writes the settings store at once; requests for
// the host go to a `WinRequests` the caller supplies, in the order they are
// made, so the level can pass them on and tests can list them.
#pragma once

namespace progress {

/// Score of a won run: 9000 per intact star, -5000 per broken one, plus a time bonus that starts
/// at 30000 and falls by 13 a second until it reaches 0. Negative when broken stars outweigh it.
int winScore(int intactStars, int brokenStars, float playSeconds);

/// Keeps the better score and star count of record `record` (1 to 51), marks it unlocked and its
/// instructions seen. A first win keeps the fans flag; a win after the instructions were seen clears it.
void saveLevelRecord(int record, int score, int intactStars);

/// Unlocks the record after `record`, creating it when it does not exist yet. False (and nothing
/// written) for the last record.
bool unlockNextRecord(int record);

/// Where the statistics pass sends what it earns.
class WinRequests {
public:
    virtual ~WinRequests() = default;
    /// A timeline post; only made while the social-connect mission is done.
    virtual void post(int post, bool byWeibo) = 0;
    virtual void submitScore(int score, int board) = 0;
    /// Must also mark the achievement's key as earned (the platform's submit does).
    virtual void submitAchievement(int achievement) = 0;
};

struct WinStatistics {
    /// Sum of the best scores of the unlocked levels, plus 10000 for the social-connect achievement.
    int totalScore = 0;
    /// The last stage's sum, unlocked count and fans-free count (each stage starts them at 0).
    int stageScore = 0;
    int unlockedCount = 0;
    int fansFreeCount = 0;
    /// Unlocked levels of stages 1 to 5 and the boss level with three stars.
    int threeStarCount = 0;
    /// Every level of stages 1 to 4 and the boss level has three stars: the bonus stage opens.
    bool unlockBonus = false;
};

/// The statistics pass after winning record `record`: creates every record not yet created (base key
/// and instructions due; its fans flag stays unwritten, so it counts as fans-free once unlocked), sums the
/// stages, and sends the stage and total scores, achievements and posts the win earned.
/// `failedBossHits`: balls that hit the boss while enemies were left, in this run.
WinStatistics winStatistics(int record, int failedBossHits, WinRequests& requests);

}  // namespace progress
