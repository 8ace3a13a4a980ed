#pragma once
// Generational handles to meshes and textures. A handle names a slot and the generation it was issued for; once
// the slot's resource is removed the handle reads as stale and lookups return nothing. The default handle is
// invalid and never matches a resource.

#include <cstdint>
#include <functional>

namespace Engine {

template <class Tag> struct ResourceId {
    /// slot in the owning library
    uint32_t index = 0;
    /// generation of the slot this handle was issued for; 0 = never issued
    uint32_t generation = 0;

    /// True when this handle was issued by a library (it may still be stale).
    constexpr bool IsSet() const { return generation != 0; }
    constexpr bool operator==(const ResourceId&) const = default;
};

struct MeshTag;
struct TextureTag;
/// A mesh in a MeshLibrary.
using MeshId = ResourceId<MeshTag>;
/// A texture in a TextureLibrary.
using TextureId = ResourceId<TextureTag>;

} // namespace Engine

template <class Tag> struct std::hash<Engine::ResourceId<Tag>> {
    size_t operator()(const Engine::ResourceId<Tag>& id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
    }
};
