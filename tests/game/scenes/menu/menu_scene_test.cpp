/*
 * Runs the main menu scene from its logo sequence to the title, the corner menu, the extras and
 * about pages and the start of a stage. A test first writes progress keys, then shows the menu,
 * lets time pass and taps at fixed points. Results are read from the menu's items, the progress
 * store and the recorded calls to the audio and the host. The keys must be in place before the
 * menu is shown, since they decide whether the logos run and which extras are locked. Many checks
 * also depend on when they are made, because covers, pages and buttons fade or move for a while
 * after the touch that started them.
 */
#include "menu_fixture.h"

#include "core/scene.h"
#include "progress/keys.h"
#include "progress/store.h"

#include <gmock/gmock.h>

#include <ostream>

namespace menu_test {
namespace {

namespace key = progress::key;
using ::testing::Contains;
using ::testing::ElementsAre;

// This one point serves two buttons: it expands or collapses the corner menu on the title, and it
// hits the close button while a page is open.
constexpr wisp::Vec2 kCorner{48, 260};
constexpr wisp::Vec2 kPlay{240, 66};
constexpr wisp::Vec2 kSpeaker{48, 215};  // corner menu expanded
constexpr wisp::Vec2 kAbout{48, 175};
constexpr wisp::Vec2 kExtraItem{48, 135};
// The item list is empty until the menu is built and then holds the items of the title and of both
// pages, shown or not. A menu built twice over would give a different count.
constexpr std::size_t kItemCount = 29;
constexpr const char* kTheme = "Media/mp3/wobbetfinal.mp3";

// A store the menu has already initialised, as on every launch after the first.
void initialisedStore(bool menuShownBefore) {
    // StoreInitialised keeps the start from writing first-start values over the progress a test
    // sets. FirstRun is true once a menu has been built, and it is what lets a touch skip the
    // logos.
    progress::setBool(key::StoreInitialised, true);
    progress::setInt(key::CurrentScene, 1);
    progress::setBool(key::FirstRun, menuShownBefore);
}

// Base for the menu tests below. It adds a quick way to a menu that is ready for touches and a
// lookup for covers and logos, which are direct children of the scene and not entries in its item
// list.
class MenuScreen : public MenuTest {
protected:
    // Opens the menu without its logos and waits until it takes touches.
    MenuScene* showBuiltMenu() {
        progress::setBool(key::SkipPlayLogo, true);
        MenuScene* menu = showMenu();
        // Without logos the menu is built by 1.6 s and its black cover is gone by 2.2 s, so a tap
        // after 2.4 s meets a finished title.
        runSeconds(2.4f);
        return menu;
    }
    // A missing node counts as opacity 0, so 0 means either faded out or not there. Where the
    // difference matters, a test must look up the child itself.
    static uint8_t opacityOf(MenuScene* menu, int tag) {
        wisp::Node* n = menu->getChildByTag(tag);
        return n ? n->getOpacity() : 0;
    }
};

TEST_F(MenuScreen, ColdStartShowsTheFiveLogosInTurnThenBuildsTheTitle) {
    MenuScene* menu = showMenu();
    // No key has been written at this point, so the menu treats this as the very first start and
    // begins with its logos.
    ASSERT_NE(menu->getChildByTag(MenuScene::kTagLogoFirst), nullptr);
    ASSERT_NE(menu->getChildByTag(MenuScene::kTagWhiteCover), nullptr);

    struct Sample {
        float at;  // seconds since the menu was shown
        int logo;  // step whose logo is fully shown then
    };
    // The times count from the start of the menu, while runSeconds() takes a duration, so the loop
    // runs the difference. Between the first two samples that is 5.7 - 2.0 = 3.7 s.
    const Sample samples[] = {{2.0f, 0}, {5.7f, 1}, {8.5f, 2}, {11.6f, 3}, {14.2f, 4}};
    float now = 0;
    for (const Sample& s : samples) {
        runSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.logo);
        EXPECT_EQ(opacityOf(menu, MenuScene::kTagLogoFirst + s.logo), 255);
        // The logo before must have faded out completely, so two logos never overlap at a sample.
        // The first step has none before it.
        if (s.logo > 0) {
            EXPECT_EQ(opacityOf(menu, MenuScene::kTagLogoFirst + s.logo - 1), 0);
        }
        // Nothing can be pressed during the logos, because the items do not exist before the last
        // step.
        EXPECT_TRUE(menu->getItems().empty());
    }
    EXPECT_EQ(audio_->musicName(), kTheme);
    EXPECT_TRUE(menu->isMusicStarted());
    EXPECT_FLOAT_EQ(menu->getTargetMusicVolume(), 0.65f);

