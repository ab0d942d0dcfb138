// The bookkeeping of a won level on seeded settings stores: score, record,
// unlocking, and the statistics pass with what it asks of the host.
#include "progress/win_records.h"

#include "io/settings_store.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace progress;

// One level record as the store holds it.
struct Record {
    // Without other values a Record is present, open and not yet won. A true lock means the level
    // can be played and false means it is still shut, as the unlock cases below show. The case
    // tables and read() fill the fields by position, so their order must not change on its own.
    bool exists = true;
    int score = 0, stars = 0;
    bool lock = true, fans = false, showInstruction = false;
};

class WinRecords : public ::testing::Test {
protected:
    // The store is shared by the whole process, so each test points it at a file in its own
    // temporary directory. Records from one case then cannot show up in the next.
    void SetUp() override { wisp::SettingsStore::shared().setPath(dir_.file("settings.txt")); }
    // TearDown runs before dir_ is destroyed, so values still waiting are written while the
    // directory exists.
    void TearDown() override { wisp::SettingsStore::shared().flush(); }
    // Writes all six keys, so no value left by an earlier seed or pass shows through. With exists
    // false the base key is stored as false, which read() reports the same way as a key that is
    // missing.
    static void seed(int n, const Record& r) {
        const LevelRecordKeys k(n);
        setBool(k.base, r.exists);
        setInt(k.score, r.score);
        setInt(k.stars, r.stars);
        setBool(k.lock, r.lock);
        setBool(k.fansLock, r.fans);
        setBool(k.showInstruction, r.showInstruction);
    }
    static Record read(int n) {
        const LevelRecordKeys k(n);
        // The values go into Record by position. Swapping two of the same type would still compile
        // and make the comparisons check the wrong field.
        return {getBool(k.base), getInt(k.score),     getInt(k.stars),
                getBool(k.lock), getBool(k.fansLock), getBool(k.showInstruction)};
    }
    /// Records first..last won with `stars` stars and `score` each, fans flags cleared (won twice).
    static void seedWon(int first, int last, int score, int stars) {
        // A range that ends before it starts writes nothing. The ThreeStars case with all 51
        // records at three stars relies on that, since its remainder runs from 52 to 51.
        for (int n = first; n <= last; ++n) seed(n, {true, score, stars, true, false, false});
    }

    TempDir dir_;
};

// EXPECT lets all six comparisons run, so one failure shows every field that differs and not just
// the first.
void expectRecord(const Record& got, bool exists, int score, int stars, bool lock, bool fans,
                  bool showInstruction) {
    EXPECT_EQ(got.exists, exists);
    EXPECT_EQ(got.score, score);
    EXPECT_EQ(got.stars, stars);
    EXPECT_EQ(got.lock, lock);
    EXPECT_EQ(got.fans, fans);
    EXPECT_EQ(got.showInstruction, showInstruction);
}

// Writes down the host requests in order: "post 1 fb", "score 900 1", "achievement 6".
class Requests : public WinRequests {
public:
    void post(int post, bool byWeibo) override {
        calls.push_back("post " + std::to_string(post) + (byWeibo ? " weibo" : " fb"));
    }
    void submitScore(int score, int board) override {
        calls.push_back("score " + std::to_string(score) + " " + std::to_string(board));
    }
    // The stored key is what marks an achievement as earned for a later pass. It also makes the
    // order within one pass matter: a post that depends on the achievement being new has to be
    // decided before this call, or it would find the key already set.
    void submitAchievement(int achievement) override {
        // As the platform does: the key is kept before the host hears of it.
        setInt(achievementKey(achievementKeyNumber(achievement)), 1);
        calls.push_back("achievement " + std::to_string(achievement));
    }
    // Compares whole strings and ignores order and repeats, so "achievement 1" is not found in a
    // list that holds only "achievement 10".
    bool has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    std::vector<std::string> calls;
};

// Parameterised cases print as their name.
template <class Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds this overload through the case type's namespace and would otherwise print the
// raw bytes of the struct. The constraint keeps it away from types without a name member, such as
// Record.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// --- score ----------------------------------------------------------------

struct ScoreCase {
    const char* name;
    int intact, broken;
    float seconds;
    int score;
};

class WinScore : public ::testing::TestWithParam<ScoreCase> {};

