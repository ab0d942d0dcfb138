// The game's access to the engine's settings store: bool and int by key.
// A key that was never written reads false or 0.
#pragma once

#include <string>

namespace progress {

bool getBool(const std::string& key);
void setBool(const std::string& key, bool value);
int getInt(const std::string& key);
void setInt(const std::string& key, int value);
/// Whether the key has ever been written.
bool hasKey(const std::string& key);

}  // namespace progress
