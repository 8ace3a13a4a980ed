/*
 * Holds RGBA8 pictures and moves them between memory and picture files, with stb_image decoding
 * and stb_image_write encoding. The pixels are one tightly packed byte array, so the code here
 * relies on its size being width × height × 4. Load brings a file's pixels to that layout, and
 * SavePng hands the same array to the encoder.
 */
#include "engine/render/Image.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

// The one place in the engine that compiles stb_image and stb_image_write; others decode through Image.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

Image::Image(int width, int height, uint32_t rgba) : m_Width(width), m_Height(height) {
    ENGINE_ASSERT(width >= 0 && height >= 0, "Image: a {}x{} picture has a negative size", width, height);
    // Widened to size_t before multiplying, so a large picture does not overflow int.
    m_Pixels.resize(size_t(width) * size_t(height) * 4);
    // Red comes from the highest byte: 0xff8040ff is stored as ff, 80, 40, ff, whatever the
    // machine's byte order.
    for (size_t i = 0; i < m_Pixels.size(); i += 4) {
        m_Pixels[i + 0] = uint8_t(rgba >> 24);
        m_Pixels[i + 1] = uint8_t(rgba >> 16);
        m_Pixels[i + 2] = uint8_t(rgba >> 8);
        m_Pixels[i + 3] = uint8_t(rgba);
    }
}

Image::Image(int width, int height, std::vector<uint8_t> pixels)
    : m_Width(width), m_Height(height), m_Pixels(std::move(pixels)) {
    ENGINE_ASSERT(width >= 0 && height >= 0, "Image: a {}x{} picture has a negative size", width, height);
    // Measures m_Pixels because `pixels` has already been moved from.
    ENGINE_ASSERT(m_Pixels.size() == size_t(width) * size_t(height) * 4,
                  "Image: {} bytes of pixels for a {}x{} picture (4 per pixel)", m_Pixels.size(), width, height);
}

std::optional<Image> Image::Load(const std::filesystem::path& path, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file has; `channels` receives the file's own
    // count and is not needed.
    stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return std::nullopt;
    }
    // stb owns `data`, so the pixels are copied out before it is freed.
    std::vector<uint8_t> pixels(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return Image(width, height, std::move(pixels));
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (Empty()) {
        Log::Error("Image: nothing to save to '{}' (the picture is empty)", path.string());
        return false;
    }
    // Encoded in memory, written to a temporary file beside the target, checked, then renamed over it: a full
    // disk or an unwritable folder never leaves a truncated picture under the name, and says so.
    std::vector<unsigned char> png;
    // Captures nothing, so that it converts to the plain function pointer stb expects; the output
    // vector travels through `context` instead.
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(context);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    // The last argument is the byte distance between rows, which is exactly width × 4 as rows have
    // no padding.
    if (!stbi_write_png_to_func(append, &png, m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4) || png.empty()) {
        Log::Error("Image: could not encode '{}'", path.string());
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".part";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        // The stream is closed first, so buffered bytes are flushed and a late write failure shows
        // in `out`. The size on disk must then match the encoded size.
        if (!out || std::filesystem::file_size(temporary, ec) != png.size() || ec) {
            std::filesystem::remove(temporary, ec);
            Log::Error("Image: could not write '{}' (the disk is full or the folder cannot be written)", path.string());
            return false;
        }
    }
    // The temporary file lies in the target's own folder, so the rename does not have to cross
    // file systems.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // Logged before the clean-up, because remove() overwrites `ec`.
        Log::Error("Image: could not write '{}' ({})", path.string(), ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

uint32_t Image::PixelAt(int x, int y) const {
    ENGINE_ASSERT(x >= 0 && x < m_Width && y >= 0 && y < m_Height, "Image: pixel ({}, {}) read outside {}x{}", x, y,
                  m_Width, m_Height);
    // Pixels are counted row by row: in a picture 4 wide, (1, 2) is pixel 2 × 4 + 1 = 9 and starts
    // at byte 36.
    const uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Image::SetPixel(int x, int y, uint32_t rgba) {
    ENGINE_ASSERT(x >= 0 && x < m_Width && y >= 0 && y < m_Height, "Image: pixel ({}, {}) written outside {}x{}", x, y,
                  m_Width, m_Height);
    uint8_t* p = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

void Image::FlipRows() {
    const size_t stride = size_t(m_Width) * 4;
    std::vector<uint8_t> row(stride);
    // The two rows move towards each other until they meet. With 5 rows, 0 swaps with 4 and 1 with
    // 3, while row 2 stays.
    for (int top = 0, bottom = m_Height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &m_Pixels[size_t(top) * stride];
        uint8_t* b = &m_Pixels[size_t(bottom) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace Engine
