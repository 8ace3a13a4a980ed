#include "engine/render/detail/FramePlan.h"

#include "engine/render/ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace Engine::detail {

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combine into the clip planes (left, right, bottom, top, near, far).
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    m_Planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : m_Planes) {
        const float length = glm::length(Vec3(plane));
        if (length > 0.f) plane /= length;
    }
}

bool Frustum::Touches(const Vec3& center, float radius) const {
    for (const Vec4& plane : m_Planes)
        if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
    return true;
}

namespace {

Mat4 FitLight(const RenderFrame& frame, int shadowMapSize, float& texel) {
    const ShadowSettings& shadows = frame.shadows;
    const float radius = std::max(shadows.radius, 0.01f);
    Vec3 travel = frame.sun.direction;
    travel = glm::dot(travel, travel) > 0.f ? glm::normalize(travel) : Vec3(0.f, -1.f, 0.f);
    const Vec3 up = std::abs(travel.y) > 0.99f ? Axis::c_Forward : Axis::c_Up;
    // Snap the centre to whole texels in a light space whose origin stays put, so the map's texels stay on the
    // same spots of the world as the camera moves (no crawling shadow edges).
    const Mat4 rotation = LookAtView(Vec3(0.f), travel, up);
    texel = 2.f * radius / float(shadowMapSize);
    Vec3 c = Vec3(rotation * Vec4(shadows.center, 1.f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The light's camera stands well back so tall casters just outside the sphere still reach the map.
    const Mat4 view = glm::translate(Mat4(1.f), Vec3(-c.x, -c.y, -c.z + 2.f * radius)) * rotation;
    const Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, radius * 4.f);
    return projection * view;
}

bool Mirrored(const Mat4& world) { return glm::determinant(glm::mat3(world)) < 0.f; }

/// Groups `meshes` (in their order) by mesh, winding and, with `byTexture`, texture; batches in the order of
/// their first member.
std::vector<PlannedBatch> Batch(const std::vector<PlannedMesh>& meshes, bool byTexture) {
    std::vector<PlannedBatch> batches;
    for (const PlannedMesh& planned : meshes) {
        const DrawItem& item = *planned.item;
        const TextureId texture = byTexture ? item.texture : TextureId{};
        const bool mirrored = Mirrored(item.world);
        // A frame has a few dozen kinds of mesh: a look along the batches beats hashing.
        PlannedBatch* batch = nullptr;
        for (PlannedBatch& b : batches)
            if (b.meshId == planned.meshId && b.texture == texture && b.mirrored == mirrored) {
                batch = &b;
                break;
            }
        if (!batch) {
            batches.push_back({planned.meshId, planned.mesh, texture, mirrored, {}});
            batch = &batches.back();
        }
        batch->items.push_back(&item);
    }
    return batches;
}

/// A box on the screen, in clip-space x and y (-1 .. 1 across the view).
struct ScreenBox {
    Vec2 min{0.f}, max{0.f};

    bool Overlaps(const ScreenBox& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    void Add(const ScreenBox& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
};

/// Where a shape can show on the screen: the box round its corners, projected (the whole screen when a corner lies
/// behind the camera). A flat box or quad projects its corners exactly; anything inside them stays inside the box.
template <size_t N> ScreenBox ScreenBoxOf(const Mat4& viewProjection, const std::array<Vec3, N>& corners) {
    ScreenBox box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec3& corner : corners) {
        const Vec4 clip = viewProjection * Vec4(corner, 1.f);
        if (clip.w <= 1e-4f) return {Vec2(-2.f), Vec2(2.f)};
        const Vec2 p = Vec2(clip) / clip.w;
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

/// The corners of a mesh's bounds placed in the world.
std::array<Vec3, 8> Corners(const MeshBounds& bounds, const Mat4& world) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[size_t(i)] =
            Vec3(world * Vec4((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                              (i & 4) ? bounds.max.z : bounds.min.z, 1.f));
    return corners;
}

/// The corners of a sprite's quad as the device draws it (turned to the camera, or by its own rotation).
std::array<Vec3, 4> Corners(const SpriteItem& sprite, const Vec3& cameraRight, const Vec3& cameraUp) {
    const Vec3 right = (sprite.faceCamera ? cameraRight : sprite.rotation * Axis::c_Right) * sprite.size.x;
    const Vec3 up = (sprite.faceCamera ? cameraUp : sprite.rotation * Axis::c_Up) * sprite.size.y;
    std::array<Vec3, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)] =
            sprite.position + right * (float(i & 1) - sprite.pivot.x) + up * (float((i >> 1) & 1) - sprite.pivot.y);
    return corners;
}

/// The radius of a sphere round a sprite's quad, however it is turned, in metres.
float SpriteRadius(const SpriteItem& sprite) {
    return glm::length(sprite.size) * (1.f + glm::length(sprite.pivot - Vec2(0.5f)));
}

/// What decides whether two overlapping see-through things must keep their order.
struct BlendLook {
    /// only the colour reaches the screen (untextured, unlit, nearer than the fog)
    bool flat = false;
    /// a few pixels across on screen
    bool tiny = false;
    /// sRGB, and the opacity
    Vec3 colour{0.f};
    float alpha = 0.f;

    /// True when drawing the two in either order gives the same picture: layers of flat colours blend to the same
    /// result in any order but for a1 · a2 times their difference (one colour: none), and between two specks the
    /// order shows on a few pixels at most.
    bool CommutesWith(const BlendLook& other) const {
        if (tiny && other.tiny) return true;
        if (!flat || !other.flat) return false;
        // Layers c1 (alpha a1) and c2 (a2) over a pixel differ by a1 · a2 · (c1 - c2) with their order swapped.
        const Vec3 apart = glm::abs(colour - other.colour);
        return alpha * other.alpha * std::max({apart.x, apart.y, apart.z}) <= c_OrderTolerance;
    }
};

/// Screen boxes filed by the cells of a coarse grid over the view, to find what a box may overlap without a walk
/// of everything placed so far. A box reaching past the view is filed in the edge cells.
class ScreenGrid {
public:
    static constexpr int c_Cells = 32;

    void Add(const ScreenBox& box, size_t index) {
        const auto [lo, hi] = Cells(box);
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x)
                m_Cells[size_t(y * c_Cells + x)].push_back(index);
    }
    /// Calls `visit(index)` for what was filed in the cells the box touches (an index may come more than once)
    /// until it returns false.
    template <class F> void Visit(const ScreenBox& box, F&& visit) const {
        const auto [lo, hi] = Cells(box);
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x <= hi.x; ++x)
                for (size_t index : m_Cells[size_t(y * c_Cells + x)])
                    if (!visit(index)) return;
    }

private:
    static std::pair<glm::ivec2, glm::ivec2> Cells(const ScreenBox& box) {
        auto cell = [](Vec2 p) {
            return glm::clamp(glm::ivec2(glm::floor((p + 1.f) * 0.5f * float(c_Cells))), glm::ivec2(0),
                              glm::ivec2(c_Cells - 1));
        };
        return {cell(box.min), cell(box.max)};
    }

    std::array<std::vector<size_t>, size_t(c_Cells* c_Cells)> m_Cells;
};

/// What a see-through thing must share with a stretch to be drawn in the same call.
struct BlendKind {
    bool sprite = false;
    MeshId mesh;
    TextureId texture;
    bool mirrored = false;
    bool operator==(const BlendKind&) const = default;
};

} // namespace

