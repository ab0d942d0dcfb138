// The hidden-window device: SDL's window renderer without a display, whose
// frames are read back as drawn (a presented window's back buffer is not).
#include "backend/sdl_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "driver_allocations.h"

namespace {

TEST(HiddenWindowDevice, ReadsBackTheFrameJustDrawnAndEndsTheVideoItStarted) {
    IgnoreDriverAllocations driver;
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    {
        std::string error;
        auto device = wisp::SdlDevice::createHiddenWindow(64, 48, &error);
        ASSERT_NE(device, nullptr) << error;
        EXPECT_EQ(device->outputSize(), wisp::Size(64, 48));
        for (wisp::Color4B colour : {wisp::Color4B{200, 40, 10, 255}, wisp::Color4B{10, 90, 220, 255}}) {
            device->beginFrame(colour);
            device->endFrame();
            wisp::Image frame = device->readPixels();
            ASSERT_EQ(frame.width, 64);
            ASSERT_EQ(frame.height, 48);
            for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{30, 20}})
                EXPECT_EQ(frame.at(x, y), colour) << x << "," << y;
        }
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

}  // namespace
