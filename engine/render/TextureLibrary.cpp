#include "engine/render/TextureLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

TextureLibrary::TextureLibrary() { m_White = Create("white", Image(1, 1, 0xffffffffu)); }

TextureId TextureLibrary::Load(const std::filesystem::path& path, const TextureOptions& options) {
    const std::string key = path.string();
    // A missing picture maps to white once, so the warning is not repeated every time it is asked for.
    if (const auto found = m_Names.find(key); found != m_Names.end() && m_Textures.Get(found->second))
        return found->second;
    std::string error;
    std::optional<Image> image = Image::Load(path, &error);
    if (!image) {
        Log::Warning("TextureLibrary: cannot load '{}' ({}); using plain white", key, error);
        m_Names[key] = m_White;
        return m_White;
    }
    return Create(key, std::move(*image), options);
}

TextureId TextureLibrary::Create(std::string name, Image image, const TextureOptions& options) {
    const std::string key = name;
    const TextureId id = m_Textures.Add(CpuTexture{std::move(name), std::move(image), options});
    if (!key.empty()) m_Names[key] = id;
    return id;
}

TextureId TextureLibrary::Find(std::string_view name) const {
    const auto found = m_Names.find(name);
    return found == m_Names.end() || !m_Textures.Get(found->second) ? TextureId{} : found->second;
}

Vec4 TextureRegion::Within(const Vec4& rect) const {
    const Vec2 origin(uvRect.x, uvRect.y), size = Vec2(uvRect.z, uvRect.w) - origin;
    return {origin + Vec2(rect.x, rect.y) * size, origin + Vec2(rect.z, rect.w) * size};
}

namespace {

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

} // namespace

TextureId TextureLibrary::CreateAtlas(std::string name, const std::vector<std::pair<std::string, Image>>& pictures,
                                      const TextureOptions& options) {
    int largest = 1, count = 0;
    for (const auto& [picture, image] : pictures)
        if (!image.Empty()) {
            largest = std::max({largest, image.Width(), image.Height()});
            ++count;
        }
    // Twice the picture's side leaves a border of at least a quarter cell around it: the mipmap levels that still
    // show the picture as more than a few texels average only its own pixels and its repeated edge.
    const int cell = PowerOfTwoAtLeast(2 * largest);
    int columns = 1;
    while (columns * columns < count)
        columns *= 2;
    const int rows = PowerOfTwoAtLeast(std::max((count + columns - 1) / columns, 1));
    Image atlas(columns * cell, rows * cell, 0u);

    std::vector<std::pair<std::string, Vec4>> regions;
    int slot = 0;
    for (const auto& [picture, image] : pictures) {
        if (image.Empty()) continue;
        const int cellX = (slot % columns) * cell, cellY = (slot / columns) * cell;
        ++slot;
        // Even offsets keep the picture on whole texels of the first mipmap levels.
        const int x0 = cellX + ((cell - image.Width()) / 2 & ~1), y0 = cellY + ((cell - image.Height()) / 2 & ~1);
        for (int y = cellY; y < cellY + cell; ++y)
            for (int x = cellX; x < cellX + cell; ++x)
                atlas.SetPixel(
                    x, y,
                    image.PixelAt(std::clamp(x - x0, 0, image.Width() - 1), std::clamp(y - y0, 0, image.Height() - 1)));
        // Rows run top to bottom; the region's v runs up.
        const float w = float(atlas.Width()), h = float(atlas.Height());
        regions.emplace_back(picture, Vec4(float(x0) / w, 1.f - float(y0 + image.Height()) / h,
                                           float(x0 + image.Width()) / w, 1.f - float(y0) / h));
    }
    const TextureId id = Create(std::move(name), std::move(atlas), options);
    for (auto& [picture, rect] : regions)
        m_Regions[picture] = {id, rect};
    return id;
}

std::optional<TextureRegion> TextureLibrary::FindRegion(std::string_view picture) const {
    const auto found = m_Regions.find(picture);
    if (found == m_Regions.end() || !m_Textures.Get(found->second.texture)) return std::nullopt;
    return found->second;
}

bool TextureLibrary::Remove(TextureId id) {
    if (id == m_White || !m_Textures.Remove(id)) return false;
    std::erase_if(m_Names, [id](const auto& entry) { return entry.second == id; });
    std::erase_if(m_Regions, [id](const auto& entry) { return entry.second.texture == id; });
    return true;
}

} // namespace Engine
