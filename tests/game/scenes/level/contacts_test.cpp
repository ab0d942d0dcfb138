// What touching does in a running level: plates, gates and bridges, stars,
// traps, catches, fast ways, balls and the flying enemy against the blinking
// one. Each test moves bodies where a walk or a throw would take them and
// lets the level's own steps find the contacts.
#include "contacts_fixture.h"

#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/catalogue/level_s1_l01.h"

namespace contacts_test {
namespace {

// Runs whole levels frame by frame and checks what follows when their bodies meet. A test builds a
// map, stills or benches the enemies that could interfere, sets bodies down on or near each other
// and runs frames, then reads the level's lists, its outcome and the recorded sounds. TrapRule
// puts one such scenario through a table of enemy and trap kinds, and the last test plays a real
// level instead of a small map. Objects are looked up after each build, because a new build
// replaces the level they belong to.
bool walkable(const AStarGrid& grid, const std::vector<int>& cells) {
    // No cells counts as not walkable, so an empty list cannot pass for an opened gate. The test
    // below rules out an empty list first, as it would also pass for a closed one.
    if (cells.empty()) return false;
    for (int c : cells)
        if (!grid.isActive(c)) return false;
    return true;
}

class Contacts : public ContactTest {};

TEST_F(Contacts, StandingOnThePlateOpensTheGateAndARouteThenRunsThroughIt) {
    MapLevel* level = build("yard");
    ASSERT_EQ(level->gates.size(), 1u);
    ASSERT_EQ(level->gatePlates.size(), 1u);
    GameActor* enemy = level->enemies[0];
    enemy->canMove = false;  // it stays put and does not react
    GameActor* hero = level->hero.get();
    // A copy, because opening the gate empties gateCells and the same cells are checked again
    // afterwards.
    const std::vector<int> underGate = level->navigation.gateCells[0];
    ASSERT_FALSE(underGate.empty());
    EXPECT_FALSE(walkable(level->navigation.walkGrid, underGate)) << "a closed gate blocks the grid";

    // With the gate closed no route leads into the other yard.
    const b2Vec2 goal = tile(14, 3);
    // Bodies are placed in metres but route goals are given in points, hence the scaling.
    const wisp::Vec2 goalPoints(goal.x * kPointsPerMetre, goal.y * kPointsPerMetre);
    place(hero, tile(5, 3));
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, goalPoints);
    // This wait is meant to run out: in 180 frames the hero, who starts at x = 5.5, must not get
    // past 9 on his way to 14.5.
    EXPECT_FALSE(until([&] { return at(hero).x > 9.0f; }, 180)) << "walked through the closed gate";

    // Drops any route left from the first attempt, so that he stays where he is put, on the plate.
    hero->removeAllWaypoints();
    place(hero, tile(5, 5));
    ASSERT_TRUE(until([&] { return level->gatePlates.empty(); }, 10));
    EXPECT_EQ(level->pressedGatePlates.size(), 1u);
    EXPECT_TRUE(level->gates.empty());
    EXPECT_EQ(level->openedGates.size(), 1u);
    EXPECT_TRUE(level->navigation.gateCells.empty());
    EXPECT_TRUE(walkable(level->navigation.walkGrid, underGate));
    EXPECT_TRUE(played("Media/mp3/soundfx/bridge_gate_teleport/bridge_and_gate_01_02.mp3"));
    // The lists change before the body goes. Box2D cannot destroy a body while the world is
    // stepping, so a contact can only mark it for later.
    frames(2);
    EXPECT_EQ(level->openedGates[0]->body, nullptr) << "the door's body is gone";

    // The same goal as before the gate opened, so arriving now shows that the route really depends
    // on the gate's cells.
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, goalPoints);
    ASSERT_TRUE(until([&] { return (at(hero) - goal).Length() < 0.5f; }, 600))
        << "the hero stopped at " << at(hero).x << ", " << at(hero).y;
}

