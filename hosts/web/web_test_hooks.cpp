// What the page's tests (tests/web) ask the running game, called from the page's JavaScript:
// the running screen, the last level outcome, and a start from a journal's header so that the
// journal's touches can be fed back as the page's own input events, frame by frame.
#include "web_game.h"

#include "base/log.h"
#include "base/random.h"
#include "core/director.h"
#include "desktop/quit_guard.h"
#include "io/settings_store.h"
#include "playback/screens.h"
#include "render/label.h"
#include "replay/input_journal.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/level/game_area_menu.h"
#include "scenes/level/level_outcome.h"

#include <emscripten.h>

#include <string>

namespace {

std::string& lastOutcome() {
    static std::string text = "none";
    return text;
}

const char* keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

namespace web {

void noteOutcome() {
    GameArea2D* level = playback::runningLevel();
    if (!level) return;
    const LevelOutcome& o = level->outcome;
    if (o.kind == LevelOutcome::Kind::Won)
        lastOutcome() = "won stars=" + std::to_string(o.stars);
    else if (o.kind == LevelOutcome::Kind::Lost)
        lastOutcome() = "lost reason=" + o.reason;
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* wobbet_screen() { return keep(playback::runningScreenName()); }

EMSCRIPTEN_KEEPALIVE void wobbet_hold(double holdAt, int fast) {
    web::WebGame::shared().setHold(static_cast<long long>(holdAt), fast);
}

EMSCRIPTEN_KEEPALIVE double wobbet_frame_ms() { return web::WebGame::shared().takeFrameMilliseconds(); }

// The back key's confirm line as drawn while it shows, else "".
EMSCRIPTEN_KEEPALIVE const char* wobbet_back_line() {
    const wisp::Node* line = web::WebGame::shared().quitLine();
    if (!line) return "";
    for (wisp::Node* child : line->getChildren())
        if (auto* label = dynamic_cast<const wisp::Label*>(child)) return keep(label->getString());
    return "";
}

// The running level's play: "playing" or "paused", then " menu" while its pause menu is up,
// " director-paused" while the whole game is held, " touch" while it takes fingers.
EMSCRIPTEN_KEEPALIVE const char* wobbet_level_state() {
    GameArea2D* level = playback::runningLevel();
    if (!level) return "no level";
    std::string state = level->playHalted ? "paused" : "playing";
    if (level->levelMenu && level->levelMenu->menuActive) state += " menu";
    if (wisp::Director::shared().isPaused()) state += " director-paused";
    if (level->isTouchEnabled()) state += " touch";
    return keep(state);
}

// 1 while the settings hold a change not yet written.
EMSCRIPTEN_KEEPALIVE int wobbet_settings_pending() { return wisp::SettingsStore::shared().pending() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* wobbet_outcome() { return lastOutcome().c_str(); }

// A design point in the canvas's pixels: `axis` 0 gives x, 1 gives y.
EMSCRIPTEN_KEEPALIVE double wobbet_design_to_window(double x, double y, int axis) {
    const wisp::Vec2 p =
        wisp::Director::shared().designToWindow(wisp::Vec2(static_cast<float>(x), static_cast<float>(y)));
    return axis == 0 ? p.x : p.y;
}

EMSCRIPTEN_KEEPALIVE double wobbet_frame() {
    return static_cast<double>(wisp::Director::shared().getFrameCount());
}

// Takes a journal's header: its settings and seed now, its first screen from the next frame.
// Returns the director's frame count that stands for the journal's frame 0, or -1 (logged).
EMSCRIPTEN_KEEPALIVE double wobbet_start_journal(const char* text) {
    wisp::Journal journal;
    wisp::JournalError error;
    if (!wisp::parseJournal(text, &journal, &error)) {
        wisp::logLine("wobbet: test journal refused: %s", error.text().c_str());
        return -1;
    }
    playback::StartPoint start;
    std::string why;
    if (!playback::parseStart(journal.header.start, &start, &why)) {
        wisp::logLine("wobbet: test journal start refused: %s", why.c_str());
        return -1;
    }
    wisp::SettingsStore& settings = wisp::SettingsStore::shared();
    for (const auto& [key, entry] : journal.header.settings) {
        if (entry.type == 'b')
            settings.setBool(key, entry.text == "1");
        else if (entry.type == 'i')
            settings.setInt(key, std::stoi(entry.text));
        else
            settings.setString(key, entry.text);
    }
    wisp::Random::shared().seed(journal.header.seed);
    lastOutcome() = "none";
    wisp::Scene* scene = playback::startScene(start);
    if (!scene) return -1;
    wisp::Director& director = wisp::Director::shared();
    director.replaceScene(scene);
    return static_cast<double>(director.getFrameCount());
}

}  // extern "C"
