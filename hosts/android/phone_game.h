// PhoneGame: the whole game as the phone's host drives it.
//
// The host owns the activity and the GL surface. On its GL thread it starts
// the game once the surface exists (size, asset root, settings file,
// locale), then asks for one frame at a time and passes the surface's new
// sizes, the touches, the back key and the life cycle. Everything here runs
// on that thread; nothing locks.
//
// A start is refused, with one log line, when the asset root is not a
// folder, no settings file is named, or there is no GL context; the host may
// try again. The game's textures live in the GL context it started on; the
// host keeps that context while it can (setPreserveEGLContextOnPause). When a
// phone drops it anyway, the host makes its surface again and calls start on
// the new context: the device's programs and every texture are made there
// again, and drawing goes on with the same picture. A frame on another
// context before that says so once, and play goes on without drawing until
// the next start. Every other call before a successful start logs once and
// does nothing. Touches come in surface pixels with the host's pointer ids; an id
// that is not down (or a second press of one that is) is logged and dropped,
// so the game only ever sees whole gestures.
#pragma once

#include "backend/finger_gate.h"
#include "core/touch_dispatcher.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GameApplication;

namespace wisp {
class AppLifecycle;
class GlesDevice;
class SdlTextRenderer;
}  // namespace wisp

namespace android {

struct StartRequest {
    int width = 0, height = 0;  ///< surface pixels
    std::string assetRoot;      ///< the folder the host unpacked the assets into
    std::string settingsFile;   ///< where the progress is kept
    std::string locale;         ///< the host's locale ("zh_TW", "en_US"...); empty: English
};

/// One finger in surface pixels.
struct PhoneTouch {
    int id = 0;
    float x = 0, y = 0;
};

class PhoneGame {
public:
    /// The one game of the process.
    static PhoneGame& shared();

    /// Starts the game on the GL context current on this thread; false (logged) when refused.
    /// A second start takes the new surface size, and on a new context makes every GL object
    /// of the game again there.
    bool start(const StartRequest& request);
    bool started() const { return app_ != nullptr; }
    /// Runs and draws one frame (the host swaps the surface afterwards).
    void drawFrame();
    void surfaceChanged(int width, int height);
    void touches(wisp::TouchPhase phase, const std::vector<PhoneTouch>& touches);
    void backKey();
    /// The activity went to the background / came back.
    void pause();
    void resume();

    /// Frames advance by `seconds` each instead of the time measured between them (0: measured).
    void setFixedStep(float seconds) { fixedStep_ = seconds; }
    /// The seed the shared random source gets at start (default: from the clock).
    void setSeed(uint64_t seed) {
        seed_ = seed;
        seedGiven_ = true;
    }
    /// The device frames are drawn with (null before start).
    wisp::GlesDevice* device() const { return device_.get(); }

private:
    PhoneGame();
    ~PhoneGame();
    void tearDown();
    void reportLostContext();
    bool remakeContext();
    bool ready(const char* what);
    float nextStep();

    std::unique_ptr<wisp::GlesDevice> device_;
    std::unique_ptr<wisp::SdlTextRenderer> text_;
    std::unique_ptr<GameApplication> app_;
    std::unique_ptr<wisp::AppLifecycle> lifecycle_;
    wisp::FingerGate fingers_;  // whole gestures only, none begun in a bar
    std::set<std::string> reported_;
    std::chrono::steady_clock::time_point last_;
    bool haveLast_ = false;
    bool endReported_ = false;
    bool contextLost_ = false;
    float fixedStep_ = 0;
    uint64_t seed_ = 0;
    bool seedGiven_ = false;
};

}  // namespace android