FramePlan::FramePlan(const RenderFrame& frame, const MeshLibrary& meshes, int shadowMapSize, const MeshDetail* detail) {
    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    const Frustum camera(viewProjection);
    const Vec3 forward = Vec3(glm::inverse(frame.camera.view)[2]);
    const Vec3 eye = CameraPosition(frame.camera.view);
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - eye, glm::normalize(forward)); };
    // Pixels per metre of a sphere's radius at one metre from the eye: radius × this / distance is its radius on
    // screen. An orthographic view has no such falloff; it gets no stand-ins and nothing is too small.
    const bool perspective = std::abs(frame.camera.projection[2][3]) > 0.5f;
    const float pixelsAtOneMetre =
        perspective ? std::abs(frame.camera.projection[1][1]) * 0.5f * float(std::max(frame.camera.viewportSize.y, 1))
                    : 0.f;
    auto pixelsOf = [&](const Vec3& center, float radius) {
        if (!perspective) return std::numeric_limits<float>::max();
        const float distance = glm::length(center - eye);
        return distance <= radius ? std::numeric_limits<float>::max() : radius * pixelsAtOneMetre / distance;
    };
    // Fog hides everything past its end; the camera's far plane already ends the view.
    const RenderEnvironment& env = frame.environment;
    const float drawDistance = env.fogEnd > env.fogStart ? env.fogEnd : std::numeric_limits<float>::max();
    auto beyondFog = [&](const Vec3& center, float radius) {
        return glm::length(center - eye) - radius > drawDistance;
    };
    const float detailScale = std::max(env.detailScale, 0.f);
    auto standIn = [&](const DrawItem& item, const CpuMesh* full, float pixels, MeshId& id) {
        id = item.mesh;
        if (!detail) return full;
        const MeshId picked = detail->Pick(item.mesh, pixels, detailScale);
        if (picked == item.mesh) return full;
        const CpuMesh* coarse = meshes.Get(picked);
        if (!coarse || coarse->indices.empty()) return full;
        id = picked;
        return coarse;
    };

    m_ShadowsOn = frame.shadows.enabled && frame.shadows.strength > 0.f && frame.sun.intensity > 0.f;
    std::optional<Frustum> light;
    if (m_ShadowsOn) {
        m_LightViewProjection = FitLight(frame, shadowMapSize, m_ShadowTexel);
        light.emplace(m_LightViewProjection);
    }

    for (const DrawItem& item : frame.items) {
        const CpuMesh* mesh = meshes.Get(item.mesh);
        if (!mesh || mesh->indices.empty()) {
            ++m_Stats.itemsMissing;
            continue;
        }
        const ShadowFit sphere = WorldBoundingSphere(mesh->bounds, item.world);
        const float pixels = pixelsOf(sphere.center, sphere.radius);
        if (pixels < c_SmallestPixels) {
            // Too small to show, and so is its shadow.
            ++m_Stats.itemsCulled;
            continue;
        }
        MeshId drawnId;
        const CpuMesh* drawn = standIn(item, mesh, pixels, drawnId);
        // A shadow shows on what the camera sees, which may lie nearer than the caster: casters are culled by the
        // box the shadow map covers alone.
        if (light && item.castShadow && light->Touches(sphere.center, sphere.radius)) {
            m_Casters.push_back({&item, drawn, 0.f, drawnId});
            ++m_Stats.shadowCasters;
        }
        if (!camera.Touches(sphere.center, sphere.radius) || beyondFog(sphere.center, sphere.radius)) {
            ++m_Stats.itemsCulled;
            continue;
        }
        const float depth = depthOf(sphere.center);
        if (item.colour.a < 1.f)
            (item.onGround ? m_OnGround : m_Blended).push_back({&item, drawn, nullptr, depth, drawnId});
        else
            m_Opaque.push_back({&item, drawn, depth, drawnId});
        ++m_Stats.itemsDrawn;
        if (drawnId != item.mesh) ++m_Stats.itemsSimplified;
        m_Stats.triangles += int64_t(drawn->TriangleCount());
    }

    for (const SpriteItem& sprite : frame.sprites) {
        const float radius = SpriteRadius(sprite);
        if (!camera.Touches(sprite.position, radius) || beyondFog(sprite.position, radius) ||
            pixelsOf(sprite.position, radius) < c_SmallestPixels)
            continue;
        m_Blended.push_back({nullptr, nullptr, &sprite, depthOf(sprite.position), {}});
        ++m_Stats.spritesDrawn;
    }

    for (const BlobShadow& blob : frame.blobShadows) {
        if (blob.radius <= 0.f || blob.opacity <= 0.f || !camera.Touches(blob.position, blob.radius) ||
            beyondFog(blob.position, blob.radius))
            continue;
        m_Blobs.push_back(&blob);
        ++m_Stats.blobShadowsDrawn;
    }

    std::stable_sort(m_Opaque.begin(), m_Opaque.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    for (std::vector<PlannedBlend>* blended : {&m_Blended, &m_OnGround})
        std::stable_sort(blended->begin(), blended->end(),
                         [](const auto& a, const auto& b) { return a.depth > b.depth; });

    m_OpaqueBatches = Batch(m_Opaque, true);
    m_CasterBatches = Batch(m_Casters, false);
    Group(frame, m_OnGround, m_OnGroundRuns);
    Group(frame, m_Blended, m_BlendRuns);
    // One call per batch of each pass and per stretch of see-through things, one for all blob shadows and one for
    // the sky.
    m_Stats.drawCalls =
        int(m_OpaqueBatches.size() + m_CasterBatches.size() + m_BlendRuns.size() + m_OnGroundRuns.size()) +
        (m_Blobs.empty() ? 0 : 1) + (frame.environment.skyGradient ? 1 : 0);
}

