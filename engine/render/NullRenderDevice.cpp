/*
 * Counts a frame by building its plan and keeping only the statistics.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/detail/FramePlan.h"

namespace Engine {

void NullRenderDevice::Draw(const RenderFrame& frame) {
    m_Stats = detail::FramePlan(frame, m_Meshes, 2048, &m_Detail).Stats();
    ++m_FrameCount;
}

} // namespace Engine
