/*
 * Checks a game screen's background music fades, its muting, what it does when a movie ends and
 * how it records social log-ins. A fixture shows one counting screen; the tests call that screen
 * directly, run frames so that scheduled fades tick, then read the outcome from the recording
 * audio, the recording host and the saved progress flags. Fades, instant mutes and video ends are
 * tables of cases, each table run through one test body. Order matters inside a test: audio calls
 * made while preparing are cleared before the ones to be counted, and flags are saved before a
 * movie's end is reported, because the screen acts on them then.
 */
#include "screen_fixture.h"
#include "test_screens.h"

#include "core/director.h"
#include "progress/keys.h"
#include "progress/store.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace screen_test {
namespace {

namespace key = progress::key;
using ::testing::ElementsAre;

// The parameterised suites below derive from this class too, so their cases also start with a
// screen already shown. The screen pointer is only borrowed: nothing here deletes it.
class SceneBase : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen_ = showCountingScreen();
    }
    float volume() const { return audio_->backgroundMusicVolume(); }
    // A fade-in and a fade-to are scheduled under separate keys and can run at the same time, so
    // looking at one key alone would miss the other.
    bool fading() const {
        return screen_->isScheduled(RecipeScene::kFadeInKey) || screen_->isScheduled(RecipeScene::kFadeToKey);
    }
    CountingScreen* screen_ = nullptr;
};

// The volume is put back to 0.7 before each call, so that a zero afterwards can only come from
// that call. Index 3 plays scene4, as these file names count from one. Index 8 has no track, yet
// it is still stored as the current index.
TEST_F(SceneBase, NewTrackStartsSilentAndOutOfRangeIndexOnlySilences) {
    audio_->setBackgroundMusicVolume(0.7f);
    screen_->playBgSound(3);
    EXPECT_EQ(audio_->musicName(), "Media/mp3/scene4.mp3");
    EXPECT_EQ(volume(), 0.0f);

    audio_->setBackgroundMusicVolume(0.7f);
    audio_->clearCalls();
    screen_->playBgSound(8);
    EXPECT_EQ(screen_->getCurrentMusicIndex(), 8);
    EXPECT_EQ(audio_->musicName(), "Media/mp3/scene4.mp3");  // the old track plays on, silent
    // The exact list matters: a stop or a start of music would add an entry and fail here, so the
    // silence comes from the volume alone.
    EXPECT_THAT(audio_->calls(), ElementsAre("setBackgroundMusicVolume 0"));
}

TEST_F(SceneBase, FadeInReachesItsTargetInHalfTheDurationFromSilence) {
    // 50 ticks of 0.02, one every 2.0 / 100 s: 1.0 s.
    screen_->fadeInBgSound(2.0f, 1.0f, 0);
    // 54 frames are 0.9 s, about 45 ticks and a volume near 0.9. The next 8 bring the total to 62
    // frames, or 1.03 s, just past the 50th tick. The margin on both sides keeps rounding of frame
    // times from deciding the result.
    runner_->runFrames(54);
    EXPECT_TRUE(screen_->isScheduled(RecipeScene::kFadeInKey));
    EXPECT_LT(volume(), 1.0f);
    runner_->runFrames(8);
    EXPECT_FALSE(screen_->isScheduled(RecipeScene::kFadeInKey));
    // Exact equality can be asked for because the fade ends by setting the target itself, not by
    // leaving the sum of fifty float steps of 0.02.
    EXPECT_EQ(volume(), 1.0f);
}

struct FadeCase {
    const char* name;
    // The audio is passed along with the screen so that a row can change the volume or stop the
    // music without the screen being told.
    std::function<void(RecipeScene&, wisp::RecordingAudio&)> act;
    int frames;
    const char* track;
    float volume;
    float target;
    int musicStarts;  // playBackgroundMusic calls made by `act` and the frames
    // The longer fades use -1, since their number of ticks is not what they are about; the
    // one-frame rows use 2, one step and one final setting.
    int volumeSets;   // setBackgroundMusicVolume calls, or -1 when not checked
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
    // where it would otherwise dump the struct's bytes.
    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }
};

class FadeEdges : public SceneBase, public ::testing::WithParamInterface<FadeCase> {};

