// The shipped courses (every level scene of the build list), loaded from content/ as the game loads them: each has a
// path of 30 to 60 points (spaced 6 to 10 units, the last two more than 7 apart so that the finish test holds for a
// frame), the tagged pieces the race code reacts to, five AI runners and the player's runner; in a headless race
// started by one press, every AI runner works its way along the path instead of sticking to a rail; and when nobody
// steers the player's runner, no hazard holds it or any other runner for good.

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "framework/support/FrameworkFixture.h"
#include "game/race/ShippedLevels.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct ShippedLevel : FrameworkTest::Headless {
    explicit ShippedLevel(const std::string& level) {
        world->GetModule<Engine::SceneLoader>().LoadScene(level);
        world->Step();
    }

    void Walk(const std::function<void(Engine::SceneObject&)>& visit) {
        std::function<void(Engine::SceneObject&)> walk = [&](Engine::SceneObject& o) {
            visit(o);
            for (Engine::SceneObject* child : o.Children())
                walk(*child);
        };
        for (Engine::SceneObject* root : world->ActiveScene()->Roots())
            walk(*root);
    }
    Engine::SceneObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        for (Engine::SceneObject* root : world->ActiveScene()->Roots())
            if (root->Name() == path.substr(0, slash)) return root->Find(path.substr(slash + 1));
        return nullptr;
    }
    std::vector<Engine::SceneObject*> Tagged(const std::string& tag) {
        std::vector<Engine::SceneObject*> out;
        Walk([&](Engine::SceneObject& o) {
            if (o.CompareTag(tag)) out.push_back(&o);
        });
        return out;
    }
    /// A field of the first behaviour of class `cls` on `o`, read through its reflection table (null if none).
    static Engine::Json Field(const Engine::SceneObject& o, const std::string& cls, const std::string& field) {
        for (const auto& b : o.Behaviours())
            if (b->GetClass().name == cls) return b->GetField(field);
        return nullptr;
    }
};

class Course : public ::testing::TestWithParam<std::string> {};

TEST_P(Course, LoadWithTheirPathTaggedPiecesAndRunners) {
    Engine::LogCapture log;
    ShippedLevel level(GetParam());
    ASSERT_EQ(log.Count(Engine::LogLevel::ERROR), 0) << (log.Messages().empty() ? "" : log.Messages().front().text);
    ASSERT_NE(level.world->ActiveScene(), nullptr);

    Engine::SceneObject* path = level.Find("Course/Path");
    ASSERT_NE(path, nullptr);
    const int points = path->ChildCount();
    EXPECT_GE(points, 30);
    EXPECT_LE(points, 60);
    for (int i = 0; i + 1 < points; ++i) {
        const float d = glm::distance(path->Child(i)->Position(), path->Child(i + 1)->Position());
        if (i + 2 < points) {
            EXPECT_GE(d, 6.f - 1e-3f) << "between points " << i << " and " << i + 1;
            EXPECT_LE(d, 10.f + 1e-3f) << "between points " << i << " and " << i + 1;
        } else {
            EXPECT_GT(d, 7.f) << "the last two points";
        }
    }

    for (const char* tag : {"Player", "CountDown", "CheckPoint", "ChoicePath", "BonusHelper", "TileFloor", "Water",
                            "Wall", "Pusher", "Ball", "Obstacle", "Ground"})
        EXPECT_FALSE(level.Tagged(tag).empty()) << "no object tagged " << tag;
    EXPECT_EQ(level.Tagged("Player").size(), 1u);
    EXPECT_EQ(level.Tagged("Opponent").size(), 5u);

    // Every checkpoint counts for the path point it sits under, and none before the last two (reaching one of
    // those through a checkpoint would end the race early).
    for (Engine::SceneObject* cp : level.Tagged("CheckPoint")) {
        ASSERT_NE(cp->Parent(), nullptr);
        EXPECT_EQ(cp->Parent()->Parent(), path) << cp->Name();
        EXPECT_LT(cp->Parent()->SiblingIndex(), points - 2);
    }
    // The finish volume lies past the last-but-one point and more than 7 units before the last one.
    Engine::SceneObject* finish = level.Find("Course/Finish Line");
    ASSERT_NE(finish, nullptr);
    const Engine::Vec3 last = path->Child(points - 1)->Position(), lastButOne = path->Child(points - 2)->Position();
    EXPECT_GT(glm::distance(finish->Position(), last), 7.f);
    EXPECT_GT(glm::dot(finish->Position() - lastButOne, last - lastButOne), 0.f);
}

