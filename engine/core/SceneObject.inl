// Template members of SceneObject (included at the end of SceneObject.h).
#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

template <class T> T* SceneObject::AddBehaviour() {
    static_assert(std::is_base_of_v<Behaviour, T>, "AddBehaviour takes a Behaviour class");
    auto b = std::make_shared<T>();
    T* raw = b.get();
    AttachBehaviour(std::move(b));
    return raw;
}

template <class T> T* SceneObject::Get() const {
    for (const auto& b : m_Behaviours)
        if (!b->m_Destroying)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetAll() const {
    std::vector<T*> result;
    for (const auto& b : m_Behaviours)
        if (!b->m_Destroying)
            if (auto* t = dynamic_cast<T*>(b.get())) result.push_back(t);
    return result;
}

template <class T, class Out>
void SceneObject::CollectInChildren(Out& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    for (const auto& b : m_Behaviours) {
        if (b->m_Destroying) continue;
        if (auto* t = dynamic_cast<T*>(b.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (SceneObject* c : m_Children) {
        c->CollectInChildren<T>(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* SceneObject::GetInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, false);
    return out;
}

template <class T> T* SceneObject::GetInParent() const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (T* t = o->Get<T>()) return t;
    return nullptr;
}

} // namespace Engine
