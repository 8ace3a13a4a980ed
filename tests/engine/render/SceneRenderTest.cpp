// How the SceneRenderer turns the scene's components into a frame: which renderers take part, what they carry into
// the frame, the sun and environment, blob shadows on the ground, particles, sprites, mesh texts, and how names of
// meshes and textures are looked up.

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sun.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/ScreenFrame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;

namespace {

// A headless world with a camera at (0, 2, -10) looking along +Z, and one-line renderers.
struct RenderScene {
    // Makes the objects that the two pointers below refer to, so they are usable only as long as
    // this world lives.
    World world;
    SceneObject* cameraObject;
    Camera* camera;

    explicit RenderScene(WorldDesc desc = {}) : world(desc) {
        cameraObject = world.CreateObject("Camera");
        // Only the position is set: the unrotated camera looks along +Z, so an object's distance
        // ahead is its z plus 10.
        cameraObject->SetPosition({0.f, 2.f, -10.f});
        camera = cameraObject->AddBehaviour<Camera>();
        // A device that asks for frames: the headless run's null device gets none.
        SceneRenderer::Of(world).SetDevice(RenderDevice::CreateRecording());
        ScreenFrame::Of(world); // the renderer, then the mesh texts placed over its frame
    }
    SceneRenderer& Renderer() { return SceneRenderer::Of(world); }
    ScreenFrame& Screen() { return ScreenFrame::Of(world); }
    // Creates an object with one MeshRenderer and returns the renderer; the object is reached
    // through Object(). The mesh is given by name, and a name that cannot be found is reported
    // when frames run, not here.
    MeshRenderer* Mesh(const char* name, const char* mesh, Vec3 position, Vec3 scale = Vec3(1.f)) {
        SceneObject* o = world.CreateObject(name);
        o->SetPosition(position);
        o->SetLocalScale(scale);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->SetMesh(mesh);
        return r;
    }
    /// The frame the renderer draws at the end of the next frame.
    const RenderFrame& Frame() {
        // A step runs the whole frame, drawing included, so changes made before the call show in
        // the result. The reference is to the renderer's own last frame: after a further step,
        // don't rely on one taken earlier.
        world.Step();
        return Renderer().LastFrame();
    }
};

} // namespace

