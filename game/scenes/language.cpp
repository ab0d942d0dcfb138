/*
 * Reduces a locale text to a small language code, and the code to a text set and a picture folder.
 * A locale installed with setLocale takes precedence; until then the environment is read again on
 * every lookup. The asset locator changes folder only when useLanguageAssets is called, so that
 * call has to follow a change of locale.
 */
#include "scenes/language.h"

#include "io/asset_locator.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace language {

namespace {
// An empty optional means no locale was installed. An installed empty string still counts as set
// and reads as English.
std::optional<std::string>& installed() {
    static std::optional<std::string> locale;
    return locale;
}
}  // namespace

// Matching is by case-sensitive prefix, so "en_GB" gives 0. Chinese is decided first: only the
// exact text "zh_CN" is simplified, and "zh", "zh_HK" or "zh_TW" all give 1.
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

// The text is stored as given, and currentCode does not pass it through localeText, so it must
// already have the "language_REGION" form.
void setLocale(std::string locale) { installed() = std::move(locale); }

std::string localeText(std::string_view hostLocale) {
    // "zh_CN.UTF-8", "sr_RS@latin": the encoding and modifier are not part of the locale.
    std::string_view value = hostLocale.substr(0, hostLocale.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") return "en";
    // Parts split at '_' or '-'; Java marks the script with '#' ("zh_TW_#Hant", "zh__#Hans").
    std::vector<std::string> parts;
    // Empty parts are dropped, so "zh__#Hans" yields "zh" and "Hans".
    for (std::size_t at = 0; at <= value.size();) {
        std::size_t end = value.find_first_of("_-", at);
        if (end == std::string_view::npos) end = value.size();
        std::string part(value.substr(at, end - at));
        if (!part.empty() && part.front() == '#') part.erase(0, 1);
        if (!part.empty()) parts.push_back(part);
        at = end + 1;
    }
    if (parts.empty()) return "en";
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string lang = lower(parts[0]);
    std::string script, region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // Length tells script from region, so their order does not matter; the first of each wins.
        if (p.size() == 4 && script.empty())
            script = lower(p);
        else if ((p.size() == 2 || p.size() == 3) && region.empty())
            region = upper(p);
    }
    // The game tells simplified from traditional Chinese by "zh_CN" alone.
    if (lang == "zh" && script == "hans") return "zh_CN";
    // Without this, "zh_CN_#Hant" would end as "zh_CN" and read as simplified. Other regions such
    // as "zh_HK" pass through below and are traditional anyway.
    if (lang == "zh" && script == "hant" && (region.empty() || region == "CN")) return "zh_TW";
    return region.empty() ? lang : lang + "_" + region;
}

std::string systemLocale() {
    // The order the C library itself asks them in.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* env = std::getenv(name);
        // A variable set to an empty text counts as unset and the next one is tried.
        if (env && *env) return localeText(env);
    }
    return "en";
}

int currentCode() { return codeOf(installed() ? *installed() : systemLocale()); }

// The folder order must match the numbers textSetOf returns.
std::string assetFolder(int code) {
    static constexpr const char* kFolders[] = {"", "lang/tc", "lang/sc", "lang/kr",
                                               "lang/jp"};  // by text set
    return kFolders[textSetOf(code)];
}

void useLanguageAssets() { wisp::AssetLocator::shared().setOverlayFolder(assetFolder(currentCode())); }

std::size_t textSetOf(int code) {
    switch (code) {
        case kTraditionalChinese:
            return 1;
        case kSimplifiedChinese:
            return 2;
        case kKorean:
            return 3;
        case kJapanese:
            return 4;
        default:
            return 0;
    }
}

}  // namespace language
