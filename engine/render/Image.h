#pragma once
// An RGBA8 picture in memory: textures before upload, screenshots after read-back. Rows run top to bottom, as
// in a PNG file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Image {
public:
    Image() = default;
    /// A picture of `width` × `height` pixels filled with one RGBA colour (0..255 each).
    Image(int width, int height, uint32_t rgba = 0xffffffffu);
    /// A picture from RGBA pixels, 4 bytes each, rows top to bottom; `pixels` must hold width × height × 4 bytes.
    Image(int width, int height, std::vector<uint8_t> pixels);

    /// Decodes a PNG or JPG file; nullopt (and `error`, when given, says why) when it cannot be read.
    static std::optional<Image> Load(const std::filesystem::path& path, std::string* error = nullptr);
    /// Writes a PNG file; false (with one logged error) when it cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

    /// pixels, ≥ 0
    int Width() const { return m_Width; }
    /// pixels, ≥ 0
    int Height() const { return m_Height; }
    /// True when the picture has no pixels.
    bool Empty() const { return m_Width == 0 || m_Height == 0; }
    /// RGBA bytes, rows top to bottom.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    /// RGBA bytes, rows top to bottom, to write into.
    std::vector<uint8_t>& Pixels() { return m_Pixels; }
    /// The pixel at column `x`, row `y` (row 0 is the top) as 0xRRGGBBAA.
    uint32_t PixelAt(int x, int y) const;
    /// Sets the pixel at column `x`, row `y` (row 0 is the top) from 0xRRGGBBAA.
    void SetPixel(int x, int y, uint32_t rgba);
    /// Swaps rows so the top becomes the bottom (GL reads pictures bottom-up).
    void FlipRows();

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

} // namespace Engine
