// The characters: every character walking in all eight directions, the
// enemies chasing, the hero's poses and every enemy reaction.
//
//   walk_*.png       rows: hero, follower, normal, fast, fly, blink enemy;
//                    columns: directions 1 (left) to 8 (down-left)
//   chase_*.png      rows: normal, fast, fly, blink enemy chasing; columns: directions
//   hero_*.png       the hero's poses, left to right, top to bottom, in the
//                    order printed to stdout
//   reactions_*.png  rows: normal, fast, fly, blink enemy; columns: the
//                    reactions, in the order printed to stdout
#include "gallery.h"
#include "objects/game_actor.h"

#include "audio/audio_service.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "render/sprite.h"
#include "render/sprite_frame.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kSheets[] = {
    "SpriteSheet/char_set1_spritesheet.plist",     "SpriteSheet/char_set2_spritesheet.plist",
    "SpriteSheet/follower_set1_spritesheet.plist", "SpriteSheet/enemy1_set1_spritesheet.plist",
    "SpriteSheet/enemy1_set2_spritesheet.plist",   "SpriteSheet/enemy1_set3_spritesheet.plist",
    "SpriteSheet/enemy1_set4_spritesheet.plist",   "SpriteSheet/enemy1_set5_spritesheet.plist",
    "SpriteSheet/enemy2_set1_spritesheet.plist",   "SpriteSheet/enemy2_set2_spritesheet.plist",
    "SpriteSheet/enemy2_set3_spritesheet.plist",   "SpriteSheet/enemy2_set4_spritesheet.plist",
    "SpriteSheet/enemy2_set5_spritesheet.plist",   "SpriteSheet/enemy3_set1_spritesheet.plist",
    "SpriteSheet/enemy4_set1_spritesheet.plist",   "SpriteSheet/enemy4_set2_spritesheet.plist",
    "SpriteSheet/enemy4_set3_spritesheet.plist",   "SpriteSheet/enemy4_set4_spritesheet.plist",
    "SpriteSheet/enemy4_set5_spritesheet.plist",
};

using Op = std::function<void(GameActor*)>;

// The characters of one set, on the gallery's stage.
struct Cast {
    Gallery& g;
    // Keeps the actors alive until the clear hook runs; the scene is given only their sprites.
    std::vector<wisp::RefPtr<GameActor>> actors;

    // The hook captures this, so the Cast must stay where it is and outlive its entry in
    // beforeClear. Gallery::clear runs the hooks before it empties the scene, so each actor is
    // stopped while its sprites are still on the stage.
    explicit Cast(Gallery& gallery) : g(gallery) {
        g.beforeClear.push_back([this] {
            for (auto& a : actors) a->stopRunning();
            actors.clear();
        });
    }

    // The returned actor is held by actors and is good only until the next clear, which g.shoot
    // makes at its end. The caller still has to set the direction and start an animation.
    GameActor* place(int kind, wisp::Vec2 at) {
        GameActor* a = GameActor::create();
        actors.emplace_back(a);
        a->actorKind = kind;
        wisp::Sprite* root = wisp::Sprite::create();
        root->setPosition(at);
        root->addChild(wisp::Sprite::create(), 1, 0);
        wisp::Sprite* effect = wisp::Sprite::create();
        effect->setVisible(false);
        root->addChild(effect, 0, 1);
        g.scene->addChild(root);
        a->sprite = root;
        a->preloadSoundFX();
        a->animationReset = false;
        return a;
    }
};

}  // namespace

