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

bool TextureLibrary::Remove(TextureId id) {
    if (id == m_White || !m_Textures.Remove(id)) return false;
    std::erase_if(m_Names, [id](const auto& entry) { return entry.second == id; });
    return true;
}

} // namespace Engine