    // The last sample was at 14.2 s, so this stops at 14.9 s, just after the menu is built.
    runSeconds(0.7f);  // the menu is built at 14.8 s
    EXPECT_EQ(menu->getLogoStep(), MenuScene::kMenuBuiltStep);
    ASSERT_EQ(menu->getItems().size(), kItemCount);
    EXPECT_TRUE(progress::getBool(key::FirstRun));
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagWhiteCover), 255);  // held 1.1 s, then fades
    // The cover holds until about 14.8 + 1.1 = 15.9 s. The clock now reaches 16.6 s, which leaves
    // 0.7 s for its fade.
    runSeconds(1.7f);
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagWhiteCover), 0);
    EXPECT_EQ(menu->getTitleFront()->getOpacity(), 255);
    // The strips rest at 80 percent opacity, since 255 * 0.8 = 204.
    EXPECT_EQ(menu->getBallStrip(1)->getOpacity(), 204);
    // Reads the drawn picture and not a node's state, so it also catches a cover that still hides
    // the title.
    wisp::Color4B warm = runner_->pixelAt({470, 200});
    EXPECT_EQ(warm.r, 255);
    EXPECT_EQ(warm.g, 204);
    EXPECT_EQ(warm.b, 51);
}

TEST_F(MenuScreen, ATouchCannotSkipTheLogosOfTheVeryFirstStart) {
    MenuScene* menu = showMenu();
    runSeconds(3.0f);
    // FirstRun is not set in an untouched store, so the sequence ignores the tap. Step 1 is simply
    // where the clock has brought it after 3 s.
    runner_->tap(kPlay);
    EXPECT_EQ(menu->getLogoStep(), 1);
    EXPECT_FALSE(menu->isLogoSkipped());
    EXPECT_TRUE(menu->getItems().empty());
}

// The two times lie on either side of the moment the theme starts, because a skip must leave the
// music playing in both cases.
struct SkipCase {
    const char* name;
    float touchAt;  // seconds
};

class LogoSkip : public MenuScreen, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(LogoSkip, ATouchOnALaterStartJumpsToTheMenuOnceAndPressesNothing) {
    initialisedStore(true);
    MenuScene* menu = showMenu();
    runSeconds(GetParam().touchAt);
    // The beginning of the touch is enough to skip. The checks up to the pressed tag run before
    // the finger lifts.
    runner_->touchBegan(0, kPlay);
    EXPECT_TRUE(menu->isLogoSkipped());
    EXPECT_EQ(menu->getLogoStep(), MenuScene::kMenuBuiltStep);
    ASSERT_EQ(menu->getItems().size(), kItemCount);
    // -1 means that no item is pressed. The finger lies exactly where the play button has just
    // appeared, so a touch that did both jobs would start a stage.
    EXPECT_EQ(menu->getPressedTag(), -1);
    runner_->touchEnded(0, kPlay);
    runSeconds(0.15f);
    // After a skip the white cover is still full at 0.15 s but gone at 0.85 s, sooner than in the
    // full sequence, where it is held for 1.1 s.
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagWhiteCover), 255);
    EXPECT_FLOAT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getScale(), 0.85f);
    runSeconds(0.7f);
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagWhiteCover), 0);
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagLogoFirst), 0);

    // The theme plays whether the logos had started it or not.
    EXPECT_EQ(audio_->musicName(), kTheme);
    EXPECT_FLOAT_EQ(menu->getTargetMusicVolume(), 0.65f);

    // The rest of the logo sequence never runs: one menu, and the screen stays put.
    runSeconds(15.0f);
    // The full sequence builds its menu at 14.8 s. Another 15 s goes beyond that, so a step left
    // on the clock would have added items or changed the scene by now.
    EXPECT_EQ(menu->getItems().size(), kItemCount);
    EXPECT_EQ(runningRecipeScene(), menu);
}

INSTANTIATE_TEST_SUITE_P(Menu, LogoSkip,
                         ::testing::Values(SkipCase{"BeforeTheThemeStarted", 2.0f},
                                           SkipCase{"AfterTheThemeStarted", 3.0f}),
                         caseName<::testing::TestParamInfo<SkipCase>>);

// The target is the volume the theme is heading for: 0.65 with sound and 0 when muted.
struct ReturnCase {
    const char* name;
    bool mute;
    float target;
};

