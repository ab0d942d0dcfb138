// Number text gives the texts the files have always held (those of the C++
// library's shortest conversions) on every build: the literal tables hold on a
// library without those conversions, and where the library has them a sweep of
// values gives exactly their texts and readings.
#include "io/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace {

using wisp::formatDouble;
using wisp::formatFloat;
using wisp::parseFloat;

TEST(NumberText, FloatsPrintAsTheyAlwaysHave) {
    // Journal touch points, sheet and script numbers, and the edges of the float's range.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {480, "480"},
        {320.5f, "320.5"},
        {123.456f, "123.456"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {-1234.5678f, "-1234.5677"},
        {33.333332f, "33.333332"},
        {2, "2"},
        {-2.25f, "-2.25"},
        {0.001f, "0.001"},
        {1e-4f, "1e-04"},  // scientific where it is shorter
        {1e-5f, "1e-05"},
        {1.5e-7f, "1.5e-07"},
        {100000, "1e+05"},
        {12345, "12345"},
        {1e10f, "1e+10"},
        {123456789.0f, "123456792"},  // a whole number prints all its digits when fixed is as short
        {16777216, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << c.text;
}

TEST(NumberText, DoublesPrintAsTheyAlwaysHave) {
    // Map object positions and sizes, and the tools' JSON.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.0 / 3, "0.6666666666666666"},
        {1234.5678, "1234.5678"},
        {-3.25, "-3.25"},
        {0.000123, "0.000123"},
        {1e-5, "1e-05"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {123456789012.375, "123456789012.375"},
        {9007199254740992.0, "9007199254740992"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-0.0, "-0"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDouble(c.value), c.text) << c.text;
}

TEST(NumberText, ReadsWholeDecimalNumbersAndRefusesTheRest) {
    const struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"12", true, 12},
        {"-0.5", true, -0.5f},
        {".5", true, 0.5f},
        {"5.", true, 5},
        {"00012", true, 12},
        {"1e-3", true, 0.001f},
        {"2E+4", true, 20000},
        {"1.5e+0003", true, 1500},
        {"-0", true, -0.0f},
        {"0e99999", true, 0},
        {"0.33333334", true, 1.0f / 3},
        {"3.4028235e38", true, std::numeric_limits<float>::max()},
        {"1e-45", true, std::numeric_limits<float>::denorm_min()},
        {"1e-40", true, 1e-40f},  // below the normal range, still a float
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1,5", false, 0},
        {"0x1p3", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1.2.3", false, 0},
        {"--1", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        {"nan(12)", false, 0},
        {"1e39", false, 0},          // beyond the range
        {"3.4028236e38", false, 0},  // rounds up past the largest float
        {"1e-46", false, 0},         // rounds to zero
        {"7e-46", false, 0},
    };
    for (const auto& c : cases) {
        float v = 99;
        EXPECT_EQ(parseFloat(c.text, &v), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(c.value)) << c.text;
        else
            EXPECT_EQ(v, 99) << c.text;  // untouched
    }
}

// Values round about each power of two (where the gaps below and above differ), whole numbers
// and random bit patterns.
std::vector<float> sampleFloats() {
    std::vector<float> out;
    for (int e = -149; e < 128; ++e) {
        const float p = std::ldexp(1.0f, e);
        out.insert(out.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e38f)});
    }
    for (int i = 0; i < 5000; ++i) out.insert(out.end(), {float(i), float(i) * 0.01f, float(i) * 4099.0f});
    std::mt19937 random(7);
    while (out.size() < 40000) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) out.push_back(f);
    }
    return out;
}

TEST(NumberText, EveryFloatReadsBackExactlyFromItsText) {
    for (float f : sampleFloats()) {
        const std::string text = formatFloat(f);
        float back = 0;
        ASSERT_TRUE(parseFloat(text, &back)) << text;
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
    }
}

#if defined(__cpp_lib_to_chars)
TEST(NumberText, MatchesTheLibrarysShortestConversions) {
    char buffer[64];
    for (float f : sampleFloats()) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
        ASSERT_EQ(formatFloat(f), std::string(buffer, end));
        float mine = 0, theirs = 0;
        ASSERT_TRUE(parseFloat(std::string(buffer, end), &mine));
        std::from_chars(buffer, end, theirs);
        ASSERT_EQ(std::bit_cast<uint32_t>(mine), std::bit_cast<uint32_t>(theirs)) << buffer;
    }
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        double d = std::bit_cast<double>(static_cast<uint64_t>(random()));
        if (i % 2) d = std::ldexp(1.0, static_cast<int>(random() % 2098) - 1074);
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        ASSERT_EQ(formatDouble(d), std::string(buffer, end));
    }
}
#endif

}  // namespace
