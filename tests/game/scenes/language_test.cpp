// Which language the desktop reads from its environment, and the asset folder each
// language's pictures come from.
#include "scenes/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct EnvCase {
    const char* name;
    const char* lcAll;  // nullptr: unset
    const char* lcMessages;
    const char* lang;
    const char* locale;
    int code;
};

class SystemLocale : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST_P(SystemLocale, TakesTheFirstVariableThatNamesALanguage) {
    const EnvCase& c = GetParam();
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(language::systemLocale(), c.locale);
    EXPECT_EQ(language::codeOf(language::systemLocale()), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SystemLocale,
    ::testing::Values(
        EnvCase{"LangOnly", nullptr, nullptr, "ko_KR.UTF-8", "ko_KR", language::kKorean},
        EnvCase{"AllBeatsLang", "ja_JP.UTF-8", nullptr, "en_GB.UTF-8", "ja_JP", language::kJapanese},
        EnvCase{"MessagesBeatLang", "", "zh_CN.UTF-8", "en_US", "zh_CN", language::kSimplifiedChinese},
        EnvCase{"Modifier", nullptr, nullptr, "zh_TW@radical", "zh_TW", language::kTraditionalChinese},
        EnvCase{"PlainC", "C", nullptr, "ko_KR", "en", language::kEnglish},
        EnvCase{"Nothing", nullptr, nullptr, nullptr, "en", language::kEnglish}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AssetFolder, OnlyTheFourCaptionLanguagesHaveAFolder) {
    EXPECT_EQ(language::assetFolder(language::kTraditionalChinese), "lang/tc");
    EXPECT_EQ(language::assetFolder(language::kSimplifiedChinese), "lang/sc");
    EXPECT_EQ(language::assetFolder(language::kKorean), "lang/kr");
    EXPECT_EQ(language::assetFolder(language::kJapanese), "lang/jp");
    for (const char* locale : {"en", "fr_FR", "de", "ru", "pt_BR", "xx"})
        EXPECT_EQ(language::assetFolder(language::codeOf(locale)), "") << locale;
}

}  // namespace
