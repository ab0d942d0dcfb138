// GameActor: every walking character — the hero, the follower and the four
// enemy kinds — in levels and on the stage maps.
//
// A character decides nothing by itself. The level's input, route planning,
// walking, contact and perception code call its operations; what it owns is
// its state (kind, facing, speed, route, the flags saying what it is doing),
// turning a move command into a body velocity and a facing, following its
// route point by point, and choosing and sequencing its frame animations and
// sounds.
//
// Visuals: `sprite` is a transparent root; its child with tag 0 is the
// animated body sprite (every animation runs on it, and it is the one
// mirrored for the left-hand directions); the hero's root also has a child
// with tag 1, the effect sprite, shown only in the powered ready-to-throw pose.
// All timed behaviour runs as actions on those sprites (the actor node itself
// is never in the scene graph), and every call back into the actor keeps it
// alive until the action is gone.
//
// The idle loop: `animateActor` builds one pass (walking, stopping or idle,
// chosen from the state) and queues itself again at its end. Only one such
// pass runs at a time; a new pass replaces the old one, so reactions that end
// by restarting the loop never leave two loops fighting over the body sprite.
//
// Sounds: one slot per effect keeps the id the audio service returned, so the
// walk loops and the wind-up can be stopped later. While the "MuteSound"
// setting is on, nothing is started or stopped and the slots keep their values.
#pragma once

#include "audio/audio_service.h"
#include "base/geometry.h"
#include "objects/game_object.h"
#include "records/records.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace wisp {
class Action;
class Sprite;
}  // namespace wisp

/// One slot per sound effect a character plays.
enum class ActorSound : std::size_t {
    WalkHero,       // "Media/mp3/soundfx/actor/actor_01.mp3", looped
    Ready,          // "Media/mp3/soundfx/actor/actor_03_04.mp3"
    Throw,          // "Media/mp3/soundfx/actor/actor_05.mp3"
    Jump,           // "Media/mp3/soundfx/actor/actor_07.mp3"
    JumpArrived,    // "Media/mp3/soundfx/actor/actor_08.mp3"
    NoBall,         // "Media/mp3/soundfx/actor/actor_13.mp3"
    HitByBall,      // "Media/mp3/soundfx/actor/actor_12.mp3"
    Caught,         // "Media/mp3/soundfx/actor/actor_14.mp3" (caught or drowned)
    WalkEnemy,      // the enemy walk loop (the fly enemy has its own)
    DiscoverBall,   // "Media/mp3/soundfx/enemy/enemy_06.mp3"
    DiscoverActor,  // "Media/mp3/soundfx/enemy/enemy_05.mp3"
    EnemyHitBall,   // "Media/mp3/soundfx/enemy/enemy_10.mp3"
    HitFlies,       // "Media/mp3/soundfx/enemy/enemy_11.mp3"
    Suspicious,     // "Media/mp3/soundfx/enemy/enemy_15.mp3"
    LostSight,      // "Media/mp3/soundfx/enemy/enemy_16.mp3"
    Count
};

class GameActor : public GameObject {
public:
    // actorKind values.
    static constexpr int kKindHero = 0;
    static constexpr int kKindNormalEnemy = 1;
    static constexpr int kKindFastEnemy = 2;
    static constexpr int kKindFlyEnemy = 3;
    static constexpr int kKindBlinkEnemy = 4;
    static constexpr int kKindFollower = 5;

    // direction values; 1, 2 and 8 show the right-hand art mirrored.
    static constexpr int kLeft = 1;
    static constexpr int kUpLeft = 2;
    static constexpr int kUp = 3;
    static constexpr int kUpRight = 4;
    static constexpr int kRight = 5;
    static constexpr int kDownRight = 6;
    static constexpr int kDown = 7;
    static constexpr int kDownLeft = 8;

    /// Tag of the running walking/stopping/idle pass on the body sprite.
    static constexpr int kLoopActionTag = 0x6c6f6f70;

    /// A character with every field at its initial value, autoreleased.
    static GameActor* create();
    ~GameActor() override;

    // --- life cycle --------------------------------------------------------
    /// Sets every sound slot to 0 (loads nothing).
    void preloadSoundFX();
    /// Shows the first frames of the most used sets once, then starts animateActor.
    void init_animation_set();
    /// Stops the walk loop (unless muted) and holds the body sprite's actions. Hides Node::pause.
    void pause();
    /// Lets the body sprite's actions run again; the walk loop restarts with the next walking pass.
    void resume();

    // --- motion ------------------------------------------------------------
    void addWaypoint(GameWaypoint* waypoint);
    void removeAllWaypoints();
    /// The unit vector of a direction 1..8; (0, 0) for any other value.
    static wisp::Vec2 getNormalVectorFromDirection(int direction);
    /// The facing (1..8) of a vector; a zero vector faces up.
    static int directionFromVector(wisp::Vec2 vector);
    /// Faces `vector` and sets the body velocity to runSpeed x factor along it (or along the facing).
    void runWithVector(wisp::Vec2 vector, float factor, bool snapToDirection);
    /// Zeroes the body's linear and angular velocity and lastVelocity.
    void stopVelocity();
    /// Stops moving and every animation, clears the poses and restarts the idle loop.
    void stopRunning();
    /// One frame of route following: arrival, stuck counting and the velocity to the front point.
    void processWaypoints();