TEST_F(Contacts, TheHeroCollectsAStarAndABallBreaksOne) {
    MapLevel* yard = build("yard");
    yard->enemies[0]->canMove = false;
    ASSERT_EQ(yard->stars.size(), 1u);
    GameStar* star = yard->stars[0];
    // The hero sets eaten and a ball sets broken; each half checks both flags, so that one way of
    // losing a star is not taken for the other.
    place(yard->hero.get(), at(star));
    ASSERT_TRUE(until([&] { return yard->stars.empty(); }, 10));
    EXPECT_TRUE(star->eaten);
    EXPECT_FALSE(star->broken);
    EXPECT_TRUE(yard->collectedStars.contains(star));
    EXPECT_TRUE(played("Media/mp3/soundfx/star/stars_01.mp3"));

    // A second level replaces the first, and the pointers into the first are not used from here
    // on. The recorded sounds are searched as a whole, so the two halves need different file names
    // to be told apart.
    MapLevel* again = build("yard");
    again->enemies[0]->canMove = false;
    GameStar* other = again->stars[0];
    addBall(at(other));
    ASSERT_TRUE(until([&] { return again->stars.empty(); }, 10));
    EXPECT_TRUE(other->broken);
    EXPECT_FALSE(other->eaten);
    EXPECT_TRUE(played("Media/mp3/soundfx/star/stars_02.mp3"));
}

TEST_F(Contacts, ABallPastTheTrapLuresTheEnemyOntoItAndTheTrapSprings) {
    MapLevel* level = build("field");
    GameActor* enemy = enemyOfKind(GameActor::kKindNormalEnemy);
    ASSERT_NE(enemy, nullptr);
    // Leaves this enemy alone in the level, which is why its fall ends the level as won.
    benchAllBut({enemy});
    GameTrap* trap = nullptr;
    for (GameTrap* t : level->traps)
        if (t->isFlyTrap == 0) trap = t;
    ASSERT_NE(trap, nullptr);
    // The enemy on the trap's row, the ball beyond the trap, the hero far off.
    const b2Vec2 trapAt = at(trap);
    // With the enemy 4 metres left of the trap and the ball 3 metres right of it on the same row,
    // the straight way to the ball leads over the trap. The enemy keeps canMove, since it has to
    // walk there by itself.
    place(enemy, b2Vec2(trapAt.x - 4, trapAt.y));
    place(level->hero.get(), tile(1, 0));
    addBall(b2Vec2(trapAt.x + 3, trapAt.y));

    ASSERT_TRUE(until([&] { return level->sprungTraps.contains(trap); }, 300))
        << "the enemy ended at " << at(enemy).x << ", " << at(enemy).y;
    EXPECT_FALSE(level->enemies.contains(enemy));
    EXPECT_EQ(enemy->sprite, nullptr) << "the trap shows the fall, the enemy's own picture goes";
    EXPECT_TRUE(played("Media/mp3/soundfx/trap/trap_01_02.mp3"));
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Won) << "it was the last enemy";
}

// Which enemy falls into which trap, set down on it with the others far away.
struct TrapCase {
    const char* name;
    int enemyKind;
    bool flyTrap;
    bool benchOthers;  // leaves as many enemies as traps
    bool fallsIn;
};

class TrapRule : public ContactTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(TrapRule, DecidesWhoFallsIn) {
    const TrapCase& c = GetParam();
    MapLevel* level = build("field");
    GameActor* enemy = enemyOfKind(c.enemyKind);
    ASSERT_NE(enemy, nullptr);
    // The blinking enemy's two rows differ only in this flag. The field holds at least a normal, a
    // flying and a blinking enemy against two traps, so it does not fall in; with the enemy and
    // one spare left, the numbers are equal and it does.
    if (c.benchOthers) {
        GameActor* spare = nullptr;
        for (GameActor* e : level->enemies)
            if (e != enemy && !spare) spare = e;
        benchAllBut({enemy, spare});
        spare->canMove = false;
        // The spare only counts towards the number of enemies, so it is stilled and parked away
        // from the trap under test.
        place(spare, tile(15, 8));
        ASSERT_EQ(level->enemies.size(), level->traps.size());
    }
    GameTrap* trap = nullptr;
    for (GameTrap* t : level->traps)
        if ((t->isFlyTrap == 1) == c.flyTrap) trap = t;
    ASSERT_NE(trap, nullptr);
    // Stops the enemy from walking off the trap. Contacts still work on it, as the rows that
    // expect a fall show.
    enemy->canMove = false;
    place(enemy, at(trap));
    // A fixed number of frames instead of a wait, because half of the rows expect nothing to
    // happen and there would be no event to wait for.
    frames(6);
    EXPECT_EQ(level->sprungTraps.contains(trap), c.fallsIn);
    EXPECT_EQ(!level->enemies.contains(enemy), c.fallsIn);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrapRule,
    ::testing::Values(
        TrapCase{"NormalInGroundTrap", GameActor::kKindNormalEnemy, false, false, true},
        TrapCase{"NormalOverFlyTrap", GameActor::kKindNormalEnemy, true, false, false},
        TrapCase{"FlyInFlyTrap", GameActor::kKindFlyEnemy, true, false, true},
        TrapCase{"FlyOverGroundTrap", GameActor::kKindFlyEnemy, false, false, false},
        TrapCase{"BlinkWithMoreEnemiesThanTraps", GameActor::kKindBlinkEnemy, false, false, false},
        TrapCase{"BlinkWithAsManyEnemiesAsTraps", GameActor::kKindBlinkEnemy, false, true, true}),
    [](const ::testing::TestParamInfo<TrapCase>& p) { return std::string(p.param.name); });

