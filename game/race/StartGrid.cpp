#include "game/race/StartGrid.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "game/race/Opponent.h"
#include "game/race/RacePositionCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;

namespace {
constexpr int c_Columns = 8;          // copies abreast
constexpr float c_ColumnGap = 0.95f;  // world units between copies
constexpr float c_RowGap = 1.f;       // world units between rows
constexpr float c_BackOfStart = 3.7f; // world units from the rearmost runner to the first row
constexpr float c_Clearance = 1.f;    // world units kept free round a runner already standing
constexpr int c_MaxSlots = 100000;    // gives up rather than looking for places forever
constexpr float c_BodyRadius = 0.6f;  // world units round a runner's root that must be clear of course pieces
constexpr float c_GroundRay = 3.f;    // world units below a runner's root where the track must be

/// True when a runner standing at `at` would start on the track, clear of walls, water and other course pieces:
/// a place over a gap or inside a hazard is left out, or the copy would go down on the first tick.
bool OnClearTrack(PhysicsWorld& physics, const Vec3& at) {
    if (!physics.Raycast(at, -Axis::c_Up, c_GroundRay, LayerMask::c_DefaultRaycastLayers, QueryTriggers::IGNORE))
        return false;
    for (const Ref<Collider>& found :
         physics.OverlapSphere(at, c_BodyRadius, LayerMask::c_All, QueryTriggers::COLLIDE)) {
        const Collider* collider = found.Get();
        if (!collider) continue;
        const std::string& tag = collider->Object().Tag();
        // Path triggers and ground only mark the way; anything else there (a hazard, a solid piece) is in the way.
        if (tag != "CheckPoint" && tag != "ChoicePath" && tag != "BonusHelper" && tag != "Ground" && tag != "Ground ")
            return false;
    }
    return true;
}
} // namespace

int StartGrid::Fill(World& world, int aiRunners, std::string* error) {
    auto fail = [&](std::string message) {
        Log::Error("StartGrid: {}", message);
        if (error) *error = std::move(message);
        return -1;
    };
    const std::vector<Opponent*> own = world.FindAll<Opponent>();
    SceneObject* player = world.FindWithTag("Player");
    if (own.empty() || !player) return fail("the scene has no AI runner or no player's runner to line up with");
    const int count = aiRunners - static_cast<int>(own.size());
    if (count <= 0) return 0;
    const TemplateRef runner = world.GetModule<ContentLibrary>().FindTemplate("race/AiRunner");
    if (!runner) return fail("no template race/AiRunner");

    // The grid follows the course: a line from the player's runner along its facing to the first path point
    // ahead, then from point to point (straight on past the last); behind the runner it goes straight back.
    Vec3 forward = player->Forward();
    forward.y = 0.f;
    forward = glm::dot(forward, forward) > 1e-8f ? glm::normalize(forward) : Axis::c_Forward;
    const Vec3 origin = player->Position();
    RacePositionCtrl* ranking = world.FindFirst<RacePositionCtrl>();
    std::vector<Vec3> line{origin};
    if (SceneObject* path = own.front()->Path.Get())
        for (SceneObject* point : path->Children()) {
            Vec3 p = point->Position();
            p.y = origin.y;
            const Vec3 step = p - line.back();
            if (glm::dot(p - origin, forward) > 0.f && glm::dot(step, step) > 1e-4f) line.push_back(p);
        }
    if (line.size() == 1) line.push_back(origin + forward);
    // The place `along` units down the line, `lateral` to its right, and the way the line runs there.
    auto placeOnLine = [&](float along, float lateral, Vec3& direction) {
        Vec3 at = origin + forward * along;
        direction = forward;
        for (size_t i = 1; along >= 0.f && i < line.size(); ++i) {
            const Vec3 step = line[i] - line[i - 1];
            const float length = glm::length(step);
            direction = step / length;
            at = line[i - 1] + direction * along;
            if (along <= length || i + 1 == line.size()) break;
            along -= length;
        }
        const Vec3 right{direction.z, 0.f, -direction.x};
        return at + right * lateral;
    };

    std::vector<Vec3> taken;
    float rearmost = 0.f;
    for (const char* tag : {"Opponent", "Player"})
        for (SceneObject* o : world.FindAllWithTag(tag)) {
            taken.push_back(o->Position());
            rearmost = std::min(rearmost, glm::dot(o->Position() - origin, forward));
        }
    const float firstRow = rearmost - c_BackOfStart;
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();

    world.BeginLoadBatch();
    int made = 0;
    for (int slot = 0; made < count && slot < c_MaxSlots; ++slot) {
        const float lateral = (float(slot % c_Columns) - float(c_Columns - 1) / 2.f) * c_ColumnGap;
        const float along = firstRow + float(slot / c_Columns) * c_RowGap;
        Vec3 direction;
        const Vec3 at = placeOnLine(along, lateral, direction);
        const bool free = std::none_of(taken.begin(), taken.end(), [&](const Vec3& p) {
            return glm::distance(Vec2(p.x, p.z), Vec2(at.x, at.z)) <= c_Clearance;
        });
        if (!free || !OnClearTrack(physics, at)) continue;
        SceneObject* copy = Instantiate(world, runner, at, LookRotation(direction, Axis::c_Up));
        Opponent* steering = copy ? copy->Get<Opponent>() : nullptr;
        if (!steering) {
            world.EndLoadBatch();
            return fail("race/AiRunner could not be copied");
        }
        copy->SetName("Copy " + std::to_string(slot));
        steering->Path = own.front()->Path;
        if (ranking) ranking->Enemies.push_back(copy->Handle());
        ++made;
    }
    world.EndLoadBatch();
    Log::Info("StartGrid: {} AI runners line up ({} copies of race/AiRunner)", own.size() + size_t(made), made);
    return made;
}

void StartGrid::BeforeFrame(World& world) {
    // A reloaded scene has a new player's runner, so each load is filled once.
    SceneObject* player = world.FindWithTag("Player");
    if (!player || player == m_FilledFor.Get() || !world.FindFirst<Opponent>()) return; // not a new level scene
    m_FilledFor = player->Handle();
    Fill(world, m_AiRunners);
}
