#pragma once
// What the overlay needs from the window it draws on: Dear ImGui's platform backend (display size, input) and
// renderer backend (its GL objects, drawing ImGui's lists) for that window and context. The platform makes one
// (Platform::CreateOverlayBackend); the overlay owns it and calls it with its ImGui context current, so nothing
// in ui/ knows which window system or GL binding is underneath.

#include "engine/core/Math.h"

namespace Engine {

class OverlayBackend {
public:
    virtual ~OverlayBackend() = default;

    /// Sets both backends up for the current ImGui context; false, with one logged error, when either fails.
    virtual bool Init() = 0;
    /// Takes down what Init() set up, also after a failed Init(); the ImGui context is still current.
    virtual void Shutdown() = 0;
    /// Starts an ImGui frame for the window: its size and input (the renderer makes its GL objects the first time).
    virtual void NewFrame() = 0;
    /// Draws the frame ImGui rendered (ImGui::Render) into the window's back buffer.
    virtual void RenderDrawData() = 0;
    /// Uploads the font atlas again after it was rebuilt (only once NewFrame() has run).
    virtual void ReloadFonts() = 0;
    /// Pixels of the window's drawable area.
    virtual glm::ivec2 DrawableSize() const = 0;
};

} // namespace Engine
