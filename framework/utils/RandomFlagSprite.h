#pragma once
// Shows a random flag (RandomFlag) when it is created: on the screen picture (UiImage) of its own object and on
// its sprite renderer, each with its own draw from the World's own generator (ThreadSafeRandom). Either may be
// missing.
//
// Scene files: "RandomFlagSprite": {}

#include "engine/core/Behaviour.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace BaseTemplate::Utils {

class RandomFlagSprite : public Engine::Behaviour {
    ENGINE_CLASS(RandomFlagSprite, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RandomFlagSprite>& r);

    /// The flag the picture shows ("" when there is no picture or no flag).
    const std::string& ImageFlag() const { return m_ImageFlag; }
    /// The flag the sprite renderer shows ("" when there is none).
    const std::string& SpriteFlag() const { return m_SpriteFlag; }

    void OnCreate() override;

private:
    Engine::Ref<Engine::UiImage> _image;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    std::string m_ImageFlag, m_SpriteFlag;
};

} // namespace BaseTemplate::Utils
