/*
 * Folds game state into one 64-bit number, by which two runs can be compared. Values go in one
 * after another in a fixed order, so changing what is added, or its order, makes new results
 * differ from stored ones.
 */
#include "replay/state_hash.h"

#include "base/random.h"
#include "core/node.h"

#include <cstdio>

namespace wisp {

void StateHash::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ULL;
    }
}

void StateHash::add(std::string_view text) {
    // The length goes first so that "ab", "c" and "a", "bc" do not feed in the same bytes.
    add(static_cast<uint64_t>(text.size()));
    bytes(text.data(), text.size());
}

void StateHash::addNodeTree(const Node* n) {
    if (!n) {
        add(static_cast<unsigned char>(0));
        return;
    }
    add(n->getPosition());
    add(n->getContentSize().width);
    add(n->getContentSize().height);
    add(n->getScaleX());
    add(n->getScaleY());
    add(n->getRotation());
    add(n->getOpacity());
    Color3B c = n->getColor();
    add(c.r);
    add(c.g);
    add(c.b);
    add(n->isVisible());
    add(n->getTag());
    add(n->getLocalZOrder());
    add(static_cast<uint64_t>(n->getNumberOfRunningActions()));
    // The count marks where a node's children end, so that trees of different shape feed in
    // different data.
    add(static_cast<uint64_t>(n->getChildrenCount()));
    for (const Node* child : n->getChildren()) addNodeTree(child);
}

void StateHash::addSettings(const SettingsMap& settings) {
    add(static_cast<uint64_t>(settings.size()));
    for (const auto& [key, entry] : settings) {
        add(key);
        add(entry.type);
        add(entry.text);
    }
}

void StateHash::addRandom(const Random& random) { add(random.state()); }

std::string StateHash::hex() const { return hex(h_); }

std::string StateHash::hex(uint64_t value) {
    // Room for 16 digits, padded with zeros, and the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

}  // namespace wisp
