// Losing and winning a level: play halts once, the records and global keys
// are written, the host hears of scores, and the level leaves through its
// class's operations after the delays.
#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "base/log.h"
#include "core/create.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "objects/game_actor.h"
#include "objects/game_star.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/label.h"
#include "render/sprite.h"
#include "scenes/language.h"
#include "scenes/level/loss_caption.h"
#include "scenes/level/plain_level.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace key = progress::key;

// Turns the delays in these tests into whole frames for runSeconds.
constexpr int kFramesPerSecond = 60;

// A level that counts its frames and how it leaves instead of leaving.
class OutcomeLevel : public PlainLevel {
public:
    static OutcomeLevel* create(const Setup& setup) {
        auto* level = new OutcomeLevel(setup);
        return wisp::finishCreate(level, level->init());
    }
    // Counts before handing on, so the number rises even if the base update returns early. A
    // steady count therefore means the level is no longer being updated at all.
    void update(float dt) override {
        ++frames;
        PlainLevel::update(dt);
    }
    // The three leaving operations only count. The scene stays in place, so a test can still read
    // the level after the delay, and leaving twice would show as 2.
    void menu_restart() override { ++restarts; }
    void menu_quit() override { ++quits; }
    void menu_quit_level_1() override { ++quitsToStageOne; }

    int frames = 0, restarts = 0, quits = 0, quitsToStageOne = 0;

private:
    explicit OutcomeLevel(const Setup& setup) : PlainLevel(setup) {}
};

// Parameterised cases print as their name.
template <class Case>
requires requires(const Case& c) { c.name; }
// GoogleTest finds this through argument-dependent lookup, because the case types live in the same
// unnamed namespace. The constraint limits it to types with a `name` member, so other values print
// as usual.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Shared ground for the win and loss tests: each one starts a headless runner on its own
// directory, builds a level with start(), and then calls its end-of-level methods directly.
// Results are read from the level's counters, the progress keys, and the recorded host and audio
// calls.
class Outcome : public ::testing::Test {
protected:
    void SetUp() override { runner_ = startScreenRunner(dir_); }
    void TearDown() override {
        // The runner is dropped by hand so that the flush comes after it has gone but while `dir_`
        // still exists; the fixture's members are destroyed only after TearDown.
        runner_.reset();
        wisp::SettingsStore::shared().flush();
    }

