#pragma once
// A developer's look at the course: in development builds a tap on a runner or a pick-up shows its name for a
// moment at the top of the screen and logs it; a runner also shows the name on its tag (RaceRoster), e.g.
//   Pick: 'AI 3' "Rio" (runner) under the tap at (270, 512)
// The tap comes from a TapController (pixel context) on the same object and the pick from its SmartRaycaster, so
// a small target just beside the finger is still found. Taps that find nothing show nothing. Outside
// development builds it does nothing.
//
// Scene files: "TapController": {"m_InputType": "PIXEL"}, "SmartRaycaster": {}, "TapNamePick": {}

#include "framework/inputs/TapController.h"

#include <string>

class SmartRaycaster;

class TapNamePick : public Engine::Behaviour, public BaseTemplate::Inputs::ITapController {
    ENGINE_CLASS(TapNamePick, Engine::Behaviour)
public:
    /// seconds a name stays on the screen
    static constexpr float c_ShowSeconds = 2.f;

    static void Reflect(Engine::ClassBuilder<TapNamePick>&) {}

    /// Picks under `_Pos` (pixels, origin bottom-left).
    void OnTap(Engine::Vec2 _Pos) override;
    void OnOverlay() override;

    /// The name shown now ("" when none is).
    std::string Shown() const;
    /// What a picked object is: "runner", "pick-up", or "" when it is neither.
    static std::string KindOf(const Engine::SceneObject& object);

private:
    std::string m_Shown;
    /// seconds of game time at which the name goes
    double m_ShownUntil = 0.0;
};
