// GameActor's animation catalogue: the idle loop, the warm-up, every hero
// action and every enemy reaction, with the state each one changes.
//
// [SECTIONS]
//   clips        the table of every animation, as runs of numbered frames
//   loop         animateActor, init_animation_set, init_animateSteady
//   hero poses   ready, hold, throw, jump, landing, no ball
//   outcomes     win, stage-map poses, hit by a ball, fast way, sea
//   enemies      suspicious, discover, lost sight, stunned, hit by a fly, catch
#include "objects/game_actor.h"

#include "core/action.h"
#include "core/director.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/animation.h"
#include "render/sprite.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// --- clips ----------------------------------------------------------------------

namespace {

using Names = std::vector<std::string>;

/// One run of numbered frames: `pattern` with "{face}" and "{kind}" filled in (the facing word,
/// the character kind), numbers `first`..`last`, the whole run `times` over, each number `each`
/// times in a row.
struct Run {
    const char* pattern;
    // Both ends are included and the count goes upwards; a `last` below `first` yields no frames.
    int first, last;
    // `times` repeats the whole run and `each` holds a number: 14 to 18 with times 2 gives 14..18,
    // 14..18, while 60 to 73 with each 2 gives 60, 60, 61, 61 and so on, 28 frames.
    int times = 1, each = 1;
};

/// The runs of one animation, played in order, and its delay per frame.
struct Clip {
    std::vector<Run> runs;
    // Seconds per frame for the reactions and poses. The idle loop takes its delay from passDelay
    // in animateActor, and the warm-up passes a fixed 0.02 s.
    float delay;
};

// Every animation of the characters. Names without {face} are shown whatever the facing.
// clang-format off
const Clip kHeroWalk         {{{"Char_{face}_%05d.png", 0, 20}}, 0.02f};
const Clip kFollowerWalk     {{{"follower_{face}_%05d.png", 0, 20}}, 0.02f};
const Clip kFlyWalk          {{{"enemy{kind}_{face}_%05d.png", 0, 10}}, 0.02f};
const Clip kEnemyWalk        {{{"enemy{kind}_{face}_%05d.png", 1, 20}}, 0.02f};
const Clip kHeroIdle         {{{"char_steady%04d.png", 1, 20}}, 0.05f};
const Clip kFollowerIdle     {{{"follower_steady_%05d.png", 0, 20}}, 0.05f};
const Clip kEnemyWatch       {{{"enemy{kind}_stop_{face}_%05d.png", 0, 19}}, 0.05f};
const Clip kEnemyIdleIntro   {{{"enemy{kind}_steady_%05d.png", 0, 16}}, 0.05f};
// Repeats the tail of the introduction: 5 frames twice, 0.5 s a pass. The introduction itself runs
// through 17 frames in 0.85 s.
const Clip kEnemyIdle        {{{"enemy{kind}_steady_%05d.png", 14, 18, 2}}, 0.05f};
const Clip kFlyWatch         {{{"enemy{kind}_{face}_%05d.png", 5, 10}}, 0.05f};
const Clip kFlyIdle          {{{"enemy{kind}_steady_%05d.png", 0, 10}}, 0.05f};
const Clip kHeroStop         {{{"Char_stop_{face}_%05d.png", 15, 20}}, 0.05f};
const Clip kFollowerStop     {{{"follower_{face}_%05d.png", 1, 20}}, 0.05f};
const Clip kHeroWarm         {{{"Char_jump_arrived_%05d.png", 0, 3}, {"Char_ready_throw_down_%05d.png", 0, 3},
                               {"Char_down_%05d.png", 0, 3}}, 0.02f};
const Clip kFollowerWarm     {{{"follower_down_%05d.png", 0, 5}}, 0.02f};
const Clip kFlyWarm          {{{"enemy{kind}_down_%05d.png", 0, 3}}, 0.02f};
const Clip kEnemyWarm        {{{"enemy{kind}_stop_angry_down_%05d.png", 0, 3},
                               {"enemy{kind}_discover_ball_down_%05d.png", 0, 3},
                               {"enemy{kind}_discover_actor_down_%05d.png", 0, 3},
                               {"enemy{kind}_angry_down_%05d.png", 0, 3}, {"enemy{kind}_down_%05d.png", 0, 3}}, 0.02f};
const Clip kFire             {{{"fire_%05d.png", 0, 9}}, 0.03f};
// 20 frames in 0.2 s. The numbering continues at 20 in the hold clips, so the pose runs on into
// the hold.
const Clip kReadyThrow       {{{"Char_ready_throw_{face}_%05d.png", 0, 19}}, 0.01f};
const Clip kHoldThrow        {{{"Char_ready_throw_{face}_%05d.png", 20, 29}}, 0.03f};
const Clip kHoldThrowLight   {{{"Char_ready_throw_{face}_%05d_light.png", 20, 29}}, 0.03f};
const Clip kThrow            {{{"Char_throw_{face}_%05d.png", 0, 15}}, 0.015f};
// 14 numbers shown twice each at 0.03 s, so backing out of a throw takes 0.84 s.
const Clip kThrowCancelled   {{{"Char_ready_throw_{face}_%05d.png", 60, 73, 1, 2}}, 0.03f};
const Clip kReadyJump        {{{"Char_ready_jump_{face}_%05d.png", 0, 19}}, 0.01f};
const Clip kHoldJump         {{{"Char_ready_jump_{face}_%05d.png", 20, 29}}, 0.03f};
const Clip kHoldJumpLight    {{{"Char_ready_jump_{face}_%05d_light.png", 20, 29}}, 0.03f};
const Clip kJumpCancelled    {{{"Char_ready_jump_{face}_%05d.png", 60, 73, 1, 2}}, 0.03f};
const Clip kJump             {{{"Char_jump_{face}_%05d.png", 0, 6}}, 0.03f};
const Clip kJumpArrived      {{{"Char_jump_arrived_%05d.png", 0, 4}}, 0.05f};
const Clip kNoBall           {{{"Char_noBullet_%05d.png", 0, 9}}, 0.08f};
const Clip kFollowerWin      {{{"follower_win_%05d.png", 0, 10}}, 0.04f};
// 32 frames, 1.28 s. animateWin starts its fling after 1.08 s, while the last 5 frames are still
// to come.
const Clip kHeroWin          {{{"char_win_%05d.png", 0, 31}}, 0.04f};
const Clip kWinIntoStageMap  {{{"char_win_%05d.png", 0, 24}, {"char_win_bigmap_in_%05d.png", 25, 34}}, 0.04f};
const Clip kDisappointed     {{{"char_steady%04d.png", 1, 20}, {"Char_noBullet_%05d.png", 0, 9}}, 0.08f};
// 7 frames, then 12 three times over, then 5: 48 frames or 1.44 s, during which the hero cannot
// move.
const Clip kHeroHitByBall    {{{"Char_hitBall_%05d.png", 0, 6}, {"Char_hitBall_%05d.png", 6, 17, 3},
                               {"Char_hitBall_%05d.png", 18, 22}}, 0.03f};
// Frames 0 and 1 alternate five times, the full run follows, and frame 25 is held for 5 more: 10 +
// 26 + 5 = 41 frames, 1.23 s.
const Clip kDropToSea        {{{"Char_river_lose_%05d.png", 0, 1, 5}, {"Char_river_lose_%05d.png", 0, 25},
                               {"Char_river_lose_%05d.png", 25, 25, 5}}, 0.03f};
const Clip kSuspicious       {{{"enemy{kind}_suspicious_%05d.png", 0, 24}}, 0.05f};
const Clip kFlySuspicious    {{{"enemy{kind}_suspicious_%05d.png", 0, 21}}, 0.05f};
const Clip kDiscoverBall     {{{"enemy{kind}_discover_ball_{face}_%05d.png", 0, 19}}, 0.02f};
const Clip kFlyDiscoverBall  {{{"enemy{kind}_discover_ball_{face}_%05d.png", 0, 11}}, 0.02f};
const Clip kDiscoverActor    {{{"enemy{kind}_discover_actor_{face}_%05d.png", 0, 19}}, 0.02f};
const Clip kFlyDiscoverActor {{{"enemy{kind}_discover_actor_{face}_%05d.png", 0, 11}}, 0.02f};
const Clip kLostBall         {{{"enemy{kind}_outofsight_ball_%05d.png", 0, 17}}, 0.05f};
const Clip kLostActor        {{{"enemy{kind}_outofsight_actor_%05d.png", 0, 17}}, 0.05f};
// 27 frames plus the last 9 twice more, 45 in all. This length is the stun: 1.35 s here and 0.75 s
// for the fly enemy's 25 frames.
const Clip kEnemyHitByBall   {{{"enemy{kind}_hitBall_%05d.png", 0, 26}, {"enemy{kind}_hitBall_%05d.png", 18, 26, 2}}, 0.03f};
const Clip kFlyHitByBall     {{{"enemy{kind}_hitBall_%05d.png", 0, 12}, {"enemy{kind}_hitBall_%05d.png", 7, 12, 2}}, 0.03f};
const Clip kHitByFly         {{{"enemy{kind}_hitEnemy3_%05d.png", 0, 18}}, 0.05f};
// 25 frames, then the last 11 five times over: 80 frames, 2.4 s.
const Clip kCatch            {{{"enemy{kind}_hitChar_%05d.png", 0, 24}, {"enemy{kind}_hitChar_%05d.png", 14, 24, 5}}, 0.03f};
const Clip kFlyCatch         {{{"enemy{kind}_hitChar_%05d.png", 0, 23}}, 0.05f};
// clang-format on

/// `pattern` with every "{key}" replaced by `value`.
std::string filled(std::string pattern, const std::string& key, const std::string& value) {
    // The search resumes after the inserted text, so a value that itself contained the key could
    // not loop for ever. An empty value works too: the key is just removed.
    for (std::size_t at = pattern.find(key); at != std::string::npos;
         at = pattern.find(key, at + value.size()))
        pattern.replace(at, key.size(), value);
    return pattern;
}

/// The frame names of `clip` for a character of `kind` facing `face`, made once per clip, facing
/// and kind: a crowd starts the same few animations over and over.
const Names& namesOf(const Clip& clip, const std::string& face = {}, int kind = 0) {
    struct Key {
        // The clip is known by its address, so it must outlive the table. The constants above do;
        // a temporary Clip would not.
        const Clip* clip;
        std::string face;
        int kind;
        bool operator<(const Key& o) const {
            // std::less gives a total order for pointers to unrelated objects, which the built-in
            // < does not promise.
            if (clip != o.clip) return std::less<const Clip*>()(clip, o.clip);
            if (kind != o.kind) return kind < o.kind;
            return face < o.face;
        }
    };
    // Map entries do not move when others are added, so the references handed out stay valid.
    static std::map<Key, Names> made;
    Key key{&clip, face, kind};
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    Names out;
    for (const Run& run : clip.runs) {
        // A clip with {kind} in its names needs the real kind passed in; the default 0 would ask
        // for "enemy0_" frames. A clip without {face} can leave the face empty.
        const std::string pattern =
            filled(filled(run.pattern, "{face}", face), "{kind}", std::to_string(kind));
        for (int t = 0; t < run.times; ++t)
            for (int n = run.first; n <= run.last; ++n)
                for (int e = 0; e < run.each; ++e) out.push_back(wisp::frameName(pattern, n));
    }
    return made.emplace(std::move(key), std::move(out)).first->second;
}

// Stands in when no clip was chosen: frames() turns it into a zero wait, and the call back queued
// after it still runs.
const Names kNoNames;

bool muted() { return progress::getBool(progress::key::MuteSound); }

constexpr const char* kSoundWalkHero = "Media/mp3/soundfx/actor/actor_01.mp3";
constexpr const char* kSoundReady = "Media/mp3/soundfx/actor/actor_03_04.mp3";
constexpr const char* kSoundThrow = "Media/mp3/soundfx/actor/actor_05.mp3";
constexpr const char* kSoundJump = "Media/mp3/soundfx/actor/actor_07.mp3";
constexpr const char* kSoundJumpArrived = "Media/mp3/soundfx/actor/actor_08.mp3";
constexpr const char* kSoundHitByBall = "Media/mp3/soundfx/actor/actor_12.mp3";
constexpr const char* kSoundNoBall = "Media/mp3/soundfx/actor/actor_13.mp3";
constexpr const char* kSoundCaught = "Media/mp3/soundfx/actor/actor_14.mp3";
// The fly enemy's own walk loop. It uses the same WalkEnemy slot as the ground enemies' loop, so
// stopWalkSound needs no special case.
constexpr const char* kSoundWalkFly = "Media/mp3/soundfx/bee/enemy3_01_02.mp3";
constexpr const char* kSoundWalkEnemy = "Media/mp3/soundfx/enemy/enemy_01_02.mp3";
constexpr const char* kSoundDiscoverActor = "Media/mp3/soundfx/enemy/enemy_05.mp3";
constexpr const char* kSoundDiscoverBall = "Media/mp3/soundfx/enemy/enemy_06.mp3";
constexpr const char* kSoundEnemyHitBall = "Media/mp3/soundfx/enemy/enemy_10.mp3";
constexpr const char* kSoundHitFlies = "Media/mp3/soundfx/enemy/enemy_11.mp3";
constexpr const char* kSoundSuspicious = "Media/mp3/soundfx/enemy/enemy_15.mp3";
constexpr const char* kSoundLostSight = "Media/mp3/soundfx/enemy/enemy_16.mp3";

}  // namespace

