// GameAreaMenu: the level's own menu layer, one per level scene, its child
// at z-order and tag 3001 until the scene goes.
//
// It shows one of three things over the darkened level, or nothing:
//   - the pause menu: five round buttons (resume, restart, sound, hints,
//     quit), each a flickering face with an icon and a caption;
//   - the hints viewer: the fourteen instruction pictures as pages, with
//     dots, arrows, a 20-point swipe to turn a page and a close button;
//   - one instruction picture with the close button, which takes touches
//     only once it has grown in (0.6 s).
// While any of them is up the level is paused and its own touch is off; the
// menu's touch is on (`menuActive`). Closing goes back to the level through
// its `menu_show(false)`; restart and quit hand over to the level class.
//
// Buttons are plain sprites hit-tested against their bounding boxes: a touch
// that began on a face acts when it lifts, wherever that is; the close button
// and the arrows answer only once faded in fully.
#pragma once

#include "audio/audio_service.h"
#include "base/geometry.h"
#include "base/ref.h"
#include "core/layer.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "ui/scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class GameArea2D;
class SimpleAnimObject;

class GameAreaMenu : public wisp::Layer, public wisp::ScrollViewDelegate {
public:
    static constexpr int kLayerTag = 3001;
    static constexpr int kFirstFaceTag = 10;      // faces 10..14
    static constexpr int kFirstIconTag = 500;     // icons 500..504
    static constexpr int kFirstCaptionTag = 550;  // captions 550..554
    static constexpr int kPageViewTag = 20;
    static constexpr int kIndicatorLayerTag = 21;
    static constexpr int kPrevArrowTag = 22;
    static constexpr int kNextArrowTag = 23;
    static constexpr int kInstructionTag = 24;
    static constexpr int kCloseShadowTag = 30;
    static constexpr int kCloseButtonTag = 31;
    static constexpr int kButtonCount = 5;
    static constexpr int kPageCount = 14;
    /// A horizontal drag at least this long (points) turns a hints page.
    static constexpr float kSwipeDistance = 20.0f;

    /// What each face does, by its tag modulo 10.
    enum Button { Resume = 0, Restart = 1, Sound = 2, Hints = 3, Quit = 4 };

    static GameAreaMenu* create();
    ~GameAreaMenu() override;
    bool init() override;

    // Virtual operations, in their fixed order.
    /// true: the pause menu; false: closes whatever is up and resumes the level.
    virtual void showMenu(bool show);
    /// Builds every part once (all hidden).
    virtual void addButtons();
    /// Instruction picture of step `step` (0..13) with the close button.
    virtual void showInstruction(int step);
    /// The application goes to the background during play: the pause menu at once, no fade.
    virtual void applicationWillResignActive();

    /// Acts on a released face.
    void mainMenuOptions(wisp::Node* face);
    /// Shows page `page` (1..14) of the hints, with its dot and arrows.
    void ccScrollViewMoveToPage(int page);
    /// A horizontal drag of `dx` points: one page on from -20 or less, one back from 20 or more.
    void adjustScrollView(float dx);
    /// Turns the menu's touch handling on.
    void enableTouch();

    void onTouchesBegan(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<wisp::Touch*>& touches) override;

    /// Frames `pattern` ("...%04d.png") 1 to 5 of the sprite-frame cache, `delay` s each, `loops` times.
    static wisp::Animation* buttonAnimation(const char* pattern, float delay, unsigned loops);
    /// The file of instruction step `step` (0..13).
    static std::string instructionImage(int step);
    /// The caption file of button `index` for a host language code.
    static std::string captionImage(int index, int languageCode);

    // --- state (declaration order is the menu's contract) ----------------
    wisp::RefVector<SimpleAnimObject> menuButtons;
    wisp::RefVector<wisp::Sprite> buttonImages;
    wisp::RefVector<wisp::Sprite> buttonLabels;
    std::vector<float> buttonHomeX;  // whole points
    int pressedButtonTag = -1;
    bool menuActive = false;
    bool closePressed = false;
    SimpleAnimObject* closeButton = nullptr;
    SimpleAnimObject* closeButtonShadow = nullptr;
    wisp::ScrollView* pageView = nullptr;
    wisp::Layer* pageIndicatorLayer = nullptr;
    wisp::RefVector<wisp::Sprite> pageIndicators;
    wisp::RefVector<wisp::Sprite> pageIndicatorsSelected;
    wisp::Sprite* prevPageArrow = nullptr;
    wisp::Sprite* nextPageArrow = nullptr;
    bool prevPressed = false, nextPressed = false;
    GameArea2D* gameArea = nullptr;
    wisp::SoundId restartSoundId = 0, quitSoundId = 0, clickSoundId = 0;
    int currentPage = 1;
    wisp::Vec2 touchStartPoint;

protected:
    GameAreaMenu() = default;

private:
    // The hints viewer's parts (hints_viewer.cpp).
    void addHintsViewer();
    /// Puts the picture of hints page `page` (1..14) on its page, once. Pictures are read only
    /// when their page or a neighbour is shown: the fourteen together are about 22 MiB of
    /// textures, which a level that never opens its hints should not hold.
    void addHintPicture(int page);
    void openHints();
    /// The page view, the dots' layer and both arrows.
    std::vector<wisp::Node*> hintsParts() const {
        return {pageView, pageIndicatorLayer, prevPageArrow, nextPageArrow};
    }
    /// The close button and its shadow: wait 0.1 s, then fade in and grow over 0.5 s; `grown` runs
    /// once they are full size.
    void growCloseButton(std::function<void()> grown);
    /// Calls `f(face, icon, caption)` for every button, in order.
    template <typename F>
    void forEachButton(F f) {
        for (std::size_t i = 0; i < menuButtons.size() && i < buttonImages.size() && i < buttonLabels.size();
             ++i)
            f(i, menuButtons.at(i), buttonImages.at(i), buttonLabels.at(i));
    }
    wisp::Layer* hintPages = nullptr;
    std::vector<bool> hintPictureAdded;
    /// The image, or an empty sprite when it cannot load, so the tags' layout stays whole.
    static wisp::Sprite* imageOrBlank(const std::string& name);
    /// The sound icon shows the switch's state.
    void showSoundIcon(bool muted);
};
