#pragma once
// The pictures a game draws with: loaded from PNG or JPG files, or made from pixels. Like meshes, textures are CPU
// data until a render device uploads them on first use.
//
// An atlas packs several small pictures into one texture; each picture stays known by its own name as a region
// of it (FindRegion), so sprites showing different pictures of one atlas share a texture and a draw call.

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceId.h"
#include "engine/render/detail/ResourceSlots.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// What lies outside 0..1 in texture coordinates: the picture again, or its edge pixels.
enum class TextureWrap { REPEAT, CLAMP };
/// How texels are blended when a texture is drawn bigger or smaller than it is.
enum class TextureFilter {
    SMOOTH,   ///< bilinear with mipmaps
    PIXELATED ///< nearest texel, no mipmaps
};

/// How a texture is sampled.
struct TextureOptions {
    TextureWrap wrap = TextureWrap::REPEAT;
    TextureFilter filter = TextureFilter::SMOOTH;
};

/// A texture as the library keeps it.
struct CpuTexture {
    /// file path or given name, for messages
    std::string name;
    /// rows top to bottom
    Image image;
    TextureOptions options;
};

/// A picture inside an atlas texture.
struct TextureRegion {
    TextureId texture;
    /// the picture's area of the texture (u0, v0, u1, v1), v up, as SpriteItem::uvRect takes it
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    /// `rect` (u0, v0, u1, v1) across the picture, as an area of the whole texture.
    Vec4 Within(const Vec4& rect) const;
};

class TextureLibrary {
public:
    /// A library holding the plain white texture.
    TextureLibrary();

    /// The 1 × 1 white texture (what untextured items and missing pictures use).
    TextureId White() const { return m_White; }
    /// Loads a PNG or JPG once per path. A missing or unreadable file logs one warning naming it and gives White().
    TextureId Load(const std::filesystem::path& path, const TextureOptions& options = {});
    /// Adds a texture made from pixels; a non-empty `name` is then found by Find().
    TextureId Create(std::string name, Image image, const TextureOptions& options = {});
    /// The texture with that name (a loaded file's path or a created texture's name); unset when none.
    TextureId Find(std::string_view name) const;
    /// The texture, or nullptr when the id is unset or stale.
    const CpuTexture* Get(TextureId id) const { return m_Textures.Get(id); }
    /// Packs the pictures into one texture named `name`, each in a cell of its own with a border of its edge
    /// pixels (so smooth sampling and the coarser mipmap levels do not bleed in a neighbour), and makes each
    /// picture's name a region of it. Cells are the smallest power of two holding twice the largest picture's side,
    /// laid out in a power-of-two grid. Empty pictures are left out.
    TextureId CreateAtlas(std::string name, const std::vector<std::pair<std::string, Image>>& pictures,
                          const TextureOptions& options = {});
    /// The region a picture was packed into by CreateAtlas; none when the name is no atlas's picture or its atlas
    /// has been removed.
    std::optional<TextureRegion> FindRegion(std::string_view picture) const;
    /// Drops a texture; its ids read stale from now on. The white texture stays (false for it).
    bool Remove(TextureId id);

private:
    detail::ResourceSlots<TextureId, CpuTexture> m_Textures;
    TextureId m_White;
    std::map<std::string, TextureId, std::less<>> m_Names;
    std::map<std::string, TextureRegion, std::less<>> m_Regions;
};

} // namespace Engine
