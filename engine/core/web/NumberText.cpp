// The web build's number texts: fmt's shortest round-trip form (the text <charconv> gives)
// and the C library's correctly rounded strtof/strtod, which the browser build runs in the "C"
// locale (it never sets another).
#include "engine/core/NumberText.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// The characters <charconv>'s general format accepts: an optional '-', digits, '.', an exponent;
// or nan, inf, infinity.
bool PlainNumber(std::string_view text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    std::string word(text.substr(i));
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "nan" || word == "inf" || word == "infinity") return true;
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
    // fmt gives the shortest digits that read back as f; <charconv> then writes them in the
    // shorter of the fixed and the scientific forms (fixed on a tie), a whole number's fixed
    // form with all its exact digits.
    std::string text = fmt::format("{}", f);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (text == "0") return negative ? "-0" : "0";
    std::string digits;  // the significant digits, d.ddd x 10^exponent
    int exponent = 0;
    const size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const size_t dot = mantissa.find('.');
    const std::string whole = mantissa.substr(0, dot);
    const std::string frac = dot == std::string::npos ? "" : mantissa.substr(dot + 1);
    digits = whole + frac;
    exponent =
        static_cast<int>(whole.size()) - 1 + (e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1));
    const size_t first = digits.find_first_not_of('0');
    exponent -= static_cast<int>(first);
    digits.erase(0, first);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    scientific += fmt::format("e{}{:02d}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string fixed;
    const int count = static_cast<int>(digits.size());
    if (exponent >= count - 1)
        fixed = fmt::format("{:.0f}", negative ? -f : f);  // a whole number: its exact digits
    else if (exponent >= 0)
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    else
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    return (negative ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

}  // namespace engine
