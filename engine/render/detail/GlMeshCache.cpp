/*
 * Uploads CPU meshes into GL buffers the first time they are asked for and hands back the vertex
 * array to draw them with. Get finds the entry by slot index and compares the whole id, so a slot
 * taken over by another mesh is freed and filled again. DropStale frees the entries whose id the
 * library no longer resolves. Everything here, the destructor included, needs the GL context to be
 * current.
 */
#include "engine/render/detail/GlMeshCache.h"

#include <cstddef>

namespace Engine::detail {

GlMeshCache::~GlMeshCache() {
    for (Entry& entry : m_Entries)
        Free(entry);
}

void GlMeshCache::Free(Entry& entry) {
    if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
    if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
    // Clearing the names makes a second Free harmless and makes Get treat the slot as empty.
    entry = {};
}

GlMesh GlMeshCache::Get(MeshId id, const CpuMesh& mesh) {
    if (id.index >= m_Entries.size()) m_Entries.resize(id.index + 1);
    Entry& entry = m_Entries[id.index];
    if (entry.id == id && entry.vao) return {entry.vao, entry.indexCount};

    Free(entry);
    entry.id = id;
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    entry.indexCount = GLsizei(mesh.indices.size());
    return {entry.vao, entry.indexCount};
}

void GlMeshCache::DropStale(const MeshLibrary& library) {
    for (Entry& entry : m_Entries)
        if (entry.vao && !library.Get(entry.id)) Free(entry);
}

} // namespace Engine::detail
