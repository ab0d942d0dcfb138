#include "backend/headless_runner.h"

#include "audio/recording_audio.h"
#include "backend/app_lifecycle.h"
#include "backend/sdl_device.h"
#include "backend/sdl_text.h"
#include "base/random.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/asset_locator.h"
#include "io/settings_store.h"
#include "render/sprite_frame.h"
#include "render/texture.h"
#include "replay/state_hash.h"

#include <cmath>

namespace wisp {

// Logging is silenced first so that lines from the set-up below stay off stderr too. A failed
// device is logged, not fatal: device_ stays null, the director gets a null device, and the rest
// of the set-up still runs.
HeadlessRunner::HeadlessRunner(HeadlessOptions options) : options_(std::move(options)) {
    if (options_.quiet) setLogToStderr(false);
    Director& d = Director::shared();
    d.reset();
    Random::shared().seed(options_.seed);
    device_ = options_.accelerated ? SdlDevice::createHiddenWindow(options_.width, options_.height, &error_)
                                   : SdlDevice::createOffscreen(options_.width, options_.height, &error_);
    if (!device_) logLine("HeadlessRunner: %s", error_.c_str());
    d.setDrawing(options_.render);
    d.setDevice(device_.get());
    text_ = std::make_unique<SdlTextRenderer>();
    setTextRenderer(text_.get());
    auto recording = std::make_unique<RecordingAudio>();
    // The audio service slot takes ownership on the next line; audio_ is a plain pointer that may
    // outlive its object, so read it through recordedAudio().
    audio_ = recording.get();
    previousAudio_ = setAudioService(std::move(recording));
    d.setWindowSize(Size(static_cast<float>(options_.width), static_cast<float>(options_.height)));

    // Every asset (images included) resolves through the locator, which already honours
    // WOBBET_ASSETS; an explicit root replaces it while the runner lives.
    if (!options_.assetRoot.empty()) {
        // Saved under the same test that the destructor uses to restore it; the two conditions
        // must stay alike, or an empty root would be put back.
        previousAssetRoot_ = AssetLocator::shared().root();
        AssetLocator::shared().setRoot(options_.assetRoot);
    }
}

// Whatever may hold a texture goes while the device is still attached: the scene, the two caches,
// then the objects waiting in the autorelease pool. After that the device is detached from the
// director before it is destroyed, and the text renderer likewise, so neither global is left
// pointing at a dead object.
HeadlessRunner::~HeadlessRunner() {
    Director& d = Director::shared();
    d.reset();
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    if (!options_.assetRoot.empty()) AssetLocator::shared().setRoot(previousAssetRoot_);
    AutoreleasePool::current().drain();
    d.setDevice(nullptr);
    device_.reset();
    setTextRenderer(nullptr);
    text_.reset();
    setAudioService(std::move(previousAudio_));
    if (options_.quiet) setLogToStderr(true);
}

bool HeadlessRunner::drawsAccelerated() const { return device_ && !device_->software(); }

bool HeadlessRunner::launch(Application& app) {
    // Made before the application launches, so a background move during launch already reaches it.
    // The runner keeps it until the next launch or its own end.
    lifecycle_ = std::make_unique<AppLifecycle>(app);
    return app.launch();
}

void HeadlessRunner::shutDown() {
    if (lifecycle_) {
        lifecycle_->shutDown();
    } else {
        // With no application launched there is no life cycle to do this, so the runner flushes
        // the settings and ends the audio itself.
        SettingsStore::shared().flush();
        wisp::audio().end();
    }
}

// Compares addresses without touching *audio_, since the recording is destroyed once another
// service replaces it.
RecordingAudio* HeadlessRunner::recordedAudio() { return &wisp::audio() == audio_ ? audio_ : nullptr; }

void HeadlessRunner::addLifecycleHooks(std::function<void()> onBackground,
                                       std::function<void()> onForeground) {
    if (onBackground) background_.push_back(std::move(onBackground));
    if (onForeground) foreground_.push_back(std::move(onForeground));
}

void HeadlessRunner::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::shared().mainLoop(options_.step);
        SettingsStore::shared().endFrame();
        ++frames_;
    }
}

