#pragma once
// A character whose face, hair, clothes and skin vary without separate models: each variant is a cell of a texture
// atlas, picked by the texture offset of the renderer's property block (scale 1 × 1 plus an offset), so the shared
// materials stay untouched. Nose, eyebrow and hair variants are separate child meshes, named with "_nose",
// "_eyebrow" and "_hair", of which exactly one of each is shown.
//
// A character named "Baby" is drawn completely when it is created; any other shows the cells the scene sets, with a
// random nose and eyebrows unless NoseSelected / EyeBrowSelected keep the scene's, and a random hair. Draws come from
// the character's own generator, seeded from the character's place in the hierarchy, the World's seed and the
// stored level (PlaceSeed), whatever the frame: the same --seed gives the same looks, another seed or another
// level other looks, and the level's shared generator is never touched.
//
// Scene files: "RandomizableCharacter": {"eyeUV": [0, 0], "clothUV": [0.25, 0], "hairUV": [0, 0], "skinUV": [0, 0],
//   "NoseSelected": false, "EyeColors": ["looks/pupil_blue.png"], "EyeShapes": [{"EyeExpressions": [...]}],
//   "_RightPupilRenderer": {"object": ...}, ..., "_clothRenderer": {"object": ...}, "_extraRenderers": [...]}

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/ReferenceFields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <string>
#include <vector>

class RandomizableCharacter : public Engine::Behaviour {
    ENGINE_CLASS(RandomizableCharacter, Engine::Behaviour)
public:
    /// One eye shape: its pictures, of which the first is shown.
    struct Expressions {
        std::vector<std::string> EyeExpressions;
    };

    static void Reflect(Engine::ClassBuilder<RandomizableCharacter>& r);

    static constexpr int maxMouthes = 1;
    static constexpr int maxClothes = 20;
    static constexpr int maxHairs = 8;
    static constexpr int maxSkins = 4;

    /// carried, not used (the eyebrows follow hairUV)
    Engine::Vec2 eyebrowUV{0.f};
    /// x: index into EyeColors, y: index into EyeShapes (whole numbers)
    Engine::Vec2 eyeUV{0.f};
    /// atlas offsets, fractions of the texture (0..1; the clothes' rows go downwards)
    Engine::Vec2 mouthUV{0.f};
    Engine::Vec2 clothUV{0.f};
    Engine::Vec2 hairUV{0.f};
    Engine::Vec2 skinUV{0.f};
    /// index of the nose mesh shown
    int NoseNumber = 0;
    /// index of the eyebrow mesh shown
    int EyeBrowNumber = 0;
    /// keep NoseNumber instead of drawing one (not for "Baby")
    bool NoseSelected = false;
    /// keep EyeBrowNumber instead of drawing one (not for "Baby")
    bool EyeBrowSelected = false;
    /// pupil pictures, one per eye colour
    std::vector<std::string> EyeColors;
    /// eye shapes
    std::vector<Expressions> EyeShapes;

    Engine::Ref<Engine::SpriteRenderer> _RightPupilRenderer, _LeftPupilRenderer;
    Engine::Ref<Engine::SpriteRenderer> _RightEyeRenderer, _LeftEyeRenderer;
    /// chosen by PickSkins
    Engine::Ref<Engine::MeshRenderer> _eyebrowRenderer, _hairRenderer, _noseRenderer;
    Engine::Ref<Engine::MeshRenderer> _mouthRenderer, _clothRenderer, _skinRenderer;
    /// accessories that wear the clothes' offset and are shown at random
    std::vector<Engine::Ref<Engine::MeshRenderer>> _extraRenderers;

    /// Draws a whole new look and applies it.
    void Randomize();
    /// Shows the eye pictures and sets every part's texture offset.
    void ApplyUVs();
    /// Draw only the eyes, the hair cell or the skin cell again (without applying).
    void RandomizeEye();
    void RandomizeHair();
    void RandomizeSkin();
    /// Picks the nose, eyebrow and hair meshes among the children and shows the extras at random.
    void PickSkins();
    /// Mouth cells: normal and happy (0, 0), sad (1/6, 0); only the mouth's offset is applied.
    void NormalMood();
    void HappyMood();
    void SadMood();

    /// The atlas offsets of mouth m, clothes c, hair h and skin s (cells by index).
    static Engine::Vec2 MouthOffset(int m) { return {static_cast<float>(m % 3) / 6.f, 0.f}; }
    static Engine::Vec2 ClothOffset(int c) {
        return {static_cast<float>(c % 4) * 0.25f, -static_cast<float>(c / 4) * 0.05f};
    }
    static Engine::Vec2 HairOffset(int h) {
        return {static_cast<float>(h % 4) * 0.125f, static_cast<float>(h / 4) * 0.125f};
    }
    static Engine::Vec2 SkinOffset(int s) {
        return {static_cast<float>(s % 8) * 0.125f, static_cast<float>(s / 8) * 0.125f};
    }

    /// The look in one line, for the race's start log.
    std::string Describe() const;

    /// The seed the character's draws start from: the run's seed, the stored level and the place in the hierarchy
    /// (whatever the frame).
    uint32_t LookSeed() const;

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Seed();
    void ApplyMouth();
    static void SetOffset(Engine::MeshRenderer* renderer, Engine::Vec2 offset);
    Engine::Random m_Random;
};

template <> struct Engine::FieldTraits<RandomizableCharacter::Expressions> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const RandomizableCharacter::Expressions& v);
    static std::string FromJson(const Json& j, ReferenceResolver* r, RandomizableCharacter::Expressions& out);
};
