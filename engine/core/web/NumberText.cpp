// The web build's number texts: fmt's shortest round-trip form (the same digits <charconv> gives)
// and the C library's correctly rounded strtof/strtod, which the browser build runs in the "C"
// locale (it never sets another).
#include "engine/core/NumberText.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// The characters <charconv>'s general format accepts: an optional '-', digits, '.', an exponent.
bool PlainNumber(std::string_view text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
    }
    return true;
}

template <typename T, typename Fn>
std::optional<T> Parse(std::string_view text, Fn convert) {
    if (!PlainNumber(text)) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const T value = convert(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    // Out of range (as <charconv> says), but not a value that merely underflows to a subnormal.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    return value;
}

}  // namespace

std::string ShortestFloatText(float f) {
    return fmt::format("{}", f);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

}  // namespace engine