// --- loop -----------------------------------------------------------------------

void GameActor::animateActor() {
    // The effect belongs to the ready-to-throw pose, so any pass of the loop takes it off the
    // screen.
    if (wisp::Node* e = effectSprite(); e && e->isVisible()) e->setVisible(false);
    // A pending route counts as moving even at zero velocity, so a stop between two points does
    // not flash the standing frames.
    const bool moving = lastVelocity.length() != 0 || !waypoints.empty();
    // An enemy chasing the hero gets the "angry_" words, which select other frames in the clips
    // that use {face}. A ball chase keeps the plain words.
    const std::string w = faceWord(isEnemy() && chaseActorState >= 1);
    const int k = actorKind;
    const bool fly = k == kKindFlyEnemy;
    const bool ground = isEnemy() && !fly;
    // The first pass after a reset has zero length, so a new state shows at once.
    auto passDelay = [this](float normal) {
        // Reading the flag also clears it, so one reset shortens one pass. A hero who starts
        // walking gets 21 frames in no time, then regular passes of 0.42 s.
        float d = animationReset ? 0.0f : normal;
        animationReset = false;
        return d;
    };

    const Clip* clip = nullptr;
    float delay = 0;
    if (moving) {
        // This runs again on every walking pass. The test for an empty slot keeps a second loop
        // from starting over the first and losing its id.
        if (!muted()) {
            if (k == kKindHero && soundId(ActorSound::WalkHero) == 0)
                playSound(ActorSound::WalkHero, kSoundWalkHero, true);
            else if (isEnemy() && soundId(ActorSound::WalkEnemy) == 0)
                playSound(ActorSound::WalkEnemy, fly ? kSoundWalkFly : kSoundWalkEnemy, true);
        }
        // Makes the next standing pass take the stopping branch below instead of going straight to
        // idle.
        idleMode = false;
        stopLoopCount = 0;
        delay = passDelay(0.02f);
        if (k == kKindHero)
            clip = &kHeroWalk;
        else if (k == kKindFollower)
            clip = &kFollowerWalk;
        else if (fly)
            clip = &kFlyWalk;
        else if (ground)
            clip = &kEnemyWalk;
    } else if (idleMode) {
        delay = passDelay(0.05f);
        // A standing enemy on a chase keeps watching in its facing direction instead of playing
        // the idle set.
        const bool chasing = chaseActorState > 0 || chaseBallTag > 0;
        if (k == kKindHero) {
            clip = &kHeroIdle;
        } else if (k == kKindFollower) {
            clip = &kFollowerIdle;
        } else if (ground) {
            if (chasing) {
                clip = &kEnemyWatch;
            } else if (!idleIntroDone) {
                clip = &kEnemyIdleIntro;
                // Marked when the introduction is queued, so later idle passes use the short
                // repeat until init_animateSteady clears the flag.
                idleIntroDone = true;
            } else {
                clip = &kEnemyIdle;
            }
        } else if (fly) {
            clip = chasing ? &kFlyWatch : &kFlyIdle;
        }
    } else {
        // Just stopped: the stopping set a number of times, then idle.
        stopWalkSound();
        delay = passDelay(0.05f);
        // Stays 0 for the enemies, which have no stopping set.
        int limit = 0;
        if (k == kKindHero) {
            clip = &kHeroStop;
            limit = 15;
        } else if (k == kKindFollower) {
            clip = &kFollowerStop;
            limit = 5;
        }
        // The hero's counts 0 to 15 give 16 passes, and the 17th switches to idle while still
        // showing the stopping frames: about 5.1 s at 0.3 s a pass. The follower switches on the
        // 7th.
        if (stopLoopCount > limit) {
            init_animateSteady();
        } else {
            ++stopLoopCount;
            // An actor facing down goes idle after a single stopping pass.
            if (direction == kDown) init_animateSteady();
        }
        // With no stopping frames to show, the function calls itself to pick the next state. This
        // ends quickly: the counter is now above 0 or idle is already set, so idleMode is true
        // after one more call at most.
        if (limit == 0) {
            animateActor();
            return;
        }
    }
    // Removes just the tagged pass. Other actions on the body sprite go on, among them the waiting
    // part of the discover reactions, which start this loop while they still run.
    if (wisp::Sprite* b = bodySprite()) b->stopActionByTag(kLoopActionTag);
    // The loop's own delay: the first pass after a reset takes no time.
    runOnBody({frames(clip ? namesOf(*clip, w, k) : kNoNames, delay), call(&GameActor::animateActor)},
              kLoopActionTag);
}

