#include "progress/store.h"

#include <map>

// Stand-in until the engine's settings store is bound here.
namespace progress {
namespace {
std::map<std::string, int>& values() {
    static std::map<std::string, int> v;
    return v;
}
}  // namespace

bool getBool(const std::string& key) { return getInt(key) != 0; }
void setBool(const std::string& key, bool value) { setInt(key, value ? 1 : 0); }
int getInt(const std::string& key) {
    auto it = values().find(key);
    return it == values().end() ? 0 : it->second;
}
void setInt(const std::string& key, int value) { values()[key] = value; }
bool hasKey(const std::string& key) { return values().count(key) != 0; }

}  // namespace progress
