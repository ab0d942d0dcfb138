/*
 * Plays real levels on a headless runner, frame by frame, and checks what a level has built, how
 * its start-up is timed, how it disposes of bodies and what remains after it is left. A level's
 * world and map do not exist until its runScene has run, so a test shows a level, runs it until
 * built, and only then reads or adds to it. Times become frames at 60 a second, counted from the
 * frame that ran runScene. Progress flags are written before the level is shown, because the
 * start-up acts on them.
 */
#include "screen_fixture.h"

#include "base/ref.h"
#include "core/action.h"
#include "core/create.h"
#include "core/director.h"
#include "core/scene.h"
#include "core/transition.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "scenes/level/game_area_menu.h"
#include "scenes/level/plain_level.h"
#include "scenes/start_scene.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace screen_test {
namespace {

namespace key = progress::key;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// Remembers the frame in which its runScene ran.
class WatchedLevel : public PlainLevel {
public:
    // The runner is stored as a plain pointer and read again inside runScene, so it must outlive
    // the level; the fixture passes its own.
    static WatchedLevel* create(const Setup& setup, const wisp::HeadlessRunner* runner) {
        auto* level = new WatchedLevel(setup, runner);
        return wisp::finishCreate(level, level->init());
    }
    void runScene() override {
        // frame() counts finished frames, so it still reads 71 while the 72nd is running; adding
        // one records 72. It is set before the base runScene, so it holds even while the world is
        // being built.
        runSceneFrame = static_cast<long>(runner_->frame()) + 1;  // the frame being run
        PlainLevel::runScene();
    }
    // Stays -1 until runScene has run; runUntilBuilt waits for it to reach 0 or more, and runTo
    // needs it set.
    long runSceneFrame = -1;

private:
    WatchedLevel(const Setup& setup, const wisp::HeadlessRunner* runner)
        : PlainLevel(setup), runner_(runner) {}
    const wisp::HeadlessRunner* runner_;
};

// Names its map, so that its art is read ahead under the cover as a catalogue level's is.
class ReadAheadLevel : public PlainLevel {
public:
    static ReadAheadLevel* create(const Setup& setup) {
        auto* level = new ReadAheadLevel(setup);
        return wisp::finishCreate(level, level->init());
    }
    // The pointer looks into setup_, so it stays valid only as long as the level lives and its map
    // name is left unchanged.
    const char* tileMapName() const override { return setup_.mapName.c_str(); }

private:
    explicit ReadAheadLevel(const Setup& setup) : PlainLevel(setup) {}
};

class LevelScene : public ScreenTest {
protected:
    // Shows the level but runs no frame, so world and tiledMap are not there yet. The tests use
    // the returned pointer only until they replace the scene.
    WatchedLevel* show(PlainLevel::Setup setup) {
        WatchedLevel* level = WatchedLevel::create(setup, runner_.get());
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level));
        return level;
    }
    // Runs frames until runScene has run (1.2 s after creation).
    void runUntilBuilt(WatchedLevel* level) {
        // runScene is due in frame 72, so the limit of 100 leaves some slack and still stops a
        // level that never builds.
        ASSERT_TRUE(runner_->runUntil([&] { return level->runSceneFrame >= 0; }, 100));
    }
    // Runs until `frames` frames after the one in which runScene ran.
    void runTo(WatchedLevel* level, long frames) {
        // The target is an absolute frame, so earlier runs do not add up: with runScene in frame
        // 72, asking for 131 means frame 203 wherever the runner stands now. The target must not
        // already have passed.
        long target = level->runSceneFrame + frames;
        runner_->runFrames(static_cast<int>(target - static_cast<long>(runner_->frame())));
    }
};

