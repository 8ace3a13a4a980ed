/*
 * Gathers the components that are active and enabled into one RenderFrame and passes it to the
 * device, timing the two halves apart. Names of meshes, textures and sprites are turned into
 * handles on the way, so building a frame can also read files and create textures. The results
 * stay in name tables that belong to the current device and are emptied when it is replaced.
 * EndOfFrame drives Render, which calls BuildFrame and then draws; the device pointer is replaced
 * but not left null.
 */
#include "engine/render/SceneRenderer.h"

// Sections: set-up · names · building the frame · rendering

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/Sun.h"
#include "engine/render/ViewMath.h"
#include "engine/scene/ContentLibrary.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The axis-aligned box round a mesh's bounds after `world`.
MeshBounds WorldBounds(const MeshBounds& local, const Mat4& world) {
    // Starts inside out so that the first corner sets both ends. lowest() is the most negative
    // float; min() would be the smallest positive one.
    MeshBounds out{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    // The bits of i pick the corner: 5 (binary 101) takes max x, min y and max z. All eight are
    // needed, as a rotation can make a different corner the outermost on each axis.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z};
        const Vec3 p = Vec3(world * Vec4(corner, 1.f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

// Keeps the list's order. The pointers are borrowed from the list, so use them within the frame
// being built and do not store them.
template <class T> std::vector<const T*> TakingPart(const ComponentList<T>& list) {
    std::vector<const T*> out;
    out.reserve(list.Entries().size());
    for (const auto& [owner, item] : list.Entries())
        if (owner->IsActiveAndEnabled()) out.push_back(item);
    return out;
}

// The first active entry in list order wins; further ones, such as a second sun, are ignored until
// it stops taking part.
template <class T> const T* FirstTakingPart(const ComponentList<T>& list) {
    for (const auto& [owner, item] : list.Entries())
        if (owner->IsActiveAndEnabled()) return item;
    return nullptr;
}

} // namespace

// -- set-up ----------------------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(World& world)
    : Module(world, ModuleOrder::RENDERING), m_Device(RenderDevice::CreateNull()) {
    world.SetFramesDrawn(m_Device->WantsFrames());
}

SceneRenderer::~SceneRenderer() = default;

SceneRenderer& SceneRenderer::Of(World& world) { return world.GetModule<SceneRenderer>(); }

void SceneRenderer::SetDevice(std::unique_ptr<RenderDevice> device) {
    // A null device stands in for nullptr, so m_Device can be dereferenced everywhere without a
    // check.
    m_Device = device ? std::move(device) : RenderDevice::CreateNull();
    m_World.SetFramesDrawn(m_Device->WantsFrames());
    // A handle carries no mark of its library, so an old one could match a slot and generation in
    // the new device and show the wrong resource. Forgetting the built atlases makes the next
    // frame with a camera pack them again.
    m_MeshNames.clear();
    m_TextureNames.clear();
    m_SpriteNames.clear();
    m_AtlasesBuilt.clear();
}

// -- names -----------------------------------------------------------------------------------------------------

MeshId SceneRenderer::ResolveMesh(std::string_view name) {
    // A hit may be an unset id: failures are remembered too, which keeps a bad name from being
    // looked up and reported every frame.
    if (auto it = m_MeshNames.find(name); it != m_MeshNames.end()) return it->second;
    MeshLibrary& meshes = m_Device->Meshes();
    MeshId id;
    const std::string lower = Lower(name);
    // Primitives are tried first and without regard to case, so "Box" and "BOX" both give the box,
    // even if the library holds a mesh of that name. The later lookups use the name as written.
    for (PrimitiveShape shape : c_AllPrimitiveShapes)
        if (Lower(PrimitiveName(shape)) == lower) id = meshes.Primitive(shape);
    if (!id.IsSet()) id = meshes.Find(name);
    if (!id.IsSet()) {
        if (name.empty())
            Log::Error(
                "SceneRenderer: a MeshRenderer names no mesh (give a primitive such as \"box\" or a model file)");
        else if (AssetRef asset = m_World.GetModule<ContentLibrary>().FindAsset(name))
            id = meshes.LoadModel(asset.Path()); // a bad model file is reported by the loader
    }
    m_MeshNames.emplace(std::string(name), id);
    return id;
}

TextureId SceneRenderer::ResolveTexture(std::string_view name) {
    if (name.empty()) return {};
    if (auto it = m_TextureNames.find(name); it != m_TextureNames.end()) return it->second;
    TextureLibrary& textures = m_Device->Textures();
    // A texture already in the library under this name comes before a picture file of the same
    // name.
    TextureId id = textures.Find(name);
    if (!id.IsSet()) {
        // Pictures live under the content's resources; the content library keeps names inside that folder (and
        // reports a missing one).
        if (AssetRef asset = m_World.GetModule<ContentLibrary>().FindAsset("resources/" + std::string(name)))
            id = textures.Load(asset.Path());
    }
    // Stored even when unset. A file that is found but cannot be decoded is stored as the
    // library's white texture, which Load returns for it.
    m_TextureNames.emplace(std::string(name), id);
    return id;
}

TextureRegion SceneRenderer::ResolveSprite(std::string_view name) {
    if (auto it = m_SpriteNames.find(name); it != m_SpriteNames.end()) return it->second;
    // A picture packed into an atlas is drawn from it alone: its own file is neither read nor uploaded.
    const std::optional<TextureRegion> packed = m_Device->Textures().FindRegion(name);
    // Without a packed region the rectangle keeps its default, the whole texture.
    const TextureRegion region = packed ? *packed : TextureRegion{ResolveTexture(name)};
    m_SpriteNames.emplace(std::string(name), region);
    return region;
}

void SceneRenderer::BuildAtlases(const ComponentList<SpriteAtlas>& atlases) {
    // Walked every frame drawn (one atlas on each runner's face): no list is made of them.
    for (const auto& [owner, atlas] : atlases.Entries()) {
        if (!owner->IsActiveAndEnabled() || m_AtlasesBuilt.contains(atlas->Name())) continue;
        // Marked before anything can fail, so an atlas with no name or no readable picture is
        // handled once and not again every frame.
        m_AtlasesBuilt.emplace(atlas->Name());
        if (atlas->Name().empty()) {
            Log::Error("SceneRenderer: a SpriteAtlas on '{}' has no name; its pictures are drawn on their own",
                       atlas->Object().Name());
            continue;
        }
        std::vector<std::pair<std::string, Image>> pictures;
        ContentLibrary& content = m_World.GetModule<ContentLibrary>();
        for (const std::string& picture : atlas->Pictures()) {
            // A picture that cannot be read stays out of the atlas; sprites naming it load it on their own and
            // report it there.
            AssetRef asset = content.FindAsset("resources/" + picture);
            std::optional<Image> image = asset ? Image::Load(asset.Path()) : std::nullopt;
            if (image && !image->Empty()) pictures.emplace_back(picture, std::move(*image));
        }
        // No texture is made, and the sprite names looked up so far stay valid.
        if (pictures.empty()) continue;
        m_Device->Textures().CreateAtlas(atlas->Name(), pictures);
        // Sprites looked up before now drew the pictures on their own.
        m_SpriteNames.clear();
    }
}

// -- building the frame ----------------------------------------------------------------------------------------

RenderFrame SceneRenderer::BuildFrame() {
    RenderFrame frame;
    // At least one pixel each way, so a window reported as 0 by 0 does not lead to a division by
    // zero in the aspect ratio below.
    const glm::ivec2 screen{std::max(m_World.ScreenWidth(), 1), std::max(m_World.ScreenHeight(), 1)};
    frame.camera.viewportSize = screen;

    Camera* camera = Camera::Main(m_World);
    // The components taking part, each kind in creation order (see RenderComponents); there are no lists yet
    // when nothing has ever taken part.
    const RenderComponents* components = m_World.FindModule<RenderComponents>();
    std::vector<const MeshRenderer*> meshes;
    std::vector<const SpriteRenderer*> sprites;
    const Sun* sun = nullptr;
    const Environment* environment = nullptr;
    if (components) {
        meshes = TakingPart(components->meshes);
        sprites = TakingPart(components->sprites);
        sun = FirstTakingPart(components->suns);
        environment = FirstTakingPart(components->environments);
    }

    if (sun) frame.sun = sun->Light();
    if (environment) frame.environment = environment->AsRenderEnvironment();

    if (!camera) {
        // Nothing can be seen without a camera; the sky still fills the screen so a window never shows rubbish.
        frame.camera.projection = PerspectiveProjection(60.f, float(screen.x) / float(screen.y), 0.3f, 300.f);
        frame.shadows.enabled = false;
        // The flag stays set for the life of this renderer; without it the warning would be logged
        // every frame.
        if (!meshes.empty() && !m_WarnedNoCamera) {
            m_WarnedNoCamera = true;
            Log::Warning("SceneRenderer: the scene has renderers but no camera takes part; nothing is drawn");
        }
        // Leaves before any mesh, sprite or atlas is resolved, but with the sun and environment
        // already filled in.
        return frame;
    }

    frame.camera.view = camera->ViewMatrix();
    frame.camera.projection = camera->ProjectionMatrix();
    frame.camera.clearColour = camera->ClearColour().ToVec4();
    // The clear is opaque whatever alpha the camera's colour has.
    frame.camera.clearColour.a = 1.f;

    frame.shadows.enabled = sun ? sun->Shadows() : true;
    if (sun) {
        frame.shadows.strength = sun->ShadowStrength();
        frame.shadows.softness = sun->ShadowSoftness();
    }
    // Nothing past the far plane is visible, so the shadow map is not spread over it: a distance
    // of 40 stays 40 with a far plane at 300, but becomes 25 with one at 25.
    const float shadowDistance = std::min(sun ? sun->ShadowDistance() : 40.f, camera->FarPlane());
    const ShadowFit fit = FitShadowToView(frame.camera.view, frame.camera.projection, shadowDistance);
    frame.shadows.center = fit.center;
    frame.shadows.radius = fit.radius;

    frame.items.reserve(meshes.size());
    for (const MeshRenderer* mesh : meshes)
        AddMesh(frame, *mesh, camera);

    // Has to come before the loop below, or a sprite would load its own file and draw from that
    // instead of the atlas.
    if (components) BuildAtlases(components->atlases);
    for (const SpriteRenderer* sprite : sprites) {
        const SceneObject& object = sprite->Object();
        const Vec3 scale = object.LossyScale();
        const TextureRegion region = ResolveSprite(sprite->Texture());
        // The size uses the absolute scale, so a mirrored object keeps a positive size: 1 by 0.6
        // scaled by (-2, 1) gives 2 by 0.6. Within maps the sprite's own area into the region: (0,
        // 0, 0.5, 1) inside (0.5, 0, 1, 1) becomes (0.5, 0, 0.75, 1).
        frame.sprites.push_back({.texture = region.texture,
                                 .position = object.Position(),
                                 .size = sprite->Size() * Vec2(std::abs(scale.x), std::abs(scale.y)),
                                 .pivot = sprite->Pivot(),
                                 .faceCamera = sprite->FacesCamera(),
                                 .rotation = object.Rotation(),
                                 .colour = sprite->Colour().ToVec4(),
                                 .uvRect = region.Within(sprite->UvRect())});
    }
    if (components) AddSpriteSources(frame, components->spriteSources, camera->Object().Rotation());
    return frame;
}

void SceneRenderer::AddMesh(RenderFrame& frame, const MeshRenderer& renderer, const Camera* camera) {
    const MeshId id = ResolveMesh(renderer.Mesh());
    if (!id.IsSet()) return;
    const SceneObject& object = renderer.Object();
    const MaterialPropertyBlock& block = renderer.PropertyBlock();
    DrawItem item;
    item.mesh = id;
    item.world = object.LocalToWorld();
    item.colour = renderer.DrawColour().ToVec4();
    item.texture = ResolveTexture(renderer.Texture());
    item.textureScale = block.textureScale;
    item.textureOffset = block.textureOffset;
    item.castShadow = renderer.CastShadows();
    item.receiveShadow = renderer.ReceiveShadows();
    item.unlit = renderer.Unlit();
    item.onGround = renderer.OnGround();
    // The mesh is in the frame from here on; the returns below give up only its blob shadow.
    frame.items.push_back(item);

    if (!renderer.BlobShadow() || !camera) return;
    const std::optional<MeshBounds> local = m_Device->Meshes().Bounds(id);
    if (!local) return;
    const MeshBounds bounds = WorldBounds(*local, item.world);
    const Vec3 centre = bounds.Center();
    // A radius set on the renderer wins. Otherwise it is half the longer horizontal side, so a
    // footprint of 1 by 3 gives 1.5.
    const float radius = renderer.BlobShadowRadius() > 0.f ? renderer.BlobShadowRadius()
                                                           : 0.5f * std::max(bounds.Size().x, bounds.Size().z);
    if (radius <= 0.f) return;

    float ground = bounds.min.y;
    if (GroundQuery* query = m_World.Ground()) {
        // The object's own body (a runner's collider sits on its root, the model below it) must not catch the
        // shadow; triggers (hazard volumes) are not ground.
        const std::optional<float> below = query->GroundBelow(centre, c_BlobRayLength, object);
        if (!below) return;
        ground = *below;
    }
    // Measured from the lowest point of the bounds, not from the centre where the ray starts. A
    // model sunk a little into the ground counts as standing on it.
    const float height = std::max(bounds.min.y - ground, 0.f);
    // Fades in a straight line: 3 metres up gives 0.45 * (1 - 3 / 6) = 0.225, and from 6 metres on
    // the result is 0 and no blob is added.
    const float opacity = c_BlobOpacity * Clamp01(1.f - height / c_BlobFadeHeight);
    if (opacity <= 0.f) return;
    frame.blobShadows.push_back({.position = {centre.x, ground, centre.z}, .radius = radius, .opacity = opacity});
}

void SceneRenderer::AddSpriteSources(RenderFrame& frame, const ComponentList<SpriteSource>& sources,
                                     const Quat& cameraRotation) {
    // Sources append to the same vector that already holds the sprite renderers' items, so they
    // must only add to it.
    for (const auto& [owner, source] : sources.Entries())
        if (owner->IsActiveAndEnabled()) source->AddSprites(frame.sprites, cameraRotation);
}

// -- rendering -------------------------------------------------------------------------------------------------

void SceneRenderer::EndOfFrame() {
    // Asked again each frame, so a device that changes its answer while running is followed.
    m_World.SetFramesDrawn(m_Device->WantsFrames());
    if (m_Device->WantsFrames()) Render();
}

void SceneRenderer::Render() {
    {
        const FrameProfile::Scope scope("draw lists");
        // Kept in a member before drawing, so LastFrame() returns the very frame the device was
        // given. The inner block ends the first timing scope before the second begins.
        m_LastFrame = BuildFrame();
    }
    const FrameProfile::Scope scope("render device");
    m_Device->Draw(m_LastFrame);
    ++m_FramesRendered;
}

} // namespace Engine
