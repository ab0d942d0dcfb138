// The text format of the settings file.
//
//   wobbet-settings 1
//   b<TAB>MuteSound<TAB>0
//   i<TAB>CurrentScene<TAB>3
//   s<TAB>name with\ttab<TAB>any text\n
//   end
//
// One entry per line: a type letter (b bool, i int, s string; other letters are
// kept as they are for newer versions), the key and the value. Keys and values
// escape backslash, tab, newline, carriage return and other control bytes, so any
// text round-trips; other bytes (UTF-8 included) are written as they are. The
// closing "end" line tells a complete file from a cut one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace wisp {

struct SettingsEntry {
    char type = 's';
    std::string text;
    bool operator==(const SettingsEntry&) const = default;
};

using SettingsMap = std::map<std::string, SettingsEntry, std::less<>>;

/// Reads a whole settings file; on damage returns false with a one-line reason in `error`.
bool parseSettingsText(std::string_view text, SettingsMap* out, std::string* error);
/// The file text for `entries`.
std::string formatSettingsText(const SettingsMap& entries);

}  // namespace wisp