TEST_F(LevelScene, RunSceneComesAfterOnePointTwoSecondsAndBuildsTheWorld) {
    progress::setBool(progress::LevelRecordKeys(1).base, true);  // played before: no instruction halts it
    WatchedLevel* level = show({});
    // 1.2 s is 72 frames, so 71 must leave the level unbuilt under an opaque cover, and one more
    // frame builds it.
    runner_->runFrames(71);
    EXPECT_EQ(level->runSceneFrame, -1);
    EXPECT_EQ(level->frontCover->getOpacity(), 255);
    runner_->runFrames(1);
    EXPECT_EQ(level->runSceneFrame, 72);

    // A fatal check, since the lines below dereference the world; the map gets the same treatment.
    ASSERT_NE(level->world, nullptr);
    EXPECT_EQ(level->world->GetGravity(), b2Vec2(0, 0));
    EXPECT_TRUE(level->world->GetContinuousPhysics());
    ASSERT_NE(level->tiledMap, nullptr);
    EXPECT_EQ(level->tiledMap->getParent(), level->worldNode);
    // 21 x 13 tiles of 84 map pixels (a metre each): 882 x 546 points.
    EXPECT_FLOAT_EQ(level->gameAreaSize.x * kPointsPerMetre, 882.0f);
    EXPECT_FLOAT_EQ(level->gameAreaSize.y * kPointsPerMetre, 546.0f);
    // The camera starts on the middle of the map, half of 882 x 546, while the world node sits at
    // the middle of the 480 x 320 screen.
    EXPECT_EQ(level->camera.target, wisp::Vec2(441, 273));
    EXPECT_EQ(level->worldNode->getPosition(), wisp::Vec2(240, 160));
    EXPECT_EQ(level->worldNode->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(level->worldNode->getScale(), 0.53f);
    EXPECT_EQ(level->drawLayerNode->getParent(), level->worldNode);
    EXPECT_EQ(level->getChildByTag(GameArea2D::kFrontCoverTag), level->frontCover);
    for (const std::string& sheet : GameArea2D::levelSheets())
        EXPECT_TRUE(wisp::SpriteFrameCache::shared().isSheetLoaded(sheet)) << sheet;
    EXPECT_EQ(audioCalls("preloadEffect Media/mp3/soundfx/"), 28);
    // Level 6 plays the stage-1 track, fading in to 0.35.
    EXPECT_EQ(audio_->musicName(), "Media/mp3/scene1.mp3");
    // 200 frames are about 3.3 s, enough for the music's fade-in to end at its full level.
    runner_->runFrames(200);
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.35f);
}

struct TimelineCase {
    // Ends up in the test's name, where googletest accepts only letters, digits and underscores,
    // and must differ from case to case.
    const char* name;
    int levelNumber;
    bool hasBoss;
    bool fromStage5;
    bool returning;  // the level's record exists and its instructions were seen
    // Both delays are in seconds after runScene, not after the level's creation.
    float coverDelay;
    float touchDelay;
    // Lets googletest print the case's name in its messages instead of the struct's raw bytes.
    friend void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }
};

class Timeline : public LevelScene, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(Timeline, CoverFadesAndTouchComesOnAtTheirDelays) {
    const TimelineCase& c = GetParam();
    progress::setBool(key::IsFromLevel5Scene, c.fromStage5);
    if (c.returning) {
        // Marks all 51 records as played, so the case does not depend on which record belongs to
        // its level number.
        for (int record = 1; record <= 51; ++record)
            progress::setBool(progress::LevelRecordKeys(record).base, true);
    }
    WatchedLevel* level = show({c.levelNumber, PlainLevel::kDefaultMap, false, c.hasBoss, false});
    runUntilBuilt(level);
    EXPECT_FLOAT_EQ(level->frontCoverDelay(), c.coverDelay);
    EXPECT_FLOAT_EQ(level->touchDelay(), c.touchDelay);

