#include "engine/render/detail/FramePlan.h"

#include "engine/render/ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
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
            if (b.meshId == item.mesh && b.texture == texture && b.mirrored == mirrored) {
                batch = &b;
                break;
            }
        if (!batch) {
            batches.push_back({item.mesh, planned.mesh, texture, mirrored, {}});
            batch = &batches.back();
        }
        batch->items.push_back(&item);
    }
    return batches;
}

} // namespace

FramePlan::FramePlan(const RenderFrame& frame, const MeshLibrary& meshes, int shadowMapSize) {
    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    const Frustum camera(viewProjection);
    const Vec3 forward = Vec3(glm::inverse(frame.camera.view)[2]);
    const Vec3 eye = CameraPosition(frame.camera.view);
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - eye, glm::normalize(forward)); };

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
        if (light && item.castShadow && light->Touches(sphere.center, sphere.radius)) {
            m_Casters.push_back({&item, mesh, 0.f});
            ++m_Stats.shadowCasters;
        }
        if (!camera.Touches(sphere.center, sphere.radius)) {
            ++m_Stats.itemsCulled;
            continue;
        }
        const float depth = depthOf(sphere.center);
        if (item.colour.a < 1.f)
            m_Blended.push_back({&item, mesh, nullptr, depth});
        else
            m_Opaque.push_back({&item, mesh, depth});
        ++m_Stats.itemsDrawn;
        m_Stats.triangles += int64_t(mesh->TriangleCount());
    }

    for (const SpriteItem& sprite : frame.sprites) {
        const float radius = glm::length(sprite.size) * (1.f + glm::length(sprite.pivot - Vec2(0.5f)));
        if (!camera.Touches(sprite.position, radius)) continue;
        m_Blended.push_back({nullptr, nullptr, &sprite, depthOf(sprite.position)});
        ++m_Stats.spritesDrawn;
    }

    for (const BlobShadow& blob : frame.blobShadows) {
        if (blob.radius <= 0.f || blob.opacity <= 0.f || !camera.Touches(blob.position, blob.radius)) continue;
        m_Blobs.push_back(&blob);
        ++m_Stats.blobShadowsDrawn;
    }

    std::stable_sort(m_Opaque.begin(), m_Opaque.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    std::stable_sort(m_Blended.begin(), m_Blended.end(),
                     [](const auto& a, const auto& b) { return a.depth > b.depth; });

    m_OpaqueBatches = Batch(m_Opaque, true);
    m_CasterBatches = Batch(m_Casters, false);
    // Back to front, sprites that follow each other with the same texture (the particles of a dust cloud) go in
    // one call; a see-through mesh between them ends the stretch.
    for (size_t i = 0; i < m_Blended.size(); ++i) {
        const PlannedBlend& blend = m_Blended[i];
        PlannedBlendRun* last = m_BlendRuns.empty() ? nullptr : &m_BlendRuns.back();
        if (blend.sprite && last && last->sprites && m_Blended[last->first].sprite->texture == blend.sprite->texture) {
            ++last->count;
            continue;
        }
        m_BlendRuns.push_back({i, 1, blend.sprite != nullptr});
    }
    // One call per batch of each pass and per stretch of see-through things, one for all blob shadows and one for
    // the sky.
    m_Stats.drawCalls = int(m_OpaqueBatches.size() + m_CasterBatches.size() + m_BlendRuns.size()) +
                        (m_Blobs.empty() ? 0 : 1) + (frame.environment.skyGradient ? 1 : 0);
}

} // namespace Engine::detail
