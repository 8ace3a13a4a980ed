// The cost of a physics tick with N runners on a small course, through the engine and straight on Bullet.
//
// The course: a ground box, 20 static walls along both sides, 10 trigger volumes across the way. Each runner is
// a box body (1 × 2 × 1, rotation frozen) whose position is set forward every tick, and that casts one ray
// 6 units ahead (ignoring itself and triggers). BM_EngineTick runs that as game code would (behaviours, the
// World's frame, contact delivery); BM_BulletTick does the same work with Bullet's objects built directly (teleport,
// ray, step, read the poses back). The ratio of the two is what our layer costs.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr float c_Step = 0.02f;
constexpr float c_Speed = 8.f;
constexpr float c_RayLength = 6.f;
/// Runners are sent back this far once they pass it, so that long runs stay on the course.
constexpr float c_LapLength = 400.f;

struct Placement {
    Vec3 center;
    Vec3 halfExtents;
};

struct Course {
    Placement ground{{0, -1, 250}, {20, 0.5f, 350}};
    std::vector<Placement> walls, triggers;
    Course() {
        for (int i = 1; i <= 20; ++i)
            walls.push_back({{i % 2 ? 8.f : -8.f, 1.f, 25.f * i}, {0.5f, 1.5f, 6.f}});
        for (int i = 1; i <= 10; ++i)
            triggers.push_back({{0.f, 1.f, 50.f * i}, {7.f, 1.f, 1.f}});
    }
    /// Ten abreast, 1.2 apart, rows 1.5 apart going back from z = -2, standing on the ground.
    static Vec3 Start(int i) {
        return {-5.4f + 1.2f * static_cast<float>(i % 10), 0.5f, -2.f - 1.5f * static_cast<float>(i / 10)};
    }
};

// -- through the engine ----------------------------------------------------------------------------------------

class BenchRunner : public Behaviour {
    ENGINE_CLASS(BenchRunner, Behaviour)
public:
    PhysicsWorld* physics = nullptr;
    int hits = 0;
    void OnPhysicsTick() override {
        SceneObject& o = Object();
        Vec3 p = o.Position() + o.Forward() * (c_Speed * c_Step);
        if (p.z > c_LapLength) p.z -= c_LapLength;
        o.SetPosition(p);
        if (physics->Raycast(p, o.Forward(), c_RayLength, LayerMask::c_DefaultRaycastLayers, QueryTriggers::IGNORE, &o))
            ++hits;
    }
};

void AddStaticBox(World& world, const char* name, const Placement& p, bool trigger) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(p.center);
    auto* box = o->AddBehaviour<BoxCollider>();
    box->SetSize(p.halfExtents * 2.f);
    box->SetTrigger(trigger);
}

void BM_EngineTick(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    WorldDesc desc;
    desc.fixedFrameTime = c_Step; // one physics tick per frame
    World world(desc);
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    const Course course;
    AddStaticBox(world, "Ground", course.ground, false);
    for (const Placement& w : course.walls)
        AddStaticBox(world, "Wall", w, false);
    for (const Placement& t : course.triggers)
        AddStaticBox(world, "CheckPoint", t, true);
    const int count = static_cast<int>(state.range(0));
    std::vector<BenchRunner*> runners;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("Runner");
        o->SetPosition(Course::Start(i));
        o->AddBehaviour<BoxCollider>()->SetSize({1, 2, 1});
        o->AddBehaviour<RigidBody>()->SetConstraints(RigidBodyConstraints::FREEZE_ROTATION);
        auto* r = o->AddBehaviour<BenchRunner>();
        r->physics = &physics;
        runners.push_back(r);
    }
    world.RunFrames(10); // settle on the ground
    for (BenchRunner* r : runners)
        r->hits = 0;
    for (auto _ : state)
        world.Step();
    int hits = 0;
    for (BenchRunner* r : runners)
        hits += r->hits;
    state.counters["runners"] = count;
    state.counters["hits_per_tick"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineTick)->Arg(6)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

// -- straight on Bullet ----------------------------------------------------------------------------------------

struct BulletCourse {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> runners;
    btBoxShape runnerShape{btVector3(0.5f, 1.f, 0.5f)};

    BulletCourse() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~BulletCourse() {
        for (auto& r : runners)
            world.removeRigidBody(r.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
    void AddStatic(const Placement& p, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.halfExtents.x, p.halfExtents.y, p.halfExtents.z)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.center.x, p.center.y, p.center.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
};

/// The nearest solid hit that is not the caster.
struct SkipSelf : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestRayResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
    }
};

void BM_BulletTick(benchmark::State& state) {
    BulletCourse b;
    const Course course;
    b.AddStatic(course.ground, false);
    for (const Placement& w : course.walls)
        b.AddStatic(w, false);
    for (const Placement& t : course.triggers)
        b.AddStatic(t, true);
    const int count = static_cast<int>(state.range(0));
    btVector3 inertia;
    b.runnerShape.calculateLocalInertia(1.f, inertia);
    for (int i = 0; i < count; ++i) {
        const Vec3 p = Course::Start(i);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, &b.runnerShape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setAngularFactor(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
        b.world.addRigidBody(body.get());
        b.runners.push_back(std::move(body));
    }
    std::vector<btVector3> poses(static_cast<size_t>(count));
    int hits = 0;
    auto tick = [&] {
        for (auto& body : b.runners) {
            btTransform t = body->getWorldTransform();
            const btVector3 forward = t.getBasis() * btVector3(0, 0, 1);
            btVector3 p = t.getOrigin() + forward * (c_Speed * c_Step);
            if (p.z() > c_LapLength) p.setZ(p.z() - c_LapLength);
            t.setOrigin(p);
            body->setWorldTransform(t);
            body->setInterpolationWorldTransform(t);
            SkipSelf ray(p, p + forward * c_RayLength, body.get());
            b.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            if (ray.hasHit()) ++hits;
        }
        b.world.stepSimulation(c_Step, 0, c_Step);
        for (size_t i = 0; i < b.runners.size(); ++i)
            poses[i] = b.runners[i]->getWorldTransform().getOrigin();
    };
    for (int i = 0; i < 10; ++i)
        tick();
    hits = 0;
    for (auto _ : state)
        tick();
    benchmark::DoNotOptimize(poses.data());
    state.counters["runners"] = count;
    state.counters["hits_per_tick"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BulletTick)->Arg(6)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