TEST(SceneRenderFrame, TakesEveryRendererThatTakesPartWithItsMaterial) {
    RenderScene s;
    MeshRenderer* box = s.Mesh("Box", "box", {1.f, 0.5f, 3.f});
    box->SetColour({1.f, 0.f, 0.f, 1.f});
    box->SetCastShadows(false);
    box->SetUnlit(true);
    // Two ways of leaving the frame: here the component is switched off, on the next line its
    // whole object.
    s.Mesh("Disabled", "sphere", {0.f, 0.f, 0.f})->SetEnabled(false);
    s.Mesh("Hidden", "sphere", {0.f, 0.f, 0.f})->Object().SetActive(false);
    MeshRenderer* doomed = s.Mesh("Doomed", "CAPSULE", {0.f, 0.f, 5.f});
    MeshRenderer* belt = s.Mesh("Belt", "Plane", {0.f, 0.f, 8.f});

    const RenderFrame& frame = s.Frame();
    // Five renderers were made and two are switched off, which leaves the box, the capsule and the
    // belt, in that order.
    ASSERT_EQ(frame.items.size(), 3u);
    const DrawItem& drawn = frame.items[0];
    EXPECT_EQ(drawn.mesh, s.Renderer().Device().Meshes().Primitive(PrimitiveShape::BOX));
    // Exact equality holds because the frame carries the object's own matrix, with no further
    // calculation.
    EXPECT_EQ(drawn.world, box->Object().LocalToWorld());
    EXPECT_EQ(drawn.colour, Vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_FALSE(drawn.castShadow);
    // Never set in this test, so it shows the default, and that switching off casting leaves
    // receiving alone.
    EXPECT_TRUE(drawn.receiveShadow);
    EXPECT_TRUE(drawn.unlit);
    EXPECT_EQ(frame.items[1].mesh, s.Renderer().Device().Meshes().Primitive(PrimitiveShape::CAPSULE))
        << "primitive names in any case";

    // A property block changes one renderer at run time; clearing it brings back the designer's values.
    ASSERT_EQ(belt->SetField("textureScale", Json::array({2, 3})), "");
    // This writes to the property block, unlike SetField above, which changes the designer's
    // value. That is why clearing the block later returns the offset to 0 but keeps the scale at
    // (2, 3).
    belt->SetTextureOffset({0.25f, 0.f});
    // The block is set as a whole, so the scale and offset are copied over from the current one
    // and only the colour is new.
    belt->SetPropertyBlock({.textureScale = belt->PropertyBlock().textureScale,
                            .textureOffset = belt->PropertyBlock().textureOffset,
                            .colour = Color{0.f, 1.f, 0.f, 0.5f}});
    // The object lives until the end of the frame. After the next step the doomed pointer must not
    // be used.
    s.world.Destroy(&doomed->Object());
    const RenderFrame& next = s.Frame();
    ASSERT_EQ(next.items.size(), 2u) << "destroyed at the end of the frame, before rendering";
    // With the capsule gone, the belt has moved from index 2 to index 1.
    EXPECT_EQ(next.items[1].textureScale, Vec2(2.f, 3.f));
    EXPECT_EQ(next.items[1].textureOffset, Vec2(0.25f, 0.f));
    EXPECT_EQ(next.items[1].colour, Vec4(0.f, 1.f, 0.f, 0.5f));
    belt->ClearPropertyBlock();
    const RenderFrame& cleared = s.Frame();
    EXPECT_EQ(cleared.items[1].textureScale, Vec2(2.f, 3.f));
    EXPECT_EQ(cleared.items[1].textureOffset, Vec2(0.f));
    EXPECT_EQ(cleared.items[1].colour, Vec4(1.f));

    // One for each call of Frame() above. Changing fields and blocks between them draws nothing by
    // itself.
    EXPECT_EQ(s.Renderer().FramesRendered(), 3);
    auto* device = dynamic_cast<NullRenderDevice*>(&s.Renderer().Device());
    ASSERT_NE(device, nullptr) << "the recording device is a null device";
    EXPECT_EQ(device->FrameCount(), 3);
    // An item with an unknown mesh or texture would be counted here, so zero means every id in the
    // frames was found by the device.
    EXPECT_EQ(device->LastStats().itemsMissing, 0);
}

// The order of the items must not depend on when a renderer was last switched on, or objects would
// change places in the draw order during play.
TEST(SceneRenderFrame, DrawsInCreationOrderHoweverOftenObjectsAreSwitchedOffAndOn) {
    RenderScene s;
    MeshRenderer* box = s.Mesh("Box", "box", {0.f, 0.f, 1.f});
    s.Mesh("Sphere", "sphere", {0.f, 0.f, 2.f});
    MeshRenderer* capsule = s.Mesh("Capsule", "capsule", {0.f, 0.f, 3.f});
    box->Object().SetActive(false);
    // One object and one component are switched off, so both ways back into the frame are tested.
    capsule->SetEnabled(false);
    ASSERT_EQ(s.Frame().items.size(), 1u);
    // Switched on in the reverse of creation order. A list that simply appended them would give
    // sphere, capsule, box.
    capsule->SetEnabled(true);
    box->Object().SetActive(true);
    const RenderFrame& frame = s.Frame();
    const MeshLibrary& meshes = s.Renderer().Device().Meshes();
    ASSERT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(frame.items[0].mesh, meshes.Primitive(PrimitiveShape::BOX));
    EXPECT_EQ(frame.items[1].mesh, meshes.Primitive(PrimitiveShape::SPHERE));
    EXPECT_EQ(frame.items[2].mesh, meshes.Primitive(PrimitiveShape::CAPSULE));
}

TEST(SceneRenderFrame, CameraSunAndEnvironmentSetTheView) {
    RenderScene s;
    s.camera->SetClearColour({0.1f, 0.2f, 0.3f, 1.f});
    // The size reaches both the viewport and the camera's projection, whose aspect ratio depends
    // on it.
    s.world.SetScreenSize(400, 800);
    SceneObject* sunObject = s.world.CreateObject("Sun");
    // A positive pitch turns the object's forward direction downwards, and the sun shines along
    // that direction.
    sunObject->SetEuler({50.f, -30.f, 0.f});
    Sun* sun = sunObject->AddBehaviour<Sun>();
    sun->SetIntensity(2.f);
    Environment* env = s.world.CreateObject("Environment")->AddBehaviour<Environment>();
    env->SetFog(10.f, 20.f);

    const RenderFrame& frame = s.Frame();
    EXPECT_EQ(frame.camera.viewportSize, glm::ivec2(400, 800));
    // The matrices are compared with the camera's own after the step, so this checks that the
    // frame takes them over unchanged, not that they are right in themselves.
    EXPECT_EQ(frame.camera.view, s.camera->ViewMatrix());
    EXPECT_EQ(frame.camera.projection, s.camera->ProjectionMatrix());
    EXPECT_EQ(frame.camera.clearColour, Vec4(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_NEAR(glm::distance(frame.sun.direction, sunObject->Forward()), 0.f, 1e-5f);
    EXPECT_LT(frame.sun.direction.y, 0.f) << "a sun turned down lights from above";
    EXPECT_FLOAT_EQ(frame.sun.intensity, 2.f);
    EXPECT_FLOAT_EQ(frame.environment.fogStart, 10.f);
    EXPECT_FLOAT_EQ(frame.environment.fogEnd, 20.f);
    EXPECT_TRUE(frame.shadows.enabled);
    EXPECT_GT(frame.shadows.radius, 1.f);

    // The sun's switch decides for the whole frame: with no shadows from it, the shadow pass is
    // off for all items.
    sun->SetShadows(false);
    EXPECT_FALSE(s.Frame().shadows.enabled);
}

// Builds its world by hand, because RenderScene would add a camera.
TEST(SceneRenderFrame, WithoutACameraDrawsOnlyTheSkyAndSaysSoOnce) {
    World world;
    world.CreateObject("Box")->AddBehaviour<MeshRenderer>();
    LogCapture log;
    world.GetModule<SceneRenderer>().SetDevice(RenderDevice::CreateRecording());
    // Several frames are needed to show that the warning is not repeated: one per frame would make
    // three.
    world.RunFrames(3);
    EXPECT_TRUE(SceneRenderer::Of(world).LastFrame().items.empty());
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "no camera"));
}

TEST(SceneRenderNames, UnknownMeshesAndTexturesAreReportedOnceAndDrawNothingOrPlainColour) {
    RenderScene s;
    // The built-in shape is called "box", and "cube" names neither a primitive nor a model file.
    s.Mesh("Typo", "cube", {0.f, 0.f, 0.f});
    MeshRenderer* textured = s.Mesh("Textured", "box", {0.f, 0.f, 2.f});
    textured->SetTexture("pictures/missing.png");
    // Created after the renderers but before the first frame, which still catches both errors: the
    // names are looked up while frames run.
    LogCapture log;
    s.world.RunFrames(3);
    const RenderFrame& frame = s.Renderer().LastFrame();
    ASSERT_EQ(frame.items.size(), 1u) << "a mesh that cannot be found draws nothing";
    EXPECT_FALSE(frame.items[0].texture.IsSet()) << "a missing picture draws plain colour";
    // Two bad names over three frames would give six messages if failures were not remembered.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2) << "one message per name, not per frame";
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "'cube'"));
    // The message shows that a picture's name is taken relative to the resources folder, which the
    // designer's name leaves out.
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "resources/pictures/missing.png"));
}

