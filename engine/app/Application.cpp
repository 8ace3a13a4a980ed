#include "engine/app/Application.h"

// Sections: descriptions · windowed loop · headless loop · shared steps · tools

#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Services.h"
#include "engine/settings/Settings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Overlay.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <unordered_set>

namespace Engine {

Application::Application(ApplicationDesc desc) : m_Desc(std::move(desc)) {}

// -- descriptions ----------------------------------------------------------------------------------------------

std::filesystem::path Application::DataFolderFor(const ApplicationDesc& desc) {
    return desc.dataFolder.empty() ? StoredSettings::DefaultFolder() : desc.dataFolder;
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

int Application::Run() {
    m_FramesRun = 0;
    return m_Desc.headless ? RunHeadless() : RunWindowed();
}

// -- windowed loop ---------------------------------------------------------------------------------------------

int Application::RunWindowed() {
    // Without a runtime folder no Wayland compositor can be reached, and SDL's attempt only prints a stray line
    // before the one that matters; a driver chosen in the environment still wins over this hint.
    if (!std::getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::unique_ptr<Window> window = Window::Create({.title = m_Desc.title,
                                                     .width = std::max(m_Desc.width, 1),
                                                     .height = std::max(m_Desc.height, 1),
                                                     .vsync = m_Desc.vsync});
    // Window::Create has said why, naming --headless.
    if (!window) return c_ExitNoDisplay;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOpenGl();
    if (!device) return c_ExitFailed; // the device has logged what the GPU lacks
    // Without the overlay the game still plays; only labels and developer buttons are missing (logged).
    std::unique_ptr<Overlay> overlay = Overlay::Create(*window);

    WorldDesc worldDesc = WorldDescFor(m_Desc);
    const glm::ivec2 drawable = window->DrawableSize();
    worldDesc.screenWidth = std::max(drawable.x, 1);
    worldDesc.screenHeight = std::max(drawable.y, 1);
    auto world = std::make_unique<World>(worldDesc);
    SceneRenderer& renderer = SceneRenderer::Of(*world);
    renderer.SetDevice(std::move(device));
    renderer.SetOverlay(overlay.get());

    int status = c_ExitOk;
    if (Prepare(*world)) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        bool pointerRayConnected = false;
        bool closing = false;
        while (!(m_Desc.frames >= 0 && m_FramesRun >= m_Desc.frames)) {
            const Clock::time_point frameStart = Clock::now();
            Input& input = world->GetInput();
            for (const InputEvent& event : window->PollEvents()) {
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
                    world->SetScreenSize(event.size.x, event.size.y);
                    break;
                // This frame is still run and shown, so a screenshot has the picture the player last saw.
                case InputEventType::QUIT:
                    closing = true;
                    break;
                }
            }
            if (m_Desc.beforeFrame) m_Desc.beforeFrame(*world);
            if (!pointerRayConnected) pointerRayConnected = ConnectPointerRay(*world);

            const Clock::time_point now = Clock::now();
            const float measured = std::chrono::duration<float>(now - last).count();
            last = now;
            // A capture shows the same moment of play however slowly the machine draws.
            world->Step(m_Desc.screenshot.empty() ? measured : worldDesc.fixedFrameTime);
            ++m_FramesRun;

            const bool finalFrame = closing || Done(*world);
            if (finalFrame && !m_Desc.screenshot.empty()) {
                const Image picture = renderer.Device().ReadPixels();
                if (picture.SavePng(m_Desc.screenshot))
                    Log::Info("Application: saved the last frame to '{}' ({}×{}, {} colours)",
                              m_Desc.screenshot.string(), picture.Width(), picture.Height(), CountColours(picture));
                else
                    status = c_ExitFailed; // asked for a picture and got none: the run failed
            }
            window->SwapBuffers();
            if (finalFrame) break;

            if (const int fps = world->TargetFrameRate(); fps > 0)
                std::this_thread::sleep_until(
                    frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
        }
    } else {
        status = c_ExitFailed;
    }
    Finish(*world);
    if (status == c_ExitOk && world->ExitStatus() != 0) status = c_ExitFailed; // the game could not go on
    // GL objects and ImGui go before the context they were made in.
    renderer.SetOverlay(nullptr);
    world.reset();
    overlay.reset();
    window.reset();
    return status;
}

// -- headless loop ---------------------------------------------------------------------------------------------

int Application::RunHeadless() {
    if (!m_Desc.screenshot.empty())
        Log::Warning("Application: a screenshot needs a window; this headless run saves none ('{}')",
                     m_Desc.screenshot.string());
    World world(WorldDescFor(m_Desc));
    SceneRenderer::Of(world); // the null device; the overlay pass still runs
    int status = c_ExitOk;
    if (Prepare(world)) {
        bool pointerRayConnected = false;
        while (!(m_Desc.frames >= 0 && m_FramesRun >= m_Desc.frames)) {
            if (m_Desc.beforeFrame) m_Desc.beforeFrame(world);
            if (!pointerRayConnected) pointerRayConnected = ConnectPointerRay(world);
            world.Step();
            ++m_FramesRun;
            if (Done(world)) break;
        }
    } else {
        status = c_ExitFailed;
    }
    Finish(world);
    if (status == c_ExitOk && world.ExitStatus() != 0) status = c_ExitFailed; // the game could not go on
    return status;
}

// -- shared steps ----------------------------------------------------------------------------------------------

bool Application::Prepare(World& world) {
    Services::Of(world).SetDataFolder(DataFolderFor(m_Desc));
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
