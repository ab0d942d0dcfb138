/*
 * Starts the game, then passes host events on to the director, the audio service and the running
 * recipe screen. launch() registers this object to receive the host's notifications, and the
 * destructor withdraws it. Each notification looks the recipe screen up afresh instead of keeping
 * a pointer, so one that finds no such screen skips that part.
 */
#include "app/game_application.h"

#include "audio/audio_service.h"
#include "core/create.h"
#include "core/director.h"
#include "core/node.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "platform/video_platform.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "scenes/catalogue/level_catalogue.h"
#include "scenes/language.h"
#include "scenes/map/stage_maps.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/navigation.h"
#include "scenes/recipe_scene.h"

class GameApplication::Ticker : public wisp::Node {
public:
    explicit Ticker(GameApplication* app) : app_(app) {}
    void update(float dt) override { app_->tick(dt); }

private:
    // Not owned: the application owns the ticker, and its destructor takes the ticker out of
    // service while this pointer is still valid.
    GameApplication* app_;
};

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() {
    // Withdraws only its own registration, so another receiver installed since then stays in
    // place.
    if (platform::currentHostCallbacks() == this) platform::installHostCallbacks(nullptr);
    // No scene will do this for the ticker, so the onEnter made by hand in launch is paired here.
    if (ticker_) ticker_->onExit();
    wisp::SettingsStore::shared().flush();
}

bool GameApplication::launch() {
    progress::setBool(progress::key::ShowExtraMenu, false);
    progress::setBool(progress::key::SkipPlayLogo, false);

    wisp::Director& director = wisp::Director::shared();
    director.setDesignResolution(wisp::Size(480, 320), wisp::ResolutionPolicy::NoBorder);
    director.setSafeArea(safeArea());
    director.setContentScaleFactor(2.0f);
    director.setAnimationInterval(1.0 / 60);

    language::useLanguageAssets();
    platform::installHostCallbacks(this);
    // A second launch keeps the ticker it has, so the frame hook is not run twice a frame.
    if (!ticker_) {
        // Not part of any scene: entered by hand so the scheduler runs it every frame.
        ticker_ = new Ticker(this);
        ticker_->release();  // the RefPtr holds the only reference
        ticker_->onEnter();
        ticker_->scheduleUpdate();
    }

    navigation::Destinations destinations;
    destinations.menu = [] { return MenuScene::scene(); };
    destinations.stageMap = stageMapSceneFor;
    destinations.level = levelSceneFor;
    // Installed before the first scene is made, so its destinations are already there when that
    // scene needs them.
    navigation::install(std::move(destinations));

    // An unset factory and one that returns null both lead to the main menu.
    wisp::Scene* first = firstScene_ ? firstScene_() : nullptr;
    director.runWithScene(first ? first : MenuScene::scene());
    return true;
}

// The hosts' frame loops write the settings after every frame; nothing to do for them here.
void GameApplication::tick(float dt) {
    if (frameHook_) frameHook_(dt);
}

void GameApplication::enteredBackground() {
    wisp::Director::shared().pause();
    wisp::audio().pauseBackgroundMusic();
    wisp::audio().pauseAllEffects();
    if (RecipeScene* layer = runningRecipeScene()) layer->applicationWillResignActive();
    // The host's lifecycle writes the settings next: the process may be killed in the background.
}

void GameApplication::willEnterForeground() {
    wisp::Director::shared().resume();
    wisp::audio().resumeBackgroundMusic();
    wisp::audio().resumeAllEffects();
    // Asked only after the resume above: music that came back is left alone, otherwise the recipe
    // screen starts its own again.
    if (wisp::audio().isBackgroundMusicPlaying()) return;
    if (RecipeScene* layer = runningRecipeScene()) layer->restartBgSound();
}

void GameApplication::videoFinished() {
    // The platform side is told first, and even when no recipe screen is running.
    VideoPlatform::videoEnded();
    if (RecipeScene* layer = runningRecipeScene()) layer->moviePlaybackFinished();
}

void GameApplication::weiboLoginFinished() {
    if (RecipeScene* layer = runningRecipeScene()) layer->wb_ready_postTimeline();
}

void GameApplication::facebookLoginFinished() {
    if (RecipeScene* layer = runningRecipeScene()) layer->fb_ready_postTimeline();
}

void GameApplication::gameActivityFinished() { wisp::Director::shared().end(); }
