/*
 * Turns an emitter description into JSON and back, checks its ranges and works out the colour
 * factor over a particle's life. One table pairs each key with a reader and a writer, and both
 * directions walk it, so the keys they know stay the same. Reading fills a local description from
 * the defaults or a preset, applies the remaining keys, validates the result and only then hands
 * it over. The readers return an empty string on success, else what is wrong; those for single
 * values check the JSON's shape and leave ranges to Validate.
 */
#include "engine/anim/ParticleEmitterDesc.h"

#include "engine/anim/ParticlePresets.h"

#include <cmath>
#include <functional>

// Sections: small traits · the member table · validation · the description's traits

namespace Engine {
namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// -- small traits ----------------------------------------------------------------------------------------------

std::string FieldTraits<ParticleRange>::FromJson(const Json& j, ReferenceResolver*, ParticleRange& out) {
    if (j.is_number()) {
        out.min = out.max = j.get<float>();
        return {};
    }
    // Takes [5, 2] as it stands; Validate is what refuses a min above max.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return {};
    }
    return "expected a number or [min, max]";
}

std::string FieldTraits<ParticleBurst>::FromJson(const Json& j, ReferenceResolver*, ParticleBurst& out) {
    // The size test turns away stray keys: two entries are allowed when "time" is there, one when
    // it isn't, so {"count": 5, "tme": 1} fails instead of quietly bursting at 0. A count written
    // as 10.0 is no integer and fails too.
    if (!j.is_object() || !j.contains("count") || !j["count"].is_number_integer() ||
        (j.contains("time") && !j["time"].is_number()) || j.size() > (j.contains("time") ? 2u : 1u))
        return "expected a burst {\"time\": seconds, \"count\": particles}";
    out.time = j.value("time", 0.f);
    out.count = j["count"].get<int>();
    return {};
}

Json FieldTraits<ParticleColorKey>::ToJson(const ParticleColorKey& k) {
    return {{"time", k.time}, {"color", FieldTraits<Color>::ToJson(k.color)}};
}

std::string FieldTraits<ParticleColorKey>::FromJson(const Json& j, ReferenceResolver* r, ParticleColorKey& out) {
    if (!j.is_object() || j.size() != 2 || !j.contains("time") || !j["time"].is_number() || !j.contains("color"))
        return "expected a colour key {\"time\": 0..1, \"color\": ...}";
    // Filled apart from `out`, so a colour that can't be read leaves the caller's key unchanged.
    ParticleColorKey key;
    key.time = j["time"].get<float>();
    if (std::string err = FieldTraits<Color>::FromJson(j["color"], r, key.color); !err.empty()) return "color: " + err;
    out = key;
    return {};
}

// -- the member table ------------------------------------------------------------------------------------------

namespace {

// One key of the emitter object, with its access to the description hidden behind functions so
// that values of different types fit in one list.
struct Member {
    const char* name;
    std::function<std::string(const Json&, ParticleEmitterDesc&)> read;
    std::function<Json(const ParticleEmitterDesc&)> write;
};

// V is deduced from the member pointer and picks the FieldTraits for both directions. The resolver
// handed on is null, so a value type that needs one can't be listed this way.
template <class V> Member Entry(const char* name, V ParticleEmitterDesc::*field) {
    return {name,
            [field](const Json& j, ParticleEmitterDesc& d) { return FieldTraits<V>::FromJson(j, nullptr, d.*field); },
            [field](const ParticleEmitterDesc& d) { return FieldTraits<V>::ToJson(d.*field); }};
}

/// Every value of the description, in the order files list them.
const std::vector<Member>& Members() {
    // Built on the first call and then kept. A new value of the description needs a line here,
    // else it is left out when writing and refused as an unknown key when reading.
    static const std::vector<Member> members = {
        Entry("duration", &ParticleEmitterDesc::duration),
        Entry("looping", &ParticleEmitterDesc::looping),
        Entry("rate", &ParticleEmitterDesc::rate),
        Entry("bursts", &ParticleEmitterDesc::bursts),
        Entry("maxParticles", &ParticleEmitterDesc::maxParticles),
        Entry("lifetime", &ParticleEmitterDesc::lifetime),
        Entry("speed", &ParticleEmitterDesc::speed),
        Entry("direction", &ParticleEmitterDesc::direction),
        Entry("coneAngle", &ParticleEmitterDesc::coneAngle),
        Entry("shapeRadius", &ParticleEmitterDesc::shapeRadius),
        Entry("gravity", &ParticleEmitterDesc::gravity),
        Entry("drag", &ParticleEmitterDesc::drag),
        Entry("size", &ParticleEmitterDesc::size),
        Entry("endSizeScale", &ParticleEmitterDesc::endSizeScale),
        Entry("startRotation", &ParticleEmitterDesc::startRotation),
        Entry("spin", &ParticleEmitterDesc::spin),
        Entry("startColors", &ParticleEmitterDesc::startColors),
        Entry("colorOverLife", &ParticleEmitterDesc::colorOverLife),
        Entry("space", &ParticleEmitterDesc::space),
    };
    return members;
}

} // namespace

// -- validation ------------------------------------------------------------------------------------------------

