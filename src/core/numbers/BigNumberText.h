#pragma once

#include <array>
#include <string>

// The text form of a big number: "999", "1.5K", "2.5T", "15e66". Only the final
// string is allocated; the digits come from a prebuilt table and the text is
// assembled in a reused builder.
class BigNumberText {
public:
    static const std::array<std::string, 1000>& StringNumbers(); // "0" ... "999"
    static const std::array<const char*, 23>& StringLetters();   // index = thousands exponent
    static constexpr const char* Coma = ".";

    // `builder` is the caller's reused buffer; the result is a copy of it.
    static std::string Format(std::string& builder, float firstNumb, int decimals);
};