TEST_F(Contacts, ASecondEnemyOnATakenTrapDoesNotFallIn) {
    MapLevel* level = build("field");
    GameActor* normal = enemyOfKind(GameActor::kKindNormalEnemy);
    GameActor* blink = enemyOfKind(GameActor::kKindBlinkEnemy);
    ASSERT_TRUE(normal && blink);
    // As many enemies as traps: the blinking enemy may fall in too, but the first one there
    // takes the trap.
    benchAllBut({normal, blink});
    GameTrap* trap = nullptr;
    for (GameTrap* t : level->traps)
        if (t->isFlyTrap == 0) trap = t;
    // Both are set down on the same spot before a frame runs. Which of them falls is left open;
    // the checks below only count one sprung trap and one enemy left.
    for (GameActor* e : {normal, blink}) {
        e->canMove = false;
        place(e, at(trap));
    }
    frames(6);
    EXPECT_EQ(level->sprungTraps.size(), 1u);
    EXPECT_EQ(level->enemies.size(), 1u);
}

TEST_F(Contacts, ACaughtHeroIsGoneAtOnceAndNobodyLooksForHimInThatFrame) {
    MapLevel* level = build("field");
    // Held here: the level lets go of the catcher once it is out of the enemy list.
    const wisp::RefPtr<GameActor> catcher(enemyOfKind(GameActor::kKindNormalEnemy));
    GameActor* witness = enemyOfKind(GameActor::kKindFlyEnemy);
    GameActor* blink = enemyOfKind(GameActor::kKindBlinkEnemy);
    ASSERT_TRUE(catcher && witness && blink);
    // Both are stilled while the scene is set up. The blinking enemy stays so, while the witness
    // is let go again before the catch.
    blink->canMove = witness->canMove = false;
    place(blink, tile(15, 8));
    place(witness, tile(8, 1));
    // Held here: the level lets go of the caught hero, and the test still reads him.
    const wisp::RefPtr<GameActor> hero(level->hero);
    // The witness could see the hero from where it stands in the frame of the catch, if anyone
    // still looked for him then.
    witness->canMove = true;
    // The picture is held by itself, so that its parent can be read after the catcher has left the
    // enemy list.
    const wisp::RefPtr<wisp::Node> catcherPicture(catcher->sprite);
    place(catcher, tile(4, 1));
    place(hero, tile(4, 1));
    // Exactly one frame: the picture, the enemy list and the outcome must all change in the frame
    // of the catch, not some time later.
    frames(1);
    EXPECT_EQ(hero->sprite, nullptr);
    EXPECT_FALSE(witness->discoveredActor);
    EXPECT_FALSE(level->enemies.contains(catcher));
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Lost);
    EXPECT_EQ(level->outcome.reason, "caught");
    // The focus point is in points and the tile in metres, so the tile is scaled before comparing,
    // with one point of tolerance.
    EXPECT_NEAR(level->endFocusPoint.x, tile(4, 1).x * kPointsPerMetre, 1.0f);
    EXPECT_NEAR(level->endFocusPoint.y, tile(4, 1).y * kPointsPerMetre, 1.0f);
    // The bodies are checked a frame later than the rest, since they outlast the contact that ends
    // them.
    frames(1);
    EXPECT_EQ(hero->body, nullptr);
    EXPECT_EQ(catcher->body, nullptr);
    EXPECT_EQ(catcherPicture->getParent(), level->tiledMap.get()) << "the catcher stays, playing the catch";
    // Gives the witness time to look around, so that a search merely put off past the catch would
    // show too.
    frames(30);
    EXPECT_FALSE(witness->discoveredActor);
}

