#pragma once
// Levels of detail: coarser stand-ins a render device draws for a mesh that covers few pixels on screen. The
// on-screen size is the radius, in pixels, of the sphere round the mesh's bounds as the camera sees it; each
// stand-in says below which size it takes over. A mesh without stand-ins is always drawn in full.
//
// Every render device gives the round primitives (sphere, capsule, cylinder) coarser stand-ins with fewer segments,
// taking over where the difference stays under half a pixel (see RenderDevice). A game may add its own for its
// models, and the frame's RenderEnvironment::detailScale moves every switch (see RenderFrame.h).

#include "engine/render/ResourceId.h"

#include <vector>

namespace Engine {

/// One stand-in of a mesh.
struct DetailLevel {
    /// the coarser mesh (from the same MeshLibrary)
    MeshId mesh;
    /// pixels, > 0: drawn when the full mesh's bounding sphere covers fewer pixels of radius than this
    float belowPixels = 0.f;
};

class MeshDetail {
public:
    /// Gives `full` these stand-ins (any order; levels with an unset mesh or a size ≤ 0 are left out); an empty
    /// list takes them away.
    void SetLevels(MeshId full, std::vector<DetailLevel> levels);
    /// The stand-ins of `full`, smallest size first (empty when it has none).
    const std::vector<DetailLevel>& Levels(MeshId full) const;
    /// The mesh to draw for `full` when its bounding sphere covers `pixels` of radius: the stand-in with the
    /// smallest size above `pixels` (sizes multiplied by `scale`), or `full` itself.
    MeshId Pick(MeshId full, float pixels, float scale = 1.f) const;

private:
    struct Entry {
        MeshId full;
        std::vector<DetailLevel> levels;
    };
    std::vector<Entry> m_Entries; // by the full mesh's slot index
};

} // namespace Engine
