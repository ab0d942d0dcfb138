// The fixtures in every state, each set shot as it starts and while it plays:
//
//   plates_still_*    rows: gate plates, gate doors, bridge plates, bridge decks; columns:
//                     colours 0 to 5, each showing its idle display
//   plates_open_*     the same, each plate pressed and each door or deck opening
//   ways_still_*      rows: fast-way entrances, fast-way exits (numbers 0 to 5); last row:
//                     a ground trap and a fly trap
//   ways_open_*       the same opening; the traps catch: the hero, enemies 1 to 4 (ground
//                     trap), the fly enemy (fly trap)
//   stars_balls_*     row 1: a star idle, collected, broken; row 2: a ball rolling, coming
//                     to rest, melting, sinking, hitting the boss hurt and unhurt
//   boss_*            the boss idle, shocked hurt and unhurt, catching the hero, defeated;
//                     the hand idle and its four strikes
//   boss_strike_*     the hand as the level strikes with it: rows the reaches 0 to 3 and
//                     reach 1 for a mirrored boss, each sprite at its strike place, the
//                     pivot (the hand's body) on the left and the arm turned to the right;
//                     red marks where a struck hero stands for that reach (its nearest and
//                     farthest distance)
#include "gallery.h"

#include "objects/game_ball.h"
#include "objects/game_boss.h"
#include "objects/game_bridge.h"
#include "objects/game_fast_way.h"
#include "objects/game_gate.h"
#include "objects/game_hand.h"
#include "objects/game_star.h"
#include "objects/game_trap.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"

#include <cstdio>
#include <functional>

namespace {

const char* const kSheets[] = {
    "SpriteSheet/gate_spritesheet.plist",         "SpriteSheet/trap_spritesheet.plist",
    "SpriteSheet/fastway_star_spritesheet.plist", "SpriteSheet/ball_spritesheet.plist",
    "SpriteSheet/boss_set1_spritesheet.plist",    "SpriteSheet/boss_set2_spritesheet.plist",
    "SpriteSheet/boss_set3_spritesheet.plist",    "SpriteSheet/boss_set4_spritesheet.plist",
    "SpriteSheet/boss_set5_spritesheet.plist",    "SpriteSheet/boss_set6_spritesheet.plist",
};

constexpr int kColours = 6;

// Gives `o` a visual root at `at` with a blank animated child (tag 0), as the level builds one.
template <class T>
T* placed(Gallery& g, T* o, wisp::Vec2 at, float scale = 0.5f) {
    g.kept.pushBack(o);
    wisp::Sprite* root = wisp::Sprite::create();
    root->setPosition(at);
    root->setScale(scale);
    root->addChild(wisp::Sprite::create(), 0, 0);
    g.scene->addChild(root);
    o->sprite = root;
    return o;
}

wisp::Vec2 cell(int column, int row, int columns = kColours, int rows = 4) {
    return {480.0f * (static_cast<float>(column) + 0.5f) / static_cast<float>(columns),
            320.0f - 320.0f * (static_cast<float>(row) + 0.5f) / static_cast<float>(rows)};
}

void plates(Gallery& g, bool active) {
    for (int c = 0; c < kColours; ++c) {
        GameGate* plate = placed(g, GameGate::create(0), cell(c, 0));
        GameGate* door = placed(g, GameGate::create(1), cell(c, 1));
        GameBridge* bridgePlate = placed(g, GameBridge::create(0), cell(c, 2));
        GameBridge* deck = placed(g, GameBridge::create(1), cell(c, 3));
        for (PlatedFixture* f : {static_cast<PlatedFixture*>(plate), static_cast<PlatedFixture*>(door),
                                 static_cast<PlatedFixture*>(bridgePlate), static_cast<PlatedFixture*>(deck)})
            f->colorType = c;
        if (active) {
            plate->animateGateButton_Press();
            door->animateGate_Open();
            bridgePlate->animateBridgeButton_Press();
            deck->animateBridge_Open();
        } else {
            plate->animateGateButton();
            door->animateGate();
            bridgePlate->animateBridgeButton();
            deck->animateBridge();
        }
    }
}

void ways(Gallery& g, bool active) {
    for (int n = 0; n < kColours; ++n) {
        GameFastWay* in = placed(g, GameFastWay::create(n), cell(n, 0, kColours, 3));
        GameFastWay* exit = placed(g, GameFastWay::create(n), cell(n, 1, kColours, 3));
        if (active) {
            in->animateFastWayStartPoint_Open();
            exit->animateFastWayEndPoint_Open();
        } else {
            in->animateFastWayStartPoint();
            exit->animateFastWayEndPoint();
        }
    }
    // Who falls into which trap: the hero (-1) and enemies 1 to 4 the ground trap, the fly enemy the fly
    // trap.
    const int catches[] = {-1, 1, 2, 4, 3};
    const int shown = active ? 5 : 2;
    for (int i = 0; i < shown; ++i) {
        const bool fly = active ? catches[i] == 3 : i == 1;
        GameTrap* t = placed(g, GameTrap::create(i), cell(i, 2, kColours, 3));
        t->isFlyTrap = fly ? 1 : 0;
        if (!active)
            t->animateTrap();
        else if (catches[i] < 0)
            t->animateActorDropping();
        else
            t->animateEnemiesDropping(catches[i]);
    }
}

void starsAndBalls(Gallery& g) {
    const std::vector<std::function<void(GameStar*)>> starStates = {[](GameStar* s) { s->animateStar(); },
                                                                    [](GameStar* s) { s->animateAte(); },
                                                                    [](GameStar* s) { s->animateBroken(); }};
    for (std::size_t i = 0; i < starStates.size(); ++i)
        starStates[i](
            placed(g, GameStar::create(static_cast<int>(i)), cell(static_cast<int>(i), 0, 6, 2), 1.0f));
    const std::vector<std::function<void(GameBall*)>> ballStates = {
        [](GameBall* b) { b->animateBall(); },
        [](GameBall* b) { b->animateStop(); },
        [](GameBall* b) { b->animateCompleted(); },
        [](GameBall* b) { b->animateDropToSea(); },
        [](GameBall* b) { b->animateHitBoss_Success(); },
        [](GameBall* b) { b->animateHitBoss_Fail(); }};
    for (std::size_t i = 0; i < ballStates.size(); ++i)
        ballStates[i](placed(g, GameBall::create(), cell(static_cast<int>(i), 1, 6, 2), 1.0f));
}

void boss(Gallery& g) {
    const std::vector<std::function<void(GameBoss*)>> states = {
        [](GameBoss* b) { b->animateBoss(); }, [](GameBoss* b) { b->animateShock_Success(); },
        [](GameBoss* b) { b->animateShock_Fail(); }, [](GameBoss* b) { b->animateKillActor(); },
        [](GameBoss* b) { b->animateDie(); }};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i](placed(g, GameBoss::create(), cell(static_cast<int>(i), 0, 5, 2), 0.3f));
    for (int type = -1; type < 4; ++type) {
        GameHand* hand = placed(g, GameHand::create(), cell(type + 1, 1, 5, 2), 0.3f);
        if (type < 0)
            hand->animateHand();
        else
            hand->animateKillActor(type);
    }
}

