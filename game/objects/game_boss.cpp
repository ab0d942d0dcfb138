/*
 * Runs the boss as chains of body animations, where the callback at the end of one pass starts the
 * next. Each new body animation clears the old one together with its pending callback, so a single
 * chain is alive at a time. `watchTime` doubles as state: zero means the hero is not being
 * watched, and the first sighting from zero starts the watching chain. `shocking_` lets the
 * counting go on while keeping sightings and losses away from the body, and `huntOver` and `dead_`
 * shut the reactions out. `init_animation_set` has to run before the idle loop, which needs the
 * pulses built there.
 */
#include "objects/game_boss.h"

#include "core/create.h"
#include "core/director.h"
#include "library/randomise.h"

#include <algorithm>
#include <cstdlib>

using namespace fixture_frames;

namespace {

constexpr const char* kDiscoverSound = "Media/mp3/soundfx/boss/boss_02.mp3";
constexpr const char* kShockSound = "Media/mp3/soundfx/boss/boss_03.mp3";
constexpr const char* kShockFailSound = "Media/mp3/soundfx/boss/boss_05.mp3";
constexpr const char* kStrikeSound = "Media/mp3/soundfx/boss/boss_04.mp3";
constexpr const char* kKilledSound = "Media/mp3/soundfx/boss/boss_killed.mp3";

using WoundPlaces = std::array<wisp::Vec2, GameBoss::kWoundCount>;

// Wound places in artwork pixels (divided by the content scale factor when used), tags 10..19.
constexpr WoundPlaces kWoundsDown{{{-100, -64},
                                   {64, -30},
                                   {-150, -24},
                                   {160, -24},
                                   {-90, -30},
                                   {44, -20},
                                   {-44, -24},
                                   {-24, -60},
                                   {24, -50},
                                   {30, -70}}};
constexpr WoundPlaces kWoundsDownRight{{{-62, -66},
                                        {102, -32},
                                        {-112, -26},
                                        {168, -26},
                                        {-52, -32},
                                        {82, -22},
                                        {-6, -26},
                                        {4, -62},
                                        {62, -52},
                                        {68, -72}}};
// The wounds are siblings of the body under the root, so mirroring the body does not move them;
// facing 8 needs its own table although it shares its frames with facing 6.
constexpr WoundPlaces kWoundsDownLeft{{{-124, -62},
                                       {40, -32},
                                       {-168, -26},
                                       {116, -26},
                                       {-114, -32},
                                       {20, -22},
                                       {-68, -26},
                                       {-58, -62},
                                       {0, -52},
                                       {-10, -72}}};
// Facing down the watching loop leans forward: the two lowest wounds sit further right.
constexpr WoundPlaces kWoundsDownLoop{{{-100, -64},
                                       {64, -30},
                                       {-150, -24},
                                       {160, -24},
                                       {-90, -30},
                                       {44, -20},
                                       {-44, -24},
                                       {-24, -60},
                                       {44, -50},
                                       {40, -70}}};

}  // namespace

GameBoss* GameBoss::create() {
    auto* b = new GameBoss();
    return wisp::finishCreate(b, b->init());
}

bool GameBoss::init() {
    if (!GameObject::init()) return false;
    animationReset = true;
    huntOver = false;
    facing = 7;
    health = 500;
    watchTime = 0;
    savedWatchTime = 0;
    hiddenWounds.clear();
    // The tags are kept as text, "10" to "19", and serve as a pile: wounds still listed are
    // hidden, and one is revealed by taking it off the end.
    for (int i = 0; i < kWoundCount; ++i) hiddenWounds.push_back(std::to_string(kFirstWoundTag + i));
    randomiseArray(hiddenWounds);
    preloadSoundFX();
    return true;
}

GameBoss::~GameBoss() {
    if (wisp::Node* root = root_.held()) {
        // The body's loops call back into this object: they must not outlive it.
        for (wisp::Node* child : root->getChildren()) child->stopAllActions();
        root->stopAllActions();
        root->removeAllChildren();
    }
    stopAllActions();
    removeAllChildren();
}

