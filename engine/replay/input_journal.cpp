/*
 * Turns a recorded input session into text and back. parseJournal walks the text once, line by
 * line, and moves through four stages: the magic line, header lines, events in frame order, then
 * the end line. After the magic line it skips blank and comment lines, offers each line that is
 * not the end line to parseHeaderLine, and reads what that declines as an event. formatJournal
 * writes the same stages in the same order, so both directions share one verb table and one pair
 * of escape rules. The reader builds its result aside and stops at the first fault.
 */
#include "replay/input_journal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace wisp {

namespace {

struct Verb {
    const char* word;
    InputKind kind;
};

// Both directions use this table: the reader finds a kind by its word, the writer a word by its
// kind. The words are part of the file format, so changing one makes existing journals that hold
// it unreadable. A new InputKind needs a row here before it can be written and read back.
constexpr Verb kVerbs[] = {
    {"began", InputKind::Began},
    {"moved", InputKind::Moved},
    {"ended", InputKind::Ended},
    {"cancelled", InputKind::Cancelled},
    {"back", InputKind::BackKey},
    {"pause", InputKind::PauseKey},
    {"background", InputKind::Background},
    {"foreground", InputKind::Foreground},
    {"host", InputKind::Host},
    {"size", InputKind::WindowSize},
};

const char* verbOf(InputKind kind) {
    for (const Verb& v : kVerbs)
        if (v.kind == kind) return v.word;
    // Reached only for a kind with no row in the table. No row has this word, so the reader
    // refuses such a line as an unknown event.
    return "?";
}

// Decides which events carry `id x y` triples. A touch kind left out here would be refused by the
// reader as soon as its line had fingers.
bool isTouch(InputKind k) {
    return k == InputKind::Began || k == InputKind::Moved || k == InputKind::Ended ||
           k == InputKind::Cancelled;
}

// Settings keys and values may hold any byte; in a journal line spaces, backslashes and control
// bytes are escaped so that a line stays one line and the words stay apart, and '#' so that the
// same header reads in a gesture script.
std::string escape(std::string_view text) {
    std::string out;
    // Unsigned, because where char is signed a byte of 0x80 or more would be negative, pass the `<
    // 0x20` test and be escaped. As it is, UTF-8 text goes through unchanged.
    for (unsigned char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == ' ')
            out += "\\s";
        else if (c < 0x20 || c == 0x7f || c == '#') {  // '#' opens a comment in a gesture script
            // Holds a backslash, an x, two hex digits and the closing NUL. A tab (9) becomes \x09.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

// The inverse of escape. It fails on a lone backslash at the end, an unknown letter after one, or
// \x without two hex digits; `out` then holds only what was read before the fault.
bool unescape(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            *out += c;
            continue;
        }
        if (++i >= text.size()) return false;
        if (text[i] == '\\')
            *out += '\\';
        else if (text[i] == 's')
            *out += ' ';
        else if (text[i] == 'x' && i + 2 < text.size()) {
            unsigned v = 0;
            auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
            // The end pointer must be checked too: for \x4g from_chars succeeds with 4 and stops
            // at the g.
            if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return false;
            *out += static_cast<char>(v);
            // Skips the two digits; the loop's own step then passes the x.
            i += 2;
        } else
            return false;
    }
    return true;
}

// For error messages: a word is cut to its first 40 bytes, so a damaged file with one huge word
// still gives a short message.
std::string quoted(std::string_view word) {
    std::string w(word.substr(0, 40));
    return "\"" + w + (word.size() > 40 ? "...\"" : "\"");
}

}  // namespace

// Positions are compared exactly, with no tolerance, and fingers in their order. Name and size
// count for every kind, including those that do not use them.
bool InputEvent::operator==(const InputEvent& o) const {
    if (frame != o.frame || kind != o.kind || name != o.name || size.width != o.size.width ||
        size.height != o.size.height || touches.size() != o.touches.size())
        return false;
    for (size_t i = 0; i < touches.size(); ++i) {
        if (touches[i].id != o.touches[i].id || touches[i].location.x != o.touches[i].location.x ||
            touches[i].location.y != o.touches[i].location.y)
            return false;
    }
    return true;
}