class ReturnToMenu : public MenuScreen, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToMenu, SkipsTheLogosAndFadesTheBlackCover) {
    initialisedStore(true);
    progress::setBool(key::MuteSound, GetParam().mute);
    progress::setBool(key::SkipPlayLogo, true);
    MenuScene* menu = showMenu();
    runSeconds(0.5f);
    // The logo nodes are not created at all on this path, so the test looks for a null child and
    // not for a faded one.
    EXPECT_EQ(menu->getChildByTag(MenuScene::kTagLogoFirst), nullptr);
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagBlackCover), 255);
    runSeconds(1.1f);
    ASSERT_EQ(menu->getItems().size(), kItemCount);
    // The black cover does the hiding on a return. The white one exists but is kept invisible.
    EXPECT_FALSE(menu->getChildByTag(MenuScene::kTagWhiteCover)->isVisible());
    // The theme is started even when muted, and just its target volume differs. That way the sound
    // can come back later without choosing the music again.
    EXPECT_EQ(audio_->musicName(), kTheme);
    EXPECT_FLOAT_EQ(menu->getTargetMusicVolume(), GetParam().target);
    runSeconds(0.6f);
    // The clock is at 0.5 + 1.1 + 0.6 = 2.2 s, by which time the cover has faded away.
    EXPECT_EQ(opacityOf(menu, MenuScene::kTagBlackCover), 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, ReturnToMenu,
                         ::testing::Values(ReturnCase{"SoundOn", false, 0.65f},
                                           ReturnCase{"Muted", true, 0.0f}),
                         caseName<::testing::TestParamInfo<ReturnCase>>);

TEST_F(MenuScreen, FirstStartInitialisesTheStoreAndLaterStartsKeepIt) {
    MenuScene* menu = showMenu();
    runSeconds(1.6f);
    EXPECT_TRUE(progress::getBool(key::StoreInitialised));
    // Walks the table of global keys, so a key added there is covered without a change to this
    // test. hasKey() comes first because a key that was never written could still read as its
    // expected value.
    for (const progress::KeyInfo& k : progress::kGlobalKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(progress::hasKey(k.name));
        // The two branches share the type int, so a boolean key compares as 0 or 1 with its
        // first-start value.
        int value = k.type == progress::KeyType::Int ? progress::getInt(k.name) : progress::getBool(k.name);
        EXPECT_EQ(value, k.firstStartValue);
    }
    (void)menu;

    // A later start leaves the progress alone.
    progress::setInt(key::CurrentScene, 3);
    progress::setBool(key::UnlockBoss, true);
    // Showing the menu again on the same store stands for the next launch. UnlockBoss starts out
    // false, so a second initialisation would show up as a lost unlock.
    showMenu();
    runSeconds(1.6f);
    EXPECT_EQ(progress::getInt(key::CurrentScene), 3);
    EXPECT_TRUE(progress::getBool(key::UnlockBoss));
}

TEST_F(MenuScreen, SpeakerSwitchesTheSoundAndTheThemeThroughTheRewritePass) {
    initialisedStore(true);
    MenuScene* menu = showBuiltMenu();
    tap(kCorner);
    // Expanding negates the tag of the corner button. The state can therefore be read from the
    // tag, and a lookup with the wrong sign does not find the button.
    ASSERT_EQ(menu->itemByTag(-MenuScene::kTagExtend), menu->getItems().at(1));
    EXPECT_TRUE(menu->getItems().at(1)->isFlipY());
    // The speaker slides out from under the corner button, so its final place is checked once the
    // movement is over.
    runSeconds(0.6f);
    wisp::Sprite* speaker = menu->itemByTag(MenuScene::kTagSpeaker);
    EXPECT_EQ(speaker->getPosition(), wisp::Vec2(48, 215));
    EXPECT_TRUE(shows(speaker, "Images/MenuScene/mmBtn_speaker_on.png"));
    EXPECT_EQ(clicks(), 1);

    tap(kSpeaker);
    EXPECT_TRUE(progress::getBool(key::MuteSound));
    // Muting silences the music at once, while unmuting below is given half a second to bring the
    // volume back to 1.
    EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(shows(speaker, "Images/MenuScene/mmBtn_speaker_off.png"));
    EXPECT_EQ(clicks(), 2);  // the click sounds before the switch

    runSeconds(0.2f);
    tap(kSpeaker);
    EXPECT_FALSE(progress::getBool(key::MuteSound));
    EXPECT_TRUE(shows(speaker, "Images/MenuScene/mmBtn_speaker_on.png"));
    EXPECT_EQ(clicks(), 2);  // still muted when pressed: no click
    runSeconds(0.5f);
    EXPECT_EQ(audio_->musicName(), kTheme);
    EXPECT_EQ(audio_->backgroundMusicVolume(), 1.0f);

    // Collapsing puts the switch back under the corner button.
    tap(kCorner);
    runSeconds(0.4f);
    // The tag has its positive sign again, which marks the corner menu as collapsed.
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagExtend), menu->getItems().at(1));
    EXPECT_EQ(speaker->getOpacity(), 0);
    EXPECT_EQ(speaker->getPosition(), kCorner);
}

