#pragma once
// A behaviour that drives the Camera on its object (the virtual camera rig's brain). The driver places the
// object itself; while it drives, its field of view is the camera's.

namespace Engine {

class CameraDriver {
public:
    virtual ~CameraDriver() = default;
    /// True while the driver takes part (enabled, on an object active in the hierarchy).
    virtual bool DrivesCamera() const = 0;
    /// Degrees, vertical: the field of view the camera shows while driven.
    virtual float DrivenFieldOfView() const = 0;
};

} // namespace Engine
