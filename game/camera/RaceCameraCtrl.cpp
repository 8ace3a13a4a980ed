#include "game/camera/RaceCameraCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/managers/GlobalStateManager.h"
#include "game/race/Player.h"

#include <algorithm>

ENGINE_REGISTER(RaceCameraCtrl)

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

namespace {
/// Alpha change per second while a runner fades in or out.
constexpr float c_FadeRate = 5.f;
} // namespace

void RaceCameraCtrl::Reflect(Engine::ClassBuilder<RaceCameraCtrl>& r) {
    r.Field("_player", &RaceCameraCtrl::_player);
    r.Field("_speedCamera", &RaceCameraCtrl::_speedCamera);
    r.Field("_switcher", &RaceCameraCtrl::_switcher);
    r.Field("_finishCamera", &RaceCameraCtrl::_finishCamera);
    r.Field("_topSpeedZoom", &RaceCameraCtrl::_topSpeedZoom).Range(1.0, 4.0);
    r.Field("_occluderAlpha", &RaceCameraCtrl::_occluderAlpha).Range(0.0, 1.0);
    r.Field("_occluderRadius", &RaceCameraCtrl::_occluderRadius).Range(0.0, 100.0);
    r.Field("_nearHideDistance", &RaceCameraCtrl::_nearHideDistance).Range(0.0, 100.0);
    r.Field("_nearFadeDistance", &RaceCameraCtrl::_nearFadeDistance).Range(0.0, 100.0);
    r.Field("_finishOffset", &RaceCameraCtrl::_finishOffset);
    r.Method("FrameFinish", &RaceCameraCtrl::FrameFinish);
}

void RaceCameraCtrl::OnPhysicsTick() {
    if (m_RangeSet) return;
    m_RangeSet = true;
    if (CameraSpeedBehavior* speed = _speedCamera.Get(); speed && speed->follow_Object) {
        // By the first physics tick every first-frame hook has run: the aspect pose has placed the camera for this
        // screen, and the speed camera keeps that distance at rest from its own first tick on.
        const float d = glm::length(speed->Object().Position() - speed->follow_Object->Position());
        if (d > 0.5f) {
            speed->min_distance = d;
            speed->max_distance = d * _topSpeedZoom;
        }
    }
}

void RaceCameraCtrl::OnFirstFrame() {
    if (_player)
        if (const Player* p = _player->Get<Player>()) m_BaseSpeed = p->Speed;
    if (GlobalStateManager* gsm = GlobalStateManager::Instance(GetWorld()))
        gsm->OnGameStateChanged.AddListener(*this, [this](GameState state) {
            if (state == GameState::SUCCESS) FrameFinish();
        });
    for (Engine::SceneObject* ai : GetWorld().FindAllWithTag("Opponent"))
        m_Faded.push_back({ai->Handle(), 1.f, {}});
}

float RaceCameraCtrl::AlphaFor(Engine::Vec3 camera, Engine::Vec3 target, Engine::Vec3 runner, bool finish) const {
    float alpha = 1.f;
    const float near = glm::length(runner - camera);
    if (near <= _nearHideDistance) return 0.f;
    if (near < _nearFadeDistance && _nearFadeDistance > _nearHideDistance)
        alpha = (near - _nearHideDistance) / (_nearFadeDistance - _nearHideDistance);
    const Engine::Vec3 sight = target - camera;
    const float length2 = glm::dot(sight, sight);
    if (finish && glm::dot(runner - camera, runner - camera) < length2) return std::min(alpha, _occluderAlpha);
    if (length2 > 1e-6f) {
        const float t = glm::dot(runner - camera, sight) / length2;
        // In the way: between the camera and the runner it looks at, and close to the line between them.
        if (t > 0.f && t < 0.95f && glm::length(camera + sight * t - runner) < _occluderRadius)
            alpha = std::min(alpha, _occluderAlpha);
    }
    return alpha;
}

void RaceCameraCtrl::OnFrame() {
    Engine::World& world = GetWorld();
    if (CameraSpeedBehavior* speed = _speedCamera.Get(); speed && _player && m_BaseSpeed > 0.f)
        if (const Player* p = _player->Get<Player>())
            speed->UpdateSpeedFactor(std::clamp((p->Speed / m_BaseSpeed - 1.f) / 0.5f, 0.f, 1.f));

    Engine::Camera* main = Engine::Camera::Main(world);
    if (!main || !_player) return;
    const Engine::Vec3 camera = main->Object().Position();
    const Engine::Vec3 target = _player->Position();
    const float step = c_FadeRate * world.GetTime().deltaTime;
    for (Faded& f : m_Faded) {
        if (!f.runner) continue;
        const float wanted = AlphaFor(camera, target, f.runner->Position(), m_Finish);
        // Hiding for the near plane is at once (a frame of a huge block is what it prevents); the rest eases.
        const float alpha = wanted <= 0.f      ? 0.f
                            : wanted < f.alpha ? std::max(wanted, f.alpha - step)
                                               : std::min(wanted, f.alpha + step);
        if (alpha != f.alpha) Apply(f, alpha);
    }
}

void RaceCameraCtrl::Apply(Faded& f, float alpha) {
    f.alpha = alpha;
    for (Engine::MeshRenderer* r : f.runner->GetAllInChildren<Engine::MeshRenderer>(true)) {
        Engine::MaterialPropertyBlock block = r->PropertyBlock();
        if (alpha >= 1.f) {
            block.colour.reset();
        } else {
            Engine::Color c = r->Colour();
            c.a *= alpha;
            block.colour = c;
        }
        r->SetPropertyBlock(block);
    }
    // Sprites (the eyes) keep their own alpha; it is remembered the first time they fade.
    for (Engine::SpriteRenderer* s : f.runner->GetAllInChildren<Engine::SpriteRenderer>(true)) {
        auto it = std::find_if(f.sprites.begin(), f.sprites.end(), [s](const auto& e) { return e.first.Get() == s; });
        if (it == f.sprites.end()) {
            f.sprites.emplace_back(s->Handle<Engine::SpriteRenderer>(), s->Colour().a);
            it = f.sprites.end() - 1;
        }
        Engine::Color c = s->Colour();
        c.a = it->second * alpha;
        s->SetColour(c);
    }
}

float RaceCameraCtrl::FadeOf(const Engine::SceneObject& runner) const {
    for (const Faded& f : m_Faded)
        if (f.runner.Get() == &runner) return f.alpha;
    return 1.f;
}

void RaceCameraCtrl::FrameFinish() {
    if (!_player || !_finishCamera) return;
    Engine::SceneObject& cam = _finishCamera->Object();
    // A finish camera that follows the winner is placed by the rig from now on; one that does not stands where
    // the winner is now.
    if (!_finishCamera->Follow()) cam.SetPosition(_player->TransformPoint(_finishOffset));
    if (!_finishCamera->LookAt()) _finishCamera->SetLookAt(_player.Get());
    cam.LookAt(_finishCamera->LookAt()->Position());
    if (CameraSwitcher* switcher = _switcher.Get()) {
        for (size_t i = 0; i < switcher->Cameras().size(); ++i)
            if (switcher->Cameras()[i].Get() == _finishCamera.Get()) switcher->SetCameraIndex(static_cast<int>(i));
    } else {
        cam.SetActive(true);
    }
    m_Finish = true;
    Engine::Log::Info("Race camera: framing the finish");
}
