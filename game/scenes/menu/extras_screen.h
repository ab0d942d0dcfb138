// ExtrasScreen: what the two extras screens share. Each fades in from a
// black cover, plays the final theme, and has one animated close button
// (with a black shadow under it) that leads back to the main menu, opened
// on its extras page. Touch stays off for the first 1.8 s.
#pragma once

#include "base/ref.h"
#include "scenes/recipe_scene.h"

namespace wisp {
class Sprite;
}
class SimpleAnimObject;

class ExtrasScreen : public RecipeScene {
public:
    static constexpr int kTagCover = 900;
    static constexpr int kTagCloseButton = 103;
    static constexpr int kTagCloseShadow = 102;
    static constexpr const char* kClickSound = "Media/mp3/soundfx/index/index_03.mp3";

    ~ExtrasScreen() override;

    bool init() override;
    /// `closeButton` and its shadow go on with their animation, then the base resumes.
    void resume() override;
    void update(float) override {}
    void onTouchesMoved(const std::vector<wisp::Touch*>&) override {}

    void addFrontground();

    bool isClosePressed() const { return closePressed; }
    SimpleAnimObject* getCloseButton() const { return closeButton.get(); }
    unsigned getClickSoundId() const { return clickSoundId; }

protected:
    ExtrasScreen() = default;

    /// Preloads the click, loads the menu sheet and clears the pressed flags.
    void prepare();
    /// Builds the close button and its shadow (transparent, scale 0).
    void addCloseButton();
    /// Fades the close button in and grows it to `scale`, after 0.8 s.
    void showCloseButton(float scale);
    /// The final theme, the cover's fade and touch after 1 s.
    void startScreen();
    /// Scales the close button and its shadow to `scale` over `seconds`.
    void scaleCloseButton(float scale, float seconds);
    /// Plays the click (when sound is on), keeping its id.
    void click();
    /// Back to the main menu, on its extras page.
    void leave();

    bool closePressed = false;
    wisp::RefPtr<SimpleAnimObject> closeButton;
    wisp::RefPtr<SimpleAnimObject> closeButtonShadow;
    wisp::RefPtr<wisp::Sprite> cover;
    unsigned clickSoundId = 0;
};
