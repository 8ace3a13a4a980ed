/*
 * Opens an SDL2 window with a GL context and turns SDL's event queue into the game's InputEvents.
 * Create works in steps that build on each other (video subsystem, driver check, GL attributes,
 * window, context), and a failing step undoes the earlier ones before nullptr is returned.
 * PollEvents then drains the queue, passing each event to ImGui when its SDL backend is up and to
 * the EventTranslator, which keeps the pointer state and the last reported size between calls.
 */
#include "engine/platform/SdlWindow.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <string_view>

namespace Engine {
namespace {

// Phones get OpenGL ES 3.0; desktops OpenGL 3.3 core. The renderer keeps to what both offer.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) ||                                                                 \
    (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
constexpr bool c_UseGles = true;
#else
constexpr bool c_UseGles = false;
#endif

constexpr const char* c_HeadlessHint = "Run with --headless to play without a window.";

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowDesc& desc) {
    // SDL counts subsystem starts, so a successful start here is paired with one
    // SDL_QuitSubSystem: on a failing path below, or in the destructor once the window object
    // exists.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No display could be opened ({}). {}", SDL_GetError(), c_HeadlessHint);
        return nullptr;
    }
    // With no display, SDL falls back to drivers that show nothing; a player would just see the game hang.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool offscreen = driver == "offscreen" || driver == "dummy";
    if (offscreen && !desc.allowOffscreen) {
        Log::Error("No display could be opened (only SDL's '{}' video driver is available). {}", driver,
                   c_HeadlessHint);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        c_UseGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c_UseGles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene has its own multisampled depth buffer; the window only receives the resolved picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // On phones, keep the screen the way the window is shaped.
    SDL_SetHint(SDL_HINT_ORIENTATIONS,
                desc.height >= desc.width ? "Portrait PortraitUpsideDown" : "LandscapeLeft LandscapeRight");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    const int width = std::max(desc.width, 1), height = std::max(desc.height, 1);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow) {
        Log::Error("No display could be opened (the window could not be created: {}). {}", SDL_GetError(),
                   c_HeadlessHint);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        // The error text is read before the cleanup, whose own SDL calls could replace it.
        Log::Error("No display could be opened (no OpenGL {} context: {}). {}", c_UseGles ? "ES 3.0" : "3.3",
                   SDL_GetError(), c_HeadlessHint);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);

