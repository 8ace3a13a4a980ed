#include "engine/ui/UiPainter.h"

#include <algorithm>

namespace Engine {

Vec2 UiPainter::MeasureText(std::string_view text, float size, bool bold) const {
    // Longest line in characters (UTF-8 continuation bytes do not count) times a typical advance.
    size_t longest = 0, current = 0, lines = 1;
    for (char c : text) {
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    const float advance = (bold ? 0.6f : 0.55f) * size;
    return {static_cast<float>(longest) * advance, static_cast<float>(lines) * size};
}

} // namespace Engine