// The expected scores fit 9000 for each intact star, less 5000 for each broken one, plus a time
// bonus of 30000 less 13 per second. Two intact and one broken star at 100 s give 18000 - 5000 +
// 28700 = 41700.
TEST_P(WinScore, StarsAndTime) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(winScore(c.intact, c.broken, c.seconds), c.score);
}

// The time cases sit at the edges of the bonus. At 1.5 s it is 30000 - 19.5 = 29980.5, cut to
// 29980; at 2307 s 9 points remain; at 2400 s it would be -1200 and counts as 0. That floor holds
// for the bonus alone: one intact and three broken stars at 3000 s end at 9000 - 15000 = -6000.
INSTANTIATE_TEST_SUITE_P(Cases, WinScore,
                         ::testing::Values(ScoreCase{"TwoIntactOneBrokenAt100s", 2, 1, 100.0f, 41700},
                                           ScoreCase{"ThreeIntactAtOnce", 3, 0, 0.0f, 57000},
                                           ScoreCase{"TimeBonusRoundsDown", 0, 0, 1.5f, 29980},
                                           ScoreCase{"TimeBonusAlmostGone", 1, 0, 2307.0f, 9009},
                                           ScoreCase{"TimeBonusNeverNegative", 0, 0, 2400.0f, 0},
                                           ScoreCase{"OneBrokenStarAlone", 0, 1, 2400.0f, -5000},
                                           ScoreCase{"BrokenOutweighIntact", 1, 3, 3000.0f, -6000}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the level record and the next one ------------------------------------

struct SaveCase {
    const char* name;
    Record before;
    int score, stars;
    Record after;
};

// WinRecords already derives from the GoogleTest base class, so the parameter comes from
// WithParamInterface. TestWithParam would bring in that base a second time.
class SaveRecord : public WinRecords, public ::testing::WithParamInterface<SaveCase> {};

// The showInstruction value stored before the win separates a first win from a later one. If it is
// true, the win clears it and leaves the fans flag alone; if it is already false, the win clears
// the fans flag. The seed must therefore come before the save.
TEST_P(SaveRecord, KeepsTheBestAndSettlesTheFansFlag) {
    const SaveCase& c = GetParam();
    seed(5, c.before);
    saveLevelRecord(5, c.score, c.stars);
    const Record& a = c.after;
    expectRecord(read(5), a.exists, a.score, a.stars, a.lock, a.fans, a.showInstruction);
}

// Score and stars are kept as two separate maxima, so a record can combine two different wins: 500
// points with 2 stars followed by 600 points with 1 star is stored as 600 with 2 stars. A first
// win of -5000 loses against the stored 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRecord,
    ::testing::Values(
        // The stage map made the record (no base key) with its instructions due: the fans flag stays.
        SaveCase{"FirstWinOfAShownRecord",
                 {false, 0, 0, true, true, true},
                 41700,
                 2,
                 {true, 41700, 2, true, true, false}},
        // Unlocked by the previous level's win.
        SaveCase{"FirstWinOfAnUnlockedRecord",
                 {true, 0, 0, true, true, true},
                 500,
                 1,
                 {true, 500, 1, true, true, false}},
        SaveCase{"LaterWinClearsTheFansFlag",
                 {true, 500, 1, true, true, false},
                 400,
                 0,
                 {true, 500, 1, true, false, false}},
        SaveCase{"BetterScoreAndStars",
                 {true, 500, 1, true, false, false},
                 9000,
                 3,
                 {true, 9000, 3, true, false, false}},
        SaveCase{"BetterScoreFewerStars",
                 {true, 500, 2, true, false, false},
                 600,
                 1,
                 {true, 600, 2, true, false, false}},
        SaveCase{"NegativeScoreNeverReplacesABetterOne",
                 {true, 0, 0, true, true, true},
                 -5000,
                 0,
                 {true, 0, 0, true, true, false}},
        // Nothing stored at all (a level started directly): created on the spot.
        SaveCase{"NothingStoredYet",
                 {false, 0, 0, false, false, false},
                 700,
                 3,
                 {true, 700, 3, true, false, false}}),
    [](const auto& p) { return std::string(p.param.name); });

struct UnlockCase {
    const char* name;
    int won;
    bool nextExists;
    Record next;  // stored before, when nextExists
    bool unlocked;
    Record after;
};

class UnlockNext : public WinRecords, public ::testing::WithParamInterface<UnlockCase> {};

// The following record is seeded only when the case asks for it, so that both creating a record
// and opening a stored one are covered. The return value tells whether there is a following
// record, not whether anything changed: an already won record still gives true.
TEST_P(UnlockNext, OpensTheFollowingRecord) {
    const UnlockCase& c = GetParam();
    if (c.nextExists) seed(c.won + 1, c.next);
    EXPECT_EQ(unlockNextRecord(c.won), c.unlocked);
    const Record& a = c.after;
    expectRecord(read(c.won + 1), a.exists, a.score, a.stars, a.lock, a.fans, a.showInstruction);
}

// Opening a stored record changes its lock and nothing else, so a cleared fans flag stays cleared.
// After record 51 nothing may be written: reading number 52 has to give false and 0 throughout,
// which is what missing keys read as.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockNext,
    ::testing::Values(
        UnlockCase{"NewRecordIsCreatedOpen", 1, false, {}, true, {true, 0, 0, true, true, true}},
        UnlockCase{"LockedRecordKeepsItsValues",
                   15,
                   true,
                   {true, 0, 0, false, false, true},
                   true,
                   {true, 0, 0, true, false, true}},
        UnlockCase{"WonRecordStaysAsItWas",
                   7,
                   true,
                   {true, 3000, 2, true, false, false},
                   true,
                   {true, 3000, 2, true, false, false}},
        UnlockCase{"FiftyOpensTheLastBonusLevel", 50, false, {}, true, {true, 0, 0, true, true, true}},
        UnlockCase{"LastRecordHasNoNext", 51, false, {}, false, {false, 0, 0, false, false, false}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- statistics -------------------------------------------------------------

TEST_F(WinRecords, FirstWinCreatesEveryRecordWithItsInstructionsDue) {
    seed(1, {true, 41700, 2, true, true, false});
    seed(2, {true, 0, 0, true, true, true});
    Requests requests;
    const WinStatistics s = winStatistics(1, 0, requests);
    EXPECT_EQ(s.totalScore, 41700);
    EXPECT_EQ(s.threeStarCount, 0);
    for (int n = 3; n <= kLevelRecords; ++n) {
        SCOPED_TRACE(n);
        // Locked, but a first start shows the instructions (record 16 holds the big-jump tutorial);
        // the fans flag is not written.
        expectRecord(read(n), true, 0, 0, false, false, true);
        EXPECT_FALSE(hasKey(LevelRecordKeys(n).fansLock));
    }
    EXPECT_EQ(requests.calls, (std::vector<std::string>{"score 41700 1", "score 41700 0"}));
}

// Records the pass created before it stopped writing the fans flag hold it set: they read as
// they were, and unlocking and winning them goes on from there.
TEST_F(WinRecords, RecordsCreatedByAnOlderPassKeepTheirFansFlag) {
    struct Case {
        const char* name;
        bool oldSave;  // the record was created with its fans flag set
        bool fansAfterUnlock, fansAfterFirstWin;
    };
    for (const Case& c :
         {Case{"made by this pass", false, false, false}, Case{"an old save", true, true, true}}) {
        SCOPED_TRACE(c.name);
        wisp::SettingsStore::shared().setPath(dir_.file(std::string(c.oldSave ? "old" : "new") + ".txt"));
        seedWon(11, 11, 100, 3);
        if (c.oldSave) seed(12, {true, 0, 0, false, true, true});  // else the pass creates it
        Requests requests;
        winStatistics(11, 0, requests);
        expectRecord(read(12), true, 0, 0, false, c.oldSave, true);
        unlockNextRecord(11);
        expectRecord(read(12), true, 0, 0, true, c.fansAfterUnlock, true);
        saveLevelRecord(12, 900, 1);
        expectRecord(read(12), true, 900, 1, true, c.fansAfterFirstWin, false);
        saveLevelRecord(12, 900, 1);
        EXPECT_FALSE(read(12).fans);  // a later win clears it either way
    }
}

TEST_F(WinRecords, LockedRecordsAddNothing) {
    seedWon(1, 3, 100, 3);
    // A false lock keeps record 4 out of both sums in spite of its 5000 points and three stars,
    // leaving 3 * 100 points and 3 records.
    seed(4, {true, 5000, 3, false, false, false});
    Requests requests;
    const WinStatistics s = winStatistics(3, 0, requests);
    EXPECT_EQ(s.totalScore, 300);
    EXPECT_EQ(s.threeStarCount, 3);
}

struct StageCase {
    const char* name;
    int wonFirst, wonLast;  // records won (fans flags clear, three stars, 100 each)
    int nextOpen;           // a record unlocked but not won (0: none)
    int record;             // the record just won
    bool connected, byWeibo, earnedBefore;
    std::vector<std::string> expected;  // in order; others may come between
    std::vector<std::string> absent;
};

class StageStatistics : public WinRecords, public ::testing::WithParamInterface<StageCase> {};

// The stages cover records 1 to 10, 11 to 20, 21 to 30 and 31 to 40, then the boss level 41 and
// the bonus levels 42 to 51. A case seeds the won records, opens the next one if asked, and runs a
// single pass for the record just won.
TEST_P(StageStatistics, EarnsWhatTheStageTableSays) {
    const StageCase& c = GetParam();
    seedWon(c.wonFirst, c.wonLast, 100, 3);
    if (c.nextOpen) seed(c.nextOpen, {true, 0, 0, true, true, true});
    setBool(key::FbConnect, c.connected);
    // Chooses the network a post goes to. It has an effect only when FbConnect is set as well,
    // since the cases without a connection expect no post.
    setBool(key::ConnectedByWeibo, c.byWeibo);
    // Stores the achievement as earned before the pass. The achievement is still requested again,
    // but its post is left out.
    if (c.earnedBefore) setInt(achievementKey(achievementKeyNumber(1)), 1);
    Requests requests;
    winStatistics(c.record, 0, requests);
    // The position only moves forward, so each expected request must come at or after the one
    // before it while others may lie between. After a missing one it stands at the end, and all
    // later ones are reported too.
    std::size_t at = 0;
    for (const std::string& e : c.expected) {
        while (at < requests.calls.size() && requests.calls[at] != e) ++at;
        EXPECT_LT(at, requests.calls.size()) << "missing or out of order: " << e;
    }
    for (const std::string& a : c.absent) EXPECT_FALSE(requests.has(a)) << a;
}

// Every won record holds 100 points, so the board scores can be counted off. In StageTwoBoard
// records 11 and 12 give 200 on board 2 and all twelve give 1200 on board 0. In BonusBoard records
// 42 to 45 give 400 on board 6 and the total is 4500.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageStatistics,
    ::testing::Values(
        StageCase{"StageOneComplete",
                  1,
                  10,
                  11,
                  10,
                  false,
                  false,
                  false,
                  {"score 1000 1", "achievement 1", "score 1000 0"},
                  {"post 1 fb"}},
        StageCase{"StageOneCompletePostsOnce",
                  1,
                  10,
                  11,
                  10,
                  true,
                  false,
                  false,
                  {"post 1 fb", "achievement 1"},
                  {}},
        StageCase{
            "StageOnePostGoesToWeibo", 1, 10, 11, 10, true, true, false, {"post 1 weibo"}, {"post 1 fb"}},
        StageCase{
            "StageOneCompletedBefore", 1, 10, 11, 10, true, false, true, {"achievement 1"}, {"post 1 fb"}},
        // Ten levels won but the next stage's first one still locked: not complete yet.
        StageCase{"StageOneNeedsTheNextRecordOpen",
                  1,
                  10,
                  0,
                  10,
                  true,
                  false,
                  false,
                  {"score 1000 1"},
                  {"achievement 1", "post 1 fb"}},
        // Only the stage of the record just won sends its score.
        StageCase{"StageTwoBoard",
                  1,
                  12,
                  13,
                  12,
                  false,
                  false,
                  false,
                  {"score 200 2", "score 1200 0"},
                  {"score 1000 1"}},
        StageCase{"StageThreeComplete",
                  1,
                  30,
                  31,
                  30,
                  true,
                  false,
                  false,
                  {"score 1000 3", "post 3 fb", "achievement 3", "score 3000 0"},
                  {}},
        // Stage 4's ten levels and the boss level open, but the completion needs the boss win itself.
        StageCase{"StageFourWaitsForTheBoss",
                  1,
                  40,
                  41,
                  40,
                  false,
                  false,
                  false,
                  {"score 1000 4"},
                  {"achievement 4"}},
        StageCase{"StageFourCompleteByTheBoss",
                  1,
                  41,
                  42,
                  41,
                  true,
                  false,
                  false,
                  {"achievement 4", "score 100 5", "post 5 fb"},
                  {"score 1000 4"}},
        StageCase{"BonusBoard", 1, 45, 46, 45, false, false, false, {"score 400 6", "score 4500 0"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WinRecords, BossPostGoesOutOnEveryBossWin) {
    seedWon(1, 41, 100, 3);
    setBool(key::FbConnect, true);
    // With the key for achievement 4 already stored, the stage 4 post is held back. The boss post
    // does not depend on that key, so it has to appear again.
    setInt(achievementKey(achievementKeyNumber(4)), 1);
    Requests requests;
    winStatistics(41, 0, requests);
    EXPECT_TRUE(requests.has("post 5 fb"));
    EXPECT_FALSE(requests.has("post 4 fb"));
}

struct BossHitCase {
    const char* name;
    int failedHits;
    bool earns;
};

class BossHits : public WinRecords, public ::testing::WithParamInterface<BossHitCase> {};

TEST_P(BossHits, SixFailedHitsEarnTheBossAchievement) {
    seedWon(1, 41, 100, 2);
    Requests requests;
    winStatistics(41, GetParam().failedHits, requests);
    EXPECT_EQ(requests.has("achievement 7"), GetParam().earns);
}

// The count has to be exactly six. Seven failed hits earn nothing, so a comparison with "at least
// six" would fail the last case.
INSTANTIATE_TEST_SUITE_P(Cases, BossHits,
                         ::testing::Values(BossHitCase{"None", 0, false}, BossHitCase{"Five", 5, false},
                                           BossHitCase{"Six", 6, true}, BossHitCase{"Seven", 7, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WinRecords, BossHitsCountOnlyOnTheBossLevel) {
    seedWon(1, 12, 100, 2);
    Requests requests;
    // Six hits would be enough on record 41, but record 12 is the one just won, so the count has
    // no effect.
    winStatistics(12, 6, requests);
    EXPECT_FALSE(requests.has("achievement 7"));
}

struct FansCase {
    const char* name;
    int fansFreeFirst, fansFreeLast;  // won twice (fans flag clear)
    int freshFirst, freshLast;        // unlocked, fans flag still set (0: none)
    int record;
    std::string achievement;
    bool earns;
};

class FansFree : public WinRecords, public ::testing::WithParamInterface<FansCase> {};

// The fresh records are seeded second because they overwrite part of the range won twice. In
// StageTwoOneShort records 1 to 20 are cleared first, then 15 gets its fans flag back, leaving
// nine of the ten that stage 2 needs. A freshFirst of 0 skips the loop.
TEST_P(FansFree, CountsRecordsWhoseFansFlagIsClear) {
    const FansCase& c = GetParam();
    seedWon(1, c.fansFreeLast, 100, 2);
    for (int n = c.freshFirst; c.freshFirst && n <= c.freshLast; ++n)
        seed(n, {true, 100, 2, true, true, false});
    Requests requests;
    winStatistics(c.record, 0, requests);
    EXPECT_EQ(requests.has(c.achievement), c.earns);
}

// The record just won counts as well as the flags. Records 31 to 40 are clear in both stage 4
// cases, yet achievement 11 comes only with record 41; likewise the bonus stage is clear in both
// of its cases, but achievement 13 waits for record 51.
INSTANTIATE_TEST_SUITE_P(
    Cases, FansFree,
    ::testing::Values(
        // Record 21 was just unlocked by winning 20: its fans flag is set, so ten of eleven count.
        FansCase{"StageTwo", 11, 20, 21, 21, 20, "achievement 9", true},
        FansCase{"StageTwoOneShort", 11, 20, 15, 15, 20, "achievement 9", false},
        FansCase{"StageThree", 21, 30, 31, 31, 30, "achievement 10", true},
        FansCase{"StageFourNeedsTheBossWin", 31, 40, 41, 41, 40, "achievement 11", false},
        FansCase{"StageFourByTheBoss", 31, 40, 41, 42, 41, "achievement 11", true},
        FansCase{"BossLevel", 41, 41, 42, 42, 41, "achievement 12", true},
        FansCase{"BonusNeedsTheLastLevelWon", 42, 51, 0, 0, 50, "achievement 13", false},
        FansCase{"BonusByTheLastLevel", 42, 51, 0, 0, 51, "achievement 13", true}),
    [](const auto& p) { return std::string(p.param.name); });

// The first win's pass makes every later record without a fans flag, so each counts as fans-free
// once it is unlocked: stage 2's fans achievement comes when the win of 19 unlocks 20, the tenth
// of its records. An old save whose pass set the flag on record 21 still earns it by the win of 20.
TEST_F(WinRecords, RecordsFromTheFirstWinsPassCountAsFansFreeOnceUnlocked) {
    struct Case {
        const char* name;
        bool oldSave;
        int won;  // records 11..won won twice, won + 1 just unlocked
        bool achievement;
    };
    const Case cases[] = {
        {"the win of 19 unlocks the tenth record", false, 19, true},
        {"the win of 20 unlocks the eleventh", false, 20, false},
        {"an old save, the win of 20", true, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wisp::SettingsStore::shared().setPath(dir_.file(std::string(c.name) + ".txt"));
        seed(1, {true, 100, 2, true, true, false});
        Requests first;
        winStatistics(1, 0, first);
        if (c.oldSave) setBool(LevelRecordKeys(21).fansLock, true);
        seedWon(1, c.won, 100, 2);
        unlockNextRecord(c.won);
        Requests requests;
        winStatistics(c.won, 0, requests);
        EXPECT_EQ(requests.has("achievement 9"), c.achievement);
    }
}

// The stored connect achievement adds 10000 to the two records' 200 points. Both the returned
// total and the score sent to board 0 must include it.
TEST_F(WinRecords, ConnectAchievementAddsToTheTotal) {
    seedWon(1, 2, 100, 1);
    setInt(achievementKey(achievementKeyNumber(0)), 1);
    Requests requests;
    EXPECT_EQ(winStatistics(2, 0, requests).totalScore, 10200);
    EXPECT_TRUE(requests.has("score 10200 0"));
}

struct ThreeStarCase {
    const char* name;
    int threeStarLast;  // records 1..threeStarLast with three stars, the rest of 1..51 with two
    bool connected, earnedBefore;
    bool unlockBonus;
    std::vector<std::string> present, absent;
};

class ThreeStars : public WinRecords, public ::testing::WithParamInterface<ThreeStarCase> {};

// The records split into a three-star part and a two-star rest, so the returned count must equal
// threeStarLast. All 51 are seeded, which leaves no record for the pass to create.
TEST_P(ThreeStars, AllMainLevelsOpenTheBonusStage) {
    const ThreeStarCase& c = GetParam();
    seedWon(1, c.threeStarLast, 100, 3);
    seedWon(c.threeStarLast + 1, kLevelRecords, 100, 2);
    setBool(key::FbConnect, c.connected);
    if (c.earnedBefore) setInt(achievementKey(achievementKeyNumber(6)), 1);
    Requests requests;
    const WinStatistics s = winStatistics(41, 0, requests);
    EXPECT_EQ(s.threeStarCount, c.threeStarLast);
    EXPECT_EQ(s.unlockBonus, c.unlockBonus);
    for (const auto& p : c.present) EXPECT_TRUE(requests.has(p)) << p;
    for (const auto& a : c.absent) EXPECT_FALSE(requests.has(a)) << a;
}

// Achievement 6 and the bonus stage need 41 three-star records, achievement 8 needs all 51. The 45
// case guards against testing for exactly 41. The post needs a connection and an achievement not
// yet earned, while the achievement itself is requested again in PostedBefore.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeStars,
    ::testing::Values(
        ThreeStarCase{"OneShort", 40, true, false, false, {}, {"achievement 6", "post 10 fb"}},
        ThreeStarCase{
            "AllFortyOne", 41, true, false, true, {"post 10 fb", "achievement 6"}, {"achievement 8"}},
        ThreeStarCase{"PostedBefore", 41, true, true, true, {"achievement 6"}, {"post 10 fb"}},
        ThreeStarCase{"NotConnected", 41, false, false, true, {"achievement 6"}, {"post 10 fb"}},
        // Bonus levels with three stars as well do not hide the complete main game.
        ThreeStarCase{"WithSomeBonusLevels", 45, false, false, true, {"achievement 6"}, {"achievement 8"}},
        ThreeStarCase{"Everything", 51, false, false, true, {"achievement 6", "achievement 8"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
