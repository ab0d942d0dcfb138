/*
 * Checks the audio service that writes its calls down as lines of text, read back through calls(),
 * and that also models which effects and music are playing. Most tests build their own service and
 * compare its lines, ids or state after a run of calls. The last one swaps the service behind
 * wisp::audio(), so it keeps the previous one and puts it back at the end.
 */
#include "audio/recording_audio.h"

#include <gtest/gtest.h>

#include <set>

using wisp::RecordingAudio;
using wisp::SoundId;

namespace {

TEST(RecordingAudio, RecordsEveryCallInOrder) {
    RecordingAudio a;
    a.preloadEffect("Media/sfx/pop.mp3");
    SoundId one = a.playEffect("Media/sfx/pop.mp3");
    SoundId loop = a.playEffect("Media/sfx/walk.mp3", true);
    a.stopEffect(loop);
    a.setEffectsVolume(0.25f);
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.playBackgroundMusic("Media/mp3/scene1.mp3");
    a.setBackgroundMusicVolume(1.5f);
    a.pauseBackgroundMusic();
    a.resumeBackgroundMusic();
    a.stopBackgroundMusic();
    a.unloadEffect("Media/sfx/pop.mp3");
    a.end();
    // The ids come from the values playEffect returned, so the test does not depend on how they
    // are numbered. Flags are written as 0 or 1, and music started without a loop argument is
    // recorded as looping.
    std::vector<std::string> expected = {
        "preloadEffect Media/sfx/pop.mp3",
        "playEffect Media/sfx/pop.mp3 loop=0 -> " + std::to_string(one),
        "playEffect Media/sfx/walk.mp3 loop=1 -> " + std::to_string(loop),
        "stopEffect " + std::to_string(loop),
        "setEffectsVolume 0.25",
        "pauseAllEffects",
        "resumeAllEffects",
        "playBackgroundMusic Media/mp3/scene1.mp3 loop=1",
        "setBackgroundMusicVolume 1",  // clamped
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "stopBackgroundMusic",
        "unloadEffect Media/sfx/pop.mp3",
        "end",
    };
    EXPECT_EQ(a.calls(), expected);
}

// A headless replay of hours plays millions of effects: the list keeps the recent ones only.
TEST(RecordingAudio, CallListStaysBoundedAndKeepsTheLatest) {
    RecordingAudio a;
    // More than twice the limit, so the list has to drop entries along the way.
    const size_t calls = RecordingAudio::kMaxCalls * 2 + 17;
    for (size_t i = 0; i < calls; ++i) a.setEffectsVolume(i % 2 ? 0.5f : 0.25f);
    a.end();
    EXPECT_LE(a.calls().size(), RecordingAudio::kMaxCalls);
    EXPECT_EQ(a.calls().back(), "end");
    // Lines kept and lines dropped must add up to the volume calls plus the one end().
    EXPECT_EQ(a.droppedCalls() + a.calls().size(), calls + 1);
}

TEST(RecordingAudio, IdsAreNeverReusedEvenAcrossServices) {
    RecordingAudio a, b;
    std::set<SoundId> seen;
    for (int i = 0; i < 100; ++i) {
        SoundId x = a.playEffect("x.mp3", true);
        SoundId y = b.playEffect("y.mp3");
        EXPECT_NE(x, 0u);
        // insert() reports false for a value already in the set, so one set shared by both
        // services catches a repeat within either or between them.
        EXPECT_TRUE(seen.insert(x).second);
        EXPECT_TRUE(seen.insert(y).second);
        a.stopEffect(x);
    }
    a.end();
    EXPECT_NE(a.playEffect("x.mp3"), 0u);
}

TEST(RecordingAudio, StoppingAnOldIdLeavesALaterSoundAlone) {
    RecordingAudio a;
    SoundId old = a.playEffect("step.mp3", true);
    a.stopEffect(old);
    SoundId later = a.playEffect("step.mp3", true);
    // Both sounds play the same file, so a stop that matched by name, or an id handed out twice,
    // would silence `later`.
    a.stopEffect(old);
    EXPECT_TRUE(a.isEffectPlaying(later));
    EXPECT_FALSE(a.isEffectPlaying(old));
}

TEST(RecordingAudio, ModelsMusicStateForFades) {
    RecordingAudio a;
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.playBackgroundMusic("Media/mp3/scene2.mp3");
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.musicName(), "Media/mp3/scene2.mp3");
    for (int step = 10; step >= 0; --step) a.setBackgroundMusicVolume(float(step) / 10);
    EXPECT_FLOAT_EQ(a.backgroundMusicVolume(), 0);
    a.setBackgroundMusicVolume(-3);
    EXPECT_FLOAT_EQ(a.backgroundMusicVolume(), 0);
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_TRUE(a.isMusicPaused());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.end();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(a.backgroundMusicVolume(), 0);  // volumes outlive end()
}

TEST(CurrentAudio, IsInstallableAndFallsBackToRecording) {
    auto mine = std::make_unique<RecordingAudio>();
    // Stays valid after the move because ownership goes to the installed service and later to
    // `back`.
    RecordingAudio* raw = mine.get();
    auto previous = wisp::setAudioService(std::move(mine));
    wisp::audio().playBackgroundMusic("a.mp3");
    EXPECT_EQ(raw->calls().size(), 1u);
    auto back = wisp::setAudioService(nullptr);
    EXPECT_EQ(back.get(), raw);
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&wisp::audio()), nullptr);
    EXPECT_FALSE(wisp::audio().isBackgroundMusicPlaying());
    wisp::setAudioService(std::move(previous));
}

}  // namespace
