#pragma once
// The view contracts: every view can be initialised, shown and hidden, and carries exactly one role marker, by
// which the UI manager finds it in the scene.

namespace BaseTemplate::UI {

class IView {
public:
    virtual ~IView() = default;
    /// Hidden at once: opacity 0, not interactable, lets the pointer through.
    virtual void Init() = 0;
    virtual void Show(bool isInstant) = 0;
    virtual void Hide(bool isInstant) = 0;
};

/// Role markers: one per view role, no operations.
class IMainMenuView {
public:
    virtual ~IMainMenuView() = default;
};
class IGameView {
public:
    virtual ~IGameView() = default;
};
class ISuccessView {
public:
    virtual ~ISuccessView() = default;
};
class IFailureView {
public:
    virtual ~IFailureView() = default;
};

} // namespace BaseTemplate::UI