// The condition is checked at most maxFrames + 1 times: with maxFrames 3, once before any frame
// and once after each of three. With 0 it is checked once and no frame runs.
bool HeadlessRunner::runUntil(const std::function<bool()>& condition, int maxFrames) {
    if (condition()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        runFrames(1);
        if (condition()) return true;
    }
    return false;
}

// Lets an input feed drive life-cycle moves without knowing the runner: it sees a LifecycleSink,
// and both calls land in the runner's own methods, hooks included. It holds a plain reference and
// lives on play's stack, so a feed must not keep it after play returns.
class HeadlessRunner::Lifecycle : public LifecycleSink {
public:
    explicit Lifecycle(HeadlessRunner& runner) : runner_(runner) {}
    void enterBackground() override { runner_.enterBackground(); }
    void enterForeground() override { runner_.enterForeground(); }

private:
    HeadlessRunner& runner_;
};

uint64_t HeadlessRunner::play(InputFeed& feed, uint64_t maxFrames) {
    Lifecycle sink(*this);
    Director& d = Director::shared();
    uint64_t ran = 0;
    while (ran < maxFrames && !d.isEnding() && !d.hasEnded()) {
        // The feed is asked with the director's frame count, not frames_, which counts the
        // runner's own steps. When it reports its end, the loop stops before running another
        // frame, so that round is not counted in the result.
        if (!feed.feed(d.getFrameCount(), sink)) break;
        runFrames(1);
        ++ran;
    }
    return ran;
}

void HeadlessRunner::touchesBegan(const std::vector<TouchInput>& t) {
    Director::shared().dispatchTouches(TouchPhase::Began, t);
}
void HeadlessRunner::touchesMoved(const std::vector<TouchInput>& t) {
    Director::shared().dispatchTouches(TouchPhase::Moved, t);
}
void HeadlessRunner::touchesEnded(const std::vector<TouchInput>& t) {
    Director::shared().dispatchTouches(TouchPhase::Ended, t);
}
void HeadlessRunner::touchesCancelled(const std::vector<TouchInput>& t) {
    Director::shared().dispatchTouches(TouchPhase::Cancelled, t);
}

// With holdFrames 0 both touches are delivered with no frame between them, so code that acts on a
// held finger during an update never sees it.
void HeadlessRunner::tap(Vec2 p, int holdFrames) {
    touchBegan(0, p);
    runFrames(holdFrames);
    touchEnded(0, p);
}

void HeadlessRunner::backKey() { Director::shared().dispatchBackKey(); }

// An input observer is told directly only when no application was launched; true stands for going
// to the background, false for coming back. The extra hooks run last in either case, in the order
// they were added.
void HeadlessRunner::enterBackground() {
    if (lifecycle_)
        lifecycle_->enterBackground();
    else if (InputObserver* o = Director::shared().inputObserver())
        o->lifecycle(true);
    for (auto& f : background_) f();
}

void HeadlessRunner::enterForeground() {
    if (lifecycle_)
        lifecycle_->enterForeground();
    else if (InputObserver* o = Director::shared().inputObserver())
        o->lifecycle(false);
    for (auto& f : foreground_) f();
}

Image HeadlessRunner::capture() { return device_ ? device_->readPixels() : Image{}; }

Color4B HeadlessRunner::pixelAt(Vec2 designPoint) {
    Vec2 px = Director::shared().designToWindow(designPoint);
    // floor, not a plain cast, picks the pixel: 10.7 gives 10 either way, but -0.5 gives -1 where
    // a cast would give 0 and read the edge pixel for a point outside. Each call reads back the
    // whole frame, so for many points take one capture().
    return capture().at(static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)));
}

uint64_t HeadlessRunner::sceneHash() const {
    StateHash h;
    h.addNodeTree(Director::shared().getRunningScene());
    return h.value();
}

bool HeadlessRunner::screenshot(const std::string& path) {
    if (!device_) {
        error_ = "no device";
        return false;
    }
    return saveImagePng(capture(), path, &error_);
}

}  // namespace wisp
