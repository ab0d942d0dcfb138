// randomiseArray: the in-place shuffle the level and the boss use for their
// orders (the enemies' reaction order, the boss's hidden wounds). Every draw
// comes from the one seeded source, so a replay shuffles the same way.
#pragma once

#include "base/random.h"

#include <cstddef>
#include <utility>

/// Shuffles `array` in place (element i swaps with i + r mod (count - i), r fresh each step);
/// returns it. Works on any list with size() and either swap(i, j) or assignable elements.
template <class Array>
Array& randomiseArray(Array& array) {
    const std::size_t count = array.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = i + wisp::Random::shared().nextU32() % (count - i);
        if (j == i) continue;
        if constexpr (requires { array.swap(i, j); }) {
            array.swap(i, j);
        } else {
            using std::swap;
            swap(array[i], array[j]);
        }
    }
    return array;
}
