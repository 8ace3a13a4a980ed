/*
 * Uploads library textures to OpenGL on first use and keeps them in slots addressed by the id's
 * index. Get serves later calls from the slot, and DropStale frees the slots whose id the library
 * no longer knows. Each method that creates or deletes textures needs the context current.
 */
#include "engine/render/detail/GlTextureCache.h"

namespace Engine::detail {

GlTextureCache::~GlTextureCache() {
    for (Entry& entry : m_Entries)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
}

GLuint GlTextureCache::Get(TextureId id, const TextureLibrary& library) {
    const CpuTexture* texture = library.Get(id);
    // An unknown or empty texture shares white's slot, so the caller still gets something to
    // sample.
    if (!texture || texture->image.Empty()) {
        id = library.White();
        texture = library.Get(id);
    }
    if (id.index >= m_Entries.size()) m_Entries.resize(id.index + 1);
    Entry& entry = m_Entries[id.index];
    // The whole id is compared, so a different id at the same index replaces the old upload.
    // Pixels changed under the same id go unnoticed.
    if (entry.id == id && entry.texture) return entry.texture;

    if (entry.texture) glDeleteTextures(1, &entry.texture);
    entry.id = id;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& image = texture->image;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels().data());
    const bool smooth = texture->options.filter == TextureFilter::SMOOTH;
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    // Without mipmaps a mipmapping filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture->options.wrap == TextureWrap::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return entry.texture;
}

void GlTextureCache::DropStale(const TextureLibrary& library) {
    for (Entry& entry : m_Entries)
        if (entry.texture && !library.Get(entry.id)) {
            glDeleteTextures(1, &entry.texture);
            entry = {};
        }
}

} // namespace Engine::detail
