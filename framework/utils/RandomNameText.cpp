/*
 * On creation, looks up the object's text labels, draws one name and writes it to the labels that
 * exist.
 */
#include "framework/utils/RandomNameText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/utils/RandomName.h"
#include "framework/utils/ThreadSafeRandom.h"

namespace BaseTemplate::Utils {

ENGINE_REGISTER(RandomNameText)

void RandomNameText::Reflect(Engine::ClassBuilder<RandomNameText>&) {}

void RandomNameText::OnCreate() {
    if (auto* text = Object().Get<Engine::UiText>()) _text = text->Handle<Engine::UiText>();
    if (auto* mesh = Object().Get<Engine::MeshText>()) m_MeshText = mesh->Handle<Engine::MeshText>();
    // Leaving before the draw means an object without labels takes no number from the generator,
    // and m_Name stays empty.
    if (!_text && !m_MeshText) {
        Engine::Log::Warning("RandomNameText on '{}': no text label on the object to put a name on", Object().Name());
        return;
    }
    // Drawn once for both labels, so they show the same name.
    m_Name = RandomName::Instance().Get(GetWorld(), ThreadSafeRandom::ThisThreadsRandom(GetWorld()));
    if (_text) _text->SetText(m_Name);
    if (m_MeshText) m_MeshText->SetText(m_Name);
}

} // namespace BaseTemplate::Utils
