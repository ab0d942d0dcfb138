// Language code: a small integer from the host's locale text. Codes 1, 2, 8
// and 9 pick traditional Chinese, simplified Chinese, Korean and Japanese
// texts; every other code reads English.
#pragma once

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
/// Sets the host's locale text (until set: the LANG environment variable, else "en").
void setLocale(std::string locale);
/// The code of the current locale.
int currentCode();

}  // namespace language
