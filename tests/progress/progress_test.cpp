/*
 * Checks the names of the stored progress keys and the two routines that write the global ones:
 * the rewrite pass and the first-start setup.
 */
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace progress;

// Collecting the names in a set makes a duplicate show up as a smaller size.
TEST(ProgressKeys, GlobalKeysAreFifteenDistinctNames) {
    std::set<std::string> names;
    for (const auto& k : kGlobalKeys) names.insert(k.name);
    EXPECT_EQ(names.size(), kGlobalKeys.size());
    EXPECT_STREQ(kGlobalKeys.front().name, "CurrentScene");
    EXPECT_STREQ(kGlobalKeys.back().name, "Mission-fbConnect");
}

// The base name already ends in an underscore and the field suffixes begin with another. Level
// numbers are padded to two digits, so 7 becomes 07.
TEST(ProgressKeys, LevelRecordKeysKeepTheDoubleUnderscore) {
    LevelRecordKeys r(7);
    EXPECT_EQ(r.base, "level_07_AuthData_");
    EXPECT_EQ(r.score, "level_07_AuthData__score");
    EXPECT_EQ(r.showInstruction, "level_07_AuthData__showInstruction");
    EXPECT_EQ(LevelRecordKeys(51).fansLock, "level_51_AuthData__fansLock");
}

// Existing values survive, substitutions are written over them, and a missing key such as
// UnlockBoss is created as false.
TEST(Progress, RewritePassCreatesMissingKeysAndAppliesSubstitutions) {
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

// Values set beforehand are overwritten: scene 4 becomes 1 and the mute flag is cleared.
TEST(Progress, FirstStartWritesTheInitialValues) {
    setBool(key::MuteSound, true);
    setInt(key::CurrentScene, 4);
    initialiseFirstStart();
    EXPECT_TRUE(getBool(key::StoreInitialised));
    EXPECT_EQ(getInt(key::CurrentScene), 1);
    EXPECT_EQ(getInt(key::CurrentLevel), 0);
    EXPECT_FALSE(getBool(key::MuteSound));
}

}  // namespace
