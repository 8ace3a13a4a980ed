/*
 * Checks the two ways a world-space text picks its draw rotation: from its object, or from the
 * direction between camera and object.
 */
#include "engine/ui/MeshText.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(MeshText, FixedTextKeepsItsObjectRotationAndFacingTextTurnsToTheCamera) {
    World world;
    SceneObject* o = world.CreateObject("CountDown");
    o->SetPosition({0, 2, 10});
    o->SetEuler({0, 30, 0});
    auto* text = o->AddBehaviour<MeshText>();
    ASSERT_EQ(text->SetField("text", "3"), "");
    const Vec3 camera{0, 2, 0};
    const Quat fixed = text->DrawRotation(camera);
    EXPECT_NEAR(glm::dot(fixed * Axis::c_Forward, o->Forward()), 1.f, 1e-5f);

    ASSERT_EQ(text->SetField("faceCamera", true), "");
    // The object now lies along +X from the camera; its 30 degree turn is kept, so following the
    // object would fail here.
    o->SetPosition({10, 2, 0});
    const Vec3 forward = text->DrawRotation(camera) * Axis::c_Forward;
    EXPECT_NEAR(glm::dot(forward, Vec3(1, 0, 0)), 1.f, 1e-5f) << "read from the camera, looking along +X";
    EXPECT_NEAR(glm::dot(text->DrawRotation(camera) * Axis::c_Up, Axis::c_Up), 1.f, 1e-5f);
}

} // namespace
