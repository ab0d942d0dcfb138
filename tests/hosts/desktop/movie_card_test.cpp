// The desktop's movie cards speak the game's language: the same locale that picks the
// stage titles picks the card's title and its skip line, English where the game has no texts.
#include "desktop/movie_card.h"

#include "scenes/language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MovieCardWords : public ::testing::Test {
protected:
    void TearDown() override { language::setLocale("en"); }
};

TEST_F(MovieCardWords, TitleAndSkipLineFollowTheLanguage) {
    const struct {
        const char* locale;
        int video;
        const char* title;
        const char* hint;
    } cases[] = {
        {"en_US", 0, "The Bonus Stage", "Tap or press Escape to skip"},
        {"fr_FR", 13, "The Way Home", "Tap or press Escape to skip"},
        {"zh_TW", 1, "魔王甦醒", "輕觸或按 Esc 略過"},
        {"zh_CN", 2, "奖励关卡完成", "轻触或按 Esc 跳过"},
        {"ko_KR", 5, "Wobbet 출발", "탭하거나 Esc 키를 눌러 건너뛰기"},
        {"ja_JP", 0, "ボーナスステージ", "タップするか Esc キーでスキップ"},
        {"ja_JP", 7, "ムービー 7", "タップするか Esc キーでスキップ"},  // a number the cards do not know
        {"de_DE", 7, "Movie 7", "Tap or press Escape to skip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " video " + std::to_string(c.video));
        language::setLocale(c.locale);
        EXPECT_EQ(platform::MovieCard::titleFor(c.video), c.title);
        EXPECT_EQ(platform::MovieCard::skipHint(), c.hint);
    }
}

}  // namespace
