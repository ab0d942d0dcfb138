#include "progress/progress.h"
#include "progress/keys.h"
#include "progress/store.h"

#include "io/settings_store.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using namespace progress;

class Progress : public ::testing::Test {
protected:
    void SetUp() override { wisp::SettingsStore::shared().setPath(dir_.file("settings.txt")); }
    void TearDown() override { wisp::SettingsStore::shared().flush(); }
    TempDir dir_;
};

TEST(ProgressKeys, GlobalKeysAreFifteenDistinctNames) {
    std::set<std::string> names;
    for (const auto& k : kGlobalKeys) names.insert(k.name);
    EXPECT_EQ(names.size(), kGlobalKeys.size());
    EXPECT_STREQ(kGlobalKeys.front().name, "CurrentScene");
    EXPECT_STREQ(kGlobalKeys.back().name, "Mission-fbConnect");
}

TEST(ProgressKeys, LevelRecordKeysKeepTheDoubleUnderscore) {
    LevelRecordKeys r(7);
    EXPECT_EQ(r.base, "level_07_AuthData_");
    EXPECT_EQ(r.score, "level_07_AuthData__score");
    EXPECT_EQ(r.showInstruction, "level_07_AuthData__showInstruction");
    EXPECT_EQ(LevelRecordKeys(51).fansLock, "level_51_AuthData__fansLock");
}

TEST_F(Progress, RewritePassCreatesMissingKeysAndAppliesSubstitutions) {
    setInt(key::TotalScore, 1234);
    setBool(key::VideoIntro, true);
    ASSERT_FALSE(hasKey(key::UnlockBoss));
    rewriteGlobalKeys({{key::VideoCredit, 1}, {key::CurrentLevel, 4}});
    for (const auto& k : kGlobalKeys) EXPECT_TRUE(hasKey(k.name)) << k.name;
    EXPECT_EQ(getInt(key::TotalScore), 1234);
    EXPECT_TRUE(getBool(key::VideoIntro));
    EXPECT_TRUE(getBool(key::VideoCredit));
    EXPECT_EQ(getInt(key::CurrentLevel), 4);
    EXPECT_FALSE(getBool(key::UnlockBoss));
}

TEST_F(Progress, FirstStartWritesTheInitialValues) {
    setBool(key::MuteSound, true);
    setInt(key::CurrentScene, 4);
    initialiseFirstStart();
    EXPECT_TRUE(getBool(key::StoreInitialised));
    EXPECT_EQ(getInt(key::CurrentScene), 1);
    EXPECT_EQ(getInt(key::CurrentLevel), 0);
    EXPECT_FALSE(getBool(key::MuteSound));
}

// Every first-start value with its stored type, written out by name: a key stored with the
// wrong type (a bool as an int reads back the same) shows here as a different line in the file.
TEST_F(Progress, FirstStartWritesEveryValueWithItsType) {
    struct Expected {
        const char* line;  // type, key and value as the settings file holds them
    };
    const Expected table[] = {
        {"b\tpalliskCurrentData\t1"}, {"i\tCurrentScene\t1"}, {"i\tCurrentLevel\t0"},
        {"i\tTotalScore\t0"},         {"b\tMuteSound\t0"},    {"b\tfirstRun\t0"},
        {"b\tVideo-Intro\t0"},        {"b\tVideo-Boss\t0"},   {"b\tVideo-Bonus\t0"},
        {"b\tVideo-ConceptArt\t0"},   {"b\tVideo-Credit\t0"}, {"b\tCompleted-Bonus\t0"},
        {"b\tUnlock-Bonus\t0"},       {"b\tUnlock-Boss\t0"},  {"i\tMission-playHotAirBalloonNo\t0"},
        {"b\tMission-fbConnect\t0"},
    };
    // A store full of later values: first start must overwrite each of them.
    for (const char* b :
         {"MuteSound", "firstRun", "Video-Intro", "Video-Boss", "Video-Bonus", "Video-ConceptArt",
          "Video-Credit", "Completed-Bonus", "Unlock-Bonus", "Unlock-Boss", "Mission-fbConnect"})
        setBool(b, true);
    for (const char* i : {"CurrentScene", "CurrentLevel", "TotalScore", "Mission-playHotAirBalloonNo"})
        setInt(i, 9);

    initialiseFirstStart();
    ASSERT_TRUE(wisp::SettingsStore::shared().flush());

    std::ifstream in(wisp::SettingsStore::shared().path());
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    for (const Expected& e : table) EXPECT_TRUE(lines.count(e.line)) << e.line;
}

