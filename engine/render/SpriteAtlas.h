#pragma once
// Packs a list of pictures into one texture (see TextureLibrary::CreateAtlas) while it takes part: every sprite
// that names one of the pictures then draws from the atlas, so sprites of many pictures share one draw call. The
// sprites keep their picture names; only the texture they are drawn from changes. One atlas of a name is built
// however many objects carry it (a runner model's face, copied for every runner), on the first frame drawn after
// it joins, and it stays until the device changes.
//
// Scene files: "SpriteAtlas": {"name": "looks/eyes", "pictures": ["looks/eye_round.png", "looks/pupil_blue.png"]}

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace Engine {

class SpriteAtlas : public Behaviour {
    ENGINE_CLASS(SpriteAtlas, Behaviour)
public:
    static void Reflect(ClassBuilder<SpriteAtlas>& r);

    /// Joins and leaves the renderer's list of its kind (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    /// The atlas texture's name; atlases of one name are built once.
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// Pictures under the content's resources, as sprites name them.
    const std::vector<std::string>& Pictures() const { return m_Pictures; }
    void SetPictures(std::vector<std::string> pictures) { m_Pictures = std::move(pictures); }

private:
    std::string m_Name;
    std::vector<std::string> m_Pictures;
};

} // namespace Engine