// Each row starts a fade, gives it enough frames to finish and then checks the end state: no timer
// left, the right track, and the volume equal to the target the screen remembers.
TEST_P(FadeEdges, EndsWhereItShould) {
    const FadeCase& c = GetParam();
    c.act(*screen_, *audio_);
    audio_->clearCalls();
    runner_->runFrames(c.frames);
    // The act's own calls were cleared; count what the frames did on top of them.
    EXPECT_FALSE(fading());
    EXPECT_EQ(audio_->musicName(), c.track);
    EXPECT_FLOAT_EQ(volume(), c.volume);
    EXPECT_FLOAT_EQ(screen_->getTargetMusicVolume(), c.target);
    // All rows expect 0 here: music is started inside the act, and no tick of a fade may start it
    // again.
    EXPECT_EQ(audioCalls("playBackgroundMusic"), c.musicStarts);
    if (c.volumeSets >= 0) {
        EXPECT_EQ(audioCalls("setBackgroundMusicVolume"), c.volumeSets);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SceneBase, FadeEdges,
    ::testing::Values(
        // One frame (1/60 s) holds exactly one tick of 0.01 s: up by 0.02, then set to the target.
        FadeCase{"FadeInToSilenceEndsAfterItsFirstTick",
                 [](RecipeScene& s, wisp::RecordingAudio&) { s.fadeInBgSound(1.0f, 0.0f, 2); }, 1,
                 "Media/mp3/scene3.mp3", 0.0f, 0.0f, 0, 2},
        FadeCase{"FadeToTheCurrentVolumeEndsOnItsFirstTick",
                 [](RecipeScene& s, wisp::RecordingAudio& a) {
                     s.playBgSound(1);
                     // This has to follow playBgSound, which leaves the volume at 0. In the other
                     // order the fade would begin from silence and not from its own target.
                     a.setBackgroundMusicVolume(0.5f);
                     s.fadeToBgSound(1.0f, 0.5f);
                 },
                 1, "Media/mp3/scene2.mp3", 0.5f, 0.5f, 0, 2},
        FadeCase{"UnmuteWithTheSameIndexKeepsTheTrack",
                 [](RecipeScene& s, wisp::RecordingAudio&) {
                     // Track 5 is left playing at volume 0, so unmuting has to bring it up to 0.8
                     // within the 30 frames, which are 0.5 s.
                     s.playBgSound(5);
                     s.muteByMenu(false, 5, 0.8f);
                 },
                 30, "Media/mp3/bonuslevel.mp3", 0.8f, 0.8f, 0, -1},
        FadeCase{"UnmuteWithAnotherIndexStartsThatTrack",
                 [](RecipeScene& s, wisp::RecordingAudio&) {
                     s.playBgSound(5);
                     // Index 6 differs from the 5 now playing, so the track changes. That start
                     // happens before the calls are cleared, which is why the row still counts 0
                     // starts.
                     s.muteByMenu(false, 6, 0.8f);
                 },
                 30, "Media/mp3/wobbetfinal.mp3", 0.8f, 0.8f, 0, -1},
        FadeCase{"RestartAfterFadeOutFadesToSilence",
                 [](RecipeScene& s, wisp::RecordingAudio&) {
                     s.fadeInBgSound(1.0f, 0.35f, 2);
                     // Fading out also drops the remembered target from 0.35 to 0. The restart
                     // therefore brings scene3 back but leads it to silence.
                     s.fadeOutBgSound(1.0f);
                     s.restartBgSound();
                 },
                 30, "Media/mp3/scene3.mp3", 0.0f, 0.0f, 0, -1},
        FadeCase{"RestartFadesTheLastTrackBackToItsTarget",
                 [](RecipeScene& s, wisp::RecordingAudio& a) {
                     s.fadeInBgSound(0.1f, 0.35f, 7);
                     // The music is stopped on the audio object, not through the screen, so the
                     // remembered target stays 0.35 and the restart can fade back up to it.
                     // Compare the row above, where the screen's own fade-out cleared the target.
                     a.stopBackgroundMusic();
                     s.restartBgSound();
                 },
                 120, "Media/mp3/forest_birds_ambience.mp3", 0.35f, 0.35f, 0, -1}),
    caseName<::testing::TestParamInfo<FadeCase>>);

// Both fades are started and left running for 10 frames, so muting has to unschedule two timers;
// one left over would raise the volume again.
TEST_F(SceneBase, MuteFromTheMenuPausesTheScreenAndStopsBothFades) {
    screen_->fadeInBgSound(2.0f, 1.0f, 0);
    screen_->fadeToBgSound(2.0f, 1.0f);
    runner_->runFrames(10);
    screen_->muteByMenu(true, 3, 0.9f);
    EXPECT_EQ(screen_->pauses, 1);
    EXPECT_FALSE(fading());
    EXPECT_EQ(volume(), 0.0f);
    // The 0.9 passed to muteByMenu is ignored as well when muting: the remembered target becomes
    // 0.
    EXPECT_EQ(screen_->getTargetMusicVolume(), 0.0f);
    EXPECT_EQ(screen_->getCurrentMusicIndex(), 0);  // the index is not used when muting
}

// Sound switched off must stay off whatever was fading when it happened.
struct InstantMuteCase {
    const char* name;
    std::function<void(RecipeScene&)> startFade;
    friend void PrintTo(const InstantMuteCase& c, std::ostream* os) { *os << c.name; }
};

class InstantMute : public SceneBase, public ::testing::WithParamInterface<InstantMuteCase> {};

TEST_P(InstantMute, EndsTheFadeUnderWayAndStaysSilent) {
    GetParam().startFade(*screen_);
    runner_->runFrames(10);
    // Without some volume first, the silence checked below would prove nothing. A fade-in over 12
    // s ticks every 0.12 s, so the 10 frames (0.17 s) hold one tick.
    ASSERT_GT(volume(), 0.0f);
    screen_->instantMuteSound();
    EXPECT_FALSE(fading());
    // 240 frames are 4 s, room for some 33 ticks of 0.12 s, so a fade-in timer that survived the
    // mute would be heard by then. The fade would need 40 ticks of 0.02 to reach 0.8, so it could
    // not have ended by itself either.
    runner_->runFrames(240);
    EXPECT_EQ(volume(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    SceneBase, InstantMute,
    ::testing::Values(InstantMuteCase{"FadeIn", [](RecipeScene& s) { s.fadeInBgSound(12.0f, 0.8f, 6); }},
                      InstantMuteCase{"FadeTo",
                                      [](RecipeScene& s) {
                                          s.playBgSound(6);
                                          s.fadeToBgSound(12.0f, 0.8f);
                                      }},
                      InstantMuteCase{"Both",
                                      [](RecipeScene& s) {
                                          // The two fades get different targets, 0.8 and 0.9, and
                                          // both timers must go with a single mute.
                                          s.fadeInBgSound(12.0f, 0.8f, 6);
                                          s.fadeToBgSound(12.0f, 0.9f);
                                      }}),
    caseName<::testing::TestParamInfo<InstantMuteCase>>);

// Despite its 5 s argument, the fade-out stops the music at once. The fade-in already running is
// ended by its own next tick, which finds the target at silence.
TEST_F(SceneBase, FadeOutStopsAtOnceAndARunningFadeInSettlesAtSilence) {
    screen_->fadeInBgSound(2.0f, 1.0f, 4);
    runner_->runFrames(10);
    screen_->fadeOutBgSound(5.0f);
    EXPECT_EQ(audio_->musicName(), "");
    // One frame is enough: at a tick every 0.02 s, 10 frames (0.167 s) hold 8 ticks and the 11th
    // frame (0.183 s) brings the ninth.
    runner_->runFrames(1);
    EXPECT_FALSE(fading());
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(SceneBase, CreationSetsFullEffectsVolumeAndTheBackKeyGoesToTheHost) {
    // Lowering the volume after the fixture's screen exists means that only the creation of the
    // second screen can bring it back to 1.0.
    audio_->setEffectsVolume(0.2f);
    CountingScreen* fresh = showCountingScreen();
    EXPECT_EQ(audio_->effectsVolume(), 1.0f);
    EXPECT_TRUE(fresh->isKeypadEnabled());
    runner_->runFrames(1);
    runner_->backKey();
    // Two screens have been created by now, but the host must hear of the key press once.
    EXPECT_THAT(host_.callStrings(), ElementsAre("backKeyClicked()"));
}

TEST_F(SceneBase, PlayMovieTurnsTouchOffAndPassesBothNumbers) {
    // Touch is switched on first so that finding it off afterwards is the work of playMovie.
    screen_->setTouchEnabled(true);
    screen_->playMovie(3, 1);
    EXPECT_FALSE(screen_->isTouchEnabled());
    EXPECT_THAT(host_.callStrings(), ElementsAre("playVideo(3, 1)"));
}

// --- video end -------------------------------------------------------------

struct VideoEndCase {
    const char* name;
    // Names of saved flags. The flags in cleared and kept together are the ones set here, so each
    // row accounts for what it put in.
    std::vector<const char*> set;      // flags true before the video ends
    std::vector<const char*> cleared;  // flags false afterwards
    std::vector<const char*> kept;     // flags still true afterwards
    bool muted;
    bool touchBefore;  // the screen takes touches as the video ends (a map turns them on mid-movie)
    bool touchAfter;
    const char* track;  // music started, "" for none
    // Drives two checks: the value of VideoCredit and whether FbConnect exists at all.
    bool creditSeen;
    friend void PrintTo(const VideoEndCase& c, std::ostream* os) { *os << c.name; }
};

class VideoEnd : public SceneBase, public ::testing::WithParamInterface<VideoEndCase> {};

// The state is saved first and the audio calls are cleared last, just before the video's end is
// reported. Afterwards one flag should have been dealt with, and lower-ranked ones should wait for
// the next video end.
TEST_P(VideoEnd, OnlyTheFirstFlagSetIsHandledAndCleared) {
    const VideoEndCase& c = GetParam();
    for (const char* f : c.set) progress::setBool(f, true);
    progress::setBool(key::MuteSound, c.muted);
    screen_->setTouchEnabled(c.touchBefore);
    audio_->clearCalls();

    screen_->moviePlaybackFinished();

    for (const char* f : c.cleared) EXPECT_FALSE(progress::getBool(f)) << f;
    for (const char* f : c.kept) EXPECT_TRUE(progress::getBool(f)) << f;
    EXPECT_EQ(screen_->isTouchEnabled(), c.touchAfter);
    EXPECT_EQ(audio_->musicName(), c.track);
    EXPECT_EQ(progress::getBool(key::VideoCredit), c.creditSeen);
    EXPECT_EQ(progress::hasKey(key::FbConnect), c.creditSeen);  // only the rewrite pass writes it here
}

// Read together, the rows fix the order of precedence: IsFromLevel5Scene, VideoIsPlayingByButtons,
// IsFromBonusComplete, CreditIsPlaying, IsFromBossComplete. The credits row is the exception that
// clears two flags, and it leaves VideoCredit unset, so the boss handling itself did not run. In
// the muted rows the flags, touch and saved progress change just as they do with sound; only the
// music is missing.
INSTANTIATE_TEST_SUITE_P(
    SceneBase, VideoEnd,
    ::testing::Values(VideoEndCase{"Stage5FlagFirst",
                                   {key::IsFromLevel5Scene, key::VideoIsPlayingByButtons,
                                    key::IsFromBossComplete},
                                   {key::IsFromLevel5Scene},
                                   {key::VideoIsPlayingByButtons, key::IsFromBossComplete},
                                   false,
                                   false,
                                   false,
                                   "",
                                   false},
                      VideoEndCase{"MenuButtonVideoBringsTheThemeBack",
                                   {key::VideoIsPlayingByButtons, key::IsFromBonusComplete},
                                   {key::VideoIsPlayingByButtons},
                                   {key::IsFromBonusComplete},
                                   false,
                                   false,
                                   true,
                                   "Media/mp3/wobbetfinal.mp3",
                                   false},
                      VideoEndCase{"MenuButtonVideoWhileMuted",
                                   {key::VideoIsPlayingByButtons},
                                   {key::VideoIsPlayingByButtons},
                                   {},
                                   true,
                                   false,
                                   true,
                                   "",
                                   false},
                      VideoEndCase{"BonusComplete",
                                   {key::IsFromBonusComplete, key::CreditIsPlaying},
                                   {key::IsFromBonusComplete},
                                   {key::CreditIsPlaying},
                                   false,
                                   false,
                                   false,
                                   "",
                                   false},
                      VideoEndCase{"CreditsAlsoClearTheBossFlag",
                                   {key::CreditIsPlaying, key::IsFromBossComplete},
                                   {key::CreditIsPlaying, key::IsFromBossComplete},
                                   {},
                                   false,
                                   false,
                                   false,
                                   "",
                                   false},
                      VideoEndCase{"BossCompleteMarksTheCreditsSeenAndLeavesTouchOn",
                                   {key::IsFromBossComplete},
                                   {key::IsFromBossComplete},
                                   {},
                                   false,
                                   true,
                                   true,
                                   "Media/mp3/forest_birds_ambience.mp3",
                                   true},
                      VideoEndCase{"BossCompleteWhileMutedStaysSilent",
                                   {key::IsFromBossComplete},
                                   {key::IsFromBossComplete},
                                   {},
                                   true,
                                   true,
                                   true,
                                   "",
                                   true},
                      VideoEndCase{"NoFlagDoesNothing", {}, {}, {}, false, false, false, "", false}),
    caseName<::testing::TestParamInfo<VideoEndCase>>);

// Whatever flag a video's end handles, a screen that took touches when its movie began takes them
// again afterwards; one still starting (touch off) is left to turn them on itself.
TEST_F(SceneBase, AMovieEndGivesTouchBackToTheScreenThatHadIt) {
    // VideoIsPlayingByButtons is absent because it follows another rule: in the table above it
    // ends with touch on even though touch was off before. The null entry stands for a video end
    // with no flag set.
    const char* flags[] = {nullptr, key::IsFromLevel5Scene, key::IsFromBonusComplete, key::CreditIsPlaying,
                           key::IsFromBossComplete};
    for (const char* flag : flags)
        for (bool touchAtStart : {false, true}) {
            SCOPED_TRACE(std::string(flag ? flag : "no flag") +
                         (touchAtStart ? ", touch on" : ", touch off"));
            if (flag) progress::setBool(flag, true);
            screen_->setTouchEnabled(touchAtStart);
            screen_->playMovie(13, 0);
            EXPECT_FALSE(screen_->isTouchEnabled());
            screen_->moviePlaybackFinished();
            EXPECT_EQ(screen_->isTouchEnabled(), touchAtStart);
            // The check also protects the following passes, which reuse the same screen and
            // progress: a flag left set could be handled in place of the next one.
            if (flag) {
                EXPECT_FALSE(progress::getBool(flag));
            }
        }
}

TEST_F(SceneBase, LaterVideoEndsHandleTheRemainingFlagsInOrder) {
    for (const char* f : {key::IsFromLevel5Scene, key::IsFromBonusComplete, key::IsFromBossComplete})
        progress::setBool(f, true);
    std::vector<std::vector<bool>> seen;
    // Three flags need three video ends, and the fourth shows that a further end changes nothing.
    // The expected rows go from {false, true, true} to all false, one flag at a time.
    for (int i = 0; i < 4; ++i) {
        screen_->moviePlaybackFinished();
        seen.push_back({progress::getBool(key::IsFromLevel5Scene),
                        progress::getBool(key::IsFromBonusComplete),
                        progress::getBool(key::IsFromBossComplete)});
    }
    EXPECT_EQ(seen,
              (std::vector<std::vector<bool>>{
                  {false, true, true}, {false, false, true}, {false, false, false}, {false, false, false}}));
}

// --- social log-ins --------------------------------------------------------

TEST_F(SceneBase, ALogInReportedTwiceCompletesTheMissionOnce) {
    // Saved before the log-in because the log-in creates the global keys; the 77 must survive that
    // pass.
    progress::setInt(key::TotalScore, 77);
    screen_->fb_ready_postTimeline();
    EXPECT_TRUE(progress::getBool(key::FbConnect));
    // Logging in through Facebook stores an explicit false for the other network, so both the key
    // and its value are checked.
    EXPECT_TRUE(progress::hasKey(key::ConnectedByWeibo));
    EXPECT_FALSE(progress::getBool(key::ConnectedByWeibo));
    for (const auto& k : progress::kGlobalKeys) EXPECT_TRUE(progress::hasKey(k.name)) << k.name;
    EXPECT_EQ(progress::getInt(key::TotalScore), 77);
    EXPECT_EQ(screen_->loginsFinished, 1);

    // A second report, even through the other network, changes nothing.
    screen_->wb_ready_postTimeline();
    screen_->fb_ready_postTimeline();
    // The network of the first report stays on record, although the second came through Weibo.
    EXPECT_FALSE(progress::getBool(key::ConnectedByWeibo));
    EXPECT_EQ(screen_->loginsFinished, 1);
}

// FbConnect is set for either network, so it says only that a log-in happened; ConnectedByWeibo
// tells which one it was.
TEST_F(SceneBase, WeiboLogInRecordsItsNetwork) {
    screen_->wb_ready_postTimeline();
    EXPECT_TRUE(progress::getBool(key::ConnectedByWeibo));
    EXPECT_TRUE(progress::getBool(key::FbConnect));
    EXPECT_EQ(screen_->loginsFinished, 1);
}

}  // namespace
}  // namespace screen_test
