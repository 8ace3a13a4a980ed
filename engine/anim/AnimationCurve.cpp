/*
 * Evaluates a curve through timed keys by cubic Hermite interpolation and converts it to and from
 * JSON. The constructor and AddKey keep the keys sorted by time, which the binary search in
 * Evaluate depends on; the factories and the JSON reader go through the constructor.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace Engine {

namespace {
bool EarlierKey(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }
} // namespace

// Stable, so keys at the same time keep the order given; such a pair makes a step.
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : m_Keys(std::move(keys)) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 4) the slope is 2. Both tangents equal to it make the cubic a straight
    // line; the test avoids dividing by zero when the times are equal.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.f, value, 0.f, 0.f}}); }

// Inserts after keys with an equal time, so later additions follow earlier ones.
void AnimationCurve::AddKey(const CurveKey& key) {
    m_Keys.insert(std::upper_bound(m_Keys.begin(), m_Keys.end(), key, EarlierKey), key);
}

float AnimationCurve::Evaluate(float time) const {
    // No keys give 0; outside the keys the first or last value holds.
    if (m_Keys.empty()) return 0.f;
    if (time <= m_Keys.front().time) return m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Keys.back().value;
    // The first key after `time`; there is one, and one before it, since time lies strictly inside.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), CurveKey{time}, EarlierKey);
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Halfway, at s = 0.5, the four weights are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit; the Hermite basis works on the segment's 0..1, hence the span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Json FieldTraits<AnimationCurve>::ToJson(const AnimationCurve& curve) {
    Json keys = Json::array();
    for (const CurveKey& k : curve.Keys())
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return Json{{"keys", keys}};
}

std::string FieldTraits<AnimationCurve>::FromJson(const Json& j, ReferenceResolver*, AnimationCurve& out) {
    static constexpr const char* c_Shape = R"(expected {"keys": [[time, value, inTangent, outTangent], ...]})";
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) return c_Shape;
    for (const auto& [name, value] : j.items())
        if (name != "keys") return std::string(c_Shape) + ", found an entry \"" + name + "\"";
    const Json& keys = j["keys"];
    std::vector<CurveKey> result;
    result.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        const bool shaped = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                            std::all_of(k.begin(), k.end(), [](const Json& e) { return e.is_number(); });
        if (!shaped)
            return "key " + std::to_string(i) + ": expected [time, value] or [time, value, inTangent, outTangent]";
        // The short form leaves the tangents at CurveKey's defaults; ToJson writes all four
        // numbers either way.
        CurveKey key{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        result.push_back(key);
    }
    // The constructor sorts, so keys may come in any order. out is set only here, so a bad key
    // leaves it as it was.
    out = AnimationCurve(std::move(result));
    return {};
}

} // namespace Engine
