#pragma once
// A designer curve: keys (time, value, in and out tangents) joined by cubic Hermite segments, held flat
// before the first key and after the last one. Used for tuning values (speed against level, shake size against
// time) and as a tween's ease.
//
// In scene and record files a curve is written as
//   {"keys": [[time, value, inTangent, outTangent], ...]}
// where each key may also be [time, value] (flat tangents). Tangents are slopes in value units per time unit.
// Keys may come in any order; they are sorted by time.

#include "engine/core/Reflection.h"

#include <vector>

namespace Engine {

/// One key of a curve.
struct CurveKey {
    /// where the key sits on the curve's time axis (any unit the curve's user chooses)
    float time = 0.f;
    float value = 0.f;
    /// slope arriving at the key, value units per time unit
    float inTangent = 0.f;
    /// slope leaving the key, value units per time unit
    float outTangent = 0.f;
    bool operator==(const CurveKey&) const = default;
};

class AnimationCurve {
public:
    /// An empty curve (evaluates to 0 everywhere).
    AnimationCurve() = default;
    /// A curve through `keys`, sorted by time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<CurveKey> keys);

    /// A straight line from (t0, v0) to (t1, v1), flat outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-shaped curve from (t0, v0) to (t1, v1) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The same value everywhere.
    static AnimationCurve Constant(float value);

    /// Adds a key in time order (after any key at the same time).
    void AddKey(const CurveKey& key);
    void AddKey(float time, float value, float inTangent = 0.f, float outTangent = 0.f) {
        AddKey(CurveKey{time, value, inTangent, outTangent});
    }
    /// Keys in time order.
    const std::vector<CurveKey>& Keys() const { return m_Keys; }
    bool Empty() const { return m_Keys.empty(); }
    /// Time of the first and the last key (0 for an empty curve).
    float StartTime() const { return m_Keys.empty() ? 0.f : m_Keys.front().time; }
    float EndTime() const { return m_Keys.empty() ? 0.f : m_Keys.back().time; }

    /// The curve's value at any time: Hermite between keys, the end keys' values outside, 0 when empty.
    float Evaluate(float time) const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<CurveKey> m_Keys;
};

template <> struct FieldTraits<AnimationCurve> {
    static constexpr FieldKind c_Kind = FieldKind::CURVE;
    static Json ToJson(const AnimationCurve& curve);
    static std::string FromJson(const Json& j, ReferenceResolver*, AnimationCurve& out);
};

} // namespace Engine
