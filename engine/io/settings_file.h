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
//
// Reading is tolerant, as a text editor is: Windows or old Mac line endings and a
// UTF-8 byte-order mark are read as plain lines, and a damaged file keeps every
// well-formed line; only the damaged ones are dropped, each with a reason.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wisp {

struct SettingsEntry {
    char type = 's';
    std::string text;
    bool operator==(const SettingsEntry&) const = default;
};

using SettingsMap = std::map<std::string, SettingsEntry, std::less<>>;

/// Sizes beyond these are refused: no game needs them, and a huge file would stall every write.
inline constexpr std::size_t kMaxSettingsKeyBytes = 256;
inline constexpr std::size_t kMaxSettingsValueBytes = 16 * 1024;
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

/// What a settings file's text holds.
struct SettingsRead {
    SettingsMap entries;                // every well-formed entry
    std::vector<std::string> problems;  // one line each: "line 4 is not an entry", "no end line", ...
    int droppedLines = 0;               // lines that held something and were not kept
    bool recognised = false;            // the first line (after a byte-order mark) is the header
    bool damaged() const { return !problems.empty(); }
};

/// Reads a settings file's text, keeping every well-formed line.
SettingsRead readSettingsText(std::string_view text);
/// Reads a whole settings file; on any damage returns false with the first reason in `error`.
bool parseSettingsText(std::string_view text, SettingsMap* out, std::string* error);
/// Whether `text` is a value of `type`: a bool is "0" or "1", an int a whole decimal number,
/// a string (or an unknown letter) anything.
bool settingsValueValid(char type, std::string_view text);
/// Whether an entry of this size may be stored (and is read back).
inline bool settingsEntryFits(std::string_view key, std::string_view value) {
    return key.size() <= kMaxSettingsKeyBytes && value.size() <= kMaxSettingsValueBytes;
}
/// Bytes the entry's line takes in the file (escapes and line break included).
std::size_t settingsLineBytes(std::string_view key, const SettingsEntry& entry);
/// Bytes the header and the end line take.
std::size_t settingsFrameBytes();
/// The file text for `entries`.
std::string formatSettingsText(const SettingsMap& entries);

}  // namespace wisp
