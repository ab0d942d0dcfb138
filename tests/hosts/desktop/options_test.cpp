#include "desktop/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string roffName(std::string name) {
    std::string out;
    for (char c : name) {
        if (c == '-') out += '\\';
        out += c;
    }
    return out;
}

// --help and the manual page come from one table: an option missing from either, or text that
// roff would take for a request or a hyphen it would break, is a fault.
TEST(OptionTable, HelpAndManualPageListEveryOption) {
    const std::string usage = desktop::usageText();
    const std::string man = desktop::manPage("9.8");
    for (const desktop::OptionDoc& o : desktop::optionTable()) {
        EXPECT_NE(usage.find(std::string("  ") + o.name), std::string::npos) << o.name;
        EXPECT_NE(man.find(".TP\n\\fB" + roffName(o.name) + "\\fR"), std::string::npos) << o.name;
    }
    EXPECT_NE(man.find(".TH WOBBET 6 \"\" \"wobbet 9.8\""), std::string::npos);
}

TEST(OptionTable, ManualPageTextIsSafeRoff) {
    std::istringstream lines(desktop::manPage("1.0"));
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '-') {
                EXPECT_TRUE(i > 0 && line[i - 1] == '\\') << "line " << n << ": " << line;
            }
        }
        if (line.starts_with("'")) ADD_FAILURE() << "line " << n << " starts a request: " << line;
    }
}

TEST(OptionTable, HelpFitsEightyColumns) {
    std::istringstream lines(desktop::usageText());
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
