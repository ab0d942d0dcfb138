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
/// A jump: the first sample is further from the end's slope than the signal ever curves near
/// the seam. A gap: 10 ms of near digital silence at one side of a sounding seam, as encoder
/// padding would leave (a phrase that merely ends softly before its downbeat is fine).
inline std::string loopJoinFault(const std::vector<float>& x, int rate) {
    const size_t n = x.size();
    const size_t w = static_cast<size_t>(rate / 100);
    if (n < 2 * w || n < 128) return "too short to loop";
    const double predicted = x[n - 1] + (x[n - 1] - x[n - 2]);
    const double miss = std::fabs(x[0] - predicted);
    double curvature = 0;
    for (size_t i = 1; i + 1 < 64; ++i) {
        curvature = std::max(curvature, std::fabs(x[i + 1] - 2.0 * x[i] + x[i - 1]));
        curvature = std::max(curvature, std::fabs(x[n - i] - 2.0 * x[n - i - 1] + x[n - i - 2]));
    }
    if (miss > 2.0 * curvature + 0.01)
        return "jump: end " + std::to_string(x[n - 2]) + ", " + std::to_string(x[n - 1]) + " then start " +
               std::to_string(x[0]);
    const double head = rms(x, 0, w), tail = rms(x, n - w, w);
    if (std::max(head, tail) > 3e-3 && std::min(head, tail) < 3e-4)
        return "gap: head rms " + std::to_string(head) + ", tail rms " + std::to_string(tail);
    return "";
}

}  // namespace soundcheck
