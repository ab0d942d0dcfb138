/*
 * Keeps the program's options and call forms in two constant tables and renders them twice:
 * usageText() as plain text wrapped at 80 columns, manPage() as roff. Both walk the tables from
 * first row to last, so the order of the rows is the order a reader sees. Plain text goes through
 * appendWrapped(), which tracks the output column; the manual's table text goes through roff() or
 * roffOptions(), which escape it. No state is kept between calls, so they need no order.
 */
#include "options.h"

#include <array>

namespace desktop {

namespace {

// The row count is spelled out and changes with the rows: too many rows do not compile, and too
// few would leave a last entry of null pointers, which the loops below read as strings. Help is
// plain text here; roff() escapes it for the manual.
constexpr std::array<OptionDoc, 18> kOptions = {{
    {"--help", "", "Print this help and exit."},
    {"--version", "", "Print the game's version and exit."},
    {"--fullscreen", "", "Start in fullscreen (F11 toggles it)."},
    {"--level", "N",
     "Open level N (1 to 51, as the stage maps count them) directly, through its level class (as "
     "--start level N). A level whose map is missing says so and opens its stage map instead."},
    {"--start", "WHERE",
     "Open a screen directly: boot, menu, map N (a stage map, 1 to 5) or level N (through its level "
     "class)."},
    {"--language", "LOCALE",
     "The locale whose texts and pictures to show (zh_TW, zh_CN, ko, ja, en...; by default the "
     "locale of LC_ALL, LC_MESSAGES or LANG)."},
    {"--assets", "DIR", "Read the game's assets from DIR instead of the installed ones."},
    {"--settings", "FILE",
     "Keep progress in FILE instead of the player's own settings file; scores and achievements "
     "are kept beside it. Replays and headless starts keep to a private settings file."},
    {"--headless", "", "Run with no window, at a fixed 1/60 s step."},
    {"--screenshot", "PATH", "Save the last frame of a headless run as a PNG."},
    {"--frames", "N", "Run N frames headless (120 by default)."},
    {"--no-render", "", "Headless without drawing (faster; no screenshot)."},
    {"--replay", "FILE",
     "Play a journal or a gesture script back (headless as fast as it goes, in a window at normal "
     "speed), ending with one line giving the outcome and a hash of the game state."},
    {"--record", "FILE", "Write the journal of the session played."},
    {"--check", "", "The replay file must state an expected outcome (for tests)."},
    {"--max-frames", "N",
     "Stop a replay after N frames (2000000 by default), closing with stopped=limit; a journal "
     "ending later is refused."},
    {"--max-seconds", "S", "Stop a headless replay after S seconds of wall time (3600 by default)."},
    {"--sample", "", "Show the engine's sample screen instead of the game."},
}};

// usageText() starts each form at column 14 with an indent of 21, so a form's first word needs at
// least 8 characters: "[--level" ends at column 22, past the indent, and the next word then gets
// its space.
constexpr std::array<const char*, 5> kSynopsis = {{
    "[--level N] [--fullscreen] [--assets DIR] [--settings FILE] [--language LOCALE]",
    "--headless [--screenshot PATH] [--frames N] [--start WHERE | --level N]",
    "[--headless] [--start WHERE] [--replay FILE] [--record FILE] [--no-render] [--check]",
    "[--headless] --replay FILE [--max-frames N] [--max-seconds S]",
    "--sample [--headless ...]",
}};

// Appends `text` wrapped to `width` columns, every line after the first indented by `indent`.
void appendWrapped(std::string& out, std::string_view text, size_t column, size_t indent, size_t width) {
    // `column` says where the text already in `out` ends. A column not past the indent is taken to
    // mean that no word stands on the line yet, so no space is added.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        // The 1 is the joining space, so a line may fill the width exactly: at width 80, column 74
        // takes a word of 5 and breaks before one of 6. A word too long for a line goes out whole.
        if (column > indent && column + 1 + word.size() > width) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        start = end + 1;
    }
    out += '\n';
}

// roff: a hyphen is a minus sign only when written "\-"; a line may not start with '.' or '\''.
std::string roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '-' || c == '\\') out += '\\';
        out += c;
    }
    // The "\&" prints nothing but keeps the dot or quote from coming first, where roff would read
    // a request. Only the start of `text` is examined, so this does not cover a line break inside
    // it.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A synopsis or option line: option names bold, their values italic.
