/*
 * On creation, gives a randomly drawn flag to the UiImage and to the SpriteRenderer of its own
 * object. Both draws come from one generator, the image's first, so the order of the two blocks
 * decides which flag each gets.
 */
#include "framework/utils/RandomFlagSprite.h"

#include "engine/core/SceneObject.h"
#include "framework/utils/RandomFlag.h"
#include "framework/utils/ThreadSafeRandom.h"

namespace BaseTemplate::Utils {

ENGINE_REGISTER(RandomFlagSprite)

void RandomFlagSprite::Reflect(Engine::ClassBuilder<RandomFlagSprite>&) {}

void RandomFlagSprite::OnCreate() {
    Engine::Random& random = ThreadSafeRandom::ThisThreadsRandom(GetWorld());
    // Without an image no number is drawn for it, and the sprite gets the first draw.
    if (auto* image = Object().Get<Engine::UiImage>()) _image = image->Handle<Engine::UiImage>();
    if (_image) {
        m_ImageFlag = RandomFlag::Get(GetWorld(), random);
        _image->SetPicture(m_ImageFlag);
    }
    if (auto* sprite = Object().Get<Engine::SpriteRenderer>())
        _spriteRenderer = sprite->Handle<Engine::SpriteRenderer>();
    if (_spriteRenderer) {
        m_SpriteFlag = RandomFlag::Get(GetWorld(), random);
        _spriteRenderer->SetTexture(m_SpriteFlag);
    }
}

} // namespace BaseTemplate::Utils
