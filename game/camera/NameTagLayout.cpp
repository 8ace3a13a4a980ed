/*
 * Separates overlapping name tags after each has been pinned over its runner. OnActivated joins
 * the AfterCameraPass with a callback to Layout, which has the tags place themselves, drops the
 * hidden ones, sorts the rest by depth, passes their points and sizes to Arrange and writes the
 * resulting positions and alphas back. Arrange is greedy: a box once placed does not move again,
 * so the order of its input decides who gives way.
 */
#include "game/camera/NameTagLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/managers/GlobalStateManager.h"
#include "game/camera/AfterCameraPass.h"

#include <algorithm>
#include <numeric>

ENGINE_REGISTER(NameTagLayout)

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void NameTagLayout::Reflect(Engine::ClassBuilder<NameTagLayout>& r) {
    r.Field("_tags", &NameTagLayout::_tags);
    r.Field("_margin", &NameTagLayout::_margin).Range(0.0, 500.0);
    r.Field("_maxDepth", &NameTagLayout::_maxDepth).Range(0.0, 1000.0);
    r.Field("_crowdedAlpha", &NameTagLayout::_crowdedAlpha).Range(0.0, 1.0);
}

namespace {

TagBox Clamped(Engine::Vec2 bottomMiddle, Engine::Vec2 size, Engine::Vec2 canvas, float margin) {
    const Engine::Vec2 half = canvas * 0.5f;
    // The point is the box's bottom middle, so x keeps half a width free at both sides while y
    // keeps the whole height free at the top. On a canvas 1000 wide with margin 16, a tag 200 wide
    // has its middle held within ±384. std::clamp needs its low limit not above its high one, so
    // the tag and both margins must fit the canvas.
    const float x = std::clamp(bottomMiddle.x, -half.x + margin + size.x * 0.5f, half.x - margin - size.x * 0.5f);
    const float y = std::clamp(bottomMiddle.y, -half.y + margin, half.y - margin - size.y);
    return {{x - size.x * 0.5f, y}, {x + size.x * 0.5f, y + size.y}};
}

} // namespace

std::vector<std::pair<TagBox, bool>>
NameTagLayout::Arrange(const std::vector<std::pair<Engine::Vec2, Engine::Vec2>>& wanted, Engine::Vec2 canvas,
                       float margin) {
    std::vector<std::pair<TagBox, bool>> out;
    std::vector<TagBox> placed;
    for (const auto& [point, size] : wanted) {
        TagBox box = Clamped(point, size, canvas, margin);
        bool free = false;
        for (int attempt = 0; attempt < c_MaxTries; ++attempt) {
            auto hit = std::find_if(placed.begin(), placed.end(), [&](const TagBox& p) { return p.Overlaps(box); });
            if (hit == placed.end()) {
                free = true;
                break;
            }
            // Give way: move up just above the tag in the way (or below it when the top of the screen is reached).
            const float gap = 4.f;
            TagBox up = Clamped({box.min.x + size.x * 0.5f, hit->max.y + gap}, size, canvas, margin);
            // Near the top edge the clamp pushes `up` back down over the tag it should clear. Its
            // bottom is then below that tag's top, and the box goes underneath instead. With a
            // blocker's top at 100, an unclamped `up` starts at 104 and passes the 99.5 test.
            box = up.min.y > hit->max.y - 0.5f
                      ? up
                      : Clamped({box.min.x + size.x * 0.5f, hit->min.y - gap - size.y}, size, canvas, margin);
        }
        // A box without room is no obstacle for later ones, but it is still returned, which keeps
        // the result's indices in step with `wanted`.
        if (free) placed.push_back(box);
        out.emplace_back(box, free);
    }
    return out;
}

void NameTagLayout::OnActivated() {
    AfterCameraPass::Of(GetWorld()).Join(*this, [](Engine::Behaviour& b) { static_cast<NameTagLayout&>(b).Layout(); });
}

void NameTagLayout::OnDeactivated() {
    // Undoes the Join of OnActivated; a World without the pass has nothing to leave.
    if (auto* pass = GetWorld().FindModule<AfterCameraPass>()) pass->Leave(*this);
}

void NameTagLayout::Layout() {
    if (!m_LookedForState) {
        // Looked for once: a scene without the state manager (a test, a demo) simply never hides the tags.
        const auto found = GetWorld().FindAll<GlobalStateManager>();
        if (!found.empty()) m_State = found.front()->Handle<GlobalStateManager>();
        m_LookedForState = true;
    }
    const GlobalStateManager* gsm = m_State.Get();
    // The tags belong to the race: the main menu's buttons and the result screens stand where they would.
    const bool racing = !gsm || gsm->CurrentGameState() == GameState::GAME;

    struct Item {
        UIFollowWorldPosition* tag;
        Engine::CanvasGroup* group;
        float depth;
    };
    std::vector<Item> shown;
    Engine::Vec2 canvas{0.f};
    for (const Engine::Ref<UIFollowWorldPosition>& ref : _tags) {
        UIFollowWorldPosition* tag = ref.Get();
        if (!tag) continue;
        Engine::CanvasGroup* group = tag->Object().Get<Engine::CanvasGroup>();
        // Outside the race Place() is skipped, and the tag hides whatever depth the next line
        // reads.
        const bool placed = racing && tag->Place();
        const float depth = tag->Viewport().z;
        // Behind the camera (or too near to read) a viewport point means nothing: the tag hides.
        const bool visible = placed && depth > 0.5f && depth < _maxDepth;
        if (group) group->SetAlpha(visible ? 1.f : 0.f);
        if (!visible) continue;
        // The last visible tag that has a canvas sets the size used for all of them, so the tags
        // are expected to share one canvas.
        if (tag->CanvasOf()) canvas = tag->CanvasOf()->Size();
        shown.push_back({tag, group, depth});
    }
    if (shown.empty()) return;
    // Ascending depth gives the nearer runner's tag first choice in Arrange; the stable sort
    // settles equal depths by the order in _tags.
    std::stable_sort(shown.begin(), shown.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::vector<std::pair<Engine::Vec2, Engine::Vec2>> wanted;
    for (const Item& item : shown)
        wanted.emplace_back(item.tag->Rect()->AnchoredPosition(), item.tag->Rect()->Size());
    const auto boxes = Arrange(wanted, canvas, _margin);
    for (size_t i = 0; i < shown.size(); ++i) {
        const TagBox& box = boxes[i].first;
        // Turns corners back into the bottom-middle pivot: a box from (-100, 40) to (100, 90)
        // gives (0, 40).
        shown[i].tag->Rect()->SetAnchoredPosition({(box.min.x + box.max.x) * 0.5f, box.min.y});
        if (shown[i].group) shown[i].group->SetAlpha(boxes[i].second ? 1.f : _crowdedAlpha);
    }
}