    // Rounded rather than cut off: a product such as 2.6f * 60 may land just under 156, and
    // truncating it would move each check by a frame.
    long coverFrames = std::lround(c.coverDelay * 60), touchFrames = std::lround(c.touchDelay * 60);
    if (c.levelNumber == 6 && !c.returning) {
        // The first instruction comes up at 1.7 s and holds the start-up until the player closes it.
        runTo(level, touchFrames + 1);
        EXPECT_NE(level->levelMenu->getChildByTag(GameAreaMenu::kInstructionTag), nullptr);
        EXPECT_TRUE(level->playHalted);
        EXPECT_FALSE(level->isTouchEnabled());
        EXPECT_EQ(level->frontCover->getOpacity(), 216);
        // Closing the instruction lets the start-up go on. The touch delay has already passed by
        // now, so four frames are enough for touch to come on and the cover to clear.
        level->levelMenu->showMenu(false);
        runner_->runFrames(4);
        EXPECT_TRUE(level->isTouchEnabled());
        EXPECT_EQ(level->frontCover->getOpacity(), 0);
        return;
    }
    // Starts one frame before the earlier delay. In the plain case touch is due at 132 and the
    // cover at 156, so sampling starts at 131.
    long firstCheck = std::min(coverFrames, touchFrames) - 1;
    runTo(level, firstCheck);
    std::vector<std::pair<long, bool>> touchSeen;
    std::vector<std::pair<long, int>> coverSeen;
    // Each pass samples first and then runs a frame, so f is the number of frames since runScene.
    // Touch is read one frame either side of its delay, which leaves the exact frame open. The 30
    // extra frames reach the last cover sample, 25 after its delay, just past the 24 frames of a
    // 0.4 s fade.
    for (long f = firstCheck; f <= std::max(coverFrames, touchFrames) + 30; ++f) {
        if (f == touchFrames - 1 || f == touchFrames + 1) touchSeen.emplace_back(f, level->isTouchEnabled());
        if (f == coverFrames - 1 || f == coverFrames + 2 || f == coverFrames + 25)
            coverSeen.emplace_back(f, level->frontCover->getOpacity());
        runner_->runFrames(1);
    }
    EXPECT_EQ(touchSeen,
              (std::vector<std::pair<long, bool>>{{touchFrames - 1, false}, {touchFrames + 1, true}}));
    // Fatal, because the checks below index three samples.
    ASSERT_EQ(coverSeen.size(), 3u);
    EXPECT_EQ(coverSeen[0].second, 255);  // still opaque just before the delay
    EXPECT_LT(coverSeen[1].second, 255);  // fading right after it
    EXPECT_GT(coverSeen[1].second, 0);
    EXPECT_EQ(coverSeen[2].second, 0);  // clear once the 0.4 s fade is over
}

// Against the plain level's 2.6 s and 2.2 s, a boss holds the cover 0.5 s longer, coming from the
// stage-5 stand adds a further second to both, and a first tutorial play delays touch alone by a
// second.
INSTANTIATE_TEST_SUITE_P(
    LevelScene, Timeline,
    ::testing::Values(TimelineCase{"PlainLevel", 12, false, false, false, 2.6f, 2.2f},
                      TimelineCase{"BossLevel", 46, true, false, false, 3.1f, 2.2f},
                      TimelineCase{"BossLevelAfterTheStage5Stand", 46, true, true, false, 4.1f, 3.2f},
                      TimelineCase{"FirstPlayOfATutorialLevel", 6, false, false, false, 2.6f, 3.2f},
                      TimelineCase{"TutorialLevelPlayedBefore", 6, false, false, true, 2.6f, 2.2f}),
    caseName<::testing::TestParamInfo<TimelineCase>>);

TEST_F(LevelScene, BossLevelFromTheStage5StandPlaysTheBossVideoAndWritesTheCapturedFlags) {
    // With this flag set, the stored CurrentLevel of 10 is kept and becomes the level's
    // recordIndex; the next test leaves it unset and gets 0.
    progress::setBool(key::StoreInitialised, true);
    progress::setBool(key::IsFromLevel5Scene, true);
    progress::setBool(key::VideoBoss, true);  // seen before: the host is told it is a repeat
    progress::setBool(key::UnlockBoss, true);
    progress::setInt(key::CurrentLevel, 10);
    WatchedLevel* level = show({46, PlainLevel::kDefaultMap, true, true, false});
    runUntilBuilt(level);
    EXPECT_THAT(host_.callStrings(), ElementsAre("playVideo(1, 1)"));
    EXPECT_EQ(level->recordIndex, 10);
    EXPECT_EQ(progress::getInt(key::CurrentLevel), 10);
    EXPECT_TRUE(progress::getBool(key::UnlockBoss));
    // Most of these keys were not set here, so finding them all shows that the start-up writes the
    // whole set of global keys.
    for (const auto& k : progress::kGlobalKeys) EXPECT_TRUE(progress::hasKey(k.name)) << k.name;
    EXPECT_TRUE(progress::getBool(key::IsFromLevel5Scene));  // cleared by the video's end
    EXPECT_FALSE(level->isTouchEnabled());
}

