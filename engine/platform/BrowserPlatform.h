#pragma once
// The browser platform (the WebAssembly build): the page's canvas through SDL2's Emscripten backend, a WebGL 2
// context that the renderer and the overlay use through their OpenGL ES 3.0 paths, touches and the mouse as on the
// desktop (SdlWindow's EventTranslator), the page's clock, and the player's data in the browser's persistent
// storage (an IndexedDB-backed folder, see web/pre.js). Its services: the analytics event log goes to the browser's
// console, haptics to the page's vibration.
//
// The loop stays the one loop (Application): the build runs with Asyncify, so Present() hands control back to the
// page until its next animation frame (the canvas is shown and the events of that time come in) and resumes there.
// Written files reach IndexedDB at most a second after they were written, and when the page is hidden or left.
//
// Compiled into the browser build only (__EMSCRIPTEN__); Platform::Create picks it there for windowed runs.

#include "engine/platform/Platform.h"

namespace Engine {

class SdlWindow;

class BrowserPlatform : public Platform {
public:
    /// The folder of the player's data: persistent storage mounted by the page before the game starts.
    static constexpr const char* c_StorageFolder = "/persistent";

    explicit BrowserPlatform(const PlatformDesc& desc);
    /// Writes what is still unsaved to the persistent storage.
    ~BrowserPlatform() override;

    bool Open() override;
    glm::ivec2 DrawableSize() const override;
    std::vector<InputEvent> PollEvents() override;
    bool Draws() const override { return true; }
    std::unique_ptr<RenderDevice> CreateRenderDevice() override;
    std::unique_ptr<OverlayBackend> CreateOverlayBackend() override;
    void Present() override;
    double Now() const override;
    void WaitUntil(double seconds) override;
    bool FixedFrameTime() const override { return false; }
    std::filesystem::path StorageFolder() const override { return c_StorageFolder; }
    void InstallServices(Services& services) override;

private:
    PlatformDesc m_Desc;
    std::unique_ptr<SdlWindow> m_Window;
    double m_LastSync = 0.0;
};

} // namespace Engine