// Plays four sets in turn on one stage: place the actors, start an animation on each, then shoot.
// Since shoot ends by clearing the stage, each set builds new actors. If a sheet fails to load,
// nothing is shot, and loadSheets has already counted the failure.
void shootCharacters(Gallery& g) {
    if (!g.loadSheets(kSheets)) return;
    Cast c(g);

    // Walking: six kinds by eight directions.
    const int kinds[] = {GameActor::kKindHero,      GameActor::kKindFollower, GameActor::kKindNormalEnemy,
                         GameActor::kKindFastEnemy, GameActor::kKindFlyEnemy, GameActor::kKindBlinkEnemy};
    for (int row = 0; row < 6; ++row)
        for (int d = 1; d <= 8; ++d) {
            // Columns run from x = 30 to 450 and rows from y = 290 down to 30; y grows upwards, so
            // row 0 is at the top. The follower (row 1) in direction 3 stands at (150, 238).
            GameActor* a = c.place(kinds[row], {30.0f + 60 * (d - 1), 290.0f - 52 * row});
            a->direction = d;
            // Taken from the same d as the direction, so that the two agree when animateActor
            // starts the walk.
            a->lastVelocity = GameActor::getNormalVectorFromDirection(d);
            a->animateActor();
        }
    // The counts are totals from the start of the set: 4 frames run, then 7 more, then 6 more.
    g.shoot("walk", {4, 11, 17});

    // Chasing: the angry walk of the enemies, and how they stand while chasing.
    for (int row = 0; row < 4; ++row)
        for (int d = 1; d <= 8; ++d) {
            // The offset skips the hero and the follower: row 0 is kinds[2], the normal enemy, and
            // row 3 is kinds[5], the blink enemy.
            GameActor* a = c.place(kinds[row + 2], {30.0f + 60 * (d - 1), 290.0f - 52 * row});
            a->direction = d;
            a->chaseActorState = 1;
            // Odd directions get a velocity and even ones stand still: d = 1 takes the vector of
            // direction 1, d = 2 takes zero. Each row thus alternates the two looks.
            a->lastVelocity = d % 2 ? GameActor::getNormalVectorFromDirection(d) : wisp::Vec2(0, 0);
            a->animateActor();
        }
    g.shoot("chase", {10, 30});

    struct Named {
        const char* name;
        Op op;
    };
    // The place in this list fixes both the printed number and the cell, so a pose added in the
    // middle renumbers those after it.
    const std::vector<Named> heroOps = {
        {"ready to throw", [](GameActor* a) { a->animateReadyShoot(false); }},
        {"ready, powered", [](GameActor* a) { a->animateReadyShoot(true); }},
        {"throw", [](GameActor* a) { a->animateThrowShoot(); }},
        {"lower the throw", [](GameActor* a) { a->animateThrowShootInComplete(); }},
        {"ready to jump", [](GameActor* a) { a->animateReadyJump(); }},
        {"jump", [](GameActor* a) { a->animateJump(); }},
        {"land",
         [](GameActor* a) {
             // place leaves this flag alone, so the entry raises it itself before the landing
             // starts.
             a->readyJumpActive = true;
             a->animateJumpArrived();
         }},
        {"no ball", [](GameActor* a) { a->animateNoBullet(); }},
        {"hit by a ball", [](GameActor* a) { a->animateActorHitBall(); }},
        {"win", [](GameActor* a) { a->animateWin(); }},
        {"win on the map", [](GameActor* a) { a->animateWin_bigmap_in(); }},
        {"disappointed", [](GameActor* a) { a->animateDisappointedLoop(); }},
        {"drown", [](GameActor* a) { a->animateDropToSea(); }},
        {"idle", [](GameActor* a) { a->animateActor(); }},
        {"follower wins",
         [](GameActor* a) {
             // The actor was placed as a hero, so its kind changes here, before the win animation
             // starts.
             a->actorKind = GameActor::kKindFollower;
             a->animateWin();
         }},
    };
    std::printf("hero poses:");
    for (std::size_t i = 0; i < heroOps.size(); ++i) {
        std::printf(" %zu %s;", i + 1, heroOps[i].name);
        // Six poses to a row, by whole-number division: pose 8 has i = 7, so column 1 of row 1, at
        // (120, 190).
        GameActor* a = c.place(GameActor::kKindHero, {40.0f + 80 * (i % 6), 280.0f - 90 * (i / 6)});
        a->direction = i % 2 ? GameActor::kDownRight : GameActor::kDown;
        heroOps[i].op(a);
    }
    std::printf("\n");
    g.shoot("hero", {6, 15, 30, 60});

    const std::vector<Named> enemyOps = {
        {"suspicious", [](GameActor* a) { a->animateSuspicious(); }},
        {"discover ball",
         [](GameActor* a) {
             a->animateDiscoverBall({0, 0}, 2, 1);
         }},
        {"discover hero",
         [](GameActor* a) {
             a->animateDiscoverActor({0, 0}, 2);
         }},
        {"lost the ball",
         [](GameActor* a) {
             // A fresh actor has found nothing, so the discovery is set up by hand before it is
             // lost; the next entry does the same for the hero.
             a->discoveredBall = true;
             a->chaseBallTag = 1;
             a->animateLostOfSightBall({0, 0});
         }},
        {"lost the hero",
         [](GameActor* a) {
             a->discoveredActor = true;
             a->chaseActorState = 1;
             a->animateLostOfSightActor({0, 0});
         }},
        {"hit by a ball", [](GameActor* a) { a->animateEnemyHitBall(); }},
        {"hit by a fly", [](GameActor* a) { a->animateHitFlies(); }},
        {"caught the hero", [](GameActor* a) { a->animateKillActor(); }},
    };
    std::printf("enemy reactions:");
    // Printed once, ahead of the grid, because all four rows show the same eight reactions in the
    // same columns.
    for (std::size_t i = 0; i < enemyOps.size(); ++i) std::printf(" %zu %s;", i + 1, enemyOps[i].name);
    std::printf("\n");
    for (int row = 0; row < 4; ++row)
        for (std::size_t i = 0; i < enemyOps.size(); ++i) {
            GameActor* a = c.place(kinds[row + 2], {30.0f + 60 * i, 280.0f - 75 * row});
            a->direction = GameActor::kDownRight;
            enemyOps[i].op(a);
        }
    g.shoot("reactions", {6, 15, 30, 60});

    wisp::audio().stopAllEffects();
    // The hook points at the local c, which is destroyed on return. Left in place, it would be
    // called on a dead Cast by the next shoot, in shootFixtures.
    g.beforeClear.clear();
}