TEST_F(Contacts, ATrappedHeroFallsIn) {
    MapLevel* level = build("field");
    // With the enemies stilled none can walk up and catch him, so the loss has to come from the
    // trap.
    for (GameActor* e : level->enemies) e->canMove = false;
    GameTrap* trap = nullptr;
    for (GameTrap* t : level->traps)
        if (t->isFlyTrap == 0) trap = t;
    GameActor* hero = level->hero.get();
    place(hero, at(trap));
    ASSERT_TRUE(until([&] { return hero->sprite == nullptr; }, 10));
    // Sounds are matched from the start of the name, and the enemy's fall uses trap_01_02.mp3; the
    // ending keeps the two apart.
    EXPECT_TRUE(played("Media/mp3/soundfx/trap/trap_01_02_completed.mp3"));
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Lost);
    EXPECT_EQ(level->outcome.reason, "trapped");
    frames(1);
    EXPECT_EQ(hero->body, nullptr);
    EXPECT_EQ(trap->body, nullptr);
    EXPECT_TRUE(level->traps.contains(trap)) << "a trap that caught the hero stays in its list";
}

TEST_F(Contacts, AFastWayMovesABallAndTheHeroToItsExit) {
    MapLevel* level = build("field");
    for (GameActor* e : level->enemies) e->canMove = false;
    ASSERT_EQ(level->fastWayStarts.size(), 1u);
    ASSERT_EQ(level->fastWayEnds.size(), 1u);
    const b2Vec2 entrance = at(level->fastWayStarts[0]);
    const b2Vec2 exit = at(level->fastWayEnds[0]);

    // The ball is put down at rest, so nothing but the fast way can bring it to the exit.
    GameBall* ball = addBall(entrance);
    ASSERT_TRUE(until([&] { return (at(ball) - exit).Length() < 0.3f; }, 10));
    // The ball now lies on the exit. The extra frames let that contact clear inFastWay and show
    // that the ball is not carried off again.
    frames(3);
    EXPECT_FALSE(ball->inFastWay) << "the exit ends the passage";
    EXPECT_LT((at(ball) - exit).Length(), 0.3f);
    EXPECT_TRUE(played("Media/mp3/soundfx/bridge_gate_teleport/bridge_and_gate_05_06.mp3"));

    GameActor* hero = level->hero.get();
    place(hero, entrance);
    // The wait ends as soon as his body has arrived, while his picture is still hidden. The order
    // matters: body first, picture later, and by then he can move again.
    ASSERT_TRUE(until([&] { return (at(hero) - exit).Length() < 0.3f; }, 10));
    EXPECT_FALSE(hero->sprite->isVisible());
    ASSERT_TRUE(until([&] { return hero->sprite->isVisible(); }, 60)) << "he comes out after a moment";
    EXPECT_FALSE(hero->contactPending);
    EXPECT_TRUE(hero->canMove);
}

// The follower goes through the fast way with the hero and waits beside its exit, rather than
// walking to him later straight through whatever lies between.
TEST_F(Contacts, TheFollowerComesOutOfAFastWayWithTheHero) {
    MapLevel* level = build("field", false, true);
    ASSERT_NE(level->follower, nullptr);
    for (GameActor* e : level->enemies) e->canMove = false;
    const b2Vec2 entrance = at(level->fastWayStarts[0]);
    const b2Vec2 exit = at(level->fastWayEnds[0]);
    // The follower must start well away from the exit, or finding it within a metre at the end
    // would prove nothing.
    ASSERT_GT((at(level->follower.get()) - exit).Length(), 2.0f);
    place(level->hero.get(), entrance);
    ASSERT_TRUE(until([&] { return (at(level->hero.get()) - exit).Length() < 0.3f; }, 10));
    frames(2);
    EXPECT_LT((at(level->follower.get()) - exit).Length(), 1.0f);
    // No waypoints means it was moved there and is not on a walk that happens to pass the exit.
    EXPECT_TRUE(level->follower->waypoints.empty());
}

