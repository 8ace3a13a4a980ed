#pragma once
// The markers a camera must keep in view (CameraAutoFocus): an automatic list and a manual one, chosen by
// _manualSetUp.
//
// Scene files: "CameraBounds": {"_manualSetUp": false, "_boundsObject": [{"object": ...}], "_manualBoundsObject": []}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

#include <vector>

class CameraBounds : public Engine::Behaviour {
    ENGINE_CLASS(CameraBounds, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CameraBounds>& r);

    /// use _manualBoundsObject instead of _boundsObject
    bool _manualSetUp = false;
    std::vector<Engine::Ref<Engine::SceneObject>> _boundsObject;
    std::vector<Engine::Ref<Engine::SceneObject>> _manualBoundsObject;

    /// The markers in use.
    const std::vector<Engine::Ref<Engine::SceneObject>>& BoundsObject() const {
        return _manualSetUp ? _manualBoundsObject : _boundsObject;
    }
};