void GameBoss::preloadSoundFX() {
    discoverSound = shockSound = shockFailSound = strikeSound = killedSound = 0;
}

wisp::Sprite* GameBoss::bodySprite() { return root_.child(sprite); }

wisp::Sprite* GameBoss::wound(int i) { return spriteChild(root_.hold(sprite), kFirstWoundTag + i); }

// There is no separate left-facing art: facing 8 takes the right-facing frames, and the callers
// mirror them.
const char* GameBoss::facingWord() const { return facing == 6 || facing == 8 ? "down_right" : "down"; }

void GameBoss::placeWounds(int towards, bool watchingLoop) {
    // `watchingLoop` matters only when facing down; facings 6 and 8 use one table for both cases.
    const WoundPlaces& places = towards == 6   ? kWoundsDownRight
                                : towards == 8 ? kWoundsDownLeft
                                : watchingLoop ? kWoundsDownLoop
                                               : kWoundsDown;
    // With a scale factor of 2, the first down-facing wound at (-100, -64) lands at (-50, -32).
    const float s = wisp::Director::shared().getContentScaleFactor();
    for (int i = 0; i < kWoundCount; ++i)
        if (wisp::Sprite* w = wound(i)) w->setPosition(places[i].x / s, places[i].y / s);
}

// Halts the pulses but leaves visibility alone, so revealed wounds stay in view while the boss
// watches; `animateBoss` starts them pulsing again.
void GameBoss::stopWounds() {
    for (int i = 0; i < kWoundCount; ++i)
        if (wisp::Sprite* w = wound(i)) w->stopAllActions();
}

void GameBoss::stopAndHideWounds() {
    for (int i = 0; i < kWoundCount; ++i) {
        if (wisp::Sprite* w = wound(i)) {
            w->stopAllActions();
            w->setVisible(false);
        }
    }
}

void GameBoss::playBody(const Frames& a, bool mirrored, std::function<void()> then) {
    wisp::Sprite* b = bodySprite();
    if (!b) return;
    // Also drops the previous animation's pending `then`, so a replaced chain cannot come back
    // later and take over the body. Without a body sprite the function has already returned, and
    // the new `then` is not called either.
    b->stopAllActions();
    b->setFlipX(mirrored);
    play(b, a, std::move(then));
}

Frames GameBoss::discoverFrames(std::initializer_list<std::pair<int, int>> runs, float delay) const {
    Frames a = animation(delay);
    const std::string prefix = format("boss_discover_%s_", facingWord());
    // A run may count down: {0, 19} followed by {19, 10} leans in and comes partly back, ending
    // where the watching loop's {10, 19} picks up.
    for (auto [from, to] : runs) addRun(a, prefix, from, to);
    return a;
}

void GameBoss::init_animation_set() {
    if (wisp::Sprite* b = bodySprite()) {
        // One quick pass over the first frames of every sheet, so no sheet is cold when it is needed.
        Frames warm = animation(0.02f);
        for (const char* prefix : {"boss_steady_", "boss_discover_down_", "boss_shock_",
                                   "boss_discover_down_right_", "boss_hit_char_down_", "boss_hand_"})
            addRun(warm, prefix, 0, 3);
        // The idle loop is started by the end of this warming pass, not by the caller.
        play(b, warm, [this] { animateBoss(); });
    }
    for (int i = 0; i < kWoundCount; ++i) {
        Frames pulse = animation(0.1f);
        // Twenty frames at 0.1 s make a pulse of about 2 s. Each wound gets its own animation
        // object, kept so that every idle pass can build a new action from it.
        addNumbers(pulse, "boss_hurt_", {1, 2, 3, 4, 5, 3, 2, 1, 0, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0});
        woundAnimations[i] = pulse.animation();
        if (wisp::Sprite* w = wound(i)) {
            play(w, pulse);
            w->setScale(0.6f);
        }
    }
}

