// GameBoss: the creature at the end of stage 4 that watches the hero.
//
// Its visual root holds the body sprite (tag 0) and ten wound sprites (tags
// 10 to 19, hidden until revealed). Perception drives it every frame: while
// it sees the hero `animateDiscoverActor(dt)` adds up `watchTime` (the level
// strikes with the hand once it is long enough); losing sight throws that
// time away. A ball that hurts it (`animateShock_Success`, health already
// lowered by the level) reveals one more wound on every full hundred of
// health, in a random order; any shock saves the watching time, which the
// next sighting adds back. Once it has struck (`huntOver`) or died, nothing
// changes it any more.
//
// Each body animation replaces the one before it, so the idle loop, the
// watching loop and the reactions never fight over the body sprite. A shock
// plays to its end: sightings and losses during it only keep the counts.
#pragma once

#include "audio/audio_service.h"
#include "objects/fixture_frames.h"
#include "objects/game_object.h"
#include "render/animation.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class GameBoss : public GameObject {
public:
    static constexpr int kFirstWoundTag = 10;
    static constexpr int kWoundCount = 10;

    /// A boss with full health and its wounds hidden in a fresh random order; null if init fails.
    static GameBoss* create();
    ~GameBoss() override;
    bool init() override;

    /// Clears the sound slots (loads nothing).
    void preloadSoundFX();
    /// Warms the body's frames up, starts the idle loop, builds the wounds' pulses and shrinks the wounds.
    void init_animation_set();
    /// One pass of the idle loop, then the next; wounds at their idle places, pulsing.
    void animateBoss();
    /// The hero is in sight this frame (`dt` s): starts watching on a new sighting, adds to `watchTime`.
    void animateDiscoverActor(float dt);
    /// One pass of the watching loop towards `facing`, then the next.
    void animateDiscoverActorLoop();
    /// The hero is out of sight this frame: when it was watching, forgets `watchTime` and turns back.
    void animateLostOfSightActor();
    void animateLostOfSightActorComplete();
    /// A powered ball hurt it (the level has lowered `health`): maybe reveals a wound, then flinches.
    void animateShock_Success();
    /// A ball hit it without effect: flinches.
    void animateShock_Fail();
    /// End of either shock: saves `watchTime`, shows the revealed wounds, back to idle.
    void animateShock_Completed();
    /// The strike that ends the hunt; once only, and it ends every later reaction.
    void animateKillActor();
    /// Beaten: shudders for ever; no later reaction.
    void animateDie();

    /// Holds or releases the body and wound sprites' actions and timers.
    void pause();
    void resume();

    bool animationReset = true;             // the next idle pass takes no time
    bool huntOver = false;                  // it has struck; nothing changes it any more
    int facing = 7;                         // 6 down-right, 7 down, 8 down-left (down-right mirrored)
    int health = 500;                       // -100 per hurting ball; -10000 once beaten
    float watchTime = 0;                    // seconds watched without a break
    std::vector<std::string> hiddenWounds;  // tags ("10".."19") of wounds not yet shown, random order
    float savedWatchTime = 0;               // watching time kept over a shock
    std::array<wisp::RefPtr<wisp::Animation>, kWoundCount> woundAnimations;  // one pulse per wound
    wisp::SoundId discoverSound = 0, shockSound = 0, shockFailSound = 0, strikeSound = 0, killedSound = 0;

private:
    GameBoss() = default;

    wisp::Sprite* bodySprite();
    /// Wound sprite i (0..9, tag 10 + i).
    wisp::Sprite* wound(int i);
    /// "down_right" for facings 6 and 8, "down" otherwise.
    const char* facingWord() const;
    /// Puts the wounds where facing `towards` (or its watching loop) places them.
    void placeWounds(int towards, bool watchingLoop);
    void stopWounds();
    void stopAndHideWounds();
    /// Replaces what the body plays with `a` (once, then `then`), mirrored or not.
    void playBody(const fixture_frames::Frames& a, bool mirrored, std::function<void()> then);
    /// The body frames "boss_discover_<facing word>_" runs `from`..`to`, at `delay` s.
    fixture_frames::Frames discoverFrames(std::initializer_list<std::pair<int, int>> runs, float delay) const;

    fixture_frames::HeldRoot root_;
    bool shocking_ = false;  // a shock is playing
    bool dead_ = false;
};
