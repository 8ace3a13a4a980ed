/*
 * Owns the meshes and maps names to their ids. Primitives, added meshes and loaded models all
 * enter through Add, which computes the bounds and records the name. LoadModel uses that same name
 * table as its cache.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/ObjLoader.h"

#include <algorithm>

namespace Engine {

MeshLibrary::MeshLibrary() {
    for (PrimitiveShape shape : c_AllPrimitiveShapes)
        m_Primitives[size_t(shape)] = Add(MakePrimitive(shape));
}

MeshId MeshLibrary::Add(CpuMesh mesh) {
    mesh.ComputeBounds();
    // Copied first, as the mesh is moved away on the next line.
    const std::string name = mesh.name;
    const MeshId id = m_Meshes.Add(std::move(mesh));
    if (!name.empty()) m_Names[name] = id;
    return id;
}

MeshId MeshLibrary::LoadModel(const std::filesystem::path& path) {
    const std::string key = path.string();
    // A failed load is remembered too, so that a bad file is reported once, not every frame.
    if (const auto found = m_Names.find(key); found != m_Names.end()) return found->second;
    ObjResult result = ObjLoader::Load(path);
    if (!result.Ok()) {
        Log::Error("MeshLibrary: {}", result.error);
        m_Names[key] = MeshId{};
        return MeshId{};
    }
    // The path becomes the name, so Add files the mesh under the key that the next LoadModel looks
    // up.
    result.mesh->name = key;
    return Add(std::move(*result.mesh));
}

MeshId MeshLibrary::Find(std::string_view name) const {
    const auto found = m_Names.find(name);
    return found == m_Names.end() || !m_Meshes.Get(found->second) ? MeshId{} : found->second;
}

std::optional<MeshBounds> MeshLibrary::Bounds(MeshId id) const {
    const CpuMesh* mesh = m_Meshes.Get(id);
    return mesh ? std::optional(mesh->bounds) : std::nullopt;
}

bool MeshLibrary::Remove(MeshId id) {
    if (std::find(m_Primitives.begin(), m_Primitives.end(), id) != m_Primitives.end()) return false;
    if (!m_Meshes.Remove(id)) return false;
    // Forgetting the names lets a later LoadModel read the file again.
    std::erase_if(m_Names, [id](const auto& entry) { return entry.second == id; });
    return true;
}

} // namespace Engine