TEST_F(LevelScene, FirstVideoShowingAndAStoreNeverInitialised) {
    progress::setBool(key::IsFromLevel5Scene, true);
    progress::setInt(key::CurrentLevel, 7);  // ignored: the store was never initialised
    WatchedLevel* level = show({46, PlainLevel::kDefaultMap, true, true, false});
    runUntilBuilt(level);
    // The second argument is 0 on a first showing and 1 on a repeat. VideoBoss is set by the time
    // the level is built, which is what makes a later showing a repeat.
    EXPECT_THAT(host_.callStrings(), ElementsAre("playVideo(1, 0)"));
    EXPECT_EQ(level->recordIndex, 0);
    EXPECT_EQ(progress::getInt(key::CurrentLevel), 0);
    EXPECT_TRUE(progress::getBool(key::VideoBoss));
}

TEST_F(LevelScene, AMapThatCannotLoadIsReportedAndTheLevelStillRuns) {
    WatchedLevel* level = show({12, "Tilemaps/test/no_such_map.tmx"});
    runUntilBuilt(level);
    EXPECT_TRUE(runner_->log().contains("Assert failed: level has no tile map"));
    ASSERT_NE(level->world, nullptr);
    // 200 frames outlast both the touch delay (132) and the end of the cover's fade (156 + 24 =
    // 180), so the start-up is seen to finish without a map.
    runner_->runFrames(200);
    EXPECT_EQ(level->frontCover->getOpacity(), 0);
    EXPECT_TRUE(level->isTouchEnabled());
}

TEST_F(LevelScene, TutorialLevelLogsItsFirstInstructionAndCreatesItsRecord) {
    // Level number 6 uses record 1, which is why the log calls it Level 1. With no record stored,
    // this counts as a first play.
    WatchedLevel* level = show({6});
    runUntilBuilt(level);
    EXPECT_TRUE(runner_->log().contains("Level 1 > 1st Instruction: Point Tap"));
    progress::LevelRecordKeys record(1);
    EXPECT_TRUE(progress::getBool(record.base));
    EXPECT_TRUE(progress::getBool(record.showInstruction));
    EXPECT_EQ(level->instructionStep, 0);
}

// A body with a sprite in the level's map, as the builders make them.
template <class Object = GameObject>
Object* addBoxObject(GameArea2D& level, b2Vec2 at) {
    // Needs a built level, as it uses both the world and the map. Callers keep the result in a
    // RefPtr or in one of the level's lists.
    Object* o = Object::create();
    o->gameArea = &level;
    o->bodyDef.position = at;
    o->bodyDef.type = b2_dynamicBody;
    // Links the body back to its object. The definition must be complete before CreateBody, which
    // copies its values; later changes to bodyDef do not reach the body.
    o->bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(o);
    o->body = level.world->CreateBody(&o->bodyDef);
    b2CircleShape circle;
    circle.m_radius = 0.3f;
    o->body->CreateFixture(&circle, 1.0f);
    wisp::Sprite* sprite = wisp::Sprite::create(wisp::Rect(0, 0, 10, 10), wisp::Color3B{255, 0, 0});
    level.tiledMap->addChild(sprite, 5);
    o->sprite = sprite;
    return o;
}