TEST(SceneRenderNames, ModelFilesAndPicturesComeFromTheContentFolder) {
    const TestSupport::TempFolder content;
    // Models are found directly under the content folder, while pictures go in its resources
    // subfolder. The two paths below rely on that difference.
    content.Write("models/wedge.obj", "v 0 0 0\nv 1 0 0\nv 0 2 0\nf 1 2 3\n");
    std::filesystem::create_directories(content / "resources" / "pictures");
    ASSERT_TRUE(Image(4, 4, 0xff0000ffu).SavePng(content / "resources" / "pictures" / "red.png"));

    RenderScene s(WorldDesc{.contentRoot = content.Path()});
    MeshRenderer* wedge = s.Mesh("Wedge", "models/wedge.obj", {0.f, 0.f, 0.f});
    wedge->SetTexture("pictures/red.png");
    SceneObject* flag = s.world.CreateObject("Flag");
    // Scale (2, 3) times the sprite's own size (1, 0.5) gives the (2, 1.5) expected below.
    flag->SetLocalScale({2.f, 3.f, 1.f});
    auto* sprite = flag->AddBehaviour<SpriteRenderer>();
    sprite->SetTexture("pictures/red.png");
    sprite->SetSize({1.f, 0.5f});

    // Starts before the first frame, so that a failed load of the model or the picture would be
    // caught.
    LogCapture log;
    const RenderFrame& frame = s.Frame();
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    ASSERT_EQ(frame.items.size(), 1u);
    const CpuMesh* mesh = s.Renderer().Device().Meshes().Get(frame.items[0].mesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->indices.size(), 3u);
    const CpuTexture* texture = s.Renderer().Device().Textures().Get(frame.items[0].texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->image.Width(), 4);
    ASSERT_EQ(frame.sprites.size(), 1u);
    // The mesh and the sprite name the same file, and equal ids mean that they share one texture.
    EXPECT_EQ(frame.sprites[0].texture, frame.items[0].texture) << "the same picture is loaded once";
    EXPECT_EQ(frame.sprites[0].size, Vec2(2.f, 1.5f)) << "the object's scale stretches a sprite";
    EXPECT_TRUE(frame.sprites[0].faceCamera);
}

