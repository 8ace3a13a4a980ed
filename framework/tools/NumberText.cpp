#include "framework/tools/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace BaseTemplate::Tools {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
    if (end != body.data() + body.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small underflows to zero, which is a fine reading; too big is refused.
        if (std::isinf(magnitude) || magnitude > 1.0) return std::nullopt;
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