void GameBoss::animateBoss() {
    Frames a = animation(animationReset ? 0.0f : 0.07f);
    // The flag is used up here, so later passes run at 0.07 s a frame unless it is set again.
    animationReset = false;
    addRun(a, "boss_steady_", 0, 19);
    // Calling itself through the callback, not directly, puts one whole pass between two calls.
    playBody(a, false, [this] { animateBoss(); });
    placeWounds(7, false);  // the idle art is the down-facing art, whichever way it faced last
    for (int i = 0; i < kWoundCount; ++i) {
        wisp::Sprite* w = wound(i);
        wisp::Animate* pulse = w ? wisp::Animate::create(woundAnimations[i].get()) : nullptr;
        if (!pulse) continue;
        w->stopAllActions();  // one pulse per wound, restarted with each idle pass
        w->runAction(wisp::RepeatForever::create(pulse));
    }
}

void GameBoss::animateDiscoverActor(float dt) {
    if (huntOver || dead_) return;
    // Only the first sighting from zero starts the animation; later frames just add time. During a
    // shock the time still counts, but the flinch keeps the body.
    if (watchTime == 0 && !shocking_) {
        playBody(discoverFrames({{0, 19}, {19, 10}}, 0.06f), facing == 8,
                 [this] { animateDiscoverActorLoop(); });
        placeWounds(facing, false);
        stopWounds();
        discoverSound = playEffect(kDiscoverSound);
        stopEffect(shockSound);
        stopEffect(shockFailSound);
    }
    watchTime += dt;
    // Time saved by a shock is added once and then cleared: with 1.5 s saved and a `dt` of 0.02,
    // `watchTime` becomes 1.52 on the first sighting.
    if (savedWatchTime > 0) {
        watchTime += savedWatchTime;
        savedWatchTime = 0;
    }
}

void GameBoss::animateDiscoverActorLoop() {
    if (huntOver || dead_) return;
    // Frames, mirroring and wound places are all read from `facing` when a pass begins, so a
    // change of `facing` shows at the next pass.
    playBody(discoverFrames({{10, 19}, {19, 10}}, 0.06f), facing == 8,
             [this] { animateDiscoverActorLoop(); });
    placeWounds(facing, true);
}

void GameBoss::animateLostOfSightActor() {
    if (huntOver || dead_) return;
    // Called every frame the hero is out of sight: only a real loss of sight silences the boss, so a
    // shock taken unseen keeps its sound.
    if (watchTime <= 0) return;
    stopEffect(discoverSound);
    stopEffect(shockFailSound);
    stopEffect(shockSound);
    watchTime = 0;
    if (shocking_) return;  // the shock ends in the idle loop anyway
    playBody(discoverFrames({{13, 0}}, 0.04f), facing == 8, [this] { animateLostOfSightActorComplete(); });
    placeWounds(facing, false);
}

void GameBoss::animateLostOfSightActorComplete() {
    if (huntOver || dead_) return;
    // Reset only now, because the turning-back frames just played still needed the old facing for
    // their art and mirroring.
    facing = 7;
    if (wisp::Sprite* b = bodySprite()) {
        b->stopAllActions();
        b->setFlipX(false);
    }
    stopWounds();
    animateBoss();
}

void GameBoss::animateShock_Success() {
    if (huntOver || dead_) return;
    // Health of 400 reveals a wound, 450 does not. Once all ten are out, the boss only flinches.
    if (health % 100 == 0 && !hiddenWounds.empty()) {
        const int tag = std::atoi(hiddenWounds.back().c_str());
        hiddenWounds.pop_back();
        // The tag "13" means wound 3. All wounds are hidden again below for the flinch, so it is
        // the removal from `hiddenWounds` that brings this one into view when the shock ends.
        if (wisp::Sprite* w = wound(tag - kFirstWoundTag)) w->setVisible(true);
        randomiseArray(hiddenWounds);
    }
    stopEffect(discoverSound);
    stopEffect(shockFailSound);
    shockSound = playEffect(kShockSound);
    stopAndHideWounds();
    // Holds sightings and losses off the body until `animateShock_Completed` clears it.
    shocking_ = true;
    Frames a = animation(0.04f);
    addRun(a, "boss_shock_", 0, 8);
    playBody(a, false, [this] { animateShock_Completed(); });
}

