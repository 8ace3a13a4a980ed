#include "framework/tools/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace BaseTemplate::Tools {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// std::from_chars for a double. The browser build's C++ library has none; there strtod reads the same text (the
/// grammar is checked before, and a WebAssembly program runs in the "C" locale).
std::from_chars_result ReadDouble(std::string_view text, double& out) {
#if defined(__EMSCRIPTEN__)
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    const bool outOfRange = errno == ERANGE;
    if (!outOfRange) out = value;
    return {text.data() + (end - copy.c_str()), outOfRange ? std::errc::result_out_of_range : std::errc()};
#else
    return std::from_chars(text.data(), text.data() + text.size(), out);
#endif
}
} // namespace

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    // Check the grammar by hand: from_chars alone would take "inf", "nan" and hexadecimal forms.
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    // from_chars takes no leading '+'; the sign was read above. Reading as a double then checking the float range
    // refuses values that would become infinite.
    double magnitude = 0.0;
    const std::string_view body = text.substr(start);
    const auto [end, error] = ReadDouble(body, magnitude);
    if (end != body.data() + body.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Past a double's range the value is left unread: too small (a negative exponent) is a fine zero, too big
        // is refused.
        const bool tiny = body.find("e-") != std::string_view::npos || body.find("E-") != std::string_view::npos;
        if (!tiny) return std::nullopt;
        magnitude = 0.0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    if (magnitude > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    const float value = static_cast<float>(negative ? -magnitude : magnitude);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace BaseTemplate::Tools