// Follows a picture's name to its atlas: the sprites name ordinary files, and the atlas components
// decide which of those files are drawn from a shared texture. Sprites are made before the
// atlases, so the lookup must not depend on creation order.
TEST(SceneRenderNames, SpritesNamingAnAtlasPictureDrawFromTheAtlasWithTheirRegion) {
    const TestSupport::TempFolder content;
    std::filesystem::create_directories(content / "resources" / "eyes");
    // Each picture has its own role: white is used whole, pupil in part, and red is in no atlas.
    ASSERT_TRUE(Image(4, 4, 0xffffffffu).SavePng(content / "resources" / "eyes" / "white.png"));
    ASSERT_TRUE(Image(2, 2, 0x402010ffu).SavePng(content / "resources" / "eyes" / "pupil.png"));
    ASSERT_TRUE(Image(2, 2, 0xff0000ffu).SavePng(content / "resources" / "eyes" / "red.png"));

    RenderScene s(WorldDesc{.contentRoot = content.Path()});
    // The picture's path also serves as the object's name. The default rectangle covers the whole
    // picture.
    auto addSprite = [&](const std::string& picture, Vec4 rect = {0.f, 0.f, 1.f, 1.f}) {
        auto* sprite = s.world.CreateObject(picture)->AddBehaviour<SpriteRenderer>();
        sprite->SetTexture(picture);
        sprite->SetUvRect(rect);
    };
    addSprite("eyes/white.png");
    // The left half of the picture, to be converted into the left half of its region in the atlas.
    addSprite("eyes/pupil.png", {0.f, 0.f, 0.5f, 1.f});
    addSprite("eyes/red.png");
    // Two faces carry the same atlas; a picture that is not there stays out of it.
    for (int face = 0; face < 2; ++face) {
        auto* atlas = s.world.CreateObject("Face")->AddBehaviour<SpriteAtlas>();
        // Both components use the same name, so the library must end up with one "eyes" texture
        // and not two competing ones.
        atlas->SetName("eyes");
        atlas->SetPictures({"eyes/white.png", "eyes/pupil.png", "eyes/gone.png"});
    }

    const RenderFrame& frame = s.Frame();
    ASSERT_EQ(frame.sprites.size(), 3u);
    const TextureLibrary& textures = s.Renderer().Device().Textures();
    // A packed atlas is found in the texture library under the name given to its component.
    const TextureId atlas = textures.Find("eyes");
    ASSERT_TRUE(atlas.IsSet());
    EXPECT_EQ(frame.sprites[0].texture, atlas);
    EXPECT_EQ(frame.sprites[1].texture, atlas) << "the pictures of one atlas share its texture";
    EXPECT_NE(frame.sprites[2].texture, atlas) << "a picture of no atlas is drawn on its own";
    EXPECT_EQ(frame.sprites[2].uvRect, Vec4(0.f, 0.f, 1.f, 1.f));
    // FindRegion is asked by the picture's own path, so a region keeps the name of the file it
    // came from.
    EXPECT_EQ(frame.sprites[0].uvRect, textures.FindRegion("eyes/white.png")->uvRect);
    EXPECT_EQ(frame.sprites[1].uvRect, textures.FindRegion("eyes/pupil.png")->Within({0.f, 0.f, 0.5f, 1.f}))
        << "a sprite's own rectangle is taken within its picture's region";
    const CpuTexture* packed = textures.Get(atlas);
    ASSERT_NE(packed, nullptr);
    // Two cells side by side make 2 × 8 = 16. The 4 and 2 pixel pictures get cells of the same
    // size, and eyes/gone.png adds nothing to the width.
    EXPECT_EQ(packed->image.Width(), 16) << "the two pictures found, in cells of 8";
}