TEST_F(Progress, KeysWrittenByAnotherBuildSurviveALoadAndARewrite) {
    std::string file = dir_.write("old.txt",
                                  "wobbet-settings 1\n"
                                  "i\tTotalScore\t77\n"
                                  "i\tsomeFutureCounter\t5\n"
                                  "x\tfuture-kind\topaque\n"
                                  "end\n");
    wisp::SettingsStore::shared().setPath(file);
    rewriteGlobalKeys();
    wisp::SettingsStore::shared().flush();
    wisp::SettingsStore::shared().setPath(dir_.file("other.txt"));
    wisp::SettingsStore::shared().setPath(file);
    EXPECT_EQ(getInt(key::TotalScore), 77);
    EXPECT_EQ(getInt("someFutureCounter"), 5);
    EXPECT_TRUE(hasKey("future-kind"));
    EXPECT_TRUE(hasKey(key::FbConnect));
}

// The win bookkeeping of round n: a level record and the global keys, then
// the end-of-frame commit. Every key carries n so a reader can tell rounds apart.
void bookkeepingRound(int n) {
    LevelRecordKeys rec(1 + n % kLevelRecords);
    setBool(rec.base, true);
    setInt(rec.score, n);
    setInt(rec.stars, n % 4);
    setBool(rec.lock, true);
    setInt("round", n);
    rewriteGlobalKeys({{key::TotalScore, n}, {key::CurrentLevel, n}});
    wisp::SettingsStore::shared().endFrame();
}

TEST_F(Progress, KilledInTheMiddleOfBookkeepingKeepsOldOrNewValues) {
    std::string file = dir_.file("kill.txt");
    std::mt19937 rng(7);
    int lastSeen = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            wisp::SettingsStore& store = wisp::SettingsStore::shared();
            store.setPath(file);
            // Each round reports the round it handed to the writer and the newest one on disk.
            std::map<std::uint64_t, int> handed;
            int saved = 0;
            for (int n = getInt("round") + 1;; ++n) {
                bookkeepingRound(n);
                handed[store.handedWrite()] = n;
                while (!handed.empty() && handed.begin()->first <= store.savedWrite()) {
                    saved = handed.begin()->second;
                    handed.erase(handed.begin());
                }
                int report[2] = {n, saved};
                if (write(fds[1], report, sizeof report) != sizeof report) _exit(1);
            }
        }
        close(fds[1]);
        // The kill comes some time after the child's first round, not after its start, so that a
        // slow start (a loaded machine, a sanitizer's fork) still leaves it writing when killed.
        int committed = lastSeen, newest = lastSeen, n[2];
        if (read(fds[0], n, sizeof n) == sizeof n) newest = n[0], committed = std::max(committed, n[1]);
        usleep(std::uniform_int_distribution<int>(200, 6000)(rng));
        kill(child, SIGKILL);
        while (read(fds[0], n, sizeof n) == sizeof n) newest = n[0], committed = std::max(committed, n[1]);
        close(fds[0]);
        waitpid(child, nullptr, 0);

        wisp::SettingsStore reader(file);
        int round = reader.getInt("round");
        // The file holds a whole round: at least the last one on disk, at most the one being
        // handed over when killed.
        ASSERT_TRUE(round >= committed && round <= newest + 1)
            << round << " vs " << committed << ".." << newest;
        if (round > 0) {
            EXPECT_EQ(reader.getInt(key::TotalScore), round);
            EXPECT_EQ(reader.getInt(key::CurrentLevel), round);
            EXPECT_EQ(reader.getInt(LevelRecordKeys(1 + round % kLevelRecords).score), round);
        }
        lastSeen = round;
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
