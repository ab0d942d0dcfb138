// Language code: a small integer from the host's locale text. Codes 1, 2, 8
// and 9 pick traditional Chinese, simplified Chinese, Korean and Japanese
// texts; every other code reads English.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace language {

inline constexpr int kEnglish = 0;
inline constexpr int kTraditionalChinese = 1;
inline constexpr int kSimplifiedChinese = 2;
inline constexpr int kKorean = 8;
inline constexpr int kJapanese = 9;

/// The code of a locale text ("zh_CN", "en_GB", "ko"...); 0 for anything unknown.
int codeOf(std::string_view locale);
/// Sets the host's locale text (until set: the system's, see systemLocale).
void setLocale(std::string locale);
/// A host's locale in the form the codes are read from, "language_REGION": the encoding and
/// modifier go ("ko_KR.UTF-8" reads "ko_KR"), a language tag or Java's own form is turned round
/// ("zh-Hant-TW", "zh_TW_#Hant" read "zh_TW"), and Chinese written in the simplified script reads
/// "zh_CN" wherever it is used ("zh_SG_#Hans", "zh-Hans"). "en" for an empty text, "C" or "POSIX".
std::string localeText(std::string_view hostLocale);
/// The locale of the environment: the first of LC_ALL, LC_MESSAGES and LANG that is set, read
/// by localeText; "en" when none is.
std::string systemLocale();
/// The code of the current locale.
int currentCode();
/// Which of the five text sets the game writes its words in reads `code`: 0 English (every code
/// without texts of its own), then traditional Chinese, simplified Chinese, Korean, Japanese.
std::size_t textSetOf(int code);

/// The asset folder whose pictures stand in for the English ones in the language of `code`
/// ("lang/tc", "lang/sc", "lang/kr", "lang/jp"); empty for every code that reads English.
std::string assetFolder(int code);
/// Points the asset locator at the current language's folder, so a picture with words in it
/// is found in the player's language wherever the game asks for it by its one name.
void useLanguageAssets();

}  // namespace language
