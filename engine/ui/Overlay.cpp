/*
 * Runs the ImGui context, style and fonts on top of a platform backend. Create() refuses a second
 * overlay, then Init() makes the context current before the backend starts and the fonts are
 * baked. Each frame goes through BeginFrame(), which may re-bake the fonts for a new window size,
 * and EndFrame(), which renders. FontFor() picks from the list that the latest bake left.
 */
#include "engine/ui/Overlay.h"

#include "engine/core/Log.h"
#include "engine/scene/ContentFiles.h"
#include "engine/ui/OverlayBackend.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {

Overlay* Overlay::s_Current = nullptr;

Overlay::Overlay(std::unique_ptr<OverlayBackend> backend, const OverlayDesc& desc)
    : m_Backend(std::move(backend)), m_Desc(desc) {}

std::unique_ptr<Overlay> Overlay::Create(std::unique_ptr<OverlayBackend> backend, const OverlayDesc& desc) {
    if (s_Current) {
        Log::Error("Overlay: another overlay is already running");
        return nullptr;
    }
    if (!backend) {
        Log::Error("Overlay: no window to draw on (the platform gave no overlay backend)");
        return nullptr;
    }
    std::unique_ptr<Overlay> overlay(new Overlay(std::move(backend), desc));
    // On failure the destructor runs as the pointer goes out of scope and clears s_Current, so a
    // later Create() can try again.
    if (!overlay->Init()) return nullptr;
    return overlay;
}

bool Overlay::Init() {
    IMGUI_CHECKVERSION();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    s_Current = this;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // panels start where the code puts them; nothing is written next to the game
    io.LogFilename = nullptr;

    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 10.f;
    style.FrameRounding = 8.f;
    style.GrabRounding = 8.f;
    style.WindowBorderSize = 0.f;

    // The backend names what failed.
    if (!m_Backend->Init()) return false;
    // The first NewFrame() uploads the atlas along with the backend's other GL objects.
    BakeFonts(false);
    return true;
}

Overlay::~Overlay() {
    if (m_Context) {
        ImGui::SetCurrentContext(m_Context);
        // The backend shuts down while its ImGui context still exists and is current.
        m_Backend->Shutdown();
        ImGui::DestroyContext(m_Context);
    }
    if (s_Current == this) s_Current = nullptr;
}

// Takes the tighter fit: a 1080 × 1920 window on the 540 × 960 reference gives 2. The floors of 1
// and 0.25 keep the division valid and the result positive, even for a window of size zero.
float Overlay::ScaleForWindow() const {
    const glm::ivec2 size = m_Backend->DrawableSize();
    const Vec2 reference = glm::max(m_Desc.referenceSize, Vec2(1.f));
    return std::max(0.25f, std::min(float(size.x) / reference.x, float(size.y) / reference.y));
}

void Overlay::BakeFonts(bool upload) {
    m_Scale = ScaleForWindow();
    ImGuiIO& io = ImGui::GetIO();
    // Clearing the atlas destroys its ImFont objects, so m_Fonts is emptied with it. A pointer
    // from FontFor() must not be kept across a re-bake.
    io.Fonts->Clear();
    m_Fonts.clear();

    std::vector<float> sizes = m_Desc.fontSizes;
    if (sizes.empty()) sizes.push_back(18.f);
    // Ascending order is what the duplicate check below and FontFor() rely on.
    std::sort(sizes.begin(), sizes.end());
    const std::filesystem::path root = m_Desc.contentRoot.empty() ? DefaultContentRoot() : m_Desc.contentRoot;
    std::optional<std::filesystem::path> file;
    for (const std::string& name : m_Desc.fontNames) {
        std::string refused;
        std::error_code error;
        file = ResolveContentName(root, name, "", refused);
        if (file && std::filesystem::is_regular_file(*file, error)) break;
        file.reset();
    }
    if (!file)
        Log::Warning("Overlay: none of the {} fonts was found in '{}'; using ImGui's small built-in font",
                     m_Desc.fontNames.size(), root.string());

    for (float size : sizes) {
        // At scale 2 the default sizes become 36, 64, 128 and 160, the last cut down from 256. At
        // scale 3 both 192 and 384 are cut to 160, and the second is skipped as a duplicate.
        const float pixels = std::clamp(std::round(size * m_Scale), 6.f, std::max(m_Desc.maxBakedSize, 6.f));
        if (!m_Fonts.empty() && m_Fonts.back().pixelSize >= pixels) continue;
        ImFontConfig config;
        // Big glyphs gain nothing from sub-pixel oversampling, and it would triple the atlas.
        config.OversampleH = pixels < 40.f ? 2 : 1;
        config.OversampleV = 1;
        ImFont* font = nullptr;
        if (file) font = io.Fonts->AddFontFromFileTTF(file->string().c_str(), pixels, &config);
        if (!font) {
            config.SizePixels = pixels;
            font = io.Fonts->AddFontDefault(&config);
        }
        m_Fonts.push_back({pixels, font});
    }
    // Developer panels use the smallest size.
    io.FontDefault = m_Fonts.front().font;
    io.Fonts->Build();
    if (upload) m_Backend->ReloadFonts();
}

void Overlay::BeginFrame() {
    ImGui::SetCurrentContext(m_Context);
    // A window that changed size a lot gets fonts baked for its new size, so big labels stay crisp.
    const float scale = ScaleForWindow();
    // A bake at scale 2 holds until the scale passes 2.3 or drops below 1.7. This comes before
    // NewFrame() because the frame's text uses the fonts.
    if (std::abs(scale - m_Scale) > 0.15f * m_Scale) BakeFonts(m_Started);
    m_Backend->NewFrame();
    m_Started = true;
    ImGui::NewFrame();
    m_InFrame = true;
}

void Overlay::EndFrame() {
    if (!m_InFrame) return;
    ImGui::SetCurrentContext(m_Context);
    ImGui::Render();
    m_Backend->RenderDrawData();
    m_InFrame = false;
}

ImFont* Overlay::FontFor(float pixelSize) const {
    for (const OverlayFont& font : m_Fonts)
        if (font.pixelSize >= pixelSize * 0.95f) return font.font;
    return m_Fonts.back().font;
}

bool Overlay::WantsPointer() const { return m_Context && ImGui::GetIO().WantCaptureMouse; }

} // namespace Engine