struct LockCase {
    const char* name;
    const char* unlockKey;  // null: fresh progress
    // Index i stands for the item with tag kTagExtrasFirst + i. Item 1, the theme song, is open in
    // each case, even with fresh progress.
    std::array<bool, 6> locked;
};

class ExtrasLocks : public MenuScreen, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ExtrasLocks, ItemsAreLockedOrOpenByTheirKeys) {
    initialisedStore(true);
    // The key has to be set before the menu is shown, since the items take their lock state and
    // picture from it. A null key leaves fresh progress.
    if (GetParam().unlockKey) progress::setBool(GetParam().unlockKey, true);
    progress::setBool(key::ShowExtraMenu, true);
    MenuScene* menu = showBuiltMenu();
    for (int i = 0; i < MenuScene::kExtrasCount; ++i) {
        SCOPED_TRACE(i);
        bool locked = GetParam().locked[static_cast<std::size_t>(i)];
        wisp::Sprite* item = menu->itemByTag(MenuScene::kTagExtrasFirst + i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(menu->isLockedItem(item), locked);
        // Language code 0 gives file names without a language suffix, so an open item 2 shows
        // extraBtn02.png.
        EXPECT_TRUE(shows(item, MenuScene::extrasImage(i, 0, locked)));
        EXPECT_TRUE(item->isVisible());
    }
    EXPECT_TRUE(menu->itemByTag(MenuScene::kTagClose)->isVisible());
    EXPECT_FALSE(menu->itemByTag(MenuScene::kTagExtend)->isVisible());
    // While a page is open the play button is parked at y = -320 instead of its usual 66, which
    // keeps it out of reach of a tap.
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getPosition().y, -320);
}

// UnlockBoss opens two items, 3 and 4, while each of the other keys opens one: VideoIntro item 0,
// VideoConceptArt item 2 and CompletedBonus item 5.
INSTANTIATE_TEST_SUITE_P(
    Menu, ExtrasLocks,
    ::testing::Values(
        LockCase{"FreshProgress", nullptr, {true, false, true, true, true, true}},
        LockCase{"IntroSeen", key::VideoIntro, {false, false, true, true, true, true}},
        LockCase{"ConceptArtEarned", key::VideoConceptArt, {true, false, false, true, true, true}},
        LockCase{"BossUnlocked", key::UnlockBoss, {true, false, true, false, false, true}},
        LockCase{"BonusCompleted", key::CompletedBonus, {true, false, true, true, true, false}}),
    caseName<::testing::TestParamInfo<LockCase>>);

TEST_F(MenuScreen, ClosingTheExtrasPageBringsBackTheTitleWithTheCornerMenuOpen) {
    initialisedStore(true);
    progress::setBool(key::ShowExtraMenu, true);
    MenuScene* menu = showBuiltMenu();
    // An open page moves the title away by 320 points, from y = 142 to 462.
    EXPECT_EQ(menu->getTitleFront()->getPosition(), wisp::Vec2(240, 142 + 320));
    tap(kCorner);
    EXPECT_EQ(clicks(), 1);
    // There is no wait after the closing tap, so the extras must be gone at once, while the title
    // gets 0.6 s to move back.
    for (int i = 0; i < MenuScene::kExtrasCount; ++i)
        EXPECT_EQ(menu->itemByTag(MenuScene::kTagExtrasFirst + i)->getOpacity(), 0) << i;
    runSeconds(0.6f);
    EXPECT_EQ(menu->getTitleFront()->getPosition(), wisp::Vec2(240, 142));
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getPosition(), kPlay);
    // The negated tag shows that the corner menu comes back expanded, which is why the speaker is
    // fully visible too.
    wisp::Sprite* extend = menu->itemByTag(-MenuScene::kTagExtend);
    ASSERT_NE(extend, nullptr);
    EXPECT_TRUE(extend->isVisible());
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagSpeaker)->getOpacity(), 255);

    // The faded extras can no longer be pressed; the title's play button can.
    tap({323, 216});
    // The tapped point belongs to the theme song item, which is open without any key. If it still
    // took touches, another scene would be running now.
    EXPECT_EQ(runningRecipeScene(), menu);
    tap(kPlay);
    EXPECT_EQ(starts(), 1);
}

