// StateHash: one 64-bit value over what decides play, so that two runs can be
// compared by a single number.
//
// FNV-1a over the bytes of each value added, in the order added. Floats go in
// by their bit patterns, which a fixed step and a fixed seed make repeatable.
// The engine adds what it owns (a node tree, the settings store, the random
// source); the game adds its own state through the same helper.
#pragma once

#include "base/geometry.h"
#include "io/settings_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace wisp {

class Node;
class Random;

class StateHash {
public:
    /// Any value of a trivially copyable type, by its bytes.
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&value, sizeof value);
    }
    void add(bool value) { add(static_cast<unsigned char>(value ? 1 : 0)); }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    /// A string: its length, then its bytes.
    void add(std::string_view text);
    void add(const std::string& text) { add(std::string_view(text)); }
    void add(const char* text) { add(std::string_view(text ? text : "")); }
    void bytes(const void* data, std::size_t size);

    /// A node and all its descendants in drawing order: place, size, scale, rotation, opacity,
    /// colour, visibility, tag, z-order, child count, and whether actions run on it.
    void addNodeTree(const Node* node);
    /// Every key, type and value of a settings map.
    void addSettings(const SettingsMap& settings);
    /// The random source's state.
    void addRandom(const Random& random);

    uint64_t value() const { return h_; }
    /// Sixteen lower-case hex digits.
    std::string hex() const;
    static std::string hex(uint64_t value);

private:
    uint64_t h_ = 1469598103934665603ULL;
};

}  // namespace wisp
