/*
 * Converts settings between a map and line-based text, in memory only. The writer escapes tabs and
 * line breaks inside keys and values, so the reader can split lines and fields first and unescape
 * afterwards. readSettingsText keeps what it can and lists the problems, while parseSettingsText
 * accepts only text with none. The two byte counts mirror formatSettingsText and must change along
 * with it.
 */
#include "io/settings_file.h"

#include <map>

#include <charconv>

namespace wisp {

namespace {

// Compared whole, so any change to it makes files written earlier read as damaged.
constexpr std::string_view kHeader = "wobbet-settings 1";

// Appends without clearing; settingsLineBytes relies on this to add up key and value.
void escapeInto(std::string_view text, std::string* out) {
    static const char hex[] = "0123456789abcdef";
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and pass for control bytes below
    // 0x20.
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out->append("\\\\");
                break;
            case '\t':
                out->append("\\t");
                break;
            case '\n':
                out->append("\\n");
                break;
            case '\r':
                out->append("\\r");
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out->append("\\x");
                    out->push_back(hex[c >> 4]);
                    out->push_back(hex[c & 15]);
                } else {
                    out->push_back(char(c));
                }
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On false, `out` holds only the part decoded so far and must not be used.
bool unescape(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\':
                out->push_back('\\');
                break;
            case 't':
                out->push_back('\t');
                break;
            case 'n':
                out->push_back('\n');
                break;
            case 'r':
                out->push_back('\r');
                break;
            case 'x': {
                // Both digits must exist: "\x4" fails, while "\x41" gives 4 * 16 + 1 = 65, "A".
                // The loop's own step then moves past the second digit.
                if (i + 2 >= text.size()) return false;
                int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
                if (hi < 0 || lo < 0) return false;
                out->push_back(char(hi * 16 + lo));
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

bool settingsValueValid(char type, std::string_view text) {
    if (type == 'b') return text == "0" || text == "1";
    if (type == 'i') {
        int v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be consumed, so "12x" fails, as does a number beyond the range of
        // int.
        return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
    }
    return true;
}

SettingsRead readSettingsText(std::string_view text) {
    SettingsRead read;
    if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);  // a byte-order mark some editors add
    size_t pos = 0;
    int lineNumber = 0;
    bool ended = false, reportedAfterEnd = false;
    std::string key, value;
    // Filled only after a line passes the other checks, so a dropped line does not claim its key
    // and a later good one is still kept.
    std::map<std::string, int, std::less<>> firstLine;
    // For faults of a single line; problems of the whole file are added directly and leave
    // droppedLines alone.
    auto drop = [&](std::string why) {
        ++read.droppedLines;
        read.problems.push_back("line " + std::to_string(lineNumber) + " " + std::move(why));
    };
    while (pos < text.size()) {
        // A line ends at LF, CR LF or a lone CR: values never hold a raw CR (it is escaped).
        size_t end = text.find_first_of("\r\n", pos);
        bool terminated = end != std::string_view::npos;
        if (!terminated) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // CR LF is stepped over as one break; taken as two, it would add a blank line and shift
        // the reported line numbers.
        if (terminated) pos += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        ++lineNumber;
        if (lineNumber == 1) {
            read.recognised = line == kHeader;
            if (read.recognised) continue;
            read.problems.push_back("not a settings file (bad first line)");
            // Not the header: perhaps it was lost; the line is read as an entry like any other.
        }
        // Tested before the check for a missing line break, so a final "end" without one still
        // completes the file.
        if (line == "end") {
            ended = true;
            continue;
        }
        // Skipped before the test below, so blank lines after "end" are no problem. Entries there
        // are reported once but still read.
        if (line.empty()) continue;
        if (ended && !reportedAfterEnd) {
            read.problems.push_back("text after the end line");
            reportedAfterEnd = true;
        }
        // A last line with no line break was cut short: its value may be missing its tail.
        if (!terminated) {
            drop("is cut short");
            break;
        }
        // For an int entry with key CurrentScene the tabs are at 1 and 14: the key is the 12
        // characters from 2, the value starts at 15. A third tab cannot come from the writer,
        // which escapes them.
        size_t tab1 = line.find('\t');
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab1 != 1 || tab2 == std::string_view::npos ||
            line.find('\t', tab2 + 1) != std::string_view::npos) {
            drop("is not an entry");
            continue;
        }
        if (!unescape(line.substr(2, tab2 - 2), &key) || !unescape(line.substr(tab2 + 1), &value)) {
            drop("has a bad escape");
            continue;
        }
        char type = line[0];
        if (!settingsValueValid(type, value)) {
            drop("has a bad value");
            continue;
        }
        // Measured after unescaping, so escapes do not count towards the limits.
        if (!settingsEntryFits(key, value)) {
            drop("is too long");
            continue;
        }
        // Our own writer never repeats a key, so a repeat is an edit or two files run together.
        // The first stays: the store knows no meaning of a value (a score, a volume, a flag),
        // so it cannot pick the better one; the line is reported and the original kept aside.
        if (auto [at, fresh] = firstLine.try_emplace(key, lineNumber); !fresh) {
            drop("repeats the key of line " + std::to_string(at->second) + ", which is kept");
            continue;
        }
        read.entries[key] = SettingsEntry{type, value};
    }
    if (lineNumber == 0) read.problems.push_back("the file is empty");
    if (lineNumber > 0 && !ended) read.problems.push_back("the file is cut short (no end line)");
    return read;
}

// All or nothing: one problem empties `out`, even if every entry was read. `error` may be null and
// is left alone on success.
bool parseSettingsText(std::string_view text, SettingsMap* out, std::string* error) {
    SettingsRead read = readSettingsText(text);
    if (read.damaged()) {
        if (error) *error = read.problems.front();
        out->clear();
        return false;
    }
    *out = std::move(read.entries);
    return true;
}

// A bool MuteSound of "0" takes 9 + 1 + 4 = 14 bytes.
std::size_t settingsLineBytes(std::string_view key, const SettingsEntry& entry) {
    std::string escaped;
    escapeInto(key, &escaped);
    escapeInto(entry.text, &escaped);
    return escaped.size() + 4;  // type letter, two tabs, line break
}

// The header's 17 bytes, its line break and the 4 of the end line: 22.
std::size_t settingsFrameBytes() { return kHeader.size() + 1 + 4; }

// The map's key order makes equal maps give equal text. Nothing is validated here: an entry that
// fails settingsValueValid or settingsEntryFits is written, then dropped on reading.
std::string formatSettingsText(const SettingsMap& entries) {
    std::string out;
    out.reserve(32 + entries.size() * 32);
    out.append(kHeader).push_back('\n');
    for (const auto& [key, entry] : entries) {
        out.push_back(entry.type);
        out.push_back('\t');
        escapeInto(key, &out);
        out.push_back('\t');
        escapeInto(entry.text, &out);
        out.push_back('\n');
    }
    out.append("end\n");
    return out;
}

}  // namespace wisp
