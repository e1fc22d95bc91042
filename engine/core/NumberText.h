#pragma once
// Numbers as text without the locale: the shortest text that reads back as the same float, and
// exact parsing of a whole text. The desktop uses <charconv>; the web build's C++ library has no
// floating-point <charconv>, so it has a version of its own (same results).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal text that reads back as exactly f (finite f only).
std::string ShortestFloatText(float f);
// The whole text as a number, nearest to its decimal value; empty when the text is not one
// number in range (nothing before or after it, no leading '+').
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
