#pragma once

#include <string>

// How the amounts on screen read: the design's suffixes (1.5K, 2.5T, then q, Q, s...
// and punctuation marks), scientific (1.23e45) or engineering (123e42, a power of
// ten that is a multiple of 3).
enum class Notation { Suffixes = 0,
    Scientific = 1,
    Engineering = 2 };

// The scientific and engineering forms of a big number (mantissa x 1000^exponent).
// Below 1000 an amount reads as its whole number, as the suffix form has it; from
// there three significant digits, truncated as the suffix form truncates, without
// trailing zeros: 1.23e45, 1.2e3, 4e6; 123e42, 12.3e42, 1.5e3.
class ScientificText {
public:
    static std::string Format(float mantissa, int exponent, bool engineering);
};
