#pragma once
// Lays out the runners' name tags on their canvas every frame, once the camera is placed for the frame
// (AfterCameraPass), so that they read on a small screen: each tag is pinned over its runner
// (UIFollowWorldPosition, driven from here so the order is sure), kept inside the screen by
// _margin, hidden while its runner is behind the camera or farther than _maxDepth, and shown only while the race
// runs (game state GAME; always in a scene without the state manager). Tags that would overlap give way: the nearer
// runner's tag keeps its place and a farther one moves up above it; one that still cannot find room (after a bounded
// number of tries) fades to _crowdedAlpha.
//
// Each tag object carries a UiRect anchored at the canvas's centre with its pivot at the bottom middle, a
// CanvasGroup (its alpha is what hides it) and a UIFollowWorldPosition (left disabled: this layout places it).
//
// Scene files: "NameTagLayout": {"_tags": [{"object": "Name Tags/AI 1"}], "_margin": 16, "_maxDepth": 60,
//   "_crowdedAlpha": 0.35}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "framework/managers/GlobalStateManager.h"
#include "game/camera/UIFollowWorldPosition.h"

#include <vector>

/// A tag's rectangle in the canvas's reference pixels, measured from the canvas's centre.
struct TagBox {
    Engine::Vec2 min{0.f}, max{0.f};
    bool Overlaps(const TagBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class NameTagLayout : public Engine::Behaviour {
    ENGINE_CLASS(NameTagLayout, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<NameTagLayout>& r);

    /// Most tries a tag gets to find a free place before it fades.
    static constexpr int c_MaxTries = 6;

    std::vector<Engine::Ref<UIFollowWorldPosition>> _tags;
    /// reference pixels kept free at the screen's edges
    float _margin = 16.f;
    /// units: tags of runners farther from the camera are hidden
    float _maxDepth = 60.f;
    /// 0..1: the alpha of a tag that found no free place
    float _crowdedAlpha = 0.35f;

    /// Places boxes of the given sizes, wanted at the given bottom-middle points (nearest runner first), inside a
    /// canvas of `canvas` reference pixels: returns each box's place and whether it found room.
    static std::vector<std::pair<TagBox, bool>>
    Arrange(const std::vector<std::pair<Engine::Vec2, Engine::Vec2>>& wanted, Engine::Vec2 canvas, float margin);

    /// Places and shows or hides every tag now (the frame's pass after the camera does it).
    void Layout();
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Engine::Ref<BaseTemplate::Managers::GlobalStateManager> m_State;
    bool m_LookedForState = false;
};
