#pragma once
// GPU copies of a TextureLibrary's textures, made on first use and dropped once the library's texture is gone.
// Pixels are uploaded top row first, so shaders sample meshes at (u, 1 - v) and the overlay draws them as is.

#include "engine/render/TextureLibrary.h"

#include "engine/render/Gl.h"

#include <vector>

namespace Engine::detail {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture of `id`, uploading it now if needed; the library's white texture when `id` is unset or stale.
    GLuint Get(TextureId id, const TextureLibrary& library);
    /// Frees the copies of textures the library no longer has.
    void DropStale(const TextureLibrary& library);

private:
    struct Entry {
        TextureId id;
        GLuint texture = 0;
    };
    std::vector<Entry> m_Entries; // by slot index
};

} // namespace Engine::detail