    // The constructor is private, out of reach of std::make_unique. From here on the object owns
    // both handles, and its destructor releases them.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->m_Window = sdlWindow;
    window->m_Context = context;
    window->m_Offscreen = offscreen;
    // Comes after SDL_GL_MakeCurrent because the swap interval applies to the current context. A
    // driver's refusal is ignored: the window opens all the same.
    window->SetVsync(desc.vsync);
    window->m_Translator.DrawableChanged(window->DrawableSize()); // the size the game starts with
    return window;
}

// Undoes Create in reverse: the context before its window, the video subsystem last.
SdlWindow::~SdlWindow() {
    if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    if (m_Window) SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A size change met in the loop is stored by the translator, so the check after the loop adds no
// second RESIZE for the same size.
std::vector<InputEvent> SdlWindow::PollEvents() {
    std::vector<InputEvent> events;
    // Only hand events to ImGui once the overlay has set up its SDL backend.
    const bool imgui = ImGui::GetCurrentContext() && ImGui::GetIO().BackendPlatformUserData;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (imgui) ImGui_ImplSDL2_ProcessEvent(&event);
        if (auto translated = m_Translator.Translate(event, Size(), DrawableSize()))
            events.push_back(std::move(*translated));
    }
    // The game's screen follows the drawable area even when no window event said it changed.
    if (auto resized = m_Translator.DrawableChanged(DrawableSize())) events.push_back(std::move(*resized));
    return events;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(m_Window); }

bool SdlWindow::SetVsync(bool on) {
    // Interval 0 swaps at once, 1 waits for the refresh, and -1 waits too but shows a late frame
    // immediately. SDL returns 0 on success, so 1 is tried only after -1 was refused.
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync where the driver has it, plain vsync otherwise.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(m_Window, title.c_str()); }

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(m_Window, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::Size() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(m_Window, &size.x, &size.y);
    return size;
}

// Mouse and touch share one pointer: whichever presses first holds it, and the other's events are
// dropped until it lets go or the focus is lost.
std::optional<InputEvent> SdlWindow::EventTranslator::Translate(const SDL_Event& event, glm::ivec2 windowSize,
                                                                glm::ivec2 drawableSize) {
    // Both sizes are raised to at least 1, so an empty window neither divides by zero nor gives
    // the clamps a negative upper bound.
    const Vec2 pixels = Vec2(glm::max(drawableSize, glm::ivec2(1)));
    const Vec2 scale = pixels / Vec2(glm::max(windowSize, glm::ivec2(1)));
    // SDL counts rows from the top; the game counts pixels from the bottom-left.
    auto fromMouse = [&](int x, int y) {
        // With a 540 x 960 window and 1080 x 1920 pixels the scale is 2, and the mouse at (100,
        // 200) becomes (200, 1919 - 400) = (200, 1519). The clamp holds a pointer dragged outside
        // the window at its edge.
        return glm::clamp(Vec2(float(x) * scale.x, pixels.y - 1.f - float(y) * scale.y), Vec2(0.f), pixels - 1.f);
    };
    auto fromFinger = [&](float x, float y) {
        // SDL gives touches as fractions of the window, so the window size plays no part: (0.5,
        // 0.25) on 1080 x 1920 pixels becomes (0.5 * 1079, 0.75 * 1919) = (539.5, 1439.25).
        return glm::clamp(Vec2(x, 1.f - y), Vec2(0.f), Vec2(1.f)) * (pixels - 1.f);
    };
    auto pointer = [](InputEventType type, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.position = position;
        return e;
    };

    switch (event.type) {
    case SDL_QUIT:
        return InputEvent{InputEventType::QUIT};
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            InputEvent e{InputEventType::RESIZE};
            e.size = drawableSize;
            m_ReportedDrawable = drawableSize;
            return e;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The press is forgotten without a POINTER_UP, and a release arriving later is dropped
            // as unmatched. FOCUS_LOST is therefore the game's only sign that the press is over.
            m_MouseHeld = false;
            m_PrimaryFinger.reset();
            return InputEvent{InputEventType::FOCUS_LOST};
        }
        return std::nullopt;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A key held down gives one KEY_DOWN, not a stream of them.
        if (event.key.repeat) return std::nullopt;
        const char* name = SDL_GetKeyName(event.key.keysym.sym);
        if (!name || !*name) return std::nullopt;
        InputEvent e{event.type == SDL_KEYDOWN ? InputEventType::KEY_DOWN : InputEventType::KEY_UP};
        e.key = name;
        return e;
    }
    // Touches also arrive as made-up mouse events; those are skipped so that a tap counts once.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Skips a press while already held and a release with no press before it.
        if (down == m_MouseHeld || m_PrimaryFinger) return std::nullopt;
        m_MouseHeld = down;
        return pointer(down ? InputEventType::POINTER_DOWN : InputEventType::POINTER_UP,
                       fromMouse(event.button.x, event.button.y));
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || m_PrimaryFinger) return std::nullopt;
        return pointer(InputEventType::POINTER_MOVE, fromMouse(event.motion.x, event.motion.y));
    case SDL_FINGERDOWN:
        // The first finger down is the primary pointer until it lifts; other fingers are ignored.
        if (m_PrimaryFinger || m_MouseHeld) return std::nullopt;
        m_PrimaryFinger = int64_t(event.tfinger.fingerId);
        return pointer(InputEventType::POINTER_DOWN, fromFinger(event.tfinger.x, event.tfinger.y));
    case SDL_FINGERMOTION:
        // An empty optional differs from every id, so this also drops motion when no finger is
        // primary. If finger 1 lifts while finger 2 is still down, finger 2 does not take over; it
        // must be put down again.
        if (m_PrimaryFinger != int64_t(event.tfinger.fingerId)) return std::nullopt;
        return pointer(InputEventType::POINTER_MOVE, fromFinger(event.tfinger.x, event.tfinger.y));
    case SDL_FINGERUP:
        if (m_PrimaryFinger != int64_t(event.tfinger.fingerId)) return std::nullopt;
        m_PrimaryFinger.reset();
        return pointer(InputEventType::POINTER_UP, fromFinger(event.tfinger.x, event.tfinger.y));
    default:
        return std::nullopt;
    }
}

// Create makes the first call, so the opening size, say 540 x 960, is stored without an event. A
// later 600 x 960 gives one RESIZE, and asking again with 600 x 960 gives nullopt.
std::optional<InputEvent> SdlWindow::EventTranslator::DrawableChanged(glm::ivec2 drawableSize) {
    const bool first = !m_ReportedDrawable;
    if (!first && *m_ReportedDrawable == drawableSize) return std::nullopt;
    m_ReportedDrawable = drawableSize;
    if (first) return std::nullopt;
    InputEvent e{InputEventType::RESIZE};
    e.size = drawableSize;
    return e;
}

} // namespace Engine
