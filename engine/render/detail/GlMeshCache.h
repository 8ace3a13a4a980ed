#pragma once
// GPU copies of a MeshLibrary's meshes, made the first time each is drawn and dropped once the library's mesh
// is gone. Entries are keyed by the mesh's generational id, so a reused slot is uploaded afresh.

#include "engine/render/MeshLibrary.h"

#include "engine/render/Gl.h"

#include <vector>

namespace Engine::detail {

/// A mesh ready to draw: bind `vao`, draw `indexCount` unsigned-int indices.
struct GlMesh {
    GLuint vao = 0;
    GLsizei indexCount = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU copy of a live mesh, uploading it now if needed.
    GlMesh Get(MeshId id, const CpuMesh& mesh);
    /// Frees the copies of meshes the library no longer has.
    void DropStale(const MeshLibrary& library);

private:
    struct Entry {
        MeshId id;
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    static void Free(Entry& entry);
    std::vector<Entry> m_Entries; // by slot index
};

} // namespace Engine::detail
