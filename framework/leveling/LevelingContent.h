#pragma once
// One step of a per-level tuning value: from level LowerStepLevel on, the value is picked from ContentArray,
// in level order (ORDERED, looping or keeping the last value) or at random (RANDOM, from the shared generator
// the leveling manager seeds per level). A tuning value is one step or a list of steps by ascending
// LowerStepLevel.
//
// Files write a step as
//   {"ContentName": "Speed", "LowerStepLevel": 0, "AccessMode": "ORDERED", "OrderingMode": "LOOP",
//    "ContentArray": [4, 5, 6]}
// where every key may be left out (its default stays).

#include "engine/core/Reflection.h"

#include <string>
#include <type_traits>
#include <vector>

namespace BaseTemplate::Leveling {

enum class AccessMode { RANDOM = 0, ORDERED = 1 };
enum class OrderingMode { LOOP = 0, KEEP_LAST_VALUE = 1 };

template <class T> struct LevelingContent {
    using ValueType = T;
    /// A label for the designer and the debug panel; the lookup does not read it.
    std::string ContentName;
    /// The first level number (0-based) this step applies to.
    int LowerStepLevel = 0;
    // Qualified: the fields carry the names of their enumerations.
    Leveling::AccessMode AccessMode = Leveling::AccessMode::RANDOM;
    Leveling::OrderingMode OrderingMode = Leveling::OrderingMode::LOOP;
    /// The candidate values.
    std::vector<T> ContentArray;
};

// The step types the designer records use, one per value type.
using LevelingInts = LevelingContent<int>;
using LevelingFloats = LevelingContent<float>;
using LevelingStrings = LevelingContent<std::string>;
using LevelingVector2s = LevelingContent<Engine::Vec2>;
using LevelingVector3s = LevelingContent<Engine::Vec3>;
using LevelingColors = LevelingContent<Engine::Color>;

/// What a lookup answers when it has nothing to give: zero, empty, or a colour of all zeros.
template <class T> T DefaultValue() {
    if constexpr (std::is_same_v<T, Engine::Color>)
        return Engine::Color{0.f, 0.f, 0.f, 0.f};
    else
        return T{};
}

} // namespace BaseTemplate::Leveling

ENGINE_ENUM_NAMES(BaseTemplate::Leveling::AccessMode, "RANDOM", "ORDERED")
ENGINE_ENUM_NAMES(BaseTemplate::Leveling::OrderingMode, "LOOP", "KEEP_LAST_VALUE")

template <class T> struct Engine::FieldTraits<BaseTemplate::Leveling::LevelingContent<T>> {
    using Step = BaseTemplate::Leveling::LevelingContent<T>;
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;

    static Json ToJson(const Step& s) {
        return Json{{"ContentName", s.ContentName},
                    {"LowerStepLevel", s.LowerStepLevel},
                    {"AccessMode", FieldTraits<BaseTemplate::Leveling::AccessMode>::ToJson(s.AccessMode)},
                    {"OrderingMode", FieldTraits<BaseTemplate::Leveling::OrderingMode>::ToJson(s.OrderingMode)},
                    {"ContentArray", FieldTraits<std::vector<T>>::ToJson(s.ContentArray)}};
    }

    static std::string FromJson(const Json& j, ReferenceResolver* r, Step& out) {
        if (!j.is_object()) return "expected a leveling step {\"LowerStepLevel\": ..., \"ContentArray\": [...]}";
        Step step = out;
        for (const auto& [key, value] : j.items()) {
            std::string err;
            if (key == "ContentName")
                err = FieldTraits<std::string>::FromJson(value, r, step.ContentName);
            else if (key == "LowerStepLevel")
                err = FieldTraits<int>::FromJson(value, r, step.LowerStepLevel);
            else if (key == "AccessMode")
                err = FieldTraits<BaseTemplate::Leveling::AccessMode>::FromJson(value, r, step.AccessMode);
            else if (key == "OrderingMode")
                err = FieldTraits<BaseTemplate::Leveling::OrderingMode>::FromJson(value, r, step.OrderingMode);
            else if (key == "ContentArray")
                err = FieldTraits<std::vector<T>>::FromJson(value, r, step.ContentArray);
            else
                err = "unknown key (expected ContentName, LowerStepLevel, AccessMode, OrderingMode, ContentArray)";
            if (!err.empty()) return key + ": " + err;
        }
        out = std::move(step);
        return {};
    }
};
