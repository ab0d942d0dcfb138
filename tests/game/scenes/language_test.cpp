// Which language the desktop reads from its environment, and the asset folder each
// language's pictures come from.
#include "scenes/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// One row of the parameter list, which Values fills by position. An empty string is a different
// case from nullptr: the variable then exists but holds no text, as LC_ALL does in
// MessagesBeatLang.
struct EnvCase {
    const char* name;
    const char* lcAll;  // nullptr: unset
    const char* lcMessages;
    const char* lang;
    const char* locale;
    int code;
};

// The environment belongs to the whole process, so each case saves the three variables before it
// changes them and puts them back afterwards; otherwise later tests would read the last case's
// locale.
class SystemLocale : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
    }
    void TearDown() override {
        // A variable that was unset before the case is passed as nullptr, which removes it again
        // instead of leaving it empty.
        for (int i = 0; i < 3; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies of the text, since a later setenv may invalidate the pointer getenv returned. An
    // empty optional means the variable was not set.
    std::optional<std::string> saved_[3];
};

// In MessagesBeatLang the empty LC_ALL is passed over and LC_MESSAGES gives zh_CN. In PlainC the
// LC_ALL value C already settles the answer as en, although LANG holds ko_KR.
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
    // A locale outside the four gives an empty folder name, and so does xx.
    for (const char* locale : {"en", "fr_FR", "de", "ru", "pt_BR", "xx"})
        EXPECT_EQ(language::assetFolder(language::codeOf(locale)), "") << locale;
}

}  // namespace

// A phone passes its locale as Java writes it, a desktop as its environment does; both read
// the same way, and Chinese in the simplified script is simplified wherever it is used.
TEST(LocaleText, EveryHostsFormReadsAsLanguageAndRegion) {
    // The script decides before the region: zh_SG_#Hans becomes zh_CN, while zh_HK_#Hant keeps its
    // region. Without a region the script supplies one, so zh-Hant reads as zh_TW. Text with no
    // language in it, such as _#, falls back to en.
    const struct {
        const char* host;
        const char* text;
        int code;
    } cases[] = {
        {"ko_KR.UTF-8", "ko_KR", language::kKorean},
        {"zh_TW@radical", "zh_TW", language::kTraditionalChinese},
        {"zh_CN", "zh_CN", language::kSimplifiedChinese},
        {"zh_CN_#Hans", "zh_CN", language::kSimplifiedChinese},
        {"zh_SG_#Hans", "zh_CN", language::kSimplifiedChinese},
        {"zh__#Hans", "zh_CN", language::kSimplifiedChinese},
        {"zh-Hans-CN", "zh_CN", language::kSimplifiedChinese},
        {"zh_TW_#Hant", "zh_TW", language::kTraditionalChinese},
        {"zh_HK_#Hant", "zh_HK", language::kTraditionalChinese},
        {"zh-Hant", "zh_TW", language::kTraditionalChinese},
        {"zh-CN", "zh_CN", language::kSimplifiedChinese},
        {"ja-JP", "ja_JP", language::kJapanese},
        {"EN_us", "en_US", language::kEnglish},
        {"fr", "fr", 3},
        {"", "en", language::kEnglish},
        {"C", "en", language::kEnglish},
        {"POSIX", "en", language::kEnglish},
        {"_#", "en", language::kEnglish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(language::localeText(c.host), c.text);
        EXPECT_EQ(language::codeOf(language::localeText(c.host)), c.code);
    }
}