TEST_P(Course, ThePlayersDragsReachTheTouchAreaAllOverTheScreen) {
    ShippedLevel level(GetParam());
    Engine::World& world = *level.world;
    for (int i = 0; i < 5 && !Engine::Application::ConnectPointerRay(world); ++i)
        world.Step();
    Engine::SceneObject* touch = level.Find("Camera Rig/Main Camera/Touch Area");
    ASSERT_NE(touch, nullptr);
    // at the start and again once the camera has followed the runner down the course
    for (int second : {0, 8}) {
        if (second > 0) {
            world.GetInput().InjectPointerDown({270.f, 480.f});
            world.Step();
            world.GetInput().InjectPointerUp({270.f, 480.f});
            world.RunFrames(60 * second);
        }
        for (const Engine::Vec2 at : {Engine::Vec2{270, 480}, Engine::Vec2{5, 5}, Engine::Vec2{535, 955},
                                      Engine::Vec2{5, 955}, Engine::Vec2{535, 5}}) {
            world.GetInput().InjectPointerDown(at);
            world.Step();
            const Engine::SceneObject* target = world.GetModule<Engine::PhysicsWorld>().DragTarget();
            EXPECT_EQ(target, touch) << "a press at " << at.x << ", " << at.y << " after " << second << " s reached "
                                     << (target ? target->Name() : std::string("nothing"));
            world.GetInput().InjectPointerUp(at);
            world.Step();
        }
    }
}

TEST_P(Course, AiRunnersAdvanceAlongThePathInAHeadlessRace) {
    ShippedLevel level(GetParam());
    std::vector<Engine::SceneObject*> ai = level.Tagged("Opponent");
    ASSERT_EQ(ai.size(), 5u);
    for (Engine::SceneObject* runner : ai)
        ASSERT_FALSE(ShippedLevel::Field(*runner, "Opponent", "PathPointNo").is_null())
            << runner->Name() << " has no Opponent: the content was written without the race behaviours";

    // One press starts the countdown; the AI runners set off with the player's runner 3 s later.
    const Engine::Vec2 centre{270.f, 480.f};
    level.world->GetInput().InjectPointerDown(centre);
    level.world->Step();
    level.world->GetInput().InjectPointerUp(centre);
    std::map<std::string, std::vector<int>> progress; // every 2 s
    std::map<std::string, std::string> trail;         // where each runner was then, for the failure message
    for (int frame = 0; frame < 60 * 17; ++frame) {
        level.world->Step();
        if (frame % 120 == 119)
            for (Engine::SceneObject* runner : ai) {
                progress[runner->Name()].push_back(ShippedLevel::Field(*runner, "Opponent", "PathPointNo").get<int>());
                const Engine::Vec3 p = runner->Position();
                trail[runner->Name()] +=
                    fmt::format(" {}@({:.1f}, {:.1f}, {:.1f})", progress[runner->Name()].back(), p.x, p.y, p.z);
            }
    }
    // 14 s of racing at about 8 units per second is some 110 units, 14 path points; a runner that falls or
    // crashes loses a few seconds, one stuck on a rail none of it.
    for (const auto& [name, seen] : progress) {
        EXPECT_GE(seen.back(), 8) << name << ":" << trail[name];
        // never more than 8 s without a point gained once racing (a crash through a wall costs about 2 s, and an
        // unlucky runner may crash twice in a row)
        for (size_t i = 5; i < seen.size(); ++i)
            EXPECT_GT(seen[i], seen[i - 4]) << name << " made no progress between " << 2 * (i - 3) << " s and "
                                            << 2 * (i + 1) << " s:" << trail[name];
    }
}

