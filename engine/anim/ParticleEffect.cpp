/*
 * Simulates the particles of one emitter and hands them to the renderer as sprites turned to the
 * camera. While activated, the effect is registered as a sprite source, and AddSprites reads the
 * m_Particles that Simulate keeps up to date. Play starts a cycle and Simulate then emits from it;
 * Stop ends emission but lets live particles finish, while Clear drops the particles and leaves
 * emission running.
 */
#include "engine/anim/ParticleEffect.h"

#include "engine/anim/ParticlePresets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(ParticleEffect)

void ParticleEffect::OnActivated() { RenderComponents::Of(GetWorld()).spriteSources.Add(*this, *this); }

void ParticleEffect::OnDeactivated() {
    // The module is looked up here and may be absent, in which case there is no list to leave.
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->spriteSources.Remove(*this, *this);
}

void ParticleEffect::AddSprites(std::vector<SpriteItem>& sprites, const Quat& cameraRotation) const {
    for (const Particle& particle : m_Particles) {
        // Particles shrunk or faded to nothing add no sprite, yet live on in the simulation.
        if (particle.size <= 0.f || particle.color.a <= 0.f) continue;
        // Squares that face the camera and spin about the view axis: the camera's turn, then the spin.
        sprites.push_back({.position = particle.position,
                           .size = Vec2(particle.size),
                           .faceCamera = false,
                           .rotation = cameraRotation * AngleAxis(particle.rotation * c_DegToRad, Axis::c_Forward),
                           .colour = particle.color.ToVec4()});
    }
}

namespace {
/// Cycles handled in one step at most: a long frame on a very short looping cycle must not stall the game.
constexpr int c_MaxCyclesPerStep = 64;
} // namespace

void ParticleEffect::Reflect(ClassBuilder<ParticleEffect>& r) {
    r.Field("playOnCreate", &ParticleEffect::m_PlayOnCreate);
    r.Field("randomSeed", &ParticleEffect::m_RandomSeed);
    r.Field("emitter", &ParticleEffect::m_Desc);
}

void ParticleEffect::OnCreate() {
    EnsureSeeded();
    if (m_PlayOnCreate) Play();
}

void ParticleEffect::OnFrame() { Simulate(GetTime().deltaTime); }

// Seeds once, whether OnCreate or Play comes first, so playing again continues the random
// sequence. A seed of 0 takes one from GetRandom().
void ParticleEffect::EnsureSeeded() {
    if (m_Seeded) return;
    m_Seeded = true;
    m_Random.Seed(m_RandomSeed != 0 ? static_cast<uint32_t>(m_RandomSeed) : GetRandom().NextU32());
}

bool ParticleEffect::SetDesc(const ParticleEmitterDesc& desc) {
    if (std::string err = desc.Validate(); !err.empty()) {
        Log::Warning("ParticleEffect on '{}': emitter refused: {}", Object().Name(), err);
        return false;
    }
    // A running cycle keeps the burst list copied by Play; the other settings apply from the next
    // step.
    m_Desc = desc;
    return true;
}

bool ParticleEffect::ApplyPreset(std::string_view name) {
    std::optional<ParticleEmitterDesc> preset = ParticlePresets::Make(name);
    if (!preset) {
        Log::Warning("ParticleEffect on '{}': no preset named '{}' (known: {})", Object().Name(), name,
                     ParticlePresets::NameList());
        return false;
    }
    return SetDesc(*preset);
}

