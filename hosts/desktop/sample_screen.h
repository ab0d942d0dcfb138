// The desktop program's sample screen, shown until the game's own start-up
// takes over: a few sprites (one animated from a generated sheet with a
// rotated frame), moving balls, a title label, an untextured panel that keeps
// fading, and a layer that draws a dashed guide line. A tap moves the little character;
// the back key ends the program. All art is drawn in code.
#pragma once

#include "core/application.h"

namespace wobbet {

class SampleApplication : public wisp::Application {
public:
    bool launch() override;
    void enteredBackground() override;
    void willEnterForeground() override;
};

}  // namespace wobbet
