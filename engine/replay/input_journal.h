// The input journal: every input a session received, stamped with the frame
// it arrived before, in a small text format (docs/replays.md).
//
//   wobbet-journal 1
//   start level 1
//   seed 1
//   size 960 640
//   setting b MuteSound 1
//   expect outcome=won stars=3
//   120 began 0 212.5 160
//   124 moved 0 214 158.25
//   126 ended 0 214 158.25
//   300 back
//   310 background
//   400 foreground
//   500 host video-finished
//   520 size 1280 800
//   end 900
//
// Header lines come first: where play starts (`start`, free text the program
// reads), the random seed, the window size in pixels, the settings store as it
// was at the start (one `setting` per key), and the tokens the closing line of
// a replay must hold (`expect`). Each event line starts with its frame number:
// the number of frames run before it arrived. Frames never go backwards.
// Touches list one or more fingers as `id x y` in design points; numbers are
// written in their shortest exact form, so a journal read back is the same
// journal. The closing `end N` gives the frames the session ran; a file
// without it was cut short. `#` starts a comment line.
#pragma once

#include "base/geometry.h"
#include "core/touch_dispatcher.h"
#include "io/number_text.h"
#include "io/settings_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wisp {

/// The lines of a text one by one, without their "\n" or "\r\n", numbered from 1: what both
/// the journal and the gesture-script readers walk.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    /// The next line into `line`; false after the last one.
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t nl = text_.find('\n', pos_);
        line = text_.substr(pos_, nl == std::string_view::npos ? text_.size() - pos_ : nl - pos_);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    /// The number of the line `next` gave last.
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

enum class InputKind {
    Began,
    Moved,
    Ended,
    Cancelled,
    BackKey,
    PauseKey,
    Background,
    Foreground,
    Host,
    WindowSize
};

struct InputEvent {
    uint64_t frame = 0;
    InputKind kind = InputKind::BackKey;
    std::vector<TouchInput> touches;  ///< the four touch kinds
    std::string name;                 ///< Host: the notification's name
    Size size;                        ///< WindowSize: pixels

    bool operator==(const InputEvent& o) const;
};

/// What a session starts from, shared by journals and gesture scripts.
struct JournalHeader {
    std::string start;                ///< where play starts, in the program's words; empty: its default
    uint64_t seed = 1;                ///< the shared random source's seed
    Size windowSize{960, 640};        ///< pixels
    SettingsMap settings;             ///< the settings store at the start
    std::vector<std::string> expect;  ///< tokens the closing line must hold
    std::size_t settingsBytes = 0;    ///< the reader's count of what `settings` takes in a settings file
};

struct Journal {
    JournalHeader header;
    std::vector<InputEvent> events;
    uint64_t endFrame = 0;  ///< frames the session ran
};

/// Where a journal went wrong: the 1-based line and what is wrong there.
struct JournalError {
    int line = 0;
    std::string message;
    /// "line N: message"
    std::string text() const;
};

/// The first line of every journal.
inline constexpr std::string_view kJournalMagic = "wobbet-journal 1";

/// Reads a whole journal; false with the first fault in `error`.
bool parseJournal(std::string_view text, Journal* out, JournalError* error);
/// The text of `journal` (parseJournal gives it back unchanged).
std::string formatJournal(const Journal& journal);

/// Header lines, as gesture scripts share them. Returns 1 when `words` was a header line and was
/// taken, 0 when it is no header line, -1 when it is one but malformed (`error` says why).
int parseHeaderLine(const std::vector<std::string_view>& words, std::string_view line, JournalHeader* header,
                    std::string* error);
/// The header's lines, each ending in a newline (no magic line).
std::string formatHeader(const JournalHeader& header);

/// Splits a line at spaces and tabs.
std::vector<std::string_view> splitWords(std::string_view line);
/// A non-negative integer in full; false for anything else.
bool parseUnsigned(std::string_view word, uint64_t* out);

}  // namespace wisp
