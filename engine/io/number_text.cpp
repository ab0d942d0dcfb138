#include "io/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace wisp {

namespace {

// A positive number as its significant digits d1 d2 ... dn: d1.d2...dn x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// `value` (positive, finite) correctly rounded to `count` significant digits.
Decimal rounded(double value, int count) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
    Decimal d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;  // skips the point, whatever the locale's
    d.exponent = *p ? std::atoi(p + 1) : 0;
    return d;
}

// The text strtod reads in this locale.
std::string cText(const Decimal& d) {
    return d.digits.substr(0, 1) + std::localeconv()->decimal_point + d.digits.substr(1) + "e" +
           std::to_string(d.exponent);
}

template <typename T>
T readBack(const Decimal& d) {
    const std::string text = cText(d);
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

// One unit more in the last digit.
Decimal nextUp(Decimal d) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i > 0) {
        ++d.digits[i - 1];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

// The fewest digits that read back as `value` (positive, finite), the nearest such if several.
template <typename T>
Decimal shortest(T value) {
    int exponent2 = 0;
    // Just above a power of two the gap below is half the gap above: the nearest n digits may
    // fall short below while the next n digits above still read back.
    const bool powerOfTwo = std::frexp(value, &exponent2) == T(0.5);
    const Decimal exact = rounded(value, 40);
    for (int count = 1;; ++count) {
        Decimal d = rounded(value, count);
        if (count >= std::numeric_limits<T>::max_digits10 || readBack<T>(d) == value) {
            while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
            return d;
        }
        const bool below =
            d.exponent == exact.exponent && exact.digits.compare(0, d.digits.size(), d.digits) == 0;
        if (powerOfTwo && below) {
            Decimal up = nextUp(d);
            if (readBack<T>(up) == value) return up;
        }
    }
}

template <typename T>
std::string format(T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Decimal d = shortest<T>(std::fabs(value));
    const int n = static_cast<int>(d.digits.size()), e = d.exponent;
    std::string scientific = d.digits.substr(0, 1);
    if (n > 1) scientific += "." + d.digits.substr(1);
    scientific += e < 0 ? "e-" : "e+";
    if (std::abs(e) < 10) scientific += "0";
    scientific += std::to_string(std::abs(e));
    std::string fixed;
    if (e >= n - 1) {
        // A whole number: all its digits, as printf gives them, where zeros after the shortest
        // digits would be as long.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = buffer;
    } else if (e >= 0)
        fixed = d.digits.substr(0, static_cast<std::size_t>(e) + 1) + "." +
                d.digits.substr(static_cast<std::size_t>(e) + 1);
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatFloat(float value) { return format(value); }

std::string formatDouble(double value) { return format(value); }

bool parseFloat(std::string_view text, float* out) {
    std::size_t i = 0, digits = 0;
    bool nonZero = false;
    if (i < text.size() && text[i] == '-') ++i;
    auto run = [&] {
        for (; i < text.size() && isDigit(text[i]); ++i, ++digits) nonZero |= text[i] != '0';
    };
    run();
    if (i < text.size() && text[i] == '.') {
        ++i;
        run();
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == start) return false;
    }
    if (i != text.size()) return false;
    std::string c;
    c.reserve(text.size() + 4);
    for (char ch : text) {
        if (ch == '.')
            c += std::localeconv()->decimal_point;
        else
            c += ch;
    }
    const float v = std::strtof(c.c_str(), nullptr);
    if (!std::isfinite(v) || (v == 0 && nonZero)) return false;
    *out = v;
    return true;
}

}  // namespace wisp
