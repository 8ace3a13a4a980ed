#pragma once
// A call a designer wires in a scene file: "on click, run OnContinueButton of the SuccessView behaviour on the
// object Canvas/Success". The method is found by name in the behaviour's reflection table (ClassBuilder::Method),
// so an override in a subclass is what runs. Files write it as
//   {"object": "Canvas/Success", "behaviour": "SuccessView", "method": "OnContinueButton"}
// where "object" and "behaviour" may be left out; "object" is resolved as UiTarget says.

#include "engine/core/Reflection.h"
#include "engine/ui/UiTarget.h"

#include <string>

namespace Engine {

class SceneObject;

struct UiCall {
    /// The target object (see UiTarget); empty: the caller's own object.
    UiTarget object;
    /// Class name of the behaviour on that object (a base class name also matches). Empty: the first behaviour
    /// on the object that has the method.
    std::string behaviour;
    /// Name of a method registered with ClassBuilder::Method.
    std::string method;

    /// Runs the call on behalf of `caller`; logs one error naming `caller` and returns false when the object, the
    /// behaviour or the method is missing.
    bool Invoke(SceneObject& caller) const;
};

template <> struct FieldTraits<UiCall> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const UiCall& c);
    static std::string FromJson(const Json& j, ReferenceResolver* resolver, UiCall& out);
};

} // namespace Engine
