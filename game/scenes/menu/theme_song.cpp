/*
 * Shows the lyrics picture in the middle of the screen until the player presses the close button.
 * The runScene method builds the screen; the two touch handlers then share closePressed, set when
 * a press lands on the button and acted on at release.
 */
#include "scenes/menu/theme_song.h"

#include "core/create.h"
#include "objects/simple_anim_object.h"
#include "render/sprite.h"
#include "scenes/menu/screen_parts.h"

ThemeSong* ThemeSong::create() {
    auto* s = new ThemeSong();
    return wisp::finishCreate(s, s->init());
}

wisp::Scene* ThemeSong::scene() { return sceneWith(create()); }

void ThemeSong::runScene() {
    prepare();
    addCloseButton();
    wisp::Size s = screen_parts::screenSize();
    lyricsImage = screen_parts::imageOrBlank(kLyricsImage);
    lyricsImage->setPosition(s.width / 2, s.height / 2);
    addChild(lyricsImage.get(), kTagLyrics, kTagLyrics);
    showCloseButton(1.0f);
    startScreen();
}

void ThemeSong::onTouchesBegan(const std::vector<wisp::Touch*>& touches) {
    // Touches before runScene has made the button are ignored.
    if (touches.empty() || !closeButton) return;
    closePressed = false;
    if (closeButton->getBoundingBox().containsPoint(touches.front()->getLocation())) {
        closePressed = true;
        scaleCloseButton(0.7f, 0.02f);
    }
}

void ThemeSong::onTouchesEnded(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty() || !closeButton) return;
    if (closeButton->getOpacity() == 255 && closeButton->isVisible()) scaleCloseButton(1.0f, 0.08f);
    // The release position is not tested, so sliding off the button still leaves.
    if (closePressed) leave();
}
