#pragma once
// A behaviour is a class attached to a scene object. The World calls its hooks at fixed moments:
//   creation · first frame · frame tick · physics tick · trigger enter/exit · collision enter · pointer drag ·
//   destroy · quit · overlay pass
// plus activation changes (used by engine parts such as colliders). Frame, physics, contact, drag and overlay hooks
// run only while the behaviour is enabled and its object is active in the hierarchy.

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <string_view>

namespace Engine {

class Collider;
class Random;
class Input;
struct Time;

/// What a contact hook receives: the other side of the contact.
struct Contact {
    /// The other collider (nullptr only in synthetic tests).
    Collider* other = nullptr;
    /// The other collider's object.
    SceneObject* otherObject = nullptr;
    /// World point and normal of the first touch (collision enter only).
    Vec3 point{0.f};
    Vec3 normal{0.f};
    /// Relative speed at impact, units per second (collision enter only).
    float relativeSpeed = 0.f;

    /// The other object's tag.
    const std::string& Tag() const { return otherObject->Tag(); }
    bool CompareTag(std::string_view tag) const { return otherObject && otherObject->CompareTag(tag); }
};

class Behaviour : public Reflected {
    ENGINE_CLASS(Behaviour, Reflected)
public:
    Behaviour() = default;
    ~Behaviour() override;

    // -- hooks ---------------------------------------------------------------------------------------------------
    /// Once, when created or loaded active; otherwise at first activation. All fields of the loaded file are set.
    virtual void OnCreate() {}
    /// Once, before the first physics tick or frame tick, whichever comes first.
    virtual void OnFirstFrame() {}
    /// Every frame.
    virtual void OnFrame() {}
    /// Every fixed physics step (0.02 s of game time).
    virtual void OnPhysicsTick() {}
    virtual void OnTriggerEnter(const Contact& contact) {}
    virtual void OnTriggerExit(const Contact& contact) {}
    virtual void OnCollisionEnter(const Contact& contact) {}
    /// Every frame while a press that began over this object's collider is held.
    virtual void OnPointerDrag() {}
    /// When the behaviour goes (only if its creation hook ran).
    virtual void OnDestroy() {}
    /// When the game quits, before objects are destroyed.
    virtual void OnQuit() {}
    /// The immediate-mode overlay pass (developer drawing), after rendering.
    virtual void OnOverlay() {}
    /// When the behaviour starts or stops taking part (enabled, created and active in the hierarchy).
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

    // -- state ---------------------------------------------------------------------------------------------------
    SceneObject& Object() const { return *m_Object; }
    World& GetWorld() const;
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, created and on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const {
        return m_Enabled && m_Created && !m_Destroying && m_Object->ActiveInHierarchy() && !m_Object->IsDestroying();
    }
    /// A handle to this behaviour.
    template <class T = Behaviour> Ref<T> Handle() const { return StaticRefCast<T>(Ref<Behaviour>(m_Self.lock())); }
    bool IsDestroying() const { return m_Destroying || m_Object->IsDestroying(); }
    /// False when its class leaves OnOverlay() as it is (the overlay pass then skips it).
    bool OverridesOverlay() const { return m_Hooks.overlay; }
    /// Increasing with creation within its World: lists of components kept in this order draw and run in the
    /// order the behaviours were made.
    uint64_t CreationIndex() const { return m_CreationIndex; }

    // -- shortcuts to the object and the world -------------------------------------------------------------------
    const std::string& Tag() const { return m_Object->Tag(); }
    bool CompareTag(std::string_view tag) const { return m_Object->CompareTag(tag); }
    template <class T> T* Get() const { return m_Object->Get<T>(); }
    const Time& GetTime() const;
    Random& GetRandom() const;
    Input& GetInput() const;

    // -- scheduled calls (by method name; see ClassBuilder::Method) ----------------------------------------------
    /// Calls the named method after `delaySeconds` of game time. Scheduling a name again adds another call.
    void Schedule(std::string_view method, float delaySeconds);
    /// Calls the named method after `delaySeconds`, then every `intervalSeconds` until cancelled.
    void ScheduleRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
    /// Drops every pending call of that name on this behaviour, repeating ones included.
    void Cancel(std::string_view method);
    /// Drops every pending call on this behaviour.
    void CancelAll();
    /// True when a call of that name is pending on this behaviour.
    bool IsPending(std::string_view method) const;
    /// True when any call is pending on this behaviour.
    bool IsAnyPending() const;

    // -- waiting routines -----------------------------------------------------------------------------------------
    /// Starts a routine owned by this behaviour; it runs at once up to its first wait. It stops when the object is
    /// deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class World;
    friend class SceneObject;

    SceneObject* m_Object = nullptr;
    std::weak_ptr<Behaviour> m_Self;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_FirstFrameDone = false;
    bool m_Destroying = false;
    bool m_Participating = false; // last OnActivated/OnDeactivated state delivered
    uint64_t m_CreationIndex = 0;
    size_t m_ListIndex = 0; // its place in the World's list of behaviours (kept by the World)
    size_t m_FrameSlot = 0; // its places in the World's lists of frame and physics tickers, when on them
    size_t m_PhysicsSlot = 0;
    size_t m_OverlaySlot = 0;
    HookOverrides m_Hooks;   // the per-frame hooks its class overrides (set when it joins the World)
    bool m_Unlisted = false; // taken off the World's lists, about to go
};

} // namespace Engine

#include "engine/core/SceneObject.inl"
// References to objects and behaviours as designer fields (`Ref<SceneObject>`, `Ref<T>`).
#include "engine/core/ReferenceFields.h"
