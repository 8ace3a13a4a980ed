#pragma once
// Three designer records that give one entry per level: a colour (ColorPool), a material (MaterialPool: the
// picture a renderer wears) and a prop template (PropPool). The entry is the one at (stored level number "LEVEL_ID"
// mod the list's length); an empty list logs one warning and gives a default (white, no picture, no template).
//
// Record files: {"class": "ColorPool", "fields": {"Colors": ["#ff8c26", "#4dbfff"]}},
//   {"class": "MaterialPool", "fields": {"Materials": ["looks/cloth_atlas.png"]}},
//   {"class": "PropPool", "fields": {"Props": [{"template": "race/Crate"}]}}

#include "engine/core/Reflection.h"
#include "engine/scene/Record.h"
#include "engine/scene/TemplateRef.h"

#include <string>
#include <vector>

namespace Engine {
class World;
}

/// The index of the entry for `level` in a list of `count` entries (level mod count, never negative); -1 when
/// the list is empty.
int PoolIndexForLevel(int level, int count);

class ColorPool : public Engine::Record {
    ENGINE_CLASS(ColorPool, Engine::Record)
public:
    static void Reflect(Engine::ClassBuilder<ColorPool>& r);
    std::vector<Engine::Color> Colors;
    /// The colour for the stored level; white when the list is empty.
    Engine::Color GetCurrentColor(Engine::World& world) const;
};

class MaterialPool : public Engine::Record {
    ENGINE_CLASS(MaterialPool, Engine::Record)
public:
    static void Reflect(Engine::ClassBuilder<MaterialPool>& r);
    /// pictures (texture names or resource paths)
    std::vector<std::string> Materials;
    /// The material for the stored level; "" when the list is empty.
    std::string GetCurrentMaterial(Engine::World& world) const;
};

class PropPool : public Engine::Record {
    ENGINE_CLASS(PropPool, Engine::Record)
public:
    static void Reflect(Engine::ClassBuilder<PropPool>& r);
    std::vector<Engine::TemplateRef> Props;
    /// The prop template for the stored level; an empty reference when the list is empty.
    Engine::TemplateRef GetCurrentProp(Engine::World& world) const;
};