void GameActor::init_animation_set() {
    const int k = actorKind;
    const Clip* clip = k == kKindHero       ? &kHeroWarm
                       : k == kKindFollower ? &kFollowerWarm
                       : k == kKindFlyEnemy ? &kFlyWarm
                       : isEnemy()          ? &kEnemyWarm
                                            : nullptr;
    // The warm-up names its facings outright, so the face is empty. It runs without the loop tag:
    // stopAllAnimations can cut it short, but a new loop pass cannot.
    runOnBody({frames(clip ? namesOf(*clip, {}, k) : kNoNames, 0.02f), call(&GameActor::animateActor)});
}

void GameActor::init_animateSteady() {
    suspicious = false;
    // Changes flags only; the caller starts the pass. With the introduction flag cleared, a ground
    // enemy plays its introduction again.
    idleMode = true;
    stopLoopCount = 0;
    idleIntroDone = false;
}

// --- hero poses -------------------------------------------------------------------

void GameActor::animateReadyShoot(bool showFire) {
    // A repeated call while the pose is held would otherwise restart the wind-up and its sound.
    if (readyShootActive) return;
    stopAllAnimations();
    playSound(ActorSound::Ready, kSoundReady);
    stopWalkSound();
    readyShootActive = true;
    showFireEffect = showFire;
    // The hold passes count from here to decide when the light frames appear.
    holdCount = 0;
    // Stops the body but leaves canMove as it was, unlike the jump pose.
    stopVelocity();
    const std::string w = faceWord(false);
    if (showFire) {
        if (auto* e = dynamic_cast<wisp::Sprite*>(effectSprite())) {
            placeEffect();
            e->setVisible(true);
            // Drops a fire loop left from an earlier pose before a new one starts, so that two
            // never run on the effect together.
            e->stopAllActions();
            if (wisp::Action* a = wisp::RepeatForever::create(frames(namesOf(kFire), kFire.delay)))
                e->runAction(a);
        }
    }
    // The hold follows after 0.2 s, once the 20 ready frames have played.
    runOnBody({frames(namesOf(kReadyThrow, w), kReadyThrow.delay), call(&GameActor::animateHoldReadyShoot)});
}

