// Small pieces the menu and the extras screens share: a frame animation
// looped for ever, full-screen covers, and sounds that respect the mute switch.
#pragma once

#include "base/geometry.h"

#include <string>

namespace wisp {
class Animation;
class Sprite;
class Action;
}  // namespace wisp

namespace screen_parts {

/// The animation run for ever, as an action.
wisp::Action* loopForever(wisp::Animation* animation);
/// A full-screen rectangle in `color`, centred on the screen.
wisp::Sprite* fullScreenRect(wisp::Color3B color);
/// The image sprite, or an empty sprite when the image cannot load, so tag layouts stay whole.
wisp::Sprite* imageOrBlank(const std::string& image);
/// Plays `sound` unless the sound is switched off; returns the effect id (0 when silent).
unsigned playEffect(const char* sound);
/// The design screen size.
wisp::Size screenSize();

}  // namespace screen_parts
