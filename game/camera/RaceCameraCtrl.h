#pragma once
// What makes the race camera read well on a phone, on top of the aspect pose and the speed camera of its virtual
// camera:
// - at the first physics tick (after CameraAutoSwitch placed the camera for the screen's shape) the speed camera's
//   range starts at the distance that pose gives and opens by _topSpeedZoom at full speed; the player's runner's speed
//   above its starting speed drives the speed factor;
// - AI runners between the camera and the player's runner fade to _occluderAlpha, and AI runners close to the
//   camera fade out completely before they reach its near plane;
// - when the level is won the switcher shows the finish camera: it follows the winner (its own follow offset), or,
//   when it follows nothing, stands at _finishOffset in the player's runner's axes (high behind it); it turns to
//   what it looks at (ahead of the runner, else the runner), so the success screen
//   shows the winner below its panel rather than the heads of the runners next to the lens; from then on every AI
//   runner nearer to the camera than the winner fades too.
//
// It sits on the rig's root, not on a virtual camera the switcher turns off. Fading sets the alpha of the runners'
// renderers through their property blocks, leaving their materials alone.
//
// Scene files: "RaceCameraCtrl": {"_player": {"object": "Runners/Player"}, "_speedCamera": {"object": ...},
//   "_switcher": {"object": ...}, "_finishCamera": {"object": ...}, "_topSpeedZoom": 1.3, "_occluderAlpha": 0.3,
//   "_occluderRadius": 1.3, "_nearHideDistance": 1.6, "_nearFadeDistance": 4, "_finishOffset": [0, 8, -7]}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CameraSpeedBehavior.h"
#include "game/camera/CameraSwitcher.h"

#include <vector>

class RaceCameraCtrl : public Engine::Behaviour {
    ENGINE_CLASS(RaceCameraCtrl, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RaceCameraCtrl>& r);

    Engine::Ref<Engine::SceneObject> _player;
    Engine::Ref<CameraSpeedBehavior> _speedCamera;
    Engine::Ref<CameraSwitcher> _switcher;
    Engine::Ref<Engine::VirtualCamera> _finishCamera;
    /// max_distance ÷ min_distance of the speed camera (≥ 1)
    float _topSpeedZoom = 1.3f;
    /// 0..1: the alpha of a runner between the camera and the player's runner
    float _occluderAlpha = 0.3f;
    /// units: how far off the line of sight a runner still counts as in the way
    float _occluderRadius = 1.3f;
    /// units from the camera: nearer runners are not drawn at all; between the two they fade in
    float _nearHideDistance = 1.6f;
    float _nearFadeDistance = 4.f;
    /// units, in the player's runner's axes: where a finish camera that follows nothing stands
    Engine::Vec3 _finishOffset{0.f, 8.f, -7.f};

    /// 0..1: how much a runner at `runner` stays drawn for a camera at `camera` looking at `target`. On the finish
    /// shot (`finish`) every runner nearer to the camera than the winner is in the way.
    float AlphaFor(Engine::Vec3 camera, Engine::Vec3 target, Engine::Vec3 runner, bool finish = false) const;
    /// Places the finish camera and makes it live.
    void FrameFinish();
    /// The alpha an AI runner is drawn with now (1 when it is not faded).
    float FadeOf(const Engine::SceneObject& runner) const;

    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnFrame() override;

private:
    struct Faded {
        Engine::Ref<Engine::SceneObject> runner;
        float alpha = 1.f;
        std::vector<std::pair<Engine::Ref<Engine::SpriteRenderer>, float>> sprites; // with their own alpha
    };
    void Apply(Faded& f, float alpha);
    std::vector<Faded> m_Faded;
    bool m_Finish = false;
    bool m_RangeSet = false;
    float m_BaseSpeed = 0.f;
};
