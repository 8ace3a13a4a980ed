/*
 * Feeds hand-made SDL events to SdlWindow::EventTranslator and checks the engine InputEvent that
 * comes back, so no window has to be opened. Translate takes the event with the window and
 * drawable sizes, and its result is empty when the game should hear nothing. The translator
 * remembers the finger it follows, the held button and the last drawable size, so the order of
 * calls inside a test matters. DrawableChanged shares that remembered size with Translate and
 * covers size changes that bring no event.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Most calls pass this as both window and drawable size, which makes the scale between them 1.
constexpr glm::ivec2 c_Window{540, 960};

// Takes x and y as SDL reports them, in window units from the top-left. The default which of 0
// stands for a real mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Touch positions are fractions of the window from 0 to 1, counted from the top-left, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

} // namespace

TEST(SdlWindowEvents, PointerPositionsCountFromTheBottomLeftInDrawablePixels) {
    struct Case {
        const char* what;
        glm::ivec2 drawable;
        int x, y;
        Vec2 expected;
    };
    // The flip is height - 1 - y, so row 0 of 960 becomes 959 and row 959 becomes 0. On the
    // double-density screen the scaling comes first: 480 becomes 960, then 1920 - 1 - 960 = 959.
    const Case cases[] = {
        {"top-left corner", c_Window, 0, 0, {0.f, 959.f}},
        {"bottom-right corner", c_Window, 539, 959, {539.f, 0.f}},
        {"middle", c_Window, 270, 480, {270.f, 479.f}},
        {"double-density screen", c_Window * 2, 270, 480, {540.f, 959.f}},
    };
    for (const Case& c : cases) {
        SdlWindow::EventTranslator translator;
        const auto down = translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), c_Window, c.drawable);
        ASSERT_TRUE(down) << c.what;
        EXPECT_EQ(down->type, InputEventType::POINTER_DOWN) << c.what;
        EXPECT_EQ(down->position, c.expected) << c.what;
    }
}

TEST(SdlWindowEvents, FirstFingerIsThePrimaryPointerAndTouchMiceAreIgnored) {
    SdlWindow::EventTranslator t;
    const auto down = t.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), c_Window, c_Window);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEventType::POINTER_DOWN);
    // Fractions scale by size - 1, which keeps 1.0 on the last pixel; a quarter from the top is
    // three quarters from the bottom, here (269.5, 719.25).
    EXPECT_EQ(down->position, Vec2(0.5f * 539.f, 0.75f * 959.f));

    EXPECT_FALSE(t.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), c_Window, c_Window)) << "second finger";
    EXPECT_FALSE(t.Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.1f), c_Window, c_Window));
    // Letting this through would report one touch as two presses.
    EXPECT_FALSE(
        t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), c_Window, c_Window))
        << "the mouse press SDL makes up from the touch";

    const auto move = t.Translate(Finger(SDL_FINGERMOTION, 7, 0.f, 1.f), c_Window, c_Window);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, InputEventType::POINTER_MOVE);
    EXPECT_EQ(move->position, Vec2(0.f, 0.f));
    const auto up = t.Translate(Finger(SDL_FINGERUP, 7, 0.f, 1.f), c_Window, c_Window);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::POINTER_UP);

    // Once the first finger lifts, the next one down takes over.
    EXPECT_TRUE(t.Translate(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), c_Window, c_Window));
}

TEST(SdlWindowEvents, OnlyTheLeftButtonPresses) {
    SdlWindow::EventTranslator t;
    // The refused right press must leave no state behind, or the left press after it would not
    // count as new.
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), c_Window, c_Window));
    ASSERT_TRUE(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), c_Window, c_Window));
    const auto up = t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1), c_Window, c_Window);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::POINTER_UP);
    EXPECT_FALSE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1), c_Window, c_Window)) << "already up";
}

TEST(SdlWindowEvents, KeysQuitAndResize) {
    SdlWindow::EventTranslator t;
    // Letters are named in upper case although SDLK_r is the code of a lower-case r.
    const struct {
        SDL_Keycode key;
        const char* name;
    } keys[] = {{SDLK_r, "R"},       {SDLK_SPACE, "Space"}, {SDLK_ESCAPE, "Escape"}, {SDLK_RETURN, "Return"},
                {SDLK_LEFT, "Left"}, {SDLK_1, "1"},         {SDLK_F1, "F1"}};
    for (const auto& k : keys) {
        const auto down = t.Translate(Key(SDL_KEYDOWN, k.key), c_Window, c_Window);
        ASSERT_TRUE(down) << k.name;
        EXPECT_EQ(down->type, InputEventType::KEY_DOWN);
        EXPECT_EQ(down->key, k.name);
        const auto up = t.Translate(Key(SDL_KEYUP, k.key), c_Window, c_Window);
        ASSERT_TRUE(up) << k.name;
        EXPECT_EQ(up->type, InputEventType::KEY_UP);
    }
    EXPECT_FALSE(t.Translate(Key(SDL_KEYDOWN, SDLK_r, 1), c_Window, c_Window)) << "key repeat";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(t.Translate(quit, c_Window, c_Window)->type, InputEventType::QUIT);

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The event's own size fields stay zero: the reported size is the drawable argument, not the
    // 600 x 900 window.
    const auto resized = t.Translate(resize, {600, 900}, {1200, 1800});
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->type, InputEventType::RESIZE);
    EXPECT_EQ(resized->size, glm::ivec2(1200, 1800));
}

// A canvas whose drawing buffer changes while its size on the page stays sends no window event: the screen the
// game lays out (tags over runners, taps) must still follow the drawable area, once per change.
TEST(SdlWindowEvents, DrawableChangesWithoutAWindowEventAreReportedOnce) {
    SdlWindow::EventTranslator t;
    EXPECT_FALSE(t.DrawableChanged({1071, 2379})) << "the first size is the one the game starts with";
    EXPECT_FALSE(t.DrawableChanged({1071, 2379}));

    // One pixel of height is enough to count as a change.
    const auto changed = t.DrawableChanged({1071, 2378});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->type, InputEventType::RESIZE);
    EXPECT_EQ(changed->size, glm::ivec2(1071, 2378));
    EXPECT_FALSE(t.DrawableChanged({1071, 2378}));

    // A window event that reported the new size already leaves nothing more to say.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    ASSERT_TRUE(t.Translate(resize, {412, 915}, {1600, 900}));
    EXPECT_FALSE(t.DrawableChanged({1600, 900}));
    // The comparison is with the latest size, so going back to the very first one is reported too.
    EXPECT_TRUE(t.DrawableChanged({1071, 2379}));
}
