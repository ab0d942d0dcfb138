// MenuScene: the first screen and the one every return to the menu builds.
//
// A cold start shows five logos one after another while the final theme
// starts (skippable by a touch once the menu has been shown on an earlier
// run), then builds the title screen: the animated title over a warm
// background with two ball strips scrolling endlessly, the play button, and
// a corner menu that expands into a sound switch and an about page. Built
// with "showExtraMenu" set (on return from an extras screen) it opens on the
// extras page, whose items stay locked until the player has earned them.
//
// Every pressable thing is a sprite in `items`, found by its tag; a press is
// taken at touch began (scaled down) and acted on at touch end by
// `mainMenuOptions`, wherever the finger is lifted.
#pragma once

#include "base/ref.h"
#include "scenes/recipe_scene.h"

#include <string>

namespace wisp {
class Sprite;
}
class SimpleAnimObject;

class MenuScene : public RecipeScene {
public:
    // Item tags.
    static constexpr int kTagPlay = 30;
    static constexpr int kTagExtra = 31;
    static constexpr int kTagRank = 32;
    static constexpr int kTagAchieve = 33;
    static constexpr int kTagSpeaker = 34;
    static constexpr int kTagAbout = 35;
    static constexpr int kTagFacebook = 37;
    static constexpr int kTagWeibo = 38;
    static constexpr int kTagDirectPlay = 39;
    static constexpr int kTagExtrasFirst = 40;  // extras items 40 to 45
    static constexpr int kExtrasCount = 6;
    static constexpr int kTagOrderBanner = 50;
    static constexpr int kTagSocialFirst = 51;  // 51 to 54
    static constexpr int kTagWebsite = 55;
    static constexpr int kTagOrderImageFirst = 56;  // 56 to 61
    static constexpr int kOrderImageCount = 6;
    static constexpr int kTagExtend = 80;  // -80 while expanded
    static constexpr int kTagClose = 81;
    static constexpr int kTagWhiteCover = 900;
    static constexpr int kTagLogoFirst = 910;  // 910 + step
    static constexpr int kTagBlackCover = 10000;
    /// The step at which `addItem` builds the menu instead of showing a logo.
    static constexpr int kMenuBuiltStep = 5;

    static constexpr const char* kClickSound = "Media/mp3/soundfx/index/index_03.mp3";
    static constexpr const char* kStartSound = "Media/mp3/soundfx/index/index_04.mp3";

    static MenuScene* create();
    /// A fresh scene holding a MenuScene as its tag-0 layer.
    static wisp::Scene* scene();

    bool init() override;
    void runScene() override;
    void update(float dt) override;
    void resume() override;
    void fb_login_finished_start_game() override;

    void onTouchesBegan(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<wisp::Touch*>& touches) override;

    void addFrontground();
    void addFrontground_black();
    void addBackground();
    /// One logo step, or the whole menu once `logoStep` is 5.
    void addItem();
    void playLogoToMenu();
    /// Acts on the tag of the pressed item.
    void mainMenuOptions(wisp::Node* sender);
    void initGameCenter() {}

    /// The image suffix for a host language code ("_tc", "_sc", "_kr", "_jp" or "").
    static const char* languageSuffix(int languageCode);
    /// The image of extras item `index` for that language, locked or open.
    static std::string extrasImage(int index, int languageCode, bool locked);
    /// Whether extras item `index` is still locked by the progress keys.
    static bool extrasLocked(int index);
    /// Hold time of logo `step` before it fades.
    static float logoHoldTime(int step);

    /// The first item with `tag`, or null.
    wisp::Sprite* itemByTag(int tag) const;
    /// Whether `item` is an extras item that is locked.
    bool isLockedItem(const wisp::Node* item) const;
    const wisp::RefVector<wisp::Sprite>& getItems() const { return items; }
    int getLogoStep() const { return logoStep; }
    int getPressedTag() const { return pressedTag; }
    bool isLogoSkipped() const { return logoSkipped; }
    bool isMusicStarted() const { return musicStarted; }
    bool isAboutOpen() const { return aboutOpen; }
    int getSlideCounter() const { return slideCounter; }
    wisp::Sprite* getBallStrip(int n) const { return n == 1 ? ballStrip1.get() : ballStrip2.get(); }
    wisp::Sprite* getTitleFront() const { return titleFront.get(); }
    wisp::Sprite* getTitleAnimation() const;

protected:
    MenuScene() = default;

private:
    wisp::Sprite* addMenuItem(wisp::Sprite* sprite, int tag, wisp::Vec2 place);
    wisp::Sprite* addImageItem(const std::string& image, int tag, wisp::Vec2 place);
    wisp::Sprite* addAnimatedItem(const char* pattern, int frames, int tag, wisp::Vec2 place);
    void buildMenu();
    void skipLogos();
    void expandCornerMenu();
    void collapseCornerMenu();
    void openAboutPage();
    /// The extras page (items 40 to 45), opened from the corner menu's extras item.
    void openExtrasPage();
    /// What opening either page does first: clicks, folds the corner menu, moves the title away.
    void clearTitleForPage();
    void closePage();
    void leaveForStageMap(bool directPlay);
    void leaveForExtrasScreen(int tag);
    void playMovieByButton(int video);
    void toggleSound();
    void stepSlideshow();
    void playClick();
    void playStart();

    wisp::RefPtr<wisp::Sprite> whiteCover;
    wisp::RefPtr<wisp::Sprite> background;
    wisp::RefPtr<wisp::Sprite> blackCover;
    wisp::RefPtr<SimpleAnimObject> titleAnimation;
    wisp::RefPtr<wisp::Sprite> titleFront;
    wisp::RefPtr<wisp::Sprite> ballStrip1, ballStrip2;
    int logoStep = 0;
    wisp::RefVector<wisp::Sprite> items;
    int pressedTag = -1;
    bool logoSkipped = false;
    bool musicStarted = false;
    int slideCounter = 0;
    bool aboutOpen = false;
    // Locked extras items (the flag their sprite carries), bit i for item 40 + i.
    unsigned lockedExtras = 0;
    // The page that has taken the title's place, fading in or shown.
    enum class Page { None, About, Extras };
    Page openPage = Page::None;
};