TEST_F(MenuScreen, TheCornerMenusExtrasItemOpensTheExtrasPage) {
    initialisedStore(true);
    MenuScene* menu = showBuiltMenu();
    tap(kCorner);
    runSeconds(0.6f);
    wisp::Sprite* extra = menu->itemByTag(MenuScene::kTagExtra);
    ASSERT_NE(extra, nullptr);
    // The item is checked at the point that is tapped next, so a change of layout fails here and
    // not in the steps that follow.
    EXPECT_EQ(extra->getPosition(), kExtraItem);
    EXPECT_EQ(extra->getOpacity(), 255);

    tap(kExtraItem);
    runSeconds(0.6f);
    // ShowExtraMenu is not set in this test, so the page appears because of the tap and has to end
    // up in the same state as when a menu opens on it.
    for (int i = 0; i < MenuScene::kExtrasCount; ++i) {
        wisp::Sprite* item = menu->itemByTag(MenuScene::kTagExtrasFirst + i);
        EXPECT_TRUE(item->isVisible()) << i;
        EXPECT_EQ(item->getOpacity(), 255) << i;
    }
    EXPECT_TRUE(menu->itemByTag(MenuScene::kTagClose)->isVisible());
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getPosition().y, -320);
    EXPECT_EQ(extra->getOpacity(), 0);  // the corner menu folded away

    // Closing brings the title back, as for a page opened from the extras screens.
    tap(kCorner);
    runSeconds(0.6f);
    EXPECT_EQ(menu->getTitleFront()->getPosition(), wisp::Vec2(240, 142));
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagExtrasFirst)->getOpacity(), 0);
}

struct QuickCloseCase {
    const char* name;
    wisp::Vec2 opener;  // corner menu item, expanded
    // An inclusive range that holds the page's own items. The test looks up each tag in it, so the
    // range must have no gaps.
    int firstTag, lastTag;
    float closeAfter;  // seconds after the opening tap; its fades and moves last 0.3 s
};

// GoogleTest calls this to print a parameter. Without it a struct is dumped as raw bytes, pointers
// included, which makes failures hard to read. It has to stay in the namespace of the struct to be
// found.
void PrintTo(const QuickCloseCase& c, std::ostream* os) { *os << c.name; }

class QuickClose : public MenuScreen, public ::testing::WithParamInterface<QuickCloseCase> {};

TEST_P(QuickClose, APageClosedWhileItStillFadesInLeavesNothingOverTheTitle) {
    const QuickCloseCase& c = GetParam();
    initialisedStore(true);
    // An open item makes the later taps meaningful: if it were left pressable, the host would
    // receive a playVideo call, while a locked one would stay silent anyway.
    progress::setBool(key::VideoIntro, true);  // the first extras item is open
    MenuScene* menu = showBuiltMenu();
    tap(kCorner);
    runSeconds(0.6f);
    tap(c.opener);
    // With 0 the close tap comes right after the opening one, and with 0.15 halfway through the
    // 0.3 s fade. The opening fade must not go on and bring items back after the close.
    runSeconds(c.closeAfter);
    tap(kCorner);  // the close button
    // One second is well beyond the 0.3 s that the fades and moves take, so whatever is visible
    // now would stay.
    runSeconds(1.0f);
    for (int tag = c.firstTag; tag <= c.lastTag; ++tag) {
        wisp::Sprite* item = menu->itemByTag(tag);
        ASSERT_NE(item, nullptr);
        // An item may be hidden either way, by its visible flag or by opacity 0. It fails just
        // when both let it show.
        EXPECT_FALSE(item->isVisible() && item->getOpacity() > 0) << tag;
    }
    EXPECT_EQ(menu->getTitleFront()->getPosition(), wisp::Vec2(240, 142));
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getPosition(), kPlay);

    // Where the page's buttons were, a tap does nothing; the play button takes its own.
    for (int tag = c.firstTag; tag <= c.lastTag; ++tag) tap(menu->itemByTag(tag)->getPosition());
    // A leftover link or movie button would have left a host call here. The theme song item would
    // have changed the scene instead, which is what the next check is for.
    EXPECT_THAT(host_.callStrings(), ::testing::IsEmpty());
    EXPECT_EQ(runningRecipeScene(), menu);
    // Shows that touch still works after the quick close, so the silence above does not come from
    // a menu that ignores touches.
    tap(kPlay);
    EXPECT_EQ(starts(), 1);
}

