#include "engine/platform/SdlOverlayBackend.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlWindow.h"

#include "engine/render/Gl.h"
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace Engine {

bool SdlOverlayBackend::Init() {
    m_PlatformReady = ImGui_ImplSDL2_InitForOpenGL(m_Window.Handle(), m_Window.GlContext());
    m_RendererReady =
        m_PlatformReady && ImGui_ImplOpenGL3_Init(GlIsDesktop() ? "#version 330 core" : "#version 300 es");
    if (!m_RendererReady) {
        Log::Error("Overlay: ImGui could not be set up for the window's {}",
                   m_PlatformReady ? "OpenGL context" : "SDL window");
        return false;
    }
    return true;
}

void SdlOverlayBackend::Shutdown() {
    if (m_RendererReady) ImGui_ImplOpenGL3_Shutdown();
    if (m_PlatformReady) ImGui_ImplSDL2_Shutdown();
    m_RendererReady = m_PlatformReady = false;
}

namespace {

// Once the atlas is a texture its pixels on the CPU side (an alpha copy and an RGBA copy, about 10 MB with the
// big label sizes) are not needed again: a later bake builds them anew.
void DropAtlasPixels() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.TexPixelsAlpha8 || atlas.TexPixelsRGBA32) atlas.ClearTexData();
}

} // namespace

void SdlOverlayBackend::NewFrame() {
    ImGui_ImplOpenGL3_NewFrame(); // makes the font texture on the first frame
    DropAtlasPixels();
    ImGui_ImplSDL2_NewFrame();
}

void SdlOverlayBackend::RenderDrawData() {
    const glm::ivec2 size = m_Window.DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void SdlOverlayBackend::ReloadFonts() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    DropAtlasPixels();
}

glm::ivec2 SdlOverlayBackend::DrawableSize() const { return m_Window.DrawableSize(); }

} // namespace Engine