std::string JournalError::text() const { return "line " + std::to_string(line) + ": " + message; }

// The words are views into `line`, so its text must outlive them. Runs of blanks count as one
// separator and no word is empty, which lets parseJournal look at the front of words[0] once the
// list is known not to be empty.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool parseUnsigned(std::string_view word, uint64_t* out) {
    uint64_t v = 0;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars takes no sign or leading blank for an unsigned value, and reports overflow past
    // 64 bits in `ec`. The pointer check refuses a tail, as in 12x. `out` is left alone on
    // failure.
    if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return false;
    *out = v;
    return true;
}

// `words` must be the result of splitting this very `line`, since the setting branch finds its
// place by pointer distance. A repeated seed, size, start or setting key replaces the earlier
// value, while repeated expect lines add up. After -1 the header may be partly updated and should
// be dropped.
int parseHeaderLine(const std::vector<std::string_view>& words, std::string_view line, JournalHeader* header,
                    std::string* error) {
    if (words.empty()) return 0;
    std::string_view w = words[0];
    if (w == "start") {
        // Takes the rest of the line rather than joining words, so blanks inside the place are
        // kept: "start level 1" gives "level 1". Only blanks can come before the first word, so
        // the first match is the keyword itself.
        size_t at = line.find("start") + 5;
        std::string_view rest = line.substr(at);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.remove_suffix(1);
        if (rest.empty()) {
            *error = "start needs a place (for example \"start level 1\")";
            return -1;
        }
        header->start = std::string(rest);
        return 1;
    }
    if (w == "seed") {
        if (words.size() != 2 || !parseUnsigned(words[1], &header->seed)) {
            *error = "seed needs one whole number";
            return -1;
        }
        return 1;
    }
    if (w == "size") {
        uint64_t width = 0, height = 0;
        if (words.size() != 3 || !parseUnsigned(words[1], &width) || !parseUnsigned(words[2], &height) ||
            width == 0 || height == 0 || width > 16384 || height > 16384) {
            *error = "size needs a width and a height in pixels (1 to 16384)";
            return -1;
        }
        header->windowSize = Size(static_cast<float>(width), static_cast<float>(height));
        return 1;
    }
    if (w == "setting") {
        if (words.size() < 3 || words[1].size() != 1) {
            *error = "setting needs a type letter (b, i or s), a key and a value";
            return -1;
        }
        std::string key, value;
        // The value is everything after the key's word, so it may be empty.
        size_t keyEnd = static_cast<size_t>(words[2].data() + words[2].size() - line.data());
        // For "setting b MuteSound 1" the key ends at offset 19, which leaves " 1" and, once
        // trimmed, "1". With nothing after the key the value is empty.
        std::string_view rest = line.substr(keyEnd);
        // Blanks around the value are the line's layout (columns, a closing comment), never the
        // value: a written value spells its spaces as \s.
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
            rest.remove_suffix(1);
        if (!unescape(words[2], &key) || !unescape(rest, &value)) {
            *error = "setting has a bad escape (\\\\, \\s or \\xHH)";
            return -1;
        }
        // Refused here rather than dropped later by the settings file, unseen.
        if (!settingsValueValid(words[1][0], value)) {
            *error = words[1][0] == 'b' ? "setting b needs 0 or 1" : "setting i needs a whole number";
            return -1;
        }
        // The store refuses these (a long key alone, a file past its size whole): every setting of
        // the run would be lost, so the line is refused here.
        if (key.size() > kMaxSettingsKeyBytes || value.size() > kMaxSettingsValueBytes) {
            *error = key.size() > kMaxSettingsKeyBytes
                         ? "setting key is longer than the " + std::to_string(kMaxSettingsKeyBytes) +
                               " bytes the settings store keeps"
                         : "setting value is longer than the " + std::to_string(kMaxSettingsValueBytes) +
                               " bytes the settings store keeps";
            return -1;
        }
        SettingsEntry entry{words[1][0], value};
        auto old = header->settings.find(key);
        // Zero means that no setting was counted yet, so the file's fixed part is added once. A
        // repeated key adds its new line and takes off the old one: with a count of 100, an old
        // line of 18 and a new one of 20, the result is 102. The old entry must be measured before
        // it is overwritten below.
        if (header->settingsBytes == 0) header->settingsBytes = settingsFrameBytes();
        header->settingsBytes += settingsLineBytes(key, entry);
        if (old != header->settings.end()) header->settingsBytes -= settingsLineBytes(key, old->second);
        if (header->settingsBytes > kMaxSettingsFileBytes) {
            *error = "the settings lines so far take more than the " + std::to_string(kMaxSettingsFileBytes) +
                     " bytes a settings file may hold";
            return -1;
        }
        header->settings[key] = std::move(entry);
        return 1;
    }
    if (w == "expect") {
        if (words.size() < 2) {
            *error = "expect needs at least one token of the closing line (for example outcome=won)";
            return -1;
        }
        for (size_t i = 1; i < words.size(); ++i) header->expect.emplace_back(words[i]);
        return 1;
    }
    return 0;
}