// The about cases run from the order banner to the website link, the extras cases over six tags.
// The times cover the start, the middle and the last moments of the fade.
INSTANTIATE_TEST_SUITE_P(
    Pages, QuickClose,
    ::testing::Values(
        QuickCloseCase{"AboutAtOnce", kAbout, MenuScene::kTagOrderBanner, MenuScene::kTagWebsite, 0.0f},
        QuickCloseCase{"AboutHalfFaded", kAbout, MenuScene::kTagOrderBanner, MenuScene::kTagWebsite, 0.15f},
        QuickCloseCase{"AboutJustBeforeItSettles", kAbout, MenuScene::kTagOrderBanner, MenuScene::kTagWebsite,
                       0.25f},
        QuickCloseCase{"ExtrasAtOnce", kExtraItem, MenuScene::kTagExtrasFirst, MenuScene::kTagExtrasFirst + 5,
                       0.0f},
        QuickCloseCase{"ExtrasHalfFaded", kExtraItem, MenuScene::kTagExtrasFirst,
                       MenuScene::kTagExtrasFirst + 5, 0.2f}),
    caseName<::testing::TestParamInfo<QuickCloseCase>>);

TEST_F(MenuScreen, OpenMovieItemsReplayTheirMovieAndLockedOnesDoNothing) {
    initialisedStore(true);
    progress::setBool(key::ShowExtraMenu, true);
    MenuScene* menu = showBuiltMenu();
    tap({163, 216});  // item 0, locked
    // A locked item neither calls the host nor clicks.
    EXPECT_TRUE(host_.calls().empty());
    EXPECT_EQ(clicks(), 0);

    struct Movie {
        wisp::Vec2 place;
        const char* call;
    };
    progress::setBool(key::VideoIntro, true);
    progress::setBool(key::UnlockBoss, true);
    progress::setBool(key::CompletedBonus, true);
    // The menu is shown again after the unlocks, so its items are built open.
    menu = showBuiltMenu();
    // The extras stand in two columns, x = 163 and 323, and three rows, y = 216, 155 and 95. Items
    // 1 and 2 are left out because they open screens of their own and play no movie.
    for (const Movie& m : {Movie{{163, 216}, "playVideo(5, 1)"}, Movie{{323, 155}, "playVideo(4, 1)"},
                           Movie{{163, 95}, "playVideo(3, 1)"}, Movie{{323, 95}, "playVideo(2, 1)"}}) {
        SCOPED_TRACE(m.call);
        // The earlier calls are cleared so that ElementsAre can demand exactly one call for this
        // tap.
        host_.clear();
        // Set to true on purpose, so that the check below can see the tap clear it.
        progress::setBool(key::IsFromMenuScene, true);
        tap(m.place);
        EXPECT_THAT(host_.callStrings(), ElementsAre(m.call));
        EXPECT_TRUE(progress::getBool(key::VideoIsPlayingByButtons));
        EXPECT_FALSE(progress::getBool(key::IsFromMenuScene));
        EXPECT_FALSE(menu->isTouchEnabled());
        EXPECT_EQ(audio_->backgroundMusicVolume(), 0.0f);
        // Called directly in place of the host's report that the movie has ended. It turns touch
        // back on, and the loop needs that for its next tap.
        menu->moviePlaybackFinished();
        EXPECT_TRUE(menu->isTouchEnabled());
        EXPECT_FALSE(progress::getBool(key::VideoIsPlayingByButtons));
        // The music is silent during the movie and is back at full volume within 0.6 s.
        runSeconds(0.6f);
        EXPECT_EQ(audio_->backgroundMusicVolume(), 1.0f);
    }
}

