// The ragdoll template's colours: whoever makes the ragdoll fills in the materials, the renderers take them at
// the ragdoll's first frame.

#include "game/race/RaceWorld.h"

#include "game/race/RagdollCtrl.h"

#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

namespace {

using namespace RaceTest;

TEST(RagdollCtrl, PaintsItsRenderersAtItsFirstFrameWithWhatItsCreatorFilledIn) {
    RaceWorld race;
    SceneObject* ragdoll =
        Engine::Instantiate(*race.world, race.Template("Ragdoll"), Vec3(0.f), Engine::Quat(1, 0, 0, 0));
    ASSERT_NE(ragdoll, nullptr);
    auto* ctrl = ragdoll->Get<RagdollCtrl>();
    const Engine::Color body{1.f, 0.f, 0.f, 1.f}, arm{0.f, 1.f, 0.f, 1.f}, bag{0.f, 0.f, 1.f, 1.f};
    ctrl->BodyMat = body;
    ctrl->ArmMat = arm;
    ctrl->BagMat = bag;
    auto colour = [&](const char* part) { return ragdoll->Find(part)->Get<Engine::MeshRenderer>()->Colour(); };
    EXPECT_EQ(colour("Body"), c_RagdollGrey) << "nothing painted before its first frame";
    race.Step();
    EXPECT_EQ(colour("Body"), body);
    EXPECT_EQ(colour("Arm"), arm);
    EXPECT_EQ(colour("Bag"), bag);
}

} // namespace
