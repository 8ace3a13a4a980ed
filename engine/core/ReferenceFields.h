#pragma once
// Designer fields that reference scene objects and behaviours:
//   Ref<SceneObject>  {"object": "Course/Path"}
//   Ref<T>            {"object": "Course/Path"} — the first T on that object; {"object": ..., "index": 1} the second
// Paths start at a root object of the file (in a template, at the template's root). null leaves the field empty.
// Every behaviour header sees these (Behaviour.h includes this one at its end).

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <string>

namespace Engine {

namespace detail {
/// "Course/Path/Point 3": the names from the object's root down to it.
std::string ObjectPath(const SceneObject& object);
/// {"object": path, "id": id} for a live object, null for none.
Json ObjectReferenceToJson(const SceneObject* object);
/// Resolves a reference value to an object; returns an empty string or what was wrong.
std::string ObjectReferenceFromJson(const Json& j, ReferenceResolver* resolver, Ref<SceneObject>& out);
} // namespace detail

template <> struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind c_Kind = FieldKind::OBJECT;
    static Json ToJson(const Ref<SceneObject>& v) { return detail::ObjectReferenceToJson(v.Get()); }
    static std::string FromJson(const Json& j, ReferenceResolver* r, Ref<SceneObject>& out) {
        return detail::ObjectReferenceFromJson(j, r, out);
    }
};

template <class T> struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static constexpr FieldKind c_Kind = FieldKind::BEHAVIOUR;

    static Json ToJson(const Ref<T>& v) {
        T* target = v.Get();
        if (!target) return nullptr;
        Json j = detail::ObjectReferenceToJson(&target->Object());
        const std::vector<T*> all = target->Object().template GetAll<T>();
        for (size_t i = 1; i < all.size(); ++i)
            if (all[i] == target) j["index"] = i;
        return j;
    }

    static std::string FromJson(const Json& j, ReferenceResolver* r, Ref<T>& out) {
        Ref<SceneObject> object;
        if (std::string err = detail::ObjectReferenceFromJson(j, r, object); !err.empty()) return err;
        if (!object) {
            out = {};
            return {};
        }
        size_t index = 0;
        if (auto it = j.find("index"); it != j.end()) {
            if (!it->is_number_unsigned()) return "\"index\" must be a whole number ≥ 0";
            index = it->template get<size_t>();
        }
        const std::vector<T*> all = object->template GetAll<T>();
        const std::string& className = T::StaticClass().name;
        // Name the object as the file did (a staged scene's objects sit under a holder until the switch).
        const std::string path = j.contains("object") && j["object"].is_string() ? j["object"].get<std::string>()
                                                                                 : detail::ObjectPath(*object);
        if (index >= all.size())
            return "object '" + path + "' has " +
                   (all.empty() ? "no behaviour '" + className + "'"
                                : "only " + std::to_string(all.size()) + " behaviour(s) '" + className + "'");
        out = all[index]->template Handle<T>();
        return {};
    }
};

} // namespace Engine