void GameActor::animateHoldReadyShoot() {
    // The facing may have changed since the last pass, so the effect and the frames are both
    // chosen again each time.
    if (showFireEffect) placeEffect();
    const std::string w = faceWord(false);
    // Passes 0 to 3 use the plain frames. At 0.3 s a pass after the 0.2 s ready run, the light
    // frames begin about 1.4 s into the pose.
    const Clip& clip = holdCount >= 4 ? kHoldThrowLight : kHoldThrow;
    ++holdCount;
    // Queues itself without end. The hold stops when another operation, such as the throw, calls
    // stopAllAnimations.
    runOnBody({frames(namesOf(clip, w), clip.delay), call(&GameActor::animateHoldReadyShoot)});
}

void GameActor::animateThrowShoot() {
    // Ends the endless hold first; left running, it would fight the throw frames over the body
    // sprite.
    stopAllAnimations();
    stopSound(ActorSound::Ready);
    playSound(ActorSound::Throw, kSoundThrow);
    readyJumpActive = false;
    // Clearing the flag here, not at the end, lets a new ready pose begin while the 0.24 s throw
    // is still playing.
    readyShootActive = false;
    canMove = true;
    hideEffect(true);
    const std::string w = faceWord(false);
    runOnBody({frames(namesOf(kThrow, w), kThrow.delay), call(&GameActor::animateThrowShootCompleted)});
}

