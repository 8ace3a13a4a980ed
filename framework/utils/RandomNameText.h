#pragma once
// Puts a random name (RandomName) on the text label of its own object when it is created: a screen text
// (UiText) or a text in the scene (MeshText). The name is drawn from the World's own generator
// (ThreadSafeRandom), so the level's shared draws stay as they were.
//
// Scene files: "RandomNameText": {}

#include "engine/core/Behaviour.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/UiText.h"

namespace BaseTemplate::Utils {

class RandomNameText : public Engine::Behaviour {
    ENGINE_CLASS(RandomNameText, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RandomNameText>& r);

    /// The name shown ("" until created, or when the list is empty).
    const std::string& Name() const { return m_Name; }

    void OnCreate() override;

private:
    Engine::Ref<Engine::UiText> _text;
    Engine::Ref<Engine::MeshText> m_MeshText;
    std::string m_Name;
};

} // namespace BaseTemplate::Utils