TEST(SceneRenderBlobShadows, SitAtTheLowestPointWithoutPhysics) {
    RenderScene s;
    // The unit sphere has radius 0.5, so scale 2 gives radius 1 and a lowest point at 3 - 1 = 2.
    MeshRenderer* ball = s.Mesh("Ball", "sphere", {2.f, 3.f, 1.f}, Vec3(2.f));
    ball->SetBlobShadow(true);
    // Blob shadows are off unless asked for, so this box must not add a second one.
    s.Mesh("No blob", "box", {0.f, 0.f, 0.f});
    const RenderFrame& frame = s.Frame();
    ASSERT_EQ(frame.blobShadows.size(), 1u);
    const BlobShadow& blob = frame.blobShadows[0];
    EXPECT_NEAR(blob.position.x, 2.f, 1e-4f);
    EXPECT_NEAR(blob.position.y, 2.f, 1e-4f) << "the sphere of diameter 2 reaches down to y = 2";
    EXPECT_NEAR(blob.position.z, 1.f, 1e-4f);
    EXPECT_NEAR(blob.radius, 1.f, 1e-4f) << "half the object's width";
    // Without ground to measure a height from, the blob keeps its full strength.
    EXPECT_FLOAT_EQ(blob.opacity, SceneRenderer::c_BlobOpacity);
}

