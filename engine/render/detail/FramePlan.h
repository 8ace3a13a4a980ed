#pragma once
// Works out what a frame draws, in which order, before any GL call: culls meshes against the camera and the
// sun's shadow volume, splits opaque from blended, sorts, groups the opaque meshes and the shadow casters into
// batches drawn with one instanced call each, and fits the shadow map's matrices. Shared by the OpenGL and null
// devices, so a recording device counts exactly what a window would draw.
//
// A batch is one mesh with one texture and one winding (a mirrored transform turns it inside out); colours, texture
// scales and the lit and shadow flags go per instance. So a crowd of runners built from the same parts costs the
// same number of draw calls as one runner. Batches come in the order of their nearest member.
//
// What cannot show is left out: meshes outside the camera's view, those lying wholly beyond the fog's end (fog hides
// them completely) and those smaller than c_SmallestPixels on screen; casters outside the box the shadow map
// covers. A mesh covering few pixels is drawn with a coarser stand-in when it has one (MeshDetail), in both passes.
//
// See-through things are drawn back to front; one that does not overlap on screen anything drawn between it and the
// latest stretch of its kind (same mesh, texture and winding, or sprites with the same texture) joins that
// stretch, so a crowd's see-through pieces and dust clouds cost a few calls however many there are. Overlaps are
// checked thing by thing (the projected corners of each one's bounds), and two overlapping things keep no order
// where swapping them cannot show: layers of flat colours (untextured, unlit, short of the fog) blend the same in
// any order but for the product of their opacities and their difference in colour (kept under c_OrderTolerance),
// and two specks of at most c_LooseOrderPixels differ on a few pixels at most. See-through meshes on
// the ground (DrawItem::onGround) are drawn the same way, before all other see-through things. Sprites that name
// a region of an atlas share its texture, and so their stretches.

#include "engine/render/MeshDetail.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"

#include <array>
#include <vector>

namespace Engine::detail {

/// Six planes (a, b, c, d) with inside where a·x + b·y + c·z + d ≥ 0.
class Frustum {
public:
    /// The frustum of a view-projection (or any clip-space) matrix.
    explicit Frustum(const Mat4& viewProjection);
    /// True when the sphere touches or lies inside.
    bool Touches(const Vec3& center, float radius) const;

private:
    std::array<Vec4, 6> m_Planes;
};

/// Radius in pixels below which a mesh or a sprite is too small to show and is left out.
inline constexpr float c_SmallestPixels = 0.25f;
/// Pixels across on screen (the larger side of its box) up to which a see-through thing is a speck: between two
/// specks the drawing order shows on a few pixels at most, so they are not kept in order.
inline constexpr float c_LooseOrderPixels = 6.f;
/// 0..1: the most that swapping two overlapping see-through layers of flat colours may change a pixel by (3 of 255
/// levels) for them to be drawn out of order.
inline constexpr float c_OrderTolerance = 3.f / 255.f;

struct PlannedMesh {
    const DrawItem* item;
    /// the mesh drawn: the item's or a coarser stand-in
    const CpuMesh* mesh;
    /// metres along the camera's forward axis
    float depth;
    MeshId meshId;
};

/// One blended thing: a see-through mesh or a sprite, in drawing order.
struct PlannedBlend {
    const DrawItem* item = nullptr;     // set for a mesh
    const CpuMesh* mesh = nullptr;      // the mesh drawn (the item's or a stand-in)
    const SpriteItem* sprite = nullptr; // set for a sprite
    float depth = 0.f;
    MeshId meshId;
};

/// Meshes drawn with one instanced call.
struct PlannedBatch {
    MeshId meshId;
    const CpuMesh* mesh = nullptr;
    TextureId texture;
    /// the transforms turn the winding inside out
    bool mirrored = false;
    std::vector<const DrawItem*> items;
};

/// A stretch of Blended() drawn with one instanced call: see-through meshes of one mesh, texture and winding, or
/// sprites with one texture.
struct PlannedBlendRun {
    size_t first = 0;
    size_t count = 0;
    bool sprites = false;
    bool mirrored = false;
};

class FramePlan {
public:
    /// `detail`: the stand-ins to draw for small meshes (none: every mesh in full).
    FramePlan(const RenderFrame& frame, const MeshLibrary& meshes, int shadowMapSize = 2048,
              const MeshDetail* detail = nullptr);

    /// Opaque meshes in view, nearest first.
    const std::vector<PlannedMesh>& Opaque() const { return m_Opaque; }
    /// Blended meshes and sprites in view, in drawing order: farthest first, save that things of a kind that do not
    /// overlap on screen what lies between them are drawn together (see the top of this file).
    const std::vector<PlannedBlend>& Blended() const { return m_Blended; }
    /// Meshes that cast into the shadow map (empty when shadows are off).
    const std::vector<PlannedMesh>& Casters() const { return m_Casters; }
    /// Blended() in stretches drawn with one call each.
    const std::vector<PlannedBlendRun>& BlendRuns() const { return m_BlendRuns; }
    /// See-through meshes on the ground (DrawItem::onGround) in view, in drawing order, drawn before Blended().
    const std::vector<PlannedBlend>& OnGround() const { return m_OnGround; }
    /// OnGround() in stretches drawn with one call each.
    const std::vector<PlannedBlendRun>& OnGroundRuns() const { return m_OnGroundRuns; }
    /// Opaque() in batches (see the top of this file).
    const std::vector<PlannedBatch>& OpaqueBatches() const { return m_OpaqueBatches; }
    /// Casters() in batches; the texture plays no part in the shadow map.
    const std::vector<PlannedBatch>& CasterBatches() const { return m_CasterBatches; }
    /// Blob shadows in view.
    const std::vector<const BlobShadow*>& Blobs() const { return m_Blobs; }
    /// World → shadow-map clip space, snapped to whole texels so shadows do not shimmer as the camera moves.
    const Mat4& LightViewProjection() const { return m_LightViewProjection; }
    /// Metres covered by one shadow-map texel.
    float ShadowTexelSize() const { return m_ShadowTexel; }
    bool ShadowsOn() const { return m_ShadowsOn; }
    const RenderStats& Stats() const { return m_Stats; }

private:
    /// Orders `blended` into stretches drawn with one call each.
    static void Group(const RenderFrame& frame, std::vector<PlannedBlend>& blended, std::vector<PlannedBlendRun>& runs);

    std::vector<PlannedMesh> m_Opaque;
    std::vector<PlannedBlend> m_Blended;
    std::vector<PlannedMesh> m_Casters;
    std::vector<const BlobShadow*> m_Blobs;
    std::vector<PlannedBatch> m_OpaqueBatches;
    std::vector<PlannedBatch> m_CasterBatches;
    std::vector<PlannedBlendRun> m_BlendRuns;
    std::vector<PlannedBlend> m_OnGround;
    std::vector<PlannedBlendRun> m_OnGroundRuns;
    Mat4 m_LightViewProjection{1.f};
    float m_ShadowTexel = 0.f;
    bool m_ShadowsOn = false;
    RenderStats m_Stats;
};

} // namespace Engine::detail