    // The plain map has no hero of its own: `withHero` gives it one, as a map with a hero would have.
    OutcomeLevel* start(int record, bool withHero = true, bool hasBoss = false) {
        PlainLevel::Setup setup;
        // Records are numbered five below levels: start(1) builds level number 6 and its win is
        // written under LevelRecordKeys(1).
        setup.levelNumber = record + 5;
        setup.hasBoss = hasBoss;
        level_ = OutcomeLevel::create(setup);
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level_));
        // The level is not ready as soon as its scene runs. Waiting for `worldNode` comes first
        // because addHero needs the physics world and the tiled map.
        EXPECT_TRUE(runner_->runUntil([&] { return level_->worldNode != nullptr; }, 200));
        EXPECT_TRUE(level_->winRefused);
        if (withHero) {
            addHero({100, 120});
            // The refusal was set while the map was built without a hero, and adding one later
            // does not lift it. It has to be cleared by hand, or no gameWin() in these tests would
            // count.
            level_->winRefused = false;
        }
        return level_;
    }
    void addHero(wisp::Vec2 at) {
        GameActor* a = GameActor::create();
        a->gameArea = level_;
        a->actorKind = GameActor::kKindHero;
        // A static body is not moved by gravity or contacts, so the hero stays where the test put
        // him.
        a->bodyDef.type = b2_staticBody;
        // Box2D works in metres while the tests give points, hence the division.
        a->bodyDef.position = {at.x / kPointsPerMetre, at.y / kPointsPerMetre};
        // Must be set before CreateBody, which copies the definition; a later change to `bodyDef`
        // would not reach the body.
        a->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(a);
        a->body = level_->world->CreateBody(&a->bodyDef);
        a->sprite = wisp::Sprite::create(wisp::Rect(0, 0, 10, 10), wisp::Color3B{255, 0, 0});
        level_->tiledMap->addChild(a->sprite, 5);
        level_->hero = a;
    }
    // The star goes straight into the level's list whatever its flags are, so a test can set up
    // eaten and broken stars without playing. The win counts the two kinds separately.
    void addStar(bool eaten, bool broken) {
        GameStar* star = GameStar::create();
        star->eaten = eaten;
        star->broken = broken;
        level_->collectedStars.pushBack(star);
    }
    // The cast drops a fraction of a frame. 2.0 seconds are 120 frames and 0.2 seconds are 12.
    void runSeconds(float seconds) { runner_->runFrames(static_cast<int>(seconds * kFramesPerSecond)); }
    // Compares the whole recorded call, arguments included, so a wrong score or board number gives
    // 0.
    int hostCalls(const std::string& call) const {
        auto calls = host_.callStrings();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Compares only the start of each call, so arguments after the file name do not matter, and a
    // bare "playEffect" counts every effect played.
    int audioCalls(const std::string& prefix) const {
        const auto& calls = runner_->recordedAudio()->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    TempDir dir_;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    platform::RecordingHost host_;
    // Declared after `host_`, whose address it takes. Members are destroyed in reverse order, so
    // it goes before the host it points to.
    platform::ScopedHost installedHost_{&host_};
    // A plain pointer that start() overwrites; the fixture does not delete the level.
    OutcomeLevel* level_ = nullptr;
};

TEST_F(Outcome, GameOverTwiceRunsOnceAndRestartsAfterItsDelay) {
    OutcomeLevel* level = start(1);
    // With this flag set, the loss must send the zoom back to the close view, which the zoomTarget
    // check below confirms.
    level->aimZoomFromClose = true;
    level->aimCharging = true;
    level->gameOver("caught");
    // A different reason on the second call shows which one counted: the outcome must still say
    // "caught".
    level->gameOver("drowned");
    EXPECT_TRUE(level->playHalted);
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Lost);
    EXPECT_EQ(level->outcome.reason, "caught");
    EXPECT_FLOAT_EQ(level->camera.zoomTarget, GameArea2D::kCloseZoom);
    EXPECT_FALSE(level->aimCharging);
    EXPECT_TRUE(level->releaseConsumed);

    // The two runs bracket the delay: no restart after 120 frames, exactly one by frame 132.
    runSeconds(2.0f);
    EXPECT_EQ(level->restarts, 0);
    const int frames = level->frames;
    runSeconds(0.2f);
    EXPECT_EQ(level->restarts, 1);
    EXPECT_GT(level->frames, frames) << "a loss keeps the world and the camera running";
    // Well past the delay, so a second restart queued by the second gameOver() would show up here.
    runSeconds(3.0f);
    EXPECT_EQ(level->restarts, 1);
    EXPECT_EQ(level->quits, 0);
    EXPECT_FALSE(progress::hasKey(progress::LevelRecordKeys(1).score));
}

