// A layer that writes down every touch event it gets, one line an event:
// "began 0@120,80 1@300,40" (phase, then each touch's id and design point,
// truncated to whole points), so input tests compare plain lines.
#pragma once

#include "core/layer.h"

#include <string>
#include <vector>

namespace wisp::test {

/// One event's line, as above.
inline std::string touchLine(const char* phase, const std::vector<Touch*>& touches) {
    std::string s = phase;
    for (Touch* t : touches) {
        Vec2 p = t->getLocation();
        s += " " + std::to_string(t->getId()) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
             std::to_string(static_cast<int>(p.y));
    }
    return s;
}

struct TouchRecorder : Layer {
    std::vector<std::string> events;
    void onTouchesBegan(const std::vector<Touch*>& ts) override { events.push_back(touchLine("began", ts)); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { events.push_back(touchLine("moved", ts)); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { events.push_back(touchLine("ended", ts)); }
    void onTouchesCancelled(const std::vector<Touch*>& ts) override {
        events.push_back(touchLine("cancelled", ts));
    }
};

}  // namespace wisp::test
