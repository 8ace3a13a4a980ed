#pragma once
// Reading numbers typed into the debug panel's gauges, in one fixed format whatever the player's locale: optional
// white space around, an optional sign, digits with an optional decimal point, an optional exponent ("-1.5e3",
// " +7.25 ", ".5"). Nothing else is a number here: "nan", "inf", hexadecimal, group separators and trailing
// characters ("7.5abc") are refused, and so is a value too big for a float.

#include <optional>
#include <string_view>

namespace BaseTemplate::Tools {

struct NumberText {
    /// The finite float `text` spells, or nothing when it is not a number of the format above.
    static std::optional<float> ParseFloat(std::string_view text);
};

} // namespace BaseTemplate::Tools