TEST_F(Outcome, WinAfterALossChangesNothing) {
    // The catch that ends the level can also empty the enemy list; the win test then runs too.
    OutcomeLevel* level = start(1);
    level->gameOver("caught");
    level->gameWin();
    const int frames = level->frames;
    // 150 frames, longer than the restart delay, so a quit wrongly queued by the win would have
    // had time to run as well.
    runSeconds(2.5f);
    EXPECT_GT(level->frames, frames) << "the frame must not stop before the restart";
    EXPECT_EQ(level->restarts, 1);
    EXPECT_EQ(level->quits, 0);
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Lost);
    EXPECT_FALSE(progress::hasKey(progress::LevelRecordKeys(1).score));
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(Outcome, WinScoresSavesUnlocksAndLeavesForTheStageMap) {
    // The stage map showed record 1 (no base key yet, instructions due).
    const progress::LevelRecordKeys one(1), two(2);
    // Written before start(), so the level finds the keys as the map would have left them.
    progress::setBool(one.lock, true);
    progress::setBool(one.fansLock, true);
    progress::setBool(one.showInstruction, true);
    OutcomeLevel* level = start(1);
    addStar(true, false);
    addStar(true, false);
    addStar(false, true);
    level->playTime = 100.0f;
    wisp::LogCapture log;

    level->gameWin();
    // The second call must do nothing. The counts of exactly 1 below, for the log line, the host
    // calls and the sound, depend on that.
    level->gameWin();
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Won);
    EXPECT_EQ(level->outcome.stars, 2);
    EXPECT_EQ(level->outcome.score, 41700);
    EXPECT_TRUE(log.contains("Level:1    star(ok):2     star(broken):1     score:41700"));
    EXPECT_EQ(log.count("To Save and Unlock Next Level Data, level: 2"), 1);
    EXPECT_EQ(progress::getInt(one.score), 41700);
    EXPECT_EQ(progress::getInt(one.stars), 2);
    EXPECT_TRUE(progress::getBool(one.fansLock));
    EXPECT_FALSE(progress::getBool(one.showInstruction));
    EXPECT_TRUE(progress::getBool(two.base));
    // The win opens the next record as well as writing its own: both keys of record 2 were absent
    // before.
    EXPECT_TRUE(progress::getBool(two.lock));
    EXPECT_EQ(progress::getInt(key::TotalScore), 41700);
    EXPECT_EQ(level->statTotalScore, 41700);
    EXPECT_EQ(level->recordIndex, 1);
    EXPECT_EQ(hostCalls("enteredScore(41700, 1)"), 1);
    // Two posts with the same number, because this is the only record with a score and so the
    // total equals it.
    EXPECT_EQ(hostCalls("enteredScore(41700, 0)"), 1);
    EXPECT_EQ(audioCalls("playEffect Media/mp3/soundfx/actor/actor_09.mp3"), 1);
    // The x of the hero that start() placed at {100, 120}: a win focuses on him.
    EXPECT_FLOAT_EQ(level->endFocusPoint.x, 100.0f);

    // A win stops the frame; the win animations and the delayed quit still run.
    const int frames = level->frames;
    // The quit falls between frame 102 and frame 114 after the win. The frame count stays still
    // meanwhile, so the delay cannot be driven by the level's own update.
    runSeconds(1.7f);
    EXPECT_EQ(level->frames, frames);
    EXPECT_EQ(level->quits, 0);
    runSeconds(0.2f);
    EXPECT_EQ(level->quits, 1);
    EXPECT_EQ(level->quitsToStageOne, 0);
    EXPECT_EQ(level->restarts, 0);
}

TEST_F(Outcome, MutedWinPlaysNoSound) {
    // Set before the level starts, so the setting is in place whenever the level reads it.
    progress::setBool(key::MuteSound, true);
    OutcomeLevel* level = start(3);
    level->gameWin();
    EXPECT_EQ(audioCalls("playEffect"), 0);
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Won);
}

struct LeaveCase {
    const char* name;
    int record;
    bool hasBoss;
    // Which of the two quit operations the win must use; the test expects the other one to stay at
    // 0.
    bool toStageOne;
    const char* sound;
};

