/*
 * Show starts or schedules the whole win screen: the success haptic, the canvas fade, the texts,
 * one emoji, the particles and the haptic pulses. From then on continue depends on the canvas's
 * opacity, read through GateOpen. A press while the gate is shut is dropped unless the timed
 * duration has run out; then m_ContinueWaiting remembers it and OnFrame repeats the call once the
 * gate opens.
 */
#include "game/ui/PuzzleSuccesView.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/ui/ResultScreen.h"

ENGINE_REGISTER(PuzzleSuccesView)

namespace {
constexpr const char* c_Screen = "Puzzle success view";
constexpr double c_TimedSlack = 1e-3;
} // namespace

void PuzzleSuccesView::Reflect(Engine::ClassBuilder<PuzzleSuccesView>& r) {
    using V = PuzzleSuccesView;
    r.Field("_playParticles", &V::_playParticles);
    r.Field("_particlesDelay", &V::_particlesDelay).Range(0.0, 1e6);
    r.Field("_winParticles", &V::_winParticles);
    r.Field("_levelCompletedLabel", &V::_levelCompletedLabel);
    r.Field("_niceWordLabel", &V::_niceWordLabel);
    r.Field("_niceWords", &V::_niceWords);
    r.Field("_levelCompletedPrefix", &V::_levelCompletedPrefix);
    r.Field("_levelCompletedSufix", &V::_levelCompletedSufix);
    r.Field("_delayedCanvas", &V::_delayedCanvas);
    r.Field("_delayBeforeUIs", &V::_delayBeforeUIs).Range(0.0, 1e6);
    r.Field("_delayApparitionDuration", &V::_delayApparitionDuration).Range(0.0, 1e6);
    r.Field("_emojis", &V::_emojis);
    r.Method("Haptic", &V::Haptic);
    r.Method("PlayParticles", &V::PlayParticles);
}

void PuzzleSuccesView::Show(bool _IsInstant) {
    Engine::World& world = GetWorld();
    const int L = m_GameManager ? m_GameManager->CurrentLevel() : 0;
    Engine::Services::Of(world).GetHaptics().Success();
    // Zeroed before the fade is set up, because the fade waits out its delay first: content left
    // opaque would be seen during that time and would hold the gate open.
    ResultScreen::SetAlpha(_delayedCanvas, 0.f);
    ResultScreen::FadeIn(world, _delayedCanvas, _delayApparitionDuration, _delayBeforeUIs);
    Engine::Log::Info("{}: delayed content fades in at {:.2f} s over {:.2f} s", c_Screen, _delayBeforeUIs,
                      _delayApparitionDuration);
    SuccessView::Show(_IsInstant);
    m_ShownAt = GetTime().time;
    m_ContinueWaiting = false;
    if (_playParticles) Schedule("PlayParticles", _particlesDelay);
    if (Engine::UiText* label = _levelCompletedLabel.Get())
        label->SetText(_levelCompletedPrefix + std::to_string(L) + _levelCompletedSufix);
    // The level picks the word and wraps round: with the two default words, level 4 gives index 0
    // and level 5 gives index 1.
    if (Engine::UiText* word = _niceWordLabel.Get())
        if (const int w = ResultScreen::PickIndex(L, _niceWords.size(), c_Screen, "the word list (_niceWords)"); w >= 0)
            word->SetText(_niceWords[size_t(w)]);
    for (const Engine::Ref<Engine::UiImage>& emoji : _emojis)
        if (emoji) emoji->Object().SetActive(false);
    if (const int e = ResultScreen::PickIndex(L, _emojis.size(), c_Screen, "the emoji list (_emojis)"); e >= 0)
        if (Engine::UiImage* emoji = _emojis[size_t(e)].Get()) emoji->Object().SetActive(true);
    ScheduleRepeating("Haptic", 0.02f, 0.02f);
}

bool PuzzleSuccesView::GateOpen() const { return ResultScreen::Alpha(_delayedCanvas) > 0.9f; }

void PuzzleSuccesView::OnContinueButton() {
    if (!GateOpen()) {
        // From the due time on, less the slack, a press counts as the timed one: with a duration
        // of 3 s, anything from 2.999 s after Show.
        if (_timed && GetTime().time - m_ShownAt >= double(_duration) - c_TimedSlack && !m_ContinueWaiting) {
            m_ContinueWaiting = true;
            Engine::Log::Info("{}: the timed continue waits for the delayed content", c_Screen);
        }
        return;
    }
    // Cleared before the base call, otherwise OnFrame would repeat the continue on the next frame.
    m_ContinueWaiting = false;
    SuccessView::OnContinueButton();
}

void PuzzleSuccesView::OnFrame() {
    SuccessView::OnFrame();
    if (m_ContinueWaiting && GateOpen()) OnContinueButton();
}

void PuzzleSuccesView::Haptic() {
    // Counts 0 to 8 give nine pulses; the tenth call stops the repetition and resets the count for
    // the next Show.
    if (_hapticCount <= 8) {
        ++_hapticCount;
        Engine::Services::Of(GetWorld()).GetHaptics().LightImpact();
        return;
    }
    Cancel("Haptic");
    _hapticCount = 0;
}

void PuzzleSuccesView::PlayParticles() {
    for (const Engine::Ref<Engine::ParticleEffect>& effect : _winParticles)
        if (Engine::ParticleEffect* e = effect.Get()) e->Play();
}