TEST_F(LevelScene, ObjectsFollowTheirBodiesAndAnObjectMarkedTwiceLosesItsBodyOnce) {
    WatchedLevel* level = show({});
    runUntilBuilt(level);
    const int built = level->world->GetBodyCount();  // the level's own pointer and markers
    wisp::RefPtr<GameObject> a = addBoxObject(*level, {1, 2});
    wisp::RefPtr<GameObject> b = addBoxObject(*level, {3, 1});
    // Kept apart because destroying the body clears a->sprite, while the sprite itself stays in
    // the map and is checked below.
    wisp::Node* spriteA = a->sprite;
    runner_->runFrames(1);
    // One metre is 42 points, so the body at (1, 2) puts its sprite at (42, 84).
    EXPECT_EQ(spriteA->getPosition(), wisp::Vec2(42, 84));

    level->markBodyForDestruction(a.get());
    level->markBodyForDestruction(a.get());
    level->markBodyForDestruction(b.get());
    level->markBodyForDestruction(b.get());
    // A second DestroyBody of the same body would corrupt the world (the sanitizer build catches it).
    level->destroyBodies();
    EXPECT_EQ(level->world->GetBodyCount(), built);
    EXPECT_TRUE(a->bodyDestroyed);
    EXPECT_EQ(a->body, nullptr);
    EXPECT_EQ(a->sprite, nullptr);
    EXPECT_EQ(spriteA->getParent(), level->tiledMap.get());  // whoever marked it removes the sprite
    EXPECT_TRUE(level->bodiesToDestroy.empty());

    level->markBodyForDestruction(a.get());  // marked again after its destruction: nothing to do
    runner_->runFrames(1);
    EXPECT_EQ(level->world->GetBodyCount(), built);
}

TEST_F(LevelScene, BodiesMarkedBeforeAPauseAreDestroyedAtTheNextFrame) {
    WatchedLevel* level = show({});
    runUntilBuilt(level);
    const int built = level->world->GetBodyCount();  // the level's own pointer and markers
    wisp::RefPtr<GameObject> a = addBoxObject(*level, {1, 1});
    level->markBodyForDestruction(a.get());
    level->pause();
    // Read after the pause, so the halted frame must leave it exactly equal, while the frame after
    // resume must raise it.
    float played = level->playTime;
    runner_->runFrames(1);
    EXPECT_TRUE(level->playHalted);
    EXPECT_TRUE(a->bodyDestroyed);
    EXPECT_EQ(level->world->GetBodyCount(), built);
    EXPECT_EQ(level->playTime, played);  // no play time while halted
    level->resume();
    runner_->runFrames(1);
    EXPECT_GT(level->playTime, played);
}

TEST_F(LevelScene, QueuedActionsRunOnceAfterTheStepInQueueOrder) {
    WatchedLevel* level = show({});
    runUntilBuilt(level);
    std::vector<int> ran;
    wisp::Node* node = wisp::Node::create();
    level->addChild(node);
    for (int i = 1; i <= 3; ++i)
        level->queuedActions.pushBack(
            QueuedAction::create(node, wisp::CallFunc::create([&ran, i] { ran.push_back(i); })));
    // One frame could not show a repeat; with three, an action that stayed queued would add its
    // number again.
    runner_->runFrames(3);
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
    EXPECT_TRUE(level->queuedActions.empty());
}

