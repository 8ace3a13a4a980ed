#pragma once
// The main menu with its title and level label as text in the 3D scene. It takes the MainMenuView singleton
// slot, so only one of the two menus belongs in a scene.
//
// Scene files: "MainMenuViewMeshText": see MainMenuViewBase.h for the fields (m_Title and m_Level name MeshText
// behaviours).

#include "engine/ui/MeshText.h"
#include "framework/ui/MainMenuViewBase.h"

namespace BaseTemplate::UI {

class MainMenuViewMeshText : public MainMenuViewBase<Engine::MeshText> {
    ENGINE_CLASS(MainMenuViewMeshText, MainMenuViewBase<Engine::MeshText>)
};

} // namespace BaseTemplate::UI
