/*
 * Dresses a character from a handful of numbers. The drawing methods store cells in the UV fields,
 * and ApplyUVs turns those fields into sprite textures and texture offsets on the renderers.
 * PickSkins chooses which nose, eyebrow and hair meshes are visible, so it has to run before
 * ApplyUVs, or the offsets go to the previous choice. Seed restarts m_Random before each group of
 * draws, so what it yields depends on LookSeed and on the draws made since then, not on earlier
 * calls. The mood methods skip the draws and change only the mouth.
 */
#include "game/race/RandomizableCharacter.h"

#include "game/race/PlaceSeed.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "framework/utils/EnumerableExtensions.h"

#include <algorithm>
#include <fmt/format.h>

ENGINE_REGISTER(RandomizableCharacter)

using BaseTemplate::Utils::EnumerableExtensions;

void RandomizableCharacter::Reflect(Engine::ClassBuilder<RandomizableCharacter>& r) {
    // These names are the keys used in the scene files, so renaming one also means changing the
    // scenes that set it.
    r.Field("eyebrowUV", &RandomizableCharacter::eyebrowUV);
    r.Field("eyeUV", &RandomizableCharacter::eyeUV);
    r.Field("mouthUV", &RandomizableCharacter::mouthUV);
    r.Field("clothUV", &RandomizableCharacter::clothUV);
    r.Field("hairUV", &RandomizableCharacter::hairUV);
    r.Field("skinUV", &RandomizableCharacter::skinUV);
    r.Field("NoseNumber", &RandomizableCharacter::NoseNumber);
    r.Field("EyeBrowNumber", &RandomizableCharacter::EyeBrowNumber);
    r.Field("NoseSelected", &RandomizableCharacter::NoseSelected);
    r.Field("EyeBrowSelected", &RandomizableCharacter::EyeBrowSelected);
    r.Field("EyeColors", &RandomizableCharacter::EyeColors);
    r.Field("EyeShapes", &RandomizableCharacter::EyeShapes);
    r.Field("_RightPupilRenderer", &RandomizableCharacter::_RightPupilRenderer);
    r.Field("_LeftPupilRenderer", &RandomizableCharacter::_LeftPupilRenderer);
    r.Field("_RightEyeRenderer", &RandomizableCharacter::_RightEyeRenderer);
    r.Field("_LeftEyeRenderer", &RandomizableCharacter::_LeftEyeRenderer);
    r.Field("_eyebrowRenderer", &RandomizableCharacter::_eyebrowRenderer);
    r.Field("_mouthRenderer", &RandomizableCharacter::_mouthRenderer);
    r.Field("_clothRenderer", &RandomizableCharacter::_clothRenderer);
    r.Field("_hairRenderer", &RandomizableCharacter::_hairRenderer);
    r.Field("_skinRenderer", &RandomizableCharacter::_skinRenderer);
    r.Field("_noseRenderer", &RandomizableCharacter::_noseRenderer);
    r.Field("_extraRenderers", &RandomizableCharacter::_extraRenderers);
    r.Method("Randomize", &RandomizableCharacter::Randomize);
    r.Method("ApplyUVs", &RandomizableCharacter::ApplyUVs);
    r.Method("RandomizeEye", &RandomizableCharacter::RandomizeEye);
    r.Method("RandomizeHair", &RandomizableCharacter::RandomizeHair);
    r.Method("RandomizeSkin", &RandomizableCharacter::RandomizeSkin);
    r.Method("PickSkins", &RandomizableCharacter::PickSkins);
    r.Method("NormalMood", &RandomizableCharacter::NormalMood);
    r.Method("HappyMood", &RandomizableCharacter::HappyMood);
    r.Method("SadMood", &RandomizableCharacter::SadMood);
}

void RandomizableCharacter::OnCreate() {
    // Any other name keeps the cells from the scene until something calls one of the drawing
    // methods.
    if (Object().Name() == "Baby") Randomize();
}

// By the first frame the fields and renderer references have their starting values, so this shows
// the scene's cells even if nothing was drawn. For "Baby" it applies the cells from OnCreate
// again.
void RandomizableCharacter::OnFirstFrame() { ApplyUVs(); }

uint32_t RandomizableCharacter::LookSeed() const { return PlaceSeed(GetWorld(), Object()); }

void RandomizableCharacter::Seed() { m_Random.Seed(LookSeed()); }

void RandomizableCharacter::Randomize() {
    Seed();
    // Comes first because it sets the nose, eyebrow and hair references that ApplyUVs writes to at
    // the end.
    PickSkins();
    // PickSkins seeds the generator itself, so these draws carry on from its last one. Adding a
    // draw there, or one more extra renderer, can therefore change the eyes, clothes, hair and
    // skin that a given seed produces. The braces are evaluated left to right, which fixes the
    // order as colour, then shape.
    eyeUV = {static_cast<float>(m_Random.Range(0, static_cast<int>(EyeColors.size()))),
             static_cast<float>(m_Random.Range(0, static_cast<int>(EyeShapes.size())))};
    mouthUV = MouthOffset(m_Random.Range(0, maxMouthes));
    // Cloth 6, for example, is column 6 % 4 = 2 and row 6 / 4 = 1, which gives the offset (0.5,
    // -0.05). Hair 5 in the next line gives (0.125, 0.125).
    clothUV = ClothOffset(m_Random.Range(0, maxClothes));
    hairUV = HairOffset(m_Random.Range(0, maxHairs));
    skinUV = SkinOffset(m_Random.Range(0, maxSkins));
    ApplyUVs();
}

