#include "engine/render/MeshDetail.h"

#include <algorithm>

namespace Engine {

void MeshDetail::SetLevels(MeshId full, std::vector<DetailLevel> levels) {
    if (!full.IsSet()) return;
    // The negated comparison also drops NaN.
    std::erase_if(levels, [](const DetailLevel& level) { return !level.mesh.IsSet() || !(level.belowPixels > 0.f); });
    std::stable_sort(levels.begin(), levels.end(),
                     [](const DetailLevel& a, const DetailLevel& b) { return a.belowPixels < b.belowPixels; });
    if (m_Entries.size() <= full.index) m_Entries.resize(full.index + 1);
    m_Entries[full.index] = {full, std::move(levels)};
}

const std::vector<DetailLevel>& MeshDetail::Levels(MeshId full) const {
    static const std::vector<DetailLevel> none;
    if (full.index >= m_Entries.size() || m_Entries[full.index].full != full) return none;
    return m_Entries[full.index].levels;
}

MeshId MeshDetail::Pick(MeshId full, float pixels, float scale) const {
    if (!(scale > 0.f)) return full;
    // With limits 10 and 40 at scale 1, 25 pixels pass over the first and take the second.
    for (const DetailLevel& level : Levels(full))
        if (pixels < level.belowPixels * scale) return level.mesh;
    return full;
}

} // namespace Engine
