#pragma once
// What drawing costs in a real run, for `race --frame-stats`: the wall time between frames, and what the render
// device did on the last frame. Install BeforeFrame before every frame; Line() sums it up, e.g.
//   frame-stats: frames=300 mean_ms=31.2 (last 150) draw_calls=61 triangles=108214 meshes=322 culled=40 casters=256
//   blobs=6 sprites=12

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace Engine {

class FrameStats {
public:
    /// Notes the time since the last call (seconds of the steady clock).
    void BeforeFrame(World& world);
    /// One line: frames seen, the mean frame time over the later half of them (the first frames load and warm up),
    /// and the render device's last frame.
    std::string Line(World& world) const;

private:
    std::vector<double> m_FrameSeconds;
    double m_Last = -1.0;
};

} // namespace Engine