void GameActor::animateThrowShootInComplete() {
    stopAllAnimations();
    stopSound(ActorSound::Ready);
    stopWalkSound();
    readyJumpActive = false;
    readyShootActive = false;
    canMove = true;
    hideEffect(true);
    const std::string w = faceWord(false);
    // Shares its ending with a real throw, so both return to the loop in the same state.
    runOnBody({frames(namesOf(kThrowCancelled, w), kThrowCancelled.delay),
               call(&GameActor::animateThrowShootCompleted)});
}

void GameActor::animateThrowShootCompleted() {
    stopAllAnimations();
    canMove = true;
    hideEffect(true);
    // Sends the hero through the stopping frames first, so the facing of the throw is kept for a
    // while before idle.
    idleMode = false;
    holdCount = 0;
    animateActor();
}

void GameActor::animateReadyJump() {
    if (readyJumpActive) return;
    stopAllAnimations();
    playSound(ActorSound::Ready, kSoundReady);
    stopWalkSound();
    readyJumpActive = true;
    holdCount = 0;
    // processWaypoints returns at once while this is false. The route itself is kept, so a
    // cancelled jump can carry on along it; animateJump is what clears it.
    canMove = false;
    stopVelocity();
    const std::string w = faceWord(false);
    runOnBody({frames(namesOf(kReadyJump, w), kReadyJump.delay), call(&GameActor::animateHoldReadyJump)});
}

void GameActor::animateHoldReadyJump() {
    // Set again on every hold pass, in case something else enabled moving since the pose began.
    canMove = false;
    const std::string w = faceWord(false);
    const Clip& clip = holdCount >= 4 ? kHoldJumpLight : kHoldJump;
    ++holdCount;
    runOnBody({frames(namesOf(clip, w), clip.delay), call(&GameActor::animateHoldReadyJump)});
}

void GameActor::animateJumpInComplete() {
    stopAllAnimations();
    stopSound(ActorSound::Ready);
    stopWalkSound();
    readyJumpActive = false;
    readyShootActive = false;
    // Route following is possible again at once, while the 0.84 s of cancel frames still plays.
    canMove = true;
    hideEffect(false);
    const std::string w = faceWord(false);
    runOnBody(
        {frames(namesOf(kJumpCancelled, w), kJumpCancelled.delay), call(&GameActor::animateJumpCompleted)});
}

void GameActor::animateJumpCompleted() {
    stopAllAnimations();
    canMove = true;
    hideEffect(true);
    idleMode = false;
    holdCount = 0;
    readyJumpActive = false;
    animateActor();
}

void GameActor::animateJump() {
    stopAllAnimations();
    playSound(ActorSound::Jump, kSoundJump);
    // Marks a jump in progress: animateJumpArrived does nothing without it, and animateReadyJump
    // refuses to start while it is set.
    readyJumpActive = true;
    canMove = false;
    if (sprite) sprite->setVisible(true);
    // Drops the old route so that the hero does not set off towards a point from before the jump
    // once he has landed.
    removeAllWaypoints();
    stopVelocity();
    const std::string w = faceWord(false);
    // The flight has no length of its own: 7 frames repeat every 0.21 s until animateJumpArrived
    // is called, and canMove stays false until the landing has played.
    runForeverOnBody(namesOf(kJump, w), kJump.delay);
}

void GameActor::animateJumpArrived() {
    // Lets one landing through per jump; a second call finds the flag cleared and changes nothing.
    if (!readyJumpActive) return;
    stopAllAnimations();
    readyJumpActive = false;
    canMove = false;
    stopSound(ActorSound::Ready);
    playSound(ActorSound::JumpArrived, kSoundJumpArrived);
    if (sprite) sprite->setVisible(true);
    // The landing frames have no facing, so the word is dropped and only the mirroring matters.
    faceWord(false);
    runOnBody(
        {frames(namesOf(kJumpArrived), kJumpArrived.delay), call(&GameActor::animateJumpArrivedCompleted)});
}

