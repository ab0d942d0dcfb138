// gallery [OUT_DIR] [--levels FIRST-LAST]: the characters, the fixtures in every
// state and every screen, played on the headless runner and written as
// screenshots for review by eye (see characters.cpp, fixtures.cpp and
// screens.cpp for what each shot holds). All 51 levels take a minute and a
// half; --levels shoots only some. Its settings go to OUT_DIR, never to the
// player's own file.
#include "gallery.h"

#include "audio/audio_service.h"
#include "core/director.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "render/sprite_frame.h"

#include <cstdio>
#include <filesystem>

void Gallery::shoot(const std::string& set, const std::vector<int>& frames) {
    int at = 0;
    for (int f : frames) {
        runner.runFrames(f - at);
        at = f;
        std::string path = out + "/" + set + "_" + std::to_string(f) + ".png";
        if (!runner.screenshot(path)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), runner.error().c_str());
            ++failures;
        } else {
            std::printf("wrote %s\n", path.c_str());
        }
    }
    clear();
}

bool Gallery::loadSheets(const std::vector<const char*>& sheets) {
    for (const char* sheet : sheets) {
        if (!wisp::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) {
            std::fprintf(stderr, "gallery: cannot load %s (is WOBBET_ASSETS set?)\n", sheet);
            ++failures;
            return false;
        }
    }
    return true;
}

void Gallery::clear() {
    for (auto& hook : beforeClear) hook();
    kept.clear();
    if (scene) scene->removeAllChildren();
}

int main(int argc, char** argv) {
    std::string out = "gallery";
    int firstLevel = 1, lastLevel = 51;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d-%d", &firstLevel, &lastLevel) != 2 || firstLevel > lastLevel) {
                std::fprintf(stderr, "gallery: --levels takes FIRST-LAST, as 1-3\n");
                return 2;
            }
        } else {
            out = a;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    wisp::SettingsStore::shared().setPath(out + "/settings.txt");

    wisp::HeadlessOptions options;
    options.quiet = true;
    wisp::HeadlessRunner runner(options);
    if (!runner.hasDevice()) {
        std::fprintf(stderr, "gallery: no off-screen device: %s\n", runner.error().c_str());
        return 1;
    }
    platform::RecordingHost host;
    platform::ScopedHost installed(&host);

    Gallery g(runner, out);
    wisp::Director::shared().setClearColor({92, 132, 96, 255});
    g.scene = wisp::Scene::create();
    wisp::Director::shared().runWithScene(g.scene.get());
    shootCharacters(g);
    shootFixtures(g);
    shootScreens(g, firstLevel, lastLevel);
    wisp::audio().stopAllEffects();
    wisp::SettingsStore::shared().flush();
    return g.failures ? 1 : 0;
}
