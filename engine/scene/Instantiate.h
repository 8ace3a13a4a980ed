#pragma once
// Copies made at run time: of a template, or of a live object with everything below it.
//
// Every object, behaviour and field of a copy exists before its first creation hook runs; the hooks then run in
// file order, parents before children (objects inactive in the hierarchy wait for their activation).

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;
class TemplateRef;
class World;

/// A copy of a template with its root at a world position (world units) and rotation, under `parent` when given
/// (else a root of the active scene). Returns the copy's root, or nullptr (one error logged) when the template
/// is unset or a value in it is bad.
SceneObject* Instantiate(World& world, const TemplateRef& source, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

/// A copy of a template at the template's own local pose (relative to `parent` when given).
SceneObject* Instantiate(World& world, const TemplateRef& source, SceneObject* parent = nullptr);

/// A copy of a live object and its children at a world position and rotation, under `parent` when given. Names,
/// tags, layers, active flags, local poses below the root, enabled flags and every designer field (through the
/// reflection tables; read-only fields are not copied) are copied; references to objects and behaviours inside
/// the copied tree point at their copies, references outside it stay. nullptr (one error logged) when the
/// original is missing or belongs to another world.
SceneObject* Instantiate(World& world, const SceneObject* original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

} // namespace Engine
