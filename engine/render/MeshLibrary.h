#pragma once
// The meshes a game draws: the built-in primitives (always there, see PrimitiveMeshes.h) and the meshes added or
// loaded from model files. Meshes are CPU data; a render device uploads each one the first time it is drawn, so
// the headless run and the tests measure meshes without a GPU. Meshes do not change once added.

#include "engine/render/CpuMesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/ResourceId.h"
#include "engine/render/detail/ResourceSlots.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class MeshLibrary {
public:
    /// A library holding the six primitives.
    MeshLibrary();

    /// The built-in mesh of a primitive shape.
    MeshId Primitive(PrimitiveShape shape) const { return m_Primitives[size_t(shape)]; }
    /// Adds a mesh (its bounds are recomputed); its name, when not empty, is then found by Find().
    MeshId Add(CpuMesh mesh);
    /// Loads an OBJ model once per path (later calls give the same mesh). A bad or missing file logs one error
    /// naming the file and the line at fault, and gives an unset id (which draws nothing).
    MeshId LoadModel(const std::filesystem::path& path);
    /// The mesh with that name ("Box", ..., an added mesh's name, a loaded model's path); unset when none.
    MeshId Find(std::string_view name) const;
    /// The mesh, or nullptr when the id is unset or stale.
    const CpuMesh* Get(MeshId id) const { return m_Meshes.Get(id); }
    /// The mesh's bounds in its own space (metres), when the id is live.
    std::optional<MeshBounds> Bounds(MeshId id) const;
    /// Drops an added or loaded mesh; its ids read stale from now on. Primitives stay (false for them).
    bool Remove(MeshId id);

private:
    detail::ResourceSlots<MeshId, CpuMesh> m_Meshes;
    std::array<MeshId, c_AllPrimitiveShapes.size()> m_Primitives{};
    std::map<std::string, MeshId, std::less<>> m_Names;
};

} // namespace Engine
