#pragma once
// The developer overlay's hot-reload line: while a saved scene, template or record file could not be taken in
// (Engine::ContentWatcher), its fault (file, object, field) shows across the top of the screen in white on red,
// one line per file, until a good version is saved. Only in development builds; creating it starts the watcher.
// The app makes one, kept across scene loads, when it runs with --dev.

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

class ReloadErrorOverlay : public Engine::Behaviour {
    ENGINE_CLASS(ReloadErrorOverlay, Engine::Behaviour)
public:
    /// pixels: the top edge of the first line (below the frame-rate read-out)
    static constexpr float c_Top = 80.f;

    static void Reflect(Engine::ClassBuilder<ReloadErrorOverlay>& r);

    void OnCreate() override;
    void OnOverlay() override;

    /// The lines shown now: "Reload error: " and each fault.
    std::vector<std::string> Lines() const;
};