// settingsBytes is not written, as the reader counts it again. Keys and values are escaped, but
// the start text and the expect tokens go out as they are, so each token must be one word without
// blanks to come back as one.
std::string formatHeader(const JournalHeader& h) {
    std::string out;
    // Left out when empty because the reader refuses a start line without a place.
    if (!h.start.empty()) out += "start " + h.start + "\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    // The reader takes whole pixels only, so any fraction is cut off.
    out += "size " + std::to_string(static_cast<long>(h.windowSize.width)) + " " +
           std::to_string(static_cast<long>(h.windowSize.height)) + "\n";
    for (const auto& [key, entry] : h.settings)
        out += std::string("setting ") + entry.type + " " + escape(key) + " " + escape(entry.text) + "\n";
    if (!h.expect.empty()) {
        out += "expect";
        for (const std::string& t : h.expect) out += " " + t;
        out += "\n";
    }
    return out;
}

// `out` is assigned only on success, and `error` is written only on failure.
bool parseJournal(std::string_view text, Journal* out, JournalError* error) {
    Journal j;
    int lineNo = 0;
    bool sawMagic = false, sawEvent = false, sawEnd = false;
    // Captures lineNo by reference, so a message carries the line being read at the moment of the
    // fault.
    auto fail = [&](std::string message) {
        error->line = lineNo;
        error->message = std::move(message);
        return false;
    };
    TextLines lines(text);
    for (std::string_view line; lines.next(line);) {
        lineNo = lines.number();
        if (line.find('\0') != std::string_view::npos) return fail("holds a NUL byte: not a text file");
        // Raw control bytes would not survive a write and a read (a trailing CR is taken as a
        // line ending); values that need them are escaped.
        for (char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail("holds a control byte: not a text file");
        auto words = splitWords(line);
        if (!sawMagic) {
            // Checked before the exact comparison so that another version gets its own message.
            // "wobbet-journal 2" is reported as a version, while a doubled space before the 1
            // fails the comparison below.
            if (words.size() == 2 && words[0] == "wobbet-journal" && words[1] != "1")
                return fail("journal version " + quoted(words[1]) + " is not known (this program reads 1)");
            if (line != kJournalMagic)
                return fail("not an input journal: the first line must be \"wobbet-journal 1\"");
            sawMagic = true;
            continue;
        }
        // A # counts only at the start of the first word; after an event it would be read as one
        // more argument. Blank and comment lines may also follow the end line.
        if (words.empty() || words[0].front() == '#') continue;
        if (sawEnd) return fail("nothing may follow the end line");
        if (words[0] == "end") {
            uint64_t n = 0;
            if (words.size() != 2 || !parseUnsigned(words[1], &n)) return fail("end needs the frame count");
            // An event stamped with the end frame itself is accepted: with a last event at 900,
            // "end 900" passes and "end 899" does not.
            if (!j.events.empty() && n < j.events.back().frame)
                return fail("end " + std::to_string(n) + " comes before the last event's frame " +
                            std::to_string(j.events.back().frame));
            j.endFrame = n;
            sawEnd = true;
            continue;
        }
        std::string headerError;
        // Tried before the event reading. The first word tells the two uses of "size" apart: "size
        // 960 640" is a header line, "520 size 1280 800" an event.
        int header = parseHeaderLine(words, line, &j.header, &headerError);
        if (header < 0) return fail(headerError);
        if (header > 0) {
            if (sawEvent)
                return fail(std::string(words[0]) + " belongs in the header, before the first event");
            continue;
        }
        InputEvent e;
        if (!parseUnsigned(words[0], &e.frame))
            return fail("expected a frame number or a header line, found " + quoted(words[0]));
        // Equal frames are allowed, so several events may arrive before one frame; they keep their
        // order in the file.
        if (!j.events.empty() && e.frame < j.events.back().frame)
            return fail("frame " + std::to_string(e.frame) + " goes back before frame " +
                        std::to_string(j.events.back().frame));
        if (words.size() < 2) return fail("frame " + std::to_string(e.frame) + " has no event");
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (words[1] == v.word) verb = &v;
        if (!verb) return fail("unknown event " + quoted(words[1]));
        e.kind = verb->kind;
        size_t args = words.size() - 2;
        if (isTouch(e.kind)) {
            // "120 began 0 212.5 160" has three arguments, one finger; two fingers take six.
            if (args == 0 || args % 3 != 0) return fail(std::string(verb->word) + " needs fingers as id x y");
            for (size_t i = 2; i < words.size(); i += 3) {
                uint64_t id = 0;
                TouchInput t;
                // The upper bound also ensures that the id fits the int it is cast to below.
                if (!parseUnsigned(words[i], &id) || id > 1000)
                    return fail("bad finger id " + quoted(words[i]));
                if (!parseFloat(words[i + 1], &t.location.x) || !parseFloat(words[i + 2], &t.location.y))
                    return fail("bad position for finger " + std::to_string(id));
                t.id = static_cast<int>(id);
                e.touches.push_back(t);
            }
        } else if (e.kind == InputKind::Host) {
            if (args != 1) return fail("host needs the notification's name");
            e.name = std::string(words[2]);
        } else if (e.kind == InputKind::WindowSize) {
            uint64_t w = 0, h = 0;
            if (args != 2 || !parseUnsigned(words[2], &w) || !parseUnsigned(words[3], &h) || w == 0 ||
                h == 0 || w > 16384 || h > 16384)
                return fail("size needs a width and a height in pixels (1 to 16384)");
            e.size = Size(static_cast<float>(w), static_cast<float>(h));
        } else if (args != 0) {
            return fail(std::string(verb->word) + " takes nothing more");
        }
        sawEvent = true;
        j.events.push_back(std::move(e));
    }
    // Reached only when the text has no lines at all, since any first line either sets the flag or
    // fails. No line was counted, so the number is set to 1.
    if (!sawMagic) {
        lineNo = 1;
        return fail("empty file: not an input journal");
    }
    if (!sawEnd) {
        ++lineNo;
        return fail("cut short: no \"end N\" line");
    }
    *out = std::move(j);
    return true;
}

// Events are written in the order given, so they must already be in frame order, and endFrame must
// not be below the last one, for the reader to take the text.
std::string formatJournal(const Journal& j) {
    std::string out(kJournalMagic);
    out += "\n" + formatHeader(j.header);
    for (const InputEvent& e : j.events) {
        out += std::to_string(e.frame) + " " + verbOf(e.kind);
        for (const TouchInput& t : e.touches)
            out += " " + std::to_string(t.id) + " " + formatFloat(t.location.x) + " " +
                   formatFloat(t.location.y);
        // Written without escaping, so the name must be a single word with no blanks or control
        // bytes to be read back.
        if (e.kind == InputKind::Host) out += " " + e.name;
        if (e.kind == InputKind::WindowSize)
            out += " " + std::to_string(static_cast<long>(e.size.width)) + " " +
                   std::to_string(static_cast<long>(e.size.height));
        out += "\n";
    }
    out += "end " + std::to_string(j.endFrame) + "\n";
    return out;
}

}  // namespace wisp
