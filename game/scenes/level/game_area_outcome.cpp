// [SECTION] outcome: losing and winning, the score, the level record and
// what a win unlocks.
#include "scenes/level/game_area_2d.h"

#include "base/log.h"
#include "core/action.h"
#include "objects/game_actor.h"
#include "objects/game_shoot_marker.h"
#include "objects/game_star.h"
#include "platform/game_center_platform.h"
#include "platform/http_platform.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "progress/store.h"
#include "progress/win_records.h"
#include "render/sprite.h"
#include "scenes/language.h"
#include "scenes/level/loss_caption.h"

#include <box2d/box2d.h>

namespace {

namespace key = progress::key;

constexpr float kRestartDelay = 2.1f;
constexpr float kQuitDelay = 1.8f;
constexpr float kEndSpringStep = 0.2f;
// The last level record, which ends a part of the game just as the boss record does; see the end
// of gameWin.
constexpr int kLastBonusRecord = progress::kLevelRecords;
constexpr const char* kWinSound = "Media/mp3/soundfx/actor/actor_09.mp3";
constexpr const char* kBossWinSound = "Media/mp3/soundfx/actor/actor_win_boss.mp3";

bool muted() { return progress::getBool(key::MuteSound); }

// The win's host requests go through the platform, as every other screen's do.
class PlatformRequests : public progress::WinRequests {
public:
    void post(int post, bool byWeibo) override {
        if (byWeibo)
            HTTPPlatform::onWeiboReadyPostline(post);
        else
            HTTPPlatform::onFBReadyPostline(post);
    }
    void submitScore(int score, int board) override { GameCenterPlatform::onSubmitScore(score, board); }
    void submitAchievement(int achievement) override { GameCenterPlatform::onSubmitAchievement(achievement); }
};

}  // namespace

// gameWin tests winRefused before anything else, so setting it here is enough to keep the record
// from being written.
void GameArea2D::refuseLevelWithoutHero() {
    if (hero) return;
    winRefused = true;
    wisp::logLine("Level %d: the map has no hero, so the level cannot be won and writes no record",
                  levelNumber);
}

// playHalted is set first: it makes later calls of gameOver and gameWin return at once and ends
// the enemies' per-frame watch.
void GameArea2D::haltPlayForOutcome() {
    playHalted = true;
    fadeOutBgSound(0.0f);
    // Each character leaves its own loop alone while the sound is muted.
    if (hero) hero->stopWalkSound();
    // Walks a snapshot, so the loop holds even if stopping a character changes the list.
    for (auto* list : {&enemies, &extraActors}) {
        for (GameActor* actor : list->snapshot()) {
            actor->stopRunning();
            actor->stopWalkSound();
        }
    }
}

// Undoes the zoom made for aiming by setting the target the camera had before it. The close view
// takes precedence and clears both flags; with neither set the target is left alone.
void GameArea2D::zoomBackForOutcome() {
    if (aimZoomFromClose) {
        aimZoomFromClose = false;
        aimZoomFromOverview = false;
        camera.zoomTarget = kCloseZoom;
    } else if (aimZoomFromOverview) {
        aimZoomFromOverview = false;
        camera.zoomTarget = kOverviewZoom;
    }
}

void GameArea2D::hideAimMarkers() {
    for (GameShootMarker* marker : {targetMarker.get(), pullMarker.get()})
        if (marker && marker->sprite) marker->sprite->setVisible(false);
}

bool canStillTrapAll(const TrapsLeft& left) {
    if (left.walkers + left.blinkers > left.groundTraps) return false;
    if (left.fliers > left.flyTraps && left.blinkers == 0) return false;
    if (left.blinkers == 0) return true;
    const int enemies = left.walkers + left.fliers + left.blinkers;
    const int surplus = left.groundTraps + left.flyTraps - enemies;
    // Each flier that meets a blinking guard brings the enemies one nearer to the traps.
    return surplus <= 0 && left.fliers >= -surplus;
}

TrapsLeft GameArea2D::trapsLeft() const {
    TrapsLeft left;
    for (const GameActor* e : enemies) {
        if (e->actorKind == GameActor::kKindFlyEnemy)
            ++left.fliers;
        else if (e->actorKind == GameActor::kKindBlinkEnemy)
            ++left.blinkers;
        else
            ++left.walkers;
    }
    for (const GameTrap* t : traps) ++(t->isFlyTrap == 1 ? left.flyTraps : left.groundTraps);
    return left;
}

