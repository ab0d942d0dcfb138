// Route planning: a destination becomes waypoints for the hero, his follower or an enemy.
#include "nav_fixture.h"

#include "library/game_helper.h"

#include <gmock/gmock.h>

namespace nav_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using NavRoute = NavTest;

std::vector<RoutePoint> centres(std::vector<std::pair<int, int>> cells, float factor) {
    std::vector<RoutePoint> out;
    for (auto [x, y] : cells) out.push_back({centreOf(x, y), factor});
    return out;
}

TEST_F(NavRoute, TappedFloorGivesARouteFromTheHerosCellToTheExactPoint) {
    NavLevel* level = grid({"......", "......", "......"});
    GameActor* hero = level->addActor(GameActor::kKindHero, {13, 28});
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, {105, 33});
    auto expected = centres({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 1.0f);
    expected.push_back({{105, 33}, 1.0f});
    EXPECT_THAT(routeOf(hero), ElementsAreArray(expected));
}

// Taps the search cannot reach, and where they send the hero.
struct TapCase {
    const char* name;
    std::vector<std::string> map;
    wisp::Vec2 hero, tap;
    std::vector<RoutePoint> route;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class NavTap : public NavTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(NavTap, RoutesTheHeroToTheNearestUsableCell) {
    const TapCase& c = GetParam();
    NavLevel* level = grid(c.map);
    GameActor* hero = level->addActor(GameActor::kKindHero, c.hero);
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, c.tap);
    EXPECT_THAT(routeOf(hero), ElementsAreArray(c.route));
}

std::vector<RoutePoint> plus(std::vector<RoutePoint> a, RoutePoint b) {
    a.push_back(b);
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Taps, NavTap,
    ::testing::Values(
        // Inside his own cell: one exact point, no search.
        TapCase{"OwnCell", {"...", "...", "..."}, {12, 28}, {5, 35}, {{{5, 35}, 1.0f}}},
        // On a wall with floor between: the floor cell next to the wall on his side.
        TapCase{"WallWithFloorBetween",
                {"......", "....#.", "......"},
                {30, 30},
                {90, 25},
                plus(centres({{1, 1}, {2, 1}, {3, 1}}, 1.0f), {centreOf(3, 1), 1.0f})},
        // Floor sealed off behind a wall: the first floor cell behind the wall, seen from the tap.
        TapCase{"FloorSealedOffBehindAWall",
                {"...#...", "...#...", "...#..."},
                {30, 32},
                {110, 30},
                plus(centres({{1, 1}, {2, 1}}, 1.0f), {centreOf(2, 1), 1.0f})},
        // Below the map: towards the nearest edge cell, then the point itself.
        TapCase{"BelowTheMap",
                {".....", ".....", "....."},
                {30, 50},
                {50, -40},
                plus(centres({{1, 2}, {1, 1}, {2, 0}}, 1.0f), {{50, -40}, 1.0f})},
        // Standing in a wall: the route starts from the linked cell round him, the right-hand one first.
        TapCase{"StartInsideAWall",
                {".....", ".###.", "....."},
                {50, 30},
                {90, 50},
                plus(centres({{3, 0}, {4, 1}, {4, 2}}, 1.0f), {{90, 50}, 1.0f})}),
    caseName<::testing::TestParamInfo<TapCase>>);

TEST_F(NavRoute, ATapTheSearchCannotReachAndNoCellToFallBackOnIsLogged) {
    // The search gives up after 200 closed nodes; nothing on the way is blocked.
    NavLevel* level = grid(std::vector<std::string>(28, std::string(44, '.')));
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(5, 14));
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, centreOf(35, 14));
    EXPECT_TRUE(runner_->log().contains("Really No Path ~~~~~~~~~~~~"));
    EXPECT_THAT(routeOf(hero), IsEmpty());
}

