// Any bytes given to the gesture-script reader: a script or a "line N: reason" error, never a
// crash; and a script it reads writes back to text that reads as the same script.
#include "playback/gesture_script.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameCommand(const playback::ScriptCommand& a, const playback::ScriptCommand& b) {
    return a.kind == b.kind && a.screen == b.screen && a.centred == b.centred &&
           sameFloat(a.point.x, b.point.x) && sameFloat(a.point.y, b.point.y) &&
           sameFloat(a.amount, b.amount) && sameFloat(a.limit, b.limit) && a.condition == b.condition &&
           a.stand == b.stand && a.solution == b.solution && a.name == b.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    playback::GestureScript script;
    wisp::JournalError error;
    if (!playback::parseGestureScript(text, &script, &error)) {
        if (error.message.empty() || error.line < 1) __builtin_trap();  // a refusal says where and why
        return 0;
    }
    std::string written = playback::formatGestureScript(script);
    playback::GestureScript again;
    if (!playback::parseGestureScript(written, &again, &error)) __builtin_trap();
    const wisp::JournalHeader &h = script.header, &g = again.header;
    if (g.start != h.start || g.seed != h.seed || g.settings != h.settings || g.expect != h.expect ||
        !sameFloat(g.windowSize.width, h.windowSize.width) ||
        !sameFloat(g.windowSize.height, h.windowSize.height) || !sameFloat(again.limit, script.limit) ||
        again.commands.size() != script.commands.size())
        __builtin_trap();
    for (size_t i = 0; i < script.commands.size(); ++i)
        if (!sameCommand(script.commands[i], again.commands[i])) __builtin_trap();
    if (playback::formatGestureScript(again) != written) __builtin_trap();
    return 0;
}
