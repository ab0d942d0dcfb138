/*
 * Drives the menu's extras page, and the two screens it opens, with simulated touches and a clock
 * that moves forward in fixed steps. Progress keys written before a screen appears decide whether
 * the logos run, which page the menu shows and which items are open. Some tests enter through the
 * menu to cover the round trip, while others put the gallery on stage directly. Each wait lets a
 * transition finish or touch come on, so shortening one can make the next tap go nowhere.
 */
#include "menu_fixture.h"

#include "objects/simple_anim_object.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/menu/concept_art.h"
#include "scenes/menu/theme_song.h"

#include <gmock/gmock.h>

namespace menu_test {
namespace {

namespace key = progress::key;
using ::testing::Contains;

// The arrows mirror each other around the middle of the 480 point wide screen: 240 - 205 = 35 and
// 240 + 205 = 445.
constexpr wisp::Vec2 kClose{438, 268};
constexpr wisp::Vec2 kMiddle{240, 160};
constexpr wisp::Vec2 kPrev{35, 160};
constexpr wisp::Vec2 kNext{445, 160};
constexpr const char* kClick = "Media/mp3/soundfx/index/index_03.mp3";

class Extras : public MenuTest {
protected:
    // The menu on its extras page, taking touches.
    MenuScene* showExtrasPage() {
        // The keys go in before showMenu() so the new menu finds them. StoreInitialised marks the
        // store as already set up, which keeps a later start from resetting progress.
        progress::setBool(key::StoreInitialised, true);
        progress::setBool(key::FirstRun, true);
        progress::setBool(key::SkipPlayLogo, true);
        progress::setBool(key::ShowExtraMenu, true);
        MenuScene* menu = showMenu();
        // The built menu is there by 1.6 s and its black cover has faded by 2.2 s, so 2.4 s leaves
        // a small margin.
        runSeconds(2.4f);
        return menu;
    }
    template <class Screen>
    Screen* showScreen() {
        // Screen can be any type with a static create() whose result sceneWith() accepts. The menu
        // is bypassed, so no unlock key is needed.
        Screen* screen = Screen::create();
        wisp::Director::shared().runWithScene(RecipeScene::sceneWith(screen));
        runSeconds(2.2f);  // touch comes on after 1.8 s; the close button has grown by 2.1 s
        return screen;
    }
    // Sends a begin and an end with no move between them, so the distance between those two points
    // alone decides the page turn. A negative dx is a swipe to the left.
    void swipe(wisp::Vec2 from, float dx) {
        runner_->touchBegan(0, from);
        runner_->touchEnded(0, {from.x + dx, from.y});
    }
};

TEST_F(Extras, ThemeSongOpensFromTheExtrasPageAndClosesBackToIt) {
    showExtrasPage();
    tap({323, 216});  // item 41, always open
    EXPECT_EQ(audioCalls("playEffect " + std::string(kClick)), 1);
    runSeconds(0.8f);
    auto* song = dynamic_cast<ThemeSong*>(runningRecipeScene());
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->getChildByTag(ThemeSong::kTagCover)->getOpacity(), 255);

    // Touch is off for the first 1.8 s.
    runSeconds(1.5f);
    // This tap falls while touch is still off, so the song must stay the running scene.
    tap(kClose);
    EXPECT_EQ(runningRecipeScene(), song);
    EXPECT_NE(song->getChildByTag(ThemeSong::kTagLyrics), nullptr);
    EXPECT_EQ(song->getChildByTag(ThemeSong::kTagCover)->getOpacity(), 0);
    EXPECT_EQ(audio_->musicName(), "Media/mp3/wobbetfinal.mp3");
    EXPECT_FLOAT_EQ(song->getTargetMusicVolume(), 0.65f);

    runSeconds(0.6f);
    SimpleAnimObject* close = song->getCloseButton();
    EXPECT_EQ(close->getOpacity(), 255);
    EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
    auto* shadow = dynamic_cast<wisp::Sprite*>(song->getChildByTag(ThemeSong::kTagCloseShadow));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getColor(), (wisp::Color3B{0, 0, 0}));
    // The black shadow sits one point right of the close button and one point lower in y: (438 +
    // 1, 268 - 1).
    EXPECT_EQ(shadow->getPosition(), wisp::Vec2(439, 267));
    EXPECT_TRUE(showsFrame(close, "levelCloseBtn0001.png") || close->getSpriteFrame() != nullptr);

