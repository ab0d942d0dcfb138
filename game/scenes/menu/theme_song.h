// ThemeSong: the lyrics of the final theme while the theme plays.
#pragma once

#include "scenes/menu/extras_screen.h"

// Adds the lyrics picture and its own press handling; the close button and its pressed flag are
// inherited.
class ThemeSong : public ExtrasScreen {
public:
    // Serves as both z-order and tag.
    static constexpr int kTagLyrics = 101;
    static constexpr const char* kLyricsImage = "Images/ThemeSong/theme_song_lyrics.png";

    static ThemeSong* create();
    static wisp::Scene* scene();

    void runScene() override;
    void onTouchesBegan(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<wisp::Touch*>& touches) override;

protected:
    ThemeSong() = default;

private:
    // Empty until runScene fills it.
    wisp::RefPtr<wisp::Sprite> lyricsImage;
};
