/*
 * The three getters share one path: Current reads the stored level, PoolIndexForLevel wraps it
 * into the list, and the getter copies the entry out, or builds a default when Current gives
 * nullptr.
 */
#include "game/race/LevelPools.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"

ENGINE_REGISTER(ColorPool)
ENGINE_REGISTER(MaterialPool)
ENGINE_REGISTER(PropPool)

int PoolIndexForLevel(int level, int count) {
    // Tested first, since % by zero is undefined.
    if (count <= 0) return -1;
    const int k = level % count;
    // In C++ the remainder takes the sign of the level: with 4 entries, level 6 gives 2, while
    // level -1 gives -1 and is moved up to 3.
    return k < 0 ? k + count : k;
}

namespace {

// The result points into the caller's list, so it holds only while that list is unchanged.
template <class T> const T* Current(Engine::World& world, const std::vector<T>& list, const char* pool) {
    const int k = PoolIndexForLevel(Engine::Settings::Of(world).GetInt("LEVEL_ID", 0), static_cast<int>(list.size()));
    if (k < 0) {
        Engine::Log::Warning("{}: the list is empty; using the default", pool);
        return nullptr;
    }
    return &list[static_cast<size_t>(k)];
}

} // namespace

void ColorPool::Reflect(Engine::ClassBuilder<ColorPool>& r) { r.Field("Colors", &ColorPool::Colors); }
void MaterialPool::Reflect(Engine::ClassBuilder<MaterialPool>& r) { r.Field("Materials", &MaterialPool::Materials); }
void PropPool::Reflect(Engine::ClassBuilder<PropPool>& r) { r.Field("Props", &PropPool::Props); }

Engine::Color ColorPool::GetCurrentColor(Engine::World& world) const {
    const Engine::Color* c = Current(world, Colors, "ColorPool");
    return c ? *c : Engine::Color{};
}

std::string MaterialPool::GetCurrentMaterial(Engine::World& world) const {
    const std::string* m = Current(world, Materials, "MaterialPool");
    return m ? *m : std::string{};
}

Engine::TemplateRef PropPool::GetCurrentProp(Engine::World& world) const {
    const Engine::TemplateRef* p = Current(world, Props, "PropPool");
    return p ? *p : Engine::TemplateRef{};
}
