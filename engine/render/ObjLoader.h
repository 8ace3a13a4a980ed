#pragma once
// Reads Wavefront OBJ models: positions (v), texture coordinates (vt), normals (vn) and faces (f) with any of the
// forms i, i/t, i//n, i/t/n (negative indices count back from the latest). Polygons are split into triangle fans;
// corners without a normal get a smooth one from the faces around their position. Materials, groups, smoothing
// groups, lines and points are skipped. Positions are taken as written, in metres; winding as written
// (counter-clockwise seen from the front in the modelling tool, which is our winding rule, see CpuMesh.h).

#include "engine/render/CpuMesh.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// What reading a model gives: a mesh, or a message naming the model and the line at fault.
struct ObjResult {
    std::optional<CpuMesh> mesh;
    /// empty when `mesh` is set; else e.g. "model 'rock.obj' line 12: face refers to vertex 9 of 8"
    std::string error;

    bool Ok() const { return mesh.has_value(); }
};

class ObjLoader {
public:
    /// Reads OBJ text; `sourceName` names the model in the mesh and in error messages.
    static ObjResult Parse(std::string_view text, std::string_view sourceName);
    /// Reads an OBJ file; the mesh is named after `path`.
    static ObjResult Load(const std::filesystem::path& path);
};

} // namespace Engine
