#pragma once
// A headless world with one canvas, and one-line helpers to place elements and to press the pointer, for the
// screen-UI tests.

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace TestSupport {

struct UiTestScene {
    Engine::World world;
    Engine::SceneObject* canvas;

    explicit UiTestScene(int width = 540, int height = 960)
        : world(Engine::WorldDesc{.screenWidth = width, .screenHeight = height}) {
        canvas = world.CreateObject("Canvas");
        canvas->AddBehaviour<Engine::Canvas>();
    }

    Engine::UiSystem& Ui() { return world.GetModule<Engine::UiSystem>(); }

    /// An object with a UiRect pinned at the parent's centre (or stretched, with anchors), in reference pixels.
    Engine::SceneObject* Rect(const char* name, Engine::Vec2 position, Engine::Vec2 size,
                              Engine::SceneObject* parent = nullptr, Engine::Vec2 anchorMin = Engine::Vec2(0.5f),
                              Engine::Vec2 anchorMax = Engine::Vec2(0.5f)) {
        Engine::SceneObject* o = world.CreateObject(name, parent ? parent : canvas);
        auto* rect = o->AddBehaviour<Engine::UiRect>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return o;
    }
    /// A rect filling its parent.
    Engine::SceneObject* Fill(const char* name, Engine::SceneObject* parent = nullptr) {
        return Rect(name, Engine::Vec2(0.f), Engine::Vec2(0.f), parent, Engine::Vec2(0.f), Engine::Vec2(1.f));
    }

    /// Pixels of the screen: a press in one frame, the release in the next.
    void Tap(Engine::Vec2 pixels) { Drag(pixels, pixels); }
    void Drag(Engine::Vec2 from, Engine::Vec2 to) {
        world.GetInput().InjectPointerDown(from);
        world.Step();
        world.GetInput().InjectPointerMove(to);
        world.GetInput().InjectPointerUp(to);
        world.Step();
    }
    /// One key down in one frame, up in the next.
    void Key(const char* name) {
        world.GetInput().InjectKeyDown(name);
        world.Step();
        world.GetInput().InjectKeyUp(name);
        world.Step();
    }
};

} // namespace TestSupport