// The hand's reaches as the level places them, turned so the arm points right: each sprite at
// its strike place under a root at the level's scale, with the distances each reach is chosen
// for marked in red.
void bossStrikes(Gallery& g) {
    constexpr float kZoom = 0.5f;  // of the level's points, so the longest reach fits
    constexpr float kHandScale = 1.15f;
    constexpr float kMetre = 42.0f * kZoom;
    struct Row {
        int type;
        bool mirrored;
        float nearest, farthest;  // metres from the hand's body; 0 for none
    };
    const Row rows[] = {
        {0, false, 9, 0}, {1, false, 7, 9}, {2, false, 5, 7}, {3, false, 0, 5}, {1, true, 7, 9}};
    const float left = 24, top = 290, step = 62;
    for (int i = 0; i < 5; ++i) {
        const Row& r = rows[i];
        const wisp::Vec2 pivot(left, top - step * static_cast<float>(i));
        for (float m : {r.nearest, r.farthest}) {
            if (m <= 0) continue;
            wisp::Sprite* mark = wisp::Sprite::create(wisp::Rect(0, 0, 3, 18), wisp::Color3B{220, 30, 30});
            mark->setPosition(pivot + wisp::Vec2(m * kMetre, 0));
            g.scene->addChild(mark, 1);
        }
        wisp::Sprite* dot = wisp::Sprite::create(wisp::Rect(0, 0, 4, 4), wisp::Color3B{20, 20, 20});
        dot->setPosition(pivot);
        g.scene->addChild(dot, 1);
        GameHand* hand = placed(g, GameHand::create(), pivot, kHandScale * kZoom);
        if (auto* arm = dynamic_cast<wisp::Sprite*>(hand->sprite->getChildByTag(0))) {
            arm->setPosition(GameHand::reachPosition(r.type, r.mirrored));
            arm->setFlipY(r.mirrored);
        }
        hand->animateKillActor(r.type);
    }
}

}  // namespace

void shootFixtures(Gallery& g) {
    if (!g.loadSheets(kSheets)) return;
    plates(g, false);
    g.shoot("plates_still", {4});
    plates(g, true);
    g.shoot("plates_open", {4, 12, 40});
    ways(g, false);
    g.shoot("ways_still", {4});
    ways(g, true);
    g.shoot("ways_open", {4, 15, 30, 60});
    starsAndBalls(g);
    g.shoot("stars_balls", {4, 15, 30, 60});
    boss(g);
    g.shoot("boss", {4, 20, 40, 80});
    bossStrikes(g);
    // Each of the six frames (0.04 s apart), then the rest it stays in.
    g.shoot("boss_strike", {1, 4, 6, 8, 11, 13, 40});
}
