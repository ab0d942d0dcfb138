// The stage maps: stands where each stage puts them, the hero on the stored
// stand, walks along the path, locked stands, the panel, starting levels and
// leaving for the neighbouring maps.
#include "stagemap_fixture.h"

#include "render/sprite_frame.h"
#include "scenes/language.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace stagemap_test {
namespace {

// A test seeds the stored progress (current stand, unlocked levels, which way the player came),
// opens a map through the shared fixture, drives it with taps and frames, then reads the scene's
// fields, the stored keys or the recorded navigation, host and audio calls. Seeding has to come
// before open(), because the map picks the hero's stand, the panel and the gates from what is
// stored at that moment. The parameterised suites run one body over a table of rows. Positions are
// floats, so they are mostly compared through this straight-line distance and a tolerance.
float distance(wisp::Vec2 a, wisp::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The expected shape of one map. The entry count includes the invisible path points: stage 2 has
// 21 entries, of which 9 are hidden, leaving 12 to see: the entry, ten levels and the stand tagged
// 21.
struct StageLayout {
    int stage;
    std::size_t entries;
    wisp::Vec2 first;
    int lastTag;
    wisp::Vec2 last;
    // Path points carry negative tags and only shape the walk. Stage 5 has none, so its 11 entries
    // are the entry stand and ten levels.
    int hiddenPoints;
};

void PrintTo(const StageLayout& c, std::ostream* os) { *os << c.stage; }

class StageLayouts : public StageMapTest, public ::testing::WithParamInterface<StageLayout> {};

TEST_P(StageLayouts, BuildsEveryStandInPathOrder) {
    const StageLayout& want = GetParam();
    LevelScene* map = open(want.stage);
    EXPECT_EQ(map->stage, want.stage);
    // The size checks are ASSERTs because the code below indexes by want.entries; a shorter vector
    // would otherwise be read past its end.
    ASSERT_EQ(map->stands.size(), want.entries);
    ASSERT_EQ(map->standScales.size(), want.entries);
    EXPECT_EQ(map->stands[0]->getTag(), LevelScene::kEntryTag);
    EXPECT_EQ(map->stands[0]->getPosition(), want.first);
    EXPECT_EQ(map->stands[want.entries - 1]->getTag(), want.lastTag);
    EXPECT_EQ(map->stands[want.entries - 1]->getPosition(), want.last);

    int hidden = 0, level = 0;
    for (std::size_t i = 0; i < map->stands.size(); ++i) {
        wisp::Sprite* s = map->stands[i];
        EXPECT_EQ(s->getParent(), map);
        // A negative tag marks a hidden point, which keeps its drawing order in the tag's absolute
        // value: a point tagged -5 must have order 5. It must not be selectable, so a tap can't
        // send the hero to stop there.
        if (s->getTag() < 0) {
            ++hidden;
            EXPECT_FALSE(s->isVisible());
            EXPECT_EQ(s->getLocalZOrder(), -s->getTag());
            EXPECT_FLOAT_EQ(s->getScale(), 0.3f);
            EXPECT_FALSE(map->standSelectable[i]);
        } else {
            EXPECT_EQ(s->getLocalZOrder(), s->getTag());
            // Scales are kept as text beside the sprites, index for index, so the string is parsed
            // before it is compared with the scale in use.
            EXPECT_FLOAT_EQ(std::strtof(map->standScales[i].c_str(), nullptr), s->getScale());
            if (s->getTag() > 10 && s->getTag() <= 20) {
                // The counter moves on only when a level stand is met, so the tags must run 11,
                // 12, up to 20 in path order. A skipped, repeated or swapped tag breaks the match,
                // and the total of 10 afterwards catches levels missing at the end.
                EXPECT_EQ(s->getTag(), 11 + level++);
            }
        }
    }
    EXPECT_EQ(hidden, want.hiddenPoints);
    EXPECT_EQ(level, 10);
    EXPECT_EQ(map->hasBossStand, want.stage == 4);
    EXPECT_EQ(map->getChildByTag(0)->getLocalZOrder(), 0);  // the background
    // Pictures are written only when the variable names a directory. No expectation depends on
    // them, so a plain run behaves the same without it.
    if (const char* dir = std::getenv("WOBBET_SHOTS"))
        runner_->screenshot(std::string(dir) + "/stage_map_layout_" + std::to_string(want.stage) + ".png");
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageLayouts,
                         ::testing::Values(StageLayout{1, 22, {110, 220}, 21, {393, 184}, 9},
                                           StageLayout{2, 21, {96, 200}, 21, {386, 88}, 9},
                                           StageLayout{3, 22, {85, 162}, 21, {362, 132}, 10},
                                           StageLayout{4, 24, {116, 108}, 22, {407, 196}, 12},
                                           StageLayout{5, 11, {386, 158}, 20, {95, 166}, 0}));

TEST_F(StageMapTest, StageOneShowsItsStandsAndTheHeroOnTheStoredOne) {
    // The pixel reads at the end need a working render device, so the test stops here with the
    // runner's own error when there is none.
    ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
    unlock(1, 3, 900);
    unlock(2);
    progress::setInt(key::CurrentLevel, 2);
    LevelScene* map = open(1);
    // Stored stands count from the entry, while tags are 10 higher: stored stand 2 is the sprite
    // tagged 12.
    EXPECT_LT(distance(map->heroPosition(), standAt(map, 12)), 0.01f);
    EXPECT_EQ(map->currentStand, 2);
    if (const char* dir = std::getenv("WOBBET_SHOTS"))
        runner_->screenshot(std::string(dir) + "/stage_map_1.png");
    // The stand the hero is not on is drawn: hide it and the picture changes.
    wisp::Sprite* stand = map->stands[static_cast<std::size_t>(map->lastStandWithTag(15))];
    // The colour has to be read before the stand is hidden, and a frame has to run after hiding
    // it, or the second read would still see the old picture.
    const wisp::Color4B with = runner_->pixelAt(stand->getPosition());
    stand->setVisible(false);
    runner_->runFrames(1);
    EXPECT_NE(with, runner_->pixelAt(stand->getPosition()));
}

struct StoredStand {
    int stored;
    int expectedStand;  // currentStand after clamping
    // Inside the path this is the stored number plus 10, so 7 gives tag 17. Numbers off either
    // end, such as 99 and -3, both put the hero on tag 21 and make currentStand 21 as well, not
    // 11.
    int tagUnderHero;
};

void PrintTo(const StoredStand& c, std::ostream* os) { *os << c.stored; }

class StoredStands : public StageMapTest, public ::testing::WithParamInterface<StoredStand> {};

// Both the number and the hero's place are checked, since the scene could clamp one and still draw
// the hero from the other.
TEST_P(StoredStands, PutTheHeroOnTheStandOfCurrentLevel) {
    progress::setInt(key::CurrentLevel, GetParam().stored);
    LevelScene* map = open(1);
    EXPECT_EQ(map->currentStand, GetParam().expectedStand);
    EXPECT_LT(distance(map->heroPosition(), standAt(map, GetParam().tagUnderHero)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Clamping, StoredStands,
                         ::testing::Values(StoredStand{1, 1, 11}, StoredStand{7, 7, 17},
                                           StoredStand{11, 11, 21},  // the last entry tagged 21
                                           StoredStand{99, 21, 21}, StoredStand{-3, 21, 21}));

TEST_F(StageMapTest, TheBlackCoverHidesTheWholeMapUntilItFades) {
    // The scene is run directly for two frames, so the pixels are read while the cover is still
    // up.
    wisp::Scene* scene = stageMapSceneFor(1);
    wisp::Director::shared().runWithScene(scene);
    runner_->runFrames(2);
    // Fifteen points are sampled, from (4, 4) near one corner to (476, 316) near the opposite one.
    // The match is exact, so even a faint trace of the map through the cover fails.
    for (float x : {4.0f, 120.0f, 240.0f, 360.0f, 476.0f})
        for (float y : {4.0f, 160.0f, 316.0f})
            EXPECT_EQ(runner_->pixelAt({x, y}), (wisp::Color4B{0, 0, 0, 255})) << x << ", " << y;
}

TEST_F(StageMapTest, TappingAnUnlockedStandWalksThroughEveryPointBetween) {
    unlock(1);
    unlock(2);
    unlock(3);
    progress::setInt(key::CurrentLevel, 1);
    LevelScene* map = open(1);
    // Calls made while the map opened are dropped, so the count of walking sounds below belongs to
    // this tap alone.
    audio_->clearCalls();

    runner_->tap(standAt(map, 13));
    // The target becomes the current stand, and is stored, as soon as the tap is handled and not
    // on arrival. The walk itself is only waited for further down.
    EXPECT_EQ(map->currentStand, 3);
    EXPECT_EQ(map->hero->waypoints.size(), 5u);  // stand 1, two hidden points, stand 2, stand 3
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_15.mp3"), 1);
    EXPECT_EQ(progress::getInt(key::CurrentLevel), 3);

    // Every entry between is passed close by, in order.
    std::vector<wisp::Vec2> path = {map->stands[2]->getPosition(), map->stands[3]->getPosition(),
                                    map->stands[4]->getPosition(), map->stands[5]->getPosition()};
    std::size_t reached = 0;
    int frames = 0;
    const char* shots = std::getenv("WOBBET_SHOTS");
    // The walk counts as over only when no waypoint is left and the velocity is zero on both axes;
    // an empty list alone could still leave the hero gliding to the last point. The limit is 600
    // frames.
    ASSERT_TRUE(runner_->runUntil(
        [&] {
            if (shots && ++frames == 10) runner_->screenshot(std::string(shots) + "/stage_map_walk.png");
            // Only the next expected entry is tested, and at most one is ticked off per check.
            // Passing entry 4 before entry 3 would therefore not count, which is what proves the
            // order.
            if (reached < path.size() && distance(map->heroPosition(), path[reached]) < 5) ++reached;
            return map->hero->waypoints.empty() && map->hero->lastVelocity.x == 0 &&
                   map->hero->lastVelocity.y == 0;
        },
        600));
    EXPECT_EQ(reached, path.size());
    EXPECT_LT(distance(map->heroPosition(), standAt(map, 13)), 5);

    runner_->runFrames(40);  // the panel fades back in
    EXPECT_EQ(map->titleLabel->getString(), "Level 3. Look over there!");
    EXPECT_EQ(map->titleLabel->getOpacity(), 255);
    EXPECT_EQ(map->playButton->getOpacity(), 255);

    // Back again: the same entries in reverse.
    runner_->tap(standAt(map, 11));
    // The route includes the stand the hero leaves from as well as the target, so both directions
    // give five points: index 0 is where he stands and index 4 is where he goes.
    ASSERT_EQ(map->hero->waypoints.size(), 5u);
    EXPECT_EQ(map->hero->waypoints[0]->position, standAt(map, 13));
    EXPECT_EQ(map->hero->waypoints[4]->position, standAt(map, 11));
}

// Every map, from every way in: a tap on another level stand walks the hero there, the panel shows
// that stand's own record in full, and the play button starts its level. Stage 2 starts with the
// hero's disappointed loop, which holds him until he is sent off.
enum class WayIn { Menu, FromPrevious, FromNext };

// One walk, from arrival on the map to the start of the level. The tag is local to the map, while
// the level number runs through the whole game: tag 11 is level 1 on stage 1 but level 31 on stage
// 4.
struct WalkCase {
    const char* name;
    int stage;
    WayIn way;
    int storedStand;  // used from the menu
    int targetTag;
    int level;  // the target's record
    // The text recorded when the game navigates. Its number is the level's plus 5, so level 4 is
    // expected as "level 9" and level 41 as "level 46".
    std::string destination;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class Walks : public StageMapTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walks, ReachTheTappedStandShowItsRecordAndStartItsLevel) {
    const WalkCase& c = GetParam();
    // First level of the stage: stage 3 gives 2 * 10 + 1 = 21. Stage 5 starts one later, at 4 * 10
    // + 2 = 42, because stage 4 owns an eleventh level, the boss at 41.
    const int first = (c.stage - 1) * 10 + (c.stage == 5 ? 2 : 1);
    for (int level = first; level < first + (c.stage == 4 ? 11 : 10); ++level) unlock(level, 3, 999);
    // The target gets a record unlike its neighbours, which hold 3 stars and 999 points. A panel
    // that showed the wrong stand's record would then fail on both the stars and the score.
    unlock(c.level, 2, 4321);
    // Arrival from the previous stage is the case where both flags are false. Only arrival from
    // the menu uses the stored stand; the rows for the other two ways leave it at 0.
    progress::setBool(key::IsFromMenuScene, c.way == WayIn::Menu);
    progress::setBool(key::ComeFromNextScene, c.way == WayIn::FromNext);
    progress::setInt(key::CurrentLevel, c.storedStand);
    LevelScene* map = open(c.stage);

    runner_->tap(standAt(map, c.targetTag));
    ASSERT_TRUE(runUntilIdle(map));
    EXPECT_LT(distance(map->heroPosition(), standAt(map, c.targetTag)), 3);
    runner_->runFrames(40);  // the panel fades back in
    const std::string title = c.targetTag == LevelScene::kBossTag ? std::string(LevelScene::kBossTitle)
                                                                  : "Level " + std::to_string(c.level) + ".";
    // rfind with position 0 tests for a prefix, since the level's own title follows the number.
    // The full stop belongs to the prefix, so "Level 1." can't be satisfied by "Level 12.".
    EXPECT_EQ(map->titleLabel->getString().rfind(title, 0), 0u) << map->titleLabel->getString();
    EXPECT_EQ(map->scoreLabel->getString(), "Strawberry:" + std::string(30, ' ') + "Score: 4321");
    wisp::SpriteFrame* full = wisp::SpriteFrameCache::shared().getSpriteFrame("stars_00000.png");
    wisp::SpriteFrame* empty = wisp::SpriteFrameCache::shared().getSpriteFrame("stars_empty.png");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(map->starIcons[i]->getSpriteFrame(), i < 2 ? full : empty) << i;
        EXPECT_EQ(map->starShadows[i]->isVisible(), i < 2) << i;
        EXPECT_EQ(map->starIcons[i]->getOpacity(), 255) << i;
    }
    // The casts give the list one element type, as labels and the button are different classes.
    // All of them must be fully opaque again, not caught halfway through the fade.
    for (wisp::Node* n :
         {static_cast<wisp::Node*>(map->titleLabel), static_cast<wisp::Node*>(map->titleShadow),
          static_cast<wisp::Node*>(map->scoreLabel), static_cast<wisp::Node*>(map->playButton)})
        EXPECT_EQ(n->getOpacity(), 255);

    runner_->tap(map->playButton->getPosition());
    ASSERT_TRUE(runner_->runUntil([&] { return !went_.empty(); }, 120));
    // The whole list is compared, so starting the level twice or passing through another scene
    // first would fail too.
    EXPECT_EQ(went_, std::vector<std::string>{c.destination});
}

// Stage 5 counts as the stage before stage 1, so coming from there puts the hero at stage 1's
// entry. The last argument names the runs after the rows, which needs names that are unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, Walks,
    ::testing::Values(WalkCase{"OneFromTheMenu", 1, WayIn::Menu, 2, 14, 4, "level 9"},
                      WalkCase{"OneFromStageTwo", 1, WayIn::FromNext, 0, 20, 10, "level 15"},
                      WalkCase{"OneFromStageFive", 1, WayIn::FromPrevious, 0, 11, 1, "level 6"},
                      WalkCase{"TwoFromTheMenu", 2, WayIn::Menu, 1, 12, 12, "level 17"},
                      WalkCase{"TwoFromStageOne", 2, WayIn::FromPrevious, 0, 11, 11, "level 16"},
                      WalkCase{"TwoFromStageThree", 2, WayIn::FromNext, 0, 20, 20, "level 25"},
                      WalkCase{"ThreeFromStageTwo", 3, WayIn::FromPrevious, 0, 11, 21, "level 26"},
                      WalkCase{"ThreeFromStageFour", 3, WayIn::FromNext, 0, 20, 30, "level 35"},
                      WalkCase{"FourFromStageThree", 4, WayIn::FromPrevious, 0, 11, 31, "level 36"},
                      WalkCase{"FourFromTheMenuToTheBoss", 4, WayIn::Menu, 10, 22, 41, "level 46"},
                      WalkCase{"FiveFromStageOne", 5, WayIn::FromPrevious, 0, 11, 42, "level 47"},
                      WalkCase{"FiveFromTheMenu", 5, WayIn::Menu, 3, 11, 42, "level 47"}),
    [](const ::testing::TestParamInfo<WalkCase>& p) { return std::string(p.param.name); });

TEST_F(StageMapTest, ALockedStandDoesNothing) {
    unlock(1);
    progress::setInt(key::CurrentLevel, 1);
    LevelScene* map = open(1);
    // With the log cleared, a zero count below means this tap made no walking sound.
    audio_->clearCalls();
    const wisp::Vec2 start = map->heroPosition();
    runner_->tap(standAt(map, 14));
    // The frames give a walk time to show. Had the tap been accepted, the hero would have moved
    // more than the half unit allowed below.
    runner_->runFrames(30);
    EXPECT_TRUE(map->hero->waypoints.empty());
    EXPECT_EQ(map->currentStand, 1);
    EXPECT_LT(distance(map->heroPosition(), start), 0.5f);
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_15.mp3"), 0);
    EXPECT_EQ(progress::getInt(key::CurrentLevel), 1);
}

TEST_F(StageMapTest, NoSoundWhileMuted) {
    unlock(1);
    unlock(2);
    progress::setBool(key::MuteSound, true);
    progress::setInt(key::CurrentLevel, 1);
    LevelScene* map = open(1);
    runner_->tap(standAt(map, 12));
    // Muting must silence the walk without stopping it. The three waypoints are the stand he
    // leaves, one point between and the target.
    EXPECT_EQ(map->hero->waypoints.size(), 3u);
    for (const std::string& call : audio_->calls())
        EXPECT_EQ(call.rfind("playEffect", 0), std::string::npos) << call;
}

// What the panel must show for a stand the hero is already on when the map opens. The stand is
// counted within the stage and the record across the game, so stand 10 of stage 2 reads record 20.
struct PanelCase {
    const char* name;
    int stage;
    int stand;
    int record;  // -1: no record yet
    int stars;
    int score;
    std::string title;
    // A dash appears when there is no record and also when the recorded score is 0, as in the row
    // for level 46.
    std::string scoreText;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class Panels : public StageMapTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(Panels, ShowTheLevelsTitleStarsAndScore) {
    const PanelCase& c = GetParam();
    // The row with -1 skips this and leaves the level as the map itself creates it.
    if (c.record > 0) unlock(c.record, c.stars, c.score);
    progress::setInt(key::CurrentLevel, c.stand);
    LevelScene* map = open(c.stage);
    EXPECT_EQ(map->titleLabel->getString(), c.title);
    EXPECT_EQ(map->titleShadow->getString(), c.title);
    EXPECT_EQ(map->scoreLabel->getString(), "Strawberry:" + std::string(30, ' ') + "Score: " + c.scoreText);
    wisp::SpriteFrame* full = wisp::SpriteFrameCache::shared().getSpriteFrame("stars_00000.png");
    wisp::SpriteFrame* empty = wisp::SpriteFrameCache::shared().getSpriteFrame("stars_empty.png");
    // Both frames must exist before they are compared with the icons. If both lookups failed, null
    // would equal null and the star checks would pass without any picture.
    ASSERT_NE(full, nullptr);
    ASSERT_NE(empty, nullptr);
    for (int i = 0; i < 3; ++i) {
        const bool earned = i < c.stars;
        EXPECT_EQ(map->starIcons[static_cast<std::size_t>(i)]->getSpriteFrame(), earned ? full : empty) << i;
        EXPECT_EQ(map->starShadows[static_cast<std::size_t>(i)]->isVisible(), earned) << i;
        EXPECT_EQ(map->starIcons[static_cast<std::size_t>(i)]->getOpacity(), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, Panels,
    ::testing::Values(PanelCase{"TwoStars", 1, 2, 2, 2, 1234, "Level 2. Pave my Choco-way", "1234"},
                      PanelCase{"ThreeStars", 2, 10, 20, 3, 77, "Level 20. Oh my...", "77"},
                      PanelCase{"NoRecord", 1, 6, -1, 0, 0, "Level 6. Chocolate Courier", "-"},
                      PanelCase{"BonusStage", 5, 1, 42, 1, 5, "Level 42. Busy Monday", "5"},
                      PanelCase{"BonusStandFive", 5, 5, 46, 0, 0, "Level 46. Busy Friday", "-"},
                      PanelCase{"Boss", 4, 12, 41, 1, 300, LevelScene::kBossTitle, "300"}),
    [](const ::testing::TestParamInfo<PanelCase>& p) { return std::string(p.param.name); });

// The three stars fit between the end of "Strawberry:" and the start of "Score:" as drawn.
TEST_F(StageMapTest, ThePanelsStarsOverlapNeitherWordOfTheScoreLine) {
    unlock(1, 3, 1200);
    progress::setInt(key::CurrentLevel, 1);
    LevelScene* map = open(1);
    // Measures text in the given font and size, then multiplies by 0.85 so that the result can be
    // set against positions on the map.
    auto width = [](const std::string& text) {
        wisp::Label* l = wisp::Label::create(text, "ArialRoundedMTBold", 16, wisp::TextAlign::Left);
        return l->getContentSize().width * 0.85f;
    };
    const float x = map->scoreLabel->getPosition().x;
    const float labelEnd = x + width("Strawberry:");
    // The blanks are measured together with the word before them, because the score begins after
    // all thirty. The gap the stars must fit into runs from labelEnd to this point.
    const float scoreStart = x + width("Strawberry:" + std::string(30, ' '));
    for (std::size_t i = 0; i < 3; ++i) {
        SimpleAnimObject* star = map->starIcons[i];
        // A star's position is taken as its centre, so half its scaled width is needed on either
        // side. Touching a word already fails, as both comparisons are strict.
        const float half = star->getContentSize().width * star->getScaleX() / 2;
        EXPECT_GT(star->getPosition().x - half, labelEnd) << i;
        EXPECT_LT(star->getPosition().x + half, scoreStart) << i;
    }
}

TEST_F(StageMapTest, APanelWithoutARecordCreatesItLocked) {
    progress::setInt(key::CurrentLevel, 4);
    open(1);
    // The lock key reads the other way round from its name: true means the level is open. Level 4
    // is therefore expected to be false and level 1 true.
    const progress::LevelRecordKeys r(4);
    EXPECT_TRUE(progress::getBool(r.base));  // made by the stands
    EXPECT_FALSE(progress::getBool(r.lock));
    EXPECT_TRUE(progress::getBool(r.showInstruction));
    EXPECT_TRUE(progress::getBool(progress::LevelRecordKeys(1).lock));  // level 1 starts unlocked
}

struct StartCase {
    const char* name;
    int stage;
    int stand;
    int record;
    // A level can be started by the play button or by tapping the stand the hero is already on.
    // Both must end in the same state and the same destination.
    bool byPlayButton;
    std::string destination;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class Starts : public StageMapTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Starts, LeadToNavigationsLevel) {
    const StartCase& c = GetParam();
    unlock(c.record);
    progress::setInt(key::CurrentLevel, c.stand);
    LevelScene* map = open(c.stage);
    audio_->clearCalls();
    if (c.byPlayButton)
        runner_->tap(map->playButton->getPosition());
    else
        runner_->tap(map->heroPosition());
    // These are checked before the wait for navigation: the map has to stop taking input at once,
    // or a second tap could start another walk or level while the first is on its way.
    EXPECT_TRUE(map->frozen);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/actor/actor_10.mp3"), 1);
    // The map's place is stored before it is left, as the stage together with the stand within it
    // and not the global level number.
    EXPECT_EQ(progress::getInt(key::CurrentScene), c.stage);
    EXPECT_EQ(progress::getInt(key::CurrentLevel), c.stand);
    ASSERT_TRUE(runner_->runUntil([&] { return !went_.empty(); }, 120));
    EXPECT_EQ(went_, std::vector<std::string>{c.destination});
    // Only the boss stand sets this flag, so the other rows require it to stay false.
    EXPECT_EQ(progress::getBool(key::IsFromLevel5Scene), c.stage == 4 && c.stand == 12);
}

INSTANTIATE_TEST_SUITE_P(Levels, Starts,
                         ::testing::Values(StartCase{"OwnStand", 1, 1, 1, false, "level 6"},
                                           StartCase{"PlayButton", 2, 3, 13, true, "level 18"},
                                           StartCase{"Boss", 4, 12, 41, false, "level 46"},
                                           StartCase{"Bonus", 5, 10, 51, true, "level 56"}),
                         [](const ::testing::TestParamInfo<StartCase>& p) {
                             return std::string(p.param.name);
                         });

struct LeaveCase {
    const char* name;
    int stage;
    int stand;  // where the hero stands: 0 the entry, 11 the exit
    std::string destination;
    // Tells the next map which end to put the hero on. It is true when going back to the map
    // before, as from 2 to 1, and false from 5 to 1, because stage 5 leads to stage 1's entry.
    bool comeFromNext;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leaves : public StageMapTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaves, TheEndsOfThePathLeadToTheNeighbouringMaps) {
    const LeaveCase& c = GetParam();
    unlock(10);  // opens stage 1's exit
    unlock(30);  // and stage 3's balloon
    progress::setInt(key::CurrentLevel, c.stand);
    LevelScene* map = open(c.stage);
    // The hero already stands at the end of the path, so the tap on his own position means leaving
    // and not walking.
    runner_->tap(map->heroPosition());
    ASSERT_TRUE(runner_->runUntil([&] { return !went_.empty(); }, 200));
    EXPECT_EQ(went_, std::vector<std::string>{c.destination});
    EXPECT_EQ(progress::getBool(key::ComeFromNextScene), c.comeFromNext);
    // With this flag left true, the next map would place the hero by the stored stand and ignore
    // the side he came from.
    EXPECT_FALSE(progress::getBool(key::IsFromMenuScene));
}

INSTANTIATE_TEST_SUITE_P(Maps, Leaves,
                         ::testing::Values(LeaveCase{"OneToTwo", 1, 11, "map 2", false},
                                           LeaveCase{"TwoToOne", 2, 0, "map 1", true},
                                           LeaveCase{"TwoToThree", 2, 11, "map 3", false},
                                           LeaveCase{"ThreeByBalloon", 3, 11, "map 4", false},
                                           LeaveCase{"FourByBalloon", 4, 0, "map 3", true},
                                           LeaveCase{"FiveToOne", 5, 0, "map 1", false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(StageMapTest, BalloonRidesBackToStageThreeAreCountedAndTheSixthIsAnAchievement) {
    // Five earlier rides are stored, so the single ride below makes six and reaches the
    // achievement.
    progress::setInt(key::BalloonRides, 5);
    progress::setInt(key::CurrentLevel, 0);
    LevelScene* map = open(4);
    runner_->tap(map->heroPosition());
    runner_->runFrames(30);
    EXPECT_FALSE(map->hero->sprite->isVisible());  // aboard the balloon
    EXPECT_EQ(map->getChildByTag(1)->getLocalZOrder(), 35);
    EXPECT_EQ(progress::getInt(key::BalloonRides), 6);
    // Exactly one host call is expected, so the achievement must not be sent twice for the same
    // ride.
    EXPECT_EQ(host_.callStrings(), std::vector<std::string>{"submitAchievement(5)"});

    // Any other change of map starts the count again, the ride up to stage 4 included.
    progress::setInt(key::CurrentLevel, 11);
    // Makes the next map honour the stored stand 11. Without it the hero would be placed at the
    // entry or exit by the way he arrived, and the tap could lead elsewhere.
    progress::setBool(key::IsFromMenuScene, true);
    unlock(30);
    LevelScene* three = open(3);
    runner_->tap(three->heroPosition());
    runner_->runFrames(30);
    EXPECT_EQ(progress::getInt(key::BalloonRides), 0);
}

// The stored flags before a map opens, and the host calls that opening it must cause. An empty
// list means no film may start.
struct MovieCase {
    const char* name;
    int stage;
    bool introSeen;
    bool fromMenu;
    bool bossDone;
    std::vector<std::string> hostCalls;
    // The key that must be true once the film has been asked for; null in the row that plays none,
    // where the check is skipped.
    const char* keySeen;
};

void PrintTo(const MovieCase& c, std::ostream* os) { *os << c.name; }

class Movies : public StageMapTest, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(Movies, PlayOnceAndAreRememberedAsSeen) {
    const MovieCase& c = GetParam();
    // All three flags are written for every row, so none relies on what the store held before. The
    // boss and bonus rows mark the intro as seen to keep its film out of the expected calls.
    progress::setBool(key::VideoIntro, c.introSeen);
    progress::setBool(key::IsFromMenuScene, c.fromMenu);
    progress::setBool(key::IsFromBossComplete, c.bossDone);
    LevelScene* map = open(c.stage);
    EXPECT_NE(map, nullptr);
    EXPECT_EQ(host_.callStrings(), c.hostCalls);
    if (c.keySeen) {
        EXPECT_TRUE(progress::getBool(c.keySeen));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, Movies,
    ::testing::Values(MovieCase{"Intro", 1, false, true, false, {"playVideo(5, 0)"}, key::VideoIntro},
                      MovieCase{"Boss", 1, true, false, true, {"playVideo(13, 0)"}, key::UnlockBoss},
                      MovieCase{"Bonus", 5, true, false, false, {"playVideo(0, 0)"}, key::VideoBonus},
                      MovieCase{"None", 2, false, true, false, {}, nullptr}),
    [](const ::testing::TestParamInfo<MovieCase>& p) { return std::string(p.param.name); });

TEST_F(StageMapTest, StageOnesLockedBonusGateShakesAndLeadsNowhere) {
    progress::setInt(key::CurrentLevel, 0);
    LevelScene* map = open(1);
    // This node exists only while the bonus is locked, so finding it also shows that the map was
    // built in the locked state.
    wisp::Node* gate = map->getChildByTag(LevelScene::kLockedGateTag);
    ASSERT_NE(gate, nullptr);
    const wisp::Vec2 rest = gate->getPosition();
    runner_->tap(map->heroPosition());
    // The shake must already be running straight after the tap, before any long wait could let it
    // finish.
    EXPECT_GT(gate->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effectsPlayed("Media/mp3/soundfx/index/index_02.mp3"), 1);
    // Long enough for the shake to end and for a wrongly started change of map to be recorded. The
    // open gate's test gives its change of map the same 120 frames.
    runner_->runFrames(120);
    EXPECT_TRUE(went_.empty());
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_EQ(gate->getPosition(), rest);  // the shake ends where it began
}

TEST_F(StageMapTest, StageOnesBonusGateOpensOnceTheBonusIsUnlocked) {
    progress::setBool(key::UnlockBonus, true);
    progress::setInt(key::CurrentLevel, 0);
    LevelScene* map = open(1);
    EXPECT_EQ(map->getChildByTag(LevelScene::kLockedGateTag), nullptr);  // the open gate shows
    runner_->tap(map->heroPosition());
    runner_->runFrames(120);
    ASSERT_EQ(went_.size(), 1u);
    EXPECT_EQ(went_[0], "map 5");
}

// A stage's exit stays shut until the stage's last level is open.
struct ExitLockCase {
    const char* name;
    int stage;
    int lastLevel;
    bool unlocked;
};

class ExitLocks : public StageMapTest, public ::testing::WithParamInterface<ExitLockCase> {};

TEST_P(ExitLocks, TheHeroWalksToTheExitOnlyWhenItIsOpen) {
    const ExitLockCase& c = GetParam();
    // Opens the nine levels before the last: 1 to 9 for stage 1, 21 to 29 for stage 3. The last
    // level is then the only thing that differs between the two rows of a stage.
    for (int level = c.lastLevel - 9; level < c.lastLevel; ++level) unlock(level);
    if (c.unlocked) unlock(c.lastLevel);
    progress::setInt(key::CurrentLevel, 9);
    LevelScene* map = open(c.stage);
    wisp::Sprite* exit = nullptr;
    // The loop doesn't stop at the first match, so when several entries share the exit's tag the
    // last one on the path is taken.
    for (wisp::Sprite* s : map->stands)
        if (s->getTag() == LevelScene::kExitTag) exit = s;
    ASSERT_NE(exit, nullptr);
    runner_->tap(exit->getPosition());
    // The result isn't checked because the locked rows expect no walk. The distance below decides
    // for both outcomes.
    runUntilIdle(map);
    runner_->runFrames(30);
    // One comparison covers both cases: the hero must be within 25 units when the exit is open and
    // must not be when it is shut.
    EXPECT_EQ(distance(map->heroPosition(), exit->getPosition()) < 25.0f, c.unlocked);
    // Reaching the exit doesn't leave the map; that takes another tap once he stands on it.
    EXPECT_TRUE(went_.empty());
}

INSTANTIATE_TEST_SUITE_P(Stages, ExitLocks,
                         ::testing::Values(ExitLockCase{"StageOneLocked", 1, 10, false},
                                           ExitLockCase{"StageOneOpen", 1, 10, true},
                                           ExitLockCase{"StageThreeLocked", 3, 30, false},
                                           ExitLockCase{"StageThreeOpen", 3, 30, true}),
                         [](const ::testing::TestParamInfo<ExitLockCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(StageMapTest, ArrivingFromTheNextStageStandsOnTheLastEntryWithThePanelHidden) {
    progress::setBool(key::IsFromMenuScene, false);
    progress::setBool(key::ComeFromNextScene, true);
    LevelScene* map = open(1);
    EXPECT_LT(distance(map->heroPosition(), map->stands[map->stands.size() - 1]->getPosition()), 0.01f);
    // Arriving rewrites the stored stand to the exit, so the store agrees with where the hero is
    // shown.
    EXPECT_EQ(progress::getInt(key::CurrentLevel), 11);
    // An exit has no level of its own, so there is no title to show and nothing for the play
    // button to start.
    EXPECT_EQ(map->titleLabel->getOpacity(), 0);
    EXPECT_EQ(map->playButton->getOpacity(), 0);
}

// Arriving beside a neighbouring stage, the stand stored by the map left behind says nothing
// about this one: the hero stands on the entry (or exit) and the panel stays hidden, with no
// play button. Stage 5 has no exit stand, so a stored 11 would name its last level there.
TEST_F(StageMapTest, ArrivingBesideANeighbourHidesThePanelWhateverStandWasStored) {
    // Each row gives the stage, the stand left in the store, the side of arrival and the stand
    // expected. Coming from the next stage leads to 11, the exit; otherwise to 0, the entry.
    const struct {
        int stage, storedStand;
        bool fromNext;
        int stand;
    } cases[] = {{5, 11, false, 0}, {5, 4, false, 0}, {2, 7, false, 0}, {1, 3, true, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", stored stand " + std::to_string(c.storedStand));
        // All three keys are set again on every pass, because opening a map overwrites the stored
        // stand.
        progress::setBool(key::IsFromMenuScene, false);
        progress::setBool(key::ComeFromNextScene, c.fromNext);
        progress::setInt(key::CurrentLevel, c.storedStand);
        LevelScene* map = open(c.stage);
        runner_->runFrames(60);  // the per-frame update would refresh a panel it took for current
        EXPECT_EQ(map->currentStand, c.stand);
        EXPECT_EQ(progress::getInt(key::CurrentLevel), c.stand);
        EXPECT_EQ(map->titleLabel->getOpacity(), 0);
        EXPECT_EQ(map->titleLabel->getString(), "");
        EXPECT_EQ(map->playButton->getOpacity(), 0);
    }
}

TEST_F(StageMapTest, StageTwoOpensItsExitAndCreatesLevel21Locked) {
    // Only the stored data matters here: opening stage 2 is enough to create the first record of
    // stage 3.
    open(2);
    const progress::LevelRecordKeys r(21);
    EXPECT_TRUE(progress::getBool(r.base));
    EXPECT_FALSE(progress::getBool(r.lock));
    // Unlike the record made for level 4 by stage 1's stands, this one is created with the
    // instruction flag off.
    EXPECT_FALSE(progress::getBool(r.showInstruction));
}

TEST_F(StageMapTest, SaveAuthDataWritesTheMapPosition) {
    LevelScene* map = open(3);
    // The second argument lands in the stored stage and the third in the stored stand.
    map->saveAuthData(0, 3, 7);
    EXPECT_EQ(progress::getInt(key::CurrentScene), 3);
    EXPECT_EQ(progress::getInt(key::CurrentLevel), 7);
    EXPECT_TRUE(progress::getBool(key::VideoIntro));  // other keys keep their values
}

TEST_F(StageMapTest, BackButtonLeadsToTheMenu) {
    LevelScene* map = open(1);
    runner_->tap(map->backButton->getPosition());
    ASSERT_TRUE(runner_->runUntil([&] { return !went_.empty(); }, 100));
    EXPECT_EQ(went_, std::vector<std::string>{"menu"});
    // Going back to the menu also leaves this flag set in the store.
    EXPECT_TRUE(progress::getBool(key::SkipPlayLogo));
}

}  // namespace
}  // namespace stagemap_test

namespace stagemap_test {
namespace {

TEST_F(StageMapTest, TheFootOfTheMapShowsTheTotalScoreAndAchievementsOnceEarned) {
    // With no score or achievement stored, the label isn't created at all, so the pointer itself
    // is the check.
    LevelScene* fresh = open(1);
    EXPECT_EQ(fresh->recordsLabel, nullptr);

    progress::setInt(key::TotalScore, 41700);
    // Two achievements, numbers 1 and 9, are marked as earned. The line must count them, giving 2
    // of 14, and not show the highest number.
    progress::setInt(progress::achievementKey(1), 1);
    progress::setInt(progress::achievementKey(9), 1);
    // A new map is opened because the first was built before the score and achievements were
    // stored.
    LevelScene* map = open(1);
    ASSERT_NE(map->recordsLabel, nullptr);
    EXPECT_EQ(map->recordsLabel->getString(), "Total score: 41700    Achievements: 2 of 14");
    EXPECT_EQ(map->recordsShadow->getString(), map->recordsLabel->getString());
}

}  // namespace
}  // namespace stagemap_test

namespace stagemap_test {
namespace {

// The panel's and the foot's words come in the player's language, as the titles do.
TEST_F(StageMapTest, ThePanelAndTheFootSpeakThePlayersLanguage) {
    // The texts one language must produce. The level titles are covered by the boss's, which comes
    // from another stage.
    struct Case {
        const char* locale;
        const char* score;    // the panel's word before the score
        const char* records;  // the foot line
        const char* bossTitle;
    };
    const Case cases[] = {
        {"en", "Score: 4321", "Total score: 41700    Achievements: 2 of 14", "Boss: Ultimate warrior"},
        {"zh_TW", "分數：4321", "總分：41700    成就：2 / 14", "Boss: 終極戰士"},
        {"zh_CN", "分数：4321", "总分：41700    成就：2 / 14", "Boss: 终极战士"},
        {"ko", "점수: 4321", "총점: 41700    업적: 2 / 14", "Boss: 궁극의 전사"},
        {"ja", "スコア: 4321", "合計スコア: 41700    実績: 2 / 14", "Boss: 究極の戦士"},
    };
    progress::setInt(key::TotalScore, 41700);
    progress::setInt(progress::achievementKey(1), 1);
    progress::setInt(progress::achievementKey(9), 1);
    // Both records hold the same score in every pass; only the language changes between rows.
    unlock(2, 2, 4321);
    unlock(41, 1, 4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The language is set before the map opens, so the labels are built with the right words
        // from the start.
        language::setLocale(c.locale);
        // Has to be stored again on each pass, because the boss half of the loop leaves 12 behind.
        progress::setInt(key::CurrentLevel, 2);
        LevelScene* map = open(1);
        // Thirty blanks in the Latin face; the narrower CJK blanks take more to clear the stars.
        const std::string line = map->scoreLabel->getString();
        // "Strawberry:" is 11 characters long, so the search starts just after it. In English the
        // score starts at index 41, and 41 - 11 gives 30 blanks.
        const std::size_t blanks = line.find_first_not_of(' ', 11) - 11;
        EXPECT_EQ(line.substr(0, 11), "Strawberry:");
        // The cut falls on the first byte that isn't a blank, which is always the start of a
        // character, so the multi-byte texts compare whole.
        EXPECT_EQ(line.substr(11 + blanks), c.score);
        if (std::string(c.locale) == "en") {
            EXPECT_EQ(blanks, 30u);
        }
        // The other languages only need a lower bound, since their number of blanks depends on the
        // width of the font's blank.
        EXPECT_GE(blanks, 30u);
        EXPECT_EQ(map->scoreShadow->getString(), map->scoreLabel->getString());
        ASSERT_NE(map->recordsLabel, nullptr);
        EXPECT_EQ(map->recordsLabel->getString(), c.records);
        EXPECT_EQ(map->recordsShadow->getString(), c.records);

        // The boss stand's panel, once refreshed.
        progress::setInt(key::CurrentLevel, 12);
        LevelScene* boss = open(4);
        // The title is read after two frames, once the per-frame update has had a chance to
        // refresh the panel.
        runner_->runFrames(2);
        EXPECT_EQ(boss->titleLabel->getString(), c.bossTitle);
    }
    // The language is shared by the whole program, and other tests here compare English texts, so
    // it is put back.
    language::setLocale("en");
}

}  // namespace
}  // namespace stagemap_test