TEST_F(MenuScreen, LanguageSuffixesPickTheImagesAndTheLastItemHasNone) {
    struct Case {
        int code;
        const char* image;
    };
    // Codes 1, 2, 8 and 9 add a suffix. Code 3 has none of its own and falls back to the plain
    // name, the same as code 0.
    for (const Case& c :
         {Case{0, "Images/MenuScene/extraBtn02.png"}, Case{1, "Images/MenuScene/extraBtn02_tc.png"},
          Case{2, "Images/MenuScene/extraBtn02_sc.png"}, Case{8, "Images/MenuScene/extraBtn02_kr.png"},
          Case{9, "Images/MenuScene/extraBtn02_jp.png"}, Case{3, "Images/MenuScene/extraBtn02.png"}})
        EXPECT_EQ(MenuScene::extrasImage(2, c.code, false), c.image) << c.code;
    // The language suffix comes before the lock suffix. Item 5 has one picture for all languages,
    // so code 9 changes nothing in its name.
    EXPECT_EQ(MenuScene::extrasImage(0, 8, true), "Images/MenuScene/extraBtn00_kr-locked.png");
    EXPECT_EQ(MenuScene::extrasImage(5, 9, true), "Images/MenuScene/extraBtn05-locked.png");

    // The extras page asks the host's locale.
    language::setLocale("ja");
    initialisedStore(true);
    progress::setBool(key::ShowExtraMenu, true);
    MenuScene* menu = showBuiltMenu();
    // Item 1 is open without a key, so it shows the plain Japanese picture. Item 5 is locked and
    // keeps its name without a language.
    EXPECT_TRUE(shows(menu->itemByTag(MenuScene::kTagExtrasFirst + 1), "Images/MenuScene/extraBtn01_jp.png"));
    EXPECT_TRUE(
        shows(menu->itemByTag(MenuScene::kTagExtrasFirst + 5), "Images/MenuScene/extraBtn05-locked.png"));
}

struct StageCase {
    const char* name;
    int currentScene;
    // The stage expected to open. It equals currentScene for the valid values tested and is 1 for
    // values that name no stage.
    int stage;
};

class PlayButton : public MenuScreen, public ::testing::WithParamInterface<StageCase> {};

TEST_P(PlayButton, OpensTheStageMapOfTheCurrentScene) {
    initialisedStore(true);
    progress::setInt(key::CurrentScene, GetParam().currentScene);
    // Set beforehand so the test can see that a normal press of the play button clears it.
    progress::setBool(key::ComeFromNextScene, true);
    showBuiltMenu();
    tap(kPlay);
    EXPECT_EQ(starts(), 1);
    EXPECT_TRUE(progress::getBool(key::IsFromMenuScene));
    EXPECT_FALSE(progress::getBool(key::ComeFromNextScene));
    // The stage replaces the menu through a transition, so the running scene is read after 0.8 s.
    runSeconds(0.8f);
    // StageStub stands in for the stage map and keeps the number it was opened with.
    auto* stage = dynamic_cast<StageStub*>(runningRecipeScene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stage, GetParam().stage);
}

// A scene of 0, as in a store where it was never written, and an out of range 7 both lead to stage
// 1.
INSTANTIATE_TEST_SUITE_P(Menu, PlayButton,
                         ::testing::Values(StageCase{"Stage1", 1, 1}, StageCase{"Stage2", 2, 2},
                                           StageCase{"Stage3", 3, 3}, StageCase{"Stage5", 5, 5},
                                           StageCase{"NeverSet", 0, 1}, StageCase{"OutOfRange", 7, 1}),
                         caseName<::testing::TestParamInfo<StageCase>>);

TEST_F(MenuScreen, FinishedSocialLogInPlaysDirectlyKeepingTheNeighbourFlag) {
    initialisedStore(true);
    progress::setInt(key::CurrentScene, 4);
    progress::setBool(key::ComeFromNextScene, true);
    MenuScene* menu = showBuiltMenu();
    // Calls the log-in callback directly, without a tap on the play button. Unlike that button it
    // leaves ComeFromNextScene set, but it opens the stage of the current scene in the same way.
    menu->fb_ready_postTimeline();
    EXPECT_TRUE(progress::getBool(key::FbConnect));
    EXPECT_TRUE(progress::getBool(key::ComeFromNextScene));
    runSeconds(0.8f);
    auto* stage = dynamic_cast<StageStub*>(runningRecipeScene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stage, 4);
}

