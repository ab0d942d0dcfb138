// Number text: floating-point numbers in the game's files (sprite sheets,
// maps, input journals and gesture scripts).
//
// The texts are those of the C++ library's shortest round-trip conversions
// (std::to_chars, std::from_chars), which some targets' libraries lack (the
// browser's among them); these are built on the C library's correctly rounded
// printf and strtod instead, and give the same text on every build, whatever
// the locale's decimal point. Journals and their replay hashes depend on it.
#pragma once

#include <string>
#include <string_view>

namespace wisp {

/// The shortest text that reads back as exactly `value`, fixed or scientific, whichever is
/// shorter (fixed on a tie): "0.1", "-2.5", "1e+05", "1.5e-07", "123456792"; "0" and "-0",
/// "inf", "-inf", "nan" and "-nan" for the others.
std::string formatFloat(float value);
/// As formatFloat, for a double.
std::string formatDouble(double value);
/// Reads the whole of `text` as a finite float, rounded to nearest: an optional '-', digits with
/// an optional point ("12", "-0.5", ".5", "5.") and an optional exponent ("1e-3", "2E+4").
/// False, and `out` untouched, for anything else: empty, spaces, '+', hexadecimal, inf, nan,
/// a value beyond the float's range or one that rounds to zero from digits that are not all zero.
bool parseFloat(std::string_view text, float* out);

}  // namespace wisp
