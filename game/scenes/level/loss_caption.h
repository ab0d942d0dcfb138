// LossCaption: the words that tell the player why a level was lost, shown
// over the level from the loss until it starts again.
//
// A lost level starts again by itself two seconds later; without a word the
// player sees the hero vanish and the level begin anew. The caption sits low on
// or high on the screen, wherever the spot the level was lost is not, over a
// dark band so it reads over snow as well as grass. It is drawn in
// the stage maps' label style and in the player's language (the five text sets
// of the language code).
#pragma once

#include "core/node.h"

#include <string>

namespace loss_caption {

/// Tag and z-order of the caption in the level scene: over the buttons, under the menu and the cover.
inline constexpr int kTag = 2500;

/// Why the level was lost, for `reason` ("caught", "trapped", "drowned", "fell", "struck",
/// "unwinnable") in the
/// text set of `languageCode`; empty for any other reason.
std::string textOf(const std::string& reason, int languageCode);

/// The caption for `reason`, fading in: a node at the screen's origin holding the band and the
/// words, low on the screen unless `lostAt` (design points) is in its lower part, then high;
/// null for a reason without words.
wisp::Node* create(const std::string& reason, int languageCode, wisp::Vec2 lostAt);

/// The words' label inside a caption made by `create`, or null.
wisp::Node* wordsOf(wisp::Node* caption);

}  // namespace loss_caption