void GameArea2D::gameOver(const char* reason) {
    if (playHalted) return;
    haltPlayForOutcome();
    zoomBackForOutcome();
    stopAllActions();
    camera.springStep = kEndSpringStep;
    hideAimMarkers();
    aimCharging = false;
    releaseConsumed = true;
    pinchDistance = 0.0f;

    outcome.kind = LevelOutcome::Kind::Lost;
    outcome.reason = reason ? reason : "";
    wisp::logLine("Level %d lost: %s", levelNumber - 5,
                  outcome.reason.empty() ? "-" : outcome.reason.c_str());
    // The level starts again by itself: say why meanwhile.
    if (wisp::Node* caption =
            loss_caption::create(outcome.reason, language::currentCode(), convertGameCoord(endFocusPoint)))
        addChild(caption, loss_caption::kTag, loss_caption::kTag);
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(kRestartDelay), wisp::CallFunc::create([this] { menu_restart(); })}));
}

void GameArea2D::gameWin() {
    // Checked before the frame stops: a loss that also empties the enemy list must keep its world
    // and camera running until the restart.
    if (winRefused || playHalted) return;
    // Level number 6 is record 1; number 5 would give 0, which the check below refuses.
    const int record = levelNumber - 5;
    if (record < 1 || record > progress::kLevelRecords) {
        // Remembered, so that further calls stop at the first test and the message is logged once.
        winRefused = true;
        wisp::logLine("Level number %d has no level record, so its win is refused", levelNumber);
        return;
    }
    unscheduleUpdate();
    haltPlayForOutcome();
    camera.springStep = kEndSpringStep;
    zoomBackForOutcome();
    if (!muted()) soundSlots[kWinSoundSlot] = wisp::audio().playEffect(hasBoss ? kBossWinSound : kWinSound);
    // Has to run before the delayed exit is started at the end, or it would remove that too.
    stopAllActions();
    if (hintArrow) hintArrow->setVisible(false);
    hideAimMarkers();
    if (hero && hero->body) {
        const b2Vec2 p = hero->body->GetPosition();
        // Body positions are in metres and the focus point is in points. Without a hero body the
        // previous focus point stays.
        endFocusPoint = {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
    }
    recordIndex = record;

    int intact = 0, broken = 0;
    // Eaten is tested first, so a star that is both eaten and broken counts as intact; one that is
    // neither counts for nothing.
    for (GameStar* star : collectedStars) {
        if (star->eaten)
            ++intact;
        else if (star->broken)
            ++broken;
    }
    const int score = progress::winScore(intact, broken, playTime);
    wisp::logLine("Level:%d    star(ok):%d     star(broken):%d     score:%d", record, intact, broken, score);
    outcome.kind = LevelOutcome::Kind::Won;
    outcome.stars = intact;
    outcome.score = score;

    // Written at once instead of after the closing delay, so the result is kept even if the level
    // is left before the delay ends.
    progress::saveLevelRecord(record, score, intact);
    progress::unlockNextRecord(record);

    PlatformRequests requests;
    const progress::WinStatistics stats = progress::winStatistics(record, failedBossHits, requests);
    statTotalScore = stats.totalScore;
    statStageScore = stats.stageScore;
    statUnlockedCount = stats.unlockedCount;
    statThreeStarCount = stats.threeStarCount;
    statFansFreeCount = stats.fansFreeCount;

    // "Unlock-Boss" is written back as stored: the stage-1 map sets it when the boss win leads there.
    const bool conceptArt =
        progress::getInt(key::CurrentScene) >= 3 || progress::getBool(key::VideoConceptArt);
    // Joined with the stored value so that a bonus once unlocked is never locked again by a later
    // win. conceptArt follows the same rule.
    const bool unlockBonus = stats.unlockBonus || progress::getBool(key::UnlockBonus);
    progress::rewriteGlobalKeys({{key::TotalScore, statTotalScore},
                                 {key::VideoConceptArt, conceptArt},
                                 {key::VideoBoss, progress::getBool(key::VideoBoss)},
                                 {key::VideoCredit, progress::getBool(key::VideoCredit)},
                                 {key::UnlockBonus, unlockBonus},
                                 {key::UnlockBoss, progress::getBool(key::UnlockBoss)}});

    if (hasFollower && follower) follower->animateWin();
    if (hero) hero->animateWin();

    // The boss level and the last bonus level leave through menu_quit_level_1, all others through
    // menu_quit.
    const bool finishesAPart = record == progress::kBossRecord || record == kLastBonusRecord;
    // The flag is captured by value because the callback runs 1.8 s later, long after gameWin has
    // returned.
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(kQuitDelay), wisp::CallFunc::create([this, finishesAPart] {
             if (finishesAPart)
                 menu_quit_level_1();
             else
                 menu_quit();
         })}));
}

// gameWin returns at once while playHalted is set, so it is cleared first. winRefused still
// applies.
void GameArea2D::gameBossWin() {
    playHalted = false;
    gameWin();
}
