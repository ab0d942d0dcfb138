// The art manifest: every asset file and sprite-frame name the game loads.
//
// One entry a line; '#' starts a comment:
//   image  Images/blank.png
//   file   fonts/DejaVuSans-Bold.ttf
//   sheet  SpriteSheet/ball_spritesheet.plist
//   frame  SpriteSheet/ball_spritesheet.plist ball_idle.png
//   frames SpriteSheet/ball_spritesheet.plist ball_roll_%05d.png 0 7
// "frames" expands a printf pattern over an inclusive range of numbers.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace art {

/// Reads manifest files into entries of the form used by Output::produced()
/// ("image X", "file X", "sheet X", "frame SHEET NAME"); false with `error` set on a bad line.
bool readManifest(const std::filesystem::path& file, std::set<std::string>* entries, std::string* error);

/// Expands a printf pattern with one integer conversion (e.g. "walk_%05d.png").
std::string formatFrame(const std::string& pattern, int number);

}  // namespace art