TEST_P(Course, NoRunnerIsHeldForGoodWhenNobodySteers) {
    ShippedLevel level(GetParam());
    Engine::SceneObject* path = level.Find("Course/Path");
    ASSERT_NE(path, nullptr);
    const int last = path->ChildCount() - 1;
    std::vector<Engine::SceneObject*> runners = level.Tagged("Opponent");
    const std::vector<Engine::SceneObject*> player = level.Tagged("Player");
    ASSERT_EQ(player.size(), 1u);
    runners.insert(runners.begin(), player.front());
    auto pointOf = [](const Engine::SceneObject& runner) {
        for (const char* cls : {"Player", "Opponent"})
            if (const Engine::Json n = ShippedLevel::Field(runner, cls, "PathPointNo"); n.is_number())
                return n.get<int>();
        return -1;
    };

    // One press starts the countdown; from then on nobody touches the screen. Each second, every runner's place;
    // the race is followed until the player's runner reaches the end or for 80 s of racing.
    const Engine::Vec2 centre{270.f, 480.f};
    level.world->GetInput().InjectPointerDown(centre);
    level.world->Step();
    level.world->GetInput().InjectPointerUp(centre);
    level.world->RunFrames(60 * 3);
    std::map<std::string, std::vector<Engine::Vec3>> where;
    std::map<std::string, std::vector<int>> points;
    std::map<std::string, std::vector<Engine::Vec3>> facing;
    Engine::SceneObject* race = nullptr;
    for (Engine::SceneObject* root : level.world->ActiveScene()->Roots())
        if (root->Name() == "Race") race = root;
    ASSERT_NE(race, nullptr);
    std::set<int> places; // the player's places shown
    for (int second = 0; second < 80 && pointOf(*player.front()) < last; ++second) {
        level.world->RunFrames(60);
        places.insert(ShippedLevel::Field(*race, "RacePositionCtrl", "PlayerPlacment").get<int>());
        for (Engine::SceneObject* runner : runners) {
            where[runner->Name()].push_back(runner->Position());
            points[runner->Name()].push_back(pointOf(*runner));
            facing[runner->Name()].push_back(runner->Forward());
        }
    }
    // A real race: the place shown changes as the runners pass one another.
    EXPECT_GE(places.size(), 2u) << "the player's place never changed";
    // Held: a runner short of the end that stays within 1.5 units of one spot for 10 s. A knock-down and its
    // respawn take some 3 s; pushed against a rail, a runner stays put for as long as the hazard holds it.
    constexpr int c_Window = 10;
    for (const auto& [name, seen] : where) {
        const std::vector<int>& aimed = points[name];
        for (size_t i = 0; i + c_Window < seen.size(); ++i) {
            if (aimed[i] >= last) break;
            float moved = 0.f;
            for (size_t j = i + 1; j <= i + c_Window; ++j)
                moved = std::max(moved, glm::distance(seen[i], seen[j]));
            if (moved < 1.5f) {
                ADD_FAILURE() << name << " stood at (" << seen[i].x << ", " << seen[i].y << ", " << seen[i].z
                              << ") aiming at point " << aimed[i] << " from " << i + 4 << " s to " << i + 4 + c_Window
                              << " s after the press, facing (" << facing[name][i].x << ", " << facing[name][i].z
                              << ")";
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, Course, ::testing::ValuesIn(ShippedContent::Levels()),
                         [](const ::testing::TestParamInfo<std::string>& tested) { return tested.param; });

} // namespace
