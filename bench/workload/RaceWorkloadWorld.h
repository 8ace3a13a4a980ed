#pragma once
// The race workload's world: a fixed course (40 path points, a ground, 20 walls, 10 trigger volumes) and N runners
// that run along it, look ahead with ray casts and turn towards their next path point, plus a ranking every half
// second. Built only from the engine's scene objects, behaviours, rigid bodies, box colliders and queries, the way
// game code builds a race, so that timing it measures what the engine costs a race. The `race-workload` program
// times it; the tests check that it does what it says.
//
// Coordinates: Y up, +Z forward (the course runs towards +Z). Units: world units, seconds, radians.
//
// Sections: course · runner · ranking · building

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace RaceWorkload {

// -- course ------------------------------------------------------------------------------------------------------

/// The course's path: point i is (10 sin(0.3 i), 0, 25 i). Its object holds one child object per point.
class CoursePath : public Engine::Behaviour {
    ENGINE_CLASS(CoursePath, Engine::Behaviour)
public:
    static constexpr int c_PointCount = 40;

    /// Works the points out and lays out their objects ("Point 0" … "Point 39") under its own object.
    void OnCreate() override;

    /// World position of path point `index` (0 … c_PointCount - 1).
    const Engine::Vec3& Point(int index) const { return m_Points[static_cast<size_t>(index)]; }
    /// Unit horizontal course direction at a point: from the point before to the point after (one-sided at the ends).
    const Engine::Vec3& Direction(int index) const { return m_Directions[static_cast<size_t>(index)]; }
    /// Unit horizontal right-hand perpendicular of Direction(index).
    const Engine::Vec3& Sideways(int index) const { return m_Sideways[static_cast<size_t>(index)]; }
    static constexpr int LastIndex() { return c_PointCount - 1; }

private:
    std::array<Engine::Vec3, c_PointCount> m_Points{};
    std::array<Engine::Vec3, c_PointCount> m_Directions{};
    std::array<Engine::Vec3, c_PointCount> m_Sideways{};
};

// -- runner ------------------------------------------------------------------------------------------------------

/// An AI-like runner: every physics tick it keeps upright, moves forward, looks ahead with a ray (and to both sides
/// when something is ahead), turns towards its target and picks the next one near it; every frame it notes whether
/// it aims at the last point and saves a respawn pose every 3 s. It counts the trigger volumes it enters and leaves.
class Runner : public Engine::Behaviour {
    ENGINE_CLASS(Runner, Engine::Behaviour)
public:
    /// units per second
    static constexpr float c_Speed = 8.f;
    /// radians per second
    static constexpr float c_TurnRate = 3.f;
    /// units: how far ahead the forward ray looks
    static constexpr float c_LookAhead = 6.f;
    /// units: how far the side rays look
    static constexpr float c_SideRange = 50.f;
    /// units: a target nearer than this (horizontally) is reached
    static constexpr float c_ReachDistance = 3.f;
    /// units: the largest random offset of a target along the course and sideways
    static constexpr float c_TargetSpread = 2.f;
    /// seconds between respawn poses
    static constexpr float c_RespawnSaveInterval = 3.f;
    /// The first seed; runner i uses c_SeedBase + i.
    static constexpr uint32_t c_SeedBase = 1000003u;

    /// Gives the runner its index (which seeds its own generator) and its course, and aims it at point 0.
    void Setup(int index, Engine::Ref<CoursePath> course);

    void OnPhysicsTick() override;
    void OnFrame() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
    void OnTriggerExit(const Engine::Contact& contact) override;

    int Index() const { return m_Index; }
    /// The path point it aims at (0 … CoursePath::LastIndex()).
    int TargetIndex() const { return m_TargetIndex; }
    /// World position it steers towards: its path point moved by the random offsets.
    const Engine::Vec3& Target() const { return m_Target; }
    /// As of its last frame tick.
    bool AimsAtLastPoint() const { return m_AimsAtLastPoint; }
    /// Units to the nearest solid thing right and left, from the last time something was ahead (c_SideRange when the
    /// ray found nothing; 0 before any).
    float RightDistance() const { return m_RightDistance; }
    float LeftDistance() const { return m_LeftDistance; }
    /// Trigger volumes entered and left so far.
    int TriggerEnters() const { return m_TriggerEnters; }
    int TriggerExits() const { return m_TriggerExits; }
    /// Trigger volumes with this tag entered so far.
    int EntersWithTag(std::string_view tag) const;
    /// Respawn poses saved so far, and the last one (the start pose before the first save).
    int RespawnSaves() const { return m_RespawnSaves; }
    const Engine::Vec3& RespawnPosition() const { return m_RespawnPosition; }
    const Engine::Quat& RespawnRotation() const { return m_RespawnRotation; }

private:
    void AimAt(int pointIndex, const CoursePath& course);

    Engine::Ref<CoursePath> m_Course;
    Engine::Random m_Random{c_SeedBase};
    int m_Index = 0;
    int m_TargetIndex = 0;
    Engine::Vec3 m_Target{0.f};
    bool m_AimsAtLastPoint = false;
    float m_RightDistance = 0.f;
    float m_LeftDistance = 0.f;
    float m_SinceRespawnSave = 0.f;
    int m_RespawnSaves = 0;
    Engine::Vec3 m_RespawnPosition{0.f};
    Engine::Quat m_RespawnRotation{1.f, 0.f, 0.f, 0.f};
    int m_TriggerEnters = 0;
    int m_TriggerExits = 0;
    std::map<std::string, int, std::less<>> m_EntersByTag;
};

// -- ranking -----------------------------------------------------------------------------------------------------

/// Every 0.5 s (a repeating scheduled call), sorts the runners by the path point they aim at, leader first; runners
/// aiming at the same point keep their order from the ranking before.
class Ranking : public Engine::Behaviour {
    ENGINE_CLASS(Ranking, Engine::Behaviour)
public:
    /// seconds between two rankings
    static constexpr float c_Interval = 0.5f;

    static void Reflect(Engine::ClassBuilder<Ranking>& r) { r.Method("UpdateRanking", &Ranking::UpdateRanking); }

    void OnCreate() override;
    /// The runners to rank, in their starting order.
    void SetRunners(std::vector<Engine::Ref<Runner>> runners) { m_Order = std::move(runners); }
    /// Drops runners that are gone and stable-sorts the rest by TargetIndex(), highest first.
    void UpdateRanking();

    /// The runners as of the last ranking, leader first.
    const std::vector<Engine::Ref<Runner>>& Order() const { return m_Order; }
    /// Rankings made so far.
    int Updates() const { return m_Updates; }

private:
    std::vector<Engine::Ref<Runner>> m_Order;
    int m_Updates = 0;
};

// -- building ----------------------------------------------------------------------------------------------------

/// What Build made, as handles.
struct Workload {
    Engine::Ref<CoursePath> course;
    /// in index order
    std::vector<Engine::Ref<Runner>> runners;
    Engine::Ref<Ranking> ranking;
};

/// The workload's frame: every frame is one physics tick (0.02 s) and one frame tick of 0.02 s.
Engine::WorldDesc MakeWorldDesc();

/// Lays out the course, its walls and trigger volumes, `runnerCount` (≥ 0) runners and the ranking in the World's
/// active scene.
Workload Build(Engine::World& world, int runnerCount);

} // namespace RaceWorkload