TEST_F(LevelScene, LayerCountIsTheMapsTileLayersWhateverElseItHoldsAndEnemiesGetAShuffledOrder) {
    WatchedLevel* level = show({});
    runUntilBuilt(level);
    const int layers = 14;  // the map's Ground and one layer per row (13)
    // The object's type is deduced from the list, so each list is filled with its own kind. The
    // objects stand a metre apart in x and all at y = 5.
    auto addToMap = [&]<class Object>(wisp::RefVector<Object>& list, int n) {
        for (int i = 0; i < n; ++i) list.pushBack(addBoxObject<Object>(*level, {1.0f + float(i), 5.0f}));
    };
    // Objects of several kinds in the map beside its layers: none of them counts as a layer.
    addToMap(level->stars, 3);
    addToMap(level->traps, 2);
    addToMap(level->enemies, 4);
    addToMap(level->fastWayStarts, 1);
    level->tiledMap->addChild(wisp::Sprite::create(), 9);  // its fast-way end
    level->reorderAllChilds();
    EXPECT_EQ(level->tileLayerCount, layers);
    EXPECT_THAT(level->enemyOrder, UnorderedElementsAre("0", "1", "2", "3"));

    // Depths follow the body's height: a lower object sorts in front (a higher depth).
    int zStar = level->stars[0]->sprite->getLocalZOrder();
    // A star is sorted by a point 10 points below its body: 210 - 10 = 200 points, or 4.76 rows of
    // 42. That counts as 5 rows, giving 14 - 5 = 9.
    EXPECT_EQ(zStar, level->getZorder(5.0f * kPointsPerMetre - 10.0f));

    // Shuffles differ between runs of the random source but always hold every index once.
    std::set<std::vector<std::string>> orders;
    // Four enemies have 24 possible orders, so 20 fair shuffles coming out all alike is too
    // unlikely to matter.
    for (int i = 0; i < 20; ++i) {
        level->reorderAllChilds();
        orders.insert(level->enemyOrder);
    }
    EXPECT_GT(orders.size(), 1u);
    for (const auto& order : orders) EXPECT_THAT(order, UnorderedElementsAre("0", "1", "2", "3"));
}

TEST_F(LevelScene, DepthRuleClampsAboveTheTopRowAndBelowTheMap) {
    WatchedLevel* level = show({});
    runUntilBuilt(level);
    // Set by hand so that the depths below do not depend on the map's own layers. 100 points are
    // 2.4 rows, counted as 3, giving 30 - 3 = 27; results stay within 1 and 29.
    level->tileLayerCount = 30;
    // Tiles are 42 points high: y 0..41 is row depth 30 -> clamped to 29.
    EXPECT_EQ(level->getZorder(-5.0f), 29);
    EXPECT_EQ(level->getZorder(100.0f), 27);
    EXPECT_EQ(level->getZorder(5000.0f), 1);
}

TEST_F(LevelScene, LeavingTheLevelShutsTheAudioDownAndTearDownUnloadsWhatItLoaded) {
    WatchedLevel* level = show({});
    runUntilBuilt(level);
    // Drops the calls made while the level was built, so what follows comes from leaving it.
    audio_->clearCalls();
    wisp::Director::shared().replaceScene(StartScene::scene());
    runner_->runFrames(2);
    const auto& calls = audio_->calls();
    EXPECT_THAT(calls, Contains("end"));
    EXPECT_THAT(calls, Contains("stopAllEffects"));
    EXPECT_THAT(calls,
                Contains("unloadEffect Media/mp3/soundfx/bridge_gate_teleport/bridge_and_gate_05_06.mp3"));
    EXPECT_THAT(calls, Contains("unloadEffect Media/mp3/soundfx/bee/enemy3_01_02.mp3"));
    EXPECT_THAT(
        calls,
        Not(Contains("unloadEffect Media/mp3/soundfx/bridge_gate_teleport/bridge_and_gate_01_02.mp3")));
    EXPECT_THAT(calls, Not(Contains("unloadEffect Media/mp3/soundfx/boss/boss_02.mp3")));
    for (const std::string& sheet : GameArea2D::levelSheets())
        EXPECT_FALSE(wisp::SpriteFrameCache::shared().isSheetLoaded(sheet)) << sheet;
}

