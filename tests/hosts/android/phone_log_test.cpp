// The phone library's log lines: to the system log's writer when the library
// that has it can be opened (a stand-in liblog here), and otherwise, as on
// Linux and in the JVM tests, to stderr as before.
#include "phone_log.h"

#include "base/log.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Take = void (*)(std::vector<std::string>*);

std::vector<std::string> systemLogLines() {
    std::vector<std::string> lines;
    void* fake = dlopen(FAKE_LIBLOG, RTLD_NOW | RTLD_NOLOAD);
    if (!fake) return lines;
    if (auto take = reinterpret_cast<Take>(dlsym(fake, "fake_log_take"))) take(&lines);
    dlclose(fake);
    return lines;
}

TEST(PhoneLog, LinesGoToTheSystemLogWhereItIsAndToStderrElsewhere) {
    struct Case {
        const char* name;
        const char* library;
        bool found;
    };
    const Case cases[] = {
        {"no such library", "libwobbet-no-such-log.so", false},
        {"a library without the writer", "libm.so.6", false},
        {"the system log", FAKE_LIBLOG, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(android::sendLogToSystemLog(c.library), c.found);
        wisp::LogCapture capture;
        testing::internal::CaptureStderr();
        wisp::logLine("wobbet: started on a %dx%d surface", 960, 640);
        wisp::logAssert(false, "'Objects' object group not found");
        const std::string stderrText = testing::internal::GetCapturedStderr();
        // Tests read the lines back wherever they went.
        EXPECT_EQ(capture.lines().size(), 2u);
        if (c.found) {
            EXPECT_EQ(stderrText, "");
            EXPECT_EQ(systemLogLines(),
                      (std::vector<std::string>{"4 wobbet wobbet: started on a 960x640 surface",
                                                "5 wobbet Assert failed: 'Objects' object group not found"}));
        } else {
            EXPECT_EQ(
                stderrText,
                "wobbet: started on a 960x640 surface\nAssert failed: 'Objects' object group not found\n");
        }
    }
    // Let go, the lines are on stderr again.
    android::sendLogToStderr();
    testing::internal::CaptureStderr();
    wisp::logLine("wobbet: back on stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "wobbet: back on stderr\n");
    EXPECT_TRUE(systemLogLines().empty());
}

}  // namespace