class WinLeaves : public Outcome, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(WinLeaves, ThroughTheLevelClass) {
    const LeaveCase& c = GetParam();
    OutcomeLevel* level = start(c.record, true, c.hasBoss);
    level->gameWin();
    // Longer than the win delay, which ends within 1.9 seconds, so the level has left by now.
    runSeconds(2.0f);
    EXPECT_EQ(level->quitsToStageOne, c.toStageOne ? 1 : 0);
    EXPECT_EQ(level->quits, c.toStageOne ? 0 : 1);
    EXPECT_EQ(audioCalls(std::string("playEffect ") + c.sound), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinLeaves,
    ::testing::Values(LeaveCase{"StageFourLast", 40, false, false, "Media/mp3/soundfx/actor/actor_09.mp3"},
                      LeaveCase{"Boss", 41, true, true, "Media/mp3/soundfx/actor/actor_win_boss.mp3"},
                      LeaveCase{"FirstBonus", 42, false, false, "Media/mp3/soundfx/actor/actor_09.mp3"},
                      LeaveCase{"LastBonus", 51, false, true, "Media/mp3/soundfx/actor/actor_09.mp3"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Outcome, BossWinRunsAfterTheBossHandlingHaltedPlay) {
    OutcomeLevel* level = start(41, true, true);
    level->failedBossHits = 6;
    // Play is already halted here, and that makes the plain gameWin() below do nothing.
    // gameBossWin() must still get through in the same state.
    level->playHalted = true;  // the boss's life ran out
    level->gameWin();
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::None);
    level->gameBossWin();
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Won);
    EXPECT_EQ(hostCalls("submitAchievement(7)"), 1);
    EXPECT_EQ(hostCalls("enteredScore(" + std::to_string(level->outcome.score) + ", 5)"), 1);
}

struct FlagCase {
    const char* name;
    int currentScene;
    // The flag's value before the win. A win in scene 1 leaves it as it was, true or false, while
    // scenes 3 and 40 turn it on.
    bool conceptArtBefore;
    bool conceptArt;
};

class WinGlobalFlags : public Outcome, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(WinGlobalFlags, ConceptArtFromStageThreeAndTheBossKeyLeftToTheMap) {
    const FlagCase& c = GetParam();
    progress::setInt(key::CurrentScene, c.currentScene);
    progress::setBool(key::VideoConceptArt, c.conceptArtBefore);
    OutcomeLevel* level = start(5);
    level->gameWin();
    EXPECT_EQ(progress::getBool(key::VideoConceptArt), c.conceptArt);
    // Only the stage-1 map, entered from the boss win, unlocks the boss level.
    EXPECT_FALSE(progress::getBool(key::UnlockBoss));
    // Looks at presence, not value, so a flag that is still false must have a key too.
    for (const auto& k : progress::kGlobalKeys) EXPECT_TRUE(progress::hasKey(k.name)) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WinGlobalFlags,
                         ::testing::Values(FlagCase{"StageOne", 1, false, false},
                                           FlagCase{"StageOneAfterStageThree", 1, true, true},
                                           FlagCase{"StageThree", 3, false, true},
                                           FlagCase{"PastTheOldBossRule", 40, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Outcome, MapWithoutAHeroIsRefused) {
    // Opened before start(), because the refusal is logged while the level is being built.
    wisp::LogCapture log;
    OutcomeLevel* level = start(7, false);
    EXPECT_TRUE(log.contains("the map has no hero, so the level cannot be won and writes no record"));
    // A test or a late builder may give it one: it still may not write records.
    addHero({50, 50});
    // The hero now exists but `winRefused` is still set, since only start() clears it and it was
    // told not to add a hero. The refused win must leave play running and write neither record 7
    // nor the next one.
    level->gameWin();
    runSeconds(2.0f);
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::None);
    EXPECT_EQ(level->quits, 0);
    EXPECT_FALSE(level->playHalted);
    EXPECT_FALSE(progress::hasKey(progress::LevelRecordKeys(7).base));
    EXPECT_FALSE(progress::hasKey(progress::LevelRecordKeys(8).base));
    EXPECT_FALSE(progress::hasKey(key::TotalScore));
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(Outcome, NumberWithoutARecordIsRefused) {
    // This level has a hero and its refusal is lifted, so only the record number can stop the win.
    OutcomeLevel* level = start(60);
    level->gameWin();
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::None);
    EXPECT_FALSE(progress::hasKey(key::TotalScore));
}

// --- why a loss happened ------------------------------------------------------------

struct LossCase {
    const char* name;
    const char* reason;
    const char* locale;
    const char* words;
    float lostAtY;  // design points: where on the screen the level was lost
    // The caption takes the half of the 320-point screen away from the loss: lost at y 60 it sits
    // above the middle, at 200 below. A loss exactly at 160 puts it below.
    bool high;      // the caption goes above it
};

class LossSays : public Outcome, public ::testing::WithParamInterface<LossCase> {
protected:
    void TearDown() override {
        // The locale is shared by the whole process, so it is put back even after a failed case,
        // or later tests would read another language.
        language::setLocale("en");
        Outcome::TearDown();
    }
};

// The words for the reason in the player's language, readable (white on a dark band) from the
// loss until the level starts again, clear of where it happened; the restart keeps its time.
TEST_P(LossSays, WhyTheLevelIsLostUntilItStartsAgain) {
    const LossCase& c = GetParam();
    ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
    language::setLocale(c.locale);
    OutcomeLevel* level = start(1);
    level->winRefused = true;  // the plain map has no enemy: it would be won at the first frame
    // The cover would hide the level, and the pixel read below has to show the level itself for
    // the band to be compared with.
    level->frontCover->setVisible(false);
    runner_->runFrames(1);
    const wisp::Color4B before = runner_->pixelAt({4, c.high ? 234.0f : 64.0f});
    // The focus point is in the level's coordinates, so the screen point is converted. It has to
    // be set before gameOver(), as the caption is placed by it.
    level->endFocusPoint = level->convertTouchCoord({240, c.lostAtY});
    level->gameOver(c.reason);
    runSeconds(0.6f);

    wisp::Node* caption = level->getChildByTag(loss_caption::kTag);
    ASSERT_NE(caption, nullptr);
    auto* words = dynamic_cast<wisp::Label*>(loss_caption::wordsOf(caption));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), c.words);
    EXPECT_EQ(words->getDisplayedOpacity(), 255);
    const wisp::Rect box = words->getBoundingBox();
    EXPECT_GT(box.size.width, 40.0f);
    EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= 480) << "the words fit the screen";
    EXPECT_EQ(box.midY() > 160, c.high);
    EXPECT_GT(std::abs(box.midY() - c.lostAtY), 40.0f) << "clear of where the level was lost";
    if (const char* dir = std::getenv("WOBBET_SHOTS"))
        runner_->screenshot(std::string(dir) + "/loss_" + c.name + ".png");

    // The band darkens the level beside the words; the words are light on it.
    const wisp::Color4B band = runner_->pixelAt({4, box.midY()});
    // Compares the sums of the three channels: a level pixel summing to 600 must fall below 450
    // under the band.
    EXPECT_LT(band.r + band.g + band.b, (before.r + before.g + before.b) * 3 / 4);
    int brightest = 0;
    for (float x = box.minX(); x < box.maxX(); x += 0.5f) {
        const wisp::Color4B p = runner_->pixelAt({x, box.midY()});
        // Taking the weakest channel means that only near-white scores high; pure red would count
        // as 0. Half-point steps keep thin strokes from being skipped.
        brightest = std::max(brightest, std::min({int(p.r), int(p.g), int(p.b)}));
    }
    EXPECT_GT(brightest, 200);

    // Together with the 0.6 seconds above this makes 120 frames, the last point at which the
    // restart test still sees no restart.
    runSeconds(1.4f);
    EXPECT_EQ(level->restarts, 0);
    EXPECT_EQ(words->getDisplayedOpacity(), 255) << "still there just before the restart";
    runSeconds(0.2f);
    EXPECT_EQ(level->restarts, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, LossSays,
    ::testing::Values(LossCase{"Caught", "caught", "en", "Caught by a monster!", 160, false},
                      LossCase{"TrappedLow", "trapped", "en", "Wobbet fell into a trap!", 60, true},
                      LossCase{"Drowned", "drowned", "en", "Wobbet fell into the water!", 200, false},
                      LossCase{"Fell", "fell", "en", "Wobbet missed his landing!", 100, true},
                      LossCase{"Struck", "struck", "en", "Struck by the boss's hand!", 300, false},
                      LossCase{"Unwinnable", "unwinnable", "en", "No way is left to trap every monster!", 160,
                               false},
                      LossCase{"CaughtJapanese", "caught", "ja", "モンスターにつかまった！", 160, false},
                      LossCase{"StruckKorean", "struck", "ko_KR", "보스의 손에 맞았어요!", 40, true},
                      LossCase{"DrownedTraditional", "drowned", "zh_TW", "Wobbet 掉進水裡了！", 160, false},
                      LossCase{"FellSimplified", "fell", "zh_CN", "Wobbet 没跳好，摔下去了！", 160, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LossWords, EachReasonHasItsOwnInEveryLanguageAndOthersNone) {
    const char* const reasons[] = {"caught", "trapped", "drowned", "fell", "struck", "unwinnable"};
    for (int code : {language::kEnglish, language::kTraditionalChinese, language::kSimplifiedChinese,
                     language::kKorean, language::kJapanese}) {
        SCOPED_TRACE(code);
        std::set<std::string> seen;
        for (const char* reason : reasons) {
            const std::string text = loss_caption::textOf(reason, code);
            EXPECT_FALSE(text.empty()) << reason;
            if (code != language::kEnglish) {
                // Catches a missing translation that falls back to English.
                EXPECT_NE(text, loss_caption::textOf(reason, language::kEnglish));
            }
            // The set drops duplicates, so two reasons sharing a text would leave 5 entries
            // instead of 6.
            seen.insert(text);
        }
        EXPECT_EQ(seen.size(), std::size(reasons)) << "each reason says something of its own";
        EXPECT_EQ(loss_caption::textOf("", code), "");
        EXPECT_EQ(loss_caption::create("", code, {240, 160}), nullptr);
    }
    EXPECT_EQ(loss_caption::textOf("caught", 5), loss_caption::textOf("caught", language::kEnglish))
        << "a code without texts of its own reads English";
}

// Whether every enemy left can still be trapped: the counts that decide it.
TEST(TrapsLeft, SaysWhetherEveryEnemyCanStillBeTrapped) {
    const struct {
        const char* what;
        // The five counts are guards, fliers, blinkers, traps and fly traps, in that order. With
        // {1, 1, 1, 2, 0} the flier and the blinker meet, which removes the flier and leaves two
        // enemies for two traps. A spare trap matters only while a blinker is left: {0, 0, 1, 1,
        // 0} can be won, {0, 0, 1, 1, 1} cannot, yet {1, 0, 0, 2, 1} can.
        TrapsLeft left;
        bool winnable;
    } cases[] = {
        {"a guard and his trap", {1, 0, 0, 1, 0}, true},
        {"a guard without a trap", {1, 0, 0, 0, 0}, false},
        {"a flier and its fly trap", {0, 1, 0, 0, 1}, true},
        {"a flier without a fly trap or a blinker to meet", {0, 1, 0, 1, 0}, false},
        {"a blinker alone with his trap", {0, 0, 1, 1, 0}, true},
        {"a flier and a blinker, a trap each: the flier must take its own", {0, 1, 1, 1, 1}, true},
        {"the flier met the blinker with its fly trap set", {0, 0, 1, 1, 1}, false},
        {"three guards, two traps: the flier must meet the blinker", {1, 1, 1, 2, 0}, true},
        {"three guards, two traps and no flier left to meet him", {2, 0, 1, 2, 0}, false},
        {"more traps than guards with no blinker", {1, 0, 0, 2, 1}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(canStillTrapAll(c.left), c.winnable) << c.what;
}

}  // namespace