    // --- the walking, stopping and idle loop ---------------------------------
    void animateActor();
    void init_animateSteady();

    // --- hero: throw and jump poses ------------------------------------------
    void animateReadyShoot(bool showFire);
    void animateHoldReadyShoot();
    void animateThrowShoot();
    void animateThrowShootInComplete();
    void animateThrowShootCompleted();
    void animateReadyJump();
    void animateHoldReadyJump();
    void animateJumpInComplete();
    void animateJumpCompleted();
    void animateJump();
    void animateJumpArrived();
    void animateJumpArrivedCompleted();
    void animateNoBullet();
    void animateNoBulletCompleted();

    // --- hero and follower: outcomes -------------------------------------------
    void animateWin();
    void animateWinCompleted();
    void animateWin_bigmap_in();
    void animateDisappointedLoop();
    void animateActorHitBall();
    void animateActorHitBallCompleted();
    void animateGotoFastWay();
    void animateGotoFastWayComplete();
    void animateDropToSea();
    void animateDropToSeaCompleted();

    // --- enemy reactions (points are body positions in metres) ----------------
    void animateSuspicious();
    void animateSuspiciousCompleted();
    void animateDiscoverBall(wisp::Vec2 point, int delayUnits, int ballTag);
    void animateDiscoverActor(wisp::Vec2 point, int delayUnits);
    void animateDiscoverCompleted();
    void animateDiscoverCompleted_enableMoving();
    void animateLostOfSightBall(wisp::Vec2 point);
    void animateLostOfSightActor(wisp::Vec2 point);
    void animateLostOfSightCompleted();
    void animateEnemyHitBall();
    void animateEnemyHitBallCompleted();
    void animateHitFlies();
    void animateHitFliesCompleted();
    void animateKillActor();

    // --- helpers the level uses --------------------------------------------------
    /// The animated body sprite (the root's child with tag 0), or null.
    wisp::Sprite* bodySprite() const;
    /// The effect sprite (the root's child with tag 1), or null.
    wisp::Node* effectSprite() const;
    bool isEnemy() const { return actorKind >= kKindNormalEnemy && actorKind <= kKindBlinkEnemy; }
    wisp::SoundId soundId(ActorSound slot) const { return soundSlots[static_cast<std::size_t>(slot)]; }
    /// Unless muted, stops this character's own walk loop and clears its slot.
    void stopWalkSound();

    // --- state (initial values as the creator finds them) -----------------------
    wisp::RefVector<GameWaypoint> waypoints;  // the route, front first
    int stuckCount = 0;  // route checks without getting closer; reset when a point is removed
    float lastAngularVelocity = 0;
    wisp::Vec2 lastVelocity;     // metres per second; non-zero means moving to the idle loop
    float runSpeed = 3;          // metres per second
    int direction = kDown;       // 1..8
    int actorKind = kKindHero;   // 0..5
    bool animationReset = true;  // the next loop pass has zero length
    bool idleMode = true;        // standing plays the idle set (else the stopping set first)
    int stopLoopCount = 0;       // stopping passes since the character stopped
    bool idleIntroDone = false;  // a ground enemy played its idle introduction
    bool contactPending = false;
    bool blinkContactPending = false;
    int contactTrapTag = -1;
    int contactEnemyTag = -1;
    int contactFastWayTag = -1;
    int contactBallTag = -1;
    int blinkContactTag = -1;
    bool suspicious = false;
    bool looseArrival = true;  // arrival within 10 points (else 2)
    bool discoveredActor = false;
    bool discoveredBall = false;
    int chaseActorState = -1;  // 1 while chasing the hero
    int chaseBallTag = -1;
    bool readyShootActive = false;
    int holdCount = 0;  // hold-loop passes since the ready pose began
    bool ballRouteTimerSet = false;
    bool actorRouteTimerSet = false;
    float ballRouteTimer = 0;   // planning calls
    float actorRouteTimer = 0;  // planning calls
    bool canMove = true;
    bool showFireEffect = false;
    float actorReplanTimer = 0;  // seconds
    float ballReplanTimer = 0;   // seconds
    bool readyJumpActive = false;
    bool actorLandRouteFailed = false;
    bool ballLandRouteFailed = false;
    std::array<wisp::SoundId, static_cast<std::size_t>(ActorSound::Count)> soundSlots{};

protected:
    GameActor() = default;

private:
    /// The direction word of `direction` ("angry_" forms when asked) and the body sprite's mirroring.
    std::string faceWord(bool angry);
    void stopAllAnimations();
    void hideEffect(bool stopItsActions);
    void placeEffect();
    void facePoint(wisp::Vec2 point);
    /// Plays `slot`'s effect unless muted and keeps its id.
    void playSound(ActorSound slot, const char* file, bool loop = false);
    /// Unless muted, stops the effect in `slot` and clears it.
    void stopSound(ActorSound slot);
    /// A call back into this actor that keeps it alive while the action lives.
    wisp::Action* call(void (GameActor::*op)());
    /// The animation of `names` at `delay` per frame, with a stand-in delay for missing frames.
    wisp::Action* frames(const std::vector<std::string>& names, float delay);
    /// Runs `steps` in sequence on the body sprite (tagged when `tag` is given).
    void runOnBody(std::vector<wisp::Action*> steps, int tag = -1);
    void runForeverOnBody(const std::vector<std::string>& names, float delay);
};
