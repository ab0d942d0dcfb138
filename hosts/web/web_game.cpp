#include "web_game.h"

#include "web_audio.h"
#include "web_storage.h"

#include "app/game_application.h"
#include "backend/app_lifecycle.h"
#include "backend/gles_device.h"
#include "backend/sdl_text.h"
#include "base/log.h"
#include "base/random.h"
#include "core/director.h"
#include "desktop/desktop_host.h"
#include "desktop/movie_card.h"
#include "desktop/quit_guard.h"
#include "io/asset_locator.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "render/texture.h"
#include "scenes/language.h"
#include "scenes/navigation.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>

namespace web {

using wisp::logLine;

namespace {

// The game's links open their web addresses in a new tab; the table (and its check) is the desktop's.
bool openLink(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const std::string& page = argv.back();
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, page.c_str());
    return true;
}

}  // namespace

WebGame& WebGame::shared() {
    // Never destroyed: the page goes away under the game.
    static WebGame* game = new WebGame;
    return *game;
}

WebGame::WebGame() = default;
WebGame::~WebGame() = default;

bool WebGame::start(int width, int height, const std::string& assetRoot, const std::string& dataDir,
                    const std::string& locale) {
    std::string why;
    device_ = wisp::GlesDevice::create(width, height, &why);
    if (!device_) {
        logLine("wobbet: no WebGL device (%s); the game is not started", why.c_str());
        return false;
    }
    wisp::Director& director = wisp::Director::shared();
    director.reset();
    director.setDevice(device_.get());
    director.setWindowSize(wisp::Size(static_cast<float>(width), static_cast<float>(height)));
    wisp::AssetLocator::shared().setRoot(assetRoot);
    wisp::SettingsStore::shared().setPath(dataDir + "/settings.txt");
    language::setLocale(language::localeText(locale));
    wisp::Random::shared().seed(
        seed_ ? seed_ : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    wisp::TextureCache::shared().setDecodeThreads(0);  // no threads in the page (web_game.h)
    text_ = std::make_unique<wisp::SdlTextRenderer>();
    wisp::setTextRenderer(text_.get());
    wisp::setAudioService(std::make_unique<WebAudio>());

    // The desktop's services: records beside the settings, the titled movie card.
    host_ = std::make_unique<platform::DesktopHost>(dataDir, openLink);
    quitGuard_ = std::make_unique<platform::QuitGuard>([] {
        // A page cannot quit: saved, and back to the title.
        wisp::SettingsStore::shared().flush();
        if (wisp::Scene* menu = navigation::menuScene()) wisp::Director::shared().replaceScene(menu);
    });
    host_->setBackKeyHandler([this] { quitGuard_->backPressed(); });
    installed_ = std::make_unique<platform::ScopedHost>(host_.get());
    movieCard_ = std::make_unique<platform::MovieCard>(*host_);

    app_ = std::make_unique<GameApplication>();
    app_->setFrameHook([this](float dt) {
        host_->update(dt);
        movieCard_->sync();
    });
    lifecycle_ = std::make_unique<wisp::AppLifecycle>(*app_);
    app_->launch();
    logLine("wobbet: started on a %dx%d canvas", width, height);
    return true;
}

void WebGame::frame(double now) {
    if (!started()) return;
    // Hidden, or on the first screen while the rest of the assets load: the time is not play.
    if (hidden_ || (steps_ >= 1 && !EM_ASM_INT({ return Module.wobbetAssetsReady ? 1 : 0; }))) {
        last_ = now;
        return;
    }
    if (last_ < 0) last_ = now - kStep * 1000.0;
    owed_ += (now - last_) / 1000.0;
    last_ = now;
    int steps = static_cast<int>(owed_ / kStep);
    if (steps > kMostStepsPerFrame) {
        steps = kMostStepsPerFrame;
        owed_ = 0;
    } else {
        owed_ -= steps * kStep;
    }
    // A few microseconds of the browser's rounding must not skip a frame at 60 Hz.
    if (steps == 0 && owed_ > kStep * 0.9) {
        steps = 1;
        owed_ = 0;
    }
    wisp::Director& director = wisp::Director::shared();
    if (holdAt_ > 0) steps = std::min<long long>(fast_, holdAt_ - static_cast<long long>(steps_));
    for (int i = 0; i < steps; ++i) {
        // The page's tests feed their input events here, before the frame they are due in.
        EM_ASM(
            {
                if (Module.wobbetBeforeFrame) Module.wobbetBeforeFrame($0);
            },
            static_cast<double>(director.getFrameCount()));
        const double began = emscripten_get_now();
        director.mainLoop(kStep);
        busyMs_ += emscripten_get_now() - began;
        ++timedSteps_;
        if (steps_ == 0) EM_ASM({ Module.wobbetFirstFrameAt = performance.now(); });
        noteOutcome();
        wisp::SettingsStore::shared().endFrame();
        ++steps_;
    }
    storage::afterFrame();
}

void WebGame::resize(int width, int height) {
    if (!started() || width <= 0 || height <= 0) return;
    device_->setOutputSize(width, height);
    wisp::Director::shared().setWindowSize(wisp::Size(static_cast<float>(width), static_cast<float>(height)));
}

void WebGame::touches(wisp::TouchPhase phase, const std::vector<WebTouch>& fingers) {
    if (!started()) return;
    // As on the phone: whole gestures only (a press begun outside the canvas has no start), and a
    // finger that comes down in a bar beside the game touches nothing until it lifts.
    std::vector<wisp::HostFinger> reported;
    reported.reserve(fingers.size());
    for (const WebTouch& t : fingers) reported.push_back({t.id, wisp::Vec2(t.x, t.y)});
    fingers_.dispatch(phase, reported);
}

const wisp::Node* WebGame::quitLine() const { return quitGuard_ ? quitGuard_->line() : nullptr; }

void WebGame::backKey() {
    if (started()) wisp::Director::shared().dispatchBackKey();  // a showing movie card takes it
}

void WebGame::visibility(bool visible) {
    if (!started() || visible == !hidden_) return;
    hidden_ = !visible;
    if (hidden_) {
        lifecycle_->enterBackground();
        storage::afterFrame();  // the flushed settings reach the browser's storage now
    } else {
        lifecycle_->enterForeground();
    }
}

void WebGame::contextLost() {
    if (!started() || lost_) return;
    logLine("wobbet: the WebGL context is lost; nothing is drawn until the browser restores it");
    lost_ = true;
    device_->abandonContext();
    wisp::Director::shared().setDrawing(false);
}

void WebGame::contextRestored() {
    if (!started() || !lost_) return;
    std::string why;
    if (!device_->remakeContext(&why)) {
        logLine("wobbet: the game cannot draw on the restored WebGL context (%s)", why.c_str());
        return;
    }
    wisp::Director::shared().setDrawing(true);
    const std::size_t held = wisp::TextureCache::shared().size();
    const std::size_t made = wisp::TextureCache::shared().remakeDeviceTextures();
    lost_ = false;
    logLine(
        "wobbet: the WebGL context is back: %zu textures are read again as they are drawn, %zu others made "
        "again",
        held, made > held ? made - held : 0);
}

}  // namespace web