TEST_F(Contacts, AFlyingEnemyTouchingABlinkingOneIsRemoved) {
    MapLevel* level = build("field");
    const wisp::RefPtr<GameActor> fly(enemyOfKind(GameActor::kKindFlyEnemy));  // held past its removal
    GameActor* blink = enemyOfKind(GameActor::kKindBlinkEnemy);
    ASSERT_TRUE(fly && blink);
    // Neither enemy may walk off, so they stay together on the tile they are put on. The effect
    // goes one way: the flying one is removed and the blinking one stays.
    for (GameActor* e : level->enemies) e->canMove = false;
    place(fly, tile(8, 7));
    place(blink, tile(8, 7));
    ASSERT_TRUE(until([&] { return !level->enemies.contains(fly); }, 10));
    EXPECT_TRUE(level->enemies.contains(blink));
    EXPECT_EQ(fly->sprite, nullptr);
    EXPECT_TRUE(played("Media/mp3/soundfx/enemy/enemy_11.mp3")) << "the blinking enemy swats it";
    frames(1);
    EXPECT_EQ(fly->body, nullptr);
}

TEST_F(Contacts, ABallAtRestOnAPlateOpensTheBridgeAndOneInTheWaterSinks) {
    MapLevel* level = build("field");
    for (GameActor* e : level->enemies) e->canMove = false;
    ASSERT_EQ(level->bridges.size(), 1u);
    ASSERT_EQ(level->bridgePlates.size(), 1u);
    // Read while the bridge is still closed, because opening it empties this list; the position is
    // used again for the last ball.
    const b2Vec2 deck = at(level->bridges[0]);

    GameBall* sinking = addBall(deck);
    frames(2);
    EXPECT_TRUE(sinking->finishing) << "a closed bridge is water to a ball";
    EXPECT_FALSE(sinking->stopped);

    // A ball at rest is enough to press the plate. Like the gate's cells, the bridge's cells leave
    // the navigation once it opens.
    GameBall* pressing = addBall(at(level->bridgePlates[0]));
    ASSERT_TRUE(until([&] { return level->bridges.empty(); }, 10));
    EXPECT_EQ(level->openedBridges.size(), 1u);
    EXPECT_EQ(level->pressedBridgePlates.size(), 1u);
    EXPECT_TRUE(level->navigation.bridgeCells.empty());
    EXPECT_TRUE(pressing->stopped);
    frames(2);
    // Dropped on the same spot as the first ball, so only the state of the bridge can make the
    // difference between sinking and resting.
    GameBall* resting = addBall(deck);
    frames(2);
    EXPECT_FALSE(resting->finishing) << "an open bridge carries the ball";
    EXPECT_TRUE(resting->stopped);
}

TEST_F(Contacts, AFastBallOverAPlateRollsOn) {
    MapLevel* level = build("field");
    for (GameActor* e : level->enemies) e->canMove = false;
    GameBridge* plate = level->bridgePlates[0];
    // Box2D divides the speed by 1 + step × damping each step. With the damping of 4.1 from
    // addBall and a step of 1/60 second, 2.6 would drop to about 2.43.
    addBall(at(plate), b2Vec2(2.6f, 0));  // still above the pressing speed after a step's damping
    // One frame only: damping goes on slowing the ball, so a longer run could bring it down to
    // pressing speed while still on the plate.
    frames(1);
    EXPECT_FALSE(plate->contactPressed);
    EXPECT_EQ(level->bridges.size(), 1u);
}

TEST_F(Contacts, AReboundingBallHitsTheHeroButOneInFlightNever) {
    MapLevel* level = build("field");
    for (GameActor* e : level->enemies) e->canMove = false;
    GameActor* hero = level->hero.get();
    place(hero, tile(4, 1));

    // The ball starts 0.2 metres from the hero's centre, less than its own radius of 0.25, so it
    // overlaps him from the first frame.
    GameBall* flying = addBall(b2Vec2(at(hero).x - 0.2f, at(hero).y), b2Vec2(6, 0));
    frames(3);
    EXPECT_TRUE(level->balls.contains(flying)) << "a thrown ball passes the hero";
    // Takes the first ball out of play, so that only the second can cause the hit. Its body is
    // marked while the ball is still in the list.
    level->markBodyForDestruction(flying);
    level->balls.eraseObject(flying);

    GameBall* rebound = addBall(b2Vec2(at(hero).x - 0.2f, at(hero).y), b2Vec2(6, 0));
    // Set by hand instead of bouncing the ball off a wall. Start and speed equal those of the
    // first ball, so this flag alone decides the hit.
    rebound->hitWall = true;
    ASSERT_TRUE(until([&] { return level->spentBalls.contains(rebound); }, 5));
    // Either is accepted: the picture is already gone, or it is still there but hidden.
    EXPECT_FALSE(rebound->sprite && rebound->sprite->isVisible());
    EXPECT_FALSE(hero->canMove) << "the hero plays being hit";
    EXPECT_FALSE(hero->contactPending);
}

