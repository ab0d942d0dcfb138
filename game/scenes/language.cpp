#include "scenes/language.h"

#include "io/asset_locator.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace language {

namespace {
std::optional<std::string>& installed() {
    static std::optional<std::string> locale;
    return locale;
}
}  // namespace

int codeOf(std::string_view locale) {
    auto starts = [&](std::string_view prefix) { return locale.substr(0, prefix.size()) == prefix; };
    if (starts("zh")) return locale == "zh_CN" ? kSimplifiedChinese : kTraditionalChinese;
    struct Prefix {
        const char* text;
        int code;
    };
    static constexpr Prefix kPrefixes[] = {{"en", 0}, {"fr", 3}, {"it", 4},  {"de", 5},  {"es", 6}, {"ru", 7},
                                           {"ko", 8}, {"ja", 9}, {"hu", 10}, {"pt", 11}, {"ar", 12}};
    for (const Prefix& p : kPrefixes)
        if (starts(p.text)) return p.code;
    return kEnglish;
}

void setLocale(std::string locale) { installed() = std::move(locale); }

int currentCode() {
    if (installed()) return codeOf(*installed());
    const char* env = std::getenv("LANG");
    std::string_view lang = env ? env : "en";
    // "zh_CN.UTF-8": the encoding is not part of the locale.
    return codeOf(lang.substr(0, lang.find('.')));
}

std::string assetFolder(int code) {
    switch (code) {
        case kTraditionalChinese:
            return "lang/tc";
        case kSimplifiedChinese:
            return "lang/sc";
        case kKorean:
            return "lang/kr";
        case kJapanese:
            return "lang/jp";
        default:
            return {};
    }
}

void useLanguageAssets() { wisp::AssetLocator::shared().setOverlayFolder(assetFolder(currentCode())); }

}  // namespace language