std::string ParticleEmitterDesc::Validate() const {
    // Written as "not in range" so that NaN fails every check.
    auto rangeOk = [](const ParticleRange& r) { return Finite(r.min) && Finite(r.max) && r.min <= r.max; };
    // The comparison alone would let infinity through, hence the added Finite. coneAngle does
    // without it because both its ends are bounded.
    if (!(duration > 0.f) || !Finite(duration)) return "duration: expected seconds > 0";
    if (!(rate >= 0.f) || !Finite(rate)) return "rate: expected particles per second ≥ 0";
    if (maxParticles < 0 || maxParticles > 100000) return "maxParticles: expected 0..100000";
    // Bursts may stand in any time order here, unlike the colour keys further down.
    for (size_t i = 0; i < bursts.size(); ++i)
        if (!(bursts[i].time >= 0.f) || !Finite(bursts[i].time) || bursts[i].count < 0 || bursts[i].count > 100000)
            return "bursts[" + std::to_string(i) + "]: expected a time ≥ 0 and a count of 0..100000";
    // Testing min is enough, since rangeOk has already made sure that max is no smaller.
    if (!rangeOk(lifetime) || !(lifetime.min > 0.f)) return "lifetime: expected seconds > 0 with min ≤ max";
    if (!rangeOk(speed)) return "speed: expected min ≤ max";
    // Compares with a tiny length instead of zero, so an axis too short to give a dependable
    // direction is refused as well.
    if (!Finite(direction) || glm::length(direction) < 1e-6f) return "direction: expected a non-zero direction";
    if (!(coneAngle >= 0.f && coneAngle <= 180.f)) return "coneAngle: expected degrees in 0..180";
    if (!(shapeRadius >= 0.f) || !Finite(shapeRadius)) return "shapeRadius: expected units ≥ 0";
    if (!Finite(gravity)) return "gravity: expected finite numbers";
    if (!(drag >= 0.f) || !Finite(drag)) return "drag: expected ≥ 0";
    if (!rangeOk(size) || !(size.min >= 0.f)) return "size: expected units ≥ 0 with min ≤ max";
    if (!(endSizeScale >= 0.f) || !Finite(endSizeScale)) return "endSizeScale: expected ≥ 0";
    if (!rangeOk(startRotation)) return "startRotation: expected min ≤ max";
    if (!rangeOk(spin)) return "spin: expected min ≤ max";
    if (startColors.empty()) return "startColors: expected at least one colour";
    // ColorAt walks the keys front to back and relies on this order. Equal times pass and make a
    // sudden change of colour.
    for (size_t i = 0; i < colorOverLife.size(); ++i)
        if (!(colorOverLife[i].time >= 0.f && colorOverLife[i].time <= 1.f) ||
            (i > 0 && colorOverLife[i].time < colorOverLife[i - 1].time))
            return "colorOverLife[" + std::to_string(i) + "]: expected times in 0..1, in order";
    return {};
}

// Finds the first key at or after `t` and blends from the key before it; outside the keys the
// nearest end's colour holds. Without keys it returns the default Color.
Color ParticleEmitterDesc::ColorAt(float t) const {
    if (colorOverLife.empty()) return Color{};
    if (t <= colorOverLife.front().time) return colorOverLife.front().color;
    for (size_t i = 1; i < colorOverLife.size(); ++i) {
        const ParticleColorKey& a = colorOverLife[i - 1];
        const ParticleColorKey& b = colorOverLife[i];
        if (t <= b.time) {
            // With alpha 1 at 0.8 and alpha 0 at 1, t = 0.9 gives s = 0.5 and so alpha 0.5. The
            // test on the times keeps two keys at the same time from dividing by zero.
            const float s = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.f;
            return {Lerp(a.color.r, b.color.r, s), Lerp(a.color.g, b.color.g, s), Lerp(a.color.b, b.color.b, s),
                    Lerp(a.color.a, b.color.a, s)};
        }
    }
    return colorOverLife.back().color;
}

// -- the description's traits ----------------------------------------------------------------------------------

Json FieldTraits<ParticleEmitterDesc>::ToJson(const ParticleEmitterDesc& d) {
    // Writes the defaults too and never a "preset" key, so an emitter read from a preset comes out
    // as its plain values.
    Json j = Json::object();
    for (const Member& m : Members())
        j[m.name] = m.write(d);
    return j;
}

std::string FieldTraits<ParticleEmitterDesc>::FromJson(const Json& j, ReferenceResolver*, ParticleEmitterDesc& out) {
    if (!j.is_object()) return "expected an emitter object";
    // Work happens on this copy; on any error returned below, `out` keeps what it had.
    ParticleEmitterDesc desc;
    // The preset comes first whatever the key order, so the file's other keys change it.
    if (auto it = j.find("preset"); it != j.end()) {
        if (!it->is_string()) return "preset: expected a preset name";
        // Make parses the preset texts through this same function on its first use. A preset text
        // must therefore not name a preset itself, or it would re-enter that set-up before it is
        // done.
        std::optional<ParticleEmitterDesc> preset = ParticlePresets::Make(it->get<std::string>());
        if (!preset)
            return "preset: no preset named '" + it->get<std::string>() + "' (known: " + ParticlePresets::NameList() +
                   ")";
        desc = std::move(*preset);
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "preset") continue;
        const Member* member = nullptr;
        // A misspelt key finds no member and fails the whole read, so it can't silently leave a
        // default in place.
        for (const Member& m : Members())
            if (key == m.name) member = &m;
        if (!member) return "unknown key '" + key + "'";
        if (std::string err = member->read(value, desc); !err.empty()) return key + ": " + err;
    }
    // Runs after the last key, so it judges the final mix of preset and file values. Its messages
    // already start with the member's name, so no key is put in front.
    if (std::string err = desc.Validate(); !err.empty()) return err;
    out = std::move(desc);
    return {};
}

} // namespace Engine