void GameActor::animateJumpArrivedCompleted() {
    // Points added or a push received during the 0.25 s landing are discarded before moving is
    // allowed again.
    removeAllWaypoints();
    stopVelocity();
    canMove = true;
    readyJumpActive = false;
    stopAllAnimations();
    animateActor();
}

void GameActor::animateNoBullet() {
    stopAllAnimations();
    playSound(ActorSound::NoBall, kSoundNoBall);
    stopSound(ActorSound::Ready);
    stopWalkSound();
    canMove = false;
    // The no-ball shrug ends the ready pose; a flag left set would block the next one.
    readyShootActive = false;
    holdCount = 0;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    hideEffect(true);
    faceWord(false);
    // 10 frames at 0.08 s hold the hero in place for 0.8 s, then the call back gives movement
    // back.
    runOnBody({frames(namesOf(kNoBall), kNoBall.delay), call(&GameActor::animateNoBulletCompleted)});
}

void GameActor::animateNoBulletCompleted() {
    canMove = true;
    animateActor();
}

// --- outcomes -----------------------------------------------------------------------

void GameActor::animateWin() {
    stopAllAnimations();
    stopWalkSound();
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    hideEffect(false);
    faceWord(false);
    if (actorKind == kKindFollower) {
        // The follower celebrates until something else stops it; the fling that follows is for the
        // other kinds.
        runForeverOnBody(namesOf(kFollowerWin), kFollowerWin.delay);
        return;
    }
    runOnBody({frames(namesOf(kHeroWin), kHeroWin.delay)});
    // The timer runs on the root, beside the frames on the body sprite, because it has to fire
    // before they end. stopAllAnimations cancels both.
    if (sprite)
        sprite->runAction(
            wisp::Sequence::create({wisp::Delay::create(1.08f), call(&GameActor::animateWinCompleted)}));
}

void GameActor::animateWinCompleted() {
    if (!body) return;
    // Flung upwards off the screen.
    const float s = wisp::Director::shared().getContentScaleFactor();
    const b2Vec2 p = body->GetPosition();
    // Applied at the body's own position, and the last argument wakes a sleeping body. The screen
    // height part is 1600 / s, so 800 at a content scale of 2.
    body->ApplyLinearImpulse(b2Vec2(p.x / kPointsPerMetre, (p.y + 1600 / s) / kPointsPerMetre), p, true);
}

void GameActor::animateWin_bigmap_in() {
    stopAllAnimations();
    stopWalkSound();
    stopVelocity();
    faceWord(false);
    // Nothing follows the 35 frames (1.4 s): the last one stays on screen and the idle loop does
    // not restart by itself.
    runOnBody({frames(namesOf(kWinIntoStageMap), kWinIntoStageMap.delay)});
}

void GameActor::animateDisappointedLoop() {
    stopAllAnimations();
    canMove = false;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    hideEffect(true);
    faceWord(false);
    // Has no end of its own, and canMove stays false: 30 frames at 0.08 s repeat every 2.4 s.
    runForeverOnBody(namesOf(kDisappointed), kDisappointed.delay);
}

void GameActor::animateActorHitBall() {
    stopAllAnimations();
    stopWalkSound();
    stopSound(ActorSound::Ready);
    playSound(ActorSound::HitByBall, kSoundHitByBall);
    canMove = false;
    // The ball cuts off whatever was playing, so a flag whose completion call was just cancelled
    // must be cleared by hand.
    suspicious = false;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    faceWord(false);
    runOnBody({frames(namesOf(kHeroHitByBall), kHeroHitByBall.delay),
               call(&GameActor::animateActorHitBallCompleted)});
}

