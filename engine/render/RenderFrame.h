#pragma once
// Everything a render device needs to draw one frame, as plain data: the camera, the sun and the sky, shadows,
// and the lists of meshes, sprites and blob shadows. A scene layer fills one of these each frame.
//
// Colours are sRGB values in 0..1 (as picked in a paint program); lighting is worked out in linear light.
// Coordinates: metres, Y up, +Z forward, +X right. See ViewMath.h for building the camera's matrices.

#include "engine/core/Math.h"
#include "engine/render/ResourceId.h"

#include <vector>

namespace Engine {

/// The view the frame is drawn from.
struct RenderCamera {
    /// world → view space; the camera looks along view-space +Z, +X right, +Y up (see LookAtView)
    Mat4 view{1.f};
    /// view → clip space (see PerspectiveProjection)
    Mat4 projection{1.f};
    /// pixels; the size of the window's drawable area
    glm::ivec2 viewportSize{540, 960};
    /// sRGB; fills the background, and is the sky's horizon and the fog colour when the sky gradient is on
    Vec4 clearColour{0.62f, 0.82f, 0.97f, 1.f};
};

/// The one directional light.
struct SunLight {
    /// the way the light travels (from the sun towards the ground); any length > 0
    Vec3 direction{0.35f, -0.85f, 0.4f};
    /// sRGB
    Vec3 colour{1.f, 0.96f, 0.88f};
    /// multiplier on `colour`, ≥ 0
    float intensity = 1.25f;
};

/// Ambient light, sky and fog.
struct RenderEnvironment {
    /// sRGB; light from the sky on faces that look up
    Vec3 ambientColour{0.50f, 0.58f, 0.76f};
    /// sRGB; light bounced from the ground on faces that look down
    Vec3 groundAmbientColour{0.36f, 0.34f, 0.32f};
    /// draw a vertical gradient from the camera's clear colour (horizon) to `skyTopColour` (zenith)
    bool skyGradient = true;
    /// sRGB; the sky straight up
    Vec3 skyTopColour{0.30f, 0.58f, 0.93f};
    /// metres from the camera where fog starts, ≥ 0
    float fogStart = 45.f;
    /// metres from the camera where fog hides everything; fog is off when ≤ fogStart. Nothing lying wholly
    /// beyond it is drawn.
    float fogEnd = 160.f;
    /// ≥ 0: multiplies the on-screen sizes below which meshes are drawn with coarser stand-ins (see MeshDetail);
    /// 0 draws every mesh in full, 2 switches at twice the size
    float detailScale = 1.f;
};

/// The sun's shadow map covers a sphere around the part of the scene the camera sees.
struct ShadowSettings {
    /// off: no shadow map is drawn or read
    bool enabled = true;
    /// metres; the middle of the shadowed area (see FitShadowToView)
    Vec3 center{0.f};
    /// metres, > 0; the shadowed area's radius (smaller is sharper)
    float radius = 20.f;
    /// 0..1; how much of the sunlight a shadow takes away
    float strength = 0.8f;
    /// ≥ 0; width of the soft edge, in shadow-map texels (0 = hard)
    float softness = 1.5f;
};

/// One mesh to draw.
struct DrawItem {
    /// the mesh to draw (from the device's MeshLibrary)
    MeshId mesh;
    /// mesh space → world space
    Mat4 world{1.f};
    /// sRGB and opacity; alpha < 1 draws blended, after the opaque items, farthest first
    Vec4 colour{1.f};
    /// unset: plain colour
    TextureId texture;
    /// uv' = uv × scale + offset (textures repeat unless made to clamp)
    Vec2 textureScale{1.f};
    /// added after the scale, in texture repeats
    Vec2 textureOffset{0.f};
    /// darkens what lies behind it from the sun
    bool castShadow = true;
    /// is darkened by shadows cast on it
    bool receiveShadow = true;
    /// shows its colour and texture as they are, without light or shadow
    bool unlit = false;
    /// see-through and lying flat on the ground (a contact shadow, a mark): drawn right after the opaque meshes,
    /// with the blob shadows, under every other see-through thing; such meshes among themselves go back to front
    bool onGround = false;
};

/// A textured quad, either turned to face the camera or placed in the world. Sprites are never lit.
struct SpriteItem {
    /// unset: plain colour
    TextureId texture;
    /// metres; where the pivot sits
    Vec3 position{0.f};
    /// metres; width and height
    Vec2 size{1.f};
    /// 0..1 across the quad, (0, 0) bottom-left; the point that sits at `position`
    Vec2 pivot{0.5f};
    /// true: the quad stays parallel to the screen; false: it lies in its XY plane turned by `rotation`, front
    /// facing -Z (like the QUAD primitive)
    bool faceCamera = true;
    /// the quad's turn when not facing the camera
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    /// sRGB and opacity
    Vec4 colour{1.f};
    /// texture area (u0, v0, u1, v1), v up
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};
};

/// A soft dark disc on the ground under something (cheap contact shadow). The scene layer places one under each
/// renderer flagged for it, at the ground height below the object.
struct BlobShadow {
    /// metres; the disc's centre on the ground
    Vec3 position{0.f};
    /// metres, > 0
    float radius = 0.5f;
    /// 0..1; darkness at the centre
    float opacity = 0.45f;
};

/// One frame to draw; items with unset or stale meshes are skipped (and counted, see RenderStats).
struct RenderFrame {
    RenderCamera camera;
    SunLight sun;
    RenderEnvironment environment;
    ShadowSettings shadows;
    std::vector<DrawItem> items;
    std::vector<SpriteItem> sprites;
    std::vector<BlobShadow> blobShadows;
};

} // namespace Engine