TEST_F(NavRoute, TheFollowerStopsBesideTheTapOnTheSideTheLastStepCameFrom) {
    struct Case {
        wisp::Vec2 hero, tap;
        float alpha;  // degrees
    };
    // From the left: up and to the left of the tap; from the right: up and to the right.
    for (const Case& c : {Case{centreOf(0, 1), {105, 30}, 137.5f}, Case{centreOf(5, 1), {5, 30}, 47.5f}}) {
        NavLevel* level = grid({"......", "......", "......"});
        level->hasFollower = true;
        GameActor* hero = level->addActor(GameActor::kKindHero, c.hero);
        GameActor* follower = level->addActor(GameActor::kKindFollower, c.hero + wisp::Vec2(0, 20));
        follower->addWaypoint(GameWaypoint::create({0, 0}, 1.0f));  // replaced
        level->findPathActions(1, hero, nullptr, nullptr, nullptr, c.tap);
        auto route = routeOf(follower);
        ASSERT_EQ(route.size(), 7u);  // the path's six cells, then the spot beside the tap
        for (const RoutePoint& p : route) EXPECT_FLOAT_EQ(p.factor, 1.2f);
        float a = c.alpha * 3.14159265f / 180.0f;
        wisp::Vec2 beside = c.tap + wisp::Vec2(std::cos(a), std::sin(a)) * 33.6f;
        EXPECT_NEAR(route.back().position.x, beside.x, 1e-3f);
        EXPECT_NEAR(route.back().position.y, beside.y, 1e-3f);
        EXPECT_NEAR(GameHelper::distanceP1ToP2(route.back().position, c.tap), 33.6f, 1e-3f);
        EXPECT_EQ(routeOf(hero).size(), 7u);
        EXPECT_FLOAT_EQ(routeOf(hero).front().factor, 1.0f);
    }
}

// A tap on open ground keeps the hero off an armed trap beside his way, and off its corners;
// a trap that closes the only way, or the one tapped, is still walked onto.
struct TrapTapCase {
    const char* name;
    std::vector<std::string> map;
    wisp::Vec2 tap;
    bool overTrap;  // the route enters the trap's cell or cuts one of its corners
    friend void PrintTo(const TrapTapCase& c, std::ostream* os) { *os << c.name; }
};

class NavTrapTap : public NavTest, public ::testing::WithParamInterface<TrapTapCase> {};

TEST_P(NavTrapTap, TheHerosWalkKeepsOffTrapsHeDidNotTap) {
    const TrapTapCase& c = GetParam();
    NavLevel* level = grid(c.map);
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(0, 1));
    level->addTrap(2, 1);
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, c.tap);
    const std::vector<RoutePoint> route = routeOf(hero);
    ASSERT_FALSE(route.empty());
    EXPECT_LT(GameHelper::distanceP1ToP2(route.back().position, c.tap), 1e-3f);
    bool over = false;
    auto cellOf = [](wisp::Vec2 p) { return std::pair<int, int>(int(p.x / kCell), int(p.y / kCell)); };
    std::pair<int, int> from = cellOf(centreOf(0, 1));
    for (const RoutePoint& p : route) {
        const std::pair<int, int> to = cellOf(p.position);
        const bool diagonal = to.first != from.first && to.second != from.second;
        over = over || to == std::pair(2, 1) ||
               (diagonal && (std::pair(to.first, from.second) == std::pair(2, 1) ||
                             std::pair(from.first, to.second) == std::pair(2, 1)));
        from = to;
    }
    EXPECT_EQ(over, c.overTrap);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, NavTrapTap,
    ::testing::Values(
        TrapTapCase{"TrapOnTheStraightWay", {"......", "......", "......"}, centreOf(5, 1), false},
        TrapTapCase{"CornerOnTheWay", {"......", "......", "......"}, centreOf(4, 0), false},
        TrapTapCase{"OnlyWay", {"######", "......", "######"}, centreOf(5, 1), true},
        TrapTapCase{"TheTrapTapped", {"......", "......", "......"}, centreOf(2, 1), true}),
    caseName<::testing::TestParamInfo<TrapTapCase>>);

TEST_F(NavRoute, AnEnemyChasesTheHeroAtTheEnemySpeedFactor) {
    NavLevel* level = grid({".....", ".....", "....."});
    GameActor* hero = level->addActor(GameActor::kKindHero, {93, 52});
    GameActor* enemy = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 0));
    level->findPathActions(2, enemy, nullptr, hero, nullptr, {0, 0});
    EXPECT_THAT(routeOf(enemy), ElementsAreArray(plus(centres({{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}}, 1.2f),
                                                      {{93, 52}, 1.2f})));
    EXPECT_FALSE(enemy->actorLandRouteFailed);
}

