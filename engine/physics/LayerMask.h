#pragma once
// Layer masks for physics queries: bit i stands for layer index i (SceneObject::Layer, 0..31). Names come from
// the World's layer table (World::LayerIndex / DefineLayer).

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Engine {

class World;

struct LayerMask {
    /// Every layer.
    static constexpr uint32_t c_All = 0xFFFFFFFFu;
    /// Index of the built-in "Ignore Raycast" layer.
    static constexpr int c_IgnoreRaycastLayer = 2;
    /// What ray casts and the pointer-drag ray look at unless told otherwise: every layer but "Ignore Raycast".
    static constexpr uint32_t c_DefaultRaycastLayers = c_All & ~(1u << c_IgnoreRaycastLayer);

    /// The bit of one layer index (0..31); 0 for an index out of range.
    static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    /// True when `mask` includes layer index `layer`.
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
    /// The mask of the named layers; each unknown name is logged and left out.
    static uint32_t FromNames(const World& world, std::initializer_list<std::string_view> names);
};

} // namespace Engine
