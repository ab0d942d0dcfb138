// How the sound tests decide that a looping sound repeats cleanly.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace soundcheck {

inline double rms(const std::vector<float>& x, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(count));
}

/// Empty when the last samples of x flow into its first ones; otherwise what is wrong.
/// A jump: across the seam the signal bends more sharply (second difference) than anywhere
/// in the 90 ms on either side. A gap: 10 ms of near digital silence at one side of a
/// sounding seam, as encoder padding would leave (a phrase that merely ends softly before
/// its downbeat is fine).
inline std::string loopJoinFault(const std::vector<float>& x, int rate) {
    const size_t n = x.size();
    const size_t w = static_cast<size_t>(rate / 100);
    const size_t near = static_cast<size_t>(rate * 0.09);
    if (n < 2 * near + 16) return "too short to loop";
    auto at = [&](size_t i) {
        return static_cast<double>(x[i % n]);
    };  // i counts from the start of a second copy
    auto bend = [&](size_t i) { return std::fabs(at(i + 1) - 2.0 * at(i) + at(i - 1)); };
    double seam = 0, around = 0;
    for (size_t i = n - 3; i <= n + 3; ++i) seam = std::max(seam, bend(i));
    for (size_t i = n - near; i < n - 4; ++i) around = std::max(around, bend(i));
    for (size_t i = n + 5; i < n + near; ++i) around = std::max(around, bend(i));
    if (seam > around + 1e-3)
        return "jump: bend " + std::to_string(seam) + " at the seam, at most " + std::to_string(around) +
               " around it (end " + std::to_string(x[n - 1]) + ", start " + std::to_string(x[0]) + ")";
    const double head = rms(x, 0, w), tail = rms(x, n - w, w);
    if (std::max(head, tail) > 3e-3 && std::min(head, tail) < 3e-4)
        return "gap: head rms " + std::to_string(head) + ", tail rms " + std::to_string(tail);
    return "";
}

}  // namespace soundcheck