void GameBoss::animateShock_Fail() {
    if (huntOver || dead_) return;
    stopEffect(discoverSound);
    shockFailSound = playEffect(kShockFailSound);
    stopEffect(shockSound);
    // Shares the flag and the ending with the hurting shock, but leaves `hiddenWounds` as it is,
    // so no new wound appears.
    shocking_ = true;
    Frames a = animation(0.04f);
    addRun(a, "boss_shock_fail_", 0, 8);
    playBody(a, false, [this] { animateShock_Completed(); });
    stopAndHideWounds();
}

void GameBoss::animateShock_Completed() {
    if (huntOver || dead_) return;
    shocking_ = false;
    // If sight was lost during the shock, `watchTime` is already 0 and nothing is carried over.
    // Zeroing it next makes a hero still in view count as a new sighting, which moves the body
    // from idle back to watching.
    savedWatchTime = watchTime;
    watchTime = 0;
    for (int i = 0; i < kWoundCount; ++i) {
        wisp::Sprite* w = wound(i);
        if (!w) continue;
        const std::string tag = std::to_string(kFirstWoundTag + i);
        // Any wound no longer in the pile has been revealed, so this restores the earlier ones and
        // shows the newest for the first time.
        w->setVisible(std::find(hiddenWounds.begin(), hiddenWounds.end(), tag) == hiddenWounds.end());
    }
    animateBoss();
}

void GameBoss::animateKillActor() {
    if (huntOver || dead_) return;
    // Set after the guard and before anything plays, so a second strike or a late callback finds
    // the hunt over and returns.
    huntOver = true;
    shocking_ = false;
    strikeSound = playEffect(kStrikeSound);
    Frames a = animation(0.04f);
    const std::string prefix = "boss_hit_char_down_";
    addRun(a, prefix, 0, 12);
    addRun(a, prefix, 12, 10);
    // After the first swing the frames go 10, 12, 10 twice and then up to 12, so the strike ends
    // with the hand at frame 12.
    for (int pass = 0; pass < 2; ++pass) {
        addRun(a, prefix, 10, 12);
        addRun(a, prefix, 12, 10);
    }
    addRun(a, prefix, 10, 12);
    // The hand was placed by the body's mirroring just before: keep it.
    const wisp::Sprite* b = bodySprite();
    // The empty callback means no idle loop follows. The wounds hidden next stay hidden, since
    // `animateShock_Completed` now returns early.
    playBody(a, b && b->isFlipX(), {});
    stopAndHideWounds();
}

void GameBoss::animateDie() {
    // There is no `huntOver` test here, so a boss that has already struck can still die.
    dead_ = true;
    shocking_ = false;
    shockSound = playEffect(kShockSound);
    killedSound = playEffect(kKilledSound);
    wisp::Sprite* b = bodySprite();
    if (b) {
        Frames a = animation(0.04f);
        addRun(a, "boss_shock_", 0, 5);
        addRun(a, "boss_shock_", 5, 0);
        b->stopAllActions();
        b->setFlipX(false);
        // A plain repeat with no callback: the frames go from 0 to 5 and back without calling into
        // this object.
        if (wisp::Animate* shudder = wisp::Animate::create(a.animation()))
            b->runAction(wisp::RepeatForever::create(shudder));
    }
    stopAndHideWounds();
}

void GameBoss::pause() {
    // The chains' callbacks wait on the body's actions, so pausing it also keeps the next pass
    // from starting. The wounds are paused one by one because they are not the body's children.
    if (wisp::Sprite* b = bodySprite()) b->pause();
    for (int i = 0; i < kWoundCount; ++i)
        if (wisp::Sprite* w = wound(i)) w->pause();
}

void GameBoss::resume() {
    if (wisp::Sprite* b = bodySprite()) b->resume();
    for (int i = 0; i < kWoundCount; ++i)
        if (wisp::Sprite* w = wound(i)) w->resume();
}
