#pragma once
// An animation clip: keyframed local poses (position, rotation, scale) of named parts below an animator's
// object, looping or not, with a length in seconds. Clips are data; Animator.h gives the file format.
// Between two keys a value moves linearly (rotations along the shorter arc); before the first key and after
// the last the nearest key holds.

#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

/// One key: a time in seconds from the clip's start and the value there.
template <class V> struct Keyframe {
    float time = 0.f;
    V value{};
};

/// The keys of one part. A channel without keys leaves that part of the pose alone.
struct AnimationTrack {
    /// Path of the part below the animator's object ("Body/Arm.L"); empty: the animator's own object.
    std::string path;
    /// Local positions, in key time order.
    std::vector<Keyframe<Vec3>> position;
    /// Local rotations, in key time order (files give Euler degrees).
    std::vector<Keyframe<Quat>> rotation;
    /// Local scales, in key time order.
    std::vector<Keyframe<Vec3>> scale;
};

class AnimationClip {
public:
    /// The clip file's asset name ("animations/RunnerDeath.json"); empty for a clip written inline.
    std::string name;
    /// seconds, ≥ 0
    float length = 0.f;
    /// Starts again from the beginning at the end; otherwise holds the last pose.
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// Reads a clip from its JSON form (see Animator.h); nullptr with `error` set when the data is bad.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, std::string& error);
    /// The JSON form (rotations as Euler degrees).
    Json ToJson() const;

    /// Sets the local pose of `part` to `track` at `seconds` into the clip (clamped to 0..length).
    static void ApplyTrack(const AnimationTrack& track, float seconds, SceneObject& part);
};

/// Clips in fields: an object is a clip written inline; {"asset": "animations/RunnerDeath.json"} names a clip
/// file of the content folder (the same JSON form, comments allowed), read when the field is set.
template <> struct FieldTraits<std::shared_ptr<const AnimationClip>> {
    static constexpr FieldKind c_Kind = FieldKind::ASSET;
    static Json ToJson(const std::shared_ptr<const AnimationClip>& clip);
    static std::string FromJson(const Json& j, ReferenceResolver* resolver, std::shared_ptr<const AnimationClip>& out);
};

} // namespace Engine