TEST(SceneRenderBlobShadows, LandOnTheSolidGroundBelowAndFadeWithHeight) {
    RenderScene s;
    SceneObject* ground = s.world.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, where the blob should
    // land.
    ground->SetPosition({0.f, -0.5f, 0.f});
    ground->AddBehaviour<BoxCollider>()->SetSize({20.f, 1.f, 20.f});
    SceneObject* hazard = s.world.CreateObject("Hazard");
    // Reaches from 0.75 to 1.25, between the runner and the ground. If triggers counted, the blob
    // would lie at 1.25 instead of 0.
    hazard->SetPosition({0.f, 1.f, 0.f});
    auto* trigger = hazard->AddBehaviour<BoxCollider>();
    trigger->SetSize({20.f, 0.5f, 20.f});
    trigger->SetTrigger(true);

    // A runner: the body and its collider on the root, the model below it. The root's own collider must not catch
    // the shadow, nor the trigger it runs through.
    SceneObject* runner = s.world.CreateObject("Runner");
    runner->SetPosition({1.f, 3.f, 2.f});
    // Kinematic, so gravity does not pull the runner down and the heights below stay as they are
    // set.
    runner->AddBehaviour<RigidBody>()->SetKinematic(true);
    runner->AddBehaviour<BoxCollider>()->SetSize({1.f, 2.f, 1.f});
    // The model sits at the runner's origin, 3 m up. Its unit box reaches down to 2.5, which is
    // the height the fading is measured from.
    SceneObject* model = s.world.CreateObject("Model", runner);
    auto* body = model->AddBehaviour<MeshRenderer>();
    body->SetMesh("box");
    body->SetBlobShadow(true);
    // An explicit radius replaces the one taken from the width, which would be 0.5 for this box.
    body->SetBlobShadowRadius(0.4f);
    // The ground ends at x = 10, so there is nothing solid below x = 30. With physics present that
    // means no blob, unlike the previous test, where it stayed at the object's lowest point.
    MeshRenderer* overTheEdge = s.Mesh("Over the edge", "box", {30.f, 1.f, 0.f});
    overTheEdge->SetBlobShadow(true);

    const RenderFrame& frame = s.Frame();
    // Confirms that this test really runs with physics, as the blob would otherwise be placed
    // without looking for the ground.
    ASSERT_NE(s.world.FindModule<PhysicsWorld>(), nullptr);
    ASSERT_EQ(frame.blobShadows.size(), 1u) << "nothing below the box past the edge: no blob";
    const BlobShadow& blob = frame.blobShadows[0];
    EXPECT_NEAR(blob.position.y, 0.f, 1e-3f) << "on the ground's top face";
    EXPECT_NEAR(blob.position.x, 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(blob.radius, 0.4f);
    const float lowered = blob.opacity;
    EXPECT_LT(lowered, SceneRenderer::c_BlobOpacity) << "2.5 m up, the blob is fainter";
    EXPECT_GT(lowered, 0.f);

    // At 0.5 the model's underside is at y = 0, touching the ground, so the blob returns to full
    // opacity.
    runner->SetPosition({1.f, 0.5f, 2.f});
    s.world.RunFrames(2); // the physics sees moved objects from its next step
    // at() throws on an empty list, so a missing blob fails the test instead of reading past the
    // end.
    EXPECT_NEAR(s.Renderer().LastFrame().blobShadows.at(0).opacity, SceneRenderer::c_BlobOpacity, 1e-4f);
    // The ground is still straight below, 29.5 m under the model, so this blob goes because of the
    // height and not for want of a surface.
    runner->SetPosition({1.f, 30.f, 2.f});
    s.world.RunFrames(2);
    EXPECT_TRUE(s.Renderer().LastFrame().blobShadows.empty()) << "faded out high above the ground";
}

TEST(SceneRenderParticles, EveryLiveParticleIsASpinningSquareFacingTheCamera) {
    RenderScene s;
    SceneObject* confettiObject = s.world.CreateObject("Confetti");
    auto* confetti = confettiObject->AddBehaviour<ParticleEffect>();
    confetti->Stop(); // it started playing its default emitter when it was made
    // The preset is applied between Stop and Play, so that the particles counted below come from
    // it and not from the default emitter.
    ASSERT_TRUE(confetti->ApplyPreset("confetti"));
    confetti->Play();
    const RenderFrame& frame = s.Frame();
    // Read after the step, when the effect and the frame built from it hold the same moment.
    // Another step would move the particles away from the frame's copies.
    const std::vector<Particle>& particles = confetti->Particles();
    ASSERT_FALSE(particles.empty());
    // One sprite per particle, in the same order, which the comparison by index below depends on.
    ASSERT_EQ(frame.sprites.size(), particles.size());
    const Quat cameraRotation = s.cameraObject->Rotation();
    for (size_t i = 0; i < particles.size(); ++i) {
        const SpriteItem& sprite = frame.sprites[i];
        EXPECT_EQ(sprite.position, particles[i].position);
        // A particle has a single number for its size, which becomes both width and height.
        EXPECT_EQ(sprite.size, Vec2(particles[i].size));
        EXPECT_EQ(sprite.colour, particles[i].color.ToVec4());
        // Turned about the view axis only: the square's front still faces the camera.
        EXPECT_NEAR(glm::dot(sprite.rotation * Axis::c_Forward, cameraRotation * Axis::c_Forward), 1.f, 1e-4f);
    }
    // Disabling the component takes its particles out of the frame at once, without waiting for
    // them to die.
    confetti->SetEnabled(false);
    EXPECT_TRUE(s.Frame().sprites.empty());
}

TEST(SceneRenderMeshText, IsPlacedOnTheScreenAndSizedByDistance) {
    RenderScene s;
    // The name doubles as the text shown, so the draws can be told apart below, and an empty name
    // makes an empty text.
    auto addText = [&](const char* name, Vec3 position, bool faceCamera) {
        SceneObject* o = s.world.CreateObject(name);
        o->SetPosition(position);
        auto* text = o->AddBehaviour<MeshText>();
        text->SetText(name);
        text->SetSize(1.f);
        text->SetOutline(0.1f, {});
        text->SetFacesCamera(faceCamera);
        return text;
    };
    addText("near", {0.f, 2.f, 0.f}, true);  // 10 m ahead
    addText("far", {0.f, 2.f, 10.f}, false); // 20 m ahead, flat and turned the way the camera looks: readable
    // At z = -20 it is 10 m behind the camera. Projecting such a point could still give a place on
    // the screen, so it has to be dropped by its depth.
    addText("behind", {0.f, 2.f, -20.f}, true);
    MeshText* backwards = addText("backwards", {0.f, 2.f, 5.f}, false);
    backwards->Object().SetEuler({0.f, 180.f, 0.f}); // its front faces the camera's back: not readable
    addText("", {0.f, 2.f, 3.f}, true);

    s.world.Step();
    const std::vector<MeshTextDraw>& texts = s.Screen().LastMeshTexts();
    // Of the five texts, the one behind the camera, the reversed one and the empty one are left
    // out.
    ASSERT_EQ(texts.size(), 2u);
    // Drawing from back to front lets nearer texts cover farther ones. The order here is the
    // reverse of creation, so it comes from sorting.
    EXPECT_EQ(texts[0].text, "far") << "farther texts first";
    EXPECT_EQ(texts[1].text, "near");
    const MeshTextDraw& near = texts[1];
    // The text lies straight ahead at the camera's height, so it falls on the middle of a 540 ×
    // 960 screen: (270, 480).
    EXPECT_NEAR(near.position.x, 270.f, 1e-3f);
    EXPECT_NEAR(near.position.y, 480.f, 1e-3f);
    EXPECT_NEAR(near.depth, 10.f, 1e-4f);
    // One world unit 10 m away at a 60° view on a 960-pixel-high screen.
    EXPECT_NEAR(near.pixelSize, 960.f / (2.f * std::tan(30.f * c_DegToRad) * 10.f), 1e-2f);
    // Twice the distance gives half the size: about 83.1 pixels at 10 m and 41.6 at 20 m.
    EXPECT_NEAR(texts[0].pixelSize, near.pixelSize * 0.5f, 1e-2f);
    // The outline is a share of the text's size, so 0.1 comes to about 8.3 pixels here and shrinks
    // with distance.
    EXPECT_NEAR(near.outlinePixels, near.pixelSize * 0.1f, 1e-3f);
}

// The camera and the box would make a valid frame from the start, so the empty result in the first
// half can only come from the device not wanting frames.
TEST(SceneRenderFrame, AHeadlessRunBuildsNoFrameUntilADeviceAsksForFrames) {
    World world;
    SceneObject* cameraObject = world.CreateObject("Camera");
    cameraObject->AddBehaviour<Camera>();
    SceneObject* box = world.CreateObject("Box");
    box->SetPosition({0.f, 0.f, 5.f});
    box->AddBehaviour<MeshRenderer>()->SetMesh("box");
    SceneRenderer& renderer = SceneRenderer::Of(world);
    world.RunFrames(3);
    EXPECT_FALSE(renderer.Device().WantsFrames()) << "the null device is the headless run's";
    EXPECT_EQ(renderer.FramesRendered(), 0);
    EXPECT_TRUE(renderer.LastFrame().items.empty()) << "nothing is built when nothing is drawn or recorded";

    // The device is changed in a running world, and the next step must draw without any further
    // setup.
    renderer.SetDevice(RenderDevice::CreateRecording());
    world.Step();
    // The count is 1 and not 4: the three earlier steps were skipped, not held back to be drawn
    // later.
    EXPECT_EQ(renderer.FramesRendered(), 1);
    EXPECT_EQ(renderer.LastFrame().items.size(), 1u);
    EXPECT_EQ(renderer.Device().LastStats().itemsDrawn, 1);
}
