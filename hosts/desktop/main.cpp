// The desktop program: a window by default, or --headless --screenshot PATH [--frames N].
#include "backend/desktop_host.h"
#include "backend/headless_runner.h"
#include "sample_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int runHeadless(wisp::Application& app, const std::string& screenshot, int frames) {
    wisp::HeadlessOptions options;
    wisp::HeadlessRunner runner(options);
    if (!runner.hasDevice()) {
        std::fprintf(stderr, "wobbet: no off-screen device: %s\n", runner.error().c_str());
        return 1;
    }
    if (!runner.launch(app)) {
        std::fprintf(stderr, "wobbet: start-up failed\n");
        return 1;
    }
    runner.runFrames(frames);
    if (!screenshot.empty() && !runner.screenshot(screenshot)) {
        std::fprintf(stderr, "wobbet: cannot write the screenshot: %s\n", runner.error().c_str());
        return 1;
    }
    std::printf("wobbet: ran the sample screen headless for %d frames at %dx%d; screenshot: %s\n", frames,
                options.width, options.height, screenshot.empty() ? "(none asked for)" : screenshot.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string screenshot;
    int frames = 120;
    wisp::DesktopOptions window;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--headless")
            headless = true;
        else if (a == "--screenshot" && hasValue)
            screenshot = argv[++i];
        else if (a == "--frames" && hasValue)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--fullscreen")
            window.fullscreen = true;
        else if (a == "--help") {
            std::printf("usage: wobbet [--fullscreen] | --headless [--screenshot PATH] [--frames N]\n");
            return 0;
        }
    }
    wobbet::SampleApplication app;
    return headless ? runHeadless(app, screenshot, frames) : wisp::runDesktop(app, window);
}
