/*
 * Runs calls wired by name and converts them to and from JSON. Invoke finds the target object,
 * then offers the method to its behaviours in order until one takes it. Names are looked up at the
 * time of the call, so a misspelt method passes FromJson, which only checks that one is given, and
 * shows up as a logged error when the call runs.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/detail/UiPaths.h"

namespace Engine {

namespace {

// Climbs from the object's own class through its bases, so a wired base class name also fits a
// subclass.
bool IsOfClass(const ClassInfo& info, std::string_view name) {
    for (const ClassInfo* c = &info; c; c = c->base)
        if (c->name == name) return true;
    return false;
}

} // namespace

bool UiCall::Invoke(SceneObject& caller) const {
    SceneObject* target = object.IsEmpty() ? &caller : object.Find(caller);
    if (!target) {
        Log::Error("UI call from '{}': no object '{}' for method '{}'", detail::UiObjectPath(caller), object.path,
                   method);
        return false;
    }
    for (const auto& b : target->Behaviours()) {
        if (b->IsDestroying()) continue;
        if (!behaviour.empty() && !IsOfClass(b->GetClass(), behaviour)) continue;
        // Returning right after a successful call matters: the method may change the object's
        // behaviours, and the loop must not step on through a changed list.
        if (b->CallMethod(method)) return true;
        // With a class named, the first live behaviour of that class decides; a second one of the
        // same class is not tried.
        if (!behaviour.empty()) {
            Log::Error("UI call from '{}': {} on '{}' has no method '{}'", detail::UiObjectPath(caller), behaviour,
                       detail::UiObjectPath(*target), method);
            return false;
        }
    }
    if (behaviour.empty())
        Log::Error("UI call from '{}': no behaviour on '{}' has a method '{}'", detail::UiObjectPath(caller),
                   detail::UiObjectPath(*target), method);
    else
        Log::Error("UI call from '{}': no {} on '{}' for method '{}'", detail::UiObjectPath(caller), behaviour,
                   detail::UiObjectPath(*target), method);
    return false;
}

Json FieldTraits<UiCall>::ToJson(const UiCall& c) {
    Json j = Json::object();
    if (!c.object.path.empty()) j["object"] = c.object.path;
    if (!c.behaviour.empty()) j["behaviour"] = c.behaviour;
    j["method"] = c.method;
    return j;
}

std::string FieldTraits<UiCall>::FromJson(const Json& j, ReferenceResolver* resolver, UiCall& out) {
    static constexpr const char* c_Expected = "expected {\"object\": ..., \"behaviour\": ..., \"method\": ...}";
    if (!j.is_object()) return c_Expected;
    UiCall call;
    for (const auto& [key, value] : j.items()) {
        if (key == "object") {
            if (std::string error = FieldTraits<UiTarget>::FromJson(value, resolver, call.object); !error.empty())
                return error;
            continue;
        }
        std::string* slot = key == "behaviour" ? &call.behaviour : key == "method" ? &call.method : nullptr;
        if (!slot) return "unknown key '" + key + "' in a call; " + c_Expected;
        if (!value.is_string()) return "'" + key + "' of a call must be a text";
        *slot = value.get<std::string>();
    }
    if (call.method.empty()) return "a call needs a \"method\"";
    // Written only once everything has parsed, so out keeps its old value on an error. An empty
    // text returned means success.
    out = std::move(call);
    return {};
}

} // namespace Engine
