/*
 * Collects the wall time between successive BeforeFrame calls and sums it up on request. Line
 * averages the later half of those intervals and adds the counters the render device kept from its
 * last frame, so it belongs after the frames it reports.
 */
#include "engine/render/FrameStats.h"

#include "engine/render/SceneRenderer.h"

#include <fmt/format.h>

#include <chrono>
#include <numeric>

namespace Engine {

void FrameStats::BeforeFrame(World&) {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The first call has no earlier time to measure from, so it only sets m_Last.
    if (m_Last >= 0.0) m_FrameSeconds.push_back(now - m_Last);
    m_Last = now;
}

std::string FrameStats::Line(World& world) const {
    // 300 calls leave 299 intervals: 149 are skipped and 150 averaged.
    const size_t later = m_FrameSeconds.size() / 2;
    const size_t counted = m_FrameSeconds.size() - later;
    const double sum = std::accumulate(m_FrameSeconds.begin() + std::ptrdiff_t(later), m_FrameSeconds.end(), 0.0);
    const double meanMs = counted ? 1000.0 * sum / double(counted) : 0.0;
    const RenderStats& stats = SceneRenderer::Of(world).Device().LastStats();
    return fmt::format("frame-stats: frames={} mean_ms={:.1f} (last {}) draw_calls={} triangles={} meshes={} "
                       "culled={} casters={} blobs={} sprites={}",
                       m_FrameSeconds.size() + 1, meanMs, counted, stats.drawCalls, stats.triangles, stats.itemsDrawn,
                       stats.itemsCulled, stats.shadowCasters, stats.blobShadowsDrawn, stats.spritesDrawn);
}

} // namespace Engine