TEST_F(MenuScreen, AboutPageTurnsItsPicturesAndSendsLinksToTheHost) {
    initialisedStore(true);
    MenuScene* menu = showBuiltMenu();
    tap(kCorner);
    runSeconds(0.6f);
    tap(kAbout);
    EXPECT_TRUE(menu->isAboutOpen());
    runSeconds(0.5f);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderBanner)->getOpacity(), 255);
    // The first picture shows at full opacity and the second is still transparent, which is the
    // starting point for the slide checks below.
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderImageFirst)->getOpacity(), 255);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderImageFirst + 1)->getOpacity(), 0);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getPosition().y, -320);
    EXPECT_TRUE(menu->itemByTag(MenuScene::kTagClose)->isVisible());

    // Every 100 frames the next picture comes in: 56, 57, ... 61, then 56 again.
    runner_->runFrames(100 - menu->getSlideCounter() + 20);
    // The frames were counted from the slide counter: from 30, for example, 100 - 30 + 20 = 90
    // frames lead to 120. That is 20 frames past the change, enough for the pictures to swap.
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderImageFirst + 1)->getOpacity(), 255);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderImageFirst)->getOpacity(), 0);
    // From 120 another 500 frames go to 620, past the sixth change at 600. The show is back at the
    // first picture and the counter has wrapped to about 20.
    runner_->runFrames(500);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderImageFirst)->getOpacity(), 255);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderImageFirst + 5)->getOpacity(), 0);
    EXPECT_LT(menu->getSlideCounter(), 600);

    // The positions are read from the items, so these taps follow the layout if it moves.
    wisp::Vec2 banner = menu->itemByTag(MenuScene::kTagOrderBanner)->getPosition();
    tap(banner);
    wisp::Vec2 social = menu->itemByTag(MenuScene::kTagSocialFirst + 2)->getPosition();
    tap(social);
    wisp::Vec2 website = menu->itemByTag(MenuScene::kTagWebsite)->getPosition();
    tap(website);
    // The order of the calls counts as well: the banner sends 0, the third social button 3 and the
    // website 5.
    EXPECT_THAT(host_.callStrings(), ElementsAre("browseWeb(0)", "browseWeb(3)", "browseWeb(5)"));

    tap(kCorner);  // the close button
    // The page counts as closed straight after the tap, and its banner and close button are gone
    // too. The title needs the 0.6 s below to return.
    EXPECT_FALSE(menu->isAboutOpen());
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagOrderBanner)->getOpacity(), 0);
    EXPECT_FALSE(menu->itemByTag(MenuScene::kTagClose)->isVisible());
    runSeconds(0.6f);
    EXPECT_EQ(menu->itemByTag(MenuScene::kTagPlay)->getPosition(), kPlay);
    EXPECT_EQ(menu->getTitleFront()->getPosition(), wisp::Vec2(240, 142));
    EXPECT_NE(menu->itemByTag(-MenuScene::kTagExtend), nullptr);  // the corner menu opens again
}

TEST_F(MenuScreen, BallStripsScrollLeftAndRejoinBehindEachOther) {
    initialisedStore(true);
    MenuScene* menu = showBuiltMenu();
    wisp::Sprite* a = menu->getBallStrip(1);
    wisp::Sprite* b = menu->getBallStrip(2);
    float width = a->getContentSize().width;
    // Both strips need a real width, or one could not be placed behind the other.
    ASSERT_GT(width, 0);
    for (int frame = 0; frame < 2000; ++frame) {
        // Both positions are taken before the frame runs, so each strip is compared with where it
        // was one frame earlier.
        float ax = a->getPosition().x, bx = b->getPosition().x;
        runner_->runFrames(1);
        // A strip either moves one point left or jumps behind the other one.
        for (auto [s, x, other] : {std::tuple{a, ax, b}, std::tuple{b, bx, a}}) {
            float now = s->getPosition().x;
            // A strip may jump just when its next step would pass -375. From -375 the step would
            // give -376, so it may jump; from -374 it would give -375, so it has to move on
            // normally.
            if (now != x - 1) {
                EXPECT_LT(x - 1, -375);
                // After a jump the strip must lie to the right of the other one, which keeps the
                // row of balls going.
                EXPECT_GT(now, other->getPosition().x);
            }
            EXPECT_EQ(s->getPosition().y, 9);
        }
    }
}

TEST_F(MenuScreen, MutedMenuPlaysNoEffects) {
    initialisedStore(true);
    // Muted before the menu is built, so the count at the end covers the whole visit.
    progress::setBool(key::MuteSound, true);
    showBuiltMenu();
    tap(kCorner);
    runSeconds(0.6f);
    tap(kAbout);
    tap(kPlay);  // the play button has gone up; nothing is pressed
    // Two of the three taps hit working buttons, the corner and the about item, so it is the mute
    // setting that keeps them silent.
    EXPECT_EQ(audioCalls("playEffect"), 0);
}

}  // namespace
}  // namespace menu_test
