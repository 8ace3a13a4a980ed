#include "engine/platform/Application.h"

// Sections: descriptions · the frame loop · shared steps · tools

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Services.h"
#include "engine/settings/Settings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/OverlayBackend.h"
#include "engine/ui/ScreenFrame.h"

#include <algorithm>
#include <ostream>
#include <unordered_set>

namespace Engine {

Application::Application(ApplicationDesc desc) : m_Desc(std::move(desc)) {}

// -- descriptions ----------------------------------------------------------------------------------------------

PlatformDesc Application::PlatformDescFor(const ApplicationDesc& desc) {
    return {.title = desc.title,
            .width = std::max(desc.width, 1),
            .height = std::max(desc.height, 1),
            .vsync = desc.vsync,
            .headless = desc.headless};
}

std::filesystem::path Application::DataFolderFor(const ApplicationDesc& desc) {
    if (!desc.dataFolder.empty()) return desc.dataFolder;
    return Platform::Create(PlatformDescFor(desc))->StorageFolder();
}

WorldDesc Application::WorldDescFor(const ApplicationDesc& desc) {
    WorldDesc world;
    world.fixedFrameTime = 1.f / 60.f;
    if (desc.seed) {
        world.seed = *desc.seed;
        world.fixedClockStartMs = c_SeededClockStartMs;
    }
    world.contentRoot = desc.contentRoot;
    world.dataFolder = DataFolderFor(desc);
    world.development = desc.development;
    world.screenWidth = std::max(desc.width, 1);
    world.screenHeight = std::max(desc.height, 1);
    return world;
}

// -- the frame loop --------------------------------------------------------------------------------------------

int Application::Run() {
    m_FramesRun = 0;
    const std::unique_ptr<Platform> platform = Platform::Create(PlatformDescFor(m_Desc));
    // The platform has said why, naming --headless.
    if (!platform->Open()) return c_ExitNoDisplay;
    return Run(*platform);
}

int Application::Run(Platform& platform) {
    m_FramesRun = 0;
    if (!m_Desc.screenshot.empty() && !platform.Draws())
        Log::Warning("Application: a screenshot needs a window; this headless run saves none ('{}')",
                     m_Desc.screenshot.string());
    std::unique_ptr<RenderDevice> device = platform.CreateRenderDevice();
    if (!device) return c_ExitFailed; // the device has logged what the GPU lacks
    // Without the overlay the game still plays; only labels and developer buttons are missing (logged).
    std::unique_ptr<Overlay> overlay;
    if (std::unique_ptr<OverlayBackend> backend = platform.CreateOverlayBackend())
        overlay = Overlay::Create(std::move(backend), {.contentRoot = m_Desc.contentRoot});

    WorldDesc worldDesc = WorldDescFor(m_Desc);
    worldDesc.dataFolder = m_Desc.dataFolder.empty() ? platform.StorageFolder() : m_Desc.dataFolder;
    const glm::ivec2 drawable = platform.DrawableSize();
    worldDesc.screenWidth = std::max(drawable.x, 1);
    worldDesc.screenHeight = std::max(drawable.y, 1);
    auto world = std::make_unique<World>(worldDesc);
    // The screen frame makes the renderer under it: the scene is drawn, then the screen over it.
    ScreenFrame& screen = ScreenFrame::Of(*world);
    SceneRenderer& renderer = SceneRenderer::Of(*world);
    renderer.SetDevice(std::move(device));
    screen.SetOverlay(overlay.get());

    platform.InstallServices(Services::Of(*world));

    int status = c_ExitOk;
    if (Prepare(*world)) {
        // A capture shows the same moment of play however slowly the machine draws.
        const bool fixedFrameTime = platform.FixedFrameTime() || !m_Desc.screenshot.empty();
        double last = platform.Now();
        bool pointerRayConnected = false;
        bool closing = false;
        while (!(m_Desc.frames >= 0 && m_FramesRun >= m_Desc.frames)) {
            const double frameStart = platform.Now();
            for (const InputEvent& event : platform.PollEvents())
                if (event.type == InputEventType::QUIT)
                    closing = true; // this frame is still run and shown: a screenshot has what the player last saw
                else
                    Deliver(event, *world);
            if (m_Desc.beforeFrame) m_Desc.beforeFrame(*world);
            if (!pointerRayConnected) pointerRayConnected = ConnectPointerRay(*world);

            const double now = platform.Now();
            const float measured = float(now - last);
            last = now;
            world->Step(fixedFrameTime ? worldDesc.fixedFrameTime : measured);
            ++m_FramesRun;

            const bool finalFrame = closing || Done(*world);
            // Asked for a picture and got none: the run failed.
            if (finalFrame && !m_Desc.screenshot.empty() && platform.Draws() && !SaveScreenshot(renderer.Device()))
                status = c_ExitFailed;
            platform.Present();
            if (finalFrame) break;

            if (const int fps = world->TargetFrameRate(); fps > 0) platform.WaitUntil(frameStart + 1.0 / fps);
        }
    } else {
        status = c_ExitFailed;
    }
    Finish(*world);
    if (status == c_ExitOk && world->ExitStatus() != 0) status = c_ExitFailed; // the game could not go on
    // GL objects and ImGui go before the context they were made in (the platform's, closed by its owner).
    screen.SetOverlay(nullptr);
    world.reset();
    overlay.reset();
    return status;
}

// -- shared steps ----------------------------------------------------------------------------------------------

void Application::Deliver(const InputEvent& event, World& world) {
    Input& input = world.GetInput();
    switch (event.type) {
    case InputEventType::POINTER_DOWN:
        input.InjectPointerDown(event.position);
        break;
    case InputEventType::POINTER_UP:
        input.InjectPointerUp(event.position);
        break;
    case InputEventType::POINTER_MOVE:
        input.InjectPointerMove(event.position);
        break;
    case InputEventType::KEY_DOWN:
        input.InjectKeyDown(event.key);
        break;
    case InputEventType::KEY_UP:
        input.InjectKeyUp(event.key);
        break;
    case InputEventType::FOCUS_LOST:
        input.Reset();
        break;
    case InputEventType::RESIZE:
        world.SetScreenSize(event.size.x, event.size.y);
        break;
    case InputEventType::QUIT:
        break; // the loop's to handle
    }
}

bool Application::Prepare(World& world) {
    Services::Of(world).SetDataFolder(world.Desc().dataFolder);
    if (m_Desc.onWorldReady) m_Desc.onWorldReady(world);
    SceneLoader& loader = world.GetModule<SceneLoader>();
    // The loader names the scene and what is wrong with it when it refuses.
    return m_Desc.startScene.empty() ? loader.LoadScene(0) : loader.LoadScene(m_Desc.startScene);
}

bool Application::Done(const World& world) const {
    return world.QuitRequested() || (m_Desc.frames >= 0 && m_FramesRun >= m_Desc.frames);
}

void Application::Finish(World& world) {
    world.Quit();
    if (m_Desc.beforeExit) m_Desc.beforeExit(world);
    Settings::Of(world).Flush();
}

bool Application::SaveScreenshot(RenderDevice& device) const {
    const Image picture = device.ReadPixels();
    if (!picture.SavePng(m_Desc.screenshot)) return false; // SavePng has said why
    Log::Info("Application: saved the last frame to '{}' ({}×{}, {} colours)", m_Desc.screenshot.string(),
              picture.Width(), picture.Height(), CountColours(picture));
    return true;
}
// -- tools -----------------------------------------------------------------------------------------------------

bool Application::ConnectPointerRay(World& world) {
    PhysicsWorld* physics = world.FindModule<PhysicsWorld>();
    if (!physics) return false;
    // The physics module lives in the World, so the World outlives the ray source it keeps.
    physics->SetPointerRay([&world](Vec2 pixels) -> std::optional<Ray> {
        const Camera* camera = Camera::Main(world);
        if (!camera) return std::nullopt;
        return camera->ScreenPointToRay(pixels);
    });
    return true;
}

int Application::PrintSettings(const std::filesystem::path& folder, std::ostream& out) {
    // Reads a copy: listing the settings never changes the data folder, damaged or not.
    const std::unique_ptr<StoredSettings> store = StoredSettings::ReadCopy(folder);
    for (const StoredSettings::Entry& entry : store->All()) {
        switch (entry.kind) {
        case StoredSettings::Entry::Kind::INT:
            out << entry.key << " = " << entry.value << " (int)\n";
            break;
        case StoredSettings::Entry::Kind::FLOAT:
            out << entry.key << " = " << entry.value << " (float)\n";
            break;
        case StoredSettings::Entry::Kind::STRING:
            out << entry.key << " = \"" << entry.value << "\" (string)\n";
            break;
        }
    }
    return c_ExitOk;
}

int Application::CountColours(const Image& image) {
    std::unordered_set<uint32_t> colours;
    const std::vector<uint8_t>& p = image.Pixels();
    for (size_t i = 0; i + 3 < p.size(); i += 4)
        colours.insert(uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]));
    return int(colours.size());
}

} // namespace Engine