TEST_F(NavRoute, AnEnemyKeepsItsRouteWhenTheHerosCellIsBlocked) {
    NavLevel* level = grid({".....", "...#.", "....."});
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(3, 1));  // pressed into the wall
    GameActor* enemy = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 0));
    enemy->addWaypoint(GameWaypoint::create({7, 7}, 1.2f));
    level->findPathActions(2, enemy, nullptr, hero, nullptr, {0, 0});
    EXPECT_THAT(routeOf(enemy), ElementsAre(RoutePoint{{7, 7}, 1.2f}));
    EXPECT_FALSE(enemy->actorLandRouteFailed);
}

TEST_F(NavRoute, AnEnemyCutOffOnALevelWithoutSeaStaysWhereItIs) {
    NavLevel* level = grid({"..#..", "..#..", "..#.."});
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(4, 1));
    GameActor* enemy = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 1));
    enemy->discoveredActor = true;
    for (int plan = 0; plan < 5; ++plan) {
        level->findPathActions(2, enemy, nullptr, hero, nullptr, {0, 0});
        EXPECT_THAT(routeOf(enemy), IsEmpty());
        EXPECT_TRUE(enemy->actorLandRouteFailed);
        EXPECT_FALSE(enemy->actorRouteTimerSet);
    }
}

TEST_F(NavRoute, AnEnemyCutOffByTheSeaWalksTheFallbackRouteAndRetriesOnlyOnceItsTimerRanOut) {
    NavLevel* level = grid({"..~..", "..~..", "..~..", "..~.."});
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(4, 1));
    GameActor* enemy = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 1));
    enemy->discoveredActor = true;
    level->findPathActions(2, enemy, nullptr, hero, nullptr, {0, 0});
    // Straight towards the hero up to the last dry sample, then the route ends.
    EXPECT_THAT(routeOf(enemy), ElementsAreArray(centres({{0, 1}, {1, 1}}, 1.2f)));
    EXPECT_TRUE(enemy->actorLandRouteFailed);
    EXPECT_TRUE(enemy->actorRouteTimerSet);
    EXPECT_FLOAT_EQ(enemy->actorRouteTimer, 2.0f);

    // Each plan made with an empty route counts the timer down; the fourth plans again.
    std::vector<std::pair<bool, float>> timers;
    std::vector<bool> routed;
    for (int plan = 0; plan < 4; ++plan) {
        enemy->removeAllWaypoints();
        level->findPathActions(2, enemy, nullptr, hero, nullptr, {0, 0});
        timers.emplace_back(enemy->actorRouteTimerSet, enemy->actorRouteTimer);
        routed.push_back(!enemy->waypoints.empty());
    }
    EXPECT_THAT(timers, ElementsAre(std::pair{true, 1.0f}, std::pair{true, 0.0f}, std::pair{false, 0.0f},
                                    std::pair{true, 2.0f}));
    EXPECT_THAT(routed, ElementsAre(false, false, false, true));
}

TEST_F(NavRoute, FallbackPlannerGivesUpOnCloseDestinationsAndPrefersTheVerticalCorner) {
    NavLevel* level = grid({".....", ".....", ".....", ".....", "....."});
    GameActor* hero = level->addActor(GameActor::kKindHero, centreOf(1, 0));
    GameActor* enemy = level->addActor(GameActor::kKindNormalEnemy, centreOf(0, 0));
    EXPECT_EQ(level->findPathActions_viaRiver(2, enemy, nullptr, hero, {0, 0}), 0);  // 20 points away
    EXPECT_FALSE(enemy->actorRouteTimerSet);

    hero->body->SetTransform(b2Vec2(centreOf(4, 4).x / kPointsPerMetre, centreOf(4, 4).y / kPointsPerMetre),
                             0);
    EXPECT_EQ(level->findPathActions_viaRiver(2, enemy, nullptr, hero, {0, 0}), 1);
    // Both corners are clear: the route goes up to (S.x, D.y).
    EXPECT_THAT(routeOf(enemy), ElementsAreArray(centres({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, 1.2f)));
    EXPECT_TRUE(enemy->actorRouteTimerSet);
}

}  // namespace
}  // namespace nav_test
