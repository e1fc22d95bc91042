/*
 * Converts numbers to and from text with <charconv>, which ignores the locale.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <system_error>

namespace engine {
namespace {

template <typename T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" parses as 1.5 but is
    // refused because the end was not reached.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ShortestFloatText(float f) {
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, f);
    // to_chars writes no terminating null, so the end comes from res.ptr.
    return std::string(text, res.ptr);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

}  // namespace engine
