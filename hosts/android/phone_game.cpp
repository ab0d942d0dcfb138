#include "phone_game.h"

#include "jni_audio.h"

#include "app/game_application.h"
#include "backend/app_lifecycle.h"
#include "backend/finger_gate.h"
#include "backend/gles_device.h"
#include "backend/sdl_text.h"
#include "base/log.h"
#include "base/random.h"
#include "core/director.h"
#include "io/asset_locator.h"
#include "io/settings_store.h"
#include "render/label.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "scenes/language.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace android {

using wisp::logLine;

namespace {
// A longer gap (the GL thread stalled, a debugger) counts as this much play.
constexpr float kLongestStep = 0.1f;
}  // namespace

PhoneGame& PhoneGame::shared() {
    // Never destroyed: the process ends under the game, and its GL context is gone by then.
    static PhoneGame* game = new PhoneGame;
    return *game;
}

PhoneGame::PhoneGame() = default;
PhoneGame::~PhoneGame() = default;

bool PhoneGame::start(const StartRequest& r) {
    if (started()) {
        // The host's surface was made again: on a new context when the old one went.
        if (!device_->ownsCurrentContext() && !remakeContext()) return false;
        logLine("wobbet: already started; taking the surface size %dx%d", r.width, r.height);
        surfaceChanged(r.width, r.height);
        return true;
    }
    if (r.width <= 0 || r.height <= 0) {
        logLine("wobbet: cannot start on a %dx%d surface", r.width, r.height);
        return false;
    }
    std::error_code ec;
    // The error_code form keeps is_directory() from throwing; a path that cannot be examined
    // counts as no folder.
    if (r.assetRoot.empty() || !std::filesystem::is_directory(r.assetRoot, ec)) {
        logLine("wobbet: the asset root '%s' is not a folder; the game is not started", r.assetRoot.c_str());
        return false;
    }
    if (r.settingsFile.empty()) {
        logLine("wobbet: no settings file given; the game is not started");
        return false;
    }
    std::string why;
    device_ = wisp::GlesDevice::create(r.width, r.height, &why);
    if (!device_) {
        logLine("wobbet: no OpenGL ES 2 device (%s); the game is not started", why.c_str());
        return false;
    }

    wisp::Director& director = wisp::Director::shared();
    director.reset();
    director.setDevice(device_.get());
    director.setWindowSize(wisp::Size(static_cast<float>(r.width), static_cast<float>(r.height)));
    wisp::AssetLocator::shared().setRoot(r.assetRoot);
    wisp::SettingsStore::shared().setPath(r.settingsFile);
    language::setLocale(language::localeText(r.locale));
    // A seed given beforehand is used as it stands; otherwise the steady clock's tick count
    // serves, so that runs differ.
    wisp::Random::shared().seed(
        seedGiven_ ? seed_
                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    text_ = std::make_unique<wisp::SdlTextRenderer>();
    // The engine gets a plain pointer while text_ keeps ownership; the audio service below is
    // handed over whole.
    wisp::setTextRenderer(text_.get());
    wisp::setAudioService(std::make_unique<JniAudio>());

    app_ = std::make_unique<GameApplication>();
    lifecycle_ = std::make_unique<wisp::AppLifecycle>(*app_);
    // Launched only now, with the device, assets, settings, locale, text and sound in place.
    app_->launch();
    // A process that exits (System.exit) destroys the engine's singletons in the reverse order
    // of their making; the scenes must go first, while the caches they use are still there, so
    // the tear-down is registered after every one of them exists.
    (void)wisp::SpriteFrameCache::shared();
    (void)wisp::TextureCache::shared();
    (void)wisp::AutoreleasePool::current();
    static bool tearDownRegistered = false;
    // The flag keeps this to one registration per process. The lambda captures nothing because
    // atexit() takes a plain function pointer; it can still reach the game then, since shared()
    // never destroys it.
    if (!tearDownRegistered) std::atexit([] { PhoneGame::shared().tearDown(); });
    tearDownRegistered = true;
    logLine("wobbet: started on a %dx%d surface with the assets in %s", r.width, r.height,
            r.assetRoot.c_str());
    return true;
}

void PhoneGame::reportLostContext() {
    // Logs once per loss: the flag stays set until remakeContext() succeeds, and a failed remake
    // comes through here too.
    if (!contextLost_)
        logLine(
            "wobbet: the GL context the game started on is gone, and its textures with it; nothing is "
            "drawn until the host makes its surface again");
    contextLost_ = true;
    device_->abandonContext();                   // no GL call into a context that is not ours
    wisp::Director::shared().setDrawing(false);  // play goes on; frames are not drawn
}

bool PhoneGame::remakeContext() {
    const auto begin = std::chrono::steady_clock::now();
    std::string why;
    if (!device_->remakeContext(&why)) {
        logLine("wobbet: the game cannot draw on the new GL context (%s)", why.c_str());
        reportLostContext();
        return false;
    }
    wisp::Director& director = wisp::Director::shared();
    director.setDrawing(true);  // before the textures: measured-only ones get their pixels too
    const std::size_t held = wisp::TextureCache::shared().size();
    const std::size_t made = wisp::TextureCache::shared().remakeDeviceTextures();
    contextLost_ = false;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // The counts are unsigned, so the subtraction is guarded: 40 held and 45 made gives 5 others,
    // while 40 held and 30 made gives 0 instead of wrapping to a huge number.
    logLine(
        "wobbet: the GL context was made again in %.0f ms: %zu textures of the cache are read again as they "
        "are drawn, %zu others made again",
        ms, held, made > held ? made - held : 0);
    return true;
}

void PhoneGame::tearDown() {
    if (!started()) return;
    // Textures and the device are released below, and that must not send GL calls into a context
    // that is lost or not current, so the device lets go of it first.
    if (contextLost_ || !device_->ownsCurrentContext()) device_->abandonContext();
    // The JVM is going away: no more Java calls, sound included.
    wisp::setAudioService(nullptr);
    // No later drawFrame() will call endFrame(), so the settings are flushed here.
    wisp::SettingsStore::shared().flush();
    wisp::Director& director = wisp::Director::shared();
    director.reset();
    wisp::SpriteFrameCache::shared().removeAll();
    wisp::TextureCache::shared().removeAll();
    // Objects still waiting in the pool are released while the director has its device and the
    // application exists.
    wisp::AutoreleasePool::current().drain();
    director.setDevice(nullptr);
    lifecycle_.reset();
    app_.reset();
    // Cleared before text_ is destroyed, or the engine would keep a dangling pointer.
    wisp::setTextRenderer(nullptr);
    text_.reset();
    device_.reset();
}

bool PhoneGame::ready(const char* what) {
    if (started()) return true;
    // Once per kind of call: a host that draws before starting would otherwise log every frame.
    if (reported_.insert(what).second) logLine("wobbet: %s before the game started; ignored", what);
    return false;
}

float PhoneGame::nextStep() {
    // A fixed step bypasses the clock entirely and leaves last_ untouched.
    if (fixedStep_ > 0) return fixedStep_;
    const auto now = std::chrono::steady_clock::now();
    // The first frame, and the first after resume(), has no earlier time to measure from and
    // counts as one animation interval.
    float dt = haveLast_ ? std::chrono::duration<float>(now - last_).count()
                         : static_cast<float>(wisp::Director::shared().getAnimationInterval());
    last_ = now;
    haveLast_ = true;
    // A gap of 0.016 s passes unchanged, while one of 2.5 s counts as 0.1 s.
    return std::clamp(dt, 0.0f, kLongestStep);
}

void PhoneGame::drawFrame() {
    if (!ready("a frame")) return;
    wisp::Director& director = wisp::Director::shared();
    if (director.hasEnded()) {
        if (!endReported_) logLine("wobbet: the game has ended; frames draw nothing");
        endReported_ = true;
        return;
    }
    // Tested before the main loop so that this frame already runs with drawing off. The flag is
    // tested first, so a known loss is not reported again at each frame.
    if (!contextLost_ && !device_->ownsCurrentContext()) reportLostContext();
    director.mainLoop(nextStep());
    wisp::SettingsStore::shared().endFrame();
}

void PhoneGame::surfaceChanged(int width, int height) {
    if (!ready("a surface change")) return;
    // A bad size leaves the previous one in force for both the device and the director.
    if (width <= 0 || height <= 0) {
        logLine("wobbet: surface size %dx%d ignored", width, height);
        return;
    }
    device_->setOutputSize(width, height);
    wisp::Director::shared().setWindowSize(wisp::Size(static_cast<float>(width), static_cast<float>(height)));
}

void PhoneGame::touches(wisp::TouchPhase phase, const std::vector<PhoneTouch>& fingers) {
    if (!ready("a touch")) return;
    std::vector<wisp::HostFinger> reported;
    reported.reserve(fingers.size());
    for (const PhoneTouch& t : fingers) reported.push_back({t.id, wisp::Vec2(t.x, t.y)});
    fingers_.dispatch(phase, reported, [](int id, wisp::FingerGate::Refusal why) {
        logLine(why == wisp::FingerGate::Refusal::AlreadyDown
                    ? "wobbet: touch %d is already down; the second press is ignored"
                    : "wobbet: touch %d is not down; ignored",
                id);
    });
}

void PhoneGame::backKey() {
    if (ready("the back key")) wisp::Director::shared().dispatchBackKey();
}

void PhoneGame::pause() {
    if (ready("a pause")) lifecycle_->enterBackground();
}

void PhoneGame::resume() {
    if (!ready("a resume")) return;
    lifecycle_->enterForeground();
    haveLast_ = false;  // the time in the background is not play
}

}  // namespace android