void RandomizableCharacter::RandomizeEye() {
    // Restarting the sequence makes a repeated call give the same eyes while LookSeed stays the
    // same. The result is only stored; ApplyUVs has to follow before it shows.
    Seed();
    eyeUV = {static_cast<float>(m_Random.Range(0, static_cast<int>(EyeColors.size()))),
             static_cast<float>(m_Random.Range(0, static_cast<int>(EyeShapes.size())))};
}

void RandomizableCharacter::RandomizeHair() {
    Seed();
    hairUV = HairOffset(m_Random.Range(0, maxHairs));
}

void RandomizableCharacter::RandomizeSkin() {
    Seed();
    skinUV = SkinOffset(m_Random.Range(0, maxSkins));
}

// A null renderer is accepted, so callers can pass an unset reference's pointer without testing it
// first.
void RandomizableCharacter::SetOffset(Engine::MeshRenderer* renderer, Engine::Vec2 offset) {
    if (!renderer) return;
    Engine::MaterialPropertyBlock block; // a fresh block: scale 1 × 1 and the offset
    block.textureScale = Engine::Vec2(1.f);
    block.textureOffset = offset;
    renderer->SetPropertyBlock(block);
}

void RandomizableCharacter::ApplyUVs() {
    // The indices are kept as floats in a Vec2, and the cast drops any fraction: 2.7 selects entry
    // 2.
    const int colour = static_cast<int>(eyeUV.x), shape = static_cast<int>(eyeUV.y);
    if (colour >= 0 && colour < static_cast<int>(EyeColors.size())) {
        for (Engine::SpriteRenderer* pupil : {_RightPupilRenderer.Get(), _LeftPupilRenderer.Get()})
            if (pupil) pupil->SetTexture(EyeColors[static_cast<size_t>(colour)]);
    } else if (!EyeColors.empty()) {
        // A character with no eye colours at all stays quiet; the warning is for an index that
        // misses a list that has entries.
        Engine::Log::Warning("RandomizableCharacter '{}': eye colour {} of {}", Object().Name(), colour,
                             EyeColors.size());
    }
    // The range test must come before the look into EyeExpressions, and an empty picture list must
    // be ruled out before front() is called on it.
    if (shape >= 0 && shape < static_cast<int>(EyeShapes.size()) &&
        !EyeShapes[static_cast<size_t>(shape)].EyeExpressions.empty()) {
        const std::string& picture = EyeShapes[static_cast<size_t>(shape)].EyeExpressions.front();
        for (Engine::SpriteRenderer* eye : {_RightEyeRenderer.Get(), _LeftEyeRenderer.Get()})
            if (eye) eye->SetTexture(picture);
    }
    ApplyMouth();
    SetOffset(_clothRenderer.Get(), clothUV);
    SetOffset(_hairRenderer.Get(), hairUV);
    // Eyebrows share the hair's cell so that both have the same colour region of the atlas, just
    // as the nose below shares the skin's.
    SetOffset(_eyebrowRenderer.Get(), hairUV);
    SetOffset(_skinRenderer.Get(), skinUV);
    if (_noseRenderer) SetOffset(_noseRenderer.Get(), skinUV);
    // Hidden extras get the offset too, so one that is switched on later already matches the
    // clothes.
    for (const Engine::Ref<Engine::MeshRenderer>& extra : _extraRenderers)
        SetOffset(extra.Get(), clothUV);
}

void RandomizableCharacter::ApplyMouth() { SetOffset(_mouthRenderer.Get(), mouthUV); }

