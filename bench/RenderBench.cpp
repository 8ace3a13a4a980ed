// The cost of one rendered frame: a whole World::Step (the frame loop, building the RenderFrame from the scene's
// components, drawing it, the overlay frame) for a scene of 200 objects, beside an empty frame (a camera only).
// Frames are drawn with OpenGL in a window when a display can be opened (under Xvfb: Mesa's software renderer),
// else with the null device; the label says which.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SdlOverlayBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sun.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/ScreenFrame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// A window, its GL device and overlay when a display is there; nothing otherwise (the null device is used).
struct Backend {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Overlay> overlay;
    std::string label = "null device";

    Backend() {
        window = SdlWindow::Create({.title = "render bench", .vsync = false});
        if (!window) return;
        device = RenderDevice::CreateOpenGl();
        if (!device) {
            window.reset();
            return;
        }
        overlay = Overlay::Create(std::make_unique<SdlOverlayBackend>(*window));
        label = std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    }
    bool Gl() const { return window != nullptr; }
    /// Makes the world's renderer and screen frame, drawing with the window's device and overlay when there is one.
    void Attach(World& world) {
        ScreenFrame& screen = ScreenFrame::Of(world);
        if (!Gl()) return;
        SceneRenderer::Of(world).SetDevice(std::move(device));
        screen.SetOverlay(overlay.get());
    }
};

void AddCameraAndSun(World& world) {
    SceneObject* camera = world.CreateObject("Camera");
    camera->SetPosition({0.f, 9.f, -12.f});
    camera->SetEuler({30.f, 0.f, 0.f});
    camera->AddBehaviour<Camera>()->SetMainFlagged(true);
    world.CreateObject("Sun")->AddBehaviour<Sun>()->Object().SetEuler({50.f, -35.f, 0.f});
}

// A ground and 199 shapes in a grid down the view, a tenth of them with blob shadows.
void AddObjects(World& world) {
    const char* shapes[] = {"box", "sphere", "capsule", "cylinder"};
    SceneObject* ground = world.CreateObject("Ground");
    ground->SetLocalScale({4.f, 1.f, 6.f});
    ground->SetPosition({0.f, 0.f, 20.f});
    auto* plane = ground->AddBehaviour<MeshRenderer>();
    plane->SetMesh("plane");
    plane->SetColour({0.56f, 0.82f, 0.42f, 1.f});
    for (int i = 0; i < 199; ++i) {
        SceneObject* o = world.CreateObject("Shape " + std::to_string(i));
        o->SetPosition({float(i % 10) * 1.6f - 7.2f, 0.5f, float(i / 10) * 2.f});
        o->SetLocalScale(Vec3(0.8f));
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->SetMesh(shapes[i % 4]);
        r->SetColour({0.3f + 0.035f * float(i % 20), 0.5f, 1.f - 0.04f * float(i % 20), 1.f});
        r->SetBlobShadow(i % 10 == 0);
    }
}

void Measure(benchmark::State& state, bool withObjects) {
    Log::SetConsoleEnabled(false);
    Backend backend;
    {
        World world(WorldDesc{.screenWidth = 540, .screenHeight = 960});
        backend.Attach(world);
        AddCameraAndSun(world);
        if (withObjects) AddObjects(world);
        world.RunFrames(3); // uploads meshes and shaders' first use
        for (auto _ : state) {
            world.Step();
            // GL queues the work; the frame is only drawn once the driver is done with it.
            if (backend.Gl()) glFinish();
        }
        const RenderStats& stats = SceneRenderer::Of(world).Device().LastStats();
        state.counters["drawn"] = stats.itemsDrawn;
        state.counters["culled"] = stats.itemsCulled;
        state.counters["blobs"] = stats.blobShadowsDrawn;
        ScreenFrame::Of(world).SetOverlay(nullptr);
    }
    state.SetLabel(backend.label);
}

void BM_RenderFrame200Objects(benchmark::State& state) { Measure(state, true); }
void BM_RenderEmptyFrame(benchmark::State& state) { Measure(state, false); }

BENCHMARK(BM_RenderFrame200Objects)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
