// GameApplication: the game's start-up and life cycle, and the receiver of
// the host's notifications.
//
// Launch forces the two navigation flags that must not survive a run,
// configures the director (480 x 320 design points, no border, content
// scale 2, 60 frames a second) and runs the first scene. Background and
// foreground moves go to the director, the audio service and the running
// screen; so do the host's notifications. The running screen is the tag-0
// child of the running scene; while a transition runs there is none, and
// the screen's part of the call is skipped.
//
// The application also keeps one node ticking every frame, outside any
// scene, that runs the host's per-frame hook (the desktop host counts down
// its video cards). The settings changed during a frame are written by the
// host's frame loop, not here.
#pragma once

#include "base/geometry.h"
#include "base/ref.h"
#include "core/application.h"
#include "platform/host.h"

#include <functional>

namespace wisp {
class Node;
class Scene;
}  // namespace wisp

class GameApplication : public wisp::Application, public platform::HostCallbacks {
public:
    using SceneFactory = std::function<wisp::Scene*()>;
    using FrameHook = std::function<void(float dt)>;

    GameApplication();
    ~GameApplication() override;
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    /// What every window shape keeps on screen (design points): the controls of every screen
    /// (the level's buttons reach 32 points from the top, the page arrows 19 from the sides, the
    /// stage maps' records line 5 from the foot) and all of the level one can play on; only a
    /// sliver of the outer hedge and the top light's dark rim lie outside.
    static constexpr wisp::Rect safeArea() { return {16, 4, 448, 312}; }
    /// The scene launch runs first (default: the main menu).
    void setFirstScene(SceneFactory factory) { firstScene_ = std::move(factory); }
    /// Called once per frame while the director runs (for example DesktopHost::update).
    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    bool launch() override;
    void enteredBackground() override;
    void willEnterForeground() override;

    void videoFinished() override;
    void weiboLoginFinished() override;
    void facebookLoginFinished() override;
    void gameActivityFinished() override;

private:
    class Ticker;
    void tick(float dt);

    SceneFactory firstScene_;
    FrameHook frameHook_;
    wisp::RefPtr<wisp::Node> ticker_;
};
