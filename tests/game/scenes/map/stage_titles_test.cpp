// The stage titles in every language: whole sets in stand order, English for
// codes without texts of their own.
#include "scenes/map/stage_titles.h"
#include "scenes/language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every translated set is held against the English one, entry by entry, so a missing title or one
// left in English is reported with its stage, code and index.
TEST(StageTitles, EveryLanguageHasAWholeSetForEveryStage) {
    const int translated[] = {language::kTraditionalChinese, language::kSimplifiedChinese, language::kKorean,
                              language::kJapanese};
    for (int stage = 1; stage <= 5; ++stage) {
        const auto& english = stageTitles(stage, language::kEnglish);
        // Stage 4 has one title more than the others, for the boss at the end.
        EXPECT_EQ(english.size(), stage == 4 ? 11u : 10u) << stage;
        for (int code : translated) {
            SCOPED_TRACE("stage " + std::to_string(stage) + ", code " + std::to_string(code));
            const auto& titles = stageTitles(stage, code);
            // Asserted because the loop indexes both sets with the same `i`.
            ASSERT_EQ(titles.size(), english.size());
            for (std::size_t i = 0; i < titles.size(); ++i) {
                EXPECT_STRNE(titles[i], "") << i;
                EXPECT_STRNE(titles[i], english[i]) << i;
            }
        }
    }
    // Fixed titles at the ends catch a set that is shifted or given to the wrong stage.
    EXPECT_STREQ(stageTitles(1, language::kEnglish).front(), "Give me back my ticket");
    EXPECT_STREQ(stageTitles(4, language::kEnglish).back(), "Boss: Ultimate Warrior");
    EXPECT_STREQ(stageTitles(5, language::kJapanese).back(), "やっと、なつかしの我が家！");
}

TEST(StageTitles, CodesWithoutTextsOfTheirOwnReadEnglish) {
    for (const char* locale : {"fr_FR", "de", "pt_BR", "ar", "xx"}) {
        SCOPED_TRACE(locale);
        // The titles are C strings, so this equality compares pointers, not letters: the fallback
        // has to hand back the English entries themselves.
        EXPECT_EQ(stageTitles(2, language::codeOf(locale)), stageTitles(2, language::kEnglish));
    }
    EXPECT_EQ(stageTitles(3, language::codeOf("zh_HK")), stageTitles(3, language::kTraditionalChinese));
    EXPECT_EQ(stageTitles(3, language::codeOf("zh_CN")), stageTitles(3, language::kSimplifiedChinese));
}

}  // namespace