std::string roffOptions(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        // Brackets are set apart from the styled core: "[--level" gives a plain "[" and a bold
        // name, "N]" an italic N and a plain "]". A word such as "...]" has an empty core and
        // stays unstyled.
        size_t lead = 0;
        while (lead < word.size() && (word[lead] == '[' || word[lead] == '|')) ++lead;
        size_t tail = word.size();
        while (tail > lead && (word[tail - 1] == ']' || word[tail - 1] == '.')) --tail;
        std::string_view core = word.substr(lead, tail - lead);
        if (!out.empty()) out += ' ';
        out += roff(word.substr(0, lead));
        if (core.starts_with("--"))
            out += "\\fB" + roff(core) + "\\fR";
        else if (!core.empty() && core != "|")
            out += "\\fI" + roff(core) + "\\fR";
        else
            out += roff(core);
        out += roff(word.substr(tail));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::span<const OptionDoc> optionTable() { return kOptions; }

std::span<const char* const> synopsisLines() { return kSynopsis; }

std::string usageText() {
    std::string out;
    for (size_t i = 0; i < kSynopsis.size(); ++i) {
        // Both leads are 14 characters long, the column handed to appendWrapped() below.
        const char* lead = i == 0 ? "usage: wobbet " : "       wobbet ";
        out += lead;
        appendWrapped(out, kSynopsis[i], 14, 21, 80);
    }
    constexpr size_t kHelpColumn = 24;
    for (const OptionDoc& o : kOptions) {
        std::string head = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
        out += head;
        size_t column = head.size();
        // At least two spaces part an option from its help: a head of 22 columns still shares the
        // line, while one of 23 sends the help to the next line, where column 0 yields the full 24
        // spaces.
        if (column + 2 > kHelpColumn) {
            out += '\n';
            column = 0;
        }
        out.append(kHelpColumn - column, ' ');
        appendWrapped(out, o.help, kHelpColumn, kHelpColumn, 80);
    }
    return out;
}

std::string manPage(std::string_view version) {
    std::string out;
    // The version lands inside a quoted argument and roff() leaves double quotes as they are, so
    // it must not contain one.
    out += ".TH WOBBET 6 \"\" \"wobbet " + roff(version) + "\" \"Games\"\n";
    out += ".SH NAME\nwobbet \\- Wobbet Adventure, a top\\-down stealth and puzzle game\n";
    // Hyphenation and right-hand justification are off for the synopsis, and the .hy and .ad b
    // after the loop restore them for the prose.
    out += ".SH SYNOPSIS\n.nh\n.ad l\n";
    for (const char* line : kSynopsis) out += ".B wobbet\n" + roffOptions(line) + "\n.br\n";
    out += ".hy\n.ad b\n";
    // This prose is roff already and does not pass through roff(), so a hyphen typed here needs
    // its own backslash.
    out +=
        ".SH DESCRIPTION\n"
        "A hero who walks where you tap and throws balls, enemies that see and hear, traps, "
        "gates, bridges, teleports, stars and a boss, over fifty\\-one levels on five stage maps.\n"
        ".PP\n"
        "The left mouse button is the first finger; the right button, or Ctrl with the left "
        "button, is a second finger; the mouse wheel pinches. Escape is the back key: pressed "
        "twice within two seconds, it saves and quits. P pauses a level, F11 toggles "
        "fullscreen.\n";
    out += ".SH OPTIONS\n";
    // .TP takes the next line as the tag and the text after it as the indented body, so name and
    // value share one line and the help starts another.
    for (const OptionDoc& o : kOptions) {
        out += ".TP\n\\fB" + roff(o.name) + "\\fR";
        if (*o.value) out += " \\fI" + roff(o.value) + "\\fR";
        out += "\n" + roff(o.help) + "\n";
    }
    out +=
        ".SH ENVIRONMENT\n"
        ".TP\n.B WOBBET_ASSETS\nThe asset folder, when \\fB\\-\\-assets\\fR is not given.\n"
        ".TP\n.B WOBBET_SETTINGS\nThe settings file, when \\fB\\-\\-settings\\fR is not given.\n"
        ".TP\n.B XDG_DATA_HOME\nWhere the player's folder is (by default \\fI~/.local/share\\fR).\n";
    out +=
        ".SH FILES\n"
        ".TP\n.I $XDG_DATA_HOME/wobbet/settings.txt\n"
        "The player's progress; \\fIhost\\-records.txt\\fR beside it holds the scores and "
        "achievements. Removing the game leaves them in place.\n";
    return out;
}

}  // namespace desktop