void FramePlan::Group(const RenderFrame& frame, std::vector<PlannedBlend>& blended,
                      std::vector<PlannedBlendRun>& runs) {
    // Back to front, each thing joins the latest stretch of its kind unless something already placed in a later
    // stretch overlaps it on screen (it would then be drawn under what lies behind it); otherwise it starts a
    // stretch. Within a stretch the instances are drawn in order, back to front. Two overlapping things need no
    // order when swapping them cannot show: both of one flat colour, or both tiny.
    struct Stretch {
        BlendKind kind;
        std::vector<size_t> members;
    };
    struct Placed {
        ScreenBox box;
        size_t stretch = 0;
        BlendLook look;
    };
    std::vector<Stretch> stretches;
    std::vector<Placed> placed;
    placed.reserve(blended.size());
    std::vector<std::pair<BlendKind, size_t>> latestOfKind; // each kind met so far and its latest stretch
    ScreenGrid grid;
    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    const Mat4 pose = glm::inverse(frame.camera.view);
    const Vec3 cameraRight = glm::normalize(Vec3(pose[0])), cameraUp = glm::normalize(Vec3(pose[1]));
    const Vec3 eye = CameraPosition(frame.camera.view);
    const RenderEnvironment& env = frame.environment;
    const float fogStart = env.fogEnd > env.fogStart ? env.fogStart : std::numeric_limits<float>::max();
    const Vec2 pixelsPerClip = Vec2(glm::max(frame.camera.viewportSize, glm::ivec2(1))) * 0.5f;
    for (size_t i = 0; i < blended.size(); ++i) {
        const PlannedBlend& blend = blended[i];
        BlendKind kind;
        Placed thing;
        // A thing's colour is flat when nothing but its colour reaches the screen: no texture, no light, no fog
        // (it lies wholly nearer than the fog's start).
        BlendLook& look = thing.look;
        if (blend.sprite) {
            const SpriteItem& sprite = *blend.sprite;
            kind = {true, {}, sprite.texture, false};
            thing.box = ScreenBoxOf(viewProjection, Corners(sprite, cameraRight, cameraUp));
            look.flat =
                !sprite.texture.IsSet() && glm::length(sprite.position - eye) + SpriteRadius(sprite) <= fogStart;
            look.colour = Vec3(sprite.colour);
            look.alpha = sprite.colour.a;
        } else {
            const DrawItem& item = *blend.item;
            kind = {false, blend.meshId, item.texture, Mirrored(item.world)};
            thing.box = ScreenBoxOf(viewProjection, Corners(blend.mesh->bounds, item.world));
            const ShadowFit sphere = WorldBoundingSphere(blend.mesh->bounds, item.world);
            look.flat =
                item.unlit && !item.texture.IsSet() && glm::length(sphere.center - eye) + sphere.radius <= fogStart;
            look.colour = Vec3(item.colour);
            look.alpha = item.colour.a;
        }
        const Vec2 pixels = (thing.box.max - thing.box.min) * pixelsPerClip;
        look.tiny = std::max(pixels.x, pixels.y) <= c_LooseOrderPixels;

        // The latest stretch of the thing's kind, from the few kinds a frame has rather than from every stretch.
        const auto known = std::find_if(latestOfKind.begin(), latestOfKind.end(),
                                        [&](const std::pair<BlendKind, size_t>& entry) { return entry.first == kind; });
        const size_t latest = known != latestOfKind.end() ? known->second : stretches.size();
        bool join = latest < stretches.size();
        if (join)
            grid.Visit(thing.box, [&](size_t j) {
                const Placed& other = placed[j];
                if (other.stretch > latest && other.box.Overlaps(thing.box) && !thing.look.CommutesWith(other.look))
                    join = false;
                return join;
            });
        if (join) {
            thing.stretch = latest;
            stretches[latest].members.push_back(i);
        } else {
            thing.stretch = stretches.size();
            if (known != latestOfKind.end())
                known->second = thing.stretch;
            else
                latestOfKind.emplace_back(kind, thing.stretch);
            stretches.push_back({kind, {i}});
        }
        grid.Add(thing.box, placed.size());
        placed.push_back(thing);
    }
    std::vector<PlannedBlend> ordered;
    ordered.reserve(blended.size());
    for (const Stretch& stretch : stretches) {
        runs.push_back({ordered.size(), stretch.members.size(), stretch.kind.sprite, stretch.kind.mirrored});
        for (size_t i : stretch.members)
            ordered.push_back(blended[i]);
    }
    blended = std::move(ordered);
}

} // namespace Engine::detail
