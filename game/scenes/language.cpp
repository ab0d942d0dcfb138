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

std::string systemLocale() {
    // The order the C library itself asks them in; "C" and "POSIX" name no language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* env = std::getenv(name);
        if (!env || !*env) continue;
        std::string_view value = env;
        // "zh_CN.UTF-8", "sr_RS@latin": the encoding and modifier are not part of the locale.
        value = value.substr(0, value.find_first_of(".@"));
        if (value == "C" || value == "POSIX") return "en";
        return std::string(value);
    }
    return "en";
}

int currentCode() { return codeOf(installed() ? *installed() : systemLocale()); }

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
