// The desktop program's options as one table: `--help` prints it and the build turns it into the
// manual page (wobbet.6), so the two never disagree. main.cpp and replay_command.cpp parse them;
// a new option goes into both the parser and this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace desktop {

struct OptionDoc {
    const char* name;   // "--level"
    const char* value;  // "N", or "" for a switch
    const char* help;   // one sentence or a few, plain text
};

/// Every option the program takes, in the order the help lists them.
std::span<const OptionDoc> optionTable();
/// The ways to call the program, each without the leading "wobbet ".
std::span<const char* const> synopsisLines();

/// The text `--help` prints: the synopsis and every option, wrapped to 80 columns.
std::string usageText();
/// The manual page in roff (man(7)) for section 6, naming `version` in its footer.
std::string manPage(std::string_view version);

}  // namespace desktop