    // A press that begins on the close button closes wherever it ends.
    runner_->touchBegan(0, kClose);
    EXPECT_TRUE(song->isClosePressed());
    runner_->touchEnded(0, kMiddle);
    // The id is read while the song screen still runs, because the check on stopEffect comes after
    // the menu has replaced it.
    unsigned clickId = song->getClickSoundId();
    EXPECT_NE(clickId, 0u);
    // These two keys take the next menu past its logos and straight to the extras page.
    EXPECT_TRUE(progress::getBool(key::SkipPlayLogo));
    EXPECT_TRUE(progress::getBool(key::ShowExtraMenu));
    runSeconds(1.1f);
    auto* menu = dynamic_cast<MenuScene*>(runningRecipeScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(audio_->calls(), Contains("stopEffect " + std::to_string(clickId)));
    EXPECT_THAT(audio_->calls(), Contains("unloadEffect " + std::string(kClick)));
    runSeconds(1.6f);
    EXPECT_TRUE(menu->itemByTag(MenuScene::kTagClose)->isVisible());
    // This is the item that opened the song, so its being visible shows the extras page and not
    // the title.
    EXPECT_TRUE(menu->itemByTag(MenuScene::kTagExtrasFirst + 1)->isVisible());
}

TEST_F(Extras, ConceptArtOpensOnlyOnceEarnedAndClosesBackToTheExtrasPage) {
    showExtrasPage();
    tap({163, 155});  // item 42, locked
    runSeconds(0.8f);
    // VideoConceptArt is not set yet, so the tap leaves the menu running.
    EXPECT_NE(dynamic_cast<MenuScene*>(runningRecipeScene()), nullptr);

    progress::setBool(key::VideoConceptArt, true);
    // A fresh menu is shown after the key changes, so the item is built in its open state.
    showExtrasPage();
    tap({163, 155});
    runSeconds(0.8f);
    auto* art = dynamic_cast<ConceptArt*>(runningRecipeScene());
    ASSERT_NE(art, nullptr);
    runSeconds(2.2f);
    EXPECT_EQ(art->getCurrentPage(), 1);
    EXPECT_FALSE(art->getPrevPageArrow()->isVisible());
    EXPECT_TRUE(art->getNextPageArrow()->isVisible());
    EXPECT_FLOAT_EQ(art->getCloseButton()->getScale(), 0.85f);
    tap(kClose);
    runSeconds(1.1f);
    EXPECT_NE(dynamic_cast<MenuScene*>(runningRecipeScene()), nullptr);
    EXPECT_TRUE(progress::getBool(key::ShowExtraMenu));
}

struct SwipeCase {
    const char* name;
    int leftSwipesFirst;  // full swipes to reach the starting page
    wisp::Vec2 from;
    // Release point minus start point in x. A turn needs at least 20 points: -19.5 keeps the page
    // and -20 turns it.
    float dx;
    int page;
};

class ConceptArtPaging : public Extras, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ConceptArtPaging, SwipesAndArrowsTurnOnePageWithinTheGallery) {
    const SwipeCase& c = GetParam();
    ConceptArt* art = showScreen<ConceptArt>();
    // Each 100 point swipe turns one page, so five of them reach page 6, the last. They start in
    // the middle, away from both arrows.
    for (int i = 0; i < c.leftSwipesFirst; ++i) swipe(kMiddle, -100);
    swipe(c.from, c.dx);
    // The page number is already new when the touch ends; the scroll itself is checked 0.3 s
    // later.
    EXPECT_EQ(art->getCurrentPage(), c.page);
    // Pages count from 1 but the indicators from 0, hence the i - 1.
    for (int i = 1; i <= ConceptArt::kPages; ++i)
        EXPECT_EQ(art->getPageIndicatorsSelected().at(static_cast<std::size_t>(i - 1))->isVisible(),
                  i == c.page)
            << i;
    EXPECT_EQ(art->getPrevPageArrow()->isVisible(), c.page != 1);
    EXPECT_EQ(art->getNextPageArrow()->isVisible(), c.page != ConceptArt::kPages);
    runSeconds(0.3f);
    // Each page is 480 points wide, so page 3 rests at -960.
    EXPECT_EQ(art->getPageView()->getContentOffset(),
              wisp::Vec2(-480.0f * static_cast<float>(c.page - 1), 0));
}

// A dx of 0 is no swipe, so those cases test the arrows alone. In the last case one touch does
// both jobs: the 30 point swipe goes from page 1 to 2, then the arrow press goes on to 3.
INSTANTIATE_TEST_SUITE_P(Menu, ConceptArtPaging,
                         ::testing::Values(SwipeCase{"ShortSwipeKeepsThePage", 0, kMiddle, -19.5f, 1},
                                           SwipeCase{"TwentyPointsTurnIt", 0, kMiddle, -20, 2},
                                           SwipeCase{"RightSwipeGoesBack", 2, kMiddle, 20, 2},
                                           SwipeCase{"RightSwipeOnTheFirstPageStays", 0, kMiddle, 60, 1},
                                           SwipeCase{"LeftSwipeOnTheLastPageStays", 5, kMiddle, -60, 6},
                                           SwipeCase{"NextArrow", 0, kNext, 0, 2},
                                           SwipeCase{"PrevArrow", 3, kPrev, 0, 3},
                                           SwipeCase{"HiddenPrevArrowOnTheFirstPage", 0, kPrev, 0, 1},
                                           SwipeCase{"HiddenNextArrowOnTheLastPage", 5, kNext, 0, 6},
                                           SwipeCase{"SwipeFromAnArrowTurnsTwice", 0, kNext, -30, 3}),
                         caseName<::testing::TestParamInfo<SwipeCase>>);

TEST_F(Extras, CancelledSwipeStillTurnsThePage) {
    ConceptArt* art = showScreen<ConceptArt>();
    runner_->touchBegan(0, kNext);
    // The touch ends 40 points to the left, well past the 20 needed. Had it ended normally, the
    // arrow would have added a second turn and given page 3.
    runner_->touchCancelled(0, {kNext.x - 40, kNext.y});
    EXPECT_EQ(art->getCurrentPage(), 2);  // the swipe only: a cancelled press is no arrow press
}

TEST_F(Extras, MutedExtrasStartNoMusicAndNoClick) {
    progress::setBool(key::MuteSound, true);
    ConceptArt* art = showScreen<ConceptArt>();
    tap(kNext);
    // The page turn proves that the tap reached the arrow, so the zero counts below mean silence
    // and not a missed touch.
    EXPECT_EQ(art->getCurrentPage(), 2);
    EXPECT_EQ(audioCalls("playEffect"), 0);
    EXPECT_EQ(audioCalls("playBackgroundMusic"), 0);
    tap(kClose);
    EXPECT_EQ(audioCalls("playEffect"), 0);
}

}  // namespace
}  // namespace menu_test