void ParticleEffect::Play() {
    // Calling Play while emitting does not restart the cycle.
    if (m_Emitting) return;
    EnsureSeeded();
    m_Emitting = true;
    m_CycleTime = 0.f;
    m_NextBurst = 0;
    m_RateCarry = 0.f;
    // Sorted by time so that m_NextBurst can walk the list once per cycle; bursts at equal times
    // keep their order.
    m_Bursts = m_Desc.bursts;
    std::stable_sort(m_Bursts.begin(), m_Bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleEffect::Stop() { m_Emitting = false; }

void ParticleEffect::Clear() { m_Particles.clear(); }

Vec3 ParticleEffect::ConeDirection() {
    const Vec3 axis = glm::normalize(m_Desc.direction);
    // Uniform over the cap of the unit sphere inside the cone.
    const float cosMax = std::cos(m_Desc.coneAngle * c_DegToRad);
    // The area of a spherical cap grows evenly with its height, so the cosine is drawn evenly, not
    // the angle, which would crowd the axis. A 60 degree cone draws from 0.5 to 1.
    const float cosT = Lerp(1.f, cosMax, m_Random.Value());
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = m_Random.Range(0.f, 2.f * c_Pi);
    // Near vertical, the cross product with the up axis would be almost zero and could not be
    // normalized.
    const Vec3 helper = std::fabs(axis.y) < 0.99f ? Axis::c_Up : Axis::c_Right;
    const Vec3 u = glm::normalize(glm::cross(helper, axis));
    const Vec3 v = glm::cross(axis, u);
    return axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

void ParticleEffect::Emit(int count) {
    const SceneObject& self = Object();
    const bool world = m_Desc.space == ParticleSpace::WORLD;
    // Can be negative when a new description lowers maxParticles below the live count; the clamp
    // then emits none. With 95 live of 100, a burst of 20 adds 5.
    const int room = m_Desc.maxParticles - static_cast<int>(m_Particles.size());
    count = std::min(count, std::max(room, 0));
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The order of the random draws is part of the result: changing it changes what a fixed
        // seed produces.
        const Vec3 offset = m_Desc.shapeRadius > 0.f ? m_Random.InsideUnitSphere() * m_Desc.shapeRadius : Vec3(0.f);
        const Vec3 velocity = ConeDirection() * m_Random.Range(m_Desc.speed.min, m_Desc.speed.max);
        p.simPosition = world ? self.TransformPoint(offset) : offset;
        p.velocity = world ? self.TransformDirection(velocity) : velocity;
        p.lifetime = m_Random.Range(m_Desc.lifetime.min, m_Desc.lifetime.max);
        p.startSize = m_Random.Range(m_Desc.size.min, m_Desc.size.max);
        p.rotation = m_Random.Range(m_Desc.startRotation.min, m_Desc.startRotation.max);
        p.spin = m_Random.Range(m_Desc.spin.min, m_Desc.spin.max);
        p.startColor =
            m_Desc.startColors[static_cast<size_t>(m_Random.Range(0, static_cast<int>(m_Desc.startColors.size())))];
        // Sets the look at age 0, because the update of live particles has already run in this
        // step.
        p.size = p.startSize;
        const Color tint = m_Desc.ColorAt(0.f);
        p.color = {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b, p.startColor.a * tint.a};
        p.position = world ? p.simPosition : self.TransformPoint(p.simPosition);
        m_Particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    const SceneObject& self = Object();
    const bool world = m_Desc.space == ParticleSpace::WORLD;
    // With no time passed, just the world positions are refreshed. Gravity is given in world axes;
    // for local simulation it is turned into the object's space, with w = 0 so that the
    // translation has no effect.
    if (dt > 0.f) {
        // Live particles first, so that those born this step start at age 0.
        const Vec3 gravity = world ? m_Desc.gravity : Vec3(self.WorldToLocal() * Vec4(m_Desc.gravity, 0.f));
        // Exponential decay gives the same damping over a second however it is cut into steps:
        // drag 2 over 0.5 s keeps about 37 %.
        const float keep = m_Desc.drag > 0.f ? std::exp(-m_Desc.drag * dt) : 1.f;
        for (Particle& p : m_Particles)
            p.age += dt;
        std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
        for (Particle& p : m_Particles) {
            p.velocity = (p.velocity + gravity * dt) * keep;
            p.simPosition += p.velocity * dt;
            p.rotation += p.spin * dt;
            const float life = Clamp01(p.age / p.lifetime);
            p.size = p.startSize * Lerp(1.f, m_Desc.endSizeScale, life);
            const Color tint = m_Desc.ColorAt(life);
            p.color = {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b,
                       p.startColor.a * tint.a};
        }
        if (m_Emitting) {
            float from = m_CycleTime;
            m_CycleTime += dt;
            // Each turn covers one cycle's share of the step. With duration 1, time 0.9 and dt
            // 0.3, the first turn emits for 0.9 to 1.0, then time wraps to 0.2 and the second
            // covers 0 to 0.2 with the bursts rearmed.
            for (int cycle = 0; m_Emitting && cycle < c_MaxCyclesPerStep; ++cycle) {
                const float to = std::min(m_CycleTime, m_Desc.duration);
                while (m_NextBurst < m_Bursts.size() && m_Bursts[m_NextBurst].time <= to)
                    Emit(m_Bursts[m_NextBurst++].count);
                // The fraction is carried over: rate 25 at 0.1 s gives 2.5, so 2 are emitted, then
                // 3 in the next step. Particles refused for lack of room are not made up later.
                m_RateCarry += m_Desc.rate * std::max(0.f, to - from);
                const float whole = std::floor(m_RateCarry);
                m_RateCarry -= whole;
                Emit(static_cast<int>(whole));
                if (m_CycleTime < m_Desc.duration) break;
                if (!m_Desc.looping) {
                    m_Emitting = false;
                    break;
                }
                m_CycleTime -= m_Desc.duration;
                m_NextBurst = 0;
                from = 0.f;
            }
            // Reached with time left over when the cycle limit was hit; the remaining whole cycles
            // are dropped without emitting.
            if (m_Emitting && m_CycleTime >= m_Desc.duration) m_CycleTime = std::fmod(m_CycleTime, m_Desc.duration);
        }
    }
    // Local-space particles follow the effect wherever it went this frame.
    for (Particle& p : m_Particles)
        p.position = world ? p.simPosition : self.TransformPoint(p.simPosition);
}

} // namespace Engine