TEST_F(LevelScene, GateAndTrapSheetsWaitToBeDrawnInAMapWithoutGatesOrTraps) {
    struct Case {
        const char* map;
        bool gatesWait, trapsWait;
    };
    const Case cases[] = {
        {"Tilemaps/Scene_4/z4_11.tmx", true, false},        // the boss level: traps, no gates
        {"Tilemaps/Scene_1_free/z1_01.tmx", false, false},  // gates, their plates and traps
        {"Tilemaps/Scene_3/z3_05.tmx", true, false},        // flying traps, no gates
        {PlainLevel::kDefaultMap, true, true},              // sea only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // Both caches are emptied first, or textures drawn for an earlier map would no longer be
        // waiting and would spoil this case.
        wisp::SpriteFrameCache::shared().removeAll();
        wisp::TextureCache::shared().removeAll();
        PlainLevel::Setup setup;
        setup.mapName = c.map;
        // A WatchedLevel would not do here, as it does not override tileMapName. This class has no
        // frame counter either, so the wait below watches for the world instead.
        ReadAheadLevel* level = ReadAheadLevel::create(setup);
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(level));
        ASSERT_TRUE(runner_->runUntil([&] { return level->world != nullptr; }, 100));
        runner_->runFrames(30);  // the characters' first frames are drawn under the cover
        auto& frames = wisp::SpriteFrameCache::shared();
        // Every frame is there to ask for, loaded or not.
        ASSERT_TRUE(frames.hasSpriteFrame("gateDoor_c00_00000.png"));
        ASSERT_TRUE(frames.hasSpriteFrame("trap_actor_00000.png"));
        EXPECT_EQ(frames.getSpriteFrame("gateDoor_c00_00000.png")->getTexture()->isWaitingToBeDrawn(),
                  c.gatesWait);
        EXPECT_EQ(frames.getSpriteFrame("trap_actor_00000.png")->getTexture()->isWaitingToBeDrawn(),
                  c.trapsWait);
        // Star art must be ready on all four maps, which shows that art is read ahead even where
        // the gate and trap sheets wait.
        EXPECT_FALSE(frames.getSpriteFrame("stars_00000.png")->getTexture()->isWaitingToBeDrawn());
        // Takes the level off the screen before the next case empties the caches.
        wisp::Director::shared().replaceScene(wisp::Scene::create());
        runner_->runFrames(2);
    }
}

TEST_F(LevelScene, AHundredLevelsInARowLeaveNothingBehind) {
    // One level with drawing loads every texture a level uses; the hundred then run without
    // drawing, which only the frame rate would notice.
    WatchedLevel* warmUp = show({});
    runUntilBuilt(warmUp);
    runner_->runFrames(2);
    wisp::Director::shared().replaceScene(wisp::Scene::create());
    runner_->runFrames(2);
    wisp::AutoreleasePool::current().drain();
    // Counted after the warm-up level is gone and the pool drained, so objects that caches keep
    // for good belong to the baseline and pending releases do not.
    long liveAtStart = wisp::Ref::liveCount();
    wisp::GraphicsDevice* device = wisp::Director::shared().device();
    // The device is put back after the loop, before the final check, so drawing is restored even
    // when the count differs.
    wisp::Director::shared().setDevice(nullptr);

    for (int i = 0; i < 100; ++i) {
        PlainLevel::Setup setup;
        // Runs through levels 6 to 56 and starts over at i = 51. As 51 is odd, a repeated level
        // gets the opposite follower setting: boss level 46 comes at i = 40 without one and at i =
        // 91 with one.
        setup.levelNumber = 6 + i % 51;
        setup.hasBoss = setup.levelNumber == 46;
        setup.hasFollower = i % 2 == 1;
        WatchedLevel* level = WatchedLevel::create(setup, runner_.get());
        wisp::Director::shared().replaceScene(RecipeScene::sceneWith(level));
        runUntilBuilt(level);
        runner_->runFrames(2);
        wisp::RefPtr<GameObject> o = addBoxObject(*level, {2, 2});
        // No frame runs between this mark and the next replaceScene, so the level is replaced with
        // a marked body still queued, and that must not leak either.
        level->markBodyForDestruction(o.get());
    }
    wisp::Director::shared().replaceScene(wisp::Scene::create());
    runner_->runFrames(2);
    // Releases what still waits in the pool, as before the baseline, so both counts are taken in
    // the same state.
    wisp::AutoreleasePool::current().drain();
    wisp::Director::shared().setDevice(device);
    EXPECT_EQ(wisp::Ref::liveCount(), liveAtStart);
}

}  // namespace
}  // namespace screen_test
