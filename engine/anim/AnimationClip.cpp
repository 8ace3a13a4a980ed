/*
 * Turns clip JSON into keyframe tracks, writes them back and sets the pose of a scene object from
 * a track. Reading is strict: an unknown entry or a bad key ends it with an error text that names
 * the place, and no clip comes back. Sampling finds its keys by binary search, so it relies on the
 * time order that reading enforces. The field traits at the end sit on top and decide by a clip's
 * name whether it is stored inline or as a file reference.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/ContentFiles.h"

#include <algorithm>
#include <cmath>

// Sections: reading keys · FromJson / ToJson · sampling · field traits

namespace Engine {
namespace {

// -- reading keys ----------------------------------------------------------------------------------------------

bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // Checked after the conversion, because a number such as 1e39 is finite in the JSON but
        // too large for a float.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

/// Reads a channel: a list of [time, [x, y, z]] or {"time": t, "value": [x, y, z]}, in time order.
std::string ReadChannel(const Json& j, std::vector<Keyframe<Vec3>>& out) {
    // Returns an empty text on success. On a bad key, out keeps the keys read before it, so the
    // caller must drop them.
    if (!j.is_array()) return "expected a list of keys";
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& key = j[i];
        const Json* time = nullptr;
        const Json* value = nullptr;
        if (key.is_array() && key.size() == 2) {
            time = &key[0];
            value = &key[1];
        } else if (key.is_object() && key.contains("time") && key.contains("value") && key.size() == 2) {
            time = &key["time"];
            value = &key["value"];
        }
        Keyframe<Vec3> k;
        if (!time || !value || !time->is_number() || !ReadVec3(*value, k.value))
            return "key " + std::to_string(i) + ": expected [time, [x, y, z]] or {\"time\": t, \"value\": [x, y, z]}";
        k.time = time->get<float>();
        if (!std::isfinite(k.time) || k.time < 0.f) return "key " + std::to_string(i) + ": time must be ≥ 0";
        // Equal times are allowed and make a jump: the value changes at once at that time.
        if (!out.empty() && k.time < out.back().time)
            return "key " + std::to_string(i) + ": keys must be in time order";
        out.push_back(k);
    }
    return {};
}

// toVec turns a value into the three numbers to write, so one template serves vectors and
// rotations. Keys come out in the list form, whichever form they were read from.
template <class V> Json KeysToJson(const std::vector<Keyframe<V>>& keys, Vec3 (*toVec)(const V&)) {
    Json list = Json::array();
    for (const auto& k : keys) {
        const Vec3 v = toVec(k.value);
        list.push_back(Json::array({k.time, Json::array({v.x, v.y, v.z})}));
    }
    return list;
}

// -- sampling --------------------------------------------------------------------------------------------------

/// The index of the last key at or before `t` (0 when `t` is before every key).
template <class V> size_t KeyBefore(const std::vector<Keyframe<V>>& keys, float t) {
    // Of several keys at the same time this picks the last: with keys at 0, 1, 1, 2 and t = 1, the
    // first later key is index 3, so the result is 2. An empty list gives 0, which is no valid
    // index.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<V>& k) { return x < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

/// How far `t` is from key i to key i + 1, in 0..1.
template <class V> float Between(const std::vector<Keyframe<V>>& keys, size_t i, float t) {
    // Needs a key i + 1. With keys at 1 s and 3 s, t = 1.5 gives 0.25.
    const float span = keys[i + 1].time - keys[i].time;
    return span > 0.f ? Clamp01((t - keys[i].time) / span) : 1.f;
}

Vec3 SampleVec3(const std::vector<Keyframe<Vec3>>& keys, float t) {
    const size_t i = KeyBefore(keys, t);
    // The first test catches a t at or after the last key, the second one a t before the first
    // key, where i is 0; both hold that key's value. keys must not be empty.
    if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, Between(keys, i, t));
}

Quat SampleQuat(const std::vector<Keyframe<Quat>>& keys, float t) {
    const size_t i = KeyBefore(keys, t);
    if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    // Slerp takes the shorter arc, so keys at 0 and 270 degrees about one axis turn 90 degrees
    // backwards; a longer turn needs keys in between.
    return glm::normalize(glm::slerp(keys[i].value, keys[i + 1].value, Between(keys, i, t)));
}

Vec3 Identity(const Vec3& v) { return v; }

std::shared_ptr<AnimationClip> Fail(std::string& error, std::string message) {
    error = std::move(message);
    return nullptr;
}
Vec3 ToEuler(const Quat& q) { return QuatToEuler(q); }

} // namespace

// -- FromJson / ToJson -----------------------------------------------------------------------------------------

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string& error) {
    if (!json.is_object()) return Fail(error, "expected a clip object {\"length\", \"loop\", \"tracks\"}");
    auto clip = std::make_shared<AnimationClip>();
    // Tells a given length of 0 from a missing one; entries may come in any order, so this is
    // settled only after the loop.
    bool hasLength = false;
    for (const auto& [key, value] : json.items()) {
        if (key == "length") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
                return Fail(error, "length: expected seconds ≥ 0");
            clip->length = value.get<float>();
            hasLength = true;
        } else if (key == "loop") {
            if (!value.is_boolean()) return Fail(error, "loop: expected true or false");
            clip->loop = value.get<bool>();
        } else if (key == "tracks") {
            if (!value.is_array()) return Fail(error, "tracks: expected a list");
            for (size_t i = 0; i < value.size(); ++i) {
                const Json& t = value[i];
                const std::string where = "tracks[" + std::to_string(i) + "]";
                if (!t.is_object()) return Fail(error, where + ": expected an object");
                AnimationTrack track;
                for (const auto& [tk, tv] : t.items()) {
                    std::string err;
                    if (tk == "path") {
                        if (!tv.is_string())
                            err = "expected a text";
                        else
                            track.path = tv.get<std::string>();
                    } else if (tk == "position") {
                        err = ReadChannel(tv, track.position);
                    } else if (tk == "scale") {
                        err = ReadChannel(tv, track.scale);
                    } else if (tk == "rotation") {
                        // Files hold Euler degrees, which ReadChannel reads as plain vectors.
                        // After an error the keys read so far are still converted, but the track
                        // is dropped below.
                        std::vector<Keyframe<Vec3>> euler;
                        err = ReadChannel(tv, euler);
                        for (const auto& k : euler)
                            track.rotation.push_back({k.time, EulerToQuat(k.value)});
                    } else {
                        err = "unknown key (expected path, position, rotation, scale)";
                    }
                    if (!err.empty()) return Fail(error, where + "." + tk + ": " + err);
                }
                clip->tracks.push_back(std::move(track));
            }
        } else {
            return Fail(error, "unknown key '" + key + "' (expected length, loop, tracks)");
        }
    }
    if (!hasLength) {
        // Without a length the clip lasts until its last key.
        for (const AnimationTrack& t : clip->tracks) {
            // Keys are in time order, so back() has the latest time. Channels ending at 1.2 s and
            // 2 s give a length of 2; a clip without keys keeps 0.
            if (!t.position.empty()) clip->length = std::max(clip->length, t.position.back().time);
            if (!t.rotation.empty()) clip->length = std::max(clip->length, t.rotation.back().time);
            if (!t.scale.empty()) clip->length = std::max(clip->length, t.scale.back().time);
        }
    }
    return clip;
}

// Leaves out the name, and channels without keys, which read back as empty. The length is written
// even when it was derived from the keys.
Json AnimationClip::ToJson() const {
    Json j = Json::object();
    j["length"] = length;
    j["loop"] = loop;
    Json list = Json::array();
    for (const AnimationTrack& t : tracks) {
        Json track = Json::object();
        track["path"] = t.path;
        if (!t.position.empty()) track["position"] = KeysToJson(t.position, &Identity);
        if (!t.rotation.empty()) track["rotation"] = KeysToJson(t.rotation, &ToEuler);
        if (!t.scale.empty()) track["scale"] = KeysToJson(t.scale, &Identity);
        list.push_back(std::move(track));
    }
    j["tracks"] = std::move(list);
    return j;
}

// The sampling functions read a key even from an empty list, so the checks must stay. seconds is
// used as it comes; wrapping a looping clip is up to the caller.
void AnimationClip::ApplyTrack(const AnimationTrack& track, float seconds, SceneObject& part) {
    if (!track.position.empty()) part.SetLocalPosition(SampleVec3(track.position, seconds));
    if (!track.rotation.empty()) part.SetLocalRotation(SampleQuat(track.rotation, seconds));
    if (!track.scale.empty()) part.SetLocalScale(SampleVec3(track.scale, seconds));
}

// -- field traits ----------------------------------------------------------------------------------------------

Json FieldTraits<std::shared_ptr<const AnimationClip>>::ToJson(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return nullptr;
    // A clip read from a file is written back as that file, so copies and saved scenes do not inline it.
    return clip->name.empty() ? clip->ToJson() : Json{{"asset", clip->name}};
}

std::string FieldTraits<std::shared_ptr<const AnimationClip>>::FromJson(const Json& j, ReferenceResolver* resolver,
                                                                        std::shared_ptr<const AnimationClip>& out) {
    if (j.is_null()) {
        out.reset();
        return {};
    }
    if (!j.is_object()) return "expected a clip object, or a clip file {\"asset\": \"<path in content>\"}";
    if (!j.contains("asset")) {
        std::string error;
        std::shared_ptr<AnimationClip> clip = AnimationClip::FromJson(j, error);
        if (!clip) return error;
        clip->name.clear(); // inline: written back inline
        // out changes only on success or for null; after an error the field keeps the clip it had.
        out = std::move(clip);
        return {};
    }
    AssetRef asset;
    if (std::string err = FieldTraits<AssetRef>::FromJson(j, resolver, asset); !err.empty()) return err;
    const JsonFile file = ReadJsonFile(asset.Path());
    if (!file.error.empty()) return "clip file '" + asset.Name() + "': " + file.error;
    std::string error;
    // The file must hold the clip itself: AnimationClip::FromJson rejects an "asset" entry, so one
    // clip file cannot point to another.
    std::shared_ptr<AnimationClip> clip = AnimationClip::FromJson(file.json, error);
    if (!clip) return "clip file '" + asset.Name() + "': " + error;
    clip->name = asset.Name();
    out = std::move(clip);
    return {};
}

} // namespace Engine
