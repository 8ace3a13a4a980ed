/*
 * Turns a tap into a short on-screen label for debugging. OnTap asks the SmartRaycaster on the
 * same object for something that KindOf recognises, then stores the text and its expiry time.
 * OnOverlay draws whatever Shown returns, so the two sides share only m_Shown and m_ShownUntil,
 * and nothing has to clear the text when it expires.
 */
#include "game/input/TapNamePick.h"

#include "game/input/SmartRaycaster.h"
#include "game/powerups/Boost.h"
#include "game/powerups/HammerCtrl.h"
#include "game/powerups/Jetpack.h"
#include "game/powerups/RifleObj.h"
#include "game/powerups/Shield.h"
#include "game/powerups/Star.h"
#include "game/powerups/Trampoline.h"
#include "game/race/RaceRoster.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/OverlayGui.h"

#include <cmath>

ENGINE_REGISTER(TapNamePick)

std::string TapNamePick::KindOf(const Engine::SceneObject& object) {
    // Tags are tested before behaviours, so a runner that also has one of the power-up behaviours
    // on its object still counts as a runner.
    if (object.CompareTag("Player") || object.CompareTag("Opponent")) return "runner";
    if (object.Get<Boost>() || object.Get<Jetpack>() || object.Get<Trampoline>() || object.Get<Shield>() ||
        object.Get<Star>() || object.Get<HammerCtrl>() || object.Get<RifleObj>() || object.CompareTag("StarObj"))
        return "pick-up";
    return "";
}

void TapNamePick::OnTap(Engine::Vec2 _Pos) {
    Engine::World& world = GetWorld();
    if (!world.Desc().development) return;
    SmartRaycaster* raycaster = Object().Get<SmartRaycaster>();
    if (!raycaster) {
        Engine::Log::Warning("TapNamePick on '{}': no SmartRaycaster beside it; taps pick nothing", Object().Name());
        return;
    }
    Engine::SceneObject* found =
        raycaster->SmartRaycastWhere(_Pos, static_cast<int>(Engine::LayerMask::c_DefaultRaycastLayers),
                                     [](Engine::SceneObject& o) { return !KindOf(o).empty(); });
    // A miss returns before the stored text is touched, so a name from an earlier tap stays up
    // until its own time runs out.
    if (!found) return;
    m_Shown = "'" + found->Name() + "'";
    // A runner is also shown by the name its tag shows the player.
    if (const RaceRoster* roster = world.FindFirst<RaceRoster>())
        for (size_t i = 0; i < roster->Runners.size() && i < roster->Names.size(); ++i)
            if (roster->Runners[i].Get() == found)
                if (const auto* name = roster->Names[i].Get(); name && !name->Name().empty())
                    m_Shown += " \"" + name->Name() + "\"";
    // A new hit replaces the text and restarts the time: a tap at 10 s shows until just before 12
    // s, since Shown compares with a strict less-than.
    m_ShownUntil = GetTime().time + c_ShowSeconds;
    Engine::Log::Info("Pick: {} ({}) under the tap at ({}, {})", m_Shown, KindOf(*found), std::lround(_Pos.x),
                      std::lround(_Pos.y));
}

std::string TapNamePick::Shown() const { return GetTime().time < m_ShownUntil ? m_Shown : std::string(); }

void TapNamePick::OnOverlay() {
    const std::string shown = Shown();
    if (shown.empty()) return;
    Engine::World& world = GetWorld();
    const float width = static_cast<float>(world.ScreenWidth());
    // At a width of 1080 the text size is 59.4, so the band starts at about 154 and is about 95
    // high. Screens narrower than about 327 get the minimum of 18.
    const float size = std::max(18.f, width * 0.055f);
    // A dark band across the screen below the developer buttons along the top edge, so the name reads over any
    // title or sky.
    const Engine::OverlayRect band{0.f, size * 2.6f, width, size * 1.6f};
    Engine::OverlayGui& gui = Engine::OverlayGui::Of(world);
    gui.Box(band, Engine::Color{0.05f, 0.06f, 0.15f, 0.7f});
    gui.Label(band, shown, size, Engine::Color{1.f, 0.95f, 0.3f, 1.f});
}
