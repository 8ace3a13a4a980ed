/*
 * Shows the content watcher's current faults as wrapped rows. OnCreate obtains the watcher in
 * development builds, Lines reads its errors anew on each call, and OnOverlay splits every line
 * into rows; as no fault is stored here, a row vanishes once the watcher stops reporting it.
 */
#include "game/flow/ReloadErrorOverlay.h"

#include "engine/core/World.h"
#include "engine/scene/ContentWatcher.h"
#include "engine/ui/OverlayGui.h"

#include <algorithm>

ENGINE_REGISTER(ReloadErrorOverlay)

void ReloadErrorOverlay::Reflect(Engine::ClassBuilder<ReloadErrorOverlay>&) {}

void ReloadErrorOverlay::OnCreate() {
    if (GetWorld().Desc().development) Engine::ContentWatcher::Of(GetWorld());
}

std::vector<std::string> ReloadErrorOverlay::Lines() const {
    std::vector<std::string> lines;
    Engine::World& world = GetWorld();
    if (!world.Desc().development) return lines;
    Engine::ContentWatcher* watcher = world.FindModule<Engine::ContentWatcher>();
    if (!watcher) return lines;
    for (const std::string& fault : watcher->Errors())
        lines.push_back("Reload error: " + fault);
    return lines;
}

void ReloadErrorOverlay::OnOverlay() {
    const std::vector<std::string> lines = Lines();
    if (lines.empty()) return;
    Engine::World& world = GetWorld();
    Engine::OverlayGui& gui = Engine::OverlayGui::Of(world);
    const float width = float(world.ScreenWidth());
    // The height is divided as an integer, and screens under 800 pixels high get the minimum of
    // 16. At 1080 x 1920 the size is 38, which allows 56 characters per row.
    const float size = std::max(16.f, float(world.ScreenHeight() / 50));
    // A long fault wraps at spaces onto as many rows as it needs, at about half a letter height per character.
    const size_t perRow = std::max<size_t>(8, size_t(width / (size * 0.5f)));
    float y = c_Top;
    for (const std::string& line : lines) {
        for (size_t at = 0; at < line.size();) {
            // Each pass takes one row from at to end. With 8 per row, "Reload error: bad" becomes
            // "Reload", "error:" and "bad". A break must lie beyond at, so every pass moves
            // forward, and a word longer than a row is cut.
            size_t end = std::min(line.size(), at + perRow);
            if (end < line.size())
                if (const size_t space = line.rfind(' ', end); space != std::string::npos && space > at) end = space;
            gui.Box({0.f, y, width, size * 1.25f}, {0.75f, 0.05f, 0.05f, 0.9f});
            gui.Label({size * 0.25f, y, width, size * 1.25f}, line.substr(at, end - at), size, {1.f, 1.f, 1.f, 1.f},
                      Engine::OverlayAlign::LEFT);
            y += size * 1.25f;
            // Skips the space a row broke at, so that the next one does not start with it.
            at = end < line.size() && line[end] == ' ' ? end + 1 : end;
        }
    }
}
