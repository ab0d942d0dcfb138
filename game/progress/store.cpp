/*
 * Forwards each call to the one shared settings store and keeps nothing itself, so a value written
 * through here is seen by other users of that store.
 */
#include "progress/store.h"

#include "io/settings_store.h"

namespace progress {

bool getBool(const std::string& key) { return wisp::SettingsStore::shared().getBool(key); }
void setBool(const std::string& key, bool value) { wisp::SettingsStore::shared().setBool(key, value); }
int getInt(const std::string& key) { return wisp::SettingsStore::shared().getInt(key); }
void setInt(const std::string& key, int value) { wisp::SettingsStore::shared().setInt(key, value); }
bool hasKey(const std::string& key) { return wisp::SettingsStore::shared().hasKey(key); }

}  // namespace progress