TEST_F(Contacts, ABallStunsAnEnemyUnlessItFliesFastPastAFastWayExit) {
    struct Case {
        const char* name;
        bool nearExit;
        float speed;
        bool stuns;
    };
    for (const Case& c : {Case{"far, fast", false, 6.0f, true}, Case{"near exit, fast", true, 6.0f, false},
                          Case{"near exit, slow", true, 1.0f, true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new level, so no stun or spent ball carries over from the one before.
        MapLevel* level = build("field");
        GameActor* enemy = enemyOfKind(GameActor::kKindNormalEnemy);
        for (GameActor* e : level->enemies) e->canMove = false;
        const b2Vec2 exit = at(level->fastWayEnds[0]);
        // The near spot is about 1.17 metres from the exit (1.0 across, 0.6 up), close to it but
        // not on it. Only speed separates the two near cases, and only place separates the two
        // fast ones.
        const b2Vec2 spot = c.nearExit ? b2Vec2(exit.x - 1.0f, exit.y + 0.6f) : tile(4, 6);
        place(enemy, spot);
        frames(2);
        GameBall* ball = addBall(b2Vec2(spot.x - 0.4f, spot.y), b2Vec2(c.speed, 0));
        // A fixed run, as the fast ball near the exit must leave the enemy alone and gives no
        // event to wait for.
        frames(3);
        EXPECT_EQ(level->spentBalls.contains(ball), c.stuns);
    }
}

// The real level 1: the plate opens the gate in the hedge; the guard beyond sees the hero through
// it, comes after him and drops into the trap on the gate's far side.
TEST_F(Contacts, OnLevelOneTheGuardSeesTheHeroThroughTheOpenedGateAndFallsIntoTheTrap) {
    // Both settings are stored before the scene is made, so the level finds them whenever it reads
    // them.
    progress::LevelRecordKeys record(1);
    progress::setBool(record.base, true);  // played before: no tutorial steps in the way
    progress::setBool(record.showInstruction, false);
    wisp::Scene* scene = Level_s1_l01::scene();
    auto* level = dynamic_cast<Level_s1_l01*>(scene->getChildByTag(0));
    ASSERT_NE(level, nullptr);
    wisp::Director::shared().runWithScene(scene);
    // The level is not ready when the scene starts to run, so its lists are read only once the
    // hero and the world exist.
    ASSERT_TRUE(until([&] { return level->hero && level->world; }, 200));
    ASSERT_EQ(level->gatePlates.size(), 1u);
    ASSERT_EQ(level->enemies.size(), 1u);
    GameActor* hero = level->hero.get();
    GameActor* guard = level->enemies[0];
    // Half a minute is not needed here: 30 frames give the guard repeated chances to see the hero,
    // and he must take none of them.
    frames(30);
    EXPECT_FALSE(guard->discoveredActor) << "the hedge and the closed gate hide the hero";

    place(hero, at(level->gatePlates[0]));
    ASSERT_TRUE(until([&] { return level->gatePlates.empty(); }, 10));
    EXPECT_EQ(level->openedGates.size(), 1u);
    frames(30);
    EXPECT_FALSE(guard->discoveredActor) << "the hedge hides the plate from him";
    // In line with the opening and the guard.
    level->findPathActions(1, hero, nullptr, nullptr, nullptr, {399, 273});
    ASSERT_TRUE(until([&] { return guard->discoveredActor; }, 300));
    EXPECT_FALSE(guard->waypoints.empty()) << "he comes after the hero";
    ASSERT_TRUE(until([&] { return !level->sprungTraps.empty(); }, 600));
    EXPECT_FALSE(level->enemies.contains(guard));
    // He was the only enemy, as checked at the start, so his fall wins the level.
    EXPECT_EQ(level->outcome.kind, LevelOutcome::Kind::Won);
}

}  // namespace
}  // namespace contacts_test