void RandomizableCharacter::PickSkins() {
    Seed();
    std::vector<Engine::MeshRenderer*> noses, hairs, eyebrows;
    // The search starts at the children, so a renderer on the character's own object is not a
    // candidate.
    for (Engine::SceneObject* child : Object().Children())
        for (Engine::MeshRenderer* renderer : child->GetAllInChildren<Engine::MeshRenderer>(true)) {
            std::string name = renderer->Object().Name();
            // Lower-casing lets "Man_Nose_02" match "_nose". The unsigned char parameter matters
            // because std::tolower is undefined for negative values other than EOF. The tests
            // below run in order, so a name holding both "_nose" and "_hair" counts as a nose.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
            if (name.find("_nose") != std::string::npos)
                noses.push_back(renderer);
            else if (name.find("_hair") != std::string::npos)
                hairs.push_back(renderer);
            else if (name.find("_eyebrow") != std::string::npos)
                eyebrows.push_back(renderer);
        }
    EnumerableExtensions::Shuffle(hairs, GetWorld());

    const bool baby = Object().Name() == "Baby";
    auto pickOne = [&](std::vector<Engine::MeshRenderer*>& list, int& number, bool selected,
                       Engine::Ref<Engine::MeshRenderer>& chosen) {
        // The number is a reference to NoseNumber or EyeBrowNumber, so a drawn value is written
        // back to the field. A kept number takes no draw, which can shift the results of all later
        // draws from the same seed.
        if (baby || !selected) number = m_Random.Range(0, static_cast<int>(list.size()));
        chosen = {};
        // With three meshes and number 1, meshes 0 and 2 are hidden and mesh 1 becomes the chosen
        // one. If the number lies outside the list, every mesh is hidden and the reference stays
        // empty, which SetOffset tolerates.
        for (size_t i = 0; i < list.size(); ++i) {
            const bool shown = static_cast<int>(i) == number;
            list[i]->Object().SetActive(shown);
            if (shown) chosen = list[i]->Handle<Engine::MeshRenderer>();
        }
    };
    pickOne(noses, NoseNumber, NoseSelected, _noseRenderer);
    pickOne(eyebrows, EyeBrowNumber, EyeBrowSelected, _eyebrowRenderer);
    _hairRenderer = {};
    // The list was shuffled above, so showing its first entry is the random choice. Without hair
    // meshes the reference stays empty.
    for (size_t i = 0; i < hairs.size(); ++i) {
        hairs[i]->Object().SetActive(i == 0);
        if (i == 0) _hairRenderer = hairs[i]->Handle<Engine::MeshRenderer>();
    }
    // Each extra that is set takes one draw and is shown when the value is above 0.5,
    // independently of the others.
    for (const Engine::Ref<Engine::MeshRenderer>& extra : _extraRenderers)
        if (extra) extra->Object().SetActive(m_Random.Value() > 0.5f);
}

void RandomizableCharacter::NormalMood() {
    mouthUV = {0.f, 0.f};
    ApplyMouth();
}

void RandomizableCharacter::HappyMood() {
    mouthUV = {0.f, 0.f};
    ApplyMouth();
}

void RandomizableCharacter::SadMood() {
    // The same cell as MouthOffset(1): one sixth of the texture to the right. It stays in mouthUV,
    // so a later ApplyUVs keeps the sad mouth.
    mouthUV = {1.f / 6.f, 0.f};
    ApplyMouth();
}

std::string RandomizableCharacter::Describe() const {
    auto shown = [](const Engine::Ref<Engine::MeshRenderer>& r) {
        return r ? r->Object().Name() : std::string("none");
    };
    std::string extras;
    for (const Engine::Ref<Engine::MeshRenderer>& extra : _extraRenderers)
        if (extra && extra->Object().ActiveSelf()) extras += (extras.empty() ? "" : ",") + extra->Object().Name();
    // Adding 0.f to clothUV.y turns the negative zero that ClothOffset gives for its first row
    // into plain zero, so the line reads "0" and not "-0". The mouth is cut to three digits: 1/6
    // prints as 0.167.
    return fmt::format(
        "eyes ({:g}, {:g}) mouth ({:.3g}, {:g}) clothes ({:g}, {:g}) hair ({:g}, {:g}) skin ({:g}, {:g}) "
        "nose '{}' eyebrows '{}' hair '{}' extras [{}]",
        eyeUV.x, eyeUV.y, mouthUV.x, mouthUV.y, clothUV.x, clothUV.y + 0.f, hairUV.x, hairUV.y, skinUV.x, skinUV.y,
        shown(_noseRenderer), shown(_eyebrowRenderer), shown(_hairRenderer), extras);
}

Engine::Json
Engine::FieldTraits<RandomizableCharacter::Expressions>::ToJson(const RandomizableCharacter::Expressions& v) {
    return Json{{"EyeExpressions", FieldTraits<std::vector<std::string>>::ToJson(v.EyeExpressions)}};
}

std::string Engine::FieldTraits<RandomizableCharacter::Expressions>::FromJson(const Json& j, ReferenceResolver* r,
                                                                              RandomizableCharacter::Expressions& out) {
    if (!j.is_object()) return "expected an eye shape {\"EyeExpressions\": [\"looks/eye_round.png\"]}";
    // Work goes into a copy, so a failed read leaves the caller's value as it was, and a missing
    // key keeps what was there before. An empty returned string means success; errors are prefixed
    // with the key they occurred under.
    RandomizableCharacter::Expressions value = out;
    for (const auto& [key, item] : j.items()) {
        if (key != "EyeExpressions") return key + ": unknown key (expected EyeExpressions)";
        std::string err = FieldTraits<std::vector<std::string>>::FromJson(item, r, value.EyeExpressions);
        if (!err.empty()) return key + ": " + err;
    }
    out = std::move(value);
    return {};
}