void GameActor::animateActorHitBallCompleted() {
    stopAllAnimations();
    canMove = true;
    // Shows the new state without waiting for a full pass; the flags below then lead through the
    // stopping frames to idle.
    animationReset = true;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateGotoFastWay() {
    canMove = false;
    if (!sprite) return;
    // Hides the root, so the body and effect sprites vanish with it. The 0.4 s timer also sits on
    // the root, where a new loop pass on the body sprite cannot replace it.
    sprite->setVisible(false);
    sprite->runAction(
        wisp::Sequence::create({wisp::Delay::create(0.4f), call(&GameActor::animateGotoFastWayComplete)}));
}

void GameActor::animateGotoFastWayComplete() {
    if (sprite) sprite->setVisible(true);
    canMove = true;
}

void GameActor::animateDropToSea() {
    stopAllAnimations();
    canMove = false;
    stopWalkSound();
    playSound(ActorSound::Caught, kSoundCaught);
    if (sprite) sprite->setVisible(true);
    removeAllWaypoints();
    stopVelocity();
    faceWord(false);
    runOnBody({frames(namesOf(kDropToSea), kDropToSea.delay), call(&GameActor::animateDropToSeaCompleted)});
}

void GameActor::animateDropToSeaCompleted() {
    if (wisp::Sprite* b = bodySprite()) b->stopAllActions();
    if (sprite) {
        // An end state: the character stays hidden, canMove stays false and the loop is not
        // started again.
        sprite->stopAllActions();
        sprite->setVisible(false);
    }
}

// --- enemies ------------------------------------------------------------------------

void GameActor::animateSuspicious() {
    // Only an idle character that can move and is not chasing or reacting to anything becomes
    // suspicious. The tags use -1 for none, so 0 already counts as a chase.
    if (suspicious || !idleMode || !canMove || discoveredBall || discoveredActor || chaseBallTag >= 0 ||
        chaseActorState >= 0)
        return;
    stopAllAnimations();
    // canMove stays true, so a discovery, which requires it, can still interrupt the 25 frames.
    suspicious = true;
    playSound(ActorSound::Suspicious, kSoundSuspicious);
    faceWord(false);
    const Clip& clip = actorKind == kKindFlyEnemy ? kFlySuspicious : kSuspicious;
    runOnBody(
        {frames(namesOf(clip, {}, actorKind), clip.delay), call(&GameActor::animateSuspiciousCompleted)});
}

void GameActor::animateSuspiciousCompleted() {
    canMove = true;
    animationReset = true;
    // Returns straight to idle. idleIntroDone is left as it was, so a ground enemy does not repeat
    // an introduction it has already played.
    idleMode = true;
    suspicious = false;
    stopLoopCount = 0;
    animateActor();
}

void GameActor::animateDiscoverBall(wisp::Vec2 point, int delayUnits, int ballTag) {
    // An enemy held by another reaction ignores the ball, and so does one that already has a ball,
    // even if this is a different one. An enemy chasing the hero does switch.
    if (!canMove || discoveredBall) return;
    stopAllAnimations();
    playSound(ActorSound::DiscoverBall, kSoundDiscoverBall);
    stopWalkSound();
    ballReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    actorLandRouteFailed = ballLandRouteFailed = false;
    // Must come before faceWord below, which picks the frames from the facing set here.
    facePoint(point);
    stopVelocity();
    canMove = false;
    discoveredBall = true;
    chaseBallTag = ballTag;
    // The two chases exclude each other: finding a ball ends the chase of the hero, and
    // animateDiscoverActor does the reverse.
    discoveredActor = false;
    chaseActorState = -1;
    ballRouteTimerSet = actorRouteTimerSet = false;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animationReset = true;
    const std::string w = faceWord(false);
    const Clip& clip = actorKind == kKindFlyEnemy ? kFlyDiscoverBall : kDiscoverBall;
    // The first call back restarts the loop while this sequence goes on waiting, so the enemy is
    // seen watching before it may move. With delayUnits 2, a ground enemy stands for 0.4 s of
    // frames plus 1.0 s.
    runOnBody({frames(namesOf(clip, w, actorKind), clip.delay), call(&GameActor::animateDiscoverCompleted),
               wisp::Delay::create(static_cast<float>(delayUnits) * 0.5f),
               call(&GameActor::animateDiscoverCompleted_enableMoving)});
}

void GameActor::animateDiscoverActor(wisp::Vec2 point, int delayUnits) {
    // The mirror of the ball case: an enemy already after the hero is not startled again, while
    // one after a ball gives it up for him.
    if (!canMove || discoveredActor) return;
    stopAllAnimations();
    playSound(ActorSound::DiscoverActor, kSoundDiscoverActor);
    stopWalkSound();
    actorReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    actorLandRouteFailed = ballLandRouteFailed = false;
    facePoint(point);
    stopVelocity();
    canMove = false;
    discoveredActor = true;
    // From here on the loop picks the angry frames for this enemy.
    chaseActorState = 1;
    discoveredBall = false;
    chaseBallTag = -1;
    ballRouteTimerSet = actorRouteTimerSet = false;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animationReset = true;
    const std::string w = faceWord(false);
    const Clip& clip = actorKind == kKindFlyEnemy ? kFlyDiscoverActor : kDiscoverActor;
    // The fast enemy takes it in twice as quickly.
    const float delay = actorKind == kKindFastEnemy ? clip.delay / 2 : clip.delay;
    runOnBody({frames(namesOf(clip, w, actorKind), delay), call(&GameActor::animateDiscoverCompleted),
               wisp::Delay::create(static_cast<float>(delayUnits) * 0.5f),
               call(&GameActor::animateDiscoverCompleted_enableMoving)});
}

void GameActor::animateDiscoverCompleted() {
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    // canMove is still false here; this pass only fills the wait before
    // animateDiscoverCompleted_enableMoving.
    animateActor();
}

void GameActor::animateDiscoverCompleted_enableMoving() {
    // Whatever the timers gathered during the wait is dropped, so the chase starts counting from
    // the moment the enemy can move.
    actorReplanTimer = ballReplanTimer = 0;
    canMove = true;
    actorRouteTimer = ballRouteTimer = 0;
    animationReset = true;
    animateActor();
}

void GameActor::animateLostOfSightBall(wisp::Vec2 point) {
    // Needs both the flag and a tag. A stunned enemy has the flag set but the tag at -1, so losing
    // sight cannot cut its stun short.
    if (!discoveredBall || chaseBallTag < 0) return;
    stopAllAnimations();
    stopWalkSound();
    if (isEnemy()) playSound(ActorSound::LostSight, kSoundLostSight);
    ballReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    facePoint(point);
    discoveredBall = false;
    canMove = false;
    chaseBallTag = -1;
    animationReset = true;
    stopVelocity();
    // The old route led to the ball; left in place, it would make the next pass a walking one.
    removeAllWaypoints();
    faceWord(false);
    runOnBody({frames(namesOf(kLostBall, {}, actorKind), kLostBall.delay),
               call(&GameActor::animateLostOfSightCompleted)});
}

void GameActor::animateLostOfSightActor(wisp::Vec2 point) {
    const bool blink = actorKind == kKindBlinkEnemy;
    // Other kinds first finish the route to where they were heading and give up once it is empty.
    // The blink enemy gives up in the middle of it.
    if (!blink && !waypoints.empty()) return;
    if (chaseActorState < 1 || !discoveredActor) return;
    stopAllAnimations();
    stopWalkSound();
    if (!blink) playSound(ActorSound::LostSight, kSoundLostSight);
    actorReplanTimer = actorRouteTimer = ballRouteTimer = 0;
    facePoint(point);
    discoveredActor = false;
    canMove = false;
    chaseActorState = -1;
    animationReset = true;
    stopVelocity();
    removeAllWaypoints();
    // The blink enemy simply forgets.
    if (blink) {
        // Called directly, so canMove is true again before this function returns; the other kinds
        // stand for 0.9 s of frames first.
        animateLostOfSightCompleted();
        return;
    }
    faceWord(false);
    runOnBody({frames(namesOf(kLostActor, {}, actorKind), kLostActor.delay),
               call(&GameActor::animateLostOfSightCompleted)});
}

void GameActor::animateLostOfSightCompleted() {
    canMove = true;
    // An enemy has no stopping frames, so the loop passes through that branch and reaches idle,
    // with its introduction, in the same call.
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateEnemyHitBall() {
    stopAllAnimations();
    stopWalkSound();
    playSound(ActorSound::EnemyHitBall, kSoundEnemyHitBall);
    canMove = false;
    // Set although no ball is chased: it keeps animateDiscoverBall and animateSuspicious from
    // starting during the stun. The completion clears it.
    discoveredBall = true;
    chaseBallTag = -1;
    chaseActorState = -1;
    discoveredActor = false;
    contactBallTag = -1;
    // Drops a contact recorded but not yet handled, along with its ball tag.
    contactPending = false;
    if (sprite) sprite->setVisible(true);
    removeAllWaypoints();
    stopVelocity();
    faceWord(false);
    const Clip& clip = actorKind == kKindFlyEnemy ? kFlyHitByBall : kEnemyHitByBall;
    runOnBody(
        {frames(namesOf(clip, {}, actorKind), clip.delay), call(&GameActor::animateEnemyHitBallCompleted)});
}

void GameActor::animateEnemyHitBallCompleted() {
    chaseBallTag = -1;
    // Ends the block set at the start of the stun; from here the enemy can discover a ball again.
    discoveredBall = false;
    chaseActorState = -1;
    discoveredActor = false;
    canMove = true;
    animationReset = true;
    idleMode = false;
    stopLoopCount = 0;
    idleIntroDone = false;
    animateActor();
}

void GameActor::animateHitFlies() {
    stopAllAnimations();
    playSound(ActorSound::HitFlies, kSoundHitFlies);
    stopWalkSound();
    canMove = false;
    // The same block as in the ball stun, for the 0.95 s that the 19 frames take.
    discoveredBall = true;
    chaseBallTag = -1;
    discoveredActor = false;
    chaseActorState = -1;
    blinkContactTag = -1;
    blinkContactPending = false;
    if (sprite) sprite->setVisible(true);
    stopVelocity();
    removeAllWaypoints();
    faceWord(false);
    runOnBody({frames(namesOf(kHitByFly, {}, actorKind), kHitByFly.delay),
               call(&GameActor::animateHitFliesCompleted)});
}

void GameActor::animateHitFliesCompleted() {
    stopAllAnimations();
    // Clears again what was cleared at the start, so a push or a route received during the stun
    // does not set the enemy walking.
    stopVelocity();
    removeAllWaypoints();
    discoveredBall = false;
    chaseBallTag = -1;
    discoveredActor = false;
    chaseActorState = -1;
    canMove = true;
    animationReset = true;
    // Must come before animateActor, which reads these flags: the enemy goes directly to idle and
    // plays its introduction.
    init_animateSteady();
    animateActor();
}

void GameActor::animateKillActor() {
    stopAllAnimations();
    stopWalkSound();
    playSound(ActorSound::Caught, kSoundCaught);
    suspicious = false;
    discoveredActor = false;
    // Ends the chase, so faceWord and later loop passes use the plain frames.
    chaseActorState = -1;
    if (sprite) sprite->setVisible(true);
    faceWord(false);
    const Clip& clip = actorKind == kKindFlyEnemy ? kFlyCatch : kCatch;
    // No call back: the catch ends on its last frame, after 2.4 s or 1.2 s for the fly enemy, and
    // the loop stays stopped until something restarts it.
    runOnBody({frames(namesOf(clip, {}, actorKind), clip.delay)});
}
